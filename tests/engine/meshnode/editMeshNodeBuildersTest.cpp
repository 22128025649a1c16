#include "nodeFixtures.h"

#include "engine/geometry/plane3.h"
#include "tests/support/builderChecks.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::MESH::editMesh;
using RIR::MESH::meshInterface;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using Box = RIR::MATH::axisAlignedBox3<float>;
using roveze_test::PART_FACES;
using roveze_test::PART_VERTICES;

namespace
{

Box boxOfVertices(const editMeshNode& n)
{
    Box b;
    for (unsigned v = 0; v < n.vn(); ++v)
        b.add(n.vPos(v));
    return b;
}

float distance(const P3& a, const P3& b)
{
    return (a - b).length();
}

} // namespace

TEST(editMeshNodeBuilders, shapesReplaceTheMeshAndItsDerivedData)
{
    struct shapeCase
    {
        const char* name;
        std::function<void(editMeshNode&)> onNode;
        std::function<void(editMesh&)> onMesh;
    };
    const P3 q0(0, 0, 0), q1(2, 0, 0), q2(2, 3, 0), q3(0, 3, 0);
    const shapeCase cases[] = {
        {"quad", [&](editMeshNode& n) { n.makeQuad(q0, q1, q2, q3); },
         [&](editMesh& m) { m.makeQuad(q0, q1, q2, q3); }},
        {"cube", [](editMeshNode& n) { n.makeCube(); }, [](editMesh& m) { m.makeCube(); }},
        {"sphere", [](editMeshNode& n) { n.makeSphere(8, 6); }, [](editMesh& m) { m.makeSphere(8, 6); }},
        {"cone", [](editMeshNode& n) { n.makeCone(7, 1, 0, 0); },
         [](editMesh& m) { m.makeCone(7, 1.0f, 0.0f, 0.0f); }},
    };
    for (const shapeCase& c : cases)
    {
        editMeshNode n;
        roveze_test::triangleGrid(n, 4, 4);
        n.setVertexColor(color(1, 2, 3, 4));
        n.computedBoundingBoxRef(true);
        n.computeVABBTree(8);
        ASSERT_TRUE(n.hasVertexSpatial());
        c.onNode(n);
        editMesh expected;
        c.onMesh(expected);
        ASSERT_EQ(n.vn(), expected.vn()) << c.name;
        EXPECT_EQ(n.fn(), expected.fn()) << c.name;
        for (unsigned v = 0; v < n.vn(); ++v)
            EXPECT_EQ(n.vPos(v), expected.vPos(v)) << c.name << " vertex " << v;
        EXPECT_TRUE(n.hasVN()) << c.name;
        EXPECT_FALSE(n.hasVC()) << c.name << ": the old colours are gone";
        EXPECT_FALSE(n.hasVertexSpatial()) << c.name;
        const Box b = n.computedBoundingBoxRef(false);
        EXPECT_EQ(b, boxOfVertices(n)) << c.name << ": the box is the new shape's";
    }
}

TEST(editMeshNodeBuilders, cylinderIsCentredAndTurnedOntoTheDirection)
{
    struct cylinderCase
    {
        const char* name;
        P3 direction;
        P3 topCentre; // where the centre of the cap at +y goes
    };
    const float s = std::sqrt(0.5f) * 0.5f;
    const cylinderCase cases[] = {
        {"along y", P3(0, 1, 0), P3(0, 0.5f, 0)},        {"along x", P3(3, 0, 0), P3(0.5f, 0, 0)},
        {"along -z", P3(0, 0, -2), P3(0, 0, -0.5f)},     {"diagonal", P3(1, 1, 0), P3(s, s, 0)},
        {"zero direction", P3(0, 0, 0), P3(0, 0.5f, 0)},
    };
    for (const cylinderCase& c : cases)
    {
        editMeshNode n;
        n.makeCylinder(2, 6, c.direction.x, c.direction.y, c.direction.z);
        // 6 segments, 2 height steps: 3 rings of 6, then the centres of the caps at -y and +y.
        ASSERT_EQ(n.vn(), 20u) << c.name;
        EXPECT_EQ(n.fn(), 24u) << c.name;
        EXPECT_LT(distance(n.vPos(19), c.topCentre), 1e-5f) << c.name;
        EXPECT_LT(distance(n.vPos(18), c.topCentre * -1.0f), 1e-5f) << c.name;
        P3 centre(0, 0, 0);
        for (unsigned v = 0; v < 18; ++v)
            centre = centre + n.vPos(v);
        EXPECT_LT((centre / 18.0f).length(), 1e-5f) << c.name << ": centred on the origin";
        for (unsigned v = 0; v < 18; ++v)
        {
            const P3 p = n.vPos(v);
            const P3 axis = c.topCentre * 2.0f;
            const P3 radial = p - axis * p.dot(axis);
            EXPECT_NEAR(radial.length(), 0.5f, 1e-5f) << c.name << ": ring vertex " << v;
        }
        EXPECT_TRUE(n.hasVN());
    }

    editMeshNode kept;
    roveze_test::unitSquare(kept);
    kept.makeCylinder(1, 2, 0, 1, 0);
    EXPECT_EQ(kept.vn(), 4u) << "too few segments: the mesh stays as it was";
    EXPECT_EQ(kept.vPos(2), P3(1, 1, 0));
}

