#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"

#include "engine/mesh/meshInterface.h"

#include <algorithm>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{
using P3 = MATH::point3<float>;
using controlPoint = polylineDescriptor::polylineControlPoint;
const float FAR_AWAY = std::numeric_limits<float>::max();
} // namespace

polylineControlPointPositionModifier::polylineControlPointPositionModifier(bool on)
    : manipulator(on), maxDistance(FAR_AWAY), curveNode(std::make_unique<polylineNode>()),
      splineNode(std::make_unique<bSplineCurveNode>())
{
    color = CORE::color(255, 255, 0, 255);
    pickedColor = CORE::color(0, 255, 0, 255);
    highlightColor = CORE::color(0, 255, 255, 255);
}

polylineControlPointPositionModifier::~polylineControlPointPositionModifier()
{
    clear();
    curveNode.reset();
    splineNode.reset();
}

void polylineControlPointPositionModifier::clear()
{
    clearSlaves();
    markers.clear();
    if (descriptor)
        for (controlPoint& cp : descriptor->controlPoints)
            cp.marker = nullptr;
    if (curveNode)
        curveNode->init({}, {}, {}, closed.cV());
    if (splineNode)
        splineNode->init({}, {}, {}, closed.cV());
    selectedIndex = NONE;
    lastInsertionResult = SMART_INSERTION_NONE;
}

void polylineControlPointPositionModifier::set(polylineDescriptor* d)
{
    // The points of a descriptor being let go must not keep pointers to the markers deleted here.
    if (descriptor != d)
        clear();
    descriptor = d;
    clear();
    if (!d)
        return;
    const unsigned remembered = d->currentControlPoint.cV();
    for (unsigned i = 0; i < d->controlPoints.size(); ++i)
    {
        addControlPoint(i, d->controlPoints[i]);
        if (!markers.empty())
            markers.back()->picked.V() = false;
    }
    if (remembered < markers.size())
        setSelected(remembered);
    adjustFirstControlPointColor();
    updatePolyline(true);
}

std::unique_ptr<polylineMarker> polylineControlPointPositionModifier::makeMarker(const P3& p, unsigned index)
{
    if (!markerSphere)
        markerSphere = makeMarkerSphere(color.cV());
    auto m = std::make_unique<polylineMarker>(*markerSphere, p, markerRadius.cV(), index);
    linkColours(*m);
    return m;
}

void polylineControlPointPositionModifier::linkColours(polylineMarker& m)
{
    m.color.disconnectFromAllMaster();
    m.pickedColor.disconnectFromAllMaster();
    m.highlightColor.disconnectFromAllMaster();
    m.color.connect(&color, true);
    m.pickedColor.connect(&pickedColor, true);
    m.highlightColor.connect(&highlightColor, true);
}

void polylineControlPointPositionModifier::adjustFirstControlPointColor()
{
    if (markers.empty() || !markers.front())
        return;
    polylineMarker& first = *markers.front();
    first.color.disconnectFromAllMaster();
    first.color.connect(&firstPointColor, true);
    first.pickedColor.disconnectFromAllMaster();
    first.pickedColor.connect(&firstPointSelectedColor, true);
}

void polylineControlPointPositionModifier::addControlPoint(unsigned i, controlPoint& p)
{
    if (markers.size() >= maxControlPoints.cV())
        return;
    std::unique_ptr<polylineMarker> m = makeMarker(p.position, i);
    p.marker = m.get();
    m->picked.V() = true;
    markers.push_back(std::move(m));
    selectedIndex = unsigned(markers.size() - 1);
    if (descriptor)
        descriptor->currentControlPoint = selectedIndex;
    adjustFirstControlPointColor();
}

void polylineControlPointPositionModifier::renumber()
{
    for (unsigned i = 0; i < markers.size(); ++i)
        markers[i]->controlPointIndex = i;
}

