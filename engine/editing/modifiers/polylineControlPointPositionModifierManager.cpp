#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"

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
using manager = polylineControlPointPositionModifierManager;
} // namespace

manager::polylineControlPointPositionModifierManager() : polylineControlPointPositionModifier(false), edgeModifier(true)
{
    clear();
}

manager::~polylineControlPointPositionModifierManager()
{
    clear();
}

manager& manager::operator=(const manager& other)
{
    if (this == &other)
        return *this;
    clear();
    for (const polylineScheme& s : other.schemes)
        addNewScheme(*s.descriptor);
    edges = other.edges;
    return *this;
}

void manager::take(manager& other)
{
    if (this == &other)
        return;
    clear();
    std::vector<polylineScheme> taken;
    std::vector<edge> joins;
    other.edgeModifier.set(nullptr);
    taken.swap(other.schemes);
    joins.swap(other.edges);
    other.activePolyline = NONE;
    for (polylineScheme& s : taken)
    {
        s.modifier->set(nullptr);
        delete s.modifier;
        s.modifier = nullptr;
        if (maxControlPoints.cV() < s.descriptor->controlPoints.size())
        {
            delete s.descriptor;
            continue;
        }
        adoptScheme(s.descriptor);
    }
    edges.swap(joins);
    if (!taken.empty())
        other.polylinesChanged();
}

void manager::swapPolylines(manager& other)
{
    if (this == &other)
        return;
    edgeModifier.set(nullptr);
    other.edgeModifier.set(nullptr);
    schemes.swap(other.schemes);
    edges.swap(other.edges);
    activePolyline = other.activePolyline = NONE;
}

void manager::polylinesChanged() const
{
    if (onPolylinesChanged)
        onPolylinesChanged->invoke();
}

void manager::clear()
{
    const bool deleted = !schemes.empty();
    for (polylineScheme& s : schemes)
    {
        delete s.modifier;
        delete s.descriptor;
    }
    schemes.clear();
    activePolyline = NONE;
    // The edge editor draws the last drawn edge's connector, which lives in the list.
    edgeModifier.set(nullptr);
    edges.clear();
    if (deleted)
        polylinesChanged();
}

void manager::configure(polylineControlPointPositionModifier& m) const
{
    m.displayFlags = displayFlags;
    m.markerRadius = markerRadius.cV();
    m.markerMagnification = markerMagnification.cV();
    m.magnificationRange = magnificationRange.cV();
    m.curvePickTolerance = curvePickTolerance.cV();
    m.firstPointColor = firstPointColor.cV();
    m.firstPointSelectedColor = firstPointSelectedColor.cV();
    m.maskHiddenPoints = maskHiddenPoints.cV();
    m.closed = closed.cV();
    m.allowAdd = allowAdd.cV();
    m.freehandDrawing = freehandDrawing.cV();
    m.useSmartInsertion = useSmartInsertion.cV();
    m.allowMove = allowMove.cV();
    m.removeOnDoubleClick = removeOnDoubleClick.cV();
    m.minDistance = minDistance.cV();
    m.maxDistance = maxDistance.cV();
    m.maxControlPoints = maxControlPoints.cV();
    m.minControlPoints = minControlPoints.cV();
    m.splineMode = splineMode.cV();
    m.insertOnlyBetween = insertOnlyBetween.cV();
    m.insertOnCurve = insertOnCurve.cV();
    m.extendAtStart = extendAtStart.cV();
    m.extendAtEnd = extendAtEnd.cV();
    m.testOcclusion = testOcclusion.cV();
    m.addOnSingleClick = addOnSingleClick.cV();
    m.onManipulationStep = onManipulationStep;
    m.onManipulationEnd = onManipulationEnd;
    m.onFarPoint = onFarPoint;
    m.color = color.cV();
    m.setAuxColor(auxColor);
    m.highlightColor = highlightColor.cV();
    m.currentViewportState = currentViewportState;
    m.currentCameraState = currentCameraState;
    m.currentTransformState = currentTransformState;
    m.updateViewPlane();
}

bool manager::addNewScheme()
{
    return addNewScheme(polylineDescriptor());
}

