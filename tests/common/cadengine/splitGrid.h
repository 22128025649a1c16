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

// The eight points round a square of side 2 * spacing whose lower left corner is at (corner, corner),
// in loop order: corners and side middles, nudged off the grid's vertices.
inline std::vector<std::vector<float>> squareRound(float spacing, float corner)
{
    const int steps[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    std::vector<std::vector<float>> points;
    for (const auto& s : steps)
        points.push_back({corner + spacing * float(s[0]) + 0.013f, corner + spacing * float(s[1]) + 0.011f});
    return points;
}

// Sheets in millimetres with control points as far apart as an outline editor that keeps them 3
// apart leaves them, and twice that: cells per side, cell size, point spacing for squareRound at 1.3.
struct millimetreSheet
{
    unsigned cells;
    float cell, spacing;
};
inline std::vector<millimetreSheet> millimetreSheets()
{
    return {{36, 0.25f, 3.0f}, {30, 0.5f, 6.0f}};
}

// A copy of the mesh shifted along x appended to it: a second, separate piece.
inline void addShiftedPiece(RIR::MESH::editMesh& m, float shift)
{
    const unsigned vertices = m.vn(), faces = m.fn();
    for (unsigned v = 0; v < vertices; ++v)
        m.addVertex(m.vPos(v).x + shift, m.vPos(v).y, m.vPos(v).z);
    for (unsigned f = 0; f < faces; ++f)
        m.addTriFace(m.F2V(f, 0) + vertices, m.F2V(f, 1) + vertices, m.F2V(f, 2) + vertices, true);
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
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