void polylineControlPointPositionModifier::insertAt(unsigned index, const controlPoint& p,
                                                    std::unique_ptr<polylineMarker> marker)
{
    auto& points = descriptor->controlPoints;
    index = std::min<unsigned>(index, unsigned(points.size()));
    marker->picked.V() = true;
    controlPoint stored = p;
    stored.marker = marker.get();
    points.insert(points.begin() + index, stored);
    markers.insert(markers.begin() + index, std::move(marker));
    // The marker that was first wears the ordinary colours again.
    if (index == 0 && markers.size() > 1)
        linkColours(*markers[1]);
    renumber();
    selectedIndex = index;
}

void polylineControlPointPositionModifier::setSelected(unsigned i)
{
    markers[i]->picked.V() = true;
    pointPicked = true;
    selectedIndex = i;
    if (descriptor)
        descriptor->currentControlPoint = i;
}

void polylineControlPointPositionModifier::setActive(bool on)
{
    active = on;
    highlighted = on;
}

void polylineControlPointPositionModifier::selectControlPoint(unsigned i)
{
    if (isControlPointValid(selectedIndex))
        markers[selectedIndex]->picked.V() = false;
    if (isControlPointValid(i))
        setSelected(i);
    updatePolyline(true);
}

void polylineControlPointPositionModifier::moveMarkerTo(unsigned i, const P3& p)
{
    P3& position = descriptor->controlPoints[i].position;
    markers[i]->translate(p - position);
    position = p;
}

void polylineControlPointPositionModifier::updateControlPoint(unsigned i, const P3& p, unsigned face)
{
    pointPicked = true;
    markers[i]->picked.V() = true;
    selectedIndex = i;
    moveMarkerTo(i, p);
    descriptor->controlPoints[i].face = face;
    descriptor->currentControlPoint = i;
    updatePolyline(false);
}

meshInterface* polylineControlPointPositionModifier::getCPMesh(unsigned i) const
{
    if (!descriptor || i >= descriptor->controlPoints.size())
        return nullptr;
    const unsigned mesh = descriptor->controlPoints[i].meshIndex;
    return mesh < descriptor->meshes.size() ? descriptor->meshes[mesh] : nullptr;
}

P3& polylineControlPointPositionModifier::getCPPos(unsigned i)
{
    return descriptor->controlPoints[markers[i]->controlPointIndex].position;
}

unsigned& polylineControlPointPositionModifier::getCPF(unsigned i)
{
    return descriptor->controlPoints[markers[i]->controlPointIndex].face;
}

P3 polylineControlPointPositionModifier::getNewCPPos(int x, int y, const P3& p) const
{
    P3 window, world;
    projectPoint(p, window);
    unProjectPoint(P3(float(x), float(y), window.z), world);
    return world;
}

void polylineControlPointPositionModifier::moveControlPoint(unsigned i, const P3& p)
{
    if (!descriptor || descriptor->meshes.empty() || !allowMove.cV() || !isControlPointValid(i) ||
        i >= descriptor->controlPoints.size())
        return;
    meshInterface* mesh = getCPMesh(i);
    float distance = 0;
    P3 closest;
    unsigned face = NONE;
    if (!mesh || !polylineDescriptor::snapToSurface(*mesh, p, closest, face, distance))
        return;
    moveMarkerTo(i, closest);
    descriptor->controlPoints[i].face = face;
    updatePolyline(false);
}

void polylineControlPointPositionModifier::moveControlPoint(int, int, const MATH::ray3<float>& ray)
{
    if (!pointPicked || !descriptor || descriptor->meshes.empty() || !allowMove.cV() ||
        !isControlPointValid(selectedIndex) || selectedIndex >= descriptor->controlPoints.size())
        return;
    meshInterface* mesh = getCPMesh(selectedIndex);
    P3 hit;
    unsigned face = 0;
    if (!mesh || !mesh->isVisible() || !mesh->getRayIntersect(ray, hit, face))
        return;
    moveMarkerTo(selectedIndex, hit);
    descriptor->controlPoints[selectedIndex].face = face;
    updatePolyline(false);
}

void polylineControlPointPositionModifier::removeControlPoint()
{
    removeControlPoint(selectedIndex);
}

