#include "common/case/gInfo.h"
#include "common/frame/programFolder.h"
#include "common/wizard/gwPreview.h"
#include "tests/common/case/databaseWindowFixture.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/languageTables.h"
#include "tests/support/pngArtefact.h"

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetMap.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "platform/fileSystem.h"
#include "platform/sdlWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

const int WIDTH = 1024;
const int HEIGHT = 768;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// A database file with one surgery in folder, which this program may then only read (nor may it write
// the folder). Where the tests run as root, who may write any file, body runs with another user's rights.
bool asReaderOfNewDatabase(const std::string& folder, const std::function<void()>& body)
{
    {
        RIR::THIRD_PARTY::DB::myDB made;
        std::string program;
        getProgramFolder(program);
        if (!made.init(program + "db.so") || !made->openDatabase(folder + "/db.dat"))
            return false;
        RIR::THIRD_PARTY::DB::dbRecord surgery;
        surgery.id = L"S-001";
        surgery.name = L"Smile Clinic";
        if (!made->insertSurgery(surgery))
            return false;
    }
    if (chmod((folder + "/db.dat").c_str(), 0444) != 0 || chmod(folder.c_str(), 0555) != 0)
        return false;
    const bool root = geteuid() == 0;
    if (root && seteuid(65534) != 0)
        return false;
    body();
    const bool back = !root || seteuid(0) == 0;
    return chmod(folder.c_str(), 0755) == 0 && back;
}

// The database window in a real window under Xvfb, over the plug-in in a temporary data folder (a
// database there that it may only read, when readOnly).
struct frameDatabase
{
    explicit frameDatabase(bool readOnly = false) : app(data.path())
    {
        window = new gwDB(0, &frame.win, 1098, 0, 1000);
        window->appInterface = &app;
        app.settings->setOrthoFolderData("cases");
        sheets.setApplication(&app);
        window->workSheet = &sheets;
        window->setRect2D(0, 0, WIDTH, HEIGHT);
        // The program's own notice where the window is built.
        app.translations[0].resize(1300);
        app.translations[0][1264] = L"The patient database can only be read: changes cannot be saved.";
        const auto add = [this] { added = frame.gui().addWidget("gwDB", window) == window; };
        if (!readOnly)
            add();
        else if (!asReaderOfNewDatabase(data.path(), add))
            added = false;
        if (added)
        {
            frame.drawFrames();
            window->setRect2D(0, 0, WIDTH, HEIGHT);
            window->resizeUpdate();
        }
        frame.win.afterDraw = []
        {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        };
    }
    RIR::THIRD_PARTY::DB::dbInterface& db() { return *app.database.get(); }
    void enter()
    {
        app.states.currentState.setValue(gwDB::DATABASE_STATE);
        window->visible.cV();
        window->update();
    }
    // Draws, keeps the shot and answers how many pixels of w's rectangle differ from the background.
    int drawnPixels(const char* shot, RIR::GUI::widget* w)
    {
        frame.drawFrames();
        frame.drawFrames();
        EXPECT_FALSE(frame.gl.pixels.empty());
        roveze_test::writePngArtefact(shot, WIDTH, HEIGHT, frame.gl.pixels);
        const RIR::MATH::point3<float> at = w->getAbsolutePos();
        int differing = 0;
        for (int y = int(at.y); y < int(at.y + w->getHeight()) && y < HEIGHT; ++y)
            for (int x = int(at.x); x < int(at.x + w->getWidth()) && x < WIDTH; ++x)
            {
                if (x < 0 || y < 0)
                    continue;
                const std::array<int, 3> p = frame.gl.at(x, y);
                differing += std::abs(p[0] - BACKGROUND[0]) + std::abs(p[1] - BACKGROUND[1]) +
                                 std::abs(p[2] - BACKGROUND[2]) >
                             30;
            }
        return differing;
    }
    void chain(int patients)
    {
        RIR::THIRD_PARTY::DB::dbRecord r;
        for (const wchar_t* id : {L"S-001", L"D-001"})
        {
            r.id = id;
            r.name = id[0] == L'S' ? L"Smile Clinic" : L"Ann";
            r.secondName = id[0] == L'S' ? L"" : L"Lee";
            if (id[0] == L'S')
                db().insertSurgery(r);
            else
                db().insertDoctor(r);
        }
        db().connectDoctor(L"S-001", L"D-001");
        for (int n = 1; n <= patients; ++n)
        {
            r.id = roveze_test::databaseWindow::numbered(L"P-", n);
            r.name = L"Patient";
            r.secondName = std::to_wstring(n);
            db().insertPatient(r);
            db().connectPatient(L"D-001", r.id);
        }
    }