TEST(editMeshNodeBuilders, solidAndSubdivisionReportWhetherTheyChangedTheMesh)
{
    editMeshNode n;
    n.makeCube();
    EXPECT_FALSE(n.makeSolid(0.5f, 2, true)) << "the mesh does not build solids yet";
    EXPECT_EQ(n.vn(), 8u);

    n.computeVABBTree(4);
    ASSERT_TRUE(n.catmullClarkSubdivide());
    EXPECT_EQ(n.fn(), 24u);
    EXPECT_EQ(n.vn(), 26u);
    EXPECT_TRUE(n.hasVN());
    EXPECT_FALSE(n.hasVertexSpatial());
    for (unsigned v = 0; v < n.vn(); ++v)
        EXPECT_NEAR(n.vNor(v).length(), 1.0f, 1e-5f) << "vertex " << v << " has a normal";
    EXPECT_EQ(n.computedBoundingBoxRef(false), boxOfVertices(n));

    editMeshNode empty;
    EXPECT_FALSE(empty.catmullClarkSubdivide());
}

TEST(editMeshNodeBuilders, planePatchHasAGridEveryFiveUnits)
{
    struct planeCase
    {
        const char* name;
        float diagonal;
        P3 normal;
        float d;
        unsigned lines;             // per direction
        std::vector<unsigned> grey; // line numbers drawn grey in the first node
        P3 u, v;                    // the patch's axes
    };
    const planeCase cases[] = {
        {"diagonal 24", 24, P3(0, 0, 1), 3, 4, {}, P3(1, 0, 0), P3(0, 1, 0)},
        {"diagonal 60", 60, P3(0, 0, 1), 0, 12, {5, 10}, P3(1, 0, 0), P3(0, 1, 0)},
        {"normal x, not unit", 10, P3(2, 0, 0), 4, 2, {}, P3(0, -1, 0), P3(0, 0, -1)},
        {"normal -z", 10, P3(0, 0, -1), 1, 2, {}, P3(1, 0, 0), P3(0, -1, 0)},
    };
    for (const planeCase& c : cases)
    {
        editMeshNode a, b;
        roveze_test::unitSquare(a);
        const Box box(P3(1, 2, 3), P3(1 + c.diagonal, 2, 3));
        const color paint(10, 20, 30, 128);
        editMeshNode::makeMeshPlane(box, a, b, RIR::MATH::plane3<float>(c.normal, c.d), paint);
        const float h = std::ceil(0.5f * c.diagonal);
        const P3 n = P3(c.normal).normalize();
        const P3 centre = n * (c.d / c.normal.length());
        for (editMeshNode* node : {&a, &b})
        {
            const editMesh& m = node->getEditMesh();
            ASSERT_EQ(node->vn(), 4 + 4 * c.lines) << c.name;
            ASSERT_EQ(node->fn(), 1u) << c.name;
            ASSERT_EQ(m.en(), 4 + 2 * c.lines) << c.name;
            EXPECT_LT(distance(node->vPos(0), centre - c.u * h - c.v * h), 1e-4f) << c.name;
            EXPECT_LT(distance(node->vPos(2), centre + c.u * h + c.v * h), 1e-4f) << c.name;
            EXPECT_GT(node->fNor(0).dot(n), 0.99f) << c.name << ": the patch faces along the normal";
            ASSERT_EQ(m.eCol.size(), m.en());
            EXPECT_TRUE(m.getUseEdgeColors());
            for (unsigned e = 0; e < 4; ++e)
                EXPECT_EQ(m.eCol[e], color(0, 0, 0, 255)) << c.name << " border " << e;
            for (unsigned i = 1; i <= c.lines; ++i)
                for (unsigned k = 0; k < 2; ++k)
                {
                    const unsigned e = 4 + 2 * (i - 1) + k;
                    EXPECT_EQ(m.E2FNUM(e), 0u) << c.name << ": a wire edge";
                    const bool grey =
                        node == &a && std::find(c.grey.begin(), c.grey.end(), i) != c.grey.end();
                    EXPECT_EQ(m.eCol[e], grey ? color(50, 50, 50, 255) : color(255, 255, 255, 255))
                        << c.name << " line " << i;
                    const P3 start = node->vPos(m.E2V(e, 0)), end = node->vPos(m.E2V(e, 1));
                    const P3 expectedStart = k == 0 ? centre - c.u * h - c.v * h + c.v * (5.0f * float(i))
                                                    : centre + c.u * h - c.v * h - c.u * (5.0f * float(i));
                    EXPECT_LT(distance(start, expectedStart), 1e-4f) << c.name << " line " << i;
                    EXPECT_NEAR(distance(start, end), 2 * h, 1e-4f) << c.name << " line " << i;
                    EXPECT_EQ(m.V2ENUM(m.E2V(e, 0)), 1u) << "vertex-edge lists are current";
                }
            EXPECT_TRUE(node->renderFlags.cV().areFlagsSet(meshInterface::RENDER_FACES |
                                                           meshInterface::RENDER_EDGES |
                                                           meshInterface::RENDER_VERTEX_COLORS));
            EXPECT_EQ(node->material.frontAmbient.cV(), paint);
            EXPECT_EQ(node->material.backDiffuse.cV(), paint);
            EXPECT_EQ(node->vCol(node->vn() - 1), paint);
            EXPECT_TRUE(node->blendState.enable);
            EXPECT_FALSE(node->cullState.enable.cV());
            EXPECT_FALSE(m.getNeedUpdateEVEF()) << "the wire edges are kept";
        }
    }

    editMeshNode a, b;
    roveze_test::unitSquare(b);
    editMeshNode::makeMeshPlane(Box(P3(0, 0, 0), P3(1, 1, 1)), a, b,
                                RIR::MATH::plane3<float>(P3(0, 0, 0), 1.0f), color(1, 1, 1, 1));
    EXPECT_EQ(a.vn() + b.vn(), 0u) << "no normal: both left empty";
}

