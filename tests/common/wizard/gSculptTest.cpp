#include "common/wizard/gSculpt.h"

#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

using namespace RIR;
using RIR::CORE::color;
using RIR::SYSTEM::INPUT::inputEvent;
using sculptModifier = RIR::MESH::EDITING::MODIFIER::sculptModifier;

namespace
{

const std::uint32_t sculptState = 1087;
const std::uint32_t otherState = 1090;
const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;

// The panel hosted in the test window instead of a main window.
class hostedSculpt : public gSculpt
{
public:
    explicit hostedSculpt(SYSTEM::winBase* w) : window(w) {}
    using gSculpt::getCurrentOP;
    SYSTEM::winBase* mainWindow() const override { return window; }
    SYSTEM::winBase* window;
};

// Translation n reads "text n".
std::vector<std::wstring> numberedTexts()
{
    std::vector<std::wstring> texts(600);
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = L"text " + std::to_wstring(i);
    return texts;
}

// Every run of the help text, one after the other.
std::wstring helpOf(const gSculpt& panel)
{
    std::wstring all;
    for (const GUI::richtextLine& line : panel.helpText->getLines())
        for (const GUI::richtextRun& run : line.runs)
        {
            for (auto c : run.getCaption())
                all += static_cast<wchar_t>(c);
            all += L"|";
        }
    return all;
}

struct sculptFixture
{
    roveze_test::panelHost host{400, 700};
    hostedSculpt panel{&host.harness.win};
    MESH::EDITING::MODIFIER::sculptDescriptor descriptor;
    bool made = false;

    sculptFixture(bool smoothAvailable = true)
    {
        host.app.translations = {numberedTexts()};
        panel.application = &host.app;
        panel.smoothToolAvailable.setValue(smoothAvailable);
        made = panel.init();
        panel.registerCallbacks(&host.harness.win);
        panel.active.setValue(true);
    }
    SYSTEM::INPUT::inputContext& input() { return *host.harness.win.getInputContext(); }
    void hold(int key, bool down) { input().keys[key].setValue(down); }
    // An event that reaches the window background, as the platform layer queues it.
    void sendToWindow(SYSTEM::INPUT::EVENT_TYPE type, float wheel = 0, int key = 0)
    {
        auto* e = new inputEvent(type, host.gui().getDesktop(), nullptr, 5, 5, 0, 0, wheel);
        e->key = key;
        input().events.emplace_back(type, SYSTEM::sharedPointer<inputEvent>(e));
        host.gui().update();
    }
    void pushRecords(int n)
    {
        for (int i = 0; i < n; ++i)
            descriptor.stack.push(new SYSTEM::undoRedoRecord<bool>(true));
    }
};

} // namespace

TEST(gSculpt, defaultsAfterBuilding)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    const sculptModifier& b = f.panel.brush;
    EXPECT_FLOAT_EQ(b.brushRadius.cV(), 0.4f);
    EXPECT_FLOAT_EQ(b.brushStep.cV(), 0.01f);
    EXPECT_FLOAT_EQ(b.smoothFactor.cV(), 0.5f);
    EXPECT_NEAR(b.arrowSize.cV(), 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(b.directionMode.cV(), 1ul);
    EXPECT_TRUE(b.clampToReference.cV());
    EXPECT_FALSE(b.enabled.cV());
    EXPECT_FLOAT_EQ(b.minOffset.cV(), -1000000.0f);
    EXPECT_EQ(b.maxOffset.cV(), FLT_MAX);
    EXPECT_EQ(f.panel.toolbox->gradient.cV(), 45);
    // The default tool is smoothing, with both smoothing check boxes on and the min/max one off.
    EXPECT_EQ(b.operation, sculptModifier::SCULPT_SMOOTH);
    EXPECT_TRUE(f.panel.smoothButton->checked.cV());
    EXPECT_FALSE(f.panel.addButton->checked.cV());
    EXPECT_TRUE(f.panel.smoothStepCheckbox->checked.cV());
    EXPECT_TRUE(b.useFalloff.cV());
    EXPECT_TRUE(b.smoothPenetrative.cV());
    EXPECT_FALSE(f.panel.minMaxCheckbox->checked.cV());
    EXPECT_EQ(helpOf(f.panel), L"text 404|text 493|");
    EXPECT_EQ(f.panel.toolbox->getCaption(), L"text 372");
    EXPECT_EQ(f.panel.sizeBox.getTitleWidget()->getCaption(), L"text 375");
    // The boxes sit where the column lists them.
    const GUI::widget* column = f.panel.smoothStepCheckbox->getParent();
    auto at = [&](const GUI::widget* w) {
        for (int i = 0; i < column->getSlavesCount(); ++i)
            if (column->getSlaveAtIndex(i) == w)
                return i;
        return -1;
    };
    EXPECT_EQ(at(f.panel.sizeBox.panelMain) + 1, at(f.panel.amplitudeBox.panelMain));
    EXPECT_EQ(at(f.panel.amplitudeBox.panelMain) + 1, at(f.panel.smoothStepCheckbox));
    EXPECT_EQ(at(f.panel.minMaxCheckbox) + 1, at(f.panel.maxMaterialBox.panelMain));
}