    roveze_test::tempFolder data;
    roveze_test::dbApplication app;
    roveze_test::guiFrameWindow frame{WIDTH, HEIGHT, BACKGROUND};
    roveze_test::caseProbe sheets;
    gwDB* window = nullptr;
    bool added = false;
};

} // namespace

TEST(gwDBFrame, theSelectFormOnTheThirdPageOfOneHundredAndTwentyPatients)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.chain(120);
    f.enter();
    RIR::GUI::combobox* patients = f.window->lists[gwDB::LIST_PATIENT];
    patients->setItemSelect(patients->getWidgetsCount() - 2, true);
    patients->setLastItemSelect(true);
    patients->close();
    EXPECT_EQ(static_cast<int>(patients->userDouble), 2);
    EXPECT_EQ(patients->getItemCaptionSelect(), L"P-101 Patient 101");
    EXPECT_GT(f.drawnPixels("databaseSelectPage2", f.window->selectMainPanel), 1000);
    EXPECT_TRUE(f.window->selectMainPanel->isVisible());
    EXPECT_TRUE(f.window->views[2].root->isVisible());
}

TEST(gwDBFrame, theAddPatientForm)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.enter();
    f.window->formButtons[gwDB::FORM_ADD_PATIENT]->checked.setValue(true);
    EXPECT_GT(f.drawnPixels("databaseAddPatient", f.window->forms[gwDB::KIND_PATIENT].root), 1000);
    EXPECT_TRUE(f.window->forms[gwDB::KIND_PATIENT].root->isVisible());
    EXPECT_FALSE(f.window->forms[gwDB::KIND_DOCTOR].root->isVisible());
    EXPECT_EQ(f.window->forms[gwDB::KIND_PATIENT].id->getCaption(), L"P-001");
}

TEST(gwDBFrame, openModeWithTheCaseList)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.chain(1);
    RIR::PLATFORM::createFolder(f.sheets.root());
    for (int n : {1, 2})
    {
        const std::string folder = f.sheets.root() + "C-" + std::to_string(n);
        RIR::PLATFORM::createFolder(folder);
        roveze_test::writeBytes(folder + "/case.xml", std::to_string(n) + " 0 a.ply b.ply\n");
        roveze_test::writeBoxModels(folder);
        f.db().addCase(0, std::wstring(L"C-") + std::to_wstring(n) + L"/case.xml", n == 1 ? L"P-001" : L"");
    }
    f.window->setDbGuiMode(gwDB::DB_GUI_MODE_OPEN);
    f.enter();
    gwCase& cases = *f.window->caseList;
    RIR::GUI::item* first = cases.patientGroup->getChildItemAtIndex(0);
    cases.tree->setItemSelect(first);
    RIR::SYSTEM::INPUT::inputEvent selected(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, first, nullptr);
    first->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, &selected);
    EXPECT_TRUE(cases.toolbox->isVisible());
    EXPECT_GT(f.drawnPixels("databaseOpenMode", cases.toolbox), 1000);
    for (gwPreview* preview : cases.previews)
    {
        EXPECT_TRUE(preview->isVisible());
        EXPECT_GT(preview->getWidth(), 0.0f);
        EXPECT_GT(f.drawnPixels("databaseOpenMode", preview), 1000) << preview->getId();
    }
    EXPECT_EQ(cases.getCaseFilename(), "C-1/case.xml");
}