TEST(editMeshNodeBuilders, markersAreSpheresOfTheMarkerSizeOnThePoints)
{
    const std::vector<P3> points = {P3(0, 0, 0), P3(5, 1, 0), P3(-2, 3, 4)};
    const color paint(200, 10, 10, 255);
    editMeshNode target;
    roveze_test::unitSquare(target);
    editMeshNode::makeMeshFromPoints(points, paint, target, 2.0f);
    ASSERT_EQ(target.vn(), 3 * PART_VERTICES);
    EXPECT_EQ(target.fn(), 3 * PART_FACES);
    EXPECT_TRUE(target.hasVC());
    for (unsigned i = 0; i < 3; ++i)
        roveze_test::expectSphere(target, i, points[i], 1.0f, paint);

    editMeshNode::makeMeshFromPoints({}, paint, target, 2.0f);
    EXPECT_EQ(target.vn(), 0u) << "no point: the target is emptied";
}

TEST(editMeshNodeBuilders, pointFormsWriteTheListedPoints)
{
    roveze_test::tempFolder dir;
    const std::vector<P3> points = {P3(0, 0, 0), P3(5, 1, 0), P3(-2, 3, 4)};
    const color paint(0, 0, 255, 255);
    editMeshNode source;
    for (const P3& p : points)
        source.addVertex(p);

    struct fileCase
    {
        const char* name;
        std::function<bool(const std::string&)> write;
        std::vector<P3> centres;
    };
    const fileCase cases[] = {
        {"all points",
         [&](const std::string& f) { return editMeshNode::makeMeshFromPoints(points, paint, f, 1.0f); },
         points},
        {"listed indices, in list order, out of range passed over",
         [&](const std::string& f) {
             return editMeshNode::makeMeshFromPoints({2, 7, 0}, points, paint, f, 1.0f);
         },
         {points[2], points[0]}},
        {"listed vertices of a node",
         [&](const std::string& f) {
             return editMeshNode::makeMeshFromPoints({1, 3}, source, paint, f, 1.0f);
         },
         {points[1]}},
        {"no point",
         [&](const std::string& f) { return editMeshNode::makeMeshFromPoints({}, paint, f, 1.0f); },
         {}},
    };
    for (const fileCase& c : cases)
    {
        const std::string file = dir.file("points.ply");
        ASSERT_TRUE(c.write(file)) << c.name;
        editMeshNode read;
        ASSERT_TRUE(read.readPlyFromFile(file, nullptr)) << c.name;
        ASSERT_EQ(read.vn(), c.centres.size() * PART_VERTICES) << c.name;
        for (unsigned i = 0; i < c.centres.size(); ++i)
            roveze_test::expectSphere(read, i, c.centres[i], 0.5f, paint);
    }
    EXPECT_FALSE(editMeshNode::makeMeshFromPoints(points, paint, dir.file("no/such/folder/p.ply"), 1.0f))
        << "a file that cannot be written is reported";
}

