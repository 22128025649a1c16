#include "common/wizard/gSculpt.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/separator.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"

using namespace RIR;
using namespace RIR::GUI;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

const char* const prefix = "gSculpt_";
const char* const helpFont = "ID_FONT1";

struct boxSetting
{
    const char* prefix;
    float minimum, maximum, step, byDefault;
    unsigned text;
};

const boxSetting sizeSetting = {"gSculpt_gSizeSetValue", 0.1f, 2.0f, 0.1f, 0.4f, 375};
const boxSetting amplitudeSetting = {"gSculpt_gAmplitudeSetValue", 0.005f, 0.02f, 0.001f, 0.01f, 379};
const boxSetting maxMaterialSetting = {"gSculpt_gMaxMaterialSetValue", 0.01f, 1.0f, 0.05f, 0.5f, 378};

bool buildBox(gSetValue& box, const boxSetting& s, guiController* gui, applicationInterface* app)
{
    if (!box.widgetInit(s.prefix, gui, app))
        return false;
    box.setCaptionTextHorizontalAlign(font::TAH_LEFT);
    box.valueMin.setValue(s.minimum);
    box.valueMax.setValue(s.maximum);
    box.valueStep.setValue(s.step);
    box.valueDefault.setValue(s.byDefault);
    return true;
}

void translateBox(gSetValue& box, const boxSetting& s, applicationInterface* app)
{
    box.setGuiLanguage();
    box.setCaption(app->getTranslation(s.text));
    box.setToolTip(app->getTranslation(s.text));
}

} // namespace

gSculpt::gSculpt() = default;

gSculpt::~gSculpt()
{
    dropWindowHandlers();
    handlers.clear();
}

SYSTEM::winBase* gSculpt::mainWindow() const
{
    return application ? application->getWinMainInterface() : nullptr;
}

bool gSculpt::init()
{
    const bool built = widgetsInit();
    setGuiLanguage();
    return built;
}

