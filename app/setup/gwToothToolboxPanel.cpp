// The tooth toolbox's panel: its widgets and value boxes from the descriptor, the handlers, the enable
// rules and the texts.
#include "app/setup/gwToothToolbox.h"

#include "app/setup/gwWizardContainerTeethPosition.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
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

const char* const descriptor = "gwToothToolbox.zui";
const std::string prefix = "gwWizardContainerTeethPosition_gwToothToolbox_";
const GUI::WIDGET_SHADOW raised = static_cast<GUI::WIDGET_SHADOW>(3);
const unsigned char BRIGHTER = 45;
const float EXPORT_WIDTH = 52.0f;
const float MAX_MOVEMENT_STEP = 0.05f;

enum TEXT : unsigned
{
    TEXT_TITLE = 570,
    TEXT_RESET = 537,
    TEXT_COLLISION = 386,
    TEXT_EXTRACT = 563,
    TEXT_RESTORE = 571,
    TEXT_PDF = 587,
    TEXT_XLS = 588,
    TEXT_MAX_MOVEMENT = 490,
    TEXT_MAX_MOVEMENT_TIP = 497,
    TEXT_IPR = 598,
};
// Caption of each movement box: one text, or two joined by " - ".
const unsigned MOVEMENT_TEXTS[gwToothToolbox::MOVEMENT_BOXES][2] = {{600, 0},   {564, 0}, {601, 0},
                                                                    {578, 579}, {568, 0}, {580, 581}};

} // namespace

// ---------------------------------------------------------------- rules

bool gwToothToolbox::ruleValue(RULE rule, const ruleInputs& in)
{
    const bool free = in.currentState == gwWizardContainerTeethPosition::TOOL_STATE && !in.busy;
    switch (rule)
    {
    case RULE_TOOTH_LIST:
        return free;
    case RULE_RESET:
        return free && in.chosen && in.lastLayerSelected && !in.extracted;
    case RULE_EXTRACT:
        // An extracted tooth stays choosable to be restored.
        return free && in.chosen && in.lastLayerSelected;
    case RULE_COLLISION:
        return free && in.chosen && !in.extracted;
    case RULE_COUNT:
        break;
    }
    return false;
}

gwToothToolbox::ruleInputs gwToothToolbox::currentRuleInputs() const
{
    ruleInputs in;
    const applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    in.currentState = states ? std::uint32_t(states->currentState.cV()) : 0u;
    in.busy = states && states->busy.cV();
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    in.chosen = getSelectedTooth(position, arch, tooth);
    if (in.chosen && wizard)
    {
        in.lastLayerSelected = wizard->tree.isLastLayerSelected(arch);
        const vsLayerDescriptor* layer = currentLayer(arch);
        in.extracted = layer && layer->isExtracted(tooth);
    }
    return in;
}

void gwToothToolbox::computeRule(void* slot)
{
    auto* rule = static_cast<ruleSlot*>(slot);
    rule->engine->setValue(ruleValue(rule->rule, currentRuleInputs()));
}

void gwToothToolbox::makeRules()
{
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!states || !wizard || !teethCombo)
        return;
    for (int r = 0; r < RULE_COUNT; ++r)
    {
        ruleSlot& slot = rules[std::size_t(r)];
        slot.rule = RULE(r);
        slot.engine.reset(new SYSTEM::engine<bool>());
        SYSTEM::engine<bool>& made = *slot.engine;
        made.addEntry("CURRENT_STATE", &states->currentState);
        made.addEntry("BUSY", &states->busy);
        made.addEntry("CurrentSelectedLayer0", &wizard->tree.selectedLayer[0]);
        made.addEntry("CurrentSelectedLayer1", &wizard->tree.selectedLayer[1]);
        made.addEntry("SelectedTooth", teethCombo->getItemSelectField());
        made.computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwToothToolbox::computeRule>(this, static_cast<void*>(&slot))));
    }
    auto follow = [](SYSTEM::field<bool>& enabled, SYSTEM::engine<bool>* rule) {
        enabled.disconnectFromAllMaster();
        enabled.connect(rule, true);
    };
    follow(teethCombo->enabled, getRule(RULE_TOOTH_LIST));
    follow(resetItem->enabled, getRule(RULE_RESET));
    follow(extractItem->enabled, getRule(RULE_EXTRACT));
    follow(collisionItem->enabled, getRule(RULE_COLLISION));
    for (gSetValue& box : movementBoxes)
        follow(box.enabled, getRule(RULE_RESET));
    follow(maxMovementBox.enabled, getRule(RULE_RESET));
    if (states->idleEngine)
        for (GUI::widget* w : {static_cast<GUI::widget*>(exportGroup), static_cast<GUI::widget*>(pdfItem),
                               static_cast<GUI::widget*>(xlsItem)})
            follow(w->enabled, states->idleEngine);
}

