#include "tests/support/programDriver.h"

#include "platform/fileSystem.h"
#include "platform/processes.h"
#include "platform/winTypes.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/xdotool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace roveze_test
{

namespace fs = std::filesystem;

namespace
{

// What the program writes beside itself: never taken from the build, so every start is a first one.
const char* const WRITTEN_BY_THE_PROGRAM[] = {"application.settings.xml", "artefacts"};

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t begin = 0;
    for (std::size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1)
        out.push_back(line.substr(begin, tab - begin));
    out.push_back(line.substr(begin));
    return out;
}

// Links every entry of from into to, except the written ones; the config folder is a folder of links,
// as its exporter folder, so the program's settings written there stay in to.
bool linkFolder(const fs::path& from, const fs::path& to, std::string& why)
{
    std::error_code e;
    fs::create_directories(to, e);
    for (const fs::directory_entry& entry : fs::directory_iterator(from, e))
    {
        const std::string name = entry.path().filename().string();
        bool written = false;
        for (const char* w : WRITTEN_BY_THE_PROGRAM)
            written |= name == w;
        if (written || name == "settings.xml")
            continue;
        if (name == "config" || name == "exporter")
        {
            if (!linkFolder(entry.path(), to / name, why))
                return false;
            continue;
        }
        fs::create_symlink(entry.path(), to / name, e);
        if (e)
        {
            why = "cannot link " + entry.path().string() + ": " + e.message();
            return false;
        }
    }
    return true;
}

// The record file's escapes undone: \\, \n and \t.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

bool holdsAny(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts)
        if (!part.empty() && text.find(part) != std::string::npos)
            return true;
    return false;
}

// Each look at the program waits this long for it to end: the waits look again at this pace.
const std::uint32_t POLL_MS = 5;

} // namespace


bool programMessage::asks() const
{
    return (type & 0x0Fu) != unsigned(RIR::PLATFORM::MB_OK);
}

std::string programMessage::line() const
{
    return "[" + caption + "] " + text;
}

programDriver::programDriver() = default;

programDriver::~programDriver()
{
    if (process > 0)
    {
        RIR::PLATFORM::endProcess(process);
        int exitCode = 0;
        RIR::PLATFORM::waitProcess(process, 0xFFFFFFFFu, exitCode);
    }
    std::error_code e;
    if (!program.empty())
        fs::remove_all(program, e);
}

bool programDriver::makeProgramFolder(std::string& why)
{
    const std::string exe = RIR::PLATFORM::executablePath();
    const fs::path bin = fs::path(exe).parent_path();
    // Beside the build's bin folder, on its file system, so that the program itself can be a hard link:
    // the program takes the folder it was started from as its own.
    program = (bin.parent_path() / ("e2e-" + std::to_string(getpid()))).string();
    std::error_code e;
    fs::remove_all(program, e);
    fs::create_directories(program, e);
    for (const fs::directory_entry& entry : fs::directory_iterator(bin, e))
    {
        const std::string name = entry.path().filename().string();
        if (name == "Roveze")
            continue;
        bool written = false;
        for (const char* w : WRITTEN_BY_THE_PROGRAM)
            written |= name == w;
        if (written)
            continue;
        if (name == "config")
        {
            if (!linkFolder(entry.path(), fs::path(program) / name, why))
                return false;
            continue;
        }
        fs::create_symlink(entry.path(), fs::path(program) / name, e);
        if (e)
        {
            why = "cannot link " + entry.path().string() + ": " + e.message();
            return false;
        }
    }
    fs::create_hard_link(bin / "Roveze", fs::path(program) / "Roveze", e);
    if (e)
    {
        why = "cannot link the program: " + e.message();
        return false;
    }
    return true;
}

