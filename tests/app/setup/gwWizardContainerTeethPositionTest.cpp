#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/documents/orthoWorkSheet.h"
#include "common/case/modelSet.h"
#include "common/tools/gwObjPosition.h"
#include "engine/renderer/trackballNode.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputContext.h"
#include "platform/messageBox.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/common/tools/toolHost.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR;
using wizard = gwWizardContainerTeethPosition;

namespace
{

using teethHost = roveze_test::toolHost<wizard>;

// Records whether the editor's selection was gone when its add mode switched.
struct switchWatch
{
    attachmentModifierInterface* editor;
    bool clearedFirst = false;
    void onSwitch() { clearedFirst = !editor->selected.cV(); }
};

struct teethPositionFixture : ::testing::Test
{
    teethPositionFixture() { c = t.container; }
    void press(std::initializer_list<int> keys)
    {
        SYSTEM::INPUT::inputContext* input = c->getInputContext();
        for (int k : keys)
            input->keys[k].setValue(true);
        c->onAbsKeyDown(nullptr);
        for (int k : keys)
            input->keys[k].setValue(false);
    }
    // Outlives the wizard, which follows the case's show-model mode.
    orthoWorkSheet sheet;
    teethHost t{static_cast<CAM::trackballNode*>(nullptr)};
    wizard* c = nullptr;
};

} // namespace

TEST(gwWizardContainerTeethPositionRules, undoRedoResetAndAnimationFollowTheLayersAndTheHistory)
{
    struct row
    {
        const char* name;
        wizard::stepRuleInputs in;
        bool reset, undo, redo, animation;
    };
    auto inputs = [](std::uint32_t state, bool busy, unsigned undo, unsigned redo, bool last0, bool last1,
                     bool playing) {
        wizard::stepRuleInputs in;
        in.currentState = state;
        in.busy = busy;
        in.undoSize = undo;
        in.redoSize = redo;
        in.lastLayerSelected[0] = last0;
        in.lastLayerSelected[1] = last1;
        in.playing = playing;
        return in;
    };
    const row rows[] = {
        {"only the starting record", inputs(110, false, 1, 0, true, true, false), true, false, false, true},
        {"one movement and one redo", inputs(110, false, 2, 1, true, true, false), true, true, true, true},
        {"upper arch on an earlier layer", inputs(110, false, 2, 1, false, true, false), false, false, false, true},
        {"lower arch on an earlier layer", inputs(110, false, 2, 1, true, false, false), false, false, false, true},
        {"busy", inputs(110, true, 2, 1, true, true, false), false, false, false, false},
        {"busy while the animation plays", inputs(110, true, 2, 1, true, true, true), false, false, false, true},
        {"another state", inputs(0, false, 2, 1, true, true, false), false, false, false, false},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(wizard::stepRuleValue(wizard::RULE_RESET_ITEM, r.in), r.reset) << r.name;
        EXPECT_EQ(wizard::stepRuleValue(wizard::RULE_UNDO_ITEM, r.in), r.undo) << r.name;
        EXPECT_EQ(wizard::stepRuleValue(wizard::RULE_REDO_ITEM, r.in), r.redo) << r.name;
        EXPECT_EQ(wizard::stepRuleValue(wizard::RULE_ANIMATION, r.in), r.animation) << r.name;
    }
}

TEST(gwWizardContainerTeethPositionMenus, aRightClickOpensTheMenuOfWhatWasHit)
{
    struct row
    {
        std::int32_t kind;
        wizard::MENU menu;
    };
    const row rows[] = {{wizard::KIND_TOOTH, wizard::MENU_TOOTH},         {wizard::KIND_ATTACHMENT, wizard::MENU_ATTACHMENT},
                        {wizard::KIND_BRACKET, wizard::MENU_BRACKET},     {wizard::KIND_GINGIVA, wizard::MENU_LAYER},
                        {wizard::KIND_LABEL, wizard::MENU_LAYER},         {wizard::KIND_NONE, wizard::MENU_LAYER}};
    for (const row& r : rows)
        EXPECT_EQ(wizard::menuForKind(r.kind), r.menu) << r.kind;
}

