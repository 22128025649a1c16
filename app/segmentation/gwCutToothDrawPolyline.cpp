#include "app/segmentation/gwCutToothDrawPolyline.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/segmentation/separationCase.h"
#include "app/shell/applicationSettings.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/geometry/distance.h"
#include "engine/geometry/segment3.h"
#include "engine/geometry/sphere3.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputEvent.h"

#include <algorithm>
#include <limits>

using namespace RIR;
using MESH::EDITING::MODIFIER::polylineUndoRedoRecord;
using SEPARATION::point3;

namespace
{
const char* const PREFIX = "gwCutToothDrawPolyline_";
const unsigned TOOLTIP_CLEAR = 4, TOOLTIP_UNDO = 5, TOOLTIP_REDO = 6, TEXT_TOOTH = 459, HELP_TITLE = 55,
               HELP_BODY = 551, HELP_BODY_MORE = 562, CHART_CAPTION = 70, DROP_QUESTION = 552,
               DROP_QUESTION_MORE = 553, SAVE_QUESTION = 458;
const CORE::color WHITE(255, 255, 255, 255), OUTLINED(179, 209, 237, 255), CURRENT(64, 255, 64, 255);

enum RULE_TARGET
{
    RULE_UNDO,
    RULE_REDO,
    RULE_CLEAR,
};

} // namespace

float gwCutToothDrawPolyline::regionRadius(unsigned slot, float width)
{
    switch (slot)
    {
    // The last molars as the first: at the width alone the sphere left out the corners of their feet.
    case 0:
    case 1:
    case 14:
    case 15:
    case 2:
    case 13:
        return width * 1.6f;
    case 3:
    case 4:
    case 11:
    case 12:
        return width * 2.0f;
    default:
        return width * 2.4f;
    }
}

gwCutToothDrawPolyline::gwCutToothDrawPolyline(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                               gwWizardContainerSeparation* container)
    : gwSeparationStep(parent, trackball, container, SEPARATION::DRAW_STATE),
      toothArrow(point3(1, 0, 0), point3(0, 1, 0), 0.75f, CORE::color(0, 255, 0, 255))
{
}

gwCutToothDrawPolyline::~gwCutToothDrawPolyline()
{
    forgetContainer();
    undoStack.clear();
    handlers.clear();
    for (auto& rule : rules)
        rule.reset();
}

void gwCutToothDrawPolyline::forgetContainer()
{
    modifier.onManipulationEnd.release();
    if (activeListener)
        modifier.highlighted.removeEventOnChangeValue(activeListener);
    activeListener = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>();
    modifier.set(nullptr);
    gwSeparationStep::forgetContainer();
}

bool gwCutToothDrawPolyline::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    modifier.enabled.setValue(true);
    modifier.markerRadius.setValue(0.25f);
    modifier.minDistance.setValue(1.0f);
    modifier.maxDistance.setValue(30.0f);
    modifier.closed.setValue(true);
    modifier.allowMove.setValue(true);
    modifier.allowAdd.setValue(true);
    modifier.extendAtEnd.setValue(true);
    modifier.extendAtStart.setValue(false);
    modifier.freehandDrawing.setValue(false);
    modifier.splineMode.setValue(true);
    modifier.clearManipWith();
    modifier.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    modifier.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    modifier.registerCallbacks(this);
    modifier.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwCutToothDrawPolyline::onControlPointsChanged>(this);
    activeListener = SYSTEM::makeSharedDelegate<&gwCutToothDrawPolyline::onModifierActiveChange>(this);
    modifier.highlighted.registerEventOnChangeValue(activeListener);
    return true;
}

