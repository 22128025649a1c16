#include "app/bases/gwBasePositionMain.h"

#include "app/bases/virtualBaseData.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwWizardContainer.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"

#include <utility>

using namespace RIR;
using RIR::ORTHOENGINE::virtualBaseComputation;

namespace
{

const char* const PREFIX = "gwBasePosition_";
const char* const BOX_PREFIX = "gwBasePositionMain_";
const char* const SAMPLE = "RES_ORTHO_VB2";
const unsigned TEXT_TWEED = 365, TEXT_RICKETTS = 366, TEXT_ABO = 367, TEXT_PARALLEL = 368;
const unsigned TEXT_BORDER_AUTO = 369, TEXT_BORDER_FLAT = 370, TEXT_BORDER_DEFAULT = 371;
const unsigned TEXT_HEIGHT = 241, TEXT_HELP = 55;
const float HELP_HEIGHT = 64.0f;
// The border groups' items in descriptor order.
enum BORDER_TYPE
{
    BORDER_DEFAULT = 0,
    BORDER_FLAT = 1,
    BORDER_AUTO = 2,
};

} // namespace

bool gwBasePositionMain::ruleValue(RULE rule, unsigned long state, bool busy, unsigned undoSize,
                                   unsigned redoSize, int style)
{
    const bool here = state == OWN_STATE;
    const bool working = here && !busy;
    switch (rule)
    {
    case RULE_VISIBLE:
        return here;
    case RULE_TOOLS:
        return working;
    case RULE_VALUE:
        return working && !styleHasFixedHeight(style);
    case RULE_UNDO:
        return working && undoSize >= 2;
    case RULE_REDO:
        return working && redoSize != 0;
    case RULE_COUNT:
        break;
    }
    return false;
}

bool gwBasePositionMain::styleHasFixedHeight(int style)
{
    return style == virtualBaseComputation::ABO || style == virtualBaseComputation::ABO2013;
}

bool gwBasePositionMain::baseMatrixDistances(const virtualBaseComputation& c, float& depth,
                                             float& upperHeight, float& lowerHeight)
{
    if (!c.currentUpperDescriptor || !c.currentLowerDescriptor)
        return false;
    // Both bases share the back edge; each plane height is signed (the lower one below the origin), so
    // that the transforms stand both bases on their flat sides, back to back.
    depth = c.currentUpperDescriptor->backY;
    upperHeight = c.currentUpperDescriptor->planeOffset;
    lowerHeight = c.currentLowerDescriptor->planeOffset;
    return true;
}

