#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/separationCase.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/case/modelSet.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "common/wizard/gToolboxTeeth.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

namespace
{
const char* const descriptor = "gwTeethPosition.zui";
const char* const namePrefix = "gwWizardContainerTeethPosition_";
const GUI::WIDGET_SHADOW raisedShadow = static_cast<GUI::WIDGET_SHADOW>(3);
enum TEXT : unsigned
{
    TEXT_NEW_QUESTION = 8,
    TEXT_TEETH_CHART = 70,
    TEXT_UPPER = 145,
    TEXT_NO_SETUP = 362,
    TEXT_LOWER = 146,
    TEXT_PROJECT_SAVE = 13,
    TEXT_PROJECT_OPEN = 405,
    TEXT_SAVE_CASE_QUESTION = 458,
    TEXT_LAYER_EQUAL = 475,
    TEXT_SETUP_INVALID = 476,
    TEXT_NEW_LOST = 479,
    TEXT_PROJECT_NEW = 492,
    TEXT_NEW_SURE = 494,
    TEXT_PLANE = 572,
};
const int KEY_ESCAPE = 27;
const int KEY_DELETE = 46;
const int KEY_SHIFT = 0x10;
const int KEY_A = 'A';
const int KEY_B = 'B';
const int KEY_L = 'L';
const char* const transparencyNames[4][3] = {{"gPanelTeethUpper", "gPicTeeth", "gSliderTeethUpper"},
                                             {"gPanelGingivaUpper", "gPicGingiva", "gSliderGingivaUpper"},
                                             {"gPanelTeethLower", "gPicTeeth2", "gSliderTeethLower"},
                                             {"gPanelGingivaLower", "gPicGingiva2", "gSliderGingivaLower"}};

void replaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
} // namespace

bool gwWizardContainerTeethPosition::stepRuleValue(STEP_RULE rule, const stepRuleInputs& in)
{
    const bool onLastLayers = in.lastLayerSelected[0] && in.lastLayerSelected[1];
    const bool editable = !in.busy && in.currentState == TOOL_STATE && onLastLayers;
    switch (rule)
    {
    case RULE_RESET_ITEM:
        return editable;
    case RULE_UNDO_ITEM:
        // The bottom record is the starting placement.
        return editable && in.undoSize > 1;
    case RULE_REDO_ITEM:
        return editable && in.redoSize > 0;
    case RULE_ANIMATION:
        return in.currentState == TOOL_STATE && (!in.busy || in.playing);
    }
    return false;
}

gwWizardContainerTeethPosition::MENU gwWizardContainerTeethPosition::menuForKind(std::int32_t kind)
{
    switch (kind)
    {
    case KIND_TOOTH:
        return MENU_TOOTH;
    case KIND_ATTACHMENT:
        return MENU_ATTACHMENT;
    case KIND_BRACKET:
        return MENU_BRACKET;
    default:
        return MENU_LAYER;
    }
}

gwWizardContainerTeethPosition::gwWizardContainerTeethPosition(SYSTEM::winBase* window, CAM::trackballNode* trackball)
    : gwWizardContainerObjPosition(TOOL_STATE, namePrefix, window, trackball, ARCHES)
{
    for (RIR::PLATFORM::HANDLE& event : workEvents)
        event = PLATFORM::createEvent(true, false);
    toothToolbox.collisionCheck =
        SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::checkChosenToothCollision>(this);
    toothToolbox.setOwner(this);
}

gwWizardContainerTeethPosition::~gwWizardContainerTeethPosition()
{
    handlers.clear();
    for (keyHandler& h : keyHandlers)
        if (keyWindow && getStep() == keyWindow)
            keyWindow->unRegisterAbsoluteInputEventCallBack(h.type, h.handler);
    waitForWorker();
    unbindChangeDelegates();
    for (RIR::PLATFORM::HANDLE event : workEvents)
        if (event)
            PLATFORM::closeHandle(event);
}

winPlugin::modelData* gwWizardContainerTeethPosition::buildModelData(bool external)
{
    return new toothPositionData(external);
}

// ---------------------------------------------------------------- widgets

bool gwWizardContainerTeethPosition::loadTransparency()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = namePrefix;
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    transparency.panel = gui->getPanel(p + "gPanelTrasp");
    if (!transparency.panel)
        return false;
    for (unsigned i = 0; i < 4; ++i)
    {
        transparency.columns[i] = gui->getPanel(p + transparencyNames[i][0]);
        transparency.pictures[i] = gui->getPicturebox(p + transparencyNames[i][1]);
        transparency.sliders[i] = gui->getSlider(p + transparencyNames[i][2]);
        if (!transparency.columns[i] || !transparency.pictures[i] || !transparency.sliders[i])
            return false;
    }
    for (GUI::panel* panel : {transparency.panel, transparency.columns[0], transparency.columns[1],
                              transparency.columns[2], transparency.columns[3]})
    {
        panel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
        panel->setShadow(raisedShadow);
    }
    return true;
}