bool gwCutToothDrawPolyline::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = PREFIX;
    if (!gui || !gui->openFromResource("gwCutToothDrawPolyline.zui", "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    widgetGroup = gui->getWidgetgroup(p + "gWidgetgroup");
    clearItem = gui->getItem(p + "gClear");
    undoItem = gui->getItem(p + "gUndo");
    redoItem = gui->getItem(p + "gRedo");
    toothLabel = dynamic_cast<GUI::label*>(gui->getWidget(p + "gLabel"));
    if (!widgetGroup || !clearItem || !undoItem || !redoItem || !toothLabel)
        return false;
    toothLabel->setIdFont("ID_FONT1_BOLD", false);
    widgetGroup->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0, false);
    widgetGroup->setRedirect(static_cast<GUI::window*>(this));
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(SEPARATION::DRAW_STATE);
        if (main->toolboxTeeth)
            main->toolboxTeeth->addVisibleState(SEPARATION::DRAW_STATE);
    }
    handlers.bind<&gwCutToothDrawPolyline::onClearEvent>(clearItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwCutToothDrawPolyline::onUndoEvent>(undoItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwCutToothDrawPolyline::onRedoEvent>(redoItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    bindStepRules();
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

bool gwCutToothDrawPolyline::widgetsEngineInit()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return false;
    SYSTEM::field<bool>* targets[3] = {&undoItem->enabled, &redoItem->enabled, &clearItem->enabled};
    for (int r = RULE_UNDO; r <= RULE_CLEAR; ++r)
    {
        std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
        made->addEntry("CURRENT_STATE", &s->currentState);
        made->addEntry("BUSY", &s->busy);
        if (r == RULE_UNDO)
            made->addEntry("UNDO_SIZE", &undoStack.undoSize);
        if (r == RULE_REDO)
            made->addEntry("REDO_SIZE", &undoStack.redoSize);
        if (r == RULE_CLEAR)
            made->addEntry("CURRENT_TOOTH", &currentTooth);
        made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwCutToothDrawPolyline::computeRule>(this, &rules[r])));
        targets[r]->connect(made.get(), true);
        rules[r] = std::move(made);
    }
    return true;
}

void gwCutToothDrawPolyline::computeRule(void* rule)
{
    auto& engine = *static_cast<std::unique_ptr<SYSTEM::engine<bool>>*>(rule);
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!engine || !s)
        return;
    const int which = int(&engine - &rules[0]);
    const bool here = s->currentState.cV() == SEPARATION::DRAW_STATE;
    const bool editing = here && !s->busy.cV() && currentTooth.cV() != NO_TOOTH;
    bool value = false;
    switch (which)
    {
    case RULE_UNDO:
        value = editing && undoStack.undoSize.cV() > 1;
        break;
    case RULE_REDO:
        value = editing && undoStack.redoSize.cV() != 0;
        break;
    default:
        value = editing;
        break;
    }
    engine->setValue(value);
}

void gwCutToothDrawPolyline::setGuiLanguage()
{
    if (!appInterface || !clearItem)
        return;
    const auto text = [this](unsigned id) { return appInterface->getTranslation(id); };
    const unsigned tips[3] = {TOOLTIP_CLEAR, TOOLTIP_UNDO, TOOLTIP_REDO};
    GUI::item* items[3] = {clearItem, undoItem, redoItem};
    for (int i = 0; i < 3; ++i)
    {
        items[i]->setCaption(L"", false);
        items[i]->setToolTip(text(tips[i]));
        items[i]->refresh();
    }
    unsigned number = 0;
    if (currentTooth.cV() != NO_TOOTH)
        if (orthoWorkSheet* sheet = openOrthoCase(appInterface))
            number = sheet->getCrownNumber(currentToothSlot.cV());
    toothLabel->setCaptionAutosize(text(TEXT_TOOTH) + L" " + std::to_wstring(number), false);
    if (winMainInterface* main = appInterface->getWinMainInterface())
    {
        if (main->toolboxHelp)
            main->toolboxHelp->setGuiLanguage(130.0f, text(HELP_TITLE), text(HELP_BODY) + L" " + text(HELP_BODY_MORE),
                                              true);
        if (main->toolboxTeeth)
            main->toolboxTeeth->setGuiLanguage(text(CHART_CAPTION));
    }
}

void gwCutToothDrawPolyline::onNew()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxTeeth)
            main->toolboxTeeth->onNew();
    invalidateStep();
}

void gwCutToothDrawPolyline::invalidateStep()
{
    if (!appInterface)
        return;
    currentTooth.setValue(NO_TOOTH);
    currentToothSlot.setValue(NO_TOOTH);
    pathParam.region.clear();
    pathParam.curvature.clear();
    autoPathCount = 0;
    modifier.set(nullptr);
    undoStack.clear();
}

