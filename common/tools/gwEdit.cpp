#include "common/tools/gwEdit.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshFaceFlagsRecord.h"
#include "engine/renderer/renderingContext.h"
#include "platform/events.h"

using namespace RIR;
using MESH::EDITING::editMeshNode;
using SYSTEM::INPUT::inputEvent;

namespace
{
// The settings' mesh render flag set while the tool's models are read.
const int editRenderFlag = 32;
} // namespace

gwWizardContainerEdit::gwWizardContainerEdit(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolContainer(parent, "gwWizardContainerEdit", trackball, TOOL_STATE, CANCEL_TO_CANCEL_STATE)
{
    undoStack.maxBytes.setValue(268435456u);
    PLATFORM::resetEvent(getEndWorkEvt());
}

gwWizardContainerEdit::~gwWizardContainerEdit()
{
    handlers.clear();
    undoStack.clear();
    files.clear();
}

void gwWizardContainerEdit::setRenderFlag(applicationInterface* app, bool on)
{
    if (!app || !app->settings)
        return;
    SYSTEM::flags<int> bits = app->settings->meshRenderFlags.cV();
    bits.setFlag(editRenderFlag, on);
    app->settings->meshRenderFlags.setValue(bits);
}

bool gwWizardContainerEdit::widgetsInit()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (!gui || !gui->openFromResource("winEditRes.zui", "zui", nullptr, std::string(), true))
        return false;
    toolbox = gui->getToolbox("gEditToolbox");
    commandGroup = gui->getWidgetgroup("gEditWGCommand");
    buttonDeleteSel = gui->getItem("gEditDeleteSel");
    buttonClearSel = gui->getItem("gEditClearSel");
    buttonInvertSel = gui->getItem("gEditInvertSel");
    buttonBackFacesMode = gui->getButton("gEditBackFacesMode");
    separatorEdit = gui->getSeparator("gEditSeparator");
    panelSupportKey = gui->getPanel("gEditPanelSupportKey");
    pictureSupportKey = gui->getPicturebox("gEditPicturebox0");
    separatorEdit1 = gui->getSeparator("gEditSeparator1");
    panelUndoRedo = gui->getPanel("gEditPanelUndoRedo");
    buttonUndo = gui->getItem("gEditUndo");
    buttonRedo = gui->getItem("gEditRedo");
    if (!toolbox || !commandGroup || !buttonDeleteSel || !buttonClearSel || !buttonInvertSel ||
        !buttonBackFacesMode || !separatorEdit || !panelSupportKey || !pictureSupportKey || !separatorEdit1 ||
        !panelUndoRedo || !buttonUndo || !buttonRedo)
        return false;
    // The command buttons side by side.
    commandGroup->setOrientation(GUI::widgetgroup::HORIZONTAL);
    toolbox->autosize();
    buttonBackFacesMode->checked.setValue(true);
    if (!step)
    {
        step = new gwEdit(static_cast<GUI::window*>(this), stepTrackball);
        step->container = this;
        steps.push_back(step);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        step = nullptr;
        return false;
    }
    guiToolbox.clear();
    guiToolbox.push_back(toolbox);
    commonSetUp();
    handlers.bind<&gwWizardContainerEdit::onDeleteSel>(buttonDeleteSel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerEdit::onClearSel>(buttonClearSel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerEdit::onInvertSel>(buttonInvertSel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_UNDO, &buttonUndo->enabled, &undoStack);
    bindRule(RULE_REDO, &buttonRedo->enabled, &undoStack);
    bindRule(RULE_TOOLS, &buttonBackFacesMode->enabled);
    if (SYSTEM::engine<bool>* undo = getRule(RULE_UNDO))
        for (GUI::item* follower : {buttonDeleteSel, buttonClearSel})
            follower->enabled.connect(undo, true);
    if (SYSTEM::engine<bool>* tools = getRule(RULE_TOOLS))
        buttonInvertSel->enabled.connect(tools, true);
    handlers.bind<&gwWizardContainerEdit::onUndoEvent>(buttonUndo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerEdit::onRedoEvent>(buttonRedo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

void gwWizardContainerEdit::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    if (appInterface && toolbox)
    {
        const std::pair<GUI::widget*, unsigned> tips[] = {{buttonDeleteSel, 273}, {buttonClearSel, 275},
                                                          {buttonInvertSel, 274}, {buttonBackFacesMode, 276},
                                                          {buttonUndo, 5},        {buttonRedo, 6}};
        for (const auto& tip : tips)
        {
            tip.first->setToolTip(appInterface->getTranslation(tip.second));
            tip.first->refresh();
        }
    }
    refreshGui();
}

void gwWizardContainerEdit::show()
{
    hideAll();
    hideAndDisconnectAllToolbox();
    undoStack.clear();
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (step)
        step->show();
    refreshGui();
}

void gwWizardContainerEdit::onNew()
{
    gwWizardContainer::onNew();
    hiddenInView.clear();
    files.clear();
    undoStack.clear();
    PLATFORM::resetEvent(getEndWorkEvt());
}

void gwWizardContainerEdit::onCancel(const inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (cancelDelegate)
        cancelDelegate->invoke();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(cancelState, nullptr);
    setRenderFlag(appInterface, false);
}

void gwWizardContainerEdit::addModel(const std::string& file, bool hidden)
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    files.addModel(file, context ? context->renderer : nullptr);
    hiddenInView.push_back(hidden);
}

std::vector<editMeshNode*> gwWizardContainerEdit::getModels() const
{
    std::vector<editMeshNode*> out;
    for (std::size_t i = 0; i < files.modelCount(); ++i)
        out.push_back(files.getModel(i));
    return out;
}

SYSTEM::undoRedoRecordBase* gwWizardContainerEdit::makeRecord() const
{
    auto* record = new MESH::EDITING::undoRedoRecordEditMeshFaceFlags();
    record->getRecord().buildFromEditMesh(getModels());
    return record;
}

void gwWizardContainerEdit::pushRecord()
{
    undoStack.push(makeRecord());
}

void gwWizardContainerEdit::load()
{
    if (files.load(appInterface, undoStack, [this] { return makeRecord(); }) == 0)
        return;
    setRenderFlag(appInterface, true);
    if (appInterface && appInterface->settings)
        for (editMeshNode* model : getModels())
            model->faceSelectionColor.setValue(appInterface->settings->SelFaceColor);
}

void gwWizardContainerEdit::dropSelection(bool deleteFaces)
{
    const std::vector<editMeshNode*> models = getModels();
    unsigned selected = 0;
    for (editMeshNode* model : models)
    {
        selected += model->getSelFn();
        if (deleteFaces)
            model->getEditMesh().deleteFaces(true, false);
        else
            model->deselectAllFaces();
        model->invalidateRenderData();
    }
    if (selected != 0)
        pushRecord();
}

void gwWizardContainerEdit::onDeleteSel(const inputEvent*)
{
    dropSelection(true);
}

void gwWizardContainerEdit::onClearSel(const inputEvent*)
{
    dropSelection(false);
}

void gwWizardContainerEdit::onInvertSel(const inputEvent*)
{
    for (editMeshNode* model : getModels())
    {
        model->invertSelectedFaces();
        model->invalidateRenderData();
    }
    pushRecord();
}

void gwWizardContainerEdit::afterHistoryStep()
{
    for (editMeshNode* model : getModels())
        model->invalidateRenderData();
}

void gwWizardContainerEdit::onUndo(const inputEvent*)
{
    undoStack.undo();
    afterHistoryStep();
}

void gwWizardContainerEdit::onRedo(const inputEvent*)
{
    undoStack.redo();
    afterHistoryStep();
}