void gwToothToolbox::markRulesDirty()
{
    for (ruleSlot& slot : rules)
        if (slot.engine)
        {
            slot.engine->setDirty();
            // Read now, so that the widgets it masters are told.
            slot.engine->cV();
        }
}

// ---------------------------------------------------------------- building

bool gwToothToolbox::findWidgets(GUI::guiController& gui)
{
    toolbox = gui.getToolbox(prefix + "gToothToolbox");
    toothGroup = gui.getWidgetgroup(prefix + "gToothWidgetgroup");
    teethCombo = gui.getCombobox(prefix + "gTeethCombobox");
    resetItem = gui.getItem(prefix + "gToothReset");
    extractItem = gui.getItem(prefix + "gToothExtract");
    collisionItem = gui.getItem(prefix + "gToothIntersection");
    exportGroup = gui.getButtongroup(prefix + "gExport");
    pdfItem = gui.getItem(prefix + "gPdf");
    xlsItem = gui.getItem(prefix + "gXls");
    const char* rowNames[3][3] = {{"gPanelIntersection", "gLabelIntersection", "gLabelIntersectionValue"},
                                  {"gPanelIPR1", "gLabelIPR1", "gLabelIPR1Value"},
                                  {"gPanelIPR2", "gLabelIPR2", "gLabelIPR2Value"}};
    valueRow* rows[3] = {&collisionRow, &iprRows[0], &iprRows[1]};
    bool found = toolbox && toothGroup && teethCombo && resetItem && extractItem && collisionItem && exportGroup &&
                 pdfItem && xlsItem;
    for (unsigned r = 0; r < 3; ++r)
    {
        rows[r]->panel = gui.getPanel(prefix + rowNames[r][0]);
        rows[r]->caption = gui.getLabel(prefix + rowNames[r][1]);
        rows[r]->value = gui.getLabel(prefix + rowNames[r][2]);
        found = found && rows[r]->panel && rows[r]->caption && rows[r]->value;
    }
    if (!found)
        toolbox = nullptr;
    return found;
}

void gwToothToolbox::buildBoxes(GUI::guiController& gui)
{
    boxListeners.clear();
    for (unsigned i = 0; i < MOVEMENT_BOXES; ++i)
    {
        gSetValue& box = movementBoxes[i];
        if (!box.widgetInit(prefix + "gToothMovement_" + std::to_string(i) + "_", &gui, application))
            continue;
        const bool rotation = i < 3;
        const float limit = rotation ? ROTATION_LIMIT : TRANSLATION_LIMIT;
        box.valueMin.setValue(-limit);
        box.valueMax.setValue(limit);
        box.valueDefault.setValue(0.0f);
        box.valueStep.setValue(rotation ? ROTATION_STEP : TRANSLATION_STEP);
        box.setValue(0.0f, false);
        box.showSlider(false);
        boxListeners.push_back(SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwToothToolbox::onMovementValueChanged>(this, static_cast<void*>(&box)))));
        box.onValueChanged = boxListeners.back();
        toolbox->addWidget(box.panelMain);
    }
    toolbox->addSeparator(prefix + "gSeparatorValues");
    for (valueRow* row : {&collisionRow, &iprRows[0], &iprRows[1]})
        toolbox->addWidget(row->panel);
    if (maxMovementBox.widgetInit(prefix + "gToothMaxMovement", &gui, application))
    {
        maxMovementBox.showSlider(false);
        boxListeners.push_back(SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwToothToolbox::onMaxMovementChanged>(this, static_cast<void*>(&maxMovementBox)))));
        maxMovementBox.onValueChanged = boxListeners.back();
        toolbox->addWidget(maxMovementBox.panelMain);
    }
}