bool gwWizardContainerTeethPosition::widgetsInit()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (!loadTransparency())
        return false;
    if (animation.panel.widgetInit(std::string(namePrefix) + "sAni_Play_", gui, appInterface))
    {
        animation.panel.startDelegate =
            SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::onAnimationStart>(this);
        animation.panel.stopDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::onAnimationStop>(this);
    }
    // The base ends with the language, New and the rules, which run before the later panels exist.
    if (!tree.init(gui, appInterface) || !gwWizardContainerObjPosition::widgetsInit())
        return false;
    // Both panels come after the base's New and texts: they get theirs here.
    if (!toothToolbox.widgetInit(appInterface, this) || !ipr.widgetInit(appInterface, this))
        return false;
    toothToolbox.onNew();
    ipr.reset();
    for (GUI::toolbox* panel : {toothToolbox.toolbox, ipr.toolbox})
        panel->visible.connect(&visible, true);
    reworkCommandRow();
    if (!addProjectItems())
        return false;
    if (GUI::toolbox* box = getToolbox())
    {
        box->gradient.setValue(45);
        box->visible.connect(&visible, true);
    }
    if (!initEditors())
        return false;
    bindTreeHandlers();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxTeeth)
            main->toolboxTeeth->addVisibleState(TOOL_STATE);
        if (main->toolboxPlane)
            main->toolboxPlane->addVisibleState(TOOL_STATE, gui, getRenderingContext(), "\\idealarch\\");
    }
    bindChangeDelegates();
    if (gwObjPosition* step = getStep())
    {
        using namespace SYSTEM::INPUT;
        keyHandlers = {
            {EVENT_KEY_UP, inputEventDelegate::create<&gwWizardContainerTeethPosition::onAbsKeyUp>(this, nullptr)},
            {EVENT_KEY_DOWN, inputEventDelegate::create<&gwWizardContainerTeethPosition::onAbsKeyDown>(this, nullptr)},
        };
        for (keyHandler& h : keyHandlers)
            step->registerAbsoluteInputEventCallBack(h.type, h.handler);
        keyWindow = step;
    }
    registerEditorManipulators();
    if (prevItem)
        prevItem->enabled.setValue(false);
    if (nextItem)
        nextItem->enabled.setValue(true);
    if (!toothMenu.create(appInterface, this) || !layerMenu.create(appInterface, this) ||
        !attachmentMenu.init(appInterface, this, "attachmentContextMenu_") ||
        !bracketMenu.init(appInterface, this, "bracketContextMenu_"))
        return false;
    bindSceneDrawing();
    return true;
}

void gwWizardContainerTeethPosition::reworkCommandRow()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = namePrefix;
    if (GUI::item* reset = getResetItem())
        reset->visible.setValue(false);
    if (GUI::separator* s = gui->getSeparator(p + "gSeparator"))
        s->visible.setValue(false);
    if (GUI::widgetgroup* command = gui->getWidgetgroup(p + "gWcWidgetgroupCommand"))
    {
        for (GUI::widget* w : {static_cast<GUI::widget*>(getSplitGroup()), static_cast<GUI::widget*>(getShowHideManipItem())})
            if (w)
                w->disconnect(command);
        command->visible.setValue(false);
    }
}

