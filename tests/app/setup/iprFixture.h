// Teeth to cut: boxes 2 wide standing side by side along x (touching when 2 apart), fine enough for a
// plane cut, each with an opening 1 wide in the middle of its top (y = 1) where the segmentation's cut
// outline runs, away from the sides a reduction cuts; and an independent measure of how far apart two
// meshes are.
#pragma once

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/iprModifier.h"
#include "app/setup/vsLayerDescriptor.h"
#include "engine/mesh/editMesh.h"
#include "tests/support/pointTriangleDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ipr_test
{

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using polylineDescriptor = iprWorkRecord::polylineDescriptor;

// A box centred at (cx, 0, 0) with half side 1, triangulated on an 8 x 8 grid per side, open in the middle
// of its top.
inline void openBox(editMeshNode& node, float cx)
{
    editMesh& m = node.getEditMesh();
    m.makeCube();
    for (int i = 0; i < 3; ++i)
        m.refine(false);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = m.vPos(v) * 2.0f + point3<float>(cx, 0.0f, 0.0f);
    m.triangulate();
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        bool opening = true;
        for (unsigned k = 0; k < 3; ++k)
        {
            const point3<float>& p = m.vPos(m.F2V(f, k));
            opening = opening && p.y > 0.999f && std::fabs(p.x - cx) < 0.501f && std::fabs(p.z) < 0.501f;
        }
        if (opening)
            m.deleteFace(f);
    }
    m.compactFaces();
    m.compactVertices();
    m.computeEdges(false);
    m.computeVE(true);
}

// The rim of that opening (or a square of another half side): perSide points along each of its sides, in
// order round it.
inline polylineDescriptor rim(float cx, unsigned perSide = 10, float half = 0.5f)
{
    polylineDescriptor outline;
    const point3<float> corners[4] = {
        {cx - half, 1, -half}, {cx + half, 1, -half}, {cx + half, 1, half}, {cx - half, 1, half}};
    for (unsigned s = 0; s < 4; ++s)
        for (unsigned k = 0; k < perSide; ++k)
        {
            const float u = float(k) / float(perSide);
            outline.controlPoints.emplace_back(corners[s] * (1 - u) + corners[(s + 1) % 4] * u,
                                               polylineDescriptor::NONE, 0u);
        }
    return outline;
}

// An outline of the given points.
inline polylineDescriptor outlineOf(const std::vector<point3<float>>& points)
{
    polylineDescriptor outline;
    for (const point3<float>& p : points)
        outline.controlPoints.emplace_back(p, polylineDescriptor::NONE, 0u);
    return outline;
}

using roveze_test::pointTriangleDistance;

// The smallest distance from a used vertex of one mesh to a live triangle of the other, both ways.
inline float meshGap(const editMesh& x, const editMesh& y)
{
    float gap = std::numeric_limits<float>::max();
    for (int pass = 0; pass < 2; ++pass)
    {
        const editMesh& from = pass == 0 ? x : y;
        const editMesh& to = pass == 0 ? y : x;
        for (unsigned f = 0; f < from.fn(); ++f)
            for (unsigned k = 0; !from.isFaceDeleted(f) && k < from.F2VNUM(f); ++k)
                for (unsigned g = 0; g < to.fn(); ++g)
                    if (!to.isFaceDeleted(g) && to.F2VNUM(g) == 3)
                        gap = std::min(gap, pointTriangleDistance(from.vPos(from.F2V(f, k)), to.vPos(to.F2V(g, 0)),
                                                                  to.vPos(to.F2V(g, 1)), to.vPos(to.F2V(g, 2))));
    }
    return gap;
}

// The smallest and largest x of the used vertices.
inline void xRange(const editMesh& m, float& low, float& high)
{
    low = std::numeric_limits<float>::max();
    high = -low;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; !m.isFaceDeleted(f) && k < m.F2VNUM(f); ++k)
        {
            low = std::min(low, m.vPos(m.F2V(f, k)).x);
            high = std::max(high, m.vPos(m.F2V(f, k)).x);
        }
}

// An arch of open-box teeth in slots 3, 4, 5, ... at the given centres, with their rims as cut outlines.
inline void boxTeeth(toothSegmentationDescriptor& segmentation, const std::vector<float>& centres)
{
    segmentation.reset();
    for (std::size_t k = 0; k < centres.size(); ++k)
    {
        const unsigned slot = 3 + unsigned(k);
        segmentation.toothIds.push_back(int(slot));
        openBox(*segmentation.teeth.getModel(unsigned(k)), centres[k]);
        segmentation.cutPolylines[slot] = rim(centres[k]);
    }
}

} // namespace ipr_test
