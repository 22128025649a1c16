#include "common/frame/winSettings.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/dialogPlacement.h"
#include "common/frame/programFolder.h"
#include "common/frame/winSettingsPreview.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/io/safeFile.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/fileUtilities.h"
#include "platform/colorDialog.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "tests/common/frame/settingsDialogHost.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/panelApplication.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using RIR::CORE::color;
using namespace RIR::PLATFORM;

namespace
{

const color SKY(179, 209, 237, 255);
const color WHITE(255, 255, 255, 255);

// Settings whose file holds the keys the dialog edits; every step that touches them is logged.
class loggingSettings : public applicationSettingsInterface
{
public:
    bool writeToXmlFile(const std::string& path) const override
    {
        log.push_back("write language " + std::to_string(Language));
        const std::string content = "bk0 " + std::to_string(COLOR_BK0.cV().r) + " theme " + BackgroundTheme.cV() +
                                    " numbering " + std::to_string(CrownNumeration.cV()) + " language " +
                                    std::to_string(Language) + "\n";
        return RIR::IO::saveFileSafely(path, content.data(), content.size());
    }
    mutable std::vector<std::string> log;
};

using dialog = roveze_test::settingsDialog;

// Logs the theme as it arrives and the font table then in place.
struct themeProbe
{
    loggingSettings* settings;
    std::string fonts;
    void onChange()
    {
        settings->log.push_back("theme " + settings->BackgroundTheme.cV() + " fonts " +
                                roveze_test::readBytes(fonts).substr(0, 4));
    }
};

std::string languageFile(int unicode)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translations unicode=\"" + std::to_string(unicode) +
           "\">\n</Translations>\n";
}

struct settingsFixture : ::testing::Test
{
    void SetUp() override
    {
        for (const char* sub : {"/config", "/config/backgroundTheme", "/fonts"})
            mkdir((folder.path() + sub).c_str(), 0700);
        writeConfig("en.xml", languageFile(0));
        writeConfig("it.xml", languageFile(1));
        writeConfig("es.xml", languageFile(0));
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("fonts/fonts.xml"), "old table\n"));
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("fonts/fonts.unicode.xml"), std::string(4096, 'u')));
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("fonts/fonts.ansi.xml"), "ansi table\n"));
        setProgramFolder(folder.path() + "/");
        app.settings = &settings;
        settings.BackgroundTheme.setValue("");
        clearColorDialogAnswers();
        takeColorDialogRequests();
        takeRecordedMessageBoxes();
    }
    void TearDown() override
    {
        clearColorDialogAnswers();
        setProgramFolder("");
    }
    void writeConfig(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("config/" + name), content));
    }
    void addThemes()
    {
        for (const char* name : {"bk1.png", "bk2.png"})
            ASSERT_TRUE(roveze_test::writeBytes(folder.file(std::string("config/backgroundTheme/") + name), "png"));
    }
    dialog& open()
    {
        window = std::make_unique<dialog>(&app);
        window->takeValuesFrom(settings);
        EXPECT_TRUE(window->widgetsInit());
        return *window;
    }
    static void click(RIR::GUI::widget* w) { roveze_test::clickOn(w); }
    std::vector<std::wstring> themeCaptions() const
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < window->gComboboxTheme->getWidgetsCount(); ++i)
            out.push_back(window->gComboboxTheme->getWidgetCaption(i));
        return out;
    }
    std::string settingsFile() const { return folder.file("application.settings.xml"); }

    roveze_test::tempFolder folder;
    roveze_test::panelApplication app;
    loggingSettings settings;
    std::unique_ptr<dialog> window;
};

TEST_F(settingsFixture, buildsThreeTabsAndFindsEveryWidget)
{
    dialog& d = open();
    ASSERT_NE(d.gTab, nullptr);
    EXPECT_EQ(d.gTab->getTabCount(), 3u);
    EXPECT_EQ(d.gTab->currentTab.cV(), 0);
    ASSERT_NE(d.preview, nullptr);
    EXPECT_FALSE(d.isButtonMinimized());
    EXPECT_FALSE(d.isButtonRestore());
    EXPECT_FALSE(d.isResizable());
    // The language list is the translation files in their order, each carrying its index.
    ASSERT_EQ(d.gComboboxLang->getWidgetsCount(), 3);
    const wchar_t* names[] = {L"en", L"it", L"es"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.gComboboxLang->getWidgetCaption(i), names[i]);
    EXPECT_FALSE(d.widgetsInit());
}