bool gwWizardContainerTeethPosition::addProjectItems()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = namePrefix;
    GUI::toolbox* box = getToolbox();
    GUI::widgetgroup* commandRow = getUndoRedoGroup();
    projectPanel = gui->getPanel(p + "gPanelProject");
    projectGroup = gui->getWidgetgroup(p + "gWgProject");
    newItem = gui->getItem(p + "gSetupNew");
    openItem = gui->getItem(p + "gSetupOpen");
    saveItem = gui->getItem(p + "gSetupSave");
    if (!box || !commandRow || !projectPanel || !projectGroup || !newItem || !openItem || !saveItem)
        return false;
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    for (GUI::item* item : {newItem, openItem, saveItem})
        if (manager && manager->idleEngine)
            item->enabled.connect(manager->idleEngine, true);
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwWizardContainerTeethPosition::newProject>(newItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerTeethPosition::openProject>(openItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerTeethPosition::saveProject>(saveItem, EVENT_MOUSE_LEFT_CLICK, this);
    for (GUI::widget* w : {static_cast<GUI::widget*>(getSplitGroup()), static_cast<GUI::widget*>(getShowHideManipItem())})
        if (w)
            projectGroup->addWidget(w);
    // The toolbox's rows: the project row, the undo row, the animation, the transparency.
    commandRow->disconnect(box->getContent());
    box->addWidget(projectPanel);
    box->addSeparator(p + "gSepProject");
    box->addWidget(commandRow);
    if (animation.panel.panel)
        box->addWidget(animation.panel.panel);
    box->addSeparator(p + "gSepAnimation");
    transparency.panel->setShadow(raisedShadow);
    box->addWidget(transparency.panel);
    projectGroup->autosize();
    box->autosize();
    return true;
}

attachmentModifierInterface* gwWizardContainerTeethPosition::editors(unsigned i)
{
    attachmentModifierInterface* all[3] = {&attachmentEditor, &labelEditor, &bracketEditor};
    return i < 3 ? all[i] : nullptr;
}

bool gwWizardContainerTeethPosition::initEditors()
{
    for (unsigned i = 0; i < 3; ++i)
    {
        attachmentModifierInterface* editor = editors(i);
        editor->application = appInterface;
        editor->layerTree = &tree;
        editor->models = [this](int table, unsigned arch, unsigned index, MESH::EDITING::editMeshNode*& mesh,
                                const std::vector<point3>*& normals) {
            return findEditorModel(table, arch, index, mesh, normals);
        };
        editor->showHint = [this](const std::wstring& hint) { showHint(hint); };
        if (!editor->initToolbox(static_cast<GUI::guiController*>(getGuiController())))
            return false;
        if (editor->toolbox)
            editor->toolbox->visible.connect(&visible, true);
    }
    return true;
}

std::vector<objManipulator*> gwWizardContainerTeethPosition::allManipulators()
{
    return {&manipulator, &attachmentEditor.manipulator, &labelEditor.manipulator, &bracketEditor.manipulator};
}

void gwWizardContainerTeethPosition::bindChangeDelegates()
{
    if (!manipulatorListener)
    {
        manipulatorListener = SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::onManipulatorChanged>(this);
        openMouthListener = SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::applyOpenMouth>(this);
        for (objManipulator* m : allManipulators())
            for (SYSTEM::field<bool>* f : {&m->visible, &m->enabled, &m->highlighted})
                f->registerEventOnChangeValue(manipulatorListener);
        for (unsigned i = 0; i < 3; ++i)
        {
            addModeListeners[i] = SYSTEM::sharedPointer<SYSTEM::delegate>(
                new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwWizardContainerTeethPosition::onEditorAddModeChanged>(
                    this, static_cast<void*>(editors(i)))));
            editors(i)->addMode.registerEventOnChangeValue(addModeListeners[i]);
        }
    }
    workSheet* sheet = caseSheet();
    if (sheet && sheet != showModeCase)
    {
        if (!showModeListener)
            showModeListener = SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::applyShowModelMode>(this);
        if (showModeCase)
        {
            showModeCase->showModelMode.removeEventOnChangeValue(showModeListener);
            showModeCase->openMouth.removeEventOnChangeValue(openMouthListener);
        }
        sheet->showModelMode.registerEventOnChangeValue(showModeListener);
        sheet->openMouth.registerEventOnChangeValue(openMouthListener);
        showModeCase = sheet;
    }
}

void gwWizardContainerTeethPosition::unbindChangeDelegates()
{
    if (showModeCase && showModeListener)
    {
        showModeCase->showModelMode.removeEventOnChangeValue(showModeListener);
        showModeCase->openMouth.removeEventOnChangeValue(openMouthListener);
    }
    if (manipulatorListener)
        for (objManipulator* m : allManipulators())
            for (SYSTEM::field<bool>* f : {&m->visible, &m->enabled, &m->highlighted})
                f->removeEventOnChangeValue(manipulatorListener);
    for (unsigned i = 0; i < 3; ++i)
        if (addModeListeners[i])
            editors(i)->addMode.removeEventOnChangeValue(addModeListeners[i]);
}

std::vector<gwObjPosition*> gwWizardContainerTeethPosition::stepWindows()
{
    std::vector<gwObjPosition*> out;
    if (gwObjPosition* step = getStep())
    {
        out.push_back(step);
        for (gwObjPosition* child : step->childViews)
            if (child)
                out.push_back(child);
    }
    return out;
}

void gwWizardContainerTeethPosition::registerEditorManipulators()
{
    for (gwObjPosition* window : stepWindows())
        for (unsigned i = 0; i < 3; ++i)
            editors(i)->manipulator.registerCallbacks(static_cast<GUI::window*>(window));
}

