// Checks of the cleaned triangle meshes the control-point insertion and trimming leave.
#pragma once

#include "engine/mesh/editMesh.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace roveze_test
{

// The area of the live faces, each a fan from its first corner.
inline double liveArea(const RIR::MESH::editMesh& m)
{
    double area = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
        {
            const RIR::MATH::point3<float>& a = m.vPos(m.F2V(f, 0));
            for (unsigned k = 2; k < m.F2VNUM(f); ++k)
                area += 0.5 * (m.vPos(m.F2V(f, k - 1)) - a).cross(m.vPos(m.F2V(f, k)) - a).length();
        }
    return area;
}

// Only live triangles, every vertex used by one, nothing deleted, and a vertex tree laid out as a
// fresh one of leaf size 40 is.
inline void expectCleanTriangleMesh(const RIR::MESH::editMesh& m, const char* what)
{
    EXPECT_EQ(m.getDelFn(), 0u) << what;
    EXPECT_EQ(m.getDelVn(), 0u) << what;
    std::vector<bool> used(m.vn(), false);
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        EXPECT_FALSE(m.isFaceDeleted(f)) << what;
        ASSERT_EQ(m.F2VNUM(f), 3u) << what << " face " << f;
        for (unsigned k = 0; k < 3; ++k)
            used[m.F2V(f, k)] = true;
    }
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_TRUE(used[v] && !m.isVertDeleted(v)) << what << " vertex " << v;
    ASSERT_NE(m.getVertexTree(), nullptr) << what;
    RIR::MESH::editMesh fresh(m);
    fresh.computeVABBTree(40);
    std::vector<unsigned> leaves, expected;
    m.getVertexTree()->tree.getLeaves(leaves);
    fresh.getVertexTree()->tree.getLeaves(expected);
    ASSERT_EQ(leaves.size(), expected.size()) << what;
    for (std::size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ(m.getVertexTree()->tree.getNumLeafElements(leaves[i]),
                  fresh.getVertexTree()->tree.getNumLeafElements(expected[i]))
            << what;
    EXPECT_GT(leaves.size(), 1u) << what << ": too few vertices to tell the leaf size";
}

} // namespace roveze_test
