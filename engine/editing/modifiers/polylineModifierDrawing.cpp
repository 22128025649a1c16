// How the polyline editor shows its polyline: the curve with its masks, the hover test, the markers
// enlarged near the mouse and hidden behind the surface or on faces turned away.
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"

#include "engine/mesh/meshInterface.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

#include <algorithm>
#include <cmath>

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
using modifier = polylineControlPointPositionModifier;
} // namespace

void modifier::appendMarkerHits(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits)
{
    for (const std::unique_ptr<polylineMarker>& m : markers)
        if (m)
            m->intersectRay(ray, hits);
}

void modifier::intersectRay(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits)
{
    if (!gateOpen())
        return;
    const MATH::ray3<float> tested = getManipSpaceRay(ray);
    appendMarkerHits(tested, hits);
    manipulatorWidget::intersectRay(tested, hits);
}

void modifier::updatePolyline(bool highlight)
{
    if (!descriptor)
        return;
    const auto& cps = descriptor->controlPoints;
    const bool drawn = cps.size() >= 2;
    curveNode->visible = drawn;
    splineNode->visible = drawn;
    if (!drawn)
        return;
    std::vector<P3> points;
    points.reserve(cps.size());
    for (const auto& cp : cps)
        points.push_back(cp.position);
    std::vector<unsigned char> vmask, segmentMask;
    if (maskHiddenPoints.cV() && insertOnCurve.cV())
    {
        vmask.assign(points.size(), 0);
        for (std::size_t i = 0; i < points.size() && i < markers.size(); ++i)
            vmask[i] = markers[i]->pickable.cV() ? 1 : 0;
        segmentMask.assign(points.size(), 0);
        for (const auto& s : highlight ? hoveredSegments : std::vector<std::pair<unsigned, unsigned>>())
        {
            if (!isControlPointValid(s.first) || !isControlPointValid(s.second) || s.first >= vmask.size())
                continue;
            const polylineMarker& a = *markers[s.first];
            const polylineMarker& b = *markers[s.second];
            if ((a.pickable.cV() || b.pickable.cV()) && !a.highlighted.cV() && !b.highlighted.cV())
                segmentMask[s.first] = 1;
        }
    }
    curveNode->init(points, vmask, segmentMask, closed.cV());
    if (splineMode.cV())
        splineNode->init(points, vmask, segmentMask, closed.cV());
}

bool modifier::testLineIntersection(MATH::ray3<float> ray, float meshDistance, float x, float y, float radius,
                                    std::vector<std::pair<unsigned, unsigned>>& out) const
{
    if (!descriptor)
        return false;
    const auto& cps = descriptor->controlPoints;
    const unsigned n = unsigned(cps.size());
    const std::vector<P3>& samples = splineNode->getControlPoints();
    bool found = false;
    for (unsigned i = 0; i < n && n >= 2; ++i)
    {
        const unsigned j = (i + 1) % n;
        const P3& a = cps[i].position;
        const P3& b = cps[j].position;
        if (splineMode.cV() && n >= 3 && splineNode->sampleOfControlPoint.size() >= n)
        {
            const unsigned s0 = splineNode->polyline2SplineVertex(i), s1 = splineNode->polyline2SplineVertex(j);
            if (s0 < samples.size() && s1 < samples.size() && s1 > s0)
            {
                for (unsigned k = s0; k < s1; ++k)
                {
                    float t = 0;
                    if (!segmentCrossesCircle(samples[k], samples[k + 1], x, y, radius, t))
                        continue;
                    const float fraction = (float(k - s0) + t) / float(s1 - s0);
                    const P3 onChord = a * (1.0f - fraction) + b * fraction;
                    if ((onChord - ray.origin).norm() < meshDistance)
                    {
                        out.emplace_back(i, j);
                        found = true;
                        break;
                    }
                }
                continue;
            }
        }
        float t = 0;
        if (segmentCrossesCircle(a, b, x, y, radius, t))
        {
            out.emplace_back(i, j);
            found = true;
        }
    }
    return found;
}

void modifier::captureView(RENDERING::renderingContext* context)
{
    captureViewStates(context);
    updateViewPlane();
}

void modifier::updateViewPlane()
{
    const auto& viewport = currentViewportState;
    P3 origin, direction;
    if (RENDERING::renderer::pickRay(viewport.pixelWidth.cV() / 2, viewport.pixelHeight.cV() / 2, viewport,
                                     currentCameraState, currentTransformState, origin, direction))
        viewPlane = MATH::plane3<float>(direction, P3(0, 0, 0));
}