bool gSculpt::widgetsInit()
{
    SYSTEM::winBase* window = mainWindow();
    guiController* gui = window ? static_cast<guiController*>(window->getGuiController()) : nullptr;
    if (!gui || !application || !application->stateManager ||
        !gui->openFromResource("gSculpt.zui", "zui", nullptr, prefix, true))
        return false;
    const std::string p = prefix;
    RIR::GUI::toolbox* box = gui->getToolbox(p + "gSculptToolbox");
    toolsPanel = gui->getPanel(p + "gPanel2");
    button* add = gui->getButton(p + "gAddMaterial");
    selectButton = gui->getButton(p + "gSelect");
    smoothButton = gui->getButton(p + "gSmooth");
    smoothStepCheckbox = gui->getCheckbox(p + "gSculptCheckboxSmoothStepEnabled");
    penetrativeCheckbox = gui->getCheckbox(p + "gSculptCheckboxSmoothPenetrativeEnabled");
    separator0 = gui->getSeparator(p + "gSculptSeparator0");
    minMaxCheckbox = gui->getCheckbox(p + "gSculptCheckboxAddMaterialMinMaxEnabled");
    separator1 = gui->getSeparator(p + "gSculptSeparator1");
    undoRedoPanel = gui->getPanel(p + "gSculptPanelUndoRedo");
    undoItem = gui->getItem(p + "gSculptUndo");
    redoItem = gui->getItem(p + "gSculptRedo");
    helpTextedit = gui->getTextedit(p + "gTextedit");
    if (!box || !toolsPanel || !add || !selectButton || !smoothButton || !smoothStepCheckbox ||
        !penetrativeCheckbox || !separator0 || !minMaxCheckbox || !separator1 || !undoRedoPanel || !undoItem ||
        !redoItem || !helpTextedit)
        return false;

    box->gradient.setValue(45);
    add->visible.connect(&addToolAvailable, true);
    smoothButton->visible.connect(&smoothToolAvailable, true);
    selectButton->visible.connect(&selectToolAvailable, true);

    helpTextedit->setHeight(90);
    helpText = panelLook::attachHelpText(gui, helpTextedit);
    if (!helpText)
        return false;
    toolsPanel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    toolsPanel->setHeight(add->getHeight() + 4);
    toolsPanel->setShadow(WIDGET_SHADOW(3));
    undoRedoPanel->visible.connect(&undoAvailable, true);

    brush.clampToReference.setValue(true);
    brush.useFalloff.connect(&smoothStepCheckbox->checked, true);
    brush.smoothPenetrative.connect(&penetrativeCheckbox->checked, true);
    brush.recordUndo.connect(&undoAvailable, true);

    for (button* tool : {add, selectButton, smoothButton})
        handlers.bind<&gSculpt::onComboTools>(tool, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gSculpt::onAddMaterialMinMaxEnabled>(minMaxCheckbox, SYSTEM::INPUT::EVENT_CHECKED, this);
    handlers.bind<&gSculpt::onAddMaterialMinMaxEnabled>(minMaxCheckbox, SYSTEM::INPUT::EVENT_UNCHECKED, this);
    amplitudeBox.onValueChanged = SYSTEM::makeSharedDelegate<&gSculpt::onAmplitudeChange>(this);
    sizeBox.onValueChanged = SYSTEM::makeSharedDelegate<&gSculpt::onBrushSizeChange>(this);
    maxMaterialBox.onValueChanged = SYSTEM::makeSharedDelegate<&gSculpt::onBrushMaxMaterialChange>(this);
    for (item* history : {undoItem, redoItem})
        handlers.bind<&gSculpt::onUndoRedo>(history, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);

    brush.enabled.setValue(false);
    brush.clearManipWith();
    brush.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    brush.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_RIGHT);
    brush.updateRenderCache.setValue(false);
    brush.directionMode.setValue(sculptModifier::SCULPT_DIRECTION_AREA_NORMAL);
    brush.smoothFactor.setValue(0.25f);
    brush.operation = sculptModifier::SCULPT_ADD_REMOVE;
    brush.updateRenderCache.setValue(true);
    brush.invertOperation = 0;
    brush.onManipulationStep = SYSTEM::makeSharedDelegate<&gSculpt::workPartialDoneSculpDelegate>(this);
    brush.onManipulationEnd = SYSTEM::makeSharedDelegate<&gSculpt::workDoneSculpDelegate>(this);
    brush.undoRedoDelegate = SYSTEM::makeSharedDelegate<&gSculpt::undoRedoSculpDelegate>(this);

    if (!buildBox(sizeBox, sizeSetting, gui, application) || !buildBox(amplitudeBox, amplitudeSetting, gui, application) ||
        !buildBox(maxMaterialBox, maxMaterialSetting, gui, application))
        return false;
    widget* column = smoothStepCheckbox->getParent();
    sizeBox.panelMain->connectBefore(column, smoothStepCheckbox, true);
    amplitudeBox.panelMain->connectAfter(column, sizeBox.panelMain, true);
    maxMaterialBox.panelMain->connectAfter(column, minMaxCheckbox, true);
    toolbox = box;
    addButton = add;
    for (auto [b, s] : {std::pair<gSetValue*, const boxSetting*>{&sizeBox, &sizeSetting},
                        {&amplitudeBox, &amplitudeSetting},
                        {&maxMaterialBox, &maxMaterialSetting}})
        b->setValue(s->byDefault, true);

    widgetsEngineInit();
    onNew();
    return true;
}

void gSculpt::setGuiLanguage()
{
    if (!toolbox || !application)
        return;
    auto text = [this](unsigned id) { return application->getTranslation(id); };
    toolbox->setCaption(text(372), true);
    addButton->setCaption(text(401), true);
    addButton->setToolTip(text(373));
    selectButton->setCaption(text(219), true);
    smoothButton->setCaption(text(402), true);
    smoothButton->setToolTip(text(374));
    smoothStepCheckbox->setCaption(text(376), true);
    penetrativeCheckbox->setCaption(text(595), true);
    minMaxCheckbox->setCaption(text(377), true);
    translateBox(sizeBox, sizeSetting, application);
    translateBox(amplitudeBox, amplitudeSetting, application);
    translateBox(maxMaterialBox, maxMaterialSetting, application);
    undoItem->setToolTip(text(5));
    redoItem->setToolTip(text(6));
    undoItem->refresh();
    redoItem->refresh();
    panelLook::autosize(toolbox);
}