TEST_F(settingsFixture, themeListIsThePicturesPlusTheEmptyItem)
{
    struct row
    {
        bool pictures;
        std::vector<std::wstring> captions;
    };
    const row rows[] = {{false, {L""}}, {true, {L"bk1.png", L"bk2.png", L""}}};
    for (const row& r : rows)
    {
        if (r.pictures)
            addThemes();
        open();
        std::vector<std::wstring> shown = themeCaptions();
        if (shown.size() == 3 && shown[0] > shown[1])
            std::swap(shown[0], shown[1]);
        EXPECT_EQ(shown, r.captions) << r.pictures;
    }
}

TEST_F(settingsFixture, editsStayInTheDialogUntilOk)
{
    addThemes();
    settings.BackgroundTheme.setValue("bk2.png");
    settings.CrownNumeration.setValue(5);
    dialog& d = open();
    EXPECT_EQ(d.gComboboxTheme->getItemCaptionSelect(), L"bk2.png");
    EXPECT_TRUE(d.gRadiobuttonNum1->checked.cV());
    EXPECT_FALSE(d.gRadiobuttonNum0->checked.cV());

    queueColorDialogAnswers({{COLOR_DIALOG_CHOSEN, {10, 20, 30}}, {COLOR_DIALOG_CHOSEN, {40, 50, 60}}});
    click(d.gPanelColorBk0);
    click(d.gPanelColorModel);
    d.gComboboxTheme->setItemSelect(L"", true);
    EXPECT_EQ(d.colorBk0.cV(), color(10, 20, 30, 255));
    EXPECT_EQ(d.faceMaterial.frontDiffuse.cV(), color(40, 50, 60, 255));
    EXPECT_EQ(d.gPanelColorBk0->getColorNormal(), color(10, 20, 30, 255));
    // Nothing has reached the settings yet.
    EXPECT_EQ(settings.COLOR_BK0.cV(), SKY);
    EXPECT_EQ(settings.BackgroundTheme.cV(), "bk2.png");
    EXPECT_TRUE(settings.log.empty());

    click(d.gOK);
    EXPECT_EQ(settings.COLOR_BK0.cV(), color(10, 20, 30, 255));
    EXPECT_EQ(settings.COLOR_BK1.cV(), WHITE);
    EXPECT_EQ(settings.FaceMaterial.frontDiffuse.cV(), color(40, 50, 60, 255));
    EXPECT_EQ(settings.BackgroundTheme.cV(), "");
    EXPECT_EQ(settings.CrownNumeration.cV(), 1u);
    EXPECT_TRUE(d.isCloseRequested());
}

TEST_F(settingsFixture, chosenColoursAreOpaqueAndACancelChangesNothing)
{
    settings.COLOR_BK1.setValue(color(1, 2, 3, 40));
    dialog& d = open();
    queueColorDialogAnswers({{COLOR_DIALOG_CANCELLED, {9, 9, 9}}, {COLOR_DIALOG_CHOSEN, {7, 8, 9}}});
    click(d.gPanelColorBk1);
    EXPECT_EQ(d.colorBk1.cV(), color(1, 2, 3, 40));
    click(d.gPanelColorBk1);
    EXPECT_EQ(d.colorBk1.cV(), color(7, 8, 9, 255));
    // Each chooser opened on the swatch's colour.
    const std::vector<rgbColor> asked = takeColorDialogRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (rgbColor{1, 2, 3}));
    EXPECT_EQ(asked[1], (rgbColor{1, 2, 3}));
    EXPECT_TRUE(takeRecordedMessageBoxes().empty());
    // The dialog takes input again once the chooser is gone.
    EXPECT_TRUE(d.isInputEnabled());
}