TEST_F(teethPositionFixture, buildsItsPanelsAndBindsTheFourRules)
{
    ASSERT_NE(c, nullptr) << "the widgets are built";
    ASSERT_NE(c->getTransparencyPanel(), nullptr);
    for (unsigned arch = 0; arch < 2; ++arch)
        for (bool gingiva : {false, true})
            EXPECT_NE(c->getSlider(arch, gingiva), nullptr);
    for (GUI::item* project : {c->getNewItem(), c->getOpenItem(), c->getSaveItem()})
        EXPECT_NE(project, nullptr);
    EXPECT_FALSE(c->getResetItem()->visible.cV()) << "the step resets teeth in its own panel";
    EXPECT_EQ(c->tree.visibleStates.count(wizard::TOOL_STATE), 1u);
    t.enter(wizard::TOOL_STATE);
    ASSERT_NE(c->getStepRule(wizard::RULE_UNDO_ITEM), nullptr);
    EXPECT_TRUE(c->getResetItem()->enabled.cV());
    EXPECT_FALSE(c->getUndoItem()->enabled.cV()) << "only the starting record";
    EXPECT_TRUE(c->animation.panel.enabled.cV());
    t.states.busy.setValue(true);
    EXPECT_FALSE(c->getResetItem()->enabled.cV()) << "busy";
    EXPECT_FALSE(c->animation.panel.enabled.cV()) << "busy and not playing";
    t.states.busy.setValue(false);
    for (unsigned arch = 0; arch < 2; ++arch)
        ASSERT_NE(c->archModifiers[arch], nullptr) << "New makes a modifier per arch";
    EXPECT_EQ(c->archModifiers[1]->descriptor, &c->workingSetups[1]);
}

TEST_F(teethPositionFixture, shiftAndOneLetterSwitchThatEditorsAddModeAfterClearing)
{
    ASSERT_NE(c, nullptr);
    t.enter(wizard::TOOL_STATE);
    struct row
    {
        int letter;
        attachmentModifierInterface* editor;
    };
    const row rows[] = {{'A', &c->attachmentEditor}, {'B', &c->bracketEditor}, {'L', &c->labelEditor}};
    for (const row& r : rows)
    {
        r.editor->active.setValue(true);
        r.editor->selected.setValue(true);
        switchWatch watch{r.editor};
        auto listener = SYSTEM::makeSharedDelegate<&switchWatch::onSwitch>(&watch);
        r.editor->addMode.registerEventOnChangeValue(listener);
        press({0x10, r.letter});
        r.editor->addMode.removeEventOnChangeValue(listener);
        const bool clearedFirst = watch.clearedFirst;
        EXPECT_TRUE(r.editor->addMode.cV()) << char(r.letter);
        EXPECT_TRUE(clearedFirst) << char(r.letter) << ": the selections go before the switch";
        EXPECT_TRUE(r.editor->active.cV()) << char(r.letter) << ": the adding editor is the active one";
        for (attachmentModifierInterface* other : {static_cast<attachmentModifierInterface*>(&c->attachmentEditor),
                                       static_cast<attachmentModifierInterface*>(&c->labelEditor),
                                       static_cast<attachmentModifierInterface*>(&c->bracketEditor)})
            EXPECT_TRUE(other == r.editor || !other->active.cV()) << char(r.letter);
        r.editor->reset();
    }
    press({0x10, 'A', 'B'});
    EXPECT_FALSE(c->attachmentEditor.addMode.cV()) << "a third key held";
    EXPECT_FALSE(c->bracketEditor.addMode.cV());
    static_cast<GUI::guiController*>(c->getGuiController())->setTexteditFocused(true);
    press({0x10, 'A'});
    static_cast<GUI::guiController*>(c->getGuiController())->setTexteditFocused(false);
    EXPECT_FALSE(c->attachmentEditor.addMode.cV()) << "a text box of the main window has the keys";
}

