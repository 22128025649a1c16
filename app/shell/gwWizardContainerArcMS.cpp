#include "app/shell/gwWizardContainerArcMS.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"

#include <sstream>

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

const char* const prefix = "arcMeasures_";
const char* const SAMPLE = "RES_ORTHO_ARCH_MEASURES_SAMPLE";
// Translation ids: Undo, Redo and Clear, the help title, the length caption and the toolbox.
enum TEXT : unsigned
{
    TEXT_UNDO = 5,
    TEXT_REDO = 6,
    TEXT_CLEAR = 7,
    TEXT_HELP = 55,
    TEXT_LENGTH = 98,
    TEXT_TOOLBOX = 342,
};
const unsigned long WORK_STATE = 0;
const float VIEW_DISTANCE = 3.0f;
const float COMMAND_WIDTH_MIN = 296.0f;
const float COMMAND_WIDTH_MAX = 400.0f;

} // namespace

// ---------------------------------------------------------------- the step

gwMeasuresArc::gwMeasuresArc(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwMeasuresArc::~gwMeasuresArc()
{
    pointModifier.highlighted.removeEventOnChangeValue(pickListener);
    handlers.clear();
    // The records' snapshots name the arch meshes; the editor lets the line go first.
    pointModifier.set(nullptr);
    undoStack.clear();
}

orthoWorkSheet* gwMeasuresArc::openCase() const
{
    return openOrthoCase(appInterface);
}

unsigned long gwMeasuresArc::shownArch() const
{
    const orthoWorkSheet* sheet = openCase();
    return sheet && sheet->showModelMode.cV() == workSheet::CROWN_SET_UPPER ? workSheet::CROWN_SET_UPPER
                                                                           : workSheet::CROWN_SET_LOWER;
}

bool gwMeasuresArc::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("arcMeasures.zui", "zui", nullptr, p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    commandGroup = gui->getWidgetgroup(p + "gWidgetgroupCommand");
    buttonClear = gui->getItem(p + "gClear");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    lengthLabel = gui->getLabel(p + "gLabelLenght");
    if (!toolbox || !commandGroup || !buttonClear || !buttonUndo || !buttonRedo || !lengthLabel)
        return false;
    commandGroup->setShadow(GUI::WIDGET_SHADOW(3));
    toolbox->visible.connect(&visible, true);

    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwMeasuresArc::onClear>(buttonClear, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwMeasuresArc::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwMeasuresArc::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(OWN_STATE);

    // An arch line may run along every tooth: no limit on its points.
    setUpArchLineEditor(pointModifier, *this, RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier::NONE);
    pointModifier.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwMeasuresArc::recordPolyline>(this);
    pickListener = SYSTEM::makeSharedDelegate<&gwMeasuresArc::onPointPicked>(this);
    pointModifier.highlighted.registerEventOnChangeValue(pickListener);
    return widgetsEngineInit();
}

bool gwMeasuresArc::widgetsEngineInit()
{
    rules.bind(appInterface ? appInterface->stateManager : nullptr, OWN_STATE, &visible, &buttonUndo->enabled,
               &buttonRedo->enabled, undoStack);
    return true;
}

void gwMeasuresArc::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    toolbox->setCaption(tr(TEXT_TOOLBOX), true);
    buttonClear->setToolTip(tr(TEXT_CLEAR));
    buttonUndo->setToolTip(tr(TEXT_UNDO));
    buttonRedo->setToolTip(tr(TEXT_REDO));
    panelLook::autosize(toolbox);
    toolbox->refresh();
    winMainInterface* main = appInterface->getWinMainInterface();
    if (main && main->toolboxHelp)
        main->toolboxHelp->setGuiLanguage(0.0f, tr(TEXT_HELP), std::wstring(), true);
}

void gwMeasuresArc::draw()
{
    frameShownArches(*this, appInterface);
    gwAppWindowInterface::draw();
}

void gwMeasuresArc::show()
{
    gwAppWindowInterface::show();
    showStepPanels(*this, toolbox, appInterface, SAMPLE);
    setGuiLanguage();
    onNew();
    const unsigned long arch = shownArch();
    orthoModelSet* set = openOrthoModelSet(appInterface);
    if (set)
        polyline = set->archPolylines[arch];
    if (polyline.meshes.empty() && set)
        if (MESH::EDITING::editMeshNode* mesh = set->getMesh(unsigned(arch), true))
            polyline.meshes.push_back(mesh);
    // The arch may have moved since the line was stored.
    polyline.updateControlPoint();
    pointModifier.set(&polyline);
    onTrackBallReset(nullptr);
    if (trackball)
        setViewToCameraState(arch == workSheet::CROWN_SET_UPPER ? CAM_VIEW_BOTTOM : CAM_VIEW_TOP, trackball,
                             VIEW_DISTANCE);
    recordPolyline();
}

void gwMeasuresArc::onNew()
{
    pointModifier.clear();
    polyline.clear();
    pointModifier.set(&polyline);
    undoStack.clear();
}

void gwMeasuresArc::onLastMileRender()
{
    drawArchesAndLine(*this, appInterface, pointModifier);
    const std::wstring length = lengthText(shownLength());
    if (lengthLabel && lengthLabel->getCaption() != length)
        lengthLabel->setCaptionAutosize(length, false);
}

float gwMeasuresArc::shownLength() const
{
    // The spline when the editor draws one, else the line through the points.
    const MESH::EDITING::polylineNode* curve = pointModifier.splineMode.cV()
                                                   ? static_cast<const MESH::EDITING::polylineNode*>(
                                                         pointModifier.getSplineNode())
                                                   : pointModifier.getCurveNode();
    return curve ? curve->computeLenght() : 0.0f;
}

std::wstring gwMeasuresArc::lengthText(float length) const
{
    std::wostringstream text;
    text << (appInterface ? appInterface->getTranslation(TEXT_LENGTH) : std::wstring()) << L": " << length << L" mm";
    return text.str();
}

void gwMeasuresArc::onNext(const inputEvent*)
{
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
        set->archPolylines[shownArch()] = polyline;
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}

void gwMeasuresArc::onUndo(const inputEvent*)
{
    undoStack.undo();
}

void gwMeasuresArc::onRedo(const inputEvent*)
{
    undoStack.redo();
}

void gwMeasuresArc::onClear(const inputEvent*)
{
    polyline.controlPoints.clear();
    reattachLine(pointModifier, polyline);
    recordPolyline();
}

void gwMeasuresArc::recordPolyline()
{
    recordLineSnapshot(undoStack, pointModifier.get(),
                       SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
                           SYSTEM::delegate1::create<&gwMeasuresArc::applyPolyline>(this, nullptr))));
}