gwCutToothDrawPolyline::polylineDescriptor* gwCutToothDrawPolyline::currentOutline()
{
    toothSegmentationDescriptor* w = working();
    const unsigned slot = currentToothSlot.cV();
    return w && slot < toothSegmentationDescriptor::SLOT_COUNT ? &w->userPolylines[slot] : nullptr;
}

bool gwCutToothDrawPolyline::measurePoints(unsigned slot, point3& a, point3& b) const
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    const auto* measures = first ? first->teethMeasures.measures(SEPARATION::currentArch(appInterface)) : nullptr;
    if (!measures || slot >= measures->size() || (*measures)[slot].controlPoints.size() != 2)
        return false;
    a = (*measures)[slot].controlPoints[0].position;
    b = (*measures)[slot].controlPoints[1].position;
    return true;
}

void gwCutToothDrawPolyline::startSeparation()
{
    toothSegmentationDescriptor* w = working();
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    onNew();
    if (!w || !sheet)
        return;
    editMeshNode* arch = sheet->getMesh(SEPARATION::currentArch(appInterface));
    if (arch)
        w->gingiva.getModel(0)->clone(arch);
    w->toothIds.clear();
    point3 a, b;
    for (unsigned slot = 0; slot < toothSegmentationDescriptor::SLOT_COUNT; ++slot)
    {
        w->userPolylines[slot].controlPoints.clear();
        if (measurePoints(slot, a, b))
            w->toothIds.push_back(int(slot));
    }
    currentTooth.setValue(0);
}

void gwCutToothDrawPolyline::show()
{
    gwAppWindowInterface::show();
    toothSegmentationDescriptor* w = working();
    if (!w || !appInterface)
        return;
    const unsigned arch = SEPARATION::currentArch(appInterface);
    const point3 up = SEPARATION::archUp(arch);
    setView(CAM_VIEW_MODE(SEPARATION::archViewMode(arch)), false);
    if (currentTooth.cV() == NO_TOOTH)
        startSeparation();
    if (currentTooth.cV() >= w->toothIds.size())
    {
        // Nothing measured on this arch: there is no tooth to outline, and S stays as it was.
        if (separation)
            separation->onNew();
        if (appInterface->stateManager)
            appInterface->stateManager->changeTo(0, nullptr);
        return;
    }
    autoPathCount = 0;
    modifier.enabled.setValue(true);
    const unsigned keep = currentTooth.cV();
    onNew();
    currentTooth.setValue(keep);
    currentToothSlot.setValue(unsigned(w->toothIds[keep]));
    showTooth(up);
}

void gwCutToothDrawPolyline::preparePath(cutToothPolylineParam& param, editMeshNode& gum, unsigned slot,
                                         const point3& a, const point3& b, const point3& up)
{
    param.setRegion(gum, MATH::sphere3<float>((a + b) * 0.5f, regionRadius(slot, (a - b).norm())));
    // The crowns point against the arch's up vector: the path keeps below the chewing surface.
    param.occlusal = up * -1.0f;
}

