#include "common/wizard/winWizard.h"

#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "tests/common/wizard/winWizardHost.h"
#include "tests/support/fixedGlyphRenderer.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelApplication.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RIR;
using roveze_test::testStep;
using roveze_test::testWizard;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

// The main window the wizard and the shared panels live in, its GUI headless.
class wizardMainWindow : public winMainInterface
{
public:
    wizardMainWindow() : winMainInterface(false, false, "")
    {
        getRenderingContext()->width.setValue(1000);
        getRenderingContext()->height.setValue(700);
        for (const char* id : {"ID_FONT1", "ID_FONT1_BOLD", "ID_FONT_BIG_TEXT"})
            roveze_test::addFixedFont(*getRenderingContext()->fontStorage, *getRenderingContext()->renderer, id);
        getGuiController()->init();
    }
    void hideTreeZelvarData() override { ++treeHidden; }
    int treeHidden = 0;
};

struct wizardFixture
{
    wizardFixture()
    {
        app.main = &main;
        app.translations = {std::vector<std::wstring>(409)};
        app.translations[0][0] = L"Prev";
        app.translations[0][1] = L"Next";
        app.translations[0][2] = L"Cancel";
        app.translations[0][408] = L"Step";
        helpReady = main.toolboxHelp->widgetInit(gui(), &app);
        workflowReady = main.toolboxWorkflow->widgetInit(gui(), &app);
        wizard = add("WIZ");
    }
    GUI::guiController* gui() { return static_cast<GUI::guiController*>(main.getGuiController()); }
    // A wizard of that name added to the main window's GUI (which runs its init); null when refused.
    testWizard* add(const std::string& name)
    {
        auto* made = new testWizard(&main, &app, name);
        made->setRect2D(0, 0, 1000, 700);
        return static_cast<testWizard*>(gui()->addWidget(name, made));
    }
    testStep& step(uint32_t state, const std::wstring& title, std::string sample = "", std::wstring text = L"")
    {
        steps.push_back(std::make_unique<testStep>(state, wizard, &app, 0, 0, 7, sample, title, text));
        wizard->addWizardChild(state, steps.back().get());
        return *steps.back();
    }
    void enter(unsigned long state)
    {
        app.states.currentState.setValue(state);
        wizard->visible.cV();
    }
    std::wstring titleLine() const { return wizard->labelName->getCaption(); }

    wizardMainWindow main;
    roveze_test::panelApplication app;
    bool helpReady = false;
    bool workflowReady = false;
    testWizard* wizard = nullptr;
    std::vector<std::unique_ptr<testStep>> steps;
};

} // namespace

TEST(winWizard, initLoadsTheSixWidgetsAndAHiddenPreviewWithoutBindingVisibility)
{
    wizardFixture f;
    ASSERT_TRUE(f.helpReady);
    ASSERT_TRUE(f.workflowReady);
    ASSERT_NE(f.wizard, nullptr);
    EXPECT_EQ(f.wizard->pictureBox, f.gui()->getPicturebox("WIZgPicturebox"));
    EXPECT_EQ(f.wizard->labelName, f.gui()->getLabel("WIZgLabelName"));
    EXPECT_EQ(f.wizard->prevItem, f.gui()->getItem("WIZgPrev"));
    EXPECT_EQ(f.wizard->nextItem, f.gui()->getItem("WIZgNext"));
    EXPECT_EQ(f.wizard->cancelItem, f.gui()->getItem("WIZgCancel"));
    EXPECT_EQ(f.wizard->widgetGroup, f.gui()->getWidgetgroup("WIZgWidgetgroup"));
    EXPECT_EQ(f.wizard->labelName->getIdFont(), "ID_FONT_BIG_TEXT");
    EXPECT_FALSE(f.wizard->pictureBox->textured);
    ASSERT_NE(f.wizard->preview, nullptr);
    EXPECT_EQ(f.wizard->preview->getParent(), f.wizard->pictureBox);
    EXPECT_FALSE(f.wizard->preview->visible.cV());
    EXPECT_FLOAT_EQ(f.wizard->preview->getWidth(), 512);
    EXPECT_FLOAT_EQ(f.wizard->preview->getHeight(), 512);
    EXPECT_NE(f.wizard->trackball, nullptr) << "the wizard makes its own trackball";
    EXPECT_EQ(f.wizard->getVisibleEngine(), nullptr) << "init does not bind the visibility rule";
    f.wizard->setGuiLanguage();
    EXPECT_EQ(f.wizard->prevItem->getCaption(), L"Prev");
    EXPECT_EQ(f.wizard->nextItem->getCaption(), L"Next");
    EXPECT_EQ(f.wizard->cancelItem->getCaption(), L"Cancel");
}

