#include "common/frame/winMainInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "tests/support/recordingSettings.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

// Counts the calls that reach the overridable operations.
class hostWindow : public winMainInterface
{
public:
    hostWindow() : winMainInterface(false, false, "") {}
    void setGuiLanguage() override { ++translated; }
    int translated = 0;
};

class childWindow : public gWinInterface
{
public:
    explicit childWindow(RIR::SYSTEM::winBase* host) : gWinInterface(host, nullptr) {}
    void resizeUpdate() override { ++resized; }
    int resized = 0;
};

class hostApplication : public applicationInterface
{
public:
    hostApplication() : applicationInterface("", L"Test") { settings = &own; }
    ~hostApplication() override { settings = nullptr; }
    roveze_test::recordingSettings own;
};

TEST(winMainInterface, ownsTheSharedPanels)
{
    hostWindow main;
    ASSERT_NE(main.toolboxHelp, nullptr);
    ASSERT_NE(main.toolboxPlane, nullptr);
    EXPECT_EQ(main.toolboxHelp->toolbox, nullptr);
    EXPECT_TRUE(main.childWindows.empty());
}

TEST(winMainInterface, resizeReachesEveryChildAndHideAllHidesThem)
{
    hostWindow main;
    childWindow a(&main), b(&main);
    main.childWindows = {&a, nullptr, &b};
    main.resize(800, 600);
    EXPECT_EQ(a.resized, 1);
    EXPECT_EQ(b.resized, 1);
    a.visible.setValue(true);
    main.hideAll();
    EXPECT_FALSE(a.visible.cV());
    EXPECT_FALSE(b.visible.cV());
}

TEST(winMainInterface, changeLanguageWritesTheSettingsAndTranslatesAgain)
{
    roveze_test::tempFolder folder;
    setProgramFolder(folder.path() + "/");
    hostApplication app;
    hostWindow main;
    main.appInterface = &app;
    EXPECT_TRUE(main.changeLanguage(2));
    EXPECT_EQ(app.own.Language, 2);
    EXPECT_EQ(main.translated, 1);
    EXPECT_EQ(app.own.written, folder.file("application.settings.xml"));
    setProgramFolder("");
}

} // namespace

#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/fakeTools.h"

namespace
{

// A window whose capture gives a small picture, or fails.
class snapWindow : public hostWindow
{
public:
    bool snap(RIR::TEXTURE::texture& target) override { return captures && target.create(4, 3, 24); }
    bool captures = true;
};

struct snapFixture
{
    roveze_test::tempFolder temp;
    roveze_test::environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
    roveze_test::fakeTools tools{{"xdg-email", "lp", "zenity"}};
    hostApplication app;
    snapWindow main;
    snapFixture()
    {
        main.appInterface = &app;
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    static bool exists(const std::string& path) { return !roveze_test::readBytes(path).empty(); }
};

TEST(winMainInterface, mailedSnapshotExtensionByFormat)
{
    using F = RIR::IO::ioTexture::FORMAT_TYPE;
    const char* expected[] = {".bmp", ".png", ".jpg", ".gif", ".tga", ".tif", ".png", ".png", ".png", ".png"};
    for (int f = 0; f < 10; ++f)
        EXPECT_STREQ(winMainInterface::snapExtension(F(f)), expected[f]) << f;
}

// The patient's picture is handed over from the application's scratch folder and removed once the mail
// or print program has it, whether it took it or not; nothing is left in the temporary folder.
TEST(winMainInterface, snapshotMailedAndPrintedFromTheScratchFolderLeavesNothing)
{
    struct row
    {
        const char* tool;
        const char* extension;
        int code;
    };
    for (const row& r : {row{"xdg-email", ".jpg", 0}, row{"xdg-email", ".jpg", 1}, row{"lp", ".bmp", 0}})
    {
        SCOPED_TRACE(std::string(r.tool) + " " + std::to_string(r.code));
        snapFixture f;
        std::string scratch;
        ASSERT_TRUE(f.app.getScratchFolder(scratch));
        f.tools.answer(r.tool, "", r.code);
        const bool handed = std::string(r.tool) == "lp" ? f.main.onPrintSnap()
                                                         : f.main.onSnapToMail(RIR::IO::ioTexture::FT_JPEG,
                                                                               "snapshot.jpg", "");
        EXPECT_EQ(handed, r.code == 0);
        const std::string given = f.tools.arguments(r.tool);
        const std::string::size_type at = given.find(scratch + "/snap");
        ASSERT_NE(at, std::string::npos) << given;
        const std::string file = given.substr(at, given.find('\n', at) - at);
        EXPECT_EQ(file.substr(file.size() - 4), r.extension);
        EXPECT_FALSE(RIR::PLATFORM::pathExists(file));
        std::vector<RIR::PLATFORM::folderEntry> left;
        ASSERT_TRUE(RIR::PLATFORM::listFolder(scratch, left));
        EXPECT_EQ(left.size(), 2u) << "only . and ..";
        left.clear();
        ASSERT_TRUE(RIR::PLATFORM::findMatching(f.temp.path() + "/snap*", left));
        EXPECT_TRUE(left.empty());
    }
}

TEST(winMainInterface, failedCaptureOrSaveStartsNoProgram)
{
    for (bool captures : {false, true})
    {
        snapFixture f;
        f.main.captures = captures;
        // A file where the temporary folder should be: nothing can be saved there.
        roveze_test::writeBytes(f.temp.file("blocked"), "x");
        roveze_test::environmentSetting blocked("TMPDIR", f.temp.file("blocked").c_str());
        EXPECT_FALSE(f.main.onSnapToMail(RIR::IO::ioTexture::FT_PNG, "snapshot.png", ""));
        EXPECT_FALSE(f.main.onPrintSnap());
        EXPECT_TRUE(f.tools.arguments("xdg-email").empty());
        EXPECT_TRUE(f.tools.arguments("lp").empty());
    }
}

TEST(winMainInterface, savedSnapshotReportsThePathAndAFailureSaysSo)
{
    snapFixture f;
    const std::string good = f.temp.file("front.png");
    f.tools.answer("zenity", good + "\n", 0);
    f.main.onSnap(nullptr);
    EXPECT_TRUE(snapFixture::exists(good));
    std::vector<RIR::PLATFORM::messageBoxRecord> shown = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Snapshot saved: " + good);
    EXPECT_EQ(shown[0].type & 0xF0u, unsigned(RIR::PLATFORM::MB_ICONINFORMATION));

    roveze_test::writeBytes(f.temp.file("file"), "x");
    const std::string bad = f.temp.file("file") + "/shot.png";
    f.tools.answer("zenity", bad + "\n", 0);
    f.main.onSnap(nullptr);
    shown = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The snapshot could not be saved: " + bad);
    EXPECT_EQ(shown[0].type & 0xF0u, unsigned(RIR::PLATFORM::MB_ICONERROR));

    f.tools.answer("zenity", "", 1);
    f.main.onSnap(nullptr);
    EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty());
}

TEST(winMainInterface, snapshotWithoutAChooserSaysNoneIsAvailable)
{
    snapFixture f;
    roveze_test::tempFolder empty;
    roveze_test::environmentSetting noPrograms("PATH", empty.path().c_str());
    f.main.onSnap(nullptr);
    const std::vector<RIR::PLATFORM::messageBoxRecord> shown = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No file chooser is available on this system: the snapshot was not saved.");
}

} // namespace