void gSculpt::onNew()
{
    if (!addButton)
        return;
    if (smoothToolAvailable.cV())
        setSmoothTool();
    else if (addToolAvailable.cV())
        setAddRemoveTool();
    else if (selectToolAvailable.cV())
        setSelectTool();
    smoothStepCheckbox->checked.setValue(true);
    penetrativeCheckbox->checked.setValue(true);
    minMaxCheckbox->checked.setValue(false);
    onAddMaterialMinMaxEnabled(nullptr);
}

void gSculpt::setAddRemoveTool()
{
    chooseTool(addButton);
}

void gSculpt::setSelectTool()
{
    chooseTool(selectButton);
}

void gSculpt::setSmoothTool()
{
    chooseTool(smoothButton);
}

void gSculpt::chooseTool(widget* chosen)
{
    const inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, chosen, nullptr);
    onComboTools(&click);
}

void gSculpt::setVisibleMaterialMinMax(bool visible)
{
    if (!toolbox)
        return;
    separator0->visible.setValue(visible);
    minMaxCheckbox->visible.setValue(visible);
    maxMaterialBox.panelMain->visible.setValue(visible);
    panelLook::autosize(toolbox);
}

gSculpt::sculptModifier::SCULPT_OPERATION_TYPE gSculpt::getCurrentOP() const
{
    if (smoothButton && smoothButton->checked.cV())
        return sculptModifier::SCULPT_SMOOTH;
    if (addButton && addButton->checked.cV())
        return sculptModifier::SCULPT_ADD_REMOVE;
    return sculptModifier::SCULPT_SELECT_FACES;
}

void gSculpt::onComboTools(const inputEvent* e)
{
    if (comboGuard || !addButton || !selectButton || !smoothButton)
        return;
    comboGuard = true;
    for (button* tool : {addButton, selectButton, smoothButton})
        tool->checked.setValue(false);
    for (button* tool : {addButton, selectButton, smoothButton})
        if (e && e->widget == tool)
            tool->checked.setValue(true);

    gSetValue& amplitude = amplitudeBox;
    unsigned help = 0;
    if (addButton->checked.cV())
    {
        brush.operation = sculptModifier::SCULPT_ADD_REMOVE;
        amplitude.panelMain->visible.setValue(true);
        amplitude.enabled.setValue(true);
        smoothStepCheckbox->visible.setValue(true);
        penetrativeCheckbox->visible.setValue(false);
        separator0->visible.setValue(true);
        minMaxCheckbox->visible.setValue(true);
        minMaxCheckbox->enabled.setValue(true);
        maxMaterialBox.enabled.setValue(minMaxCheckbox->checked.cV());
        maxMaterialBox.panelMain->visible.setValue(true);
        help = 403;
    }
    else if (smoothButton->checked.cV())
    {
        brush.operation = sculptModifier::SCULPT_SMOOTH;
        amplitude.panelMain->visible.setValue(true);
        amplitude.enabled.setValue(true);
        smoothStepCheckbox->visible.setValue(true);
        penetrativeCheckbox->visible.setValue(true);
        separator0->visible.setValue(false);
        minMaxCheckbox->visible.setValue(false);
        minMaxCheckbox->enabled.setValue(false);
        maxMaterialBox.panelMain->visible.setValue(false);
        maxMaterialBox.enabled.setValue(false);
        help = 404;
    }
    else if (selectButton->checked.cV())
    {
        brush.operation = sculptModifier::SCULPT_SELECT_FACES;
        amplitude.panelMain->visible.setValue(false);
        for (checkbox* c : {smoothStepCheckbox, penetrativeCheckbox, minMaxCheckbox})
            c->visible.setValue(false);
        separator0->visible.setValue(false);
        maxMaterialBox.panelMain->visible.setValue(false);
        help = 463;
    }
    if (help != 0)
        showHelp(help);
    panelLook::autosize(toolbox);
    onWinMouseLeftDown(nullptr);
    comboGuard = false;
}

void gSculpt::showHelp(unsigned textId)
{
    if (!helpText || !application)
        return;
    const CORE::color black(0, 0, 0, 255);
    helpText->clearCaption();
    helpText->appendLine(font::TAH_CENTER);
    helpText->append(application->getTranslation(textId), black, helpFont);
    helpText->appendLine(font::TAH_CENTER);
    helpText->append(application->getTranslation(493), black, helpFont);
    helpText->refresh();
    helpTextedit->refresh();
}
