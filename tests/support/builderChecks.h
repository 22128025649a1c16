// Checks of the display meshes the edit-mesh node builds from spheres of 8 by 8 segments: the
// parts follow each other in the merged mesh, PART_VERTICES vertices and PART_FACES faces each.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace roveze_test
{

constexpr unsigned PART_VERTICES = 8 * 7 + 2;
constexpr unsigned PART_FACES = 8 * 8;

// Every vertex of part i lies at radius from centre and carries the colour.
inline void expectSphere(const RIR::MESH::EDITING::editMeshNode& n, unsigned part,
                         const RIR::MATH::point3<float>& centre, float radius, const RIR::CORE::color& c)
{
    for (unsigned v = part * PART_VERTICES; v < (part + 1) * PART_VERTICES && v < n.vn(); ++v)
    {
        EXPECT_NEAR((n.vPos(v) - centre).length(), radius, 1e-4f * std::max(1.0f, radius))
            << "part " << part << " vertex " << v;
        EXPECT_EQ(n.vCol(v), c) << "part " << part << " vertex " << v;
    }
}

// Part i is the sphere stretched from a to b (its poles there) with a diameter of thickness
// across, and carries the colour.
inline void expectSegment(const RIR::MESH::EDITING::editMeshNode& n, unsigned part,
                          const RIR::MATH::point3<float>& a, const RIR::MATH::point3<float>& b,
                          float thickness, const RIR::CORE::color& c)
{
    using P3 = RIR::MATH::point3<float>;
    const P3 middle = (a + b) * 0.5f;
    const float half = (a - b).length() * 0.5f;
    const P3 axis = P3(a - b).normalize();
    bool poleA = false, poleB = false;
    for (unsigned v = part * PART_VERTICES; v < (part + 1) * PART_VERTICES && v < n.vn(); ++v)
    {
        const P3 q = n.vPos(v) - middle;
        const float along = q.dot(axis);
        const float across = (q - axis * along).length();
        const float r = thickness * 0.5f;
        EXPECT_NEAR(along * along / (half * half) + across * across / (r * r), 1.0f, 1e-3f)
            << "part " << part << " vertex " << v << " lies on the stretched sphere";
        EXPECT_EQ(n.vCol(v), c) << "part " << part << " vertex " << v;
        poleA = poleA || (n.vPos(v) - a).length() < 1e-4f;
        poleB = poleB || (n.vPos(v) - b).length() < 1e-4f;
    }
    EXPECT_TRUE(poleA && poleB) << "part " << part << " reaches both ends";
}

} // namespace roveze_test
