#include "platform/messageBox.h"

#include "platform/sdlState.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace RIR
{
namespace PLATFORM
{

namespace
{

std::mutex recordLock;
std::vector<messageBoxRecord> records;
std::deque<int> scripted;

bool interactive()
{
    const char* off = std::getenv("ROVEZE_NONINTERACTIVE");
    const char* ci = std::getenv("CI");
    if ((off && *off) || (ci && *ci))
        return false;
    return SDLSTATE::onVideoThread();
}

struct button
{
    int id;
    const char* label;
};

// Buttons of a box type, in screen order; the default is the first, or the second with MB_DEFBUTTON2.
std::vector<button> buttonsOf(unsigned int type)
{
    switch (type & 0x0F)
    {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "Yes"}, {IDNO, "No"}};
    default:
        return {{IDOK, "OK"}};
    }
}

int defaultOf(unsigned int type)
{
    std::vector<button> buttons = buttonsOf(type);
    size_t index = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    return buttons[index].id;
}

int escapeOf(unsigned int type)
{
    switch (type & 0x0F)
    {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

// The answers a driver outside the process gives, by button label, comma separated; taken in order, each
// once. "@path" names a file holding them, read again at each box, to which the driver appends the answers
// as it goes: a list that begins with the one before goes on after the answers already used.
std::string answersFrom;
std::size_t answersUsed = 0;

std::string outerAnswers(const char* given)
{
    if (given[0] != '@')
        return given;
    std::string list;
    if (FILE* f = std::fopen(given + 1, "rb"))
    {
        for (int c; (c = std::fgetc(f)) != EOF;)
            list += c == '\n' ? ',' : char(c);
        std::fclose(f);
    }
    while (!list.empty() && list.back() == ',')
        list.pop_back();
    return list;
}

bool nextOuterAnswer(std::string& label)
{
    const char* given = std::getenv("ROVEZE_MESSAGEBOX_ANSWERS");
    if (!given)
        return false;
    const std::string list = outerAnswers(given);
    if (answersFrom != list)
    {
        if (list.compare(0, answersFrom.size(), answersFrom) != 0)
            answersUsed = 0;
        answersFrom = list;
    }
    std::size_t begin = 0;
    for (std::size_t k = 0; k < answersUsed && begin != std::string::npos; ++k)
    {
        begin = answersFrom.find(',', begin);
        begin = begin == std::string::npos ? begin : begin + 1;
    }
    if (begin == std::string::npos || begin >= answersFrom.size())
        return false;
    ++answersUsed;
    label = answersFrom.substr(begin, answersFrom.find(',', begin) - begin);
    return true;
}

// Backslash, line break and tab written as \\, \n and \t, so that a box is one line of the record file.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    return out;
}

// One line per box, "type<TAB>caption<TAB>text", appended to the file ROVEZE_MESSAGEBOX_RECORD names.
void appendToRecordFile(const std::string& text, const std::string& caption, unsigned int type)
{
    const char* path = std::getenv("ROVEZE_MESSAGEBOX_RECORD");
    if (!path || !*path)
        return;
    if (FILE* f = std::fopen(path, "ab"))
    {
        std::fprintf(f, "%u\t%s\t%s\n", type, escaped(caption).c_str(), escaped(text).c_str());
        std::fclose(f);
    }
}

int record(const std::string& text, const std::string& caption, unsigned int type)
{
    int result = defaultOf(type);
    std::lock_guard<std::mutex> hold(recordLock);
    // The record file first: a reader that sees the box in the output finds it there too.
    appendToRecordFile(text, caption, type);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::string label;
    if (!scripted.empty())
    {
        const int answer = scripted.front();
        scripted.pop_front();
        for (const button& b : buttonsOf(type))
            if (b.id == answer)
                result = answer;
    }
    else if (nextOuterAnswer(label))
        for (const button& b : buttonsOf(type))
            if (label == b.label)
                result = b.id;
    records.push_back({text, caption, type, result});
    return result;
}

} // namespace

int messageBox(HWND owner, const std::string& textUtf8, const std::string& captionUtf8, unsigned int type)
{
    if (!interactive())
        return record(textUtf8, captionUtf8, type);

    std::vector<button> buttons = buttonsOf(type);
    std::vector<SDL_MessageBoxButtonData> data;
    int def = defaultOf(type), esc = escapeOf(type);
    for (const button& b : buttons)
    {
        SDL_MessageBoxButtonData d;
        SDL_zero(d);
        d.buttonid = b.id;
        d.text = b.label;
        if (b.id == def)
            d.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (b.id == esc)
            d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(d);
    }
    SDL_MessageBoxData box;
    SDL_zero(box);
    unsigned int icon = type & 0xF0;
    box.flags = icon == MB_ICONERROR           ? SDL_MESSAGEBOX_ERROR
                : (icon == MB_ICONEXCLAMATION) ? SDL_MESSAGEBOX_WARNING
                                               : SDL_MESSAGEBOX_INFORMATION;
    SDLSTATE::window* w = SDLSTATE::find(owner);
    box.window = w ? w->sdl : nullptr;
    box.title = captionUtf8.c_str();
    box.message = textUtf8.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return record(textUtf8, captionUtf8, type);
    return pressed < 0 ? esc : pressed;
}

std::vector<messageBoxRecord> takeRecordedMessageBoxes()
{
    std::lock_guard<std::mutex> hold(recordLock);
    std::vector<messageBoxRecord> out;
    out.swap(records);
    return out;
}

void queueMessageBoxAnswers(const std::vector<int>& answers)
{
    std::lock_guard<std::mutex> hold(recordLock);
    scripted.insert(scripted.end(), answers.begin(), answers.end());
}

void clearMessageBoxAnswers()
{
    std::lock_guard<std::mutex> hold(recordLock);
    scripted.clear();
}

} // namespace PLATFORM
} // namespace RIR