void gwCutToothDrawPolyline::showTooth(const point3& up)
{
    toothSegmentationDescriptor* w = working();
    editMeshNode* gum = w->gingiva.getModel(0);
    const unsigned slot = currentToothSlot.cV();
    polylineDescriptor& outline = w->userPolylines[slot];
    // What the user drew for this tooth in this separation is shown again; S's stored outline only when
    // nothing was drawn yet.
    const polylineDescriptor drawn = outline;
    outline.meshes.assign(1, gum);
    outline.controlPoints.clear();
    modifier.set(&outline);
    onControlPointsChanged();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    const polylineDescriptor* reopened = !drawn.controlPoints.empty() ? &drawn
                                         : s && !s->userPolylines[slot].controlPoints.empty() ? &s->userPolylines[slot]
                                                                                              : nullptr;
    if (reopened)
    {
        outline = *reopened;
        outline.meshes.assign(1, gum);
        autoPathCount = 4;
        modifier.set(&outline);
        onControlPointsChanged();
    }

    point3 a(0, 0, 0), b(0, 0, 0);
    measurePoints(slot, a, b);
    const point3 centre = (a + b) * 0.5f;
    preparePath(pathParam, *gum, slot, a, b, up);
    SEPARATION::drawWithMainRenderer(gum, appInterface);

    const float radius = gum->computedBoundingBoxRef(true).getRadius();
    toothArrow.origin.setValue(centre - up * (radius * 0.5f * 0.6f));
    toothArrow.direction.setValue(up);
    toothArrow.defaultExtent.setValue(radius * 0.45f * 0.6f);
    toothArrow.visible.setValue(true);

    viewDiagonal = SEPARATION::archDiagonal(appInterface);
    const SEPARATION::matrix4 world = SEPARATION::framing(centre, viewDiagonal);
    if (transformState)
        transformState->initWorldMatrix(world);
    if (trackball)
    {
        trackball->rotationCenter.setValue(centre * world);
        trackball->setScaleFactor(24.0f);
        trackball->resetTranslationVector();
    }
    setGuiLanguage();
    if (appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    colourChart();

    winMainInterface* main = appInterface->getWinMainInterface();
    guiToolbox.clear();
    if (main && main->toolboxHelp)
    {
        main->toolboxHelp->showPicSample(true);
        if (main->toolboxHelp->picSample)
            main->toolboxHelp->picSample->showTexture("RES_ORTHO_TOOTH_SEGMENTATION");
        main->toolboxHelp->showPicKey(false);
    }
    if (main && main->toolboxTeeth && main->toolboxTeeth->toolbox)
        guiToolbox.push_back(main->toolboxTeeth->toolbox);
    if (main && main->toolboxHelp && main->toolboxHelp->toolbox)
        guiToolbox.push_back(main->toolboxHelp->toolbox);
    if (separation)
        separation->refreshGui();
}

void gwCutToothDrawPolyline::colourChart()
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    toothSegmentationDescriptor* w = working();
    if (!chart || !w)
        return;
    const unsigned long arch = SEPARATION::currentArch(appInterface);
    chart->visibleCrownSet.setValue(arch);
    chart->setToothColor(arch, WHITE);
    chart->setToothToolTip(arch, L"");
    for (int slot : w->toothIds)
        if (!w->userPolylines[std::size_t(slot)].controlPoints.empty())
            chart->setToothColor(arch, std::size_t(slot), OUTLINED);
    chart->setToothColor(arch, currentToothSlot.cV(), CURRENT);
}

void gwCutToothDrawPolyline::pushRecord(const polylineDescriptor& outline)
{
    if (!restoreDelegate)
        restoreDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwCutToothDrawPolyline::restoreOutline>(this, nullptr)));
    undoStack.push(new polylineUndoRedoRecord(outline, restoreDelegate, restoreDelegate));
}

void gwCutToothDrawPolyline::takePointsAsPlaced(const polylineDescriptor& outline)
{
    placedPoints.clear();
    placedAlong.clear();
    for (const polylineDescriptor::polylineControlPoint& cp : outline.controlPoints)
    {
        placedAlong.push_back(placedPoints.size());
        placedPoints.push_back(cp.position);
    }
}

void gwCutToothDrawPolyline::insertPlaced(const point3& p, std::size_t index, std::size_t count, bool onOutline)
{
    std::vector<point3>& placed = placedPoints;
    std::size_t at = placed.size();
    const bool known = placedAlong.size() == placed.size() && std::is_sorted(placedAlong.begin(), placedAlong.end());
    if (onOutline && known && index > 0 && index < count)
        at = std::size_t(std::lower_bound(placedAlong.begin(), placedAlong.end(), index) - placedAlong.begin());
    else if (onOutline && !known)
    {
        float least = std::numeric_limits<float>::max();
        for (std::size_t i = 0; placed.size() >= 3 && i < placed.size(); ++i)
        {
            const point3& a = placed[i];
            const point3& b = placed[(i + 1) % placed.size()];
            const float added = (a - p).norm() + (p - b).norm() - (a - b).norm();
            if (added < least)
            {
                least = added;
                at = i + 1;
            }
        }
        placedAlong.clear();
    }
    placed.insert(placed.begin() + std::ptrdiff_t(at), p);
    if (!placedAlong.empty() || placed.size() == 1)
        placedAlong.insert(placedAlong.begin() + std::ptrdiff_t(at), index);
}