gwBasePositionMain::gwBasePositionMain(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwBasePositionMain::~gwBasePositionMain()
{
    waitForWorker();
    delete jobThread;
    jobThread = nullptr;
    handlers.clear();
    computation.onManipulationEnd.release();
    computation.symmetrical.disconnectFromAllMaster();
    undoStack.clear();
}

applicationStateManagerInterface* gwBasePositionMain::states() const
{
    return appInterface ? appInterface->stateManager : nullptr;
}

bool gwBasePositionMain::busy() const
{
    applicationStateManagerInterface* s = states();
    return s && s->busy.cV();
}

bool gwBasePositionMain::archShown(unsigned arch) const
{
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    const unsigned long selection = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    return selection == workSheet::CROWN_SET_BOTH || selection == arch;
}

bool gwBasePositionMain::init()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = PREFIX;
    if (!gui || !gui->openFromResource("gwBasePosition.zui", "zui", nullptr, p, true))
        return false;
    widgetGroup = gui->getWidgetgroup(p + "gWidgetgroup");
    toolsGroup = gui->getWidgetgroup(p + "gWidgetgroupTools");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    toolbox = gui->getToolbox(p + "gToolbox");
    baseTypeGroup = gui->getButtongroup(p + "gButtongroupBaseType");
    itemTweed = gui->getItem(p + "gTweed");
    itemRicketts = gui->getItem(p + "gRicketts");
    itemABO = gui->getItem(p + "gItemABO");
    itemParallel = gui->getItem(p + "gParallel");
    borderTypeGroup = gui->getButtongroup(p + "gButtongroupBorderType");
    itemBorderAuto = gui->getItem(p + "gBorderAuto");
    itemBorderFlat = gui->getItem(p + "gBorderFlat");
    itemBorderDefault = gui->getItem(p + "gBorderDefault");
    separator0 = gui->getSeparator(p + "gSeparator0");
    checkboxSymmetrical = gui->getCheckbox(p + "gCheckboxSymmetrical");
    itemABO2013 = gui->getItem(p + "gABO2013");
    GUI::separator* separator1 = gui->getSeparator(p + "gSeparator1");
    if (!widgetGroup || !toolsGroup || !buttonUndo || !buttonRedo || !toolbox || !baseTypeGroup ||
        !itemTweed || !itemRicketts || !itemABO || !itemParallel || !borderTypeGroup || !itemBorderAuto ||
        !itemBorderFlat || !itemBorderDefault || !separator0 || !checkboxSymmetrical || !itemABO2013 ||
        !separator1)
        return false;
    for (GUI::buttongroup* group : {baseTypeGroup, borderTypeGroup})
    {
        // A click on the face picks the shown item again, so that it builds again.
        group->notifyOnClick.setValue(true);
        group->setSkinAsItem(true);
        group->refresh();
    }
    toolbox->visible.connect(&visible, true);
    widgetGroup->visible.connect(&visible, true);

    if (!valueBox.widgetInit(BOX_PREFIX, gui, appInterface) || !valueBox.panelMain)
        return false;
    // The toolbox holds its rows in its content group.
    valueBox.panelMain->connectAfter(separator1->getParent(), separator1, true);
    panelLook::autosize(toolbox);

    if (!gwAppWindowInterface::init())
        return false;
    setGuiLanguage();
    valueBox.valueMax.setValue(HEIGHT_MAX);
    valueBox.valueMin.setValue(HEIGHT_MIN);
    valueBox.valueDefault.setValue(HEIGHT_START);
    valueBox.valueStep.setValue(HEIGHT_STEP);
    valueBox.setValue(HEIGHT_START, false);
    valueBox.onValueChanged = SYSTEM::makeSharedDelegate<&gwBasePositionMain::onHeightValue>(this);

    using SYSTEM::INPUT::EVENT_ITEM_SELECT;
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwBasePositionMain::onBaseType>(baseTypeGroup, EVENT_ITEM_SELECT, this);
    handlers.bind<&gwBasePositionMain::onBorderType>(borderTypeGroup, EVENT_ITEM_SELECT, this);
    handlers.bind<&gwBasePositionMain::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwBasePositionMain::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxWorkflow)
            main->toolboxWorkflow->addVisibleState(OWN_STATE);

    computation.registerCallbacks(this);
    computation.clearManipWith();
    computation.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    computation.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwBasePositionMain::workDoneDelegate>(this);
    computation.symmetrical.connect(&checkboxSymmetrical->checked, true);
    return true;
}

bool gwBasePositionMain::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(OWN_STATE);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

bool gwBasePositionMain::widgetsEngineInit()
{
    applicationStateManagerInterface* s = states();
    if (!s || !baseTypeGroup)
        return false;
    for (int r = 0; r < RULE_COUNT; ++r)
    {
        rules[r].reset(new SYSTEM::engine<bool>());
        SYSTEM::engine<bool>& rule = *rules[r];
        rule.addEntry("CURRENT_STATE", &s->currentState);
        if (r != RULE_VISIBLE)
            rule.addEntry("BUSY", &s->busy);
        if (r == RULE_VALUE)
            rule.addEntry("BASE_TYPE", &baseTypeGroup->value);
        if (r == RULE_UNDO)
            rule.addEntry("UNDO_SIZE", &undoStack.undoSize);
        if (r == RULE_REDO)
            rule.addEntry("REDO_SIZE", &undoStack.redoSize);
        rule.computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwBasePositionMain::computeRule>(this, static_cast<void*>(&rule))));
    }
    visible.connect(rules[RULE_VISIBLE].get(), true);
    for (GUI::buttongroup* group : {baseTypeGroup, borderTypeGroup})
    {
        group->enabled.connect(rules[RULE_TOOLS].get(), true);
        for (int i = 0; i < group->getWidgetsCount(); ++i)
            if (GUI::widget* w = group->getWidget(i))
                w->enabled.connect(rules[RULE_TOOLS].get(), true);
    }
    checkboxSymmetrical->enabled.connect(rules[RULE_TOOLS].get(), true);
    valueBox.enabled.connect(rules[RULE_VALUE].get(), true);
    buttonUndo->enabled.connect(rules[RULE_UNDO].get(), true);
    buttonRedo->enabled.connect(rules[RULE_REDO].get(), true);
    return true;
}