bool gwWizardContainerTeethPosition::manipulatorEngaged() const
{
    // A gizmo takes the drag only over one of its handles: elsewhere the camera keeps turning.
    for (const objManipulator* m : const_cast<gwWizardContainerTeethPosition*>(this)->allManipulators())
        if (m->visible.cV() && m->enabled.cV() && m->highlighted.cV())
            return true;
    return false;
}

void gwWizardContainerTeethPosition::onManipulatorChanged()
{
    const bool turns = !manipulatorEngaged();
    for (gwObjPosition* window : stepWindows())
        if (window->trackball && window->trackball->enabled.cV() != turns)
            window->trackball->enabled.setValue(turns);
}

void gwWizardContainerTeethPosition::onEditorAddModeChanged(void* which)
{
    auto* editor = static_cast<attachmentModifierInterface*>(which);
    if (!editor || !editor->addMode.cV())
        return;
    deselectAll();
    editor->active.setValue(true);
    editor->onAddModeChanged();
}

void gwWizardContainerTeethPosition::applyOpenMouth()
{
    if (!appInterface || groupTransforms.size() < ARCHES)
        return;
    std::fill(groupTransforms.begin(), groupTransforms.end(), MATH::matrix4<float>::IDENTITY());
    workSheet* sheet = caseSheet();
    const modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (sheet && set && sheet->openMouth.cV())
    {
        groupTransforms[0] = set->getOpenMouthUpperTransform();
        groupTransforms[1] = set->getOpenMouthLowerTransform();
    }
}

workSheet* gwWizardContainerTeethPosition::caseSheet() const
{
    return openOrthoCase(appInterface);
}

// ---------------------------------------------------------------- rules

bool gwWizardContainerTeethPosition::widgetsEngineInit()
{
    if (!gwWizardContainerObjPosition::widgetsEngineInit())
        return false;
    GUI::item* targets[3] = {getResetItem(), getUndoItem(), getRedoItem()};
    const STEP_RULE itemRules[3] = {RULE_RESET_ITEM, RULE_UNDO_ITEM, RULE_REDO_ITEM};
    for (unsigned i = 0; i < 3; ++i)
        if (makeStepRule(itemRules[i]) && targets[i])
        {
            targets[i]->enabled.disconnectFromAllMaster();
            targets[i]->enabled.connect(stepRules[itemRules[i]].engine.get(), true);
        }
    if (makeStepRule(RULE_ANIMATION))
    {
        animation.panel.enabled.disconnectFromAllMaster();
        animation.panel.enabled.connect(stepRules[RULE_ANIMATION].engine.get(), true);
    }
    return true;
}

bool gwWizardContainerTeethPosition::makeStepRule(STEP_RULE rule)
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return false;
    stepRuleSlot& slot = stepRules[rule];
    slot.rule = rule;
    slot.engine.reset(new SYSTEM::engine<bool>());
    SYSTEM::engine<bool>& made = *slot.engine;
    made.addEntry("CURRENT_STATE", &manager->currentState);
    made.addEntry("BUSY", &manager->busy);
    if (rule == RULE_UNDO_ITEM)
        made.addEntry("UNDO_SIZE", &undoStack.undoSize);
    if (rule == RULE_REDO_ITEM)
        made.addEntry("REDO_SIZE", &undoStack.redoSize);
    made.addEntry("LAYER_SELECTED_0", &tree.selectedLayer[0]);
    made.addEntry("LAYER_SELECTED_1", &tree.selectedLayer[1]);
    if (rule == RULE_ANIMATION)
        made.addEntry("PLAY_ANIMATION_STARTED", &animation.panel.started);
    made.computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainerTeethPosition::computeStepRule>(this, static_cast<void*>(&slot))));
    return true;
}

gwWizardContainerTeethPosition::stepRuleInputs gwWizardContainerTeethPosition::currentRuleInputs() const
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    stepRuleInputs in;
    in.currentState = manager ? static_cast<std::uint32_t>(manager->currentState.cV()) : 0;
    in.busy = manager && manager->busy.cV();
    in.undoSize = undoStack.getUndoSize();
    in.redoSize = undoStack.getRedoSize();
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        in.lastLayerSelected[arch] = tree.isLastLayerSelected(arch);
    in.playing = animation.isPlaying();
    return in;
}

void gwWizardContainerTeethPosition::computeStepRule(void* rule)
{
    auto* slot = static_cast<stepRuleSlot*>(rule);
    slot->engine->setValue(stepRuleValue(slot->rule, currentRuleInputs()));
}