void gwCutToothDrawPolyline::placeClick(polylineDescriptor& outline, std::size_t index)
{
    // On the outline: within ON_OUTLINE of the segment the editor put the point into.
    const std::vector<polylineDescriptor::polylineControlPoint>& points = outline.controlPoints;
    const std::size_t count = points.size();
    const point3 clicked = points[index].position;
    bool onOutline = false;
    if (count >= 3)
    {
        const MATH::segment3<float> split(points[(index + count - 1) % count].position,
                                          points[(index + 1) % count].position);
        onOutline = MATH::distance<float>::squaredPoint3Segment3(clicked, split) <= ON_OUTLINE * ON_OUTLINE;
    }
    insertPlaced(clicked, index, count, onOutline);
    std::vector<point3>& placed = placedPoints;
    // The paths from each placed point to the next, and from the fourth on the closing one; each placed
    // point stands where its path starts.
    const std::size_t m = placed.size();
    std::vector<point3> ring;
    placedAlong.assign(m, 0);
    for (std::size_t k = 0; k + 1 < m || (m >= 4 && k < m); ++k)
    {
        std::vector<point3> path;
        computeToothPath(pathParam, placed[k], placed[(k + 1) % m], path);
        const std::size_t from = ring.empty() || path.empty() ? 0 : 1;
        const std::size_t to = k + 1 == m && path.size() > 1 ? path.size() - 1 : path.size();
        ring.insert(ring.end(), path.begin() + std::ptrdiff_t(from), path.begin() + std::ptrdiff_t(to));
        if (k + 1 < m)
            placedAlong[k + 1] = ring.empty() ? 0 : ring.size() - 1;
    }
    // Each placed point becomes the outline's point it snapped to, so that a drag of it moves it.
    for (point3& p : placed)
    {
        const point3* nearest = nullptr;
        for (const point3& q : ring)
            if (!nearest || (q - p).norm() < (*nearest - p).norm())
                nearest = &q;
        if (nearest)
            p = *nearest;
    }
    replaceTail(outline, 0, 0, ring);
}

void gwCutToothDrawPolyline::replaceTail(polylineDescriptor& outline, std::size_t keepFrom, std::size_t keepTo,
                                         const std::vector<point3>& path)
{
    std::vector<polylineDescriptor::polylineControlPoint> points(outline.controlPoints.begin() + std::ptrdiff_t(keepFrom),
                                                                 outline.controlPoints.begin() + std::ptrdiff_t(keepTo));
    for (const point3& p : path)
        points.emplace_back(p, 0u, 0u);
    outline.controlPoints = std::move(points);
    outline.updateControlPoint();
    modifier.set(&outline);
    pushRecord(outline);
}

void gwCutToothDrawPolyline::onControlPointsChanged()
{
    polylineDescriptor* outline = modifier.get();
    if (!outline)
        return;
    const std::size_t n = outline->controlPoints.size();
    const auto* top = dynamic_cast<const polylineUndoRedoRecord*>(undoStack.top());
    const polylineDescriptor* previous = top ? &top->getPolyline() : nullptr;
    if (previous && previous->controlPoints.size() == n)
    {
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = previous->controlPoints[i].position == outline->controlPoints[i].position;
        if (same)
            return;
    }
    autoPathAdded = false;
    const std::size_t before = previous ? previous->controlPoints.size() : 0;
    if (previous && before > 0 && n == before + 1)
    {
        // A click: the point the editor put in, wherever it put it.
        std::size_t added = n - 1;
        for (std::size_t i = 0; i < before && added == n - 1; ++i)
            if (!(outline->controlPoints[i].position == previous->controlPoints[i].position))
                added = i;
        autoPathAdded = true;
        if (n == 2)
            autoPathCount = 1;
        if (auto* settings = dynamic_cast<applicationSettings*>(appInterface ? appInterface->settings : nullptr))
            pathParam.simplifyTolerance = settings->PolylineSimplify.cV();
        if (placedPoints.empty())
            takePointsAsPlaced(*previous);
        placeClick(*outline, added);
        if (++autoPathCount > 3)
            ++autoPathCount;
        return;
    }
    if (previous && n == before && n > 0)
    {
        // A point dragged: a placed point there follows it, a path's point becomes placed.
        for (std::size_t i = 0; i < n; ++i)
        {
            const point3& was = previous->controlPoints[i].position;
            const point3& now = outline->controlPoints[i].position;
            if (was == now)
                continue;
            const auto placed = std::find(placedPoints.begin(), placedPoints.end(), was);
            if (placed != placedPoints.end())
                *placed = now;
            else
                insertPlaced(now, i, n, true);
        }
    }
    else
        takePointsAsPlaced(*outline);
    pushRecord(*outline);
}