bool programDriver::start(std::string& why, const std::string& answers)
{
    if (display.name().empty())
    {
        why = "no X server of the test's own";
        return false;
    }
    if (program.empty() && !makeProgramFolder(why))
        return false;
    mapFile = homeFolder.file("widgets.map");
    logFile = homeFolder.file("program.log");
    messagesFile = homeFolder.file("messages.txt");
    std::remove(mapFile.c_str());
    std::remove((mapFile + ".input").c_str());
    std::remove(messagesFile.c_str());
    messagesMet = 0;
    refused.clear();
    // A program of its own counts its presses from none.
    pressesRead = pressesSent = 0;
    aheadEnds.clear();
    aimedFrom = aimedTo = 0;
    chainOpen = restingNow = false;
    answersFile = homeFolder.file("answers.txt");
    {
        std::string list = answers;
        for (char& c : list)
            c = c == ',' ? '\n' : c;
        std::ofstream(answersFile, std::ios::trunc) << list << (list.empty() ? "" : "\n");
    }
    std::error_code e;
    fs::create_directories(homeFolder.file("data"), e);
    fs::create_directories(homeFolder.file("config"), e);
    fs::create_directories(homeFolder.file("tmp"), e);
    setenv("DISPLAY", display.name().c_str(), 1);
    // The program's home and chatter are its own; env and exec keep the started process the program.
    const std::vector<std::string> command = {"env",
                                              "HOME=" + homeFolder.path(),
                                              "XDG_DATA_HOME=" + homeFolder.file("data"),
                                              "XDG_CONFIG_HOME=" + homeFolder.file("config"),
                                              "TMPDIR=" + homeFolder.file("tmp"),
                                              "ROVEZE_WIDGET_MAP=" + mapFile,
                                              "ROVEZE_MESSAGEBOX_ANSWERS=@" + answersFile,
                                              "ROVEZE_MESSAGEBOX_RECORD=" + messagesFile,
                                              "ROVEZE_NONINTERACTIVE=1",
                                              "SDL_MOUSE_DOUBLE_CLICK_RADIUS=" +
                                                  std::to_string(DOUBLE_CLICK_RADIUS),
                                              "sh",
                                              "-c",
                                              "exec ./Roveze >>\"$0\" 2>&1",
                                              logFile};
    if (!RIR::PLATFORM::startProcess("/usr/bin/env", command, program, process))
    {
        why = "the program could not be started";
        return false;
    }
    shownWidget desktop;
    if (!awaitNamed("GUICONTROLLER_WIDGET_DESKTOP", desktop))
    {
        why = refused.empty() ? "the program showed no window" : "the program refused: " + refused;
        return false;
    }
    std::string found;
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal())
        if (xdotool({"search", "--onlyvisible", "--name", "^Roveze$"}, found) && !found.empty())
        {
            windowId = found.substr(0, found.find('\n'));
            // The pointer stays where an earlier program left it, and a move there would bring this one no
            // motion: two moves, the second surely one, give it the pointer's place.
            std::string unused;
            if (movePointer(3, 3, unused) && movePointer(4, 4, unused) && awaitPointer(4, 4))
                return true;
            why = refused.empty() ? "the program did not read the pointer" : "the program refused: " + refused;
            return false;
        }
    why = refused.empty() ? "the program's window was not found on the display"
                          : "the program refused: " + refused;
    return false;
}

bool programDriver::running()
{
    if (process <= 0)
        return false;
    int exitCode = 0;
    if (!RIR::PLATFORM::waitProcess(process, POLL_MS, exitCode))
        return true;
    process = -1;
    return false;
}

int programDriver::shownWindows()
{
    std::string found;
    if (process <= 0 || !xdotool({"search", "--onlyvisible", "--pid", std::to_string(process)}, found))
        return 0;
    int count = 0;
    std::istringstream ids(found);
    for (std::string id; ids >> id;)
        ++count;
    return count;
}

bool programDriver::awaitEnd(int& exitCode)
{
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    while (process > 0 && std::chrono::steady_clock::now() < bound && !meetsRefusal())
        if (RIR::PLATFORM::waitProcess(process, 100, exitCode))
        {
            process = -1;
            return true;
        }
    return false;
}

std::vector<shownWidget> programDriver::widgets() const
{
    std::vector<shownWidget> out;
    std::ifstream in(mapFile);
    std::string line;
    if (!std::getline(in, line) || line.rfind("window ", 0) != 0)
        return out;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = fields(line);
        if (f.size() != 10)
            continue;
        shownWidget w;
        w.name = f[0];
        w.widgetClass = std::atoi(f[1].c_str());
        w.enabled = f[2] == "1";
        w.left = std::atoi(f[3].c_str());
        w.top = std::atoi(f[4].c_str());
        w.width = std::atoi(f[5].c_str());
        w.height = std::atoi(f[6].c_str());
        w.reached = f[7] == "1";
        w.caption = f[8];
        w.icon = f[9];
        out.push_back(w);
    }
    return out;
}

