#include "engine/mesh/editMesh.h"
#include "engine/mesh/polygonTriangulation.h"
#include "tests/support/meshFixtures.h"
#include "topologyChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

// Twice the vector area of a closed polygon (Newell's sums), in double precision.
point3<double> areaVector(const std::vector<P3>& p)
{
    point3<double> n(0, 0, 0);
    for (size_t i = 0; i < p.size(); ++i)
    {
        const P3& a = p[i];
        const P3& b = p[(i + 1) % p.size()];
        n.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        n.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        n.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return n;
}

point3<double> triangleAreaVector(const editMesh& m, unsigned f)
{
    return areaVector({m.vPos(m.F2V(f, 0)), m.vPos(m.F2V(f, 1)), m.vPos(m.F2V(f, 2))});
}

// The plane polygon turned into a tilted plane and moved off the origin.
std::vector<P3> tilted(const std::vector<P3>& flat)
{
    std::vector<P3> out;
    for (const P3& p : flat)
        out.emplace_back(0.6f * p.x + 3.0f, 0.8f * p.x + 0.28f * p.y - 1.0f, 0.96f * p.y + 2.0f);
    return out;
}

std::vector<P3> reversed(std::vector<P3> p)
{
    std::reverse(p.begin() + 1, p.end());
    return p;
}

const std::vector<P3> lShapeFromItsNotch = {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}};
const std::vector<P3> arrowQuad = {{0, 0, 0}, {0.5f, 0.1f, 0}, {1, 0, 0}, {0.5f, 5, 0}};
const std::vector<P3> comb = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {3, 1, 0}, {2, 3, 0}, {1, 1, 0}, {0, 3, 0}};
const std::vector<P3> spiral = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {1, 5, 0}, {1, 2, 0}, {3, 2, 0},
                                {3, 3, 0}, {2, 3, 0}, {2, 4, 0}, {4, 4, 0}, {4, 1, 0}, {0, 1, 0}};

struct PolygonCase
{
    const char* name;
    std::vector<P3> points;
};

const PolygonCase polygonCases[] = {
    {"L shape starting at its notch", lShapeFromItsNotch},
    {"arrow quad whose shorter diagonal lies outside", arrowQuad},
    {"comb", comb},
    {"spiral", spiral},
    {"tilted comb", tilted(comb)},
    {"clockwise tilted spiral", reversed(tilted(spiral))},
};

// Two unit quads (0, 1, 4, 3) and (1, 2, 5, 4), and the triangle (2, 6, 5) beside them.
void buildQuadsAndTriangle(editMesh& m)
{
    buildFlatGrid(m, 2, 1);
    m.addVertex(3, 0, 0);
    m.addTriFace(2, 6, 5, true);
}

} // namespace

TEST(editMeshRemesh, triangulateKeepsTheAreaOfNonConvexPolygons)
{
    for (const PolygonCase& c : polygonCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(RIR::MESH::isConvexPolygon(c.points));
        editMesh m;
        std::vector<unsigned> ring;
        for (const P3& p : c.points)
        {
            ring.push_back(m.vn());
            m.addVertex(p);
        }
        m.addPolyFace(ring, true);
        const point3<double> polygon = areaVector(c.points);
        const double area = polygon.length() / 2;

        m.triangulate();
        ASSERT_EQ(m.fn(), c.points.size() - 2);
        double sum = 0;
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            ASSERT_EQ(m.F2VNUM(f), 3u);
            const point3<double> t = triangleAreaVector(m, f);
            EXPECT_GT(t.dot(polygon), 0.0) << "triangle " << f << " keeps the polygon's winding";
            sum += t.length() / 2;
        }
        EXPECT_NEAR(sum, area, 1e-5 * area) << "the triangles cover the polygon once";
        expectConsistentOrientation(m);
    }
}

