#include "common/frame/applicationInterface.h"

#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/widget.h"
#include "engine/system/inputEvent.h"
#include "engine/system/processUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/events.h"
#include "platform/fileSystem.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "platform/registry.h"
#include "platform/threads.h"

#include <iostream>
#include <memory>
#include <vector>

using namespace RIR;

namespace
{

// The buffer the scanner program's path is read into, its terminating zero included.
const size_t REGISTRY_BUFFER = 4096;
const char* const NEMBRA_KEY = "Software\\Korvalis\\Zelvar Nembra\\Path";

// One word of a command line for the splitter of the process layer: quoted, a quote inside as a
// backslashed quote, the backslashes before a quote or the closing quote doubled.
std::string quotedWord(const std::string& word)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : word)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// The translation id of each status that has a text.
struct statusText
{
    int status;
    unsigned id;
};
const statusText STATUS_TEXTS[] = {{1, 155},  {2, 156},  {3, 157},  {4, 159},  {12, 160}, {13, 161},
                                   {14, 162}, {15, 163}, {17, 164}, {18, 165}, {19, 166}, {20, 167},
                                   {21, 168}, {22, 169}, {23, 169}, {24, 359}};

} // namespace

applicationInterface::applicationInterface(const std::string& mutexName, const std::wstring& caption)
    : application(mutexName), caption(caption)
{
    std::vector<std::string> files, flags;
    getOrderLang(files, flags);
    translations.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        openTranslations(files[i], unsigned(i));
}

applicationInterface::~applicationInterface()
{
    database.deInit();
    if (!scratchFolder.empty())
        PLATFORM::removeFolderTree(scratchFolder);
}

bool applicationInterface::getScratchFolder(std::string& folder)
{
    std::lock_guard<std::mutex> hold(scratchLock);
    if (scratchFolder.empty() && !PLATFORM::createPrivateTemporaryFolder("roveze-", scratchFolder))
        return false;
    folder = scratchFolder;
    return true;
}

winMainInterface* applicationInterface::getWinMainInterface()
{
    return nullptr;
}

void applicationInterface::onNew()
{
}

workSheet* applicationInterface::getWorkSheet()
{
    return nullptr;
}

const std::wstring& applicationInterface::getTranslation(unsigned id) const
{
    static const std::wstring none;
    const int language = settings ? settings->Language : 0;
    if (language < 0 || size_t(language) >= translations.size() || id >= translations[size_t(language)].size())
        return none;
    return translations[size_t(language)][id];
}

const wchar_t* applicationInterface::getStatusString(ZDS_STATUS status) const
{
    for (const statusText& s : STATUS_TEXTS)
        if (s.status == int(status))
            return getTranslation(s.id).c_str();
    return nullptr;
}

std::wstring applicationInterface::findCaption()
{
    std::string folder;
    getProgramFolder(folder);
    std::vector<PLATFORM::folderEntry> found;
    PLATFORM::findMatching(folder + "*.caption", found);
    for (const PLATFORM::folderEntry& e : found)
        if (!e.isFolder && e.name.size() >= 8)
        {
            std::wstring name;
            GUI::convertUtf8ToUnicode(e.name.substr(0, e.name.size() - 8), name);
            return name;
        }
    return std::wstring();
}

void applicationInterface::setApplicationInfoIntoRegistry(const std::string& key, const std::string& version)
{
    // The main window reports the same executable path; it does not exist yet at start-up.
    PLATFORM::registrySetString(PLATFORM::registryHive::LOCAL_MACHINE, key + "\\Path", "",
                                PLATFORM::executablePath());
    PLATFORM::registrySetString(PLATFORM::registryHive::LOCAL_MACHINE, key + "\\Version", "", version);
}

bool applicationInterface::getApplicationPathFromRegistryOfNembra(std::string& path)
{
    std::string value;
    if (!PLATFORM::registryGetString(PLATFORM::registryHive::LOCAL_MACHINE, NEMBRA_KEY, "", value) ||
        value.size() >= REGISTRY_BUFFER)
        return false;
    path = value;
    return true;
}

bool applicationInterface::getApplicationPathFromRegistryOfRoveze(std::string&)
{
    return false;
}

bool applicationInterface::getApplicationPathFromRegistryOfCadApplication(std::string&)
{
    return false;
}

