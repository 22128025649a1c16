#include "app/shell/gwMeasuresTeeth.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwWizardContainerTMS.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/panelLook.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/geometry/distance.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/layout.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"

#include <cstdio>
#include <sstream>

using namespace RIR;
using RIR::MESH::EDITING::MODIFIER::polylineArrayUndoRedoRecord;
using RIR::SYSTEM::INPUT::inputEvent;
using point3 = MATH::point3<float>;

namespace
{

const char* const prefix = "teethMeasures_";
const char* const SAMPLE = "RES_ORTHO_TEETH_MEASURES";
enum TEXT : unsigned
{
    TEXT_CANCEL = 2,
    TEXT_UNDO = 5,
    TEXT_REDO = 6,
    TEXT_CLEAR = 7,
    TEXT_HELP = 55,
    TEXT_CHART = 70,
    TEXT_DUPLICATE = 71,
    TEXT_TOTAL = 98,
    TEXT_MEAN = 99,
    TEXT_TOOLBOX = 339,
    TEXT_DESCRIPTION = 1235,
    TEXT_MEASURED_TWICE = 341,
    TEXT_SHOW_LABELS = 489,
    TEXT_BOLTON = 542,
    TEXT_OVERALL = 543,
    TEXT_ANTERIOR = 544,
};
const float HELP_HEIGHT = 64.0f;
const float SELECTOR_WIDTH = 130.0f;
const float VIEW_DISTANCE = 3.0f;
const float LABEL_MARGIN = 10.0f;
const float LABEL_GAP = 20.0f;
const unsigned long WORK_STATE = 0;

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

std::wstring widened(const char* text)
{
    std::wstring out;
    GUI::convertUtf8ToUnicode(text, out);
    return out;
}

std::wstring formatted(const char* format, float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, double(value));
    return widened(buffer);
}

// The default formatting of a wide text stream: up to six significant digits.
std::wstring plain(double value)
{
    std::wostringstream out;
    out << value;
    return out.str();
}

} // namespace

const CORE::color gwMeasuresTeeth::UNMEASURED(255, 255, 255, 255);
const CORE::color gwMeasuresTeeth::MEASURED(179, 209, 237, 255);
const CORE::color gwMeasuresTeeth::DUPLICATE(255, 64, 64, 255);

float toothWidth(const MESH::EDITING::MODIFIER::polylineDescriptor& measure)
{
    if (measure.controlPoints.size() != 2)
        return 0.0f;
    return MATH::distance<float>::point3Point3(measure.controlPoints[0].position,
                                               measure.controlPoints[1].position);
}

double boltonRatio(const std::array<float, 16>& upper, const std::array<float, 16>& lower, unsigned first,
                   unsigned last)
{
    double up = 0.0, down = 0.0;
    for (unsigned t = first; t <= last && t < 16; ++t)
    {
        up += upper[t];
        down += lower[t];
    }
    return up == 0.0 ? 0.0 : down / up * 100.0;
}

gwMeasuresTeeth::gwMeasuresTeeth(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), slotPolylines(SLOTS)
{
}

gwMeasuresTeeth::~gwMeasuresTeeth()
{
    for (unsigned k = 0; k < SLOTS; ++k)
        if (k < pickListeners.size())
            toothModifiers[k].highlighted.removeEventOnChangeValue(pickListeners[k]);
    handlers.clear();
    // The snapshots and the editors name the arch meshes; the editors let their lines go first.
    for (unsigned k = SLOTS; k-- > 0;)
        toothModifiers[k].set(nullptr);
    undoStack.clear();
}