TEST(editMeshRemesh, triangulateCutsConvexQuadsAlongTheShorterDiagonal)
{
    // Corners 1 and 3 are closer than 0 and 2: (k1, k2, k3) and (k1, k3, k0).
    editMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(2, -1, 0);
    m.addVertex(4, 0, 0);
    m.addVertex(2, 1, 0);
    m.addQuadFace(0, 1, 2, 3, true);
    m.triangulate();
    ASSERT_EQ(m.fn(), 2u);
    const unsigned expected[2][3] = {{1, 2, 3}, {1, 3, 0}};
    for (unsigned f = 0; f < 2; ++f)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(m.F2V(f, k), expected[f][k]);
}

TEST(editMeshRemesh, triangulateDropsDeletedFacesCarriesFlagsAndRebuildsAdjacency)
{
    editMesh m;
    buildFlatGrid(m, 3, 1);
    m.addVertex(9, 9, 9); // used by no face
    m.selectFace(2);
    m.deleteFace(0);
    m.fCol = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    m.triangulate();
    ASSERT_EQ(m.fn(), 4u);
    EXPECT_EQ(m.vn(), 9u) << "vertex indices do not change";
    EXPECT_EQ(m.getDelFn(), 0u);
    EXPECT_EQ(m.getDelFvn(), 0u);
    EXPECT_EQ(m.fvn(), 12u);
    EXPECT_EQ(m.isFaceSelected(0) + m.isFaceSelected(1), 0);
    EXPECT_EQ(m.isFaceSelected(2) + m.isFaceSelected(3), 2);
    EXPECT_EQ(m.getSelFn(), 2u);
    EXPECT_EQ(m.getSelFvn(), 6u);
    ASSERT_EQ(m.fCol.size(), 4u);
    EXPECT_EQ(m.fCol[0].r, 2);
    EXPECT_EQ(m.fCol[3].r, 3);
    EXPECT_FALSE(m.getNeedUpdateVE());
    expectSameAsRebuild(m);
    EXPECT_FALSE(m.isBBoxStale());
    EXPECT_EQ(m.getBBox().max, P3(9, 9, 9));
}

TEST(editMeshRemesh, midpointTriangulateFansPolygonsAroundTheirCentre)
{
    editMesh m;
    buildQuadsAndTriangle(m);
    m.selectFace(1);
    m.midpointTriangulate(false, false);
    ASSERT_EQ(m.vn(), 9u);
    EXPECT_EQ(m.vPos(7), P3(0.5f, 0.5f, 0));
    EXPECT_EQ(m.vPos(8), P3(1.5f, 0.5f, 0));
    ASSERT_EQ(m.fn(), 3u + 3u + 3u);
    EXPECT_EQ(m.F2VNUM(2), 3u) << "a triangle stays as it is";
    EXPECT_EQ(m.F2V(2, 2), 5u);
    // Face 0 = (0, 1, 4, 3) keeps its index for (0, 1, centre).
    EXPECT_EQ(m.F2V(0, 0), 0u);
    EXPECT_EQ(m.F2V(0, 1), 1u);
    EXPECT_EQ(m.F2V(0, 2), 7u);
    expectConsistentOrientation(m);
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        ASSERT_EQ(m.F2VNUM(f), 3u);
        EXPECT_GT(triangleAreaVector(m, f).z, 0.0) << f;
    }
    EXPECT_EQ(m.getSelFn(), 4u) << "the pieces of a selected face stay selected";
    EXPECT_EQ(m.getSelFvn(), 12u);
    EXPECT_TRUE(m.getNeedUpdateEVEF());
}