TEST(gwWizardContainerTeethPositionMenus, escapeLeavesTheIprModeAndClosesTheMenus)
{
    teeth_position_test::teethPositionHost h;
    h.show();
    wizard* c = h.c;
    virtualSetupModifier& upper = *c->archModifiers[0];
    std::list<attachmentDescriptor>& items = upper.getLayer(upper.currentLayer)->attachments;
    items.emplace_back();
    items.back().group = 0;
    items.back().index = 2;
    c->ipr.iprMode.setValue(true);
    c->openContextMenu(wizard::KIND_TOOTH, 5, 6, 1, 0, MATH::point3<float>(), 0);
    ASSERT_TRUE(c->toothMenu.isOpen());
    EXPECT_EQ(c->toothMenu.getPickedTooth(), 1);
    c->openContextMenu(wizard::KIND_ATTACHMENT, 5, 6, 0, 0, MATH::point3<float>(), 0);
    ASSERT_TRUE(c->attachmentMenu.isOpen());
    EXPECT_EQ(c->attachmentMenu.getItem(), &items.back());
    EXPECT_EQ(c->attachmentMenu.getPickedTooth(), 2) << "the tooth the attachment sits on";
    EXPECT_FALSE(c->toothMenu.isOpen()) << "one pop-up at a time";
    EXPECT_FALSE(c->layerMenu.isOpen());
    SYSTEM::INPUT::inputEvent escape(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, 27, 0);
    c->onAbsKeyUp(&escape);
    EXPECT_FALSE(c->ipr.iprMode.cV());
    EXPECT_FALSE(c->toothMenu.isOpen());
    EXPECT_FALSE(c->attachmentMenu.isOpen());
}

TEST_F(teethPositionFixture, checkSetupListsBothArchesRepeatingALayerUpperFirst)
{
    ASSERT_NE(c, nullptr);
    const wchar_t* captions[2] = {L"upper one", L"lower one"};
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        c->workingSetups[arch].layers.emplace_back();
        c->workingSetups[arch].layers.back().caption = captions[arch];
    }
    std::wstring message;
    EXPECT_FALSE(c->checkSetup(message));
    const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    applicationInterface& app = t.host.app;
    auto line = [&](unsigned archText, const std::wstring& caption) {
        std::wstring equal = app.getTranslation(475);
        for (std::size_t at = equal.find(L"xxxx"); at != std::wstring::npos; at = equal.find(L"xxxx"))
            equal.replace(at, 4, caption);
        return L"\n" + app.getTranslation(archText) + L": " + equal;
    };
    EXPECT_EQ(message, app.getTranslation(476) + line(145, captions[0]) + line(146, captions[1]));
    c->workingSetups[1].layers.clear();
    EXPECT_FALSE(c->checkSetup(message));
    EXPECT_EQ(message, app.getTranslation(476) + line(145, captions[0])) << "only the arch that repeats";
    c->workingSetups[0].layers.clear();
    EXPECT_TRUE(c->checkSetup(message)) << "an arch without layers does not stop the store";
    EXPECT_TRUE(message.empty());
}

TEST_F(teethPositionFixture, showModelModeZeroHidesTheLowerTeethAndAnUnchangedBoxLeavesTheViews)
{
    ASSERT_NE(c, nullptr);
    t.host.app.openCase = &sheet;
    MESH::EDITING::editMeshNode cube;
    cube.makeCube();
    for (unsigned group : {0u, 1u})
        c->addModelFromMesh(&cube, &t.host.app, 0, 0, group, false);
    const MATH::matrix4<float> lifted = MATH::matrix4<float>::IDENTITY().getTranslate(MATH::point3<float>(0, 9, 0));
    c->groupTransforms = {lifted, lifted};
    sheet.showModelMode.setValue(0);
    c->applyShowModelMode();
    EXPECT_TRUE(c->getModel(0, 0)->isVisible());
    EXPECT_FALSE(c->getModel(0, 1)->isVisible());
    for (unsigned arch : {0u, 1u})
        EXPECT_EQ(c->groupTransforms[arch], MATH::matrix4<float>::IDENTITY()) << "one arch is shown where it was scanned";
    const MATH::axisAlignedBox3<float> first = c->getFramedBox();
    EXPECT_FALSE(first.isNull());
    sheet.showModelMode.setValue(2);
    c->applyShowModelMode();
    EXPECT_TRUE(c->getModel(0, 1)->isVisible());
    EXPECT_EQ(c->getFramedBox(), first) << "the same box";
}

