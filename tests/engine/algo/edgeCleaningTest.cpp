#include "algoFixtures.h"

#include "engine/algo/edgeCleaning.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::CLEANING::EDGE_COLLAPSE::edgeCollapse;
using RIR::MESH::ALGO::CLEANING::ZERO_AREA::smoothZeroAreaFaces;
using roveze_test::P3;

namespace
{
bool usesVertex(const editMesh& m, unsigned v)
{
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                if (m.F2V(f, k) == v)
                    return true;
    return false;
}
} // namespace

TEST(zeroAreaSmoothing, collinearFacesAndEarlierSelectionAreSmoothed)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(6, 6));
    // A face over 9 (2, 1) and 10 (3, 1) with its third corner between them is collinear.
    const unsigned extra = m.vn();
    m.addVertex(P3(2.5f, 1, 0));
    m.addTriFace(9, 10, extra, true);
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
    m.vPos(30) += P3(0, 0, 1); // an interior vertex off the plane, selected before the call
    m.selectVert(30);
    const P3 before30 = m.vPos(30);
    EXPECT_EQ(smoothZeroAreaFaces(m, 1e-6f, 0), 1u);
    EXPECT_TRUE(m.isVertSelected(9) && m.isVertSelected(10) && m.isVertSelected(extra));
    EXPECT_TRUE(m.isVertSelected(30));
    EXPECT_LT(m.vPos(30).z, before30.z);

    // Nothing under the threshold: 0, and the selection is still smoothed.
    const P3 again = m.vPos(30);
    EXPECT_EQ(smoothZeroAreaFaces(m, 0.0f, 0), 0u);
    EXPECT_LT(m.vPos(30).z, again.z);
}

TEST(edgeCollapse, loneShortInteriorEdgeCollapsesOntoItsSecondVertex)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(6, 6));
    // Edge 23 (2, 3) - 24 (3, 3), interior, valence 6 at both ends and both opposite vertices.
    m.vPos(24) = P3(2.2f, 3, 0);
    const unsigned faces = m.fn();
    EXPECT_EQ(edgeCollapse(m, 0.5f, false, true), 2u);
    EXPECT_EQ(m.getDelFn(), 2u);
    EXPECT_EQ(m.fn(), faces);
    EXPECT_FALSE(usesVertex(m, 23));
    EXPECT_TRUE(usesVertex(m, 24));
    EXPECT_EQ(m.vPos(24), P3(2.2f, 3, 0));
    EXPECT_EQ(edgeCollapse(m, 0.0f, false, true), 0u);
}

TEST(edgeCollapse, anOppositeVertexOfThreeEdgesBlocksTheCollapse)
{
    // A fan around centre 3 inside the triangle 0 1 2; 0 - 1 is short, its opposite vertex 3 has three edges.
    editMesh m;
    for (const P3& p : {P3(0, 0, 0), P3(0.1f, 0, 0), P3(0.05f, 2, 0), P3(0.05f, 0.6f, 0), P3(0.05f, -2, 0)})
        m.addVertex(p);
    m.addTriFace(0, 1, 3, true);
    m.addTriFace(1, 2, 3, true);
    m.addTriFace(2, 0, 3, true);
    m.addTriFace(1, 0, 4, true);
    m.checkMeshState();
    EXPECT_EQ(edgeCollapse(m, 0.5f, false, true), 0u);
    EXPECT_EQ(m.getDelFn(), 0u);
}

TEST(edgeCollapse, borderFlags)
{
    struct borderCase
    {
        const char* name;
        bool borderOnly, bordersAllowed;
        unsigned deleted;
        unsigned gone; // the replaced vertex, or none
    };
    const borderCase cases[] = {
        {"borders not allowed", false, false, 0, 99},
        {"border edges only", true, true, 1, 1},
        {"all edges", false, true, 1, 1},
    };
    for (const borderCase& c : cases)
    {
        editMesh m;
        roveze_test::addShape(m, roveze_test::gridShape(4, 4));
        m.vPos(1) = P3(0.1f, 0, 0); // the border edge 0 - 1 is the only short one
        EXPECT_EQ(edgeCollapse(m, 0.5f, c.borderOnly, c.bordersAllowed), c.deleted) << c.name;
        if (c.gone != 99)
        {
            EXPECT_FALSE(usesVertex(m, c.gone)) << c.name;
            EXPECT_TRUE(usesVertex(m, 0)) << c.name;
        }
    }
    // A short border edge whose opposite vertex is a border vertex too stays.
    editMesh corner;
    roveze_test::addShape(corner, roveze_test::gridShape(4, 4));
    corner.vPos(9) = P3(4, 0.1f, 0); // border edge 4 - 9 on the right side, opposite vertex 3 on the bottom
    EXPECT_EQ(edgeCollapse(corner, 0.5f, true, true), 0u);
}

TEST(edgeCollapse, nodeFormsWorkOnACopyOrInPlace)
{
    RIR::MESH::EDITING::editMeshNode in, out;
    roveze_test::addShape(in, roveze_test::gridShape(6, 6));
    in.getEditMesh().vPos(24) = P3(2.2f, 3, 0);
    RIR::MATH::matrix4<float> moved = RIR::MATH::matrix4<float>::IDENTITY();
    moved[3][0] = 5;
    in.setTransformMatrix(moved);
    EXPECT_EQ(edgeCollapse(in, out, 0.5f, false), 2u);
    EXPECT_EQ(in.getEditMesh().getDelFn(), 0u);
    EXPECT_EQ(out.getEditMesh().getDelFn(), 2u);
    EXPECT_EQ(out.getTransformMatrix()[3][0], 5.0f);
    EXPECT_EQ(edgeCollapse(in, 0.5f, false), 2u);
    EXPECT_EQ(smoothZeroAreaFaces(in, 0.0f, 0), 0u);
}
