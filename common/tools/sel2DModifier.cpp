#include "common/tools/sel2DModifier.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderer.h"
#include "engine/system/inputContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace RIR;
using MESH::EDITING::MANIPULATOR::MANIP_LEFT;
using MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT;
using polylineEditor = MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;

namespace
{
const char* const prefix = "sel2DModifier_";
const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;
const float HALF_SIDE = 100.0f;
const CORE::color MARK_COLOUR(230, 30, 30, 255);

// p projected orthogonally onto the plane.
MATH::point3<float> onPlane(const MATH::plane3<float>& plane, const MATH::point3<float>& p)
{
    MATH::point3<float> out;
    MATH::plane3<float>::projectPointOnPlane(p, plane, out);
    return out;
}

} // namespace

sel2DModifier::sel2DModifier()
{
    onNew();
}

sel2DModifier::~sel2DModifier()
{
    dropWindowHandlers();
    lassoEditor.set(nullptr);
}

SYSTEM::winBase* sel2DModifier::keyWindow() const
{
    if (application)
        if (winMainInterface* main = application->getWinMainInterface())
            return main;
    return windowAlive.expired() ? nullptr : window;
}

bool sel2DModifier::keyHeld(int key) const
{
    SYSTEM::winBase* w = keyWindow();
    SYSTEM::INPUT::inputContext* input = w ? w->getInputContext() : nullptr;
    return input && input->keys[key].cV();
}

bool sel2DModifier::registerCallbacks(SYSTEM::winBase* w, GUI::guiController* controller)
{
    if (!w || !controller)
        return false;
    dropWindowHandlers();
    window = w;
    windowAlive = w->getLifetime();
    using namespace SYSTEM::INPUT;
    dragEnterHandler = inputEventDelegate::create<&sel2DModifier::onMouseLeftDragEnter>(this, nullptr);
    w->registerInputEventCallBack(EVENT_MOUSE_LEFT_DRAG_BEGIN, dragEnterHandler);

    const std::string p = prefix;
    if (!controller->openFromResource("sel2DModifier.zui", "zui", nullptr, p, true))
        return false;
    toolbox = controller->getWidgetgroup(p + "gWg");
    buttonDelete = controller->getItem(p + "gDelSel");
    buttonClear = controller->getItem(p + "gClearSel");
    buttonInvert = controller->getItem(p + "gInvertSel");
    buttonBackFaces = controller->getButton(p + "gBackFacesMode");
    if (!toolbox || !buttonDelete || !buttonClear || !buttonInvert || !buttonBackFaces)
        return false;
    buttonBackFaces->setButtonStyle(GUI::button::BS_ICON_ONLY);
    buttonBackFaces->setFlat(true);
    buttonBackFaces->setCheckable(true);
    buttonBackFaces->checked.setValue(true);
    if (application && application->stateManager && application->stateManager->idleEngine)
        for (GUI::widget* b : std::initializer_list<GUI::widget*>{buttonDelete, buttonClear, buttonInvert,
                                                                  buttonBackFaces})
            b->enabled.connect(application->stateManager->idleEngine, true);
    toolbox->visible.setValue(true);

    lassoEditor.enabled.connect(&active, true);
    lassoEditor.closed = true;
    lassoEditor.displayFlags.clearAllFlags();
    lassoEditor.displayFlags.setFlag(polylineEditor::DRAW_CURVE);
    lassoEditor.markerRadius = 0.25f;
    lassoEditor.allowAdd = true;
    lassoEditor.freehandDrawing = true;
    lassoEditor.minDistance = 1.0f;
    lassoEditor.maxDistance = FLT_MAX;
    lassoEditor.useSmartInsertion = false;
    lassoEditor.insertOnCurve = false;
    lassoEditor.allowMove = false;
    lassoEditor.removeOnDoubleClick = false;
    lassoEditor.addOnSingleClick = false;
    lassoEditor.clearManipWith();
    lassoEditor.manipWith(MANIP_SHIFT_LEFT);
    lassoEditor.manipWith(MANIP_LEFT);
    lassoEditor.registerCallbacks(w);

    // After the editor's own, so that the editor takes the last point first.
    dragLeaveHandler = inputEventDelegate::create<&sel2DModifier::onMouseLeftDragLeave>(this, nullptr);
    w->registerInputEventCallBack(EVENT_MOUSE_LEFT_DRAG_END, dragLeaveHandler);

    handlers.bind<&sel2DModifier::onClearSelection>(buttonClear, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&sel2DModifier::onInvertSelection>(buttonInvert, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&sel2DModifier::onDelSelection>(buttonDelete, EVENT_MOUSE_LEFT_CLICK, this);

    if (winMainInterface* main = application ? application->getWinMainInterface() : nullptr)
        if (RENDERING::renderingContext* context = main->getRenderingContext())
            markerNode.setRender(context->renderer);
    winPlugin::linkToSettings(&markerNode, application);
    return true;
}

void sel2DModifier::dropWindowHandlers()
{
    if (window && !windowAlive.expired())
    {
        window->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, dragEnterHandler);
        window->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, dragLeaveHandler);
    }
    handlers.clear();
}