TEST_F(settingsFixture, aMissingChooserIsReported)
{
    dialog& d = open();
    roveze_test::tempFolder empty;
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", empty.path().c_str(), 1);
    click(d.gPanelColorBk0);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(takeRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(d.colorBk0.cV(), SKY);
}

TEST_F(settingsFixture, resetItemsRestoreTheDefaults)
{
    settings.COLOR_BK0.setValue(color(1, 1, 1, 255));
    settings.COLOR_BK1.setValue(color(2, 2, 2, 255));
    settings.buildFaceMaterialFromColor(settings.FaceMaterial, color(3, 3, 3, 255));
    dialog& d = open();
    const struct
    {
        RIR::GUI::item* reset;
        color bk0, bk1, model;
    } steps[] = {{d.gColorItemDefault2, color(1, 1, 1, 255), WHITE, color(3, 3, 3, 255)},
                 {d.gColorItemDefault1, SKY, WHITE, color(3, 3, 3, 255)},
                 {d.gColorItemDefault3, SKY, WHITE, settings.FaceMaterialDefaultColor.cV()}};
    for (const auto& s : steps)
    {
        click(s.reset);
        EXPECT_EQ(d.colorBk0.cV(), s.bk0);
        EXPECT_EQ(d.colorBk1.cV(), s.bk1);
        EXPECT_EQ(d.faceMaterial.frontDiffuse.cV(), s.model);
        EXPECT_EQ(d.gPanelColorModel->getColorNormal(), s.model);
    }
    EXPECT_EQ(settings.COLOR_BK0.cV(), color(1, 1, 1, 255));
}

TEST_F(settingsFixture, cancelWritesNothing)
{
    ASSERT_TRUE(settings.writeToXmlFile(settingsFile()));
    settings.log.clear();
    const std::string before = roveze_test::readBytes(settingsFile());
    dialog& d = open();
    queueColorDialogAnswers({{COLOR_DIALOG_CHOSEN, {10, 20, 30}}});
    click(d.gPanelColorBk0);
    d.gComboboxLang->setItemSelect(1, true);
    click(d.gCancel);
    EXPECT_TRUE(d.isCloseRequested());
    EXPECT_EQ(roveze_test::readBytes(settingsFile()), before);
    EXPECT_EQ(roveze_test::readBytes(folder.file("fonts/fonts.xml")), "old table\n");
    EXPECT_TRUE(settings.log.empty());
    EXPECT_EQ(settings.COLOR_BK0.cV(), SKY);
    EXPECT_TRUE(takeRecordedMessageBoxes().empty());
}

TEST_F(settingsFixture, okRunsItsStepsInOrder)
{
    dialog& d = open();
    d.log = &settings.log;
    themeProbe probe{&settings, folder.file("fonts/fonts.xml")};
    auto listener = RIR::SYSTEM::makeSharedDelegate<&themeProbe::onChange>(&probe);
    settings.BackgroundTheme.registerEventOnChangeValue(listener);
    d.gComboboxLang->setItemSelect(1, true);
    click(d.gOK);
    // Fields first (the old font table still in place), then the language with its own write, the
    // hook, the settings file, the confirmation.
    const std::vector<std::string> expected = {"theme  fonts old ", "write language 1", "custom",
                                               "write language 1"};
    EXPECT_EQ(settings.log, expected);
    EXPECT_EQ(roveze_test::readBytes(folder.file("fonts/fonts.xml")), std::string(4096, 'u'));
    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(roveze_test::readBytes(settingsFile()), "bk0 179 theme  numbering 0 language 1\n");
    const std::vector<messageBoxRecord> boxes = takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(d.isCloseRequested());
}

TEST_F(settingsFixture, fontTableFollowsTheLanguage)
{
    const struct
    {
        int language;
        bool ansiPresent;
        std::string fonts;
    } rows[] = {{2, true, "ansi table\n"}, {1, true, std::string(4096, 'u')}, {0, false, std::string(4096, 'u')}};
    for (const auto& r : rows)
    {
        if (!r.ansiPresent)
            std::remove(folder.file("fonts/fonts.ansi.xml").c_str());
        dialog& d = open();
        d.gComboboxLang->setItemSelect(r.language, true);
        click(d.gOK);
        EXPECT_EQ(roveze_test::readBytes(folder.file("fonts/fonts.xml")), r.fonts) << r.language;
        EXPECT_EQ(settings.Language, r.language);
    }
}

// A settings file or font table that cannot be written (its name taken by a folder): one error box
// that says the settings were not saved, then names the file.
TEST_F(settingsFixture, aFailedSaveSaysTheSettingsWereNotSaved)
{
    const struct
    {
        const char* what;
        const char* file;
    } rows[] = {{"the settings file", "application.settings.xml"}, {"the font table", "fonts/fonts.xml"}};
    app.translations.assign(2, std::vector<std::wstring>(1300));
    app.translations[1][1268] = L"Settings not saved to ";
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        const std::string taken = folder.file(r.file);
        std::remove(taken.c_str());
        ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
        dialog& d = open();
        d.gComboboxLang->setItemSelect(1, true);
        click(d.gOK);
        const std::vector<messageBoxRecord> boxes = takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type, unsigned(MB_OK | MB_ICONERROR));
        EXPECT_EQ(boxes[0].text, "Settings not saved to " + taken);
        ASSERT_EQ(rmdir(taken.c_str()), 0);
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("fonts/fonts.xml"), "old table\n"));
    }
}

