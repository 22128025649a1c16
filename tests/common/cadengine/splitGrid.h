// Polylines on a flat grid (a bump-free arch), shared by the CAD engine's splitting and region tests.
#pragma once

#include "bumpyArch.h"

#include <cmath>
#include <vector>

namespace roveze_test
{

// The face of the grid holding (x, y): the lower-right triangle of a cell comes first.
inline unsigned gridFaceAt(const bumpyArch& grid, float x, float y)
{
    const unsigned cx = unsigned(std::floor(x / grid.step)), cy = unsigned(std::floor(y / grid.step));
    const float fx = x / grid.step - float(cx), fy = y / grid.step - float(cy);
    return 2 * (cy * grid.w + cx) + (fy > fx ? 1 : 0);
}

// A polyline through the given (x, y) points of the grid, each on its face.
inline RIR::MESH::EDITING::MODIFIER::polylineDescriptor gridPolyline(const bumpyArch& grid,
                                                                     const std::vector<std::vector<float>>& xy)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor polyline;
    for (const std::vector<float>& p : xy)
        polyline.controlPoints.emplace_back(RIR::MATH::point3<float>(p[0], p[1], 0.0f), gridFaceAt(grid, p[0], p[1]),
                                            0u);
    return polyline;
}

// Live edges with fewer than two faces, after rebuilding the edges.
inline unsigned countBorderEdges(RIR::MESH::editMesh& m)
{
    m.computeEdges(false);
    m.computeVE(true);
    unsigned count = 0;
    for (unsigned e = 0; e < m.en(); ++e)
        count += !m.isEdgeDeleted(e) && m.E2FNUM(e) < 2 ? 1 : 0;
    return count;
}

} // namespace roveze_test