// A case file that is there but cannot be read says so in its red caption, also when it is chosen; a
// missing one keeps its own words.
TEST(gwDBFrame, aCaseFileThatCannotBeReadIsToldApartFromAMissingOne)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.app.translations[0][1266] = L"(the case file cannot be read)";
    f.chain(1);
    RIR::PLATFORM::createFolder(f.sheets.root());
    const std::string readable = f.sheets.root() + "C-1", unreadable = f.sheets.root() + "C-2";
    for (const std::string& folder : {readable, unreadable})
        RIR::PLATFORM::createFolder(folder);
    ASSERT_TRUE(roveze_test::writeBytes(readable + "/case.xml", "1 0 a.ply b.ply\n"));
    roveze_test::writeBoxModels(readable);
    ASSERT_TRUE(roveze_test::writeBytes(unreadable + "/case.xml", "no case here\n"));
    for (const wchar_t* path : {L"C-1/case.xml", L"C-2/case.xml", L"C-3/case.xml"})
        f.db().addCase(0, path, L"P-001");
    f.window->setDbGuiMode(gwDB::DB_GUI_MODE_OPEN);
    f.enter();
    gwCase& cases = *f.window->caseList;
    ASSERT_EQ(cases.patientGroup->getItemCount(), 3u);
    std::map<std::wstring, RIR::GUI::item*> byPath;
    for (unsigned i = 0; i < 3; ++i)
        byPath[cases.patientGroup->getChildItemAtIndex(i)->getUserString()] = cases.patientGroup->getChildItemAtIndex(i);
    const RIR::CORE::color red(255, 0, 0, 255);
    EXPECT_EQ(byPath[L"C-2/case.xml"]->getCaption(), L"C-00000 - (the case file cannot be read)");
    EXPECT_EQ(byPath[L"C-2/case.xml"]->getTextColorNormal(), red);
    EXPECT_EQ(byPath[L"C-3/case.xml"]->getCaption(), L"C-00000 - (file no found)");
    EXPECT_EQ(byPath[L"C-3/case.xml"]->getTextColorNormal(), red);
    EXPECT_EQ(byPath[L"C-1/case.xml"]->getCaption().find(L"C-00001 - "), 0u);
    RIR::GUI::item* chosen = byPath[L"C-2/case.xml"];
    cases.tree->setItemSelect(chosen);
    RIR::SYSTEM::INPUT::inputEvent selected(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, chosen, nullptr);
    chosen->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, &selected);
    EXPECT_EQ(cases.caption->getCaption(), L"C-00000 - (the case file cannot be read)");
    EXPECT_GT(f.drawnPixels("databaseUnreadableCase", cases.toolbox), 1000);
}

TEST(gwDBFrame, aWorkViewWindowWithTheCaseInfoPanel)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::tempFolder data;
    roveze_test::dbApplication app(data.path());
    roveze_test::guiFrameWindow frame(640, 480, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    RIR::GUI::window* view = frame.gui().addWindow("WORK_VIEW");
    ASSERT_NE(view, nullptr);
    view->setRect2D(20, 20, 600, 440);
    gInfo info;
    info.application = &app;
    ASSERT_TRUE(info.init(view));
    const roveze_test::sampleCase sheet;
    info.setData(&sheet);
    frame.drawFrames();
    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("caseInfoPanel", 640, 480, frame.gl.pixels);
    EXPECT_TRUE(info.outer->isVisible());
    EXPECT_EQ(info.rows[gInfo::ROW_DATE].value->getCaption(), L"05/03/2012");
    const RIR::MATH::point3<float> at = info.rows[gInfo::ROW_SURGERY].value->getAbsolutePos();
    int differing = 0;
    for (int y = int(at.y); y < int(at.y) + 16; ++y)
        for (int x = int(at.x); x < int(at.x) + 60; ++x)
            if (x >= 0 && y >= 0 && x < 640 && y < 480)
            {
                const std::array<int, 3> p = frame.gl.at(x, y);
                differing += std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]) > 0 || p[0] < 100;
            }
    EXPECT_GT(differing, 20) << "the surgery's name is drawn";
}

namespace
{

class countingMainWindow : public roveze_test::hostMainWindow
{
public:
    using hostMainWindow::hostMainWindow;
    void gotoMainGuiInFirstPlane() override
    {
        ++raised;
        hostMainWindow::gotoMainGuiInFirstPlane();
    }
    int raised = 0;
};

struct clickCounter
{
    int clicks = 0;
    void onClick(const RIR::SYSTEM::INPUT::inputEvent*) { ++clicks; }
};

} // namespace

