// Open scans shaped as a scanner leaves them, for the closing tests: an arch whose border rises to the
// crowns behind its legs and along a stretch of its outside, jagged; a dome whose border curls out and
// back in over the wall under it; a steep wall whose border's notches lean back over the border below.
#pragma once

#include "closingChecks.h"
#include "generatedArch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace roveze_test
{

// Up to about 13 (crown level) over the last 8 of each leg, up to about 16 (5 under the crowns' tips)
// along a stretch of the outside; jagged there by a saw of about 1 along the U and by each vertex's
// own random part.
inline borderRise scanLikeBorder()
{
    return [](float along, float round, float random)
    {
        const float end = std::max(0.0f, 1.0f - std::min(along, 1.0f - along) / 0.09f);
        const float stretch = std::clamp(std::min(along - 0.22f, 0.48f - along) / 0.05f, 0.0f, 1.0f);
        const float outside = std::max(0.0f, -std::cos(round));
        const float rise = std::max(13.0f * end, 17.5f * stretch * outside);
        const float saw = 2.0f * (along * 85.0f - std::floor(along * 85.0f)) - 1.0f;
        return rise > 1.0f ? rise + 0.7f * saw + 0.4f * random : rise;
    };
}

// A grid of rows along a profile and columns round y, each row's point of column j at profile(u, j / columns)
// for u from 0 at the first row (the pole, one vertex) to 1 at the open border, the faces turned outward.
inline void makeRevolved(RIR::MESH::EDITING::editMeshNode& node, unsigned rows, unsigned columns,
                         const std::function<RIR::MATH::point3<float>(float u, float around)>& profile)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.addVertex(profile(0.0f, 0.0f));
    for (unsigned i = 1; i <= rows; ++i)
        for (unsigned j = 0; j < columns; ++j)
            m.addVertex(profile(float(i) / float(rows), float(j) / float(columns)));
    auto at = [&](unsigned i, unsigned j) { return 1 + (i - 1) * columns + j % columns; };
    for (unsigned j = 0; j < columns; ++j)
        m.addTriFace(0, at(1, j + 1), at(1, j), true);
    for (unsigned i = 1; i < rows; ++i)
        for (unsigned j = 0; j < columns; ++j)
        {
            m.addTriFace(at(i, j), at(i, j + 1), at(i + 1, j + 1), true);
            m.addTriFace(at(i, j), at(i + 1, j + 1), at(i + 1, j), true);
        }
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
}

// Selects the vertices of every open border, as a cut along them would leave them.
inline void selectOpenBorder(RIR::MESH::editMesh& m)
{
    m.computeEdges(false);
    m.computeVE(true);
    m.deselectAllVertices();
    for (unsigned e = 0; e < m.en(); ++e)
        if (!m.isEdgeDeleted(e) && m.isEdgeBorder(e))
        {
            m.selectVert(m.E2V(e, 0));
            m.selectVert(m.E2V(e, 1));
        }
}

// A dome of radius 8 on a wall down to height 2, then a trough at height 1 and a lip that curls out to
// radius 8 + 3c and back in to 8 + 2.2c at height 1 + 5c, c between 0.3 and 1 round the dome, its edge
// jagged: a wall dropped straight down from the border would pass through the lip.
inline void makeCurledDome(RIR::MESH::EDITING::editMeshNode& node, unsigned rows, unsigned columns, unsigned seed)
{
    using RIR::MATH::point3;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<float> edge(columns);
    for (float& e : edge)
        e = 0.03f * unit(random);
    const float pi = 3.14159265f;
    makeRevolved(node, rows, columns,
                 [&](float u, float around)
                 {
                     const float a = 2.0f * pi * around;
                     const float c = 0.65f + 0.35f * std::cos(a);
                     // Profile corners: pole, dome's foot, wall's foot, trough, lip's outside, lip's edge.
                     const float r[] = {0.0f, 8.0f, 8.0f, 8.0f + c, 8.0f + 3.0f * c, 8.0f + 2.2f * c};
                     const float y[] = {16.0f, 8.0f, 2.0f, 1.0f, 1.0f + 3.0f * c, 1.0f + 5.0f * c};
                     const float share[] = {0.0f, 0.45f, 0.7f, 0.78f, 0.9f, 1.0f};
                     unsigned k = 0;
                     while (k + 2 < 6 && u > share[k + 1])
                         ++k;
                     float t = (u - share[k]) / (share[k + 1] - share[k]);
                     float radius = r[k] + t * (r[k + 1] - r[k]), height = y[k] + t * (y[k + 1] - y[k]);
                     if (k == 0)
                     {
                         radius = 8.0f * std::sin(0.5f * pi * t);
                         height = 8.0f + 8.0f * std::cos(0.5f * pi * t);
                     }
                     if (u >= 1.0f)
                         height += edge[size_t(std::lround(around * float(columns))) % edge.size()];
                     return point3<float>(radius * std::cos(a), height, radius * std::sin(a));
                 });
    selectOpenBorder(node.getEditMesh());
}

// A capped, slightly tapering wall of radius about 8 and height 6 whose lower border is a saw of teeth
// leaning back round the wall: each tooth reaches past the notch before it, so that seen from above the
// border runs back on itself.
inline void makeLeaningSawWall(RIR::MESH::EDITING::editMeshNode& node, unsigned rows, unsigned columns)
{
    using RIR::MATH::point3;
    const float pi = 3.14159265f;
    makeRevolved(node, rows, columns,
                 [&](float u, float around)
                 {
                     const float a = 2.0f * pi * around;
                     if (u < 0.3f)
                     {
                         const float r = 8.0f * u / 0.3f;
                         return point3<float>(r * std::cos(a), 6.0f, r * std::sin(a));
                     }
                     const float height = 6.0f - 6.0f * (u - 0.3f) / 0.7f;
                     const float r = 8.0f + 0.04f * (6.0f - height);
                     return point3<float>(r * std::cos(a), height, r * std::sin(a));
                 });
    // A tooth every 1/24 of the way round (about 2.1). Within a tooth (f from 0 to 1 round, y up) the part
    // cut away lies under the saw (0, 1), (0.9, 3), (0.6, 1.3), (1, 1): its notch climbs to (0.9, 3) and the
    // scan's tooth hangs back under it to (0.6, 1.3).
    RIR::MESH::editMesh& m = node.getEditMesh();
    const float saw[][2] = {{0.0f, 1.0f}, {0.9f, 3.0f}, {0.6f, 1.3f}, {1.0f, 1.0f}, {1.0f, -100.0f}, {0.0f, -100.0f}};
    auto below = [&](const point3<float>& p)
    {
        const float turn = (std::atan2(p.z, p.x) / (2.0f * pi) + 1.0f) * 24.0f;
        const float f = turn - std::floor(turn);
        bool inside = false;
        for (unsigned i = 0, k = 5; i < 6; k = i++)
            if ((saw[i][1] > p.y) != (saw[k][1] > p.y) &&
                f < (saw[k][0] - saw[i][0]) * (p.y - saw[i][1]) / (saw[k][1] - saw[i][1]) + saw[i][0])
                inside = !inside;
        return inside;
    };
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const point3<float> c = (m.vPos(m.F2V(f, 0)) + m.vPos(m.F2V(f, 1)) + m.vPos(m.F2V(f, 2))) / 3.0f;
        if (below(c))
            m.deleteFace(f);
    }
    keepLargestPieceCompacted(node);
    selectOpenBorder(m);
}

} // namespace roveze_test
