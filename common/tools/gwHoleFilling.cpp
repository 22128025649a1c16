#include "common/tools/gwHoleFilling.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshFaceFlagsRecord.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/thread.h"

using namespace RIR;

namespace
{
const char* const descriptor = "winHoleFillingRes.zui";
const char* const descriptorPrefix = "gHoleFilling_";
} // namespace

// ---------------------------------------------------------------- the step

gwHoleFilling::gwHoleFilling(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwStackToolStep(parent, trackball, gwWizardContainerHoleFilling::TOOL_STATE)
{
}

void gwHoleFilling::draw()
{
    if (holeFillingContainer)
    {
        holeFillingContainer->load();
        if (!busy())
        {
            box = MATH::axisAlignedBox3<float>();
            for (std::size_t i = 0; i < holeFillingContainer->modelCount(); ++i)
                box.add(holeFillingContainer->getModel(i)->computedBoundingBoxRef(false));
        }
    }
    frameAndDraw();
}

void gwHoleFilling::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!holeFillingContainer || !context || handEndOfWork())
        return;
    for (std::size_t i = 0; i < holeFillingContainer->modelCount(); ++i)
        holeFillingContainer->getModel(i)->render(context);
}

// ---------------------------------------------------------------- the container

gwWizardContainerHoleFilling::gwWizardContainerHoleFilling(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwStackToolContainer(parent, "gwWizardContainerHoleFilling", trackball, TOOL_STATE, UNDO_CAP)
{
}

gwWizardContainerHoleFilling::~gwWizardContainerHoleFilling()
{
    waitForWorker();
    handlers.clear();
    files.clear();
}

bool gwWizardContainerHoleFilling::widgetsInit()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), descriptorPrefix, true))
        return false;
    const std::string p = descriptorPrefix;
    toolbox = gui->getToolbox(p + "gToolbox");
    commandGroup = gui->getWidgetgroup(p + "gWGCommand");
    buttonFill = gui->getItem(p + "gFill");
    separatorEdit = gui->getSeparator(p + "gEditSeparator");
    panelUndoRedo = gui->getPanel(p + "gPanelUndoRedo");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    if (!toolbox || !commandGroup || !buttonFill || !separatorEdit || !panelUndoRedo || !buttonUndo || !buttonRedo)
        return false;
    if (!step)
    {
        step = new gwHoleFilling(this, stepTrackball);
        step->holeFillingContainer = this;
    }
    if (!initStep(step))
    {
        step = nullptr;
        return false;
    }
    guiToolbox.assign(1, toolbox);
    commonSetUp();
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_TOOLS, &buttonFill->enabled);
    bindRule(RULE_UNDO, &buttonUndo->enabled, &undoStack);
    bindRule(RULE_REDO, &buttonRedo->enabled, &undoStack);
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwWizardContainerHoleFilling::onFill>(buttonFill, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerHoleFilling::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerHoleFilling::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

void gwWizardContainerHoleFilling::addModel(const std::string& path)
{
    files.addModel(path, modelRenderer());
}

void gwWizardContainerHoleFilling::load()
{
    auto faceFlags = [this]() -> SYSTEM::undoRedoRecordBase* {
        std::vector<editMeshNode*> nodes;
        for (std::size_t i = 0; i < files.modelCount(); ++i)
            nodes.push_back(files.getModel(i));
        return new MESH::EDITING::undoRedoRecordEditMeshFaceFlags(MESH::EDITING::editMeshFaceFlagsRecord(nodes));
    };
    if (files.load(appInterface, undoStack, faceFlags) == 0)
        return;
    const CORE::color selected =
        appInterface && appInterface->settings ? appInterface->settings->SelFaceColor : CORE::color(255, 50, 50, 150);
    for (std::size_t i = 0; i < files.modelCount(); ++i)
        files.getModel(i)->faceSelectionColor.setValue(selected);
}

void gwWizardContainerHoleFilling::show()
{
    showAtOnce();
    refreshGui();
}

void gwWizardContainerHoleFilling::onNew()
{
    gwStackToolContainer::onNew();
    files.clear();
}

void gwWizardContainerHoleFilling::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    toolbox->setCaption(appInterface->getTranslation(64), true);
    buttonFill->setToolTip(appInterface->getTranslation(64));
    buttonUndo->setToolTip(appInterface->getTranslation(5));
    buttonRedo->setToolTip(appInterface->getTranslation(6));
    for (GUI::widget* w : {static_cast<GUI::widget*>(buttonFill), static_cast<GUI::widget*>(buttonUndo),
                           static_cast<GUI::widget*>(buttonRedo), static_cast<GUI::widget*>(commandGroup)})
        w->refresh();
    panelLook::autosize(toolbox);
    refreshGui();
}

void gwWizardContainerHoleFilling::onFill(const SYSTEM::INPUT::inputEvent*)
{
    startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainerHoleFilling::delegateFill>(this));
    workThread->resume();
}