std::wstring gwMeasuresTeeth::tr(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

orthoWorkSheet* gwMeasuresTeeth::openCase() const
{
    return openOrthoCase(appInterface);
}

orthoModelSet* gwMeasuresTeeth::currentSet() const
{
    orthoWorkSheet* sheet = openCase();
    return sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
}

unsigned long gwMeasuresTeeth::shownArch() const
{
    const orthoWorkSheet* sheet = openCase();
    const unsigned long mode = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_UPPER;
    return mode == workSheet::CROWN_SET_LOWER ? workSheet::CROWN_SET_LOWER : workSheet::CROWN_SET_UPPER;
}

unsigned gwMeasuresTeeth::selectedTooth(unsigned k) const
{
    const int chosen = toothSelectors[k] ? toothSelectors[k]->getItemSelect() : 0;
    return chosen < 0 || chosen > int(DROP_ITEM) ? 0u : unsigned(chosen);
}

bool gwMeasuresTeeth::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("teethMeasures.zui", "zui", nullptr, p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    commandGroup = gui->getWidgetgroup(p + "gWidgetgroupCmd");
    buttonClear = gui->getItem(p + "gClear");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    buttonShowLabels = gui->getItem(p + "gItemShowHideLabel");
    if (!toolbox || !commandGroup || !buttonClear || !buttonUndo || !buttonRedo || !buttonShowLabels)
        return false;

    auto* self = static_cast<GUI::window*>(this);
    using L = GUI::layout;
    for (unsigned i = 0; i < infoLabels.size(); ++i)
    {
        GUI::label* label = gui->addLabel(self);
        if (!label)
            return false;
        label->setIdFont("ID_FONT1_BOLD", false);
        const float below = i == 0 ? 0.0f : infoLabels[0]->getHeight() + LABEL_GAP;
        label->layout.place(L::HA_LEFT, LABEL_MARGIN, L::VA_TOP, -LABEL_MARGIN - below);
        label->setRedirect(self);
        infoLabels[i] = label;
    }
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(OWN_STATE);
        if (main->toolboxTeeth)
            main->toolboxTeeth->addVisibleState(OWN_STATE);
    }

    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwMeasuresTeeth::onClear>(buttonClear, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwMeasuresTeeth::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwMeasuresTeeth::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwMeasuresTeeth::onShowHideLabels>(buttonShowLabels, EVENT_MOUSE_LEFT_CLICK, this);

    pressHandler = SYSTEM::INPUT::inputEventDelegate::create<&gwMeasuresTeeth::onPress>(this, nullptr);
    registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, pressHandler);
    // Two points per tooth, each clicked onto the arch and dragged along it.
    pickListeners.clear();
    for (pointModifier& m : toothModifiers)
    {
        m.enabled.setValue(true);
        m.clearManipWith();
        m.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
        m.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
        m.registerCallbacks(this);
        m.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwMeasuresTeeth::onMeasureEdited>(this);
        m.displayFlags.clearFlag(pointModifier::DRAW_CURVE);
        m.markerRadius.setValue(0.25f);
        m.maxControlPoints.setValue(2u);
        m.addOnSingleClick.setValue(true);
        m.freehandDrawing.setValue(false);
        m.closed.setValue(false);
        m.extendAtStart.setValue(false);
        m.extendAtEnd.setValue(true);
        pickListeners.push_back(SYSTEM::makeSharedDelegate<&gwMeasuresTeeth::onToothPointPicked>(this));
        m.highlighted.registerEventOnChangeValue(pickListeners.back());
    }

    for (unsigned k = 0; k < SLOTS; ++k)
    {
        GUI::combobox* selector = gui->addCombobox(self);
        if (!selector)
            return false;
        for (unsigned t = 0; t <= DROP_ITEM; ++t)
        {
            GUI::item* entry = gui->addItem();
            if (!entry)
                return false;
            entry->setItemIcon(t < DROP_ITEM ? "RES_TOOTH_1_16" : "RES_CANCEL16");
            entry->userDouble = double(t);
            selector->addItem(entry, false);
            selectorItems[k][t] = entry;
        }
        selector->setItemSelect(0, false);
        selector->visible.setValue(false);
        handlers.bind<&gwMeasuresTeeth::onToothSelected>(selector, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
        toothSelectors[k] = selector;
    }
    if (!widgetsEngineInit())
        return false;
    setGuiLanguage();
    onNew();
    return true;
}

bool gwMeasuresTeeth::widgetsEngineInit()
{
    return rules.bind(appInterface ? appInterface->stateManager : nullptr, OWN_STATE, &visible,
                      &buttonUndo->enabled, &buttonRedo->enabled, undoStack);
}

void gwMeasuresTeeth::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    toolbox->setCaption(tr(TEXT_TOOLBOX), true);
    buttonClear->setToolTip(tr(TEXT_CLEAR));
    buttonUndo->setToolTip(tr(TEXT_UNDO));
    buttonRedo->setToolTip(tr(TEXT_REDO));
    buttonShowLabels->setToolTip(tr(TEXT_SHOW_LABELS));
    panelLook::autosize(toolbox);
    toolbox->refresh();
    if (winMainInterface* main = appInterface->getWinMainInterface())
    {
        if (main->toolboxHelp)
            main->toolboxHelp->setGuiLanguage(HELP_HEIGHT, tr(TEXT_HELP), tr(TEXT_DESCRIPTION), true);
        if (main->toolboxTeeth)
            main->toolboxTeeth->setGuiLanguage(tr(TEXT_CHART));
    }
    if (orthoWorkSheet* sheet = openCase())
        sheet->crownSet.setValue(shownArch());
    onMeasureChanged();
}