void polylineControlPointPositionModifier::removeControlPoint(unsigned i)
{
    if (!descriptor || markers.empty() || !isControlPointValid(i) || markers.size() <= minControlPoints.cV())
        return;
    const unsigned n = unsigned(markers.size());
    markers[i]->picked.V() = false;
    markers.erase(markers.begin() + i);
    auto& points = descriptor->controlPoints;
    if (i < points.size())
        points.erase(points.begin() + i);
    selectedIndex = NONE;
    if (n >= 2)
    {
        const unsigned previous = (i + n - 1) % n;
        const unsigned now = previous > i ? previous - 1 : previous;
        markers[now]->picked.V() = true;
        selectedIndex = now;
    }
    renumber();
    descriptor->currentControlPoint = selectedIndex;
    adjustFirstControlPointColor();
    updatePolyline(true);
}

bool polylineControlPointPositionModifier::pickMesh(const MATH::ray3<float>& ray, P3& hit, unsigned& face,
                                                    unsigned& mesh) const
{
    float best = FAR_AWAY;
    bool found = false;
    for (unsigned k = 0; k < descriptor->meshes.size(); ++k)
    {
        meshInterface* m = descriptor->meshes[k];
        P3 h;
        unsigned f = 0;
        if (!m || !m->isVisible())
            continue;
        // Every move of the pointer picks: through the face tree the points' snapping builds, not face by
        // face.
        if (m->fn() > 0 && !m->hasFaceSpatial())
            m->computeFABBTree(std::max(1u, m->fn() / 16));
        if (!m->getRayIntersect(ray, h, f))
            continue;
        const float d = (h - ray.origin).norm();
        if (d < best)
        {
            best = d;
            hit = h;
            face = f;
            mesh = k;
            found = true;
        }
    }
    return found;
}

polylineMarker* polylineControlPointPositionModifier::markerUnderRay(const MATH::ray3<float>& ray, float& meshDistance,
                                                                     bool forDoubleClick)
{
    std::vector<MANIPULATOR::hitPoint> hits;
    appendMarkerHits(ray, hits);
    manipulatorWidget::intersectRay(ray, hits);
    meshDistance = FAR_AWAY;
    P3 hit;
    unsigned face = 0, mesh = 0;
    if (descriptor && pickMesh(ray, hit, face, mesh))
        meshDistance = (hit - ray.origin).norm();
    if (hits.empty() || (hits.front().point - ray.origin).norm() > meshDistance)
        return nullptr;
    auto* marker = dynamic_cast<polylineMarker*>(hits.front().node);
    if (!marker)
        return nullptr;
    if (forDoubleClick && (!descriptor || marker->controlPointIndex >= descriptor->controlPoints.size()))
        return nullptr;
    return marker;
}

bool polylineControlPointPositionModifier::startPicking(int, int, MATH::ray3<float>& ray)
{
    pointPicked = false;
    float meshDistance = 0;
    polylineMarker* marker = markerUnderRay(ray, meshDistance, false);
    if (!marker)
    {
        setActive(false);
        return false;
    }
    setSelected(marker->controlPointIndex);
    setActive(true);
    return true;
}

void polylineControlPointPositionModifier::mouseDown(int x, int y, MATH::ray3<float>& ray)
{
    dragStepCount = startPicking(x, y, ray) ? 1 : 0;
    if (dragStepCount.cV() >= 1)
        mouseMotion(x, y, ray);
}

void polylineControlPointPositionModifier::mouseMotion(int x, int y, MATH::ray3<float>& ray)
{
    if (dragStepCount.cV() >= 1)
    {
        setActive(true);
        moveControlPoint(x, y, ray);
        dragStepCount = dragStepCount.cV() + 1;
    }
    else if (allowAdd.cV() && freehandDrawing.cV())
    {
        addControlPoint(unsigned(x), unsigned(y), ray, false, true);
    }
}

void polylineControlPointPositionModifier::mouseUp(int, int, MATH::ray3<float>&)
{
    dragStepCount = 0;
    setActive(false);
}

void polylineControlPointPositionModifier::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    mouseDown(x, y, ray);
}

void polylineControlPointPositionModifier::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    mouseMotion(x, y, ray);
}

void polylineControlPointPositionModifier::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    mouseUp(x, y, ray);
}

