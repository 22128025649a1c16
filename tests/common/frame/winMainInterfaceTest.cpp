#include "common/frame/winMainInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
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

// The program's settings write their file; these remember where.
class recordingSettings : public applicationSettingsInterface
{
public:
    bool writeToXmlFile(const std::string& path) const override
    {
        written = path;
        return true;
    }
    mutable std::string written;
};

class hostApplication : public applicationInterface
{
public:
    hostApplication() : applicationInterface("", L"Test") { settings = &own; }
    ~hostApplication() override { settings = nullptr; }
    recordingSettings own;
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
    main.changeLanguage(2);
    EXPECT_EQ(app.own.Language, 2);
    EXPECT_EQ(main.translated, 1);
    EXPECT_EQ(app.own.written, folder.file("application.settings.xml"));
    setProgramFolder("");
}

} // namespace