void sel2DModifier::setGuiLanguage()
{
    if (!application || !buttonDelete)
        return;
    const std::pair<GUI::widget*, int> tips[] = {
        {buttonDelete, 273}, {buttonClear, 275}, {buttonInvert, 274}, {buttonBackFaces, 276}};
    for (const auto& t : tips)
    {
        t.first->setToolTip(application->getTranslation(t.second));
        t.first->refresh();
    }
}

void sel2DModifier::dropLasso()
{
    lassoEditor.clear();
    lassoEditor.set(nullptr);
    lassoPlaneMesh.clear();
    lasso.clear();
}

void sel2DModifier::onNew()
{
    active.setValue(false);
    lassoPlane = MATH::plane3<float>(point3(0.0f, 0.0f, 0.0f), 0.0f);
    target = nullptr;
    dropLasso();
    std::vector<std::uint32_t>().swap(faceMarks);
    markerNode.clear();
}

void sel2DModifier::buildLassoSquare(const point3& normal, const point3& towards, const point3& up)
{
    // A box corner that projects onto the origin gives no direction: the view's up axis does.
    point3 a = towards.norm() > 0.0f && std::isfinite(towards.norm()) ? towards : onPlane(lassoPlane, up);
    a.normalize();
    point3 b = normal.cross(a);
    b.normalize();
    lassoPlaneMesh.clear();
    const point3 corners[4] = {-a * HALF_SIDE - b * HALF_SIDE, a * HALF_SIDE - b * HALF_SIDE,
                               a * HALF_SIDE + b * HALF_SIDE, -a * HALF_SIDE + b * HALF_SIDE};
    for (const point3& c : corners)
        lassoPlaneMesh.addVertex(c);
    lassoPlaneMesh.addTriFace(0, 1, 2);
    lassoPlaneMesh.addTriFace(0, 2, 3);
}

void sel2DModifier::onMouseLeftDragEnter(const SYSTEM::INPUT::inputEvent* event)
{
    if (!event || !active.cV() || !target || !keyHeld(KEY_SHIFT))
        return;
    point3 origin, direction;
    if (!RENDERING::renderer::pickRay(int(event->x), int(event->y), target->getViewportState(),
                                      target->getCameraState(), target->getTransformState(), origin, direction))
        return;
    direction.normalize();
    lassoPlane = MATH::plane3<float>(direction, 0.0f);
    const point3 corner = onPlane(lassoPlane, target->computedBoundingBoxRef(false).max);
    // The model-space axis that the view shows upwards.
    const MATH::matrix4<float> toView = target->getTransformState().world().cV() * target->getCameraState().view().cV();
    const point3 up(toView(0, 1), toView(1, 1), toView(2, 1));
    dropLasso();
    buildLassoSquare(direction, corner, up);
    lasso.meshes.push_back(&lassoPlaneMesh);
    lassoEditor.set(&lasso);
}