TEST(winWizard, titleLineNumbersTheCountedStepsInAscendingStateOrder)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    f.step(30, L"Three");
    f.step(10, L"One");
    f.step(20, L"Two");
    f.step(15, L"Between").uncounted.setValue(true);
    struct row
    {
        unsigned long state;
        std::size_t position;
        const wchar_t* title;
    } const rows[] = {{10, 0, L"Step 1/3: One"},
                      {15, 1, L"Step 2/3: Between"},
                      {20, 1, L"Step 2/3: Two"},
                      {30, 2, L"Step 3/3: Three"}};
    for (const row& r : rows)
    {
        f.enter(r.state);
        wizardChild* shown = nullptr;
        ASSERT_TRUE(f.wizard->isChildVisible(shown));
        ASSERT_EQ(shown->id, r.state);
        std::size_t position = 99, count = 99;
        EXPECT_TRUE(f.wizard->getWizardChildPosition(shown, position, count));
        EXPECT_EQ(position, r.position) << r.state;
        EXPECT_EQ(count, 3u);
        shown->setGuiLanguage();
        EXPECT_EQ(f.titleLine(), r.title);
    }
    testStep stranger(40, f.wizard, &f.app, 0, 0, 0);
    std::size_t position = 0, count = 0;
    EXPECT_FALSE(f.wizard->getWizardChildPosition(&stranger, position, count));
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(count, 3u);
}

TEST(winWizard, firstStepOfAStateStaysAndOnNewRunsInStateOrder)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    testStep& first = f.step(20, L"First");
    testStep later(20, f.wizard, &f.app, 0, 0, 0);
    f.wizard->addWizardChild(20, &later);
    f.step(10, L"Ten");
    ASSERT_EQ(f.wizard->getChildren().size(), 2u);
    EXPECT_EQ(f.wizard->getChildren().at(20), &first);
    testStep::order.clear();
    f.wizard->onNew();
    EXPECT_EQ(testStep::order, (std::vector<uint32_t>{10, 20}));

    f.enter(99);
    wizardChild* shown = &first;
    EXPECT_FALSE(f.wizard->isChildVisible(shown));
    EXPECT_EQ(shown, nullptr);
}

TEST(winWizard, connectLinksNeighboursAndDefaultsShowNextAndCancelOnly)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    testStep a(10, f.wizard, &f.app, 1, 2, 3), b(20, f.wizard, &f.app, 4, 5, 6);
    a.connect(&b);
    EXPECT_EQ(a.nextId, 20u);
    EXPECT_EQ(b.prevId, 10u);
    EXPECT_EQ(a.prevId, 2u);
    EXPECT_EQ(b.nextId, 4u);
    EXPECT_EQ(a.auxId, 3u);
    EXPECT_FALSE(a.uncounted.cV());

    struct row
    {
        bool prev, next, cancel;
    } const rows[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    testStep& step = f.step(10, L"Only");
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
        {
            step.prevAvailable.setValue(rows[i].prev);
            step.nextAvailable.setValue(rows[i].next);
            step.cancelAvailable.setValue(rows[i].cancel);
        }
        f.enter(10);
        step.show();
        const std::pair<GUI::item*, bool> items[] = {
            {f.wizard->prevItem, rows[i].prev}, {f.wizard->nextItem, rows[i].next}, {f.wizard->cancelItem, rows[i].cancel}};
        for (const auto& item : items)
        {
            EXPECT_EQ(item.first->visible.cV(), item.second) << "row " << i << " " << item.first->getId();
            EXPECT_EQ(item.first->enabled.cV(), item.second) << "row " << i << " " << item.first->getId();
        }
    }
}

TEST(winWizard, visibilityRuleShowsTheWizardWithTheStepOfTheStateAndTheSharedPanels)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    testStep& ten = f.step(10, L"One");
    f.wizard->addVisibleState(10);
    f.wizard->addVisibleState(11);
    EXPECT_EQ(f.wizard->getVisibleStates(), (std::set<uint32_t>{10, 11}));
    EXPECT_EQ(f.main.toolboxHelp->getVisibleStates(), (std::set<uint32_t>{10, 11}));
    EXPECT_EQ(f.main.toolboxWorkflow->getVisibleStates(), (std::set<uint32_t>{10, 11}));

    f.enter(10);
    EXPECT_EQ(f.wizard->shows, 0) << "no rule before widgetsEngineInit";
    ASSERT_TRUE(f.wizard->widgetsEngineInit());
    ASSERT_NE(f.wizard->getVisibleEngine(), nullptr);
    f.enter(10);
    EXPECT_TRUE(f.wizard->visible.cV());
    EXPECT_EQ(f.wizard->shows, 1);
    EXPECT_EQ(ten.shows, 1);
    EXPECT_EQ(f.main.treeHidden, 1);
    EXPECT_EQ(f.titleLine(), L"Step 1/1: One");
    EXPECT_TRUE(f.main.toolboxHelp->toolbox->visible.cV());
    EXPECT_TRUE(f.main.toolboxWorkflow->toolbox->visible.cV());

    f.enter(11);
    EXPECT_TRUE(f.wizard->visible.cV()) << "a visible state without a step shows the wizard alone";
    EXPECT_EQ(f.wizard->shows, 2);
    EXPECT_EQ(ten.shows, 1);

    f.enter(12);
    EXPECT_FALSE(f.wizard->visible.cV());
    EXPECT_EQ(f.wizard->shows, 2);
    EXPECT_FALSE(f.main.toolboxHelp->toolbox->visible.cV());
    EXPECT_FALSE(f.main.toolboxWorkflow->toolbox->visible.cV());
}