// ---------------------------------------------------------------- language, New, show

void gwWizardContainerTeethPosition::setGuiLanguage()
{
    gwWizardContainerObjPosition::setGuiLanguage();
    for (unsigned i = 0; i < 3; ++i)
        editors(i)->setGuiLanguage();
    tree.setGuiLanguage();
    for (gSetupContextMenuInterface* m : {static_cast<gSetupContextMenuInterface*>(&toothMenu),
                                          static_cast<gSetupContextMenuInterface*>(&layerMenu),
                                          static_cast<gSetupContextMenuInterface*>(&attachmentMenu),
                                          static_cast<gSetupContextMenuInterface*>(&bracketMenu)})
        m->setGuiLanguage();
    if (!appInterface)
        return;
    if (winMainInterface* main = appInterface->getWinMainInterface())
    {
        if (main->toolboxTeeth)
            main->toolboxTeeth->setGuiLanguage(appInterface->getTranslation(TEXT_TEETH_CHART));
        if (main->toolboxPlane)
            main->toolboxPlane->setGuiLanguage(appInterface->getTranslation(TEXT_PLANE));
    }
    if (newItem && openItem && saveItem)
    {
        newItem->setToolTip(appInterface->getTranslation(TEXT_PROJECT_NEW));
        openItem->setToolTip(appInterface->getTranslation(TEXT_PROJECT_OPEN));
        saveItem->setToolTip(appInterface->getTranslation(TEXT_PROJECT_SAVE));
    }
    toothToolbox.setGuiLanguage();
    ipr.setGuiLanguage();
    animation.panel.setGuiLanguage();
}

void gwWizardContainerTeethPosition::onNew()
{
    gwWizardContainerObjPosition::onNew();
    toothToolbox.onNew();
    ipr.reset();
    deselectAll();
    for (unsigned i = 0; i < 3; ++i)
        editors(i)->reset();
    for (virtualSetupDescriptor& setup : workingSetups)
        setup.reset();
    const bool shown[DISPLAY_FLAGS] = {false, false, false, true, true, false};
    for (std::size_t i = 0; i < DISPLAY_FLAGS; ++i)
        gizmoDisplayFlags[i].setValue(shown[i]);
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxTeeth)
            main->toolboxTeeth->onNew();
        if (main->toolboxHelp)
            main->toolboxHelp->onNew();
        if (main->toolboxPlane)
            main->toolboxPlane->onNew();
    }
    animation.reset();
    tree.clear();
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        archModifiers[arch].reset(new virtualSetupModifier(arch));
        virtualSetupModifier& m = *archModifiers[arch];
        m.descriptor = &workingSetups[arch];
        m.application = appInterface;
        m.gingivaEditor.application = appInterface;
        m.gingivaEditor.reset();
        m.currentLayer = 0;
        m.workMesh.clear();
        m.treeFlag.setValue(true);
    }
    for (gSetupContextMenuInterface* m : {static_cast<gSetupContextMenuInterface*>(&layerMenu),
                                          static_cast<gSetupContextMenuInterface*>(&toothMenu),
                                          static_cast<gSetupContextMenuInterface*>(&attachmentMenu),
                                          static_cast<gSetupContextMenuInterface*>(&bracketMenu)})
        m->reset();
}

void gwWizardContainerTeethPosition::show()
{
    onNew();
    gwWizardContainerObjPosition::show();
    for (GUI::slider* s : transparency.sliders)
        if (s)
            s->setValues(GUI::WIDGET_VALUE_TYPE(1), 255.0f, 0.0f, 255.0f);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    guiToolbox.clear();
    GUI::widget* panels[] = {
        tree.toolbox,
        getToolbox(),
        toothToolbox.toolbox,
        ipr.toolbox,
        main && main->toolboxPlane ? main->toolboxPlane->toolbox : nullptr,
        bracketEditor.toolbox,
        attachmentEditor.toolbox,
        labelEditor.toolbox,
        main && main->toolboxHelp ? main->toolboxHelp->toolbox : nullptr,
        main && main->toolboxTeeth ? main->toolboxTeeth->toolbox : nullptr,
    };
    for (GUI::widget* panel : panels)
        if (panel)
            guiToolbox.push_back(panel);
    refreshGui();
    bindChangeDelegates();
    framedBox = MATH::axisAlignedBox3<float>();
    applyShowModelMode();
    startTreeWorker();
}

void gwWizardContainerTeethPosition::startTreeWorker()
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.setValue(1.0f);
    startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::buildTree>(this));
    // The layers' items are rebuilt on the worker: the views leave them alone until it ends.
    working.setValue(true);
    if (workThread)
        workThread->resume();
}