void gwMeasuresArc::applyPolyline(void* record)
{
    restoreLine(pointModifier, polyline, record);
}

void gwMeasuresArc::onPointPicked()
{
    holdViewWhilePicked(*this, pointModifier);
}

// ---------------------------------------------------------------- the container

gwWizardContainerArcMS::gwWizardContainerArcMS(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainer(parent, "gMS", trackball)
{
    visible.setValue(false);
}

gwWizardContainerArcMS::~gwWizardContainerArcMS()
{
    handlers.clear();
}

bool gwWizardContainerArcMS::widgetsInit()
{
    auto* step = new gwMeasuresArc(static_cast<GUI::window*>(this), stepTrackball);
    steps.push_back(step);
    // The base hands the step to the GUI controller, or deletes it when it fails.
    if (!gwWizardContainer::widgetsInit())
        return false;
    measureStep = step;
    setCommandWidthMinMax(COMMAND_WIDTH_MIN, COMMAND_WIDTH_MAX);
    showWizardPanel(true);
    handlers.bind<&gwWizardContainerArcMS::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerArcMS::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (!widgetsEngineInit())
        return false;
    setGuiLanguage();
    onNew();
    return true;
}

bool gwWizardContainerArcMS::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return false;
    visibleRule.reset(new SYSTEM::engine<bool>());
    visibleRule->addEntry("CURRENT_STATE", &states->currentState);
    visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerArcMS::computeVisible>(this);
    visible.connect(visibleRule.get(), true);
    // An empty line is a valid arch line, so Next never waits for points.
    nextItem->enabled.setValue(true);
    prevItem->enabled.setValue(false);
    cancelItem->enabled.setValue(true);
    return true;
}

void gwWizardContainerArcMS::computeVisible()
{
    const bool shown = appInterface->stateManager->currentState.cV() == gwMeasuresArc::OWN_STATE;
    visibleRule->setValue(shown);
    if (shown)
        show();
}

void gwWizardContainerArcMS::onNextEvent(const inputEvent* event)
{
    if (measureStep)
        measureStep->onNext(event);
}

void gwWizardContainerArcMS::show()
{
    gwWizardContainer::show();
    if (measureStep)
        measureStep->show();
    onCommandGuiRefresh(nullptr);
    refreshGui();
}

void gwWizardContainerArcMS::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerArcMS::onCancel(const inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}