// Inside the main window: every show hands its GUI one click on the Next bar, and every form switch brings
// the main window's own bars back to the front.
TEST(gwDBFrame, eachShowClicksTheNextBarAndEveryFormSwitchRaisesTheMainGui)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::tempFolder data;
    roveze_test::dbApplication app(data.path());
    app.settings->setOrthoFolderData("cases");
    roveze_test::frameApplication loop;
    countingMainWindow main(&app, BACKGROUND);
    ASSERT_TRUE(main.openIn(loop, WIDTH, HEIGHT));
    app.main = &main;
    auto* gui = dynamic_cast<RIR::GUI::guiController*>(main.getGuiController());
    ASSERT_NE(gui, nullptr);
    roveze_test::caseProbe sheets;
    sheets.setApplication(&app);
    auto* window = new gwDB(0, &main, 1098, 0, 1000);
    window->appInterface = &app;
    window->workSheet = &sheets;
    window->setRect2D(0, 0, WIDTH, HEIGHT);
    ASSERT_EQ(gui->addWidget("gwDB", window), window);
    clickCounter counter;
    auto onClick = RIR::SYSTEM::INPUT::inputEventDelegate::create<&clickCounter::onClick>(&counter, nullptr);
    window->panelNext->registerInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, onClick);

    for (int show = 1; show <= 2; ++show)
    {
        const int raisedBefore = main.raised;
        window->show();
        window->update();
        EXPECT_EQ(main.raised, raisedBefore + 1) << "the select form came up, show " << show;
        window->update();
        EXPECT_EQ(main.raised, raisedBefore + 1) << "only the show switches the form";
        main.tick();
        loop.pass();
        EXPECT_EQ(counter.clicks, show) << "one click per show";
    }
    window->formButtons[gwDB::FORM_ADD_PATIENT]->checked.setValue(true);
    EXPECT_EQ(main.raised, 3);
    // Clicking the pressed button again re-checks it: that switch raises the bars, the refused uncheck not.
    window->formButtons[gwDB::FORM_ADD_PATIENT]->checked.setValue(false);
    EXPECT_EQ(main.raised, 4);
    EXPECT_TRUE(window->formButtons[gwDB::FORM_ADD_PATIENT]->checked.cV());
    main.tick();
    loop.pass();
    EXPECT_EQ(counter.clicks, 2);
    main.closeWindow();
    loop.pass();
}

// Insert and Next are where a person can click them: inside their bars, left of Clear and Cancel, in every
// language's widths.
TEST(gwDBFrame, theBarsButtonsLieSideBySideInsideTheirBars)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.enter();
    f.window->formButtons[gwDB::FORM_ADD_SURGERY]->checked.setValue(true);
    f.window->clearButton->setCaptionAutosize(L"Empty the form", false);
    f.window->setGuiLanguage();
    f.frame.drawFrames();
    const struct
    {
        RIR::GUI::widget* bar;
        RIR::GUI::button* inner;
        RIR::GUI::button* outer;
    } bars[] = {{f.window->panelButton, f.window->insertButton, f.window->clearButton},
                {f.window->panelNext, f.window->nextButton, f.window->cancelButton}};
    for (const auto& b : bars)
    {
        const float barLeft = b.bar->getAbsolutePos().x, barRight = barLeft + b.bar->getWidth();
        const float innerLeft = b.inner->getAbsolutePos().x, innerRight = innerLeft + b.inner->getWidth();
        const float outerLeft = b.outer->getAbsolutePos().x, outerRight = outerLeft + b.outer->getWidth();
        EXPECT_GE(innerLeft, barLeft) << b.inner->getId();
        EXPECT_FLOAT_EQ(outerLeft - innerRight, 10.0f) << b.inner->getId();
        EXPECT_LE(outerRight, barRight) << b.outer->getId();
        EXPECT_LE(outerRight, float(WIDTH)) << b.outer->getId();
    }
    f.drawnPixels("databaseBarButtons", f.window->panelButton);
}