TEST(gSculpt, aPanelThatCannotBeBuiltSaysSoAndStaysInert)
{
    roveze_test::panelHost host;
    hostedSculpt panel(nullptr);
    panel.application = &host.app;
    EXPECT_FALSE(panel.init());
    EXPECT_EQ(panel.toolbox, nullptr);
    panel.onNew();
    panel.setAddRemoveTool();
    panel.setVisibleMaterialMinMax(false);
    EXPECT_EQ(panel.brush.operation, sculptModifier::SCULPT_ADD_REMOVE);
    EXPECT_FLOAT_EQ(panel.brush.brushRadius.cV(), 0.15f);
}

TEST(gSculpt, toolsSetTheOperationTheControlsAndTheHelp)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    struct row
    {
        void (gSculpt::*choose)();
        sculptModifier::SCULPT_OPERATION_TYPE operation;
        bool amplitude, smoothStep, penetrative, minMax;
        const wchar_t* help;
    };
    const row rows[] = {
        {&gSculpt::setAddRemoveTool, sculptModifier::SCULPT_ADD_REMOVE, true, true, false, true, L"text 403|text 493|"},
        {&gSculpt::setSmoothTool, sculptModifier::SCULPT_SMOOTH, true, true, true, false, L"text 404|text 493|"},
        {&gSculpt::setSelectTool, sculptModifier::SCULPT_SELECT_FACES, false, false, false, false, L"text 463|text 493|"},
    };
    for (const row& r : rows)
    {
        (f.panel.*r.choose)();
        EXPECT_EQ(f.panel.brush.operation, r.operation);
        EXPECT_EQ(f.panel.getCurrentOP(), r.operation);
        EXPECT_EQ(f.panel.amplitudeBox.panelMain->visible.cV(), r.amplitude);
        EXPECT_EQ(f.panel.smoothStepCheckbox->visible.cV(), r.smoothStep);
        EXPECT_EQ(f.panel.penetrativeCheckbox->visible.cV(), r.penetrative);
        EXPECT_EQ(f.panel.minMaxCheckbox->visible.cV(), r.minMax);
        EXPECT_EQ(f.panel.separator0->visible.cV(), r.minMax);
        EXPECT_EQ(f.panel.maxMaterialBox.panelMain->visible.cV(), r.minMax);
        EXPECT_EQ(helpOf(f.panel), r.help);
        int checked = 0;
        for (GUI::button* b : {f.panel.addButton, f.panel.selectButton, f.panel.smoothButton})
            checked += b->checked.cV() ? 1 : 0;
        EXPECT_EQ(checked, 1);
    }
    // A click on a tool button goes through the same path.
    f.host.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.panel.addButton);
    EXPECT_EQ(f.panel.brush.operation, sculptModifier::SCULPT_ADD_REMOVE);
    EXPECT_TRUE(f.panel.addButton->checked.cV());
}

TEST(gSculpt, theMinMaxCheckBoxLimitsTheMaterial)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    f.panel.setAddRemoveTool();
    f.panel.minMaxCheckbox->checked.setValue(true);
    f.host.send(SYSTEM::INPUT::EVENT_CHECKED, f.panel.minMaxCheckbox);
    EXPECT_FLOAT_EQ(f.panel.brush.minOffset.cV(), 0.0f);
    EXPECT_FLOAT_EQ(f.panel.brush.maxOffset.cV(), 0.5f);
    EXPECT_TRUE(f.panel.maxMaterialBox.enabled.cV());
    f.panel.maxMaterialBox.setValue(0.21f, true);
    EXPECT_FLOAT_EQ(f.panel.brush.maxOffset.cV(), 0.21f);

    f.panel.minMaxCheckbox->checked.setValue(false);
    f.host.send(SYSTEM::INPUT::EVENT_UNCHECKED, f.panel.minMaxCheckbox);
    EXPECT_FLOAT_EQ(f.panel.brush.minOffset.cV(), -1000000.0f);
    EXPECT_EQ(f.panel.brush.maxOffset.cV(), FLT_MAX);
    EXPECT_FALSE(f.panel.maxMaterialBox.enabled.cV());

    f.panel.setVisibleMaterialMinMax(false);
    EXPECT_FALSE(f.panel.minMaxCheckbox->visible.cV());
    EXPECT_FALSE(f.panel.maxMaterialBox.panelMain->visible.cV());
    EXPECT_FALSE(f.panel.separator0->visible.cV());
}