void gwMeasuresTeeth::draw()
{
    frameShownArches(*this, appInterface);
    gwAppWindowInterface::draw();
}

void gwMeasuresTeeth::show()
{
    gwAppWindowInterface::show();
    onNew();
    const unsigned long arch = shownArch();
    orthoModelSet* set = currentSet();
    const std::vector<polylineDescriptor>* stored =
        set ? set->teethMeasures.measures(unsigned(arch)) : nullptr;
    MESH::EDITING::editMeshNode* mesh = set ? set->getMesh(unsigned(arch), true) : nullptr;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        pointModifier& m = toothModifiers[k];
        m.clear();
        slotPolylines[k] = stored && k < stored->size() ? (*stored)[k] : polylineDescriptor();
        if (slotPolylines[k].meshes.empty() && mesh)
            slotPolylines[k].meshes.push_back(mesh);
        slotPolylines[k].updateControlPoint();
        m.set(&slotPolylines[k]);
        m.firstPointColor.setValue(CORE::color(0, 255, 0, 255));
        m.firstPointSelectedColor.setValue(CORE::color(0, 255, 0, 255));
        m.testOcclusion.setValue(false);
        m.maskHiddenPoints.setValue(false);
        m.enabled.setValue(complete(k));
        if (complete(k) && toothSelectors[k])
            toothSelectors[k]->setItemSelect(int(k), false);
    }
    onTrackBallReset(nullptr);
    if (trackball)
        setViewToCameraState(arch == workSheet::CROWN_SET_UPPER ? CAM_VIEW_BOTTOM : CAM_VIEW_TOP, trackball,
                             VIEW_DISTANCE);
    showStepPanels(*this, toolbox, appInterface, SAMPLE);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxTeeth && main->toolboxTeeth->toolbox)
        guiToolbox.push_back(main->toolboxTeeth->toolbox);
    if (container)
        container->refreshColumn();
    onMeasureEdited();
}

void gwMeasuresTeeth::onNew()
{
    pendingSlot = NO_SLOT;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        toothModifiers[k].clear();
        slotPolylines[k].clear();
        toothModifiers[k].set(&slotPolylines[k]);
        toothModifiers[k].enabled.setValue(false);
    }
    undoStack.clear();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxTeeth)
        main->toolboxTeeth->onNew();
    if (buttonShowLabels)
        buttonShowLabels->setItemSelect();
    setGuiLanguage();
}

void gwMeasuresTeeth::onLastMileRender()
{
    if (!transformState || !drawShownArches(*this, appInterface, transformState->world().cV()))
        return;
    placeToothLabels();
    openPendingMeasure();
}