void gwWizardContainerTeethPosition::newProject(const inputEvent*)
{
    if (!appInterface)
        return;
    if (!confirmCancel())
        return;
    onNew();
    setupSource = SOURCE_EMPTY;
    startTreeWorker();
}

void gwWizardContainerTeethPosition::tell(unsigned text, unsigned icon) const
{
    if (appInterface)
        ask(appInterface->getTranslation(text), PLATFORM::MB_OK | icon);
}

std::string gwWizardContainerTeethPosition::captionUtf8() const
{
    std::string caption;
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
    return caption;
}

int gwWizardContainerTeethPosition::ask(const std::wstring& text, unsigned type) const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    std::string utf8Text, utf8Caption;
    GUI::convertUnicodeToUtf8(text, utf8Text);
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), utf8Caption);
    return PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8Text, utf8Caption, type);
}

void gwWizardContainerTeethPosition::onAnimationStart()
{
    deselectAll();
    for (GUI::treeview* view : tree.treeviews)
        if (view)
            view->deSelectAll();
    unsigned valid = 0;
    for (const virtualSetupDescriptor& setup : workingSetups)
    {
        int code = virtualSetupDescriptor::VALID;
        std::uint64_t position = virtualSetupDescriptor::NO_POSITION;
        valid += setup.isValid(code, position) ? 1u : 0u;
    }
    if (valid == 0)
    {
        if (appInterface)
            ask(appInterface->getTranslation(TEXT_NO_SETUP), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        tree.build(archModifiers[0].get(), archModifiers[1].get());
        applyShowModelMode();
        animation.panel.stopLoop();
        return;
    }
    if (workSheet* sheet = caseSheet())
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    applyShowModelMode();
    startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::buildAnimationFrames>(this));
    working.setValue(true);
    setupAnimation::publishPlaying(appInterface, true);
    for (GUI::treeview* view : tree.treeviews)
        if (view)
            view->enabled.setValue(false);
    if (workThread)
        workThread->resume();
}

// ---------------------------------------------------------------- Next, Cancel

void gwWizardContainerTeethPosition::onNext(const inputEvent*)
{
    if (!storeSetup())
        return;
    workSheet* sheet = caseSheet();
    if (sheet)
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    onNew();
    // The stored set-up has changed: its stages are made again from it.
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
        for (setupDescriptor& archData : set->setups)
            archData.timeLine.reset();
    if (appInterface && askYesNo(appInterface->getTranslation(TEXT_SAVE_CASE_QUESTION)))
        if (orthoWorkSheet* ortho = openOrthoCase(appInterface))
            ortho->saveCaseXml();
    underGuiMutex(getGuiController(), [this] { SEPARATION::fillLayerComboboxes(appInterface); });
    setView(CAM_VIEW_FRONT, false);
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(0, nullptr);
}

void gwWizardContainerTeethPosition::onCancel(const inputEvent* event)
{
    if (workSheet* sheet = caseSheet())
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    gwToolContainer::onCancel(event);
}

// ---------------------------------------------------------------- selection, keys

bool gwWizardContainerTeethPosition::deselectAll()
{
    const bool gizmoHad = !manipulator.getConnections().empty();
    manipulator.disconnectFromAll();
    updateSelection();
    bool editorHad = false;
    for (unsigned i = 0; i < 3; ++i)
    {
        attachmentModifierInterface* editor = editors(i);
        editorHad = editor->deselect() || editor->selected.cV() || editorHad;
        editor->selected.setValue(false);
        editor->active.setValue(false);
    }
    return gizmoHad || editorHad;
}

void gwWizardContainerTeethPosition::onAbsKeyUp(const inputEvent* event)
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (!event || !visible.cV() || (gui && gui->thereIsTexteditWithFocusEnter()))
        return;
    if (event->key == KEY_ESCAPE)
    {
        deselectAll();
        if (ipr.iprMode.cV())
            ipr.endIprMode();
        for (MENU m : {MENU_ATTACHMENT, MENU_BRACKET, MENU_TOOTH, MENU_LAYER})
            menu(m).close();
    }
    else if (event->key == KEY_DELETE)
    {
        attachmentEditor.deleteSelected();
        bracketEditor.deleteSelected();
        labelEditor.deleteSelected();
        deselectAll();
    }
}