std::vector<unsigned> sel2DModifier::facesInsideLasso()
{
    // The lasso and the corners are compared where the person drew: in window pixels, each projected
    // through the view it was seen in.
    std::vector<point3> polygon;
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const auto& cp : lasso.controlPoints)
    {
        point3 screen;
        RENDERING::renderer::project(lassoEditor.getCurrentManipTransformState(),
                                     lassoEditor.getCurrentManipCameraState(), lassoEditor.getCurrentViewportState(),
                                     cp.position, screen);
        polygon.emplace_back(screen.x, screen.y, 0.0f);
        x0 = std::min(x0, screen.x);
        y0 = std::min(y0, screen.y);
        x1 = std::max(x1, screen.x);
        y1 = std::max(y1, screen.y);
    }
    target->deselectAllFaces();
    target->deselectAllVertices();
    target->selectFacesWithRect(x0, y0, x1, y1, !buttonBackFaces || !buttonBackFaces->checked.cV());
    std::vector<unsigned> inside;
    const MESH::editMesh& mesh = target->getEditMesh();
    for (unsigned f = 0; f < target->fn(); ++f)
    {
        if (!target->isFaceSelected(f))
            continue;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        {
            point3 corner;
            RENDERING::renderer::project(target->getTransformState(), target->getCameraState(),
                                         target->getViewportState(), target->vPos(mesh.F2V(f, k)), corner);
            if (MESH::EDITING::UTILS::pointInPolygon2(polygon, point3(corner.x, corner.y, 0.0f)) > 0)
            {
                inside.push_back(f);
                break;
            }
        }
    }
    return inside;
}

void sel2DModifier::onMouseLeftDragLeave(const SYSTEM::INPUT::inputEvent*)
{
    if (!active.cV() || !target || lasso.controlPoints.empty())
        return;
    const std::uint32_t mark = keyHeld(KEY_CONTROL) ? 0u : 1u;
    const std::vector<unsigned> inside = facesInsideLasso();
    if (!inside.empty())
    {
        if (faceMarks.size() != target->fn())
            faceMarks.resize(target->fn(), 0u);
        for (unsigned f : inside)
            faceMarks[f] = mark;
        rebuildMarkerNode();
    }
    lassoPlane = MATH::plane3<float>(point3(0.0f, 0.0f, 0.0f), 0.0f);
    dropLasso();
}

void sel2DModifier::rebuildMarkerNode()
{
    markerNode.clear();
    std::vector<unsigned> marked;
    for (unsigned f = 0; f < faceMarks.size() && f < target->fn(); ++f)
        if (faceMarks[f] == 1u && !target->isFaceDeleted(f))
            marked.push_back(f);
    markerNode.getEditMesh().subset(target->getEditMesh(), marked);
    markerNode.setVertexColor(MARK_COLOUR);
    if (application)
        application->changeMeshRenderingToNormal(&markerNode);
    markerNode.invalidateRenderData();
}

void sel2DModifier::onClearSelection(const SYSTEM::INPUT::inputEvent*)
{
    if (!target)
        return;
    faceMarks.assign(target->fn(), 0u);
    markerNode.clear();
}

void sel2DModifier::onInvertSelection(const SYSTEM::INPUT::inputEvent* event)
{
    if (!target)
        return;
    if (faceMarks.empty())
        onClearSelection(event);
    faceMarks.resize(target->fn(), 0u);
    for (std::uint32_t& m : faceMarks)
        m = m == 1u ? 0u : 1u;
    rebuildMarkerNode();
}

void sel2DModifier::onDelSelection(const SYSTEM::INPUT::inputEvent* event)
{
    if (!target)
        return;
    for (unsigned f = 0; f < faceMarks.size() && f < target->fn(); ++f)
        if (faceMarks[f] == 1u)
            target->deleteFace(f);
    target->getEditMesh().invalidateAllRenderFlags();
    onClearSelection(event);
}

void sel2DModifier::renderMarker()
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    RENDERING::renderingContext* context = main ? main->getRenderingContext() : nullptr;
    if (!context)
        return;
    markerNode.render(context);
    lassoEditor.render(context);
}
