// The main road with bad input on it, the real program worked as a person works it
// (tests/support/programDriver.h): a scan cut short at the load-models step and a case folder that cannot be
// written at a save each get the program's own message, the program goes on, and nothing saved is lost.
#include "tests/e2e/mainRoadSteps.h"

#include "platform/processes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using roveze_test::programDriver;
using roveze_test::shownWidget;
using roveze_test::road::caseRoad;
using roveze_test::road::ITEM_CLASS;
using roveze_test::road::roadStep;

namespace
{

const std::string ROAD = "badInput";
const std::string SAVED = "[Roveze] The case has been saved.";

// Each file of a folder by name: its size and a hash of its bytes.
using folderFiles = std::map<std::string, std::string>;

folderFiles filesOf(const std::string& folder)
{
    folderFiles files;
    std::error_code e;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, e))
    {
        const std::string bytes = roveze_test::readBytes(entry.path().string());
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// The case's folder: the one folder under the cases root that holds a case file.
bool caseFolder(const programDriver& d, std::string& folder, std::string& why)
{
    const fs::path root = fs::path(d.dataHome()) / "ZelvarData" / "OrthoData";
    int found = 0;
    std::error_code e;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, e))
        if (fs::is_regular_file(entry.path() / "case.xml"))
        {
            folder = entry.path().string();
            ++found;
        }
    if (found != 1)
        why = std::to_string(found) + " case folders under " + root.string();
    return found == 1;
}

// A folder and its files that cannot be written while it lives: their write bits taken away and, for the
// superuser whom the bits do not stop, the immutable flag set on each.
class unwritableFolder
{
public:
    explicit unwritableFolder(const std::string& folder) : folder(folder) {}
    ~unwritableFolder()
    {
        std::string unused;
        release(unused);
    }
    unwritableFolder(const unwritableFolder&) = delete;
    unwritableFolder& operator=(const unwritableFolder&) = delete;

    bool protect(std::string& why)
    {
        std::vector<std::string> paths = {folder};
        std::error_code e;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, e))
            paths.push_back(entry.path().string());
        for (const std::string& path : paths)
        {
            const int mode = roveze_test::road::modeOf(path);
            modes[path] = mode;
            if (mode < 0 || chmod(path.c_str(), mode_t(mode & ~0222)) != 0)
            {
                why = "cannot take the write bits of " + path;
                return false;
            }
        }
        if (geteuid() == 0)
        {
            immutable = true;
            if (!chattr("+i", why))
                return false;
        }
        // What a save does: a new file beside the others, an old one rewritten.
        const std::string probe = folder + "/probe";
        const int made = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const int opened = open((folder + "/case.xml").c_str(), O_WRONLY);
        for (const int file : {made, opened})
            if (file >= 0)
                close(file);
        if (made >= 0)
            unlink(probe.c_str());
        if (made >= 0 || opened >= 0)
            why = "the case folder can still be written";
        return made < 0 && opened < 0;
    }

    bool release(std::string& why)
    {
        bool released = !immutable || chattr("-i", why);
        immutable = immutable && !released;
        for (auto m = modes.begin(); m != modes.end();)
            if (chmod(m->first.c_str(), mode_t(m->second)) == 0)
                m = modes.erase(m);
            else
            {
                why = "cannot give " + m->first + " its mode back";
                released = false;
                ++m;
            }
        return released;
    }

private:
    bool chattr(const std::string& flag, std::string& why) const
    {
        std::vector<std::string> arguments = {"chattr", flag};
        for (const auto& m : modes)
            arguments.push_back(m.first);
        std::string output;
        int exitCode = -1;
        if (RIR::PLATFORM::runAndCapture("chattr", arguments, output, exitCode) && exitCode == 0)
            return true;
        why = "chattr " + flag + " failed on the case folder (exit code " + std::to_string(exitCode) + ")";
        return false;
    }

    std::string folder;
    std::map<std::string, int> modes;
    bool immutable = false;
};