void gwMeasuresTeeth::openPendingMeasure()
{
    if (pendingSlot >= SLOTS)
        return;
    const unsigned k = pendingSlot;
    pendingSlot = NO_SLOT;
    const int highest = highestMeasuredTooth();
    toothModifiers[k].enabled.setValue(true);
    if (toothSelectors[k])
        toothSelectors[k]->setItemSelect(highest == int(SLOTS) - 1 ? 0 : highest + 1, true);
}

void gwMeasuresTeeth::onPress(const inputEvent*)
{
    openPendingMeasure();
}

void gwMeasuresTeeth::placeToothLabels()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    const bool labelsShown = buttonShowLabels && buttonShowLabels->isSelected();
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        toothModifiers[k].render(context);
        GUI::combobox* selector = toothSelectors[k];
        if (!selector)
            continue;
        selector->visible.setValue(false);
        if (!complete(k) || !toothModifiers[k].isVisible() || !context || !context->renderer)
            continue;
        point3 a(0.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 0.0f);
        context->renderer->project(slotPolylines[k].controlPoints[0].position, a);
        context->renderer->project(slotPolylines[k].controlPoints[1].position, b);
        const point3 m = (a + b) * 0.5f;
        selector->setPosition(m.x - selector->getWidth() * 0.5f, m.y - selector->getHeight() * 0.5f);
        selector->visible.setValue(labelsShown);
    }
}

void gwMeasuresTeeth::onToothSelected(const inputEvent* event)
{
    unsigned k = 0;
    for (unsigned i = 0; i < SLOTS; ++i)
        if (event && toothSelectors[i] && event->widget == toothSelectors[i])
            k = i;
    updateMeasure(k);
    onMeasureChanged();
}

void gwMeasuresTeeth::onMeasureEdited()
{
    onMeasureChanged();
    recordMeasures();
}

void gwMeasuresTeeth::onMeasureChanged()
{
    for (unsigned k = 0; k < SLOTS; ++k)
        updateMeasure(k);
    std::vector<unsigned> counts;
    countToothAssignments(counts);
    updateTeethChart(counts);
}

void gwMeasuresTeeth::dropMeasure(unsigned k)
{
    toothModifiers[k].clear();
    slotPolylines[k].controlPoints.clear();
    slotPolylines[k].currentControlPoint.setValue(pointModifier::NONE);
    toothModifiers[k].set(&slotPolylines[k]);
    toothModifiers[k].enabled.setValue(false);
}

void gwMeasuresTeeth::updateMeasure(unsigned k)
{
    GUI::combobox* selector = k < SLOTS ? toothSelectors[k] : nullptr;
    if (!selector)
        return;
    if (selectedTooth(k) == DROP_ITEM)
        dropMeasure(k);
    const unsigned open = firstIncompleteMeasure();
    if (open != NO_SLOT && toothSelectors[open])
    {
        const int highest = highestMeasuredTooth();
        const int proposed = highest == int(SLOTS) - 1 ? 0 : highest + 1;
        if (toothSelectors[open]->getItemSelect() != proposed)
            toothSelectors[open]->setItemSelect(proposed, false);
    }
    const std::wstring width = formatted("%3.2f", toothWidth(slotPolylines[k]));
    const orthoWorkSheet* sheet = openCase();
    for (unsigned t = 0; t < SLOTS; ++t)
    {
        const unsigned number = sheet ? sheet->getCrownNumber(t) : t;
        selectorItems[k][t]->setCaption(std::to_wstring(number) + L" - " + width + L" mm", false);
    }
    selectorItems[k][DROP_ITEM]->setCaption(tr(TEXT_CANCEL), false);
    selector->setItemSelect(selector->getItemSelect(), false);
    selector->setWidth(SELECTOR_WIDTH);

    pendingSlot = NO_SLOT;
    if (firstIncompleteMeasure() == NO_SLOT)
        for (unsigned i = 0; i < SLOTS && pendingSlot == NO_SLOT; ++i)
            if (!inUse(i))
                pendingSlot = i;
}