void gwWizardContainerTeethPosition::onAbsKeyDown(const inputEvent*)
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    SYSTEM::INPUT::inputContext* input = getInputContext();
    if (!input || !visible.cV() || (gui && gui->thereIsTexteditWithFocusEnter()))
        return;
    if (input->getKeyDownCount() != 2 || !input->keys[KEY_SHIFT].cV())
        return;
    const std::pair<int, attachmentModifierInterface*> shortcuts[3] = {
        {KEY_A, &attachmentEditor}, {KEY_B, &bracketEditor}, {KEY_L, &labelEditor}};
    for (const auto& shortcut : shortcuts)
        if (input->keys[shortcut.first].cV())
        {
            deselectAll();
            shortcut.second->addMode.setValue(!shortcut.second->addMode.cV());
            return;
        }
}

// ---------------------------------------------------------------- picking, menus

std::vector<const void*> gwWizardContainerTeethPosition::teethOf(unsigned arch) const
{
    std::vector<const void*> out;
    if (arch < getGroupCount())
        for (std::size_t i = 0; i < getModelsCount(arch); ++i)
            out.push_back(models[arch][i]->mesh);
    return out;
}

bool gwWizardContainerTeethPosition::classifyPickedNode(const void* node, std::int32_t& kind,
                                                        std::uint32_t& position, std::uint32_t& arch) const
{
    if (!node)
        return false;
    for (std::uint32_t a = 0; a < ARCHES; ++a)
    {
        const std::vector<const void*> lists[] = {teethOf(a), layerItemsOf(a, KIND_ATTACHMENT),
                                                  layerItemsOf(a, KIND_BRACKET), layerItemsOf(a, KIND_LABEL),
                                                  gingivaOf(a)};
        const PICK_KIND kinds[] = {KIND_TOOTH, KIND_ATTACHMENT, KIND_BRACKET, KIND_LABEL, KIND_GINGIVA};
        for (std::size_t l = 0; l < std::size(kinds); ++l)
            for (std::size_t i = 0; i < lists[l].size(); ++i)
                if (lists[l][i] == node)
                {
                    kind = kinds[l];
                    position = static_cast<std::uint32_t>(i);
                    arch = a;
                    return true;
                }
    }
    return false;
}

std::vector<const void*> gwWizardContainerTeethPosition::gingivaOf(unsigned arch) const
{
    std::vector<const void*> out;
    if (arch < getGroupCount())
        for (std::size_t i = 0; i < getAuxModelsCount(arch); ++i)
            out.push_back(auxModels[arch][i]->mesh);
    return out;
}

std::vector<const void*> gwWizardContainerTeethPosition::layerItemsOf(unsigned arch, std::int32_t kind) const
{
    std::vector<const void*> out;
    if (arch >= ARCHES)
        return out;
    const virtualSetupDescriptor& setup = workingSetups[arch];
    if (kind == KIND_LABEL)
    {
        for (const label3dDescriptor& label : setup.labels)
            out.push_back(label.mesh);
        return out;
    }
    // The current layer's items: layer 0 is the base layer, n the n-th of the list.
    const virtualSetupModifier* m = archModifiers[arch].get();
    const std::uint64_t current = m ? m->currentLayer : 0;
    const vsLayerDescriptor* layer = m ? &m->baseLayer : nullptr;
    if (current > 0 && current <= setup.layers.size())
        layer = &*std::next(setup.layers.begin(), static_cast<std::ptrdiff_t>(current - 1));
    if (!layer)
        return out;
    if (kind == KIND_ATTACHMENT)
        for (const attachmentDescriptor& item : layer->attachments)
            out.push_back(item.mesh);
    else if (kind == KIND_BRACKET)
        for (const bracketDescriptor& item : layer->brackets)
            out.push_back(item.mesh);
    return out;
}

gSetupContextMenuInterface& gwWizardContainerTeethPosition::menu(MENU which)
{
    switch (which)
    {
    case MENU_TOOTH:
        return toothMenu;
    case MENU_ATTACHMENT:
        return attachmentMenu;
    case MENU_BRACKET:
        return bracketMenu;
    default:
        return layerMenu;
    }
}

void gwWizardContainerTeethPosition::openContextMenu(std::int32_t kind, int x, int y, std::uint32_t index,
                                                     std::uint32_t arch, const MATH::point3<float>& hit,
                                                     std::uint32_t face)
{
    (void)face;
    const MATH::point3<float> own = getAbsolutePos();
    const int atX = x + static_cast<int>(own.x);
    const int atY = y + static_cast<int>(own.y);
    const std::int32_t pickedArch = arch < ARCHES ? std::int32_t(arch) : gSetupContextMenuInterface::NONE;
    const MENU which = menuForKind(kind);
    if (which == MENU_TOOTH)
    {
        toothMenu.popup(atX, atY, std::int32_t(index), pickedArch, hit, nullptr);
        return;
    }
    if (which == MENU_ATTACHMENT || which == MENU_BRACKET)
    {
        // An item's menu is about the tooth the item sits on.
        attachmentDescriptor* item = layerItemAt(arch, kind, index);
        const std::int32_t tooth = item && item->index < vsLayerDescriptor::TOOTH_COUNT ? std::int32_t(item->index)
                                                                                       : gSetupContextMenuInterface::NONE;
        menu(which).popup(atX, atY, tooth, pickedArch, hit, item);
        return;
    }
    layerMenu.popup(atX, atY, gSetupContextMenuInterface::NONE, gSetupContextMenuInterface::NONE, hit, nullptr);
}