void gwToothToolbox::bindHandlers()
{
    using SYSTEM::INPUT::EVENT_ITEM_SELECT;
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.clear();
    handlers.bind<&gwToothToolbox::refresh>(teethCombo, EVENT_ITEM_SELECT, this);
    handlers.bind<&gwToothToolbox::onResetTooth>(resetItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwToothToolbox::onToggleExtraction>(extractItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwToothToolbox::onCollisionCheck>(collisionItem, EVENT_MOUSE_LEFT_CLICK, this);
    exportGroup->refresh();
    handlers.bind<&gwToothToolbox::onExportReport>(exportGroup, EVENT_ITEM_SELECT, this);
}

bool gwToothToolbox::widgetInit(applicationInterface* app, GUI::window* parent)
{
    application = app;
    GUI::guiController* gui = parent ? parent->getGuiController() : nullptr;
    if (!gui || !gui->openFromResource(descriptor, "zui", parent, prefix, true) || !findWidgets(*gui))
        return false;
    // A click on an entry selects it and raises the group's selection, which starts the report.
    exportGroup->notifyOnClick.setValue(true);
    exportGroup->setSkinAsItem(true);
    exportGroup->setWidth(EXPORT_WIDTH);
    exportGroup->gradient.setValue(BRIGHTER);
    for (valueRow* row : {&collisionRow, &iprRows[0], &iprRows[1]})
    {
        row->panel->setShadow(raised);
        row->panel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    }
    toolbox->gradient.setValue(BRIGHTER);
    toothGroup->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    toothGroup->setShadow(raised);
    buildBoxes(*gui);
    bindHandlers();
    makeRules();
    setGuiLanguage();
    toolbox->autosize();
    return true;
}

// ---------------------------------------------------------------- New and texts

void gwToothToolbox::onNew()
{
    if (!toolbox)
        return;
    pickedTooth = nullptr;
    refreshing = true;
    if (teethCombo)
    {
        teethCombo->clear();
        teethCombo->addItem(L"");
    }
    for (gSetValue& box : movementBoxes)
    {
        box.onNew();
        box.setValue(0.0f, true);
    }
    maxMovementBox.onNew();
    maxMovementBox.valueMin.setValue(MAX_MOVEMENT_MINIMUM);
    maxMovementBox.valueMax.setValue(maxMovementMaximum());
    maxMovementBox.valueStep.setValue(MAX_MOVEMENT_STEP);
    maxMovementBox.valueDefault.setValue(maxMovementMaximum());
    maxMovementBox.setValue(MAX_MOVEMENT_START, true);
    for (valueRow& row : iprRows)
        if (row.value)
            row.value->setCaption(std::wstring(L"0"), true);
    refreshing = false;
}

float gwToothToolbox::maxMovementMaximum() const
{
    return application && application->settings ? application->settings->ToothMaxMovement.cV() : 4.0f;
}

void gwToothToolbox::setGuiLanguage()
{
    if (!toolbox || !application)
        return;
    const auto text = [this](unsigned id) { return application->getTranslation(id); };
    toolbox->setCaption(text(TEXT_TITLE), true);
    if (!resetItem)
        return;
    resetItem->setToolTip(text(TEXT_RESET));
    collisionItem->setToolTip(text(TEXT_COLLISION));
    extractItem->setToolTip(text(TEXT_EXTRACT) + L"/" + text(TEXT_RESTORE));
    pdfItem->setCaption(text(TEXT_PDF), true);
    xlsItem->setCaption(text(TEXT_XLS), true);
    for (unsigned i = 0; i < MOVEMENT_BOXES; ++i)
    {
        std::wstring caption = text(MOVEMENT_TEXTS[i][0]);
        if (MOVEMENT_TEXTS[i][1] != 0)
            caption += L" - " + text(MOVEMENT_TEXTS[i][1]);
        movementBoxes[i].setGuiLanguage();
        movementBoxes[i].setCaption(caption);
        movementBoxes[i].setToolTip(caption);
    }
    maxMovementBox.setGuiLanguage();
    maxMovementBox.setCaption(text(TEXT_MAX_MOVEMENT));
    maxMovementBox.setToolTip(text(TEXT_MAX_MOVEMENT) + L" " + text(TEXT_MAX_MOVEMENT_TIP));
    collisionRow.caption->setCaption(text(TEXT_COLLISION), true);
    for (valueRow& row : iprRows)
        row.caption->setCaption(text(TEXT_IPR), true);
    exportGroup->refresh();
}