bool programDriver::send(const std::vector<std::string>& words)
{
    closeAim();
    return sent(xdotool(words));
}

bool programDriver::sent(bool done)
{
    inputSent = true;
    pressesSent = 0;
    restingNow = chainOpen = false;
    return done;
}

bool programDriver::settle()
{
    // After a click alone the map's count of presses tells when the program has handled it.
    if (inputSent && pressesSent > pressesRead)
        return awaitInput([&](int, int, unsigned presses) { return presses >= pressesSent; });
    return !inputSent || awaitFrames();
}

bool programDriver::awaitFrames(int frames)
{
    // The second frame begun after a call has read what was sent before it.
    const bool readsInput = frames >= 2;
    // Each map replaces the one before through a rename: a new file each frame.
    const auto fileOf = [&]
    {
        struct stat s;
        return ::stat(mapFile.c_str(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    for (ino_t seen = fileOf();
         frames > 0 && std::chrono::steady_clock::now() < bound && running() && !meetsRefusal();)
        if (const ino_t now = fileOf(); now != seen && now != 0)
        {
            seen = now;
            --frames;
        }
    if (frames > 0)
        return false;
    if (readsInput)
        inputRead();
    return true;
}

void programDriver::inputRead()
{
    inputSent = false;
    if (clickPending)
        lastClick = std::chrono::steady_clock::now();
    clickPending = false;
}

bool programDriver::inputLineOf(const std::string& text, int& left, int& top, unsigned& presses)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 5 && f[0] == "input" && f[3] == "0")
        {
            left = std::atoi(f[1].c_str());
            top = std::atoi(f[2].c_str());
            presses = unsigned(std::strtoul(f[4].c_str(), nullptr, 10));
            return true;
        }
    }
    return false;
}