void gwBasePositionMain::computeRule(void* computed)
{
    auto* rule = static_cast<SYSTEM::engine<bool>*>(computed);
    applicationStateManagerInterface* s = states();
    int r = 0;
    while (r < RULE_COUNT && rules[r].get() != rule)
        ++r;
    const bool value = s && r < RULE_COUNT &&
                       ruleValue(RULE(r), s->currentState.cV(), s->busy.cV(), undoStack.getUndoSize(),
                                 undoStack.getRedoSize(), int(baseTypeGroup->value.cV()));
    rule->setValue(value);
    if (r == RULE_VISIBLE && value)
        show();
}

void gwBasePositionMain::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    const std::pair<GUI::item*, std::wstring> captions[] = {
        {itemTweed, tr(TEXT_TWEED)},
        {itemRicketts, tr(TEXT_RICKETTS)},
        {itemABO, tr(TEXT_ABO)},
        {itemABO2013, tr(TEXT_ABO) + L" 2013"},
        {itemParallel, tr(TEXT_PARALLEL)},
        {itemBorderAuto, tr(TEXT_BORDER_AUTO)},
        {itemBorderFlat, tr(TEXT_BORDER_FLAT)},
        {itemBorderDefault, tr(TEXT_BORDER_DEFAULT)},
    };
    for (const auto& [item, caption] : captions)
    {
        item->setCaption(caption, true);
        item->refresh();
    }
    // The faces show the selected item's new caption.
    for (GUI::buttongroup* group : {baseTypeGroup, borderTypeGroup})
    {
        group->select(group->getItemSelect());
        group->refresh();
    }
    if (valueBox.panelMain)
    {
        valueBox.setCaption(tr(TEXT_HEIGHT));
        valueBox.setToolTip(tr(TEXT_HEIGHT));
    }
    if (winMainInterface* main = appInterface->getWinMainInterface())
        if (main->toolboxHelp)
            main->toolboxHelp->setGuiLanguage(HELP_HEIGHT, tr(TEXT_HELP), std::wstring(), false);
    // The check box has no text of its own in the tables: its descriptor caption is laid out again.
    checkboxSymmetrical->setCaption(std::wstring(checkboxSymmetrical->getCaption()), true);
    panelLook::autosize(toolbox);
    toolbox->autosize();
    toolbox->refresh();
    widgetGroup->refresh();
    widgetGroup->setShadow(GUI::WIDGET_SHADOW(3));
    toolsGroup->setShadow(GUI::WIDGET_SHADOW(3));
}

void gwBasePositionMain::resizeUpdate()
{
    setPositionX(getPositionX());
}

void gwBasePositionMain::draw()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        setProjection(main->getProjection());
    if (data && !busy())
    {
        MATH::axisAlignedBox3<float> box;
        workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
        const MATH::matrix4<float> none;
        getArchBoundingBox(box, &data->trimmedArch[0], &data->trimmedArch[1], none, none,
                           sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH, false);
        winPlugin::frameView(transformState, box.getCenter(), box.diag());
    }
    gwAppWindowInterface::draw();
}

void gwBasePositionMain::selectFirstItems()
{
    baseTypeGroup->setItemSelect(0, false);
    borderTypeGroup->setItemSelect(0, false);
}

void gwBasePositionMain::show()
{
    gwAppWindowInterface::show();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    guiToolbox.clear();
    if (main && main->toolboxWorkflow && main->toolboxWorkflow->toolbox)
        guiToolbox.push_back(main->toolboxWorkflow->toolbox);
    gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
    if (help && help->toolbox)
        guiToolbox.push_back(help->toolbox);
    if (toolbox)
        guiToolbox.push_back(toolbox);
    if (help)
    {
        help->showPicSample(true);
        help->showPicKey(true);
        if (help->picSample)
            help->picSample->showTexture(SAMPLE);
    }
    if (container)
        container->refreshGui();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (data && baseTypeGroup && (!computation.upperArch || !computation.lowerArch))
    {
        computation.setArches(&data->trimmedArch[0], data->outlineVertices[0], &data->trimmedArch[1],
                              data->outlineVertices[1]);
        selectFirstItems();
        onBaseType(nullptr);
        onBorderType(nullptr);
        workDoneDelegate();
    }
    setGuiLanguage();
}

void gwBasePositionMain::onNew()
{
    undoStack.clear();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxHelp)
            main->toolboxHelp->onNew();
    if (valueBox.panelMain)
        valueBox.onNew();
    invalidateStep();
}