TEST(winWizard, helpPanelShowsTheSampleAndDescriptionOnlyWhenTheStepHasThem)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    ASSERT_TRUE(f.helpReady);
    gToolboxHelp& help = *f.main.toolboxHelp;
    testStep& plain = f.step(10, L"Plain");
    testStep& rich = f.step(20, L"Rich", "RES_WORKFLOW256", L"Place the model.");

    f.enter(20);
    rich.show();
    EXPECT_TRUE(help.toolbox->visible.V());
    EXPECT_TRUE(help.panelSupportSample->visible.cV());
    EXPECT_TRUE(help.description->visible.cV());
    EXPECT_FLOAT_EQ(help.description->getHeight(), 128);
    EXPECT_TRUE(help.toolbox->getCaption().empty());

    f.enter(10);
    plain.show();
    EXPECT_FALSE(help.toolbox->visible.V()) << "the toolbox's own value; the panel's state rule decides while bound";
    EXPECT_FALSE(help.panelSupportSample->visible.cV());
    EXPECT_FALSE(help.description->visible.cV());
}

TEST(winWizard, previewShowsTheProvidersFilesAsPlyLookingAlongZ)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    testStep& step = f.step(10, L"One");
    f.enter(10);
    std::vector<std::string> files{"left"};
    std::vector<void*> entries{nullptr};
    EXPECT_FALSE(step.isPreviewWindowAvailable(files)) << "no provider here";
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(step.isPreviewWindowAvailable(entries));
    EXPECT_TRUE(entries.empty());
    step.show();
    EXPECT_FALSE(f.wizard->preview->visible.cV());

    roveze_test::tempFolder folder;
    MESH::EDITING::editMeshNode box;
    roveze_test::box(box, 0);
    ASSERT_TRUE(box.writePlyToFile(folder.file("a.ply"), false, true, nullptr));
    ASSERT_TRUE(box.writePlyToFile(folder.file("b.ply"), false, true, nullptr));
    roveze_test::listedFiles provider;
    provider.files = {folder.file("a.ply"), folder.file("b.ply")};
    f.app.previewProvider = &provider;
    EXPECT_TRUE(step.isPreviewWindowAvailable());
    EXPECT_TRUE(step.isPreviewWindowAvailable(files));
    EXPECT_EQ(files, provider.files);
    EXPECT_TRUE(step.isPreviewWindowAvailable(entries));
    EXPECT_EQ(entries.size(), 2u);

    step.show();
    gwPreview* preview = f.wizard->preview;
    EXPECT_TRUE(preview->visible.cV());
    EXPECT_EQ(preview->getVModelsFilename(), provider.files);
    ASSERT_NE(preview->getModel(1), nullptr);
    EXPECT_EQ(preview->getModel(1)->fn(), box.fn());
    ASSERT_NE(preview->trackball, nullptr);
    M4 alongZ;
    alongZ.setLookAtLH(P3(0, 0, -3), P3(0, 0, 0), P3(0, 1, 0));
    EXPECT_TRUE(preview->trackball->view().cV() == alongZ);
    EXPECT_FLOAT_EQ(preview->trackball->getScaleFactor().x, 5.0f);

    provider.files.clear();
    step.show();
    EXPECT_FALSE(preview->visible.cV());
    EXPECT_TRUE(preview->getVModelsFilename().empty());
    f.app.previewProvider = nullptr;
}

TEST(winWizard, twoWizardsAliveAtOnceEachGetTheirOwnPreview)
{
    wizardFixture f;
    ASSERT_NE(f.wizard, nullptr);
    testWizard* second = f.add("WIZ2");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(f.wizard->preview, nullptr);
    ASSERT_NE(second->preview, nullptr);
    EXPECT_NE(f.wizard->preview, second->preview);
    EXPECT_NE(f.wizard->preview->getId(), second->preview->getId());
    EXPECT_EQ(f.wizard->preview->getId().rfind("wcScan_", 0), 0u);
    EXPECT_EQ(second->preview->getParent(), second->pictureBox);

    roveze_test::tempFolder folder;
    MESH::EDITING::editMeshNode box;
    roveze_test::box(box, 0);
    ASSERT_TRUE(box.writePlyToFile(folder.file("a.ply"), false, true, nullptr));
    roveze_test::listedFiles provider;
    provider.files = {folder.file("a.ply")};
    f.app.previewProvider = &provider;
    testStep one(10, f.wizard, &f.app, 0, 0, 0), two(10, second, &f.app, 0, 0, 0);
    one.show();
    two.show();
    EXPECT_TRUE(f.wizard->preview->visible.cV());
    EXPECT_TRUE(second->preview->visible.cV());
    EXPECT_EQ(second->preview->getVModelsFilename(), provider.files);
    f.app.previewProvider = nullptr;
}
