// The sculpt brush over a flat grid in z = 0 (normals +z, 0.25 apart, centre vertex at the origin),
// seen along +z through a 200 x 200 viewport: the pick ray of pixel (100, 100) meets the grid at the
// origin. Strokes are scripted pixel lists.
#pragma once

#include "engine/editing/modifiers/sculptModifier.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderer.h"
#include "tests/engine/algo/algoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace roveze_test
{

using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::sculptDescriptor;
using RIR::MESH::EDITING::MODIFIER::sculptModifier;

class testedBrush : public sculptModifier
{
public:
    using sculptModifier::computeAreaNormal;
    using sculptModifier::findMesh;
    using sculptModifier::smoothStep;
    using sculptModifier::smoothStepOpt;
    using sculptModifier::vertexNeighbourAverage;
    bool mouseInViewport(int& x, int& y) const override
    {
        x = mouse.first;
        y = mouse.second;
        return true;
    }
    std::pair<int, int> mouse{100, 100};
};

// An 8 x 8 grid of cells 0.25 wide from (-1, -1) to (1, 1) in the plane z, normals and face tree made,
// with the view of the fixture.
inline void makeSculptGrid(editMeshNode& n, float z = 0.0f)
{
    using M4 = RIR::MATH::matrix4<float>;
    addShape(n, gridShape(8, 8, 0.25f), P3(-1, -1, z));
    n.computeNormals();
    n.computeFABBTree(40);
    n.getViewportState().set(0, 0, 200, 200, false,
                             RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    n.getCameraState().initViewMatrix(M4().setTranslate(0.0f, 0.0f, 5.0f));
    n.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 100.0f);
}

struct sculptTest : testing::Test
{
    // The vertex at the origin and its neighbour at (0.25, 0).
    static constexpr unsigned centre = 4 * 9 + 4;
    static constexpr unsigned right = centre + 1;

    sculptTest()
    {
        makeSculptGrid(target);
        descriptor.targets = {&target};
        descriptor.references = {nullptr};
        descriptor.mirrors = {nullptr};
        descriptor.directions = {nullptr};
        descriptor.lockedVertices = {nullptr};
        brush.setSculptDescriptor(&descriptor);
    }

    void stroke(const std::vector<std::pair<int, int>>& pixels = {{100, 100}})
    {
        RIR::MATH::ray3<float> unused;
        brush.onMouseDragEnter(pixels.front().first, pixels.front().second, unused);
        for (const auto& p : pixels)
            brush.onMouseDrag(p.first, p.second, unused);
        brush.onMouseDragLeave(pixels.back().first, pixels.back().second, unused);
    }

    // The pixel over the world point p of the grid.
    std::pair<int, int> pixelOf(const P3& p) const
    {
        P3 w;
        RIR::RENDERING::renderer::project(target.getTransformState(), target.getCameraState(),
                                          target.getViewportState(), p, w);
        return {int(std::lround(w.x)), int(std::lround(w.y))};
    }

    std::vector<P3> positions(const editMeshNode& n) const
    {
        std::vector<P3> out;
        for (unsigned v = 0; v < n.vn(); ++v)
            out.push_back(n.vPos(v));
        return out;
    }

    editMeshNode target;
    sculptDescriptor descriptor;
    testedBrush brush;
};

} // namespace roveze_test
