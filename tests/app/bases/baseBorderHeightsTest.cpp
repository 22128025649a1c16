// The border height smoothing: only the heights of the open border change.
#include "app/bases/baseBorderHeights.h"

#include "app/bases/baseMeshUtilities.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::smoothBorderHeights;
using P3 = RIR::MATH::point3<float>;

namespace
{

// 3 x 3 quads over a 4 x 4 grid of unit spacing whose heights vary from vertex to vertex.
void bumpyGrid(editMeshNode& node)
{
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            node.addVertex(P3(float(column), float(row), float((row * 3 + column * column) % 5)));
    for (const std::vector<unsigned>& quad : roveze_test::grid(3, 3))
        node.addQuadFace(quad[0], quad[1], quad[2], quad[3]);
}

bool onGridBorder(unsigned v)
{
    const unsigned row = v / 4, column = v % 4;
    return row == 0 || row == 3 || column == 0 || column == 3;
}

} // namespace

TEST(baseBorderHeights, onlyTheOpenBorderTakesTheSmoothedHeights)
{
    editMeshNode source, target, smoothed;
    bumpyGrid(source);
    target.addVertex(P3(9, 9, 9));
    smoothBorderHeights(&source, &target);

    // One pass over every vertex of a copy is what the border heights come from.
    smoothed.clone(&source);
    smoothed.getEditMesh().computeEdges(false);
    smoothed.getEditMesh().computeVE(true);
    RIR::ORTHOENGINE::smoothMarkedVertices(&smoothed, 1, false);

    const RIR::MESH::editMesh& in = source.getEditMesh();
    const RIR::MESH::editMesh& out = target.getEditMesh();
    ASSERT_EQ(out.vn(), 16u);
    ASSERT_EQ(out.fn(), 9u);
    unsigned heightsChanged = 0;
    for (unsigned v = 0; v < 16; ++v)
    {
        EXPECT_EQ(out.vPos(v).x, in.vPos(v).x) << v;
        EXPECT_EQ(out.vPos(v).y, in.vPos(v).y) << v;
        const float z = onGridBorder(v) ? smoothed.getEditMesh().vPos(v).z : in.vPos(v).z;
        EXPECT_EQ(out.vPos(v).z, z) << v;
        heightsChanged += out.vPos(v).z != in.vPos(v).z ? 1 : 0;
    }
    EXPECT_GT(heightsChanged, 0u);
}

TEST(baseBorderHeights, aClosedMeshGivesACopy)
{
    editMeshNode source, target;
    roveze_test::box(source, 0.5f, 2.0f);
    source.getEditMesh().vPos(3) = P3(1.5f, 1.25f, 3.0f);
    smoothBorderHeights(&source, &target);
    const RIR::MESH::editMesh& in = source.getEditMesh();
    const RIR::MESH::editMesh& out = target.getEditMesh();
    ASSERT_EQ(out.vn(), in.vn());
    ASSERT_EQ(out.fn(), in.fn());
    for (unsigned v = 0; v < in.vn(); ++v)
        EXPECT_EQ(out.vPos(v), in.vPos(v)) << v;
}