void gwCutToothDrawPolyline::onClear(const SYSTEM::INPUT::inputEvent*)
{
    polylineDescriptor* outline = currentOutline();
    toothSegmentationDescriptor* w = working();
    if (!outline || !w)
        return;
    modifier.clear();
    outline->clear();
    outline->meshes.assign(1, w->gingiva.getModel(0));
    modifier.set(outline);
    onControlPointsChanged();
}

void gwCutToothDrawPolyline::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    if (autoPathAdded && autoPathCount > 0)
        --autoPathCount;
    undoStack.undo();
}

void gwCutToothDrawPolyline::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    if (autoPathAdded)
        ++autoPathCount;
    undoStack.redo();
}

void gwCutToothDrawPolyline::restoreOutline(void* copy)
{
    polylineDescriptor* outline = currentOutline();
    if (!outline || !copy)
        return;
    *outline = *static_cast<const polylineDescriptor*>(copy);
    takePointsAsPlaced(*outline);
    modifier.set(outline);
}

void gwCutToothDrawPolyline::onModifierActiveChange()
{
    holdTrackballWhileEditing(modifier.highlighted.cV(), modifier.visible.cV());
}

void gwCutToothDrawPolyline::onNext(const SYSTEM::INPUT::inputEvent*)
{
    toothSegmentationDescriptor* w = working();
    polylineDescriptor* outline = currentOutline();
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!w || !outline || !s)
        return;
    const auto text = [this](unsigned id) { return appInterface->getTranslation(id); };
    if (outline->controlPoints.size() < MIN_OUTLINE_POINTS)
    {
        if (!separation || !separation->ask(text(DROP_QUESTION) + L"\n" + text(DROP_QUESTION_MORE)))
            return;
        outline->clear();
        w->toothIds.erase(w->toothIds.begin() + std::ptrdiff_t(currentTooth.cV()));
        if (currentTooth.cV() < w->toothIds.size())
        {
            currentTooth.setValue(currentTooth.cV());
            s->changeTo(SEPARATION::DRAW_STATE, nullptr);
            return;
        }
    }
    if (currentTooth.cV() + 1 < w->toothIds.size())
    {
        currentTooth.setValue(currentTooth.cV() + 1);
        s->changeTo(SEPARATION::DRAW_STATE, nullptr);
        return;
    }
    finishDrawing();
}

void gwCutToothDrawPolyline::finishDrawing()
{
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* caseCopy = SEPARATION::caseDescriptor(appInterface);
    if (caseCopy)
    {
        caseCopy->toothIds = w->toothIds;
        for (unsigned slot = 0; slot < toothSegmentationDescriptor::SLOT_COUNT; ++slot)
        {
            caseCopy->userPolylines[slot] = w->userPolylines[slot];
            caseCopy->cutPolylines[slot].clear();
        }
    }
    if (separation)
        separation->onNew();
    if (caseCopy)
    {
        caseCopy->trimLineManager.clear();
        std::vector<toothSegmentationDescriptor::cycle>().swap(caseCopy->cycles);
    }
    if (separation && separation->ask(appInterface->getTranslation(SAVE_QUESTION)))
        if (orthoWorkSheet* sheet = openOrthoCase(appInterface))
            sheet->saveCaseXml();
    appInterface->stateManager->changeTo(SEPARATION::ACCEPT_STATE, nullptr);
}

std::vector<gwCutToothDrawPolyline::editMeshNode*> gwCutToothDrawPolyline::recentreMeshes() const
{
    toothSegmentationDescriptor* w = working();
    return w ? std::vector<editMeshNode*>{w->gingiva.getModel(0)} : std::vector<editMeshNode*>();
}

void gwCutToothDrawPolyline::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    toothSegmentationDescriptor* w = working();
    if (!context || !w || busy())
        return;
    editMeshNode* gum = w->gingiva.getModel(0);
    if (appInterface)
        appInterface->changeMeshRenderingToNormal(gum);
    gum->render(context);
    modifier.render(context);
    toothArrow.render(context);
}