bool modifier::readDepth(RENDERING::renderingContext* context, int x, int y, float& depth) const
{
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    return r && r->readPixels(x, y, 1, 1, RENDERING::renderer::PD_DEPTH_COMPONENT, RENDERING::renderer::DT_FLOAT,
                              &depth);
}

void modifier::testControlPointOcclusion(RENDERING::renderingContext* context)
{
    if (!testOcclusion.cV() || !descriptor || descriptor->meshes.empty())
        return;
    const float epsilon = currentCameraState.isInitProjectionPerspective() ? 0.0001f : 0.001f;
    bool changed = false;
    for (unsigned i = 0; i < markers.size() && i < descriptor->controlPoints.size(); ++i)
    {
        P3 window;
        toWindow(descriptor->controlPoints[i].position, window);
        float depth = 1.0f;
        const int px = int(std::floor(window.x)) + currentViewportState.pixelX.cV();
        const int py = int(std::floor(window.y)) + currentViewportState.pixelY.cV();
        if (!readDepth(context, px, py, depth))
            continue;
        const float diff = depth - window.z;
        const bool shown = !(diff < 0 && std::fabs(diff) > epsilon);
        polylineMarker& m = *markers[i];
        changed = changed || m.pickable.cV() != shown;
        m.pickable = shown;
        m.visible = shown;
    }
    if (changed)
        updatePolyline(true);
}

void modifier::testBackfacePoints()
{
    if (!descriptor || descriptor->meshes.empty())
        return;
    bool changed = false;
    for (unsigned i = 0; i < markers.size() && i < descriptor->controlPoints.size(); ++i)
    {
        const unsigned face = descriptor->controlPoints[i].face;
        meshInterface* mesh = getCPMesh(i);
        const bool attached = mesh && face < mesh->fn();
        const bool back = attached && mesh->isABackFace(face, currentViewportState, currentCameraState,
                                                         currentTransformState);
        polylineMarker& m = *markers[i];
        changed = changed || m.pickable.cV() == back;
        m.pickable = !back;
        m.visible = !back;
    }
    if (changed)
        updatePolyline(true);
}

void modifier::render(RENDERING::renderingContext* context)
{
    render(context, std::vector<unsigned char>());
}

void modifier::drawMarkers(RENDERING::renderingContext* context)
{
    const float r = markerRadius.cV(), big = r * markerMagnification.cV(), range = magnificationRange.cV();
    for (const std::unique_ptr<polylineMarker>& m : markers)
    {
        if (!m || !m->visible.cV())
            continue;
        P3 window;
        toWindow(m->center, window);
        const float dx = window.x - mouseX, dy = window.y - mouseY;
        const float d = mouseKnown ? std::min(std::sqrt(dx * dx + dy * dy), range) : range;
        const float radius = range > 0 ? big + (r - big) * d / range : r;
        if (radius != m->size)
            m->place(m->center, radius);
        m->render(context);
    }
}

void modifier::render(RENDERING::renderingContext* context, const std::vector<unsigned char>& segmentMask)
{
    if (!context)
        return;
    captureView(context);
    if (!visible.cV())
        return;
    testControlPointOcclusion(context);
    using namespace RENDERING::RENDERSTATE;
    renderStateStack& states = *context->renderStateStack;
    lightingstate lit(true, false);
    lightstate light;
    const MATH::matrix4<float> identity;
    light.set(0, lightstate::LIGHT_TYPE(0), true, CORE::color(0, 0, 0, 255), CORE::color(255, 255, 255, 255),
              CORE::color(0, 0, 0, 0), P3(0, 0, 1), P3(0, 1, 0), 0.0f, 180.0f, 1.0f, 0.0f, 0.0f, identity, identity,
              false);
    states.pushState(lit.renderStateId(), &lit, true);
    states.pushState(light.renderStateId(), &light, true);

    zbufferstate curveDepth(splineMode.cV(), zbufferstate::DEPTH_FUNC(2), true, false);
    curveDepth.depthFar = currentCameraState.isInitProjectionPerspective() ? 0.9999f : 0.997f;
    states.pushState(curveDepth.renderStateId(), &curveDepth, true);
    if (displayFlags.isFlagSet(DRAW_CURVE))
    {
        if (splineMode.cV())
            splineNode->render(context, segmentMask);
        else
            curveNode->render(context, segmentMask);
    }
    states.popState(curveDepth.renderStateId(), true);

    zbufferstate markerDepth;
    if (!splineMode.cV())
        states.pushState(markerDepth.renderStateId(), &markerDepth, true);
    if (displayFlags.isFlagSet(DRAW_MARKERS))
        drawMarkers(context);
    if (!splineMode.cV())
        states.popState(markerDepth.renderStateId(), true);
    states.popState(light.renderStateId(), true);
    states.popState(lit.renderStateId(), true);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
