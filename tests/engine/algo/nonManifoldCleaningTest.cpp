#include "algoFixtures.h"

#include "engine/algo/nonManifoldCleaning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using roveze_test::Tris;
using RIR::MESH::meshInterface;

namespace
{

unsigned verticesAt(const meshInterface& m, const P3& p)
{
    unsigned count = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
        count += (m.vPos(v) - p).squaredLength() == 0.0f ? 1u : 0u;
    return count;
}

} // namespace

TEST(nonManifoldCleaning, cubesSharingACornerLoseIt)
{
    editMeshNode n;
    roveze_test::twoCubes(n);
    roveze_test::progressLog log;
    EXPECT_EQ(CLEANING::computeRemoveNonManifoldVertex(n, n, 5, &log), 1);
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    EXPECT_EQ(n.vn(), 14u);
    EXPECT_EQ(verticesAt(n, P3(1, 1, 1)), 0u);
    EXPECT_LT(n.fn(), 24u);
    EXPECT_EQ(computeRemoveNonManifoldVertex(n, n, 5, nullptr), 0) << "the second exported name, nothing left";
}

TEST(nonManifoldCleaning, cubesSharingACornerSplit)
{
    editMeshNode n;
    roveze_test::twoCubes(n);
    editMeshNode out;
    EXPECT_EQ(CLEANING::computeSplitNonManifoldVertex(n, out, 0.0f, 5, nullptr), 1);
    ASSERT_EQ(out.vn(), 16u);
    EXPECT_EQ(out.fn(), 24u);
    EXPECT_EQ(verticesAt(out, P3(1, 1, 1)), 2u);
    // The first cube (faces 0 to 11) now uses the new vertex, the second the old one.
    const unsigned added = 15, old = 7;
    for (unsigned f = 0; f < 24; ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            EXPECT_FALSE(f < 12 && out.fV(f, k) == old);
            EXPECT_FALSE(f >= 12 && out.fV(f, k) == added);
        }
}

TEST(nonManifoldCleaning, threeFacesOnOneEdge)
{
    // Faces on the edge 0-1; face 1 is the smallest.
    const std::vector<P3> points{P3(0, 0, 0), P3(2, 0, 0), P3(1, 2, 0), P3(1, -0.5f, 0.1f), P3(1, 0, 3)};
    const Tris faces{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
    struct row
    {
        const char* name;
        int (*operation)(const RIR::MESH::meshInterface&, RIR::MESH::meshInterface&, unsigned, RIR::SYSTEM::callBack*);
        unsigned removedVertex;
    } rows[] = {{"face order", CLEANING::computeRemoveNonManifoldFace, 2},
                {"area order", CLEANING::computeRemoveNonManifoldFaceWrtArea, 3}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editMeshNode n;
        roveze_test::addTriangles(n, points, faces);
        editMeshNode out;
        EXPECT_EQ(r.operation(n, out, 5, nullptr), 1);
        EXPECT_EQ(out.fn(), 2u);
        EXPECT_EQ(out.vn(), 4u) << "the removed face's own vertex goes in the next pass";
        EXPECT_EQ(verticesAt(out, points[r.removedVertex]), 0u);
    }
}

TEST(nonManifoldCleaning, passLimitZeroCopies)
{
    editMeshNode n;
    roveze_test::addTriangles(n, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0), P3(5, 5, 5)}, {{0, 1, 2}, {1, 3, 2}});
    n.checkState();
    n.selectFace(1);
    n.getEditMesh().deleteFace(0);
    editMeshNode out;
    EXPECT_EQ(CLEANING::computeRemoveNonManifoldVertex(n, out, 0, nullptr), 0);
    EXPECT_EQ(out.vn(), 5u) << "every vertex, unreferenced ones included";
    ASSERT_EQ(out.fn(), 1u);
    EXPECT_EQ(out.fV(0, 0), 1u);
    EXPECT_TRUE(out.isFaceSelected(0)) << "face selection comes across";
}

// Vertex colours come back on the vertices that stay, in place as well; a mesh without colours gets none.
TEST(nonManifoldCleaning, vertexColoursSurviveTheCleaning)
{
    editMeshNode n;
    roveze_test::twoCubes(n);
    n.setVertexColor(RIR::CORE::color(10, 20, 30, 200));
    for (unsigned v = 0; v < n.vn(); ++v)
        n.vCol(v) = RIR::CORE::color(static_cast<unsigned char>(v), 20, 30, 200);
    std::vector<P3> positions;
    for (unsigned v = 0; v < n.vn(); ++v)
        positions.push_back(n.vPos(v));
    ASSERT_EQ(CLEANING::computeRemoveNonManifoldVertex(n, n, 5, nullptr), 1);
    ASSERT_TRUE(n.hasVC());
    for (unsigned v = 0; v < n.vn(); ++v)
    {
        const unsigned was = unsigned(std::find(positions.begin(), positions.end(), n.vPos(v)) - positions.begin());
        ASSERT_LT(was, positions.size());
        EXPECT_EQ(n.vCol(v), RIR::CORE::color(static_cast<unsigned char>(was), 20, 30, 200)) << v;
    }
    editMeshNode plain, out;
    roveze_test::twoCubes(plain);
    CLEANING::computeRemoveNonManifoldVertex(plain, out, 5, nullptr);
    EXPECT_FALSE(out.hasVC());
}

// A node cleaned in place (its own room let go before the passes) ends as one cleaned into another node:
// the same vertices, normals and faces bit for bit.
TEST(nonManifoldCleaning, inPlaceEndsAsIntoAnotherNode)
{
    editMeshNode inPlace, source, output;
    roveze_test::twoCubes(inPlace);
    roveze_test::twoCubes(source);
    inPlace.computeVertexFaceNormalizedNormals(true);
    source.computeVertexFaceNormalizedNormals(true);
    EXPECT_EQ(CLEANING::computeRemoveNonManifoldVertex(source, output, 5, nullptr), 1);
    EXPECT_EQ(CLEANING::computeRemoveNonManifoldVertex(inPlace, inPlace, 5, nullptr), 1);
    ASSERT_EQ(inPlace.vn(), output.vn());
    ASSERT_EQ(inPlace.fn(), output.fn());
    for (unsigned v = 0; v < output.vn(); ++v)
    {
        EXPECT_EQ(std::memcmp(&inPlace.vPos(v), &output.vPos(v), sizeof(P3)), 0) << v;
        EXPECT_EQ(std::memcmp(&inPlace.vNor(v), &output.vNor(v), sizeof(P3)), 0) << v;
    }
    for (unsigned f = 0; f < output.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(inPlace.getEditMesh().F2V(f, k), output.getEditMesh().F2V(f, k)) << f;
}
