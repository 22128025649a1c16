#include "algoFixtures.h"

#include "engine/algo/adaptiveRefinement.h"
#include "engine/mesh/editMesh.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using namespace RIR::MESH::ALGO::REMESHING;
using roveze_test::P3;

namespace
{
editMesh grid(unsigned n)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(n, n));
    return m;
}

float liveArea(const editMesh& m)
{
    float area = 0.0f;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            area += computeAreaFace(m, f) / 2.0f;
    return area;
}

unsigned liveFaces(const editMesh& m)
{
    unsigned n = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        n += !m.isFaceDeleted(f);
    return n;
}
} // namespace

TEST(adaptiveRefinement, areaAndSquaredLength)
{
    editMesh m;
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0), P3(2, 1, 0)})
        m.addVertex(p);
    m.addTriFace(0, 1, 2, false);
    m.addQuadFace(0, 1, 3, 2, false);
    m.addTriFace(2, 4, 3, false);
    m.checkMeshState();
    m.computeEVEF();
    EXPECT_FLOAT_EQ(computeAreaFace(m, 0), 1.0f);
    EXPECT_FLOAT_EQ(computeAreaFace(m, 1), 2.0f);
    const unsigned e = m.findSharedEdgeFromVertices(2, 4);
    float squared = 0.0f;
    elenSqr(m, e, squared);
    EXPECT_FLOAT_EQ(squared, 4.0f);
    // The quad does not get split: the edge it shares with triangle 0 is left whole.
    const unsigned vertices = m.vn(), faces = m.fn();
    EXPECT_EQ(splitFaceAtEdge(m, 1, 0, 4, 1), 0u);
    EXPECT_FALSE(splitEdgeAtMidpoint(m, m.findSharedEdgeFromVertices(0, 1)));
    EXPECT_EQ(m.vn(), vertices);
    EXPECT_EQ(m.fn(), faces);
    EXPECT_FALSE(m.isFaceDeleted(1));
    EXPECT_TRUE(splitEdgeAtMidpoint(m, e));
    EXPECT_EQ(m.vPos(vertices), P3(1, 1, 0));
    EXPECT_TRUE(m.isFaceDeleted(2));
}

TEST(adaptiveRefinement, withoutSelectionNothingIsSplit)
{
    editMesh m = grid(4);
    adaptiveRefine(m, 0.4f);
    EXPECT_EQ(liveFaces(m), 32u);
    EXPECT_EQ(m.vn(), 25u);
    EXPECT_EQ(m.getSelFn(), 0u);
}

TEST(adaptiveRefinement, shortEdgesOnlySmoothAndCollapse)
{
    editMesh m = grid(4);
    m.selectAllVertices();
    adaptiveRefine(m, 2.0f);
    EXPECT_EQ(m.vn(), 25u);
    EXPECT_EQ(liveFaces(m), 32u);
    EXPECT_EQ(m.getSelFn(), 0u);
}

TEST(adaptiveRefinement, newFacesAreSelectedAndTheSurfaceKept)
{
    editMesh m = grid(4);
    m.selectVert(12);
    const unsigned before = m.fn();
    adaptiveRefine(m, 0.6f);
    EXPECT_GT(m.fn(), before);
    unsigned made = 0;
    for (unsigned f = before; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
        {
            EXPECT_TRUE(m.isFaceSelected(f)) << f;
            ++made;
        }
    EXPECT_GT(made, 0u);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v).z, 0.0f);
}

TEST(adaptiveRefinement, listedFacesAreRefinedInPlace)
{
    editMesh m = grid(4);
    std::vector<unsigned> faces = {12, 13, 18, 19};
    const std::vector<unsigned> listed = faces;
    const std::vector<P3> positions = [&] {
        std::vector<P3> p;
        for (unsigned v = 0; v < m.vn(); ++v)
            p.push_back(m.vPos(v));
        return p;
    }();
    adaptiveMeshRefinement(m, faces, 0.5f);
    EXPECT_EQ(faces, listed);
    EXPECT_GT(liveFaces(m), 32u);
    EXPECT_NEAR(liveArea(m), 16.0f, 1e-3f);
    for (unsigned v = 0; v < positions.size(); ++v)
        EXPECT_EQ(m.vPos(v), positions[v]) << v;
    for (unsigned e = 0; e < m.en(); ++e)
        EXPECT_LE(m.E2FNUM(e), 2u) << e;
    EXPECT_TRUE(m.compactFaces());
    EXPECT_NEAR(liveArea(m), 16.0f, 1e-3f);
}
