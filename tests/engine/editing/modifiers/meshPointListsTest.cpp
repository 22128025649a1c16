#include "engine/editing/modifiers/meshPointLists.h"

#include "engine/meshnode/editMeshNode.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using namespace RIR::MESH::EDITING::UTILS;
using P3 = RIR::MATH::point3<float>;
using U = std::vector<unsigned>;

namespace
{

std::vector<P3> unitSquare()
{
    return {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)};
}

std::vector<unsigned> cornersOf(const editMeshNode& node, unsigned f)
{
    const auto& m = node.getEditMesh();
    return {m.F2V(f, 0), m.F2V(f, 1), m.F2V(f, 2)};
}

} // namespace

TEST(extrudedVolume, fourPointsGiveTheClosedPrism)
{
    editMeshNode node;
    U tags;
    genExtrudedVolume(unitSquare(), node, P3(0, 0, 2), 3.0f, tags);
    const auto& m = node.getEditMesh();
    ASSERT_EQ(m.vn(), 14u);
    ASSERT_EQ(m.fn(), 24u);
    EXPECT_EQ(tags, (U{0, 0, 0, 0, 9, 9, 9, 9, 5, 5, 6, 6, 7, 7, 8, 8, 5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(m.vPos(0), P3(0.5f, 0.5f, -3.0f));
    EXPECT_EQ(m.vPos(9), P3(0.5f, 0.5f, 3.0f));
    EXPECT_EQ(m.vPos(2), P3(1, 0, -3));
    EXPECT_EQ(m.vPos(6), P3(1, 0, 0));
    EXPECT_EQ(m.vPos(11), P3(1, 0, 3));
    EXPECT_EQ(cornersOf(node, 3), (U{0, 4, 1}));
    EXPECT_EQ(cornersOf(node, 4), (U{9, 10, 11}));
    EXPECT_EQ(cornersOf(node, 8), (U{1, 2, 6}));
    EXPECT_EQ(cornersOf(node, 9), (U{1, 6, 5}));
    // A side face's tag minus (n + 1) is the index of the point that starts its segment.
    for (unsigned f = 8; f < 24; ++f)
        EXPECT_EQ(tags[f] - 5, (f - 8) % 8 / 2) << f;
    EXPECT_EQ(m.faceFlagArray().size(), 24u);
    EXPECT_EQ(m.vertFlagArray().size(), 14u);
}

TEST(extrudedVolume, zeroDirectionAndEmptyList)
{
    editMeshNode flat;
    U tags;
    genExtrudedVolume(unitSquare(), flat, P3(0, 0, 0), 5.0f, tags);
    EXPECT_EQ(flat.vn(), 14u);
    EXPECT_EQ(flat.getEditMesh().fn(), 24u);
    EXPECT_EQ(flat.vPos(2), flat.vPos(11));
    EXPECT_EQ(flat.vPos(0), P3(0.5f, 0.5f, 0.0f));

    editMeshNode empty;
    genExtrudedVolume({}, empty, P3(0, 0, 1), 1.0f, tags);
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(empty.vn(), 2u);
    EXPECT_EQ(empty.getEditMesh().fn(), 0u);
}

TEST(vertexData, copiesBothWaysAndRefusesShortLists)
{
    editMeshNode node;
    genExtrudedVolume(unitSquare(), node, P3(0, 0, 1), 1.0f);
    std::vector<P3> all, some;
    getMeshVertexPositions(node, all);
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all[6], P3(1, 0, 0));
    getMeshVertexPositions(node, U{6, 0}, some);
    EXPECT_EQ(some, (std::vector<P3>{P3(1, 0, 0), P3(0.5f, 0.5f, -1)}));

    setMeshVertexPositions(node, U{6, 0}, {P3(7, 7, 7), P3(8, 8, 8)});
    EXPECT_EQ(node.vPos(6), P3(7, 7, 7));
    EXPECT_EQ(node.vPos(0), P3(8, 8, 8));
    setMeshVertexPositions(node, std::vector<P3>(13, P3(1, 2, 3)));
    setMeshVertexPositions(node, U{1, 99}, {P3(5, 5, 5), P3(5, 5, 5)});
    EXPECT_EQ(node.vPos(1), P3(0, 0, -1));

    setMeshVertexNormals(node, std::vector<P3>(14, P3(0, 0, 1)));
    getMeshVertexNormals(node, all);
    EXPECT_EQ(all, std::vector<P3>(14, P3(0, 0, 1)));
    setMeshVertexNormals(node, U{3}, {P3(1, 0, 0)});
    getMeshVertexNormals(node, U{3, 4}, some);
    EXPECT_EQ(some, (std::vector<P3>{P3(1, 0, 0), P3(0, 0, 1)}));

    editMeshNode none;
    setMeshVertexPositions(none, all);
    EXPECT_EQ(none.vn(), 0u);
}

TEST(polyhedronText, streamAndFile)
{
    std::stringstream text;
    EXPECT_TRUE(savePolyhedron({P3(0, 0.5f, 1), P3(1, 2, 3), P3(-1.25f, 0, 0)}, text));
    EXPECT_EQ(text.str(), "v 0 0.5 1\nv 1 2 3\nv -1.25 0 0\nf 1 2 3\n");
    std::stringstream empty;
    EXPECT_TRUE(savePolyhedron({}, empty));
    EXPECT_EQ(empty.str(), "f\n");

    roveze_test::tempFolder folder;
    const std::string path = folder.file("loop.obj");
    EXPECT_TRUE(savePolyhedron({P3(1, 2, 3)}, path));
    EXPECT_EQ(roveze_test::readBytes(path), "v 1 2 3\nf 1\n");
    EXPECT_FALSE(savePolyhedron({P3(1, 2, 3)}, folder.file("missing/loop.obj")));
}