bool manager::addNewScheme(const polylineDescriptor& d)
{
    if (maxControlPoints.cV() < d.controlPoints.size())
        return false;
    adoptScheme(new polylineDescriptor(d));
    return true;
}

void manager::adoptScheme(polylineDescriptor* d)
{
    polylineScheme s;
    s.descriptor = d;
    s.descriptor->meshes = meshes;
    s.modifier = new polylineControlPointPositionModifier(false);
    configure(*s.modifier);
    s.modifier->set(s.descriptor);
    schemes.push_back(s);
}

void manager::deletePolyline(std::size_t i)
{
    schemes[i].descriptor->controlPoints.clear();
    deleteUnusedPointer();
}

void manager::deleteUnusedPointer()
{
    if (schemes.empty())
        return;
    const std::size_t before = schemes.size();
    std::vector<polylineScheme> kept;
    for (polylineScheme& s : schemes)
    {
        if (!s.descriptor->controlPoints.empty())
        {
            kept.push_back(s);
            continue;
        }
        s.modifier->set(nullptr);
        delete s.modifier;
        delete s.descriptor;
    }
    schemes.swap(kept);
    if (schemes.size() != before)
        polylinesChanged();
}

bool manager::isPolylineVisible(std::size_t i) const
{
    const polylineDescriptor& d = *schemes[i].descriptor;
    for (const auto& cp : d.controlPoints)
    {
        const meshInterface* m = cp.meshIndex < d.meshes.size() ? d.meshes[cp.meshIndex] : nullptr;
        if (!m || !m->isVisible())
            return false;
    }
    return true;
}

bool manager::findPolyline(int, int, const MATH::ray3<float>& ray, std::vector<std::pair<unsigned, float>>& out) const
{
    out.clear();
    if (schemes.empty() || meshes.empty())
        return false;
    float best = std::numeric_limits<float>::max();
    bool hit = false;
    P3 h;
    for (meshInterface* m : meshes)
    {
        P3 p;
        unsigned face = 0;
        if (!m || !m->getRayIntersect(ray, p, face))
            continue;
        const float d = (p - ray.origin).norm();
        if (d < best)
        {
            best = d;
            h = p;
            hit = true;
        }
    }
    if (!hit)
        return false;
    for (unsigned j = 0; j < schemes.size(); ++j)
    {
        unsigned segment[2], reference = 0;
        bool atEnd = false;
        float ends[2], mean = 0, squared = 0;
        if (isPolylineVisible(j) &&
            schemes[j].modifier->findNearSegment(h, segment, reference, atEnd, ends, mean, squared))
            out.emplace_back(j, squared);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return !out.empty();
}

void manager::tellFarPoint(std::size_t i) const
{
    if (!onFarPoint)
        return;
    const polylineDescriptor& d = *schemes[i].descriptor;
    onFarPoint->invoke(d.controlPoints.empty() ? nullptr : &d.controlPoints.front());
}

void manager::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    bool any = false;
    for (polylineScheme& s : schemes)
    {
        s.modifier->onMouseMove(x, y, ray);
        any = any || s.modifier->active;
    }
    active = any;
    highlighted = any;
}

void manager::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    activePolyline = NONE;
    std::vector<std::pair<unsigned, float>> found;
    if (findPolyline(x, y, ray, found))
    {
        activePolyline = found.front().first;
        if (found.front().second > maxDistance.cV() && freehandDrawing.cV())
        {
            addNewScheme();
            activePolyline = unsigned(schemes.size() - 1);
            schemes.back().modifier->onMouseDragEnter(x, y, ray);
            tellFarPoint(activePolyline);
        }
        else
            schemes[activePolyline].modifier->onMouseDragEnter(x, y, ray);
        return;
    }
    if (!allowNewPolylines.cV() || !freehandDrawing.cV())
        return;
    if (schemes.empty())
        addNewScheme();
    activePolyline = unsigned(schemes.size() - 1);
    schemes.back().modifier->onMouseDragEnter(x, y, ray);
    tellFarPoint(activePolyline);
}