void gwMeasuresTeeth::updateTeethChart(const std::vector<unsigned>& counts)
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    const orthoModelSet* set = currentSet();
    const unsigned long edited = shownArch();
    const unsigned long numeration =
        appInterface && appInterface->settings ? appInterface->settings->CrownNumeration.cV() : 0ul;
    for (unsigned long arch = 0; arch < 2; ++arch)
    {
        std::array<float, SLOTS>& widths = chartWidths[arch];
        widths.fill(0.0f);
        if (chart)
        {
            chart->setToothColor(arch, UNMEASURED);
            chart->setToothToolTip(arch, L"");
        }
        const std::vector<polylineDescriptor>* stored =
            set ? set->teethMeasures.measures(unsigned(arch)) : nullptr;
        double total = 0.0;
        unsigned entered = 0;
        for (unsigned k = 0; k < SLOTS; ++k)
        {
            const bool isEdited = arch == edited;
            const unsigned tooth = isEdited ? selectedTooth(k) : k;
            if (tooth >= SLOTS)
                continue;
            float width = 0.0f;
            if (isEdited)
                width = inUse(k) ? toothWidth(slotPolylines[k]) : 0.0f;
            else if (stored && k < stored->size())
                width = toothWidth((*stored)[k]);
            if (width == 0.0f)
                continue;
            if (isEdited && (tooth >= counts.size() || counts[tooth] != 1))
            {
                if (chart)
                {
                    chart->setToothColor(arch, tooth, DUPLICATE);
                    chart->setToothToolTip(arch, tooth, tr(TEXT_DUPLICATE));
                }
                continue;
            }
            widths[tooth] = width;
            total += width;
            ++entered;
            if (chart)
            {
                chart->setToothColor(arch, tooth, MEASURED);
                chart->setToothToolTip(arch, tooth,
                                       std::to_wstring(workSheet::getCrownNumber(arch, numeration, tooth)) +
                                           L" - " + formatted("%3.3f", width) + L" mm");
            }
        }
        if (chart)
        {
            const double mean = entered ? total / entered : 0.0;
            chart->setLabel(arch, 0, tr(TEXT_MEAN) + L": " + plain(mean) + L" mm");
            chart->setLabel(arch, 1, tr(TEXT_TOTAL) + L": " + plain(total) + L" mm");
        }
    }
    overallRatio = boltonRatio(chartWidths[0], chartWidths[1], OVERALL_FIRST, OVERALL_LAST);
    anteriorRatio = boltonRatio(chartWidths[0], chartWidths[1], ANTERIOR_FIRST, ANTERIOR_LAST);
    if (infoLabels[0] && infoLabels[1])
    {
        infoLabels[0]->setCaptionAutosize(
            tr(TEXT_BOLTON) + L" - " + tr(TEXT_OVERALL) + L" " + plain(overallRatio), false);
        infoLabels[1]->setCaptionAutosize(
            tr(TEXT_BOLTON) + L" - " + tr(TEXT_ANTERIOR) + L" " + plain(anteriorRatio), false);
    }
}

bool gwMeasuresTeeth::countToothAssignments(std::vector<unsigned>& counts) const
{
    counts.assign(SLOTS, 0u);
    bool single = true;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        const unsigned tooth = selectedTooth(k);
        if (inUse(k) && complete(k) && tooth < SLOTS && ++counts[tooth] >= 2)
            single = false;
    }
    return single;
}

unsigned gwMeasuresTeeth::firstIncompleteMeasure() const
{
    for (unsigned k = 0; k < SLOTS; ++k)
        if (inUse(k) && !complete(k))
            return k;
    return NO_SLOT;
}

int gwMeasuresTeeth::highestMeasuredTooth() const
{
    int highest = -1;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        const unsigned tooth = selectedTooth(k);
        if (inUse(k) && complete(k) && tooth<SLOTS&& int(tooth)> highest)
            highest = int(tooth);
    }
    return highest;
}

