// A polyline editor over a flat 10 x 10 grid in z = 0, seen from z = -5 through a 200 x 200
// viewport, with the pick rays, projections and depth read-back of that view.
#pragma once

#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/renderer/renderer.h"
#include "tests/engine/algo/algoFixtures.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace roveze_test
{

using RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// Control points at the points on the given face of mesh 0.
inline polylineDescriptor polylineThrough(const std::vector<P3>& points, unsigned face = 0)
{
    polylineDescriptor d;
    for (const P3& p : points)
        d.controlPoints.emplace_back(p, face, 0u);
    return d;
}

// The depth read-back answers from a table of pixels (1 elsewhere).
class testedEditor : public polylineControlPointPositionModifier
{
public:
    using polylineControlPointPositionModifier::toWindow;
    using polylineControlPointPositionModifier::updateViewPlane;
    bool readDepth(RIR::RENDERING::renderingContext*, int x, int y, float& depth) const override
    {
        const auto found = depths.find({x, y});
        depth = found == depths.end() ? 1.0f : found->second;
        return true;
    }
    std::map<std::pair<int, int>, float> depths;
};

struct polylineEditorTest : testing::Test
{
    using M4 = RIR::MATH::matrix4<float>;
    using RES = polylineControlPointPositionModifier;

    polylineEditorTest()
    {
        addShape(grid, gridShape(10, 10), P3(-5, -5, 0));
        polyline.meshes = {&grid};
        useCamera(true);
        editor.markerRadius = 0.05f;
        editor.set(&polyline);
    }

    void useCamera(bool perspective)
    {
        editor.currentViewportState.set(0, 0, 200, 200, false,
                                        RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
        editor.currentCameraState.initViewMatrix(M4().setTranslate(0.0f, 0.0f, 5.0f));
        if (perspective)
            editor.currentCameraState.initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 100.0f);
        else
            editor.currentCameraState.initProjectionMatrix(false, 45.0f, 1.0f, 0.5f, 100.0f);
        editor.updateViewPlane();
    }

    // A perspective view straight down the z axis onto the point centre of z = 0 from distance away,
    // through a square viewport of that many pixels.
    void lookAt(const P3& centre, float distance, int pixels)
    {
        editor.currentViewportState.set(0, 0, pixels, pixels, false,
                                        RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
        editor.currentCameraState.initViewMatrix(M4().setTranslate(-centre.x, -centre.y, distance));
        editor.currentCameraState.initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 4.0f * distance);
        editor.updateViewPlane();
    }

    // The pick ray through the pixel over the world point p.
    RIR::MATH::ray3<float> rayAt(const P3& p, P3* pixel = nullptr)
    {
        P3 window;
        editor.toWindow(p, window);
        if (pixel)
            *pixel = window;
        RIR::MATH::ray3<float> ray;
        RIR::RENDERING::renderer::pickRay(int(std::lround(window.x)), int(std::lround(window.y)),
                                          editor.currentViewportState, editor.currentCameraState,
                                          editor.currentTransformState, ray.origin, ray.direction);
        return ray;
    }
    void doubleClick(const P3& p)
    {
        P3 w;
        auto ray = rayAt(p, &w);
        editor.onMouseDoubleClick(int(w.x), int(w.y), ray);
    }
    void click(const P3& p)
    {
        P3 w;
        auto ray = rayAt(p, &w);
        editor.onMouseClick(int(w.x), int(w.y), ray);
    }
    void hover(const P3& p)
    {
        P3 w;
        auto ray = rayAt(p, &w);
        editor.onMouseMove(int(std::lround(w.x)), int(std::lround(w.y)), ray);
    }
    // Builds the polyline through the points by double clicks.
    void place(const std::vector<P3>& points)
    {
        for (const P3& p : points)
            doubleClick(p);
    }
    std::vector<P3> positions() const
    {
        std::vector<P3> out;
        for (const auto& cp : polyline.controlPoints)
            out.push_back(cp.position);
        return out;
    }

    RIR::MESH::EDITING::editMeshNode grid;
    polylineDescriptor polyline;
    // Outlives the editor, whose marker meshes release their buffers through it.
    recordingRenderer screen;
    testedEditor editor;
};

} // namespace roveze_test