void applicationInterface::shellExecute(const std::string& target)
{
    // A leading '-' would reach the opener as an option.
    if (target.empty() || target[0] == '-')
        return;
    SYSTEM::executeProcess("xdg-open", "xdg-open " + quotedWord(target), "", 0);
}

void applicationInterface::onWeb(const SYSTEM::INPUT::inputEvent* event)
{
    if (!event || !event->widget)
        return;
    std::string target;
    GUI::convertUnicodeToUtf8(event->widget->getUserString(), target);
    shellExecute(target);
}

namespace
{

// The box owned by the main window, the caption as its title.
int showMainWindowBox(applicationInterface* app, const std::wstring& text, unsigned int type)
{
    std::string utf8, caption;
    GUI::convertUnicodeToUtf8(text, utf8);
    GUI::convertUnicodeToUtf8(app->getCaption(), caption);
    winMainInterface* win = app->getWinMainInterface();
    return PLATFORM::messageBox(win ? win->getHWnd() : nullptr, utf8, caption, type);
}

// A message box shown when the main loop runs the job; it keeps its texts.
class postedMessageBox : public SYSTEM::delegate
{
public:
    postedMessageBox(applicationInterface* app, const std::wstring& text, unsigned int type)
        : app(app), text(text), type(type)
    {
    }
    using SYSTEM::delegate::invoke;
    void invoke() override { showMainWindowBox(app, text, type); }

private:
    applicationInterface* app;
    std::wstring text;
    unsigned int type;
};

// A line for the info bar and the log, shown when the main loop runs the job.
class postedInfo : public SYSTEM::delegate
{
public:
    postedInfo(applicationInterface* app, const std::wstring& text) : app(app), text(text) {}
    using SYSTEM::delegate::invoke;
    void invoke() override
    {
        if (winMainInterface* win = app->getWinMainInterface())
            win->showInfo(text);
        if (text.empty())
            return;
        std::string utf8;
        GUI::convertUnicodeToUtf8(text, utf8);
        std::cout << utf8 << std::endl;
    }

private:
    applicationInterface* app;
    std::wstring text;
};

// A question the main loop answers for a waiting worker; the worker owns neither, so both keep it.
struct postedAnswer
{
    PLATFORM::HANDLE answered = nullptr;
    int button = 0;
    ~postedAnswer()
    {
        if (answered)
            PLATFORM::closeHandle(answered);
    }
};

class postedQuestion : public SYSTEM::delegate
{
public:
    postedQuestion(applicationInterface* app, const std::wstring& text, unsigned int type,
                   const std::shared_ptr<postedAnswer>& answer)
        : app(app), text(text), type(type), answer(answer)
    {
    }
    using SYSTEM::delegate::invoke;
    void invoke() override
    {
        answer->button = showMainWindowBox(app, text, type);
        PLATFORM::setEvent(answer->answered);
    }

private:
    applicationInterface* app;
    std::wstring text;
    unsigned int type;
    std::shared_ptr<postedAnswer> answer;
};

} // namespace

void applicationInterface::postMessageBox(unsigned translationId, unsigned int type)
{
    postMessageBoxText(getTranslation(translationId), type);
}

void applicationInterface::postMessageBoxText(const std::wstring& text, unsigned int type)
{
    postToMainLoop(new postedMessageBox(this, text, type));
}

void applicationInterface::postInfo(const std::wstring& text)
{
    postToMainLoop(new postedInfo(this, text));
}

int applicationInterface::askMessageBox(unsigned translationId, unsigned int type)
{
    return askMessageBoxText(getTranslation(translationId), type);
}

int applicationInterface::askMessageBoxText(const std::wstring& text, unsigned int type)
{
    if (PLATFORM::isMainThread())
        return showMainWindowBox(this, text, type);
    const std::shared_ptr<postedAnswer> answer = std::make_shared<postedAnswer>();
    answer->answered = PLATFORM::createEvent(true, false);
    if (!answer->answered)
        return 0;
    postToMainLoop(new postedQuestion(this, text, type, answer));
    PLATFORM::waitForSingleObject(answer->answered, PLATFORM::INFINITE);
    return answer->button;
}

void applicationInterface::getZelvarFolderData(std::string& out) const
{
    if (settings)
        settings->getZelvarFolderData(out);
}

void applicationInterface::setZelvarFolderData(const std::string& folder)
{
    if (settings)
        settings->setZelvarFolderData(folder);
}