TEST(editMeshNodeBuilders, selectedVerticesGetOneSphereEach)
{
    roveze_test::tempFolder dir;
    editMeshNode source;
    roveze_test::triangleGrid(source, 2, 1);
    source.selectVert(1);
    source.selectVert(3);
    source.selectVert(5);
    const color paint(9, 99, 199, 255);
    const std::string file = dir.file("selected.ply");
    ASSERT_TRUE(editMeshNode::makeMeshFromSelectedVertex(source, paint, file, 0.4f));
    editMeshNode read;
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    ASSERT_EQ(read.vn(), 3 * PART_VERTICES);
    // The radius scales the sphere of diameter 1, as the marker size does.
    const unsigned chosen[] = {1, 3, 5};
    for (unsigned i = 0; i < 3; ++i)
        roveze_test::expectSphere(read, i, source.vPos(chosen[i]), 0.2f, paint);

    source.deselectAllVertices();
    ASSERT_TRUE(editMeshNode::makeMeshFromSelectedVertex(source, paint, file, 0.4f));
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    EXPECT_EQ(read.vn(), 0u) << "no selected vertex: an empty mesh is written";
}

TEST(editMeshNodeBuilders, edgeFormsWriteOneSegmentPerEdge)
{
    roveze_test::tempFolder dir;
    const color paint(0, 255, 0, 255);
    editMeshNode source;
    roveze_test::unitSquare(source);
    source.getEditMesh().computeEVEF();
    ASSERT_EQ(source.getEditMesh().en(), 5u);
    const std::string file = dir.file("edges.ply");

    ASSERT_TRUE(editMeshNode::makeMeshFromEdges(source, paint, file, false, 0.1f));
    editMeshNode read;
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    ASSERT_EQ(read.vn(), 5 * PART_VERTICES);
    const editMesh& m = source.getEditMesh();
    for (unsigned e = 0; e < 5; ++e)
        roveze_test::expectSegment(read, e, source.vPos(m.E2V(e, 0)), source.vPos(m.E2V(e, 1)), 0.1f, paint);

    ASSERT_TRUE(editMeshNode::makeMeshFromEdges(source, paint, file, true, 0.1f));
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    EXPECT_EQ(read.vn(), 0u) << "selected only, none selected: an empty mesh";

    source.getEditMesh().selectEdge(2);
    ASSERT_TRUE(editMeshNode::makeMeshFromEdges(source, paint, file, true, 0.1f));
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    ASSERT_EQ(read.vn(), PART_VERTICES);
    roveze_test::expectSegment(read, 0, source.vPos(m.E2V(2, 0)), source.vPos(m.E2V(2, 1)), 0.1f, paint);

    const std::vector<P3> polygon = {P3(0, 0, 0), P3(3, 0, 0), P3(3, 0, 4)};
    ASSERT_TRUE(editMeshNode::makeMeshFromEdges(polygon, paint, file, 0.2f));
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    ASSERT_EQ(read.vn(), 3 * PART_VERTICES) << "a closed polygon: one segment per side";
    for (unsigned i = 0; i < 3; ++i)
        roveze_test::expectSegment(read, i, polygon[i], polygon[(i + 1) % 3], 0.2f, paint);
}

TEST(editMeshNodeBuilders, segmentsFaceOutwardsInEveryDirection)
{
    // Along +y, along -y (no half turn that would mirror the part), and slanted.
    const std::pair<P3, P3> ends[] = {{P3(0, 2, 0), P3(0, 0, 0)},
                                      {P3(0, 0, 0), P3(0, 2, 0)},
                                      {P3(1, 2, 3), P3(-1, 0, 2)},
                                      {P3(0, 0, 0), P3(0, 0, -3)}};
    for (const auto& e : ends)
    {
        roveze_test::tempFolder dir;
        ASSERT_TRUE(editMeshNode::makeMeshFromEdges({e.first, e.second}, color(1, 2, 3, 255),
                                                    dir.file("s.ply"), 0.5f));
        editMeshNode read;
        ASSERT_TRUE(read.readPlyFromFile(dir.file("s.ply"), nullptr));
        ASSERT_EQ(read.vn(), 2 * PART_VERTICES);
        roveze_test::expectSegment(read, 0, e.first, e.second, 0.5f, color(1, 2, 3, 255));
        read.computeNormals();
        const P3 middle = (e.first + e.second) * 0.5f;
        for (unsigned f = 0; f < PART_FACES; ++f)
        {
            const P3 towards = read.getEditMesh().getFaceBarycenter(f) - middle;
            EXPECT_GT(read.fNor(f).dot(towards), 0.0f) << "face " << f << " faces outwards";
        }
    }
}
