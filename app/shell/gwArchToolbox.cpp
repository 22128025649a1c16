#include "app/shell/gwArchToolbox.h"

#include "app/shell/gwWizardContainerArticulator.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace RIR;
using MESH::EDITING::MANIPULATOR::globalManipulatorState;
using SYSTEM::INPUT::inputEvent;

namespace
{
const char* const descriptor = "gwArchToolbox.zui";
const char* const namePrefix = "gwWizardContainerArticulator_gwArchToolbox_";
const float EPSILON = std::numeric_limits<float>::epsilon();
enum TEXT : unsigned
{
    TEXT_RESET = 7,
    TEXT_UPPER = 145,
    TEXT_LOWER = 146,
    TEXT_NO_ARCH = 432,
    TEXT_PANEL = 570,
};
// Caption and tooltip of each value box: the turns about x, y and z, then the moves along them.
const unsigned BOX_TEXTS[gwArchToolbox::VALUE_BOXES] = {600, 564, 601, 567, 568, 569};

float zeroIfTiny(float v)
{
    return std::fabs(v) < EPSILON ? 0.0f : v;
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}
} // namespace

gwArchToolbox::gwArchToolbox(gwWizardContainerArticulator& owner) : owner(owner) {}

gwArchToolbox::~gwArchToolbox()
{
    handlers.clear();
}

bool gwArchToolbox::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

int gwArchToolbox::selectedArch() const
{
    return archCombobox ? archCombobox->getItemSelect() : ITEM_NULL;
}

bool gwArchToolbox::widgetInit(applicationInterface* application, GUI::widget* parent)
{
    appInterface = application;
    auto* gui = static_cast<GUI::guiController*>(owner.getGuiController());
    const std::string p = namePrefix;
    if (!gui || !gui->openFromResource(descriptor, "zui", dynamic_cast<GUI::window*>(parent), p, true))
        return false;
    toolbox = gui->getToolbox(p + "gArchToolbox");
    archCombobox = gui->getCombobox(p + "gArchCombobox");
    itemNull = gui->getItem(p + "gItemNull");
    itemUpper = gui->getItem(p + "gItemUpper");
    itemDown = gui->getItem(p + "gItemDown");
    buttonGroup = gui->getWidgetgroup(p + "gArchWidgetgroup");
    buttonReset = gui->getItem(p + "gReset");
    if (!toolbox || !archCombobox || !itemNull || !itemUpper || !itemDown || !buttonGroup || !buttonReset)
        return false;
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&owner.visible, true);
    buttonGroup->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    buttonGroup->setShadow(GUI::WIDGET_SHADOW(3));
    for (int i = 0; i < VALUE_BOXES; ++i)
    {
        gSetValue& box = valueBoxes[i];
        if (!box.widgetInit(p + "gToothMovement_" + std::to_string(i) + "_", gui, application))
            return false;
        // The first turn stays within a full turn; the other boxes take the distances' range and step.
        const bool firstTurn = i == 0;
        box.valueMin.setValue(firstTurn ? -359.99f : -1000000.0f);
        box.valueMax.setValue(firstTurn ? 359.99f : 1000000.0f);
        box.valueDefault.setValue(0.0f);
        box.valueStep.setValue(firstTurn ? 1.0f : 0.1f);
        box.showSlider(false);
        box.onValueChanged = SYSTEM::sharedPointer<SYSTEM::delegate>(
            new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwArchToolbox::onValueChange>(this, &box)));
        toolbox->addWidget(box.panelMain);
    }
    handlers.bind<&gwArchToolbox::onArchSelected>(archCombobox, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    handlers.bind<&gwArchToolbox::onReset>(buttonReset, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    comboRule = makeRule(false);
    boxRule = makeRule(true);
    if (comboRule && boxRule)
    {
        archCombobox->enabled.connect(comboRule.get(), true);
        buttonReset->enabled.connect(boxRule.get(), true);
        for (gSetValue& box : valueBoxes)
            box.enabled.connect(boxRule.get(), true);
    }
    setGuiLanguage();
    return true;
}

std::unique_ptr<SYSTEM::engine<bool>> gwArchToolbox::makeRule(bool needsArch)
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return nullptr;
    std::unique_ptr<SYSTEM::engine<bool>> rule(new SYSTEM::engine<bool>());
    rule->addEntry("CURRENT_STATE", &manager->currentState);
    rule->addEntry("BUSY", &manager->busy);
    rule->addEntry("SelectedTooth", archCombobox->getItemSelectField());
    rule->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate2(
        SYSTEM::delegate2::create<&gwArchToolbox::computeRule>(this, static_cast<void*>(rule.get()),
                                                               reinterpret_cast<void*>(needsArch ? 1 : 0))));
    return rule;
}