TEST_F(teethPositionFixture, deleteClearsTheSelectionAndTheKeysOfAFocusedTextBoxDoNothing)
{
    ASSERT_NE(c, nullptr);
    t.enter(wizard::TOOL_STATE);
    auto* gui = static_cast<GUI::guiController*>(c->getGuiController());
    SYSTEM::INPUT::inputEvent escape(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, 27, 0);
    SYSTEM::INPUT::inputEvent del(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, 46, 0);
    c->ipr.iprMode.setValue(true);
    gui->setTexteditFocused(true);
    c->onAbsKeyUp(&escape);
    gui->setTexteditFocused(false);
    EXPECT_TRUE(c->ipr.iprMode.cV()) << "the key went to the text box";
    for (attachmentModifierInterface* e : {static_cast<attachmentModifierInterface*>(&c->attachmentEditor),
                               static_cast<attachmentModifierInterface*>(&c->labelEditor),
                               static_cast<attachmentModifierInterface*>(&c->bracketEditor)})
    {
        e->selected.setValue(true);
        e->active.setValue(true);
    }
    c->onAbsKeyUp(&del);
    for (attachmentModifierInterface* e : {static_cast<attachmentModifierInterface*>(&c->attachmentEditor),
                               static_cast<attachmentModifierInterface*>(&c->labelEditor),
                               static_cast<attachmentModifierInterface*>(&c->bracketEditor)})
    {
        EXPECT_FALSE(e->selected.cV());
        EXPECT_FALSE(e->active.cV());
    }
    EXPECT_TRUE(c->ipr.iprMode.cV()) << "Delete leaves the IPR mode alone";
}

TEST_F(teethPositionFixture, aRightClickClassifiesTeethItemsLabelsAndGingivaInThatOrder)
{
    ASSERT_NE(c, nullptr);
    t.enter(wizard::TOOL_STATE);
    MESH::EDITING::editMeshNode cube;
    cube.makeCube();
    for (unsigned group : {0u, 1u, 1u})
        c->addModelFromMesh(&cube, &t.host.app, 0, 0, group, false);
    c->addAuxModelFromMesh(&cube, &t.host.app, 0, 0, 1, false);
    vsLayerDescriptor& base = c->archModifiers[1]->baseLayer;
    base.attachments.emplace_back();
    base.attachments.back().mesh = new MESH::EDITING::editMeshNode();
    base.brackets.emplace_back();
    base.brackets.back().mesh = new MESH::EDITING::editMeshNode();
    c->workingSetups[0].labels.emplace_back();
    c->workingSetups[0].labels.back().mesh = new MESH::EDITING::editMeshNode();
    struct row
    {
        const char* name;
        const void* node;
        bool found;
        std::int32_t kind;
        std::uint32_t position, arch;
    };
    const row rows[] = {
        {"second tooth of the lower arch", c->getModel(1, 1), true, wizard::KIND_TOOTH, 1, 1},
        {"attachment of the lower layer", base.attachments.back().mesh, true, wizard::KIND_ATTACHMENT, 0, 1},
        {"bracket of the lower layer", base.brackets.back().mesh, true, wizard::KIND_BRACKET, 0, 1},
        {"label of the upper set-up", c->workingSetups[0].labels.back().mesh, true, wizard::KIND_LABEL, 0, 0},
        {"lower gingiva", c->getAuxModel(0, 1), true, wizard::KIND_GINGIVA, 0, 1},
        {"something else", &cube, false, 0, 0, 0},
    };
    for (const row& r : rows)
    {
        std::int32_t kind = -1;
        std::uint32_t position = 99, arch = 99;
        EXPECT_EQ(c->classifyPickedNode(r.node, kind, position, arch), r.found) << r.name;
        if (!r.found)
        {
            EXPECT_EQ(kind, -1) << r.name << ": untouched";
            continue;
        }
        EXPECT_EQ(kind, r.kind) << r.name;
        EXPECT_EQ(position, r.position) << r.name;
        EXPECT_EQ(arch, r.arch) << r.name;
    }
}

TEST_F(teethPositionFixture, nextStoresOnlyAValidSetUpAndCancelAndNewAskFirst)
{
    ASSERT_NE(c, nullptr);
    t.host.app.openCase = &sheet;
    t.enter(wizard::TOOL_STATE);
    sheet.showModelMode.setValue(0);
    c->workingSetups[0].layers.emplace_back();
    t.states.changes.clear();
    t.click(c->getNext());
    EXPECT_TRUE(t.states.changes.empty()) << "a repeated layer keeps the step";
    EXPECT_EQ(sheet.showModelMode.cV(), 0u);
    PLATFORM::takeRecordedMessageBoxes();

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    c->newProject(nullptr);
    EXPECT_EQ(c->setupSource, wizard::SOURCE_CASE) << "No keeps the set-up";
    EXPECT_EQ(c->workingSetups[0].layers.size(), 1u);
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    c->newProject(nullptr);
    c->waitForWorker();
    EXPECT_EQ(c->setupSource, wizard::SOURCE_EMPTY);
    EXPECT_TRUE(c->workingSetups[0].layers.empty()) << "both arches start over";

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    t.click(c->getCancel());
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0}) << "Cancel returns to the main state";
    EXPECT_EQ(sheet.showModelMode.cV(), 2u) << "with both arches shown";
}