void manager::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    if (activePolyline < schemes.size())
        schemes[activePolyline].modifier->onMouseDrag(x, y, ray);
    else
        activePolyline = NONE;
}

void manager::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    if (activePolyline < schemes.size())
        schemes[activePolyline].modifier->onMouseDragLeave(x, y, ray);
    else
        activePolyline = NONE;
}

void manager::onMouseClick(int x, int y, MATH::ray3<float>& ray)
{
    std::vector<std::pair<unsigned, float>> found;
    if (findPolyline(x, y, ray, found))
        schemes[found.front().first].modifier->onMouseClick(x, y, ray);
}

void manager::onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray)
{
    activePolyline = NONE;
    std::vector<std::pair<unsigned, float>> found;
    if (findPolyline(x, y, ray, found))
    {
        for (const auto& candidate : found)
        {
            activePolyline = candidate.first;
            polylineControlPointPositionModifier& m = *schemes[activePolyline].modifier;
            const polylineDescriptor before = *schemes[activePolyline].descriptor;
            m.onMouseDoubleClick(x, y, ray);
            const polylineDescriptor& after = *schemes[activePolyline].descriptor;
            const SMART_INSERTION_RES r = m.getLastResAddControlPoint();
            if (before != after || !allowNewPolylines.cV() ||
                (r != SMART_INSERTION_TOO_FAR && r != SMART_INSERTION_MAX_POINTS))
            {
                deleteUnusedPointer();
                return;
            }
        }
    }
    else if (!allowNewPolylines.cV())
    {
        deleteUnusedPointer();
        return;
    }
    addNewScheme();
    activePolyline = unsigned(schemes.size() - 1);
    schemes.back().modifier->onMouseDoubleClick(x, y, ray);
    tellFarPoint(activePolyline);
    deleteUnusedPointer();
}

polylineDescriptor manager::connectorOf(std::size_t i) const
{
    polylineDescriptor connector;
    if (i >= edges.size())
        return connector;
    const edge& e = edges[i];
    for (const std::pair<unsigned, unsigned>& end : {std::make_pair(e.FromName, e.From), std::make_pair(e.ToName, e.To)})
    {
        const polylineScheme* s = end.first < schemes.size() ? &schemes[end.first] : nullptr;
        if (!s || end.second > 1 || s->descriptor->controlPoints.size() < 2)
            continue;
        const std::vector<polylineDescriptor::polylineControlPoint>& points = s->descriptor->controlPoints;
        connector.controlPoints.push_back(end.second == 0 ? points.front() : points.back());
        connector.controlPoints.back().marker = nullptr;
    }
    return connector;
}

void manager::drawEdge(RENDERING::renderingContext* context, edge& e)
{
    e.connector.controlPoints.clear();
    bool found = true, shown = true;
    for (const std::pair<unsigned, unsigned>& end : {std::make_pair(e.FromName, e.From), std::make_pair(e.ToName, e.To)})
    {
        const polylineScheme* s = end.first < schemes.size() ? &schemes[end.first] : nullptr;
        if (!s || end.second > 1 || s->descriptor->controlPoints.size() < 2 || s->modifier->markerCount() < 2)
        {
            found = false;
            continue;
        }
        const unsigned index = end.second == 0 ? 0 : s->modifier->markerCount() - 1;
        shown = shown && s->modifier->getMarker(index)->visible.cV();
        e.connector.controlPoints.push_back(s->descriptor->controlPoints[index]);
        e.connector.controlPoints.back().marker = nullptr;
    }
    edgeModifier.set(nullptr);
    if (!found || !shown)
        return;
    edgeModifier.set(&e.connector);
    edgeModifier.render(context);
}

void manager::render(RENDERING::renderingContext* context)
{
    polylineControlPointPositionModifier::render(context);
    for (std::size_t i = 0; i < schemes.size(); ++i)
    {
        schemes[i].modifier->visible = isPolylineVisible(i);
        schemes[i].modifier->render(context);
    }
    edgeModifier.displayFlags.setFlag(DRAW_CURVE);
    edgeModifier.displayFlags.clearFlag(DRAW_MARKERS);
    for (edge& e : edges)
        drawEdge(context, e);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