void gwMeasuresTeeth::onNext(const inputEvent*)
{
    std::vector<unsigned> counts;
    if (!countToothAssignments(counts))
    {
        winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
        PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8(tr(TEXT_MEASURED_TWICE)),
                             utf8(appInterface ? appInterface->getCaption() : std::wstring()),
                             PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    orthoModelSet* set = currentSet();
    std::vector<polylineDescriptor>* stored =
        set ? set->teethMeasures.measures(unsigned(shownArch())) : nullptr;
    if (stored)
    {
        stored->assign(SLOTS, polylineDescriptor());
        for (unsigned k = 0; k < SLOTS; ++k)
        {
            if (slotPolylines[k].controlPoints.size() == 1)
            {
                slotPolylines[k].controlPoints.clear();
                slotPolylines[k].currentControlPoint.setValue(pointModifier::NONE);
            }
            const unsigned tooth = selectedTooth(k);
            if (inUse(k) && complete(k) && tooth < SLOTS)
                (*stored)[tooth] = slotPolylines[k];
        }
    }
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}

void gwMeasuresTeeth::onUndo(const inputEvent*)
{
    undoStack.undo();
}

void gwMeasuresTeeth::onRedo(const inputEvent*)
{
    undoStack.redo();
}

void gwMeasuresTeeth::recordMeasures()
{
    if (const auto* top = dynamic_cast<const polylineArrayUndoRedoRecord*>(undoStack.top()))
    {
        bool same = true;
        for (unsigned k = 0; k < SLOTS && same; ++k)
        {
            const std::vector<polylineDescriptor::polylineControlPoint>& before =
                top->getPolyline(k).controlPoints;
            const std::vector<polylineDescriptor::polylineControlPoint>& now = slotPolylines[k].controlPoints;
            same = before.size() == now.size();
            for (std::size_t i = 0; i < before.size() && same; ++i)
                same = before[i].position == now[i].position;
        }
        if (same)
            return;
    }
    const auto apply = SYSTEM::sharedPointer<SYSTEM::delegate>(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwMeasuresTeeth::applyMeasures>(this, nullptr)));
    undoStack.push(new polylineArrayUndoRedoRecord(slotPolylines, apply, apply));
}

void gwMeasuresTeeth::applyMeasures(void* record)
{
    const auto* snapshot = static_cast<const std::vector<polylineDescriptor>*>(record);
    if (!snapshot || snapshot->size() != SLOTS)
        return;
    // A measure with points is in use again; an empty one opens anew when it is the next free one.
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        toothModifiers[k].clear();
        slotPolylines[k] = (*snapshot)[k];
        toothModifiers[k].set(&slotPolylines[k]);
        toothModifiers[k].enabled.setValue(!slotPolylines[k].controlPoints.empty());
    }
    onMeasureChanged();
}

void gwMeasuresTeeth::onClear(const inputEvent*)
{
    onNew();
    orthoModelSet* set = currentSet();
    MESH::EDITING::editMeshNode* mesh = set ? set->getMesh(unsigned(shownArch()), true) : nullptr;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        if (slotPolylines[k].meshes.empty() && mesh)
            slotPolylines[k].meshes.push_back(mesh);
        toothModifiers[k].set(&slotPolylines[k]);
        toothModifiers[k].enabled.setValue(complete(k));
        if (complete(k) && toothSelectors[k])
            toothSelectors[k]->setItemSelect(int(k), true);
    }
    onMeasureEdited();
}

void gwMeasuresTeeth::onShowHideLabels(const inputEvent*)
{
    if (!buttonShowLabels)
        return;
    if (buttonShowLabels->isSelected())
        buttonShowLabels->setItemDeSelect();
    else
        buttonShowLabels->setItemSelect();
}

void gwMeasuresTeeth::onToothPointPicked()
{
    bool held = false;
    for (const pointModifier& m : toothModifiers)
        held = held || (m.highlighted.cV() && m.isVisible());
    if (trackball)
        trackball->enabled.setValue(!held);
}