TEST_F(teethPositionFixture, theAnimationWithoutASetUpTellsAndStartsNothing)
{
    ASSERT_NE(c, nullptr);
    t.enter(wizard::TOOL_STATE);
    PLATFORM::takeRecordedMessageBoxes();
    c->onAnimationStart();
    const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << "the person is told there is nothing to play";
    EXPECT_FALSE(c->animation.isPlaying());
    EXPECT_FALSE(t.busy());
}

TEST_F(teethPositionFixture, theOpenMouthTakesTheModelSetsTransformsAndAClosedOneIdentity)
{
    ASSERT_NE(c, nullptr);
    t.host.app.openCase = &sheet;
    sheet.addModelSet();
    modelSet* set = sheet.getCurrentModelSet();
    ASSERT_NE(set, nullptr);
    const MATH::matrix4<float> up = MATH::matrix4<float>::IDENTITY().getTranslate(MATH::point3<float>(0, 5, 0));
    const MATH::matrix4<float> down = MATH::matrix4<float>::IDENTITY().getTranslate(MATH::point3<float>(0, -5, 0));
    set->setOpenMouthTransforms(up, down);
    t.enter(wizard::TOOL_STATE);
    sheet.openMouth.setValue(true);
    EXPECT_EQ(c->groupTransforms[0], up) << "the case's flag reaches the wizard";
    EXPECT_EQ(c->groupTransforms[1], down);
    sheet.openMouth.setValue(false);
    EXPECT_EQ(c->groupTransforms[0], MATH::matrix4<float>::IDENTITY());
    EXPECT_EQ(c->groupTransforms[1], MATH::matrix4<float>::IDENTITY());
}

TEST_F(teethPositionFixture, theTrackballsYieldOnlyToAGizmoUnderThePointer)
{
    ASSERT_NE(c, nullptr);
    t.enter(wizard::TOOL_STATE);
    gwObjPosition* step = c->getStep();
    ASSERT_NE(step, nullptr);
    std::vector<gwObjPosition*> windows{step};
    for (gwObjPosition* child : step->childViews)
        if (child)
            windows.push_back(child);
    ASSERT_EQ(windows.size(), 5u) << "the step window and its four sub-views";
    for (gwObjPosition* w : windows)
        ASSERT_NE(w->trackball, nullptr);
    struct row
    {
        objManipulator* gizmo;
        const char* name;
    };
    const row rows[] = {{&c->getManipulator(), "the step's"},
                        {&c->attachmentEditor.manipulator, "attachment"},
                        {&c->labelEditor.manipulator, "label"},
                        {&c->bracketEditor.manipulator, "bracket"}};
    for (const row& r : rows)
    {
        const auto& registered = r.gizmo->windows;
        for (gwObjPosition* w : windows)
            EXPECT_NE(std::find(registered.begin(), registered.end(), static_cast<SYSTEM::winBase*>(w)), registered.end())
                << r.name << " gizmo hears every window";
        r.gizmo->visible.setValue(true);
        r.gizmo->enabled.setValue(true);
        for (gwObjPosition* w : windows)
            EXPECT_TRUE(w->trackball->enabled.cV()) << r.name << ": shown but not under the pointer";
        r.gizmo->highlighted.setValue(true);
        for (gwObjPosition* w : windows)
            EXPECT_FALSE(w->trackball->enabled.cV()) << r.name << ": the drag is the gizmo's";
        r.gizmo->enabled.setValue(false);
        for (gwObjPosition* w : windows)
            EXPECT_TRUE(w->trackball->enabled.cV()) << r.name << ": disabled";
        r.gizmo->highlighted.setValue(false);
        r.gizmo->visible.setValue(false);
    }
}