TEST(gSculpt, shiftWheelSizesTheBrushWithinItsRange)
{
    struct row
    {
        float start, wheel;
        bool shift, active;
        float expected;
    };
    const row rows[] = {
        {0.4f, 1, true, true, 0.35f},   {0.4f, -2, true, true, 0.5f}, {0.12f, 1, true, true, 0.1f},
        {1.98f, -1, true, true, 2.0f},  {0.4f, 1, false, true, 0.4f}, {0.4f, 1, true, false, 0.4f},
    };
    for (const row& r : rows)
    {
        sculptFixture f;
        ASSERT_TRUE(f.made);
        f.panel.sizeBox.setValue(r.start, true);
        f.panel.active.setValue(r.active);
        f.hold(KEY_SHIFT, r.shift);
        f.sendToWindow(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, r.wheel);
        EXPECT_NEAR(f.panel.brush.brushRadius.cV(), r.expected, 1e-5f) << r.start << " " << r.wheel;
        EXPECT_NEAR(f.panel.sizeBox.getValue(), r.expected, 1e-5f);
    }
}

TEST(gSculpt, shiftEnablesTheBrushOnlyWhileActiveAndIdle)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    f.hold(KEY_SHIFT, true);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, KEY_SHIFT);
    EXPECT_TRUE(f.panel.brush.enabled.cV());
    f.hold(KEY_SHIFT, false);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_UP, 0, KEY_SHIFT);
    EXPECT_FALSE(f.panel.brush.enabled.cV());

    f.host.app.states.busy.setValue(true);
    f.hold(KEY_SHIFT, true);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, KEY_SHIFT);
    EXPECT_FALSE(f.panel.brush.enabled.cV());
    f.host.app.states.busy.setValue(false);

    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, KEY_SHIFT);
    EXPECT_TRUE(f.panel.brush.enabled.cV());
    f.panel.active.setValue(false);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, KEY_SHIFT);
    EXPECT_FALSE(f.panel.brush.enabled.cV());
}

TEST(gSculpt, mouseButtonsChooseColourAndDirection)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    const color add(0, 200, 0, 120), remove(200, 0, 0, 120), smooth(0, 0, 200, 120), select(200, 200, 0, 120),
        deselect(0, 200, 200, 120);
    f.panel.addColor.setValue(add);
    f.panel.removeColor.setValue(remove);
    f.panel.smoothColor.setValue(smooth);
    f.panel.selectColor.setValue(select);
    f.panel.deselectColor.setValue(deselect);
    struct row
    {
        void (gSculpt::*choose)();
        SYSTEM::INPUT::EVENT_TYPE button;
        color expected;
        std::uint32_t invert;
    };
    const row rows[] = {
        {&gSculpt::setAddRemoveTool, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, add, 0},
        {&gSculpt::setAddRemoveTool, SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DOWN, remove, 1},
        {&gSculpt::setSmoothTool, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, smooth, 0},
        {&gSculpt::setSmoothTool, SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DOWN, smooth, 1},
        {&gSculpt::setSelectTool, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, select, 0},
        {&gSculpt::setSelectTool, SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DOWN, deselect, 1},
    };
    f.hold(KEY_SHIFT, true);
    for (const row& r : rows)
    {
        (f.panel.*r.choose)();
        f.panel.brush.invertOperation = 7;
        f.panel.brush.directionMode.setValue(0);
        f.sendToWindow(r.button);
        EXPECT_EQ(f.panel.brush.brushColor.cV(), r.expected);
        EXPECT_EQ(f.panel.brush.invertOperation, r.invert);
        EXPECT_EQ(f.panel.brush.directionMode.cV(), 1ul);
    }
    // Without Shift the colour follows, the direction settings do not.
    f.hold(KEY_SHIFT, false);
    f.panel.brush.invertOperation = 7;
    f.sendToWindow(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN);
    EXPECT_EQ(f.panel.brush.brushColor.cV(), select);
    EXPECT_EQ(f.panel.brush.invertOperation, 7u);
}