// The lower scan cut in the middle of its face records, its header still counting them all: Next says the
// scans could not be loaded and leaves the step where it was.
void damagedScan(programDriver& d)
{
    std::string why;
    shownWidget w;
    const roadStep step(d, ROAD, 4, "damagedScan");
    const std::string lower = d.dataHome() + "/ZelvarData/lower.stl";
    const std::string whole = roveze_test::readBytes(lower);
    ASSERT_GE(whole.size(), 84u);
    std::uint32_t faces = 0;
    for (int k = 3; k >= 0; --k)
        faces = faces << 8 | std::uint8_t(whole[80 + k]);
    ASSERT_EQ(whole.size(), 84u + 50u * faces) << "the lower scan is not a binary STL";
    ASSERT_GE(faces, 2u);
    ASSERT_TRUE(roveze_test::writeBytes(lower, whole.substr(0, 84 + 50 * (faces / 2) + 25)));
    ASSERT_TRUE(roveze_test::road::clickTreeEntry(d, "Upper scan", false, why)) << why;
    ASSERT_TRUE(roveze_test::road::clickTreeEntry(d, "Lower scan", true, why)) << why;
    const std::size_t before = d.log().size();
    ASSERT_TRUE(d.click("gLMNext", why)) << why;
    EXPECT_TRUE(d.awaitLogged(
        "[Roveze] The scans could not be loaded: a file could not be read or holds no model.", before))
        << "the damaged scan was not told";
    ASSERT_TRUE(d.running()) << "the program ended";
    EXPECT_TRUE(d.await([](const shownWidget& s) { return s.name == "gLMNext" && s.enabled; }, w))
        << "the load-models step did not come back";
    EXPECT_TRUE(d.awaitFrames());
    for (const shownWidget& s : d.widgets())
        EXPECT_NE(s.name, "localOrigoGuess_gToolbox") << "the damaged scan was taken";
    // The whole scan back: the road's own load takes both.
    ASSERT_TRUE(roveze_test::writeBytes(lower, whole));
}

// The saved case's files as the local origin left them.
void savedCase(const programDriver& d, std::string& folder, folderFiles& files)
{
    std::string why;
    ASSERT_NE(d.log().find(SAVED), std::string::npos) << "the local origin did not save the case";
    ASSERT_TRUE(caseFolder(d, folder, why)) << why;
    files = filesOf(folder);
    ASSERT_EQ(files.count("case.xml"), 1u);
    ASSERT_GE(files.size(), 3u) << "a case file and a model file for each arch";
}

// Save with the case folder unwritable: the program says nothing was saved, goes on and leaves every file as
// it was; writable again, the same save is done, and the program ends as asked.
void readOnlySave(programDriver& d, const std::string& folder, const folderFiles& saved)
{
    std::string why;
    shownWidget w;
    const roadStep step(d, ROAD, 7, "readOnlySave");
    ASSERT_TRUE(d.clickCaption("Home", ITEM_CLASS, why)) << why;
    // The tab's tooltip shows below and right of the pointer, over the save button, and would take the
    // click meant for it: the hand leaves the tab first, for the middle of the window.
    ASSERT_TRUE(d.awaitNamed("GUICONTROLLER_WIDGET_DESKTOP", w));
    ASSERT_TRUE(d.movePointer(w.width / 2, w.height / 2, why)) << why;
    unwritableFolder locked(folder);
    ASSERT_TRUE(locked.protect(why)) << why;
    std::size_t before = d.log().size();
    ASSERT_TRUE(d.click("gItemSave", why)) << why;
    EXPECT_TRUE(d.awaitLogged("[Roveze] The file could not be written: nothing was saved.", before))
        << "the refused save was not told";
    ASSERT_TRUE(d.running()) << "the program ended";
    EXPECT_GE(d.shownWindows(), 1);
    EXPECT_TRUE(d.awaitNamed("gItemFile", w)) << "no main window";
    EXPECT_EQ(d.log().find(SAVED, before), std::string::npos) << "a refused save was told as done";
    EXPECT_EQ(filesOf(folder), saved);

    ASSERT_TRUE(locked.release(why)) << why;
    // The person saves again a moment later: the driver presses the same spot once the double-click time
    // has passed.
    before = d.log().size();
    ASSERT_TRUE(d.click("gItemSave", why)) << why;
    ASSERT_TRUE(d.awaitLogged(SAVED, before)) << "the case was not saved";
    const folderFiles written = filesOf(folder);
    EXPECT_NE(written, saved) << "the cut models were not written";
    for (const auto& file : saved)
        EXPECT_EQ(written.count(file.first), 1u) << file.first << " is gone";
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.click("gExit", why)) << why;
    int exitCode = -1;
    ASSERT_TRUE(d.awaitEnd(exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

} // namespace

TEST(mainRoadBadInput, badInputIsToldAndLosesNothingSaved)
{
    programDriver d;
    caseRoad road{d, ROAD, {}, nullptr, {}, false};
    ASSERT_NO_FATAL_FAILURE(road.firstStart());
    ASSERT_NO_FATAL_FAILURE(road.secondStart());
    ASSERT_NO_FATAL_FAILURE(road.database());
    ASSERT_NO_FATAL_FAILURE(damagedScan(d));
    ASSERT_NO_FATAL_FAILURE(road.loadModels());
    ASSERT_NO_FATAL_FAILURE(road.localOrigin());
    std::string folder;
    folderFiles saved;
    ASSERT_NO_FATAL_FAILURE(savedCase(d, folder, saved));
    // The cut changes both models, so the save below has something new to write.
    ASSERT_NO_FATAL_FAILURE(road.cutAndClose());
    ASSERT_NO_FATAL_FAILURE(readOnlySave(d, folder, saved));
}