// The command column's toolboxes show all their entries without scrolling: a click at the centre of each
// add button reaches it.
TEST(gwDBFrame, theCommandToolboxesShowEveryEntry)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    f.enter();
    f.window->setGuiLanguage();
    f.frame.drawFrames();
    for (RIR::GUI::button* add : f.window->formButtons)
    {
        const RIR::MATH::point3<float> at = add->getAbsolutePos();
        RIR::GUI::widget* hit =
            f.frame.gui().getWidgetBelowMouse(at.x + add->getWidth() / 2, at.y + add->getHeight() / 2);
        while (hit && hit != add)
            hit = hit->getParent();
        EXPECT_EQ(hit, add) << add->getId();
    }
    f.drawnPixels("databaseCommandColumn", f.window->wgCommand);
}

// A database the program may only read: both bars say that changes cannot be saved; a writable one says
// nothing.
TEST(gwDBFrame, aDatabaseOpenForReadingOnlySaysSoInBothBars)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    for (bool readOnly : {false, true})
    {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        frameDatabase f(readOnly);
        ASSERT_TRUE(f.frame.ready());
        ASSERT_TRUE(f.added);
        f.enter();
        for (RIR::GUI::label* notice : f.window->readOnlyNotices)
        {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->visible.cV(), readOnly);
        }
        RIR::GUI::label* shown = f.window->readOnlyNotices[0];
        EXPECT_NE(shown->getCaption().find(L"changes cannot be saved"), std::wstring::npos);
        if (!readOnly)
            continue;
        EXPECT_TRUE(shown->isVisible()) << "the select form's bar is shown";
        // Past the colour transition of the text, so that the shot shows it as it stays.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
             std::chrono::steady_clock::now() < end;)
            f.frame.drawFrames();
        EXPECT_GT(f.drawnPixels("databaseReadOnly", shown), 100);
        RIR::THIRD_PARTY::DB::dbRecord doctor;
        doctor.id = L"D-001";
        doctor.name = L"Ann";
        EXPECT_FALSE(f.db().insertDoctor(doctor)) << "and changes are refused";
        f.window->formButtons[gwDB::FORM_ADD_PATIENT]->checked.setValue(true);
        EXPECT_TRUE(f.window->readOnlyNotices[1]->isVisible()) << "the add forms' bar is shown";
    }
}

// In the program's own words the all-lists' attach buttons are wider than in the numbered texts: a click at
// the centre of each still reaches it, and not the delete button beside it (as the map of shown widgets
// says, which a driver of the program reads).
TEST(gwDBFrame, theAllListsAttachButtonsAreReachedBesideTheirDeleteButtons)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameDatabase f;
    ASSERT_TRUE(f.frame.ready());
    ASSERT_TRUE(f.added);
    const auto tables = roveze_test::readLanguageTables();
    const auto english = tables.find(std::string(ROVEZE_SOURCE_DIR) + "/resources/languages/en.tsv");
    ASSERT_NE(english, tables.end());
    f.app.useTexts(english->second);
    f.enter();
    f.window->formButtons[gwDB::FORM_SELECT]->checked.setValue(true);
    f.window->setGuiLanguage();
    // As when a doctor and a patient are chosen in the all-lists: a disabled button takes no click.
    for (int b : {gwDB::SEL_ATTACH_DOCTOR, gwDB::SEL_DELETE_DOCTOR, gwDB::SEL_ATTACH_PATIENT,
                  gwDB::SEL_DELETE_PATIENT})
        f.window->selectButtons[b]->enabled.setValue(true);
    f.frame.drawFrames();
    std::ostringstream map;
    RIR::GUI::writeWidgetMap(f.frame.gui(), WIDTH, HEIGHT, map);
    for (const std::string name : {"gDBselectDadd", "gDBselectPadd"})
    {
        std::istringstream lines(map.str());
        std::string line, reached = "not shown";
        while (std::getline(lines, line))
            if (line.rfind(name + "\t", 0) == 0)
            {
                std::vector<std::string> fields;
                std::istringstream cells(line);
                for (std::string cell; std::getline(cells, cell, '\t');)
                    fields.push_back(cell);
                reached = fields.size() > 7 ? fields[7] : "no field";
            }
        EXPECT_EQ(reached, "1") << name;
    }
    f.drawnPixels("databaseSelectAttach", f.window->selectMainPanel);
}