TEST(editMeshRemesh, catmullClarkOnACubeGivesTheSmoothCountsAndPositions)
{
    editMesh m;
    m.makeCube();
    editMesh before(m);
    before.computeEVEF();
    ASSERT_TRUE(m.catmullClarkSubdivideVE(false));
    EXPECT_EQ(m.vn(), 8u + 12u + 6u);
    EXPECT_EQ(m.en(), 48u);
    EXPECT_EQ(m.fn(), 24u);
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(m.F2VNUM(f), 4u);
    for (unsigned e = 0; e < m.en(); ++e)
        EXPECT_EQ(m.E2FNUM(e), 2u) << "the cube stays closed";
    expectSameAsRebuild(m);
    expectConsistentOrientation(m);

    const float corner = 5.0f / 18.0f; // (face points + 2 edge midpoints) / 3 at a cube corner
    for (unsigned v = 0; v < 8; ++v)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::fabs(m.vPos(v)[i]), corner, 1e-6f) << v;
    // Edge points follow in the old edge order: (both ends + both face points) / 4.
    for (unsigned e = 0; e < 12; ++e)
    {
        const P3 mid = (before.vPos(before.E2V(e, 0)) + before.vPos(before.E2V(e, 1))) * 0.5f;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m.vPos(8 + e)[i], mid[i] == 0.0f ? 0.0f : mid[i] * 0.75f, 1e-6f) << e;
    }
    // Face points follow in face order: face 5 is the top.
    EXPECT_EQ(m.vPos(8 + 12 + 5), P3(0, 0.5f, 0));
}

TEST(editMeshRemesh, catmullClarkKeepsAnOpenQuadPlanarWithTheBorderRule)
{
    editMesh m;
    buildFlatGrid(m, 1, 1); // (0, 0), (1, 0), (0, 1), (1, 1) as the quad (0, 1, 3, 2)
    ASSERT_TRUE(m.catmullClarkSubdivideVE(false));
    EXPECT_EQ(m.vn(), 9u);
    EXPECT_EQ(m.fn(), 4u);
    EXPECT_EQ(m.en(), 12u);
    // A corner: 3/4 of itself plus 1/8 of both border neighbours.
    EXPECT_EQ(m.vPos(0), P3(0.125f, 0.125f, 0));
    EXPECT_EQ(m.vPos(3), P3(0.875f, 0.875f, 0));
    EXPECT_EQ(m.vPos(4), P3(0.5f, 0, 0)) << "a border edge point is the midpoint";
    EXPECT_EQ(m.vPos(8), P3(0.5f, 0.5f, 0));
    for (int step = 1; step < 5; ++step)
        ASSERT_TRUE(m.catmullClarkSubdivideVE(false));
    EXPECT_EQ(m.vn(), 33u * 33u);
    EXPECT_EQ(m.fn(), 32u * 32u);
    for (unsigned v = 0; v < m.vn(); ++v)
        ASSERT_EQ(m.vPos(v).z, 0.0f) << "a planar grid stays planar";
    expectConsistentOrientation(m);
    EXPECT_EQ(borderEdgeCount(m), 4u * 32u);
}

TEST(editMeshRemesh, refinePlacesNewVerticesLinearlyAndChoosesTheSelection)
{
    for (bool inherit : {false, true})
    {
        SCOPED_TRACE(inherit);
        editMesh m;
        buildQuadsAndTriangle(m);
        m.selectFace(1);
        m.refine(inherit);
        EXPECT_EQ(m.fn(), 4u + 4u + 3u);
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_EQ(m.F2VNUM(f), 4u);
        for (unsigned v = 0; v < 6; ++v)
            EXPECT_EQ(m.vPos(v), P3(float(v % 3), float(v / 3), 0)) << "old vertices stay";
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            const float x = m.vPos(v).x * 6, y = m.vPos(v).y * 6;
            EXPECT_NEAR(x, std::round(x), 1e-4f) << v;
            EXPECT_NEAR(y, std::round(y), 1e-4f) << v;
        }
        EXPECT_EQ(m.getSelFn(), inherit ? 4u : 0u);
        EXPECT_EQ(m.isFaceSelected(4) + m.isFaceSelected(5) + m.isFaceSelected(6) + m.isFaceSelected(7),
                  inherit ? 4 : 0);
        EXPECT_EQ(m.getSelVn(), inherit ? 9u : 4u) << "the face's corners, and its new vertices with it";
        expectSameAsRebuild(m);
    }
}