void gwArchToolbox::computeRule(void* rule, void* needsArch)
{
    applicationStateManagerInterface* manager = appInterface->stateManager;
    const bool working = manager->currentState.cV() == gwWizardContainerArticulator::TOOL_STATE && !manager->busy.cV();
    static_cast<SYSTEM::engine<bool>*>(rule)->setValue(working && (!needsArch || selectedArch() >= ITEM_UPPER));
}

void gwArchToolbox::onNew()
{
    if (!toolbox)
        return;
    for (gSetValue& box : valueBoxes)
    {
        box.onNew();
        box.setValue(0.0f, true);
        box.enabled.setValue(false);
    }
}

void gwArchToolbox::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    toolbox->setCaption(tr(TEXT_PANEL), true);
    itemUpper->setCaption(tr(TEXT_UPPER), true);
    itemDown->setCaption(tr(TEXT_LOWER), true);
    buttonReset->setToolTip(tr(TEXT_RESET));
    for (int i = 0; i < VALUE_BOXES; ++i)
    {
        valueBoxes[i].setCaption(tr(BOX_TEXTS[i]));
        valueBoxes[i].setToolTip(tr(BOX_TEXTS[i]));
        valueBoxes[i].setGuiLanguage();
    }
    panelLook::autosize(toolbox);
}

void gwArchToolbox::updateFromSelection()
{
    if (busy() || selectionGuard)
        return;
    selectionGuard = true;
    const int k = selectedArch();
    objManipulatorPositionData* record = k > ITEM_NULL ? owner.positionRecord(unsigned(k - 1), 0) : nullptr;
    if (record)
    {
        MATH::point3<float> angles, distances;
        record->placement.getCurrentEulerTransform(MESH::EDITING::MANIPULATOR::eulerAnglesConfig_t(0), angles, distances,
                                                   true, true);
        angles.setComponentsToZeroIfLessThanEpsilon(EPSILON);
        distances.setComponentsToZeroIfLessThanEpsilon(EPSILON);
        const float values[VALUE_BOXES] = {angles.x, angles.y, angles.z, distances.x, distances.y, distances.z};
        for (int i = 0; i < VALUE_BOXES; ++i)
            valueBoxes[i].setValue(values[i], true);
        owner.getManipulator().disconnectFromAll();
        owner.connectToManipulator(unsigned(k - 1), 0, false);
    }
    else
    {
        for (gSetValue& box : valueBoxes)
            box.setValue(0.0f, true);
        owner.getManipulator().disconnectFromAll();
    }
    selectionGuard = false;
}

void gwArchToolbox::onArchSelected(const inputEvent*)
{
    updateFromSelection();
}

void gwArchToolbox::onValueChange(gSetValue* box)
{
    if (!box || busy() || !box->enabled.cV() || selectionGuard)
        return;
    const int k = selectedArch();
    if (k < ITEM_UPPER)
        return;
    std::set<objPositionData*> selected;
    owner.getSelectedModels(selected);
    objPositionData* record = owner.positionRecord(unsigned(k - 1), 0);
    if (selected.size() != 1 || !record)
        return;
    const float d = zeroIfTiny(box->getValue()) - zeroIfTiny(box->getPrevValue());
    // The movement in the arch's own axes: its placement re-anchored on its frame's current cube.
    globalManipulatorState frame = record->localOrigoState;
    frame.referenceShape = frame.manipShape;
    globalManipulatorState moved = record->placement;
    moved.setNewLocalOrigoState(frame);
    if (d != 0.0f)
        switch (box - valueBoxes)
        {
        case 0: moved.rotateAboutXLocalAxis(d, true); break;
        case 1: moved.rotateAboutYLocalAxis(d, true); break;
        case 2: moved.rotateAboutZLocalAxis(d, true); break;
        case 3: moved.translateWrtXLocalAxis(d); break;
        case 4: moved.translateWrtYLocalAxis(d); break;
        default: moved.translateWrtZLocalAxis(d); break;
        }
    record->placement = moved;
    owner.workDoneDelegate();
    owner.getManipulator().updateManipulatorMatrixFromObj();
}

void gwArchToolbox::onReset(const inputEvent*)
{
    if (busy() || !appInterface)
        return;
    const int k = selectedArch();
    if (k < ITEM_UPPER)
    {
        winMainInterface* main = appInterface->getWinMainInterface();
        PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8(appInterface->getTranslation(TEXT_NO_ARCH)),
                             utf8(appInterface->getCaption()), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    owner.resetArch(unsigned(k - 1));
}