void gwWizardContainerTeethPosition::onWinMouseRightButtonClick(gwObjPosition*, const inputEvent* event,
                                                                unsigned& index, unsigned& group, point3& hit,
                                                                unsigned long& kind, void*& userData)
{
    // The pick tells what was hit: its kind, its place in its list and its arch. The step window has
    // already selected a tooth hit; an item hit is selected here.
    const std::int32_t picked = kind <= KIND_BRACKET ? std::int32_t(kind) : KIND_NONE;
    selectObject(picked, group, userData);
    openContextMenu(picked, event ? event->x : 0, event ? event->y : 0, index, group, hit, 0);
}

attachmentModifierInterface* gwWizardContainerTeethPosition::addingEditor()
{
    for (unsigned i = 0; i < 3; ++i)
        if (editors(i)->addMode.cV())
            return editors(i);
    return nullptr;
}

bool gwWizardContainerTeethPosition::showsLastLayer(unsigned arch) const
{
    return arch < ARCHES && tree.isLastLayerSelected(arch);
}

// ---------------------------------------------------------------- check, framing

bool gwWizardContainerTeethPosition::checkSetup(std::wstring& message)
{
    message.clear();
    deselectAll();
    int codes[ARCHES] = {virtualSetupDescriptor::VALID, virtualSetupDescriptor::VALID};
    std::uint64_t positions[ARCHES] = {0, 0};
    bool repeated = false;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        workingSetups[arch].isValid(codes[arch], positions[arch]);
        repeated = repeated || codes[arch] == virtualSetupDescriptor::REPEATED_LAYER;
    }
    if (!repeated)
        return true;
    if (!appInterface)
        return false;
    message = appInterface->getTranslation(TEXT_SETUP_INVALID);
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        if (codes[arch] != virtualSetupDescriptor::REPEATED_LAYER)
            continue;
        std::wstring caption;
        const std::list<vsLayerDescriptor>& layers = workingSetups[arch].layers;
        if (positions[arch] < layers.size())
            caption = std::next(layers.begin(), static_cast<std::ptrdiff_t>(positions[arch]))->caption;
        std::wstring line = appInterface->getTranslation(TEXT_LAYER_EQUAL);
        replaceAll(line, L"xxxx", caption);
        message += L"\n" + appInterface->getTranslation(arch == 0 ? TEXT_UPPER : TEXT_LOWER) + L": " + line;
    }
    ask(message, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
    return false;
}

void gwWizardContainerTeethPosition::applyShowModelMode()
{
    workSheet* sheet = caseSheet();
    const unsigned long mode = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    const bool shown[ARCHES] = {mode == 0 || mode == 2, mode == 1 || mode == 2};
    const bool bothShown = shown[0] && shown[1];
    // One arch alone is shown where it was scanned.
    if (!bothShown)
        std::fill(groupTransforms.begin(), groupTransforms.end(), MATH::matrix4<float>::IDENTITY());
    const bool placed = bothShown && sheet && sheet->openMouth.cV();
    MATH::axisAlignedBox3<float> box;
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
    {
        for (std::size_t i = 0; i < getAuxModelsCount(arch); ++i)
            getAuxModel(i, arch)->setVisible(shown[arch]);
        for (std::size_t i = 0; i < getModelsCount(arch); ++i)
        {
            MESH::EDITING::editMeshNode* mesh = getModel(i, arch);
            mesh->setVisible(shown[arch]);
            if (!shown[arch])
                continue;
            MATH::axisAlignedBox3<float> own = mesh->computedBoundingBoxRef(false);
            if (placed && arch < groupTransforms.size() && !own.isNull())
                own.transform(groupTransforms[arch]);
            box.add(own);
        }
    }
    // The same box frames the views as they are: a second framing would undo the user's zoom.
    if (box.isNull() || box == framedBox)
        return;
    framedBox = box;
    for (gwObjPosition* window : stepWindows())
        winPlugin::frameView(window->transformState, box.getCenter(), box.diag());
}
