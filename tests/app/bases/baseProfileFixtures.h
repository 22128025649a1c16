// Outline prisms as the base builders make them: ring 0 the outline corners in the outline plane,
// ring 1 the same corners on the open rim, wall i from corner i to corner i + 1, the cap over ring
// 0 last.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <cmath>
#include <vector>

namespace roveze_test
{

// The corners of a regular polygon of the given radius about the z axis, counter-clockwise.
inline std::vector<RIR::MATH::point3<float>> polygonCorners(unsigned count, float radius)
{
    std::vector<RIR::MATH::point3<float>> out;
    for (unsigned i = 0; i < count; ++i)
    {
        const float a = 2.0f * 3.14159265f * float(i) / float(count);
        out.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
    }
    return out;
}

inline void buildOutlinePrism(RIR::MESH::EDITING::editMeshNode& node,
                              const std::vector<RIR::MATH::point3<float>>& corners, float cap, float rim)
{
    const unsigned n = unsigned(corners.size());
    std::vector<RIR::MATH::point3<float>> points;
    for (float z : {cap, rim})
        for (auto p : corners)
            points.emplace_back(p.x, p.y, z);
    std::vector<std::vector<unsigned>> faces;
    for (unsigned i = 0; i < n; ++i)
        faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
    std::vector<unsigned> top;
    for (unsigned i = n; i-- > 0;)
        top.push_back(i);
    faces.push_back(top);
    node.getEditMesh().loadMeshFromPointsAndPolygons(points, faces);
}

// The point at fraction t along wall i's rim edge (corner i to corner i + 1), at height z.
inline RIR::MATH::point3<float> pointOnWall(const std::vector<RIR::MATH::point3<float>>& corners, unsigned i,
                                            float t, float z)
{
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % corners.size()];
    return RIR::MATH::point3<float>(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, z);
}

} // namespace roveze_test