TEST(gSculpt, theToolboxAndBrushFollowTheStatesWithADescriptor)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(sculptState);
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    f.panel.setSculptDescriptor(sculptState, &f.descriptor);
    EXPECT_TRUE(f.panel.toolbox->visible.cV());
    EXPECT_EQ(f.panel.brush.getSculptDescriptor(), &f.descriptor);
    f.host.enter(otherState);
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    f.host.enter(sculptState);
    f.panel.visibleToolbox.setValue(false);
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    f.panel.visibleToolbox.setValue(true);
    EXPECT_TRUE(f.panel.toolbox->visible.cV());
    // Dropping the descriptor hides the panel and detaches the brush from it.
    f.panel.removeSculptDescriptor(sculptState);
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    EXPECT_EQ(f.panel.brush.getSculptDescriptor(), nullptr);
    f.panel.removeSculptDescriptor(sculptState);
}

TEST(gSculpt, undoAndRedoItemsFollowTheHistoryAndTheBusyFlag)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(sculptState);
    EXPECT_FALSE(f.panel.undoItem->enabled.cV());
    f.panel.setSculptDescriptor(sculptState, &f.descriptor);
    f.pushRecords(1);
    EXPECT_FALSE(f.panel.undoItem->enabled.cV());
    f.pushRecords(1);
    EXPECT_TRUE(f.panel.undoItem->enabled.cV());
    EXPECT_FALSE(f.panel.redoItem->enabled.cV());
    EXPECT_TRUE(f.panel.addButton->enabled.cV());

    f.host.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.panel.undoItem);
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 1u);
    EXPECT_FALSE(f.panel.undoItem->enabled.cV());
    EXPECT_TRUE(f.panel.redoItem->enabled.cV());

    f.host.app.states.busy.setValue(true);
    EXPECT_FALSE(f.panel.redoItem->enabled.cV());
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{f.panel.addButton, f.panel.selectButton,
                                                              f.panel.smoothButton, f.panel.minMaxCheckbox})
        EXPECT_FALSE(w->enabled.cV());
    EXPECT_FALSE(f.panel.sizeBox.enabled.cV());
    f.host.app.states.busy.setValue(false);
    f.host.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.panel.redoItem);
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 2u);
    // Another state without a descriptor: both off.
    f.host.enter(otherState);
    EXPECT_FALSE(f.panel.undoItem->enabled.cV());
    EXPECT_FALSE(f.panel.redoItem->enabled.cV());
}

TEST(gSculpt, ctrlKeysUndoAndRedoOnlyWhileActiveWithADescriptor)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(sculptState);
    f.hold(KEY_CONTROL, true);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, 'Z');
    f.panel.setSculptDescriptor(sculptState, &f.descriptor);
    f.pushRecords(3);
    f.panel.active.setValue(false);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, 'Z');
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 3u);
    f.panel.active.setValue(true);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, 'Z');
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 2u);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, 'Y');
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 3u);
    f.hold(KEY_CONTROL, false);
    f.sendToWindow(SYSTEM::INPUT::EVENT_KEY_DOWN, 0, 'Z');
    EXPECT_EQ(f.descriptor.stack.getUndoSize(), 3u);
}

TEST(gSculpt, availabilityFlagsHideToolsAndRecording)
{
    sculptFixture f(false);
    ASSERT_TRUE(f.made);
    EXPECT_FALSE(f.panel.smoothButton->visible.cV());
    EXPECT_EQ(f.panel.brush.operation, sculptModifier::SCULPT_ADD_REMOVE);
    EXPECT_TRUE(f.panel.addButton->checked.cV());
    EXPECT_TRUE(f.panel.brush.recordUndo.cV());
    f.panel.undoAvailable.setValue(false);
    EXPECT_FALSE(f.panel.undoRedoPanel->visible.cV());
    EXPECT_FALSE(f.panel.brush.recordUndo.cV());
}

TEST(gSculpt, brushDelegatesReachTheCurrentStatesDelegates)
{
    sculptFixture f;
    ASSERT_TRUE(f.made);
    struct counter
    {
        void hit() { ++count; }
        int count = 0;
    } done, partial, applied, other;
    f.panel.setWorkDoneDelegate(sculptState, SYSTEM::makeSharedDelegate<&counter::hit>(&done));
    f.panel.setWorkPartialDoneDelegate(sculptState, SYSTEM::makeSharedDelegate<&counter::hit>(&partial));
    f.panel.setUndoRedoDelegate(sculptState, SYSTEM::makeSharedDelegate<&counter::hit>(&applied));
    f.panel.setWorkDoneDelegate(otherState, SYSTEM::makeSharedDelegate<&counter::hit>(&other));
    f.host.enter(sculptState);
    f.panel.brush.onManipulationEnd->invoke();
    f.panel.brush.onManipulationStep->invoke();
    f.panel.brush.onManipulationStep->invoke();
    f.panel.brush.undoRedoDelegate->invoke();
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(partial.count, 2);
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(other.count, 0);
    f.host.enter(1000);
    f.panel.brush.onManipulationEnd->invoke();
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(other.count, 0);
}