TEST_F(settingsFixture, aFullDiskKeepsTheOldFontTable)
{
    dialog& d = open();
    d.gComboboxLang->setItemSelect(1, true);
    {
        roveze_test::fileSizeLimit full(1024);
        click(d.gOK);
    }
    EXPECT_EQ(roveze_test::readBytes(folder.file("fonts/fonts.xml")), "old table\n");
    EXPECT_EQ(settings.Language, 1);
    std::vector<std::string> left;
    RIR::SYSTEM::findAllFilterFile(folder.path() + "/fonts/", "fonts.xml?*", left);
    EXPECT_TRUE(left.empty());
}

} // namespace

namespace
{

// The dialog over a main window: the main window takes no input until the dialog closes or goes.
TEST_F(settingsFixture, modalOverTheMainWindowOnEveryWayOut)
{
    winMainInterface host(false, false, "");
    app.main = &host;
    enum exit
    {
        BY_OK,
        BY_CANCEL,
        BY_DELETE
    };
    for (exit way : {BY_OK, BY_CANCEL, BY_DELETE})
    {
        dialog& d = open();
        d.show(100.0f, 50.0f, 800.0f, 600.0f);
        EXPECT_FALSE(host.isInputEnabled()) << way;
        if (way == BY_OK)
            click(d.gOK);
        else if (way == BY_CANCEL)
            click(d.gCancel);
        else
            window.reset();
        EXPECT_TRUE(host.isInputEnabled()) << way;
    }
    window.reset();
    app.main = nullptr;
}

TEST_F(settingsFixture, showsCentredOverTheMainWindowOnTheScreen)
{
    const int screenWidth = RIR::PLATFORM::getScreenWidth(), screenHeight = RIR::PLATFORM::getScreenHeight();
    const struct
    {
        float x, y, width, height;
    } mains[] = {{100, 50, 800, 600},
                 {float(screenWidth) - 300, 0, 600, 400},
                 {-500, -500, 400, 300},
                 {0, 0, float(screenWidth) * 3, float(screenHeight) * 3}};
    settings.Language = 2;
    dialog& d = open();
    for (const auto& m : mains)
    {
        d.show(m.x, m.y, m.width, m.height);
        const dialogOrigin expected =
            centreDialogOver(m.x, m.y, m.width, m.height, 670, 400, screenWidth, screenHeight);
        EXPECT_EQ(d.getPositionX(), float(expected.left)) << m.x;
        EXPECT_EQ(d.getPositionY(), float(expected.top)) << m.y;
        EXPECT_EQ(d.getWidth(), 670.0f);
        EXPECT_EQ(d.getHeight(), 400.0f);
        if (screenWidth >= 670)
        {
            EXPECT_GE(d.getPositionX(), 0.0f) << m.x;
            EXPECT_LE(d.getPositionX() + 670.0f, float(screenWidth)) << m.x;
        }
        else
            EXPECT_LT(d.getPositionX(), 0.0f) << m.x;
    }
    EXPECT_EQ(d.gComboboxLang->getItemSelect(), 2);
    EXPECT_EQ(d.getWindowShowMode(), RIR::SYSTEM::WINDOW_SHOW_NORMAL);
}

} // namespace