void gwBasePositionMain::invalidateStep()
{
    computation.reset();
    if (appInterface && data)
        for (auto& model : data->baseModel)
            model.clear();
    undoStack.clear();
    setView(CAM_VIEW_FRONT, false);
    setTrackBallReset();
    if (checkboxSymmetrical)
        checkboxSymmetrical->checked.setValue(true);
}

void gwBasePositionMain::onPrev(const SYSTEM::INPUT::inputEvent*)
{
    if (applicationStateManagerInterface* s = states())
        s->changeTo(PREV_STATE, nullptr);
}

void gwBasePositionMain::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    undoStack.undo();
}

void gwBasePositionMain::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    undoStack.redo();
}

void gwBasePositionMain::onBaseType(const SYSTEM::INPUT::inputEvent* event)
{
    if (!baseTypeGroup)
        return;
    const int style = baseTypeGroup->getItemSelect();
    baseTypeGroup->value.setValue(float(style));
    // A pick builds the quick form; the fine form is built when the step opens.
    computation.buildBase(virtualBaseComputation::baseType(style), event == nullptr, false);
    if (event)
        workDoneDelegate();
}

void gwBasePositionMain::onBorderType(const SYSTEM::INPUT::inputEvent* event)
{
    if (!borderTypeGroup)
        return;
    switch (borderTypeGroup->getItemSelect())
    {
    case BORDER_DEFAULT:
        computation.computeBase();
        break;
    case BORDER_FLAT:
        computation.rebuildBase();
        break;
    case BORDER_AUTO:
        computation.rebuildBasePreview();
        break;
    default:
        break;
    }
    if (event)
        workDoneDelegate();
}

void gwBasePositionMain::onHeightValue()
{
    const float v = valueBox.getValue();
    if (v == computation.overallHeight.cV())
        return;
    // Told: the base object rebuilds its outlines at the new height.
    computation.overallHeight.setValue(v);
    workDoneDelegate();
}

void gwBasePositionMain::followHeight()
{
    if (valueBox.panelMain && valueBox.getValue() != computation.overallHeight.cV())
        valueBox.setValue(computation.overallHeight.cV(), false);
}

void gwBasePositionMain::workDoneDelegate()
{
    virtualBasePosition state;
    computation.getCurrentState(state);
    if (RIR::ORTHOENGINE::recordVirtualBasePosition(
            undoStack, state, SYSTEM::makeSharedDelegate<&gwBasePositionMain::applyState>(this)))
        followHeight();
}

void gwBasePositionMain::applyState(virtualBasePosition* state)
{
    if (!state)
        return;
    computation.restoreState(*state);
    followHeight();
}

void gwBasePositionMain::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !data)
        return;
    const bool idle = !busy();
    const bool fixedHeight = styleHasFixedHeight(computation.currentType);
    struct side
    {
        bool on;
        ORTHOENGINE::virtualBaseShapeModifier* shape;
        ORTHOENGINE::virtualBaseBorderModifier* border;
        MESH::EDITING::MANIPULATOR::arrowManipulator* height;
    };
    const side sides[2] = {
        {archShown(0) && idle, computation.upperShapeModifier.get(), computation.upperBorderModifier.get(),
         computation.upperHeightArrow.get()},
        {archShown(1) && idle, computation.lowerShapeModifier.get(), computation.lowerBorderModifier.get(),
         computation.lowerHeightArrow.get()},
    };
    for (const side& s : sides)
    {
        for (MESH::EDITING::MANIPULATOR::manipulator* m :
             {static_cast<MESH::EDITING::MANIPULATOR::manipulator*>(s.shape),
              static_cast<MESH::EDITING::MANIPULATOR::manipulator*>(s.border)})
        {
            m->enabled.setValue(s.on);
            m->visible.setValue(s.on);
        }
        s.height->enabled.setValue(s.on && !fixedHeight);
        s.height->visible.setValue(s.on && !fixedHeight);
        s.border->arrowsShown.setValue(s.on);
    }
    computation.render(context);
    auto* program = dynamic_cast<application*>(appInterface);
    MESH::EDITING::editMeshNode* previews[2] = {&computation.upperBase, &computation.lowerBase};
    for (unsigned arch = 0; arch < 2; ++arch)
        if (archShown(arch))
        {
            if (appInterface)
                appInterface->changeMeshRenderingToNormal(&data->trimmedArch[arch]);
            data->trimmedArch[arch].render(context);
        }
    for (unsigned arch = 0; arch < 2; ++arch)
        if (archShown(arch))
        {
            if (program)
                program->setBlendBaseRenderState(previews[arch]);
            previews[arch]->render(context);
        }
}