void polylineControlPointPositionModifier::onMouseClick(int x, int y, MATH::ray3<float>& ray)
{
    pointPicked = false;
    float meshDistance = 0;
    if (polylineMarker* marker = markerUnderRay(ray, meshDistance, false))
    {
        setSelected(marker->controlPointIndex);
        setActive(true);
        return;
    }
    setActive(false);
    if (addOnSingleClick.cV())
        onMouseDoubleClick(x, y, ray);
}

void polylineControlPointPositionModifier::onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray)
{
    setActive(false);
    float meshDistance = 0;
    polylineMarker* marker = markerUnderRay(ray, meshDistance, true);
    if (marker)
    {
        if (removeOnDoubleClick.cV())
        {
            selectedIndex = marker->controlPointIndex;
            removeControlPoint(selectedIndex);
        }
        return;
    }
    if (allowAdd.cV())
        addControlPoint(unsigned(x), unsigned(y), ray, true, false);
}

void polylineControlPointPositionModifier::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    mouseX = float(x);
    mouseY = float(y);
    mouseKnown = true;
    float meshDistance = 0;
    polylineMarker* marker = markerUnderRay(ray, meshDistance, false);
    if (marker)
        marker->highlighted.V() = true;
    if (isControlPointValid(selectedIndex))
        markers[selectedIndex]->picked.V() = true;
    const bool hadHover = !hoveredSegments.empty();
    hoveredSegments.clear();
    testLineIntersection(ray, meshDistance, float(x), float(y), curvePickTolerance.cV(), hoveredSegments);
    if (hadHover || !hoveredSegments.empty())
        updatePolyline(true);
    setActive(marker != nullptr);
}

void polylineControlPointPositionModifier::addControlPoint(unsigned, unsigned, MATH::ray3<float>& ray, bool onCurve,
                                                           bool freehand)
{
    if (markers.size() >= maxControlPoints.cV())
    {
        lastInsertionResult = SMART_INSERTION_MAX_POINTS;
        return;
    }
    if (!descriptor || descriptor->meshes.empty())
        return;
    P3 p;
    unsigned face = 0, mesh = 0;
    if (!pickMesh(ray, p, face, mesh))
    {
        updatePolyline(true);
        return;
    }
    const unsigned n = unsigned(markers.size());
    unsigned a = NONE, b = NONE;
    SMART_INSERTION_RES decision = SMART_INSERTION_BETWEEN;
    if (!(onCurve && insertOnCurve.cV() && insertBetween(p, a, b)))
        decision = smartInsertion(p, a, b, freehand);
    if (decision == SMART_INSERTION_TOO_CLOSE || decision == SMART_INSERTION_TOO_FAR)
    {
        lastInsertionResult = decision;
        return;
    }
    if (decision == SMART_INSERTION_MOVE)
    {
        moveControlPoint(a, p);
        return;
    }
    unsigned index = NONE;
    if (decision == SMART_INSERTION_BETWEEN && a != NONE && b != NONE)
        index = b > a ? a + 1 : n;
    else if (!insertOnlyBetween.cV() && decision == SMART_INSERTION_PREPEND)
        index = 0;
    else if (!insertOnlyBetween.cV() && decision == SMART_INSERTION_APPEND)
        index = n;
    if (index != NONE)
        insertAt(index, controlPoint(p, face, mesh), makeMarker(p, index));
    descriptor->currentControlPoint = selectedIndex;
    adjustFirstControlPointColor();
    updatePolyline(true);
}

void polylineControlPointPositionModifier::addControlPointBetween(P3& position, unsigned face, unsigned meshIndex,
                                                                  unsigned a, unsigned b)
{
    if (!descriptor || a == b)
        return;
    if (a > b)
        std::swap(a, b);
    const unsigned n = unsigned(markers.size());
    const bool neighbours = b == a + 1 && b < n;
    const bool closing = a == 0 && n > 0 && b == n - 1;
    if (!neighbours && !closing)
        return;
    const unsigned index = neighbours ? a + 1 : n;
    insertAt(index, controlPoint(position, face, meshIndex), makeMarker(position, index));
    descriptor->currentControlPoint = selectedIndex;
    adjustFirstControlPointColor();
    updatePolyline(true);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
