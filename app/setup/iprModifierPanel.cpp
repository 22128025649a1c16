// The reduction tool's panel: the chosen pair's crown numbers, the thickness box, and leave, apply and
// undo, enabled by the tool's mode alone.
#include "app/setup/iprModifier.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/system/inputEvent.h"

#include <string>

using namespace RIR;

namespace
{
const char* const descriptor = "gwIprToolbox.zui";
const std::string prefix = "gwWizardContainerTeethPosition_gwIprToolbox_";
const GUI::WIDGET_SHADOW raised = static_cast<GUI::WIDGET_SHADOW>(3);
const unsigned char BRIGHTER = 45;
enum TEXT : unsigned
{
    TEXT_CANCEL = 2,
    TEXT_UNDO = 5,
    TEXT_THICKNESS = 385,
    TEXT_IPR = 598,
};
} // namespace

bool iprModifier::findWidgets(GUI::guiController& gui)
{
    toolbox = gui.getToolbox(prefix + "gToolbox");
    pairPanel = gui.getPanel(prefix + "gPanel");
    pairLabels[0] = gui.getLabel(prefix + "gLabel0");
    pairLabels[1] = gui.getLabel(prefix + "gLabel1");
    commandGroup = gui.getWidgetgroup(prefix + "gToothWidgetgroup");
    cancelItem = gui.getItem(prefix + "gCancel");
    applyItem = gui.getItem(prefix + "gDoIpr");
    undoItem = gui.getItem(prefix + "gUndoIpr");
    const bool found = toolbox && pairPanel && pairLabels[0] && pairLabels[1] && commandGroup && cancelItem &&
                       applyItem && undoItem;
    if (!found)
        toolbox = nullptr;
    return found;
}

bool iprModifier::widgetInit(applicationInterface* app, GUI::window* parent)
{
    application = app;
    GUI::guiController* gui = parent ? parent->getGuiController() : nullptr;
    if (!gui || !gui->openFromResource(descriptor, "zui", parent, prefix, true))
        return false;
    if (!thicknessBox.widgetInit(prefix + "thickness_", gui, app))
        return false;
    thicknessBox.showSlider(false);
    thicknessBox.valueMin.setValue(THICKNESS_MINIMUM);
    thicknessBox.valueMax.setValue(THICKNESS_MAXIMUM);
    thicknessBox.valueDefault.setValue(DEFAULT_THICKNESS);
    thicknessBox.valueStep.setValue(THICKNESS_MINIMUM);
    thicknessBox.onValueChanged = SYSTEM::makeSharedDelegate<&iprModifier::onThicknessChanged>(this);
    thicknessBox.setValue(DEFAULT_THICKNESS, true);
    if (!findWidgets(*gui))
        return false;
    thicknessBox.panelMain->connectAfter(pairPanel->getParent(), pairPanel, true);
    for (GUI::label* label : pairLabels)
    {
        label->setIdFont("ID_FONT_BIG_TEXT", true);
        label->setCaptionAutosize(std::wstring(), true);
    }
    toolbox->gradient.setValue(BRIGHTER);
    for (GUI::widget* w : {static_cast<GUI::widget*>(commandGroup), static_cast<GUI::widget*>(pairPanel)})
    {
        w->getMargin() = MATH::point4<float>(0, 0, 0, 0);
        w->setShadow(raised);
    }
    setGuiLanguage();
    cancelItem->setItemIcon(std::string("RES_DEL"));
    applyItem->setItemIcon(std::string("RES_IPR32"));
    makeModeRules();
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.clear();
    handlers.bind<&iprModifier::onCancelClick>(cancelItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&iprModifier::onApplyClick>(applyItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&iprModifier::onUndo>(undoItem, EVENT_MOUSE_LEFT_CLICK, this);
    toolbox->autosize();
    return true;
}

void iprModifier::makeModeRules()
{
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    for (int forUndo = 0; forUndo < 2; ++forUndo)
    {
        modeRules[forUndo].reset(new SYSTEM::engine<bool>());
        SYSTEM::engine<bool>& made = *modeRules[forUndo];
        if (states)
        {
            made.addEntry("CURRENT_STATE", &states->currentState);
            made.addEntry("BUSY", &states->busy);
        }
        made.addEntry("iprModeOn", &iprMode);
        if (forUndo)
        {
            made.addEntry("canDoUndo", &canDoUndo);
            made.computeDelegate = SYSTEM::makeSharedDelegate<&iprModifier::computeUndoRule>(this);
        }
        else
            made.computeDelegate = SYSTEM::makeSharedDelegate<&iprModifier::computeModeRule>(this);
    }
    for (SYSTEM::field<bool>* enabled : {&cancelItem->enabled, &applyItem->enabled, &thicknessBox.enabled})
    {
        enabled->disconnectFromAllMaster();
        enabled->connect(modeRules[0].get(), true);
    }
    undoItem->enabled.disconnectFromAllMaster();
    undoItem->enabled.connect(modeRules[1].get(), true);
}

void iprModifier::computeModeRule()
{
    modeRules[0]->setValue(modeRuleValue(iprMode.cV(), canDoUndo.cV(), false));
}

void iprModifier::computeUndoRule()
{
    modeRules[1]->setValue(modeRuleValue(iprMode.cV(), canDoUndo.cV(), true));
}

void iprModifier::setGuiLanguage()
{
    if (!toolbox || !application)
        return;
    const auto text = [this](unsigned id) { return application->getTranslation(id); };
    toolbox->setCaption(text(TEXT_IPR), true);
    thicknessBox.setGuiLanguage();
    thicknessBox.setCaption(text(TEXT_THICKNESS));
    cancelItem->setToolTip(text(TEXT_CANCEL));
    applyItem->setToolTip(text(TEXT_IPR));
    undoItem->setToolTip(text(TEXT_UNDO) + L" " + text(TEXT_IPR));
    toolbox->autosize();
}

void iprModifier::showCaptions()
{
    if (!toolbox)
        return;
    pairLabels[0]->setCaptionAutosize(captionA, true);
    pairLabels[1]->setCaptionAutosize(captionB, true);
}

void iprModifier::onThicknessChanged()
{
    if (!iprMode.cV())
        return;
    thickness = thicknessBox.getValue();
    work.thickness = thickness;
    work.debugPrefix.clear();
    computeToothPairPlane(work);
}
