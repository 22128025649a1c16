#include "platform/colorDialog.h"

#include "platform/processes.h"

#include <cctype>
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

std::mutex tableLock;
std::array<rgbColor, 16> custom{};
std::deque<colorDialogAnswer> scripted;
std::vector<rgbColor> requests;

unsigned char channel(long value, long maximum)
{
    if (value < 0)
        value = 0;
    if (value > maximum)
        value = maximum;
    return static_cast<unsigned char>((value * 255 + maximum / 2) / maximum);
}

bool parseFunction(const std::string& text, rgbColor& colour)
{
    const std::string::size_type open = text.find('(');
    const std::string::size_type close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    const std::string name = text.substr(0, open);
    if (name != "rgb" && name != "rgba")
        return false;
    const std::string inner = text.substr(open + 1, close - open - 1);
    int r = 0, g = 0, b = 0;
    if (std::sscanf(inner.c_str(), " %d , %d , %d", &r, &g, &b) != 3)
        return false;
    colour = {channel(r, 255), channel(g, 255), channel(b, 255)};
    return true;
}

bool parseHex(const std::string& text, rgbColor& colour)
{
    const std::string digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 12)
        return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const std::size_t width = digits.size() / 3;
    const long maximum = width == 2 ? 255 : 65535;
    unsigned char parts[3];
    for (std::size_t i = 0; i < 3; ++i)
        parts[i] = channel(std::strtol(digits.substr(i * width, width).c_str(), nullptr, 16), maximum);
    colour = {parts[0], parts[1], parts[2]};
    return true;
}

void remember(const rgbColor& colour)
{
    std::lock_guard<std::mutex> hold(tableLock);
    std::array<rgbColor, 16> next{};
    next[0] = colour;
    std::size_t n = 1;
    for (const rgbColor& c : custom)
        if (n < next.size() && !(c == colour))
            next[n++] = c;
    custom = next;
}

bool takeScripted(colorDialogAnswer& answer)
{
    std::lock_guard<std::mutex> hold(tableLock);
    if (scripted.empty())
        return false;
    answer = scripted.front();
    scripted.pop_front();
    return true;
}

COLOR_DIALOG_RESULT runChooser(const std::string& title, const rgbColor& initial, rgbColor& chosen)
{
    std::string program, output;
    int exitCode = -1;
    if (!findProgram("zenity", program))
        return COLOR_DIALOG_UNAVAILABLE;
    char start[32];
    std::snprintf(start, sizeof start, "--color=rgb(%d,%d,%d)", initial.red, initial.green, initial.blue);
    if (!runAndCapture(program, {program, "--color-selection", "--show-palette", "--title=" + title, start}, output,
                       exitCode))
        return COLOR_DIALOG_UNAVAILABLE;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (exitCode != 0 || !parseChooserColor(output, chosen))
        return COLOR_DIALOG_CANCELLED;
    return COLOR_DIALOG_CHOSEN;
}

} // namespace

bool parseChooserColor(const std::string& text, rgbColor& colour)
{
    if (text.empty())
        return false;
    return text[0] == '#' ? parseHex(text, colour) : parseFunction(text, colour);
}

COLOR_DIALOG_RESULT chooseColorDialog(const std::string& title, const rgbColor& initial, rgbColor& colour)
{
    {
        std::lock_guard<std::mutex> hold(tableLock);
        requests.push_back(initial);
    }
    colorDialogAnswer answer;
    if (!takeScripted(answer))
        answer.result = runChooser(title, initial, answer.colour);
    if (answer.result != COLOR_DIALOG_CHOSEN)
        return answer.result;
    colour = answer.colour;
    remember(colour);
    return COLOR_DIALOG_CHOSEN;
}

const std::array<rgbColor, 16>& customColors()
{
    return custom;
}

void queueColorDialogAnswers(const std::vector<colorDialogAnswer>& answers)
{
    std::lock_guard<std::mutex> hold(tableLock);
    scripted.insert(scripted.end(), answers.begin(), answers.end());
}

void clearColorDialogAnswers()
{
    std::lock_guard<std::mutex> hold(tableLock);
    scripted.clear();
}

std::vector<rgbColor> takeColorDialogRequests()
{
    std::lock_guard<std::mutex> hold(tableLock);
    std::vector<rgbColor> out;
    out.swap(requests);
    return out;
}

} // namespace PLATFORM
} // namespace RIR