TEST(editMeshRemesh, subdivisionRefusesMeshesWithoutLiveFaces)
{
    editMesh empty;
    EXPECT_FALSE(empty.catmullClarkSubdivideVE(true));
    editMesh deleted;
    buildFlatGrid(deleted, 1, 1);
    deleted.deleteFace(0);
    EXPECT_FALSE(deleted.catmullClarkSubdivideVE(true));
    deleted.refine(false);
    EXPECT_EQ(deleted.vn(), 4u);
    EXPECT_EQ(deleted.fn(), 1u);
    editMesh broken;
    buildFlatGrid(broken, 1, 1);
    broken.addTriFace(0, 1, 7, true);
    EXPECT_FALSE(broken.catmullClarkSubdivideVE(false));
    EXPECT_EQ(broken.vn(), 4u);
    EXPECT_EQ(broken.fn(), 2u);
}

TEST(editMeshRemesh, polygonTriangulationCopesWithConvexAndDegeneratePolygons)
{
    const std::vector<P3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<P3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_TRUE(RIR::MESH::isConvexPolygon(square));
    EXPECT_TRUE(RIR::MESH::isConvexPolygon(reversed(tilted(square))));
    EXPECT_FALSE(RIR::MESH::isConvexPolygon(line)) << "no area";
    EXPECT_FALSE(RIR::MESH::isConvexPolygon({square[0], square[1]}));
    std::vector<unsigned> triangles;
    RIR::MESH::triangulatePolygon(line, triangles);
    EXPECT_EQ(triangles.size(), 6u) << "n - 2 triangles even without area";
    for (unsigned i : triangles)
        EXPECT_LT(i, 4u);
    triangles.clear();
    RIR::MESH::triangulatePolygon({square[0], square[1]}, triangles);
    EXPECT_TRUE(triangles.empty());
}

// Convexity as the projected polygon tells it: projected along the largest axis of the area
// vector, turned counter-clockwise, no corner turning right.
bool convexByProjection(const std::vector<P3>& p)
{
    const point3<double> n = areaVector(p);
    int axis = 2;
    if (std::fabs(n.x) > std::fabs(n[axis]))
        axis = 0;
    if (std::fabs(n.y) > std::fabs(n[axis]))
        axis = 1;
    if (n[axis] == 0.0)
        return false;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const double flip = n[axis] > 0.0 ? 1.0 : -1.0;
    std::vector<std::array<double, 2>> q;
    for (const P3& c : p)
        q.push_back({double(c[u]), flip * double(c[v])});
    const size_t k = q.size();
    for (size_t i = 0; i < k; ++i)
    {
        const auto &a = q[(i + k - 1) % k], &b = q[i], &c = q[(i + 1) % k];
        if ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) < 0.0)
            return false;
    }
    return true;
}

// The quad and polygon tests read the corners where they lie and answer as the projection does,
// on special quads and on jittered ones around the convex limit.
TEST(editMeshRemesh, convexQuadTestAgreesWithTheProjection)
{
    std::vector<std::vector<P3>> quads = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                          arrowQuad,
                                          reversed(tilted(arrowQuad)),
                                          {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                          {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                          {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
                                          {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}}};
    unsigned seed = 7;
    auto jitter = [&]() { return float((seed = seed * 1103515245u + 12345u) >> 8) / float(1u << 24) - 0.5f; };
    for (int i = 0; i < 2000; ++i)
    {
        std::vector<P3> q = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (P3& p : q)
            p = p + P3(jitter(), jitter(), 0.3f * jitter());
        quads.push_back(q);
    }
    unsigned convex = 0;
    for (const std::vector<P3>& q : quads)
    {
        const bool expected = convexByProjection(q);
        EXPECT_EQ(RIR::MESH::isConvexPolygon(q), expected);
        EXPECT_EQ(RIR::MESH::isConvexQuad(q[0], q[1], q[2], q[3]), expected);
        convex += expected ? 1u : 0u;
    }
    EXPECT_GT(convex, 100u);
    EXPECT_LT(convex, unsigned(quads.size()) - 100u);
}