bool programDriver::awaitInput(const std::function<bool(int left, int top, unsigned presses)>& shown)
{
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    do
    {
        const std::string map = readBytes(mapFile);
        int left = 0, top = 0;
        unsigned presses = 0;
        if (keepsAim(map) && inputLineOf(map, left, top, presses) && shown(left, top, presses))
        {
            // A map from before the handled input that the wait before went on at counts fewer.
            pressesRead = std::max(pressesRead, presses);
            inputRead();
            return true;
        }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

bool programDriver::awaitHandled()
{
    if (!inputSent || pressesSent <= pressesRead)
        return settle();
    return awaitHandledInput([&](int, int, unsigned presses) { return presses >= pressesSent; });
}

bool programDriver::awaitHandledInput(const std::function<bool(int left, int top, unsigned presses)>& shown)
{
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    do
    {
        int left = 0, top = 0;
        unsigned presses = 0;
        if (keepsAim(readBytes(mapFile)) && inputLineOf(readBytes(mapFile + ".input"), left, top, presses) &&
            shown(left, top, presses))
        {
            pressesRead = std::max(pressesRead, presses);
            // Presses sent after those shown may still wait.
            if (pressesRead >= pressesSent)
                inputRead();
            return true;
        }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

bool programDriver::keepsAim(const std::string& map)
{
    int left = 0, top = 0;
    unsigned presses = 0;
    if (aimedFrom == 0 || aimChecked || !inputLineOf(map, left, top, presses) || presses < aimedFrom)
        return true;
    int rest = 0;
    for (const drawnView& now : viewsOf(map, rest))
        for (const drawnView& aimed : aimedViews)
            if (now.kind == aimed.kind && now.ballRadius == 0.0f && aimed.ballRadius == 0.0f && now.x == aimed.x &&
                now.y == aimed.y && now.width == aimed.width && now.height == aimed.height &&
                !std::equal(std::begin(now.m), std::end(now.m), std::begin(aimed.m)))
            {
                refused = "a press on the " + aimed.kind + " moved it: the presses after it were aimed at it unmoved";
                ++refusals;
                aimedFrom = 0;
                return false;
            }
    aimChecked = presses >= aimedTo;
    return true;
}

void programDriver::closeAim()
{
    if (aimedFrom > 0 && !aimChecked)
        awaitInput([&](int, int, unsigned presses) { return presses >= aimedTo; });
    aimedFrom = aimedTo = 0;
    chainOpen = false;
}

bool programDriver::awaitAimedView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                                   std::chrono::seconds patience)
{
    if (chainOpen && pressesSent > pressesRead && !(goesAhead() ? awaitAhead() : awaitHandled()))
        return false;
    if (chainOpen)
        for (const drawnView& v : aimedViews)
            if (v.visible && found(v))
            {
                out = v;
                restingViews = aimedViews;
                restingNow = restingFromAim = true;
                return true;
            }
    return settle() && awaitRestingView(found, out, patience);
}

void programDriver::beginAimedPress(unsigned presses)
{
    if (!restingNow || !restingFromAim)
    {
        closeAim();
        if (restingNow)
        {
            aimedViews = restingViews;
            aimedFrom = pressesRead + 1;
        }
    }
    aimedTo = std::max(pressesRead, pressesSent) + presses;
    aimChecked = aimedFrom == 0;
}

bool programDriver::goesAhead() const
{
    return chainOpen && !oddRun && pressesSent > pressesRead;
}

bool programDriver::awaitAhead()
{
    // At most AHEAD of the latest presses wait for the program.
    const unsigned handled = aheadEnds.size() > AHEAD ? aheadEnds[aheadEnds.size() - 1 - AHEAD] : 0;
    return pressesRead >= handled ||
           awaitHandledInput([&](int, int, unsigned presses) { return presses >= handled; });
}

bool programDriver::awaitPointer(int left, int top)
{
    return awaitInput([&](int l, int t, unsigned) { return l == left && t == top; });
}

int programDriver::mapHeight() const
{
    std::ifstream in(mapFile);
    std::string word;
    int width = 0, height = 0;
    return in >> word >> width >> height && word == "window" ? height : 0;
}

std::vector<drawnView> programDriver::views() const
{
    int rest = 0;
    return viewsOf(readBytes(mapFile), rest);
}

std::vector<drawnView> programDriver::viewsOf(const std::string& map, int& rest)
{
    std::vector<drawnView> out;
    rest = 0;
    std::istringstream in(map);
    for (std::string line; std::getline(in, line);)
    {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 2 && f[0] == "rest")
            rest = std::atoi(f[1].c_str());
        // Input waiting for the program's next frame may still move the views.
        if (f.size() == 5 && f[0] == "input" && f[3] != "0")
            rest = 0;
        if ((f.size() != 8 && f.size() != 9) || f[0] != "view")
            continue;
        drawnView v;
        v.kind = f[1];
        v.visible = f[2] == "1";
        std::istringstream numbers(f[3]);
        for (float& n : v.m)
            numbers >> n;
        v.x = std::atoi(f[4].c_str());
        v.y = std::atoi(f[5].c_str());
        v.width = std::atoi(f[6].c_str());
        v.height = std::atoi(f[7].c_str());
        if (f.size() == 9)
        {
            std::istringstream ball(f[8]);
            ball >> v.ballCentre[0] >> v.ballCentre[1] >> v.ballCentre[2] >> v.ballRadius >> v.ballAxisPoint[0] >>
                v.ballAxisPoint[1] >> v.ballAxisPoint[2];
            numbers.setstate(ball ? std::ios::goodbit : std::ios::failbit);
        }
        if (numbers)
            out.push_back(v);
    }
    return out;
}

bool programDriver::awaitView(const std::string& kind, drawnView& out, std::chrono::seconds patience)
{
    return awaitView([&](const drawnView& v) { return v.kind == kind; }, out, patience);
}

bool programDriver::awaitView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                              std::chrono::seconds patience)
{
    const auto bound = std::chrono::steady_clock::now() + patience;
    do
    {
        for (const drawnView& v : views())
            if (v.visible && found(v))
            {
                out = v;
                return true;
            }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

bool programDriver::awaitRestingView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                                     std::chrono::seconds patience)
{
    const auto bound = std::chrono::steady_clock::now() + patience;
    do
    {
        int rest = 0;
        // The views and their rest from one map: the next may replace it between two reads.
        const std::string map = readBytes(mapFile);
        if (!keepsAim(map))
            return false;
        const std::vector<drawnView> all = viewsOf(map, rest);
        for (const drawnView& v : all)
            if (rest > 0 && v.visible && found(v))
            {
                out = v;
                restingViews = all;
                restingNow = true;
                restingFromAim = false;
                return true;
            }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

void programDriver::middleOf(const drawnView& view, int& left, int& top) const
{
    left = view.x + view.width / 2;
    top = mapHeight() - 1 - (view.y + view.height / 2);
}

bool programDriver::pixelOf(const drawnView& view, float x, float y, float z, float& left, float& top) const
{
    float clip[4];
    for (int column = 0; column < 4; ++column)
        clip[column] =
            x * view.m[column] + y * view.m[4 + column] + z * view.m[8 + column] + view.m[12 + column];
    if (clip[3] <= 0.0f)
        return false;
    const float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    left = float(view.x) + float(view.width) * (nx + 1.0f) * 0.5f;
    top = float(mapHeight() - 1) - (float(view.y) + float(view.height) * (ny + 1.0f) * 0.5f);
    return true;
}

bool programDriver::onScreen(const drawnView& view, float x, float y, float z, int& left, int& top) const
{
    float l = 0.0f, t = 0.0f;
    if (!pixelOf(view, x, y, z, l, t) || l < float(view.x) || l > float(view.x + view.width) ||
        t < float(mapHeight() - 1 - view.y - view.height) || t > float(mapHeight() - 1 - view.y))
        return false;
    left = int(l);
    top = int(std::ceil(t));
    return true;
}

std::chrono::steady_clock::duration programDriver::doubleClickWait(bool oddRun, int fromLeft, int fromTop,
                                                                    std::chrono::steady_clock::duration since)
{
    const bool near = std::abs(fromLeft) <= DOUBLE_CLICK_RADIUS && std::abs(fromTop) <= DOUBLE_CLICK_RADIUS;
    return oddRun && near && since < DOUBLE_CLICK_TIME ? DOUBLE_CLICK_TIME - since
                                                       : std::chrono::steady_clock::duration::zero();
}

void programDriver::pressed(int left, int top, bool twice)
{
    lastLeft = left;
    lastTop = top;
    clickPending = true;
    oddRun = !twice;
}

bool programDriver::clickPixel(int left, int top, std::string& why, bool twice)
{
    // The move there leaves the views as they are: the map that shows the pointer read there holds the
    // presses aimed before to their views.
    if (!reachPixel(left, top, why))
        return false;
    closeAim();
    return sendPresses(left, top, false, why, twice);
}

bool programDriver::clickInView(int left, int top, std::string& why, bool twice)
{
    if (!readyInView(left, top, why, twice))
        return false;
    beginAimedPress(twice ? 2 : 1);
    if (!sendPresses(left, top, true, why, twice))
        return false;
    chainOpen = true;
    return true;
}

bool programDriver::sendPresses(int left, int top, bool moved, std::string& why, bool twice)
{
    // The presses so far: those the wait before has just read, or those sent before when they may still wait.
    const unsigned from = std::max(pressesRead, pressesSent);
    // The two presses of a double click go at once, SDL taking the second within its time as the double click.
    if (sent((!moved || hand.moveTo(windowId, left, top)) && hand.click(1, twice ? 2 : 1)))
    {
        pressed(left, top, twice);
        pressesSent = from + (twice ? 2 : 1);
        aheadEnds.push_back(pressesSent);
        if (aheadEnds.size() > AHEAD + 1)
            aheadEnds.pop_front();
        return true;
    }
    why = "the pointer could not click at " + std::to_string(left) + ", " + std::to_string(top);
    return false;
}

bool programDriver::readyInView(int left, int top, std::string& why, bool ahead)
{
    const std::size_t before = refusals;
    // A double click after one in the view goes while that one may still wait: the program reads each double
    // click of a pass in turn, at its own pixel, and after a double click the next reads alike whether SDL
    // joins it to that run or not. A single click waits for the one before.
    if (ahead && goesAhead())
    {
        if (awaitAhead() && refusals == before)
            return true;
        why = refusals != before ? "the program refused: " + refused
                                 : "the program did not handle the presses sent";
        return false;
    }
    readyToPress(left, top);
    // The count of presses read, from the map that shows the input before read.
    if (awaitInput([](int, int, unsigned) { return true; }) && refusals == before)
        return true;
    why = refusals != before ? "the program refused: " + refused : "the program did not read the input sent";
    return false;
}

void programDriver::readyToPress(int left, int top)
{
    // A click in the same pass as the one before can be lost to it: the program sees one at a time. It reads
    // what waits at the start of a pass, so a press sent once the one before is handled, while its frame is
    // drawn, is read in the pass after.
    awaitHandled();
    std::this_thread::sleep_for(
        doubleClickWait(oddRun, left - lastLeft, top - lastTop, std::chrono::steady_clock::now() - lastClick));
}

bool programDriver::reachPixel(int left, int top, std::string& why)
{
    const std::size_t before = refusals;
    readyToPress(left, top);
    // The hand comes to the spot before it presses: a tooltip left open where the pointer was closes as it
    // leaves. The press goes once the program has handled the move, and is read in the pass after, when the
    // program has drawn the pointer's new place.
    if (!movePointer(left, top, why))
        return false;
    if (!awaitHandledInput([&](int l, int t, unsigned) { return l == left && t == top; }))
    {
        why = refusals != before ? "the program refused: " + refused
                                 : "the program did not show the pointer read at " + std::to_string(left) + ", " +
                                       std::to_string(top);
        return false;
    }
    if (refusals != before)
    {
        why = "the program refused: " + refused;
        return false;
    }
    return true;
}

bool programDriver::movePointer(int left, int top, std::string& why)
{
    if (sent(hand.moveTo(windowId, left, top)))
        return true;
    why = "the pointer could not be moved to " + std::to_string(left) + ", " + std::to_string(top);
    return false;
}

bool programDriver::clickPixelHolding(const std::string& key, int left, int top, std::string& why)
{
    // The program reads a held key when it handles the click: the key goes down with the move and the press,
    // and up once the program has handled the press.
    if (!readyInView(left, top, why, false))
        return false;
    beginAimedPress(1);
    bool down = sent(xdotool({"keydown", key}));
    const bool clicked = down && sendPresses(left, top, true, why, false) && awaitHandled();
    // The release goes ahead of whatever is sent next, in the server's order: nothing waits for it.
    down = xdotool({"keyup", key}) && down;
    chainOpen = clicked && down;
    if (clicked && down)
        return true;
    why = "the pointer could not click at " + std::to_string(left) + ", " + std::to_string(top) + " with " +
          key;
    return false;
}

bool programDriver::wheel(int left, int top, int notches, std::string& why)
{
    closeAim();
    // The notches at once, as a quick turn of the wheel gives them: the program takes each wheel event by
    // itself.
    settle();
    if (sent(hand.moveTo(windowId, left, top) && hand.click(notches > 0 ? 5 : 4, std::abs(notches))))
        return true;
    why = "the pointer could not turn the wheel at " + std::to_string(left) + ", " + std::to_string(top);
    return false;
}

bool programDriver::clickInDialog(int fromRight, int fromBottom, std::string& why)
{
    closeAim();
    const std::size_t before = refusals;
    const auto bound = std::chrono::steady_clock::now() + PATIENCE;
    const auto sizeOf = [this](const std::string& id, int& width, int& height)
    {
        std::string shape;
        width = height = 0;
        if (!xdotool({"getwindowgeometry", "--shell", id}, shape))
            return false;
        std::istringstream lines(shape);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::atoi(line.c_str() + 6);
            else if (line.rfind("HEIGHT=", 0) == 0)
                height = std::atoi(line.c_str() + 7);
        return true;
    };
    do
    {
        std::string found;
        if (process <= 0 || !xdotool({"search", "--onlyvisible", "--pid", std::to_string(process)}, found))
            continue;
        // The newest of the program's other windows that can hold the spot: a window left from a moment
        // before (a dialog that is closing) or one too small for it is not the dialog.
        std::istringstream ids(found);
        std::string dialog;
        for (std::string id; ids >> id;)
        {
            int width = 0, height = 0;
            if (id != windowId && sizeOf(id, width, height) && width > fromRight && height > fromBottom &&
                (dialog.empty() || std::stoul(id) > std::stoul(dialog)))
                dialog = id;
        }
        if (dialog.empty())
            continue;
        // Its first frames may not be drawn yet (the main loop draws both windows): the spot is taken from
        // the window as drawn, and again once it keeps its size.
        int width = 0, height = 0, drawnWidth = 0, drawnHeight = 0;
        if (!sizeOf(dialog, width, height) || !awaitFrames() || !sizeOf(dialog, drawnWidth, drawnHeight) ||
            drawnWidth != width || drawnHeight != height)
            continue;
        // As a hand: to the spot, two frames, then the press.
        if (sent(hand.moveTo(dialog, width - fromRight, height - fromBottom)) && awaitFrames() &&
            sent(hand.click(1, 1)))
        {
            pressed(width - fromRight, height - fromBottom, false);
            return true;
        }
        why = "the pointer could not click the dialog";
        return false;
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    why = refusals == before ? "no dialog window was shown" : "the program refused: " + refused;
    return false;
}

std::string programDriver::dialogLines() const
{
    std::istringstream map(readBytes(mapFile));
    std::string lines;
    for (std::string line; std::getline(map, line);)
        if (line.rfind("dialog\t", 0) == 0)
            lines += line + "\n";
    return lines;
}

bool programDriver::dragAlong(const std::vector<std::array<int, 2>>& way, std::string& why)
{
    closeAim();
    if (way.size() < 3)
    {
        why = "a drag needs a press, a step and a release";
        return false;
    }
    const std::array<int, 2>&press = way.front(), &first = way[1], &end = way.back();
    readyToPress(press[0], press[1]);
    const bool down = sent(hand.moveTo(windowId, press[0], press[1]) && hand.button(1, true));
    if (down)
        pressed(press[0], press[1], false);
    bool moved = down && sent(hand.moveTo(windowId, first[0], first[1])) && awaitPointer(first[0], first[1]);
    for (std::size_t k = 2; k + 1 < way.size() && moved; ++k)
        moved = movePointer(way[k][0], way[k][1], why) && awaitPointer(way[k][0], way[k][1]);
    const bool released = down && sent(hand.moveTo(windowId, end[0], end[1]) && hand.button(1, false));
    if (moved && released && awaitFrames())
        return true;
    why = "the pointer could not drag from " + std::to_string(press[0]) + ", " + std::to_string(press[1]);
    return false;
}

bool programDriver::await(const std::function<bool(const shownWidget&)>& found, shownWidget& out,
                          std::chrono::seconds patience)
{
    const auto bound = std::chrono::steady_clock::now() + patience;
    do
    {
        for (const shownWidget& w : widgets())
            if (found(w))
            {
                out = w;
                return true;
            }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

bool programDriver::awaitNamed(const std::string& name, shownWidget& out, std::chrono::seconds patience)
{
    return await([&](const shownWidget& w) { return w.name == name; }, out, patience);
}

bool programDriver::awaitGone(const std::string& name, std::chrono::seconds patience)
{
    const auto bound = std::chrono::steady_clock::now() + patience;
    do
    {
        bool shown = false;
        for (const shownWidget& w : widgets())
            shown |= w.name == name;
        if (!shown)
            return true;
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal());
    return false;
}

bool programDriver::clickAt(const shownWidget& w, bool twice)
{
    std::string unused;
    int left = w.left + w.width / 2;
    const int top = w.top + w.height / 2;
    // A press on the pixel of a single press before would wait out the double-click time; a pixel aside it
    // goes at once.
    if (oddRun && left == lastLeft && top == lastTop && w.width > 2)
        ++left;
    return clickPixel(left, top, unused, twice);
}

bool programDriver::clickFirst(const std::function<bool(const shownWidget&)>& found, const std::string& what,
                               std::string& why, bool twice)
{
    shownWidget w;
    const std::size_t before = refusals;
    if (!await([&](const shownWidget& s) { return found(s) && s.enabled && s.reached; }, w))
    {
        if (refusals != before)
        {
            why = "the program refused: " + refused;
            return false;
        }
        // What a person would have seen instead: the widget shown but disabled or under another, or not at all.
        std::string seen;
        for (const shownWidget& s : widgets())
            if (found(s))
                seen += " \"" + s.name + "\" at " + std::to_string(s.left) + ", " + std::to_string(s.top) +
                        (s.enabled ? "" : " disabled") + (s.reached ? "" : " covered") + ";";
        why = what + " was not shown enabled and uncovered;" + (seen.empty() ? " nothing of the kind shown" : seen);
        return false;
    }
    if (!clickAt(w, twice))
    {
        why = "the pointer could not click " + what;
        return false;
    }
    return true;
}

bool programDriver::click(const std::string& name, std::string& why, bool twice)
{
    return clickFirst([&](const shownWidget& s) { return s.name == name; }, "\"" + name + "\"", why, twice);
}

bool programDriver::clickCaption(const std::string& caption, int widgetClass, std::string& why, bool twice)
{
    return clickFirst([&](const shownWidget& s)
                      { return s.caption == caption && (widgetClass < 0 || s.widgetClass == widgetClass); },
                      "something captioned \"" + caption + "\"", why, twice);
}

bool programDriver::type(const std::string& text)
{
    closeAim();
    // Printable ASCII on its keys, one after the other at once; other text through xdotool, which maps keys
    // for it.
    const bool ascii =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!ascii)
        return send({"type", "--delay", "20", text});
    bool typed = true;
    for (std::size_t k = 0; k < text.size() && typed; ++k)
        typed = hand.typeCharacter(text[k]);
    return sent(typed);
}

bool programDriver::fill(const std::string& field, const std::string& text, std::string& why)
{
    // The keys once the click has given the field the keyboard: the program takes each character of a pass
    // in turn.
    if (!click(field, why))
        return false;
    shownWidget w;
    if (settle() && type(text) &&
        await([&](const shownWidget& s) { return s.name == field && s.caption == text; }, w))
        return true;
    why = "\"" + field + "\" did not show \"" + text + "\"";
    return false;
}

bool programDriver::answer(const std::string& label)
{
    std::ofstream out(answersFile, std::ios::app);
    out << label << '\n';
    return bool(out.flush());
}

bool programDriver::key(const std::string& name)
{
    return send({"key", name});
}

std::string programDriver::screenshot(const std::string& name)
{
    std::vector<std::uint8_t> rgba;
    if (!display.grab(rgba))
        return std::string();
    return writePngArtefact(name, display.width, display.height, rgba);
}

namespace
{

std::string keepArtefact(const std::string& name, const std::string& bytes)
{
    const std::string path = "artefacts/" + name;
    std::error_code e;
    fs::create_directories("artefacts", e);
    return !bytes.empty() && writeBytes(path, bytes) ? path : std::string();
}

} // namespace

std::string programDriver::keepMap(const std::string& name) const
{
    return keepArtefact(name + ".map", readBytes(mapFile));
}

std::string programDriver::keepLog(const std::string& name) const
{
    return keepArtefact(name + ".log", log());
}

std::string programDriver::log() const
{
    return readBytes(logFile);
}

bool programDriver::awaitLogged(const std::string& text, std::size_t from, std::chrono::seconds patience)
{
    const auto bound = std::chrono::steady_clock::now() + patience;
    do
    {
        const std::string written = log();
        if (written.size() > from && written.find(text, from) != std::string::npos)
        {
            // The box written is met here, as awaited: a box is in the record before it is in the output.
            meetsRefusal(text);
            return true;
        }
    } while (std::chrono::steady_clock::now() < bound && running() && !meetsRefusal(text));
    return false;
}

std::vector<programMessage> programDriver::messages() const
{
    std::vector<programMessage> out;
    const std::string bytes = readBytes(messagesFile);
    // Only whole lines: the program may be writing the last one.
    for (std::size_t begin = 0, end; (end = bytes.find('\n', begin)) != std::string::npos; begin = end + 1)
    {
        const std::vector<std::string> f = fields(bytes.substr(begin, end - begin));
        if (f.size() != 3)
            continue;
        programMessage m;
        m.type = unsigned(std::strtoul(f[0].c_str(), nullptr, 10));
        m.caption = unescaped(f[1]);
        m.text = unescaped(f[2]);
        out.push_back(m);
    }
    return out;
}

void programDriver::acceptNotices(const std::vector<std::string>& texts)
{
    acceptedNotices = texts;
}

bool programDriver::meetsRefusal(const std::string& awaited)
{
    const std::vector<programMessage> all = messages();
    while (messagesMet < all.size())
    {
        const programMessage& m = all[messagesMet++];
        if (m.asks() || (!awaited.empty() && m.line().find(awaited) != std::string::npos) ||
            holdsAny(m.text, acceptedNotices))
            continue;
        refused = m.line();
        ++refusals;
        return true;
    }
    return false;
}

} // namespace roveze_test
