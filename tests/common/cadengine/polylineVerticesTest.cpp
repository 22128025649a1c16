#include "common/cadengine/polylineVertices.h"

#include "bumpyArch.h"
#include "cleanMeshChecks.h"
#include "common/cadengine/cadEngine.h"
#include "splitGrid.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::bumpyArch;

TEST(cadPolylineVertices, cleanUpLeavesACompactTriangleMesh)
{
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    const unsigned n = 12;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(float(x), float(y), 0);
    for (const std::vector<unsigned>& quad : roveze_test::grid(n, n))
        m.addPolyFace(quad, true);
    m.addVertex(50, 50, 50);     // used by no face
    m.addTriFace(0, 0, 1, true); // degenerate
    m.addTriFace(1, 2, 15, true);
    m.checkMeshState();
    m.deleteFace(m.fn() - 1);
    cleanUpTriangleMesh(node);
    roveze_test::expectCleanTriangleMesh(m, "cleaned grid");
    EXPECT_EQ(m.fn(), 2 * n * n);
    EXPECT_EQ(m.vn(), (n + 1) * (n + 1));
    EXPECT_EQ(m.en(), 3 * n * n + 2 * n);
    EXPECT_FALSE(m.getNeedUpdateEVEF() || m.getNeedUpdateVE());
    EXPECT_EQ(m.vertFlagArray().size(), m.vn());
    EXPECT_EQ(m.edgeFlagArray().size(), m.en());
    EXPECT_NEAR(m.vNor(0).z, 1.0f, 1e-6f);
    EXPECT_NEAR(m.fNor(0).length(), 1.0f, 1e-6f);
    EXPECT_EQ(node.computedBoundingBoxRef(false).max.x, float(n));
}

TEST(cadPolylineVertices, smallFacesAreCountedAndTheirCornersSmoothed)
{
    // A flat grid of double area 1 per triangle with one interior vertex lifted: its six faces
    // are larger than the others.
    struct Case
    {
        const char* name;
        float threshold;
        bool preselect;
        unsigned small;
    } cases[] = {{"threshold 0, lifted vertex selected", 0.0f, true, 0},
                 {"threshold 0, nothing selected", 0.0f, false, 0},
                 {"flat faces small", 1.01f, false, 26}};
    for (const Case& c : cases)
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        const unsigned lifted = grid.vertexAt(2, 2);
        m.vPos(lifted).z = 1;
        if (c.preselect)
            m.selectVert(lifted);
        const std::vector<editMesh::vert> before = m.vertArray();
        EXPECT_EQ(countSmallFaces(m, c.threshold), c.small) << c.name;
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_EQ(m.fNor(f), point3<float>(0, 0, 0)) << c.name << ": the count leaves normals alone";
        EXPECT_EQ(m.getSelVn(), c.preselect ? 1u : 0u) << c.name;

        EXPECT_EQ(smoothSmallFaces(grid.node, c.threshold), c.small) << c.name;
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            const point3<float>& was = before[v].position;
            const bool border = was.x == 0 || was.y == 0 || was.x == 4 || was.y == 4;
            const bool selected = c.small ? v != lifted : c.preselect && v == lifted;
            EXPECT_EQ(m.isVertSelected(v) != 0, selected) << c.name << " vertex " << v;
            const bool nextToLifted = std::abs(was.x - 2) <= 1 && std::abs(was.y - 2) <= 1 && v != lifted &&
                                      m.findSharedEdgeFromVertices(v, lifted) < m.en();
            const bool moves = selected && !border && (v == lifted || nextToLifted);
            EXPECT_EQ(m.vPos(v) != was, moves) << c.name << " vertex " << v;
        }
    }
}

TEST(cadPolylineVertices, nonManifoldEdgesAndPointsInASphere)
{
    editMesh m;
    for (unsigned i = 0; i < 6; ++i)
        m.addVertex(float(i), float(i % 2), float(i / 3));
    m.addTriFace(0, 1, 2, true);
    m.addTriFace(1, 0, 3, true);
    std::vector<std::uint32_t> edges{9};
    m.computeEdges(false);
    EXPECT_TRUE(getNonManifoldEdges(m, edges));
    EXPECT_TRUE(edges.empty());
    m.addTriFace(0, 1, 4, true);
    m.addTriFace(3, 2, 5, true);
    m.addTriFace(2, 3, 4, true);
    m.addTriFace(3, 2, 0, true);
    m.computeEdges(false);
    EXPECT_FALSE(getNonManifoldEdges(m, edges));
    const std::vector<std::uint32_t> expected{m.findSharedEdgeFromVertices(0, 1),
                                              m.findSharedEdgeFromVertices(2, 3)};
    EXPECT_EQ(edges, expected);
    EXPECT_LT(expected[0], expected[1]);

    const std::vector<point3<float>> points{
        {0, 0, 0}, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -0.9f}, {1, 1, 1}};
    std::vector<std::uint32_t> inside{7};
    EXPECT_EQ(getPointsInSphere(points, point3<float>(0, 0, 0), 1.0f, inside), 3u);
    EXPECT_EQ(inside, (std::vector<std::uint32_t>{0, 2, 3}));
    EXPECT_EQ(getPointsInSphere({}, point3<float>(0, 0, 0), 1.0f, inside), 0u);
    EXPECT_TRUE(inside.empty());
}

namespace
{

using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// Whether some live vertex of m lies within tolerance of p.
bool hasVertexAt(const editMesh& m, const point3<float>& p, float tolerance)
{
    for (unsigned v = 0; v < m.vn(); ++v)
        if (!m.isVertDeleted(v) && (m.vPos(v) - p).length() <= tolerance)
            return true;
    return false;
}

} // namespace

TEST(cadPolylineVertices, regionInsertionAsATable)
{
    const std::uint32_t none = 0xFFFFFFFFu;
    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> points;
        std::vector<int> inserted; // -1 dropped, -2 the corner at (1, 0), k the k-th new vertex
        unsigned newFaces;         // live faces added beyond the 32 of the grid
    } cases[] = {
        {"two points in one triangle", {{1.5f, 1.2f}, {1.8f, 1.3f}}, {0, 1}, 4},
        {"a point on the shared side drops a later one of the neighbour",
         {{1.5f, 1.5f}, {1.2f, 1.6f}},
         {0, -1},
         2},
        {"a point near a corner", {{1.02f, 0.01f}}, {-2}, 0},
    };
    for (const Case& c : cases)
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        const unsigned vertices = m.vn();
        const polylineDescriptor polyline = roveze_test::gridPolyline(grid, c.points);
        std::vector<std::uint32_t> inserted{7, 7, 7};
        addPolylineVertsInRegion(grid.node, polyline, inserted);
        ASSERT_EQ(inserted.size(), c.points.size()) << c.name;
        unsigned made = 0;
        for (std::size_t i = 0; i < inserted.size(); ++i)
        {
            if (c.inserted[i] == -1)
                EXPECT_EQ(inserted[i], none) << c.name << " point " << i;
            else if (c.inserted[i] == -2)
                EXPECT_EQ(inserted[i], grid.vertexAt(1, 0)) << c.name << " point " << i;
            else
            {
                ++made;
                EXPECT_EQ(inserted[i], vertices + unsigned(c.inserted[i])) << c.name << " point " << i;
                EXPECT_EQ(m.vPos(inserted[i]), polyline.controlPoints[i].position)
                    << c.name << " point " << i;
            }
        }
        EXPECT_EQ(m.vn(), vertices + made) << c.name;
        EXPECT_EQ(m.fn() - m.getDelFn(), 32u + c.newFaces) << c.name;
        EXPECT_NEAR(roveze_test::liveArea(m), 16.0, 1e-4) << c.name;
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_TRUE(m.isFaceDeleted(f) || m.F2VNUM(f) == 3) << c.name;
    }
}

TEST(cadPolylineVertices, freeInsertionWorksOnACleanedCopy)
{
    // The source is a grid of quads with an unused vertex, so that the copy's numbering differs.
    editMeshNode source;
    editMesh& s = source.getEditMesh();
    for (unsigned y = 0; y <= 8; ++y)
        for (unsigned x = 0; x <= 8; ++x)
            s.addVertex(0.5f * float(x), 0.5f * float(y), 0);
    for (const std::vector<unsigned>& quad : roveze_test::grid(8, 8))
        s.addPolyFace(quad, true);
    s.addVertex(9, 9, 9);
    const editMesh before = s;
    editMeshNode cleaned;
    cleaned.getEditMesh().clone(s);
    cleanUpTriangleMesh(cleaned);

    polylineDescriptor polylines[3];
    polylines[0].controlPoints.emplace_back(point3<float>(0.6f, 0.7f, 0), 9, 0);
    polylines[0].controlPoints.emplace_back(point3<float>(0.9f, 0.6f, 0), 9, 0);
    polylines[2].controlPoints.emplace_back(point3<float>(2.3f, 1.6f, 0), 35, 0);
    editMeshNode target;
    EXPECT_TRUE(addPolylineVertsToMesh(source, polylines + 1, 1, target, 0.0f, 0));
    EXPECT_EQ(target.getEditMesh().vertArray().size(), cleaned.getEditMesh().vn());
    for (unsigned v = 0; v < cleaned.getEditMesh().vn(); ++v)
        EXPECT_EQ(target.getEditMesh().vPos(v), cleaned.getEditMesh().vPos(v));
    ASSERT_EQ(target.getEditMesh().fn(), cleaned.getEditMesh().fn());
    for (unsigned f = 0; f < cleaned.getEditMesh().fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(target.getEditMesh().F2V(f, k), cleaned.getEditMesh().F2V(f, k));

    cadEngine engine;
    EXPECT_TRUE(engine.addPolylineVertsToMesh(source, polylines, 3, target, 0.0f, 0));
    const editMesh& t = target.getEditMesh();
    roveze_test::expectCleanTriangleMesh(t, "after the insertion");
    EXPECT_EQ(t.vn(), cleaned.getEditMesh().vn() + 3);
    for (const polylineDescriptor& polyline : polylines)
        for (const polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
            EXPECT_TRUE(hasVertexAt(t, cp.position, 1e-6f)) << cp.position.x << " " << cp.position.y;
    EXPECT_NEAR(roveze_test::liveArea(t), 16.0, 1e-4);
    EXPECT_EQ(s.vertArray().size(), before.vn());
    EXPECT_EQ(s.fn(), before.fn());
    EXPECT_EQ(polylines[0].controlPoints[0].face, 9u);
    EXPECT_TRUE(polylines[0].meshes.empty());
}

// A point on a shared side takes the later point of the neighbouring triangle with it: a line through
// the points would miss that one, so the free insertion fails and leaves the target as it was.
TEST(cadPolylineVertices, freeInsertionThatLosesAPointChangesNothing)
{
    bumpyArch grid(4, 4, 1.0f, {});
    const polylineDescriptor polyline = roveze_test::gridPolyline(grid, {{1.5f, 1.5f}, {1.2f, 1.6f}});
    editMeshNode target;
    target.getEditMesh().addVertex(1, 2, 3);
    EXPECT_FALSE(addPolylineVertsToMesh(grid.node, &polyline, 1, target, 0.0f, 0));
    EXPECT_EQ(target.getEditMesh().vn(), 1u);
    EXPECT_EQ(target.getEditMesh().fn(), 0u);
}

TEST(cadPolylineVertices, controlPointsWithoutALiveFaceChangeNothing)
{
    for (unsigned badFace : {0xFFFFFFFFu, 32u, 5u})
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        if (badFace == 5u)
            m.deleteFace(5);
        polylineDescriptor polyline = roveze_test::gridPolyline(grid, {{1.5f, 1.2f}, {2.5f, 2.2f}});
        polyline.controlPoints[1].face = badFace;
        editMeshNode target;
        target.getEditMesh().addVertex(1, 2, 3);
        EXPECT_FALSE(addPolylineVertsToMesh(grid.node, &polyline, 1, target, 0.0f, 0)) << badFace;
        EXPECT_EQ(target.getEditMesh().vn(), 1u) << badFace;
        EXPECT_FALSE(addPolylineVertsToMesh(grid.node, nullptr, 1, target, 0.0f, 0)) << badFace;
        EXPECT_EQ(target.getEditMesh().vn(), 1u) << badFace;
        std::vector<std::uint32_t> inserted{4};
        for (auto insert : {addPolylineVertsInRegion, addPolylineVertsInPlace})
        {
            insert(grid.node, polyline, inserted);
            EXPECT_EQ(inserted, std::vector<std::uint32_t>{4}) << badFace;
            EXPECT_EQ(m.vn(), 25u) << badFace;
            EXPECT_EQ(m.fn(), 32u) << badFace;
        }
    }
}

TEST(cadPolylineVertices, inPlaceInsertionReHomesAndTriangulates)
{
    bumpyArch grid(4, 4, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    const polylineDescriptor polyline =
        roveze_test::gridPolyline(grid, {{1.5f, 1.2f}, {1.8f, 1.3f}, {1.5f, 1.5f + 0.005f}, {3.003f, 3.0f}});
    std::vector<std::uint32_t> inserted;
    addPolylineVertsInPlace(grid.node, polyline, inserted);
    EXPECT_EQ(inserted, (std::vector<std::uint32_t>{25, 26, 27, grid.vertexAt(3, 3)}));
    EXPECT_EQ(m.vn(), 28u);
    EXPECT_EQ(m.getDelFn(), 0u);
    // Two fans of three, then the diagonal, now a side of a fan triangle, split in both triangles.
    EXPECT_EQ(m.fn(), 32u + 2u + 2u + 2u);
    std::map<std::pair<unsigned, unsigned>, int> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            ++sides[{std::min(m.F2V(f, k), m.F2V(f, (k + 1) % 3)),
                     std::max(m.F2V(f, k), m.F2V(f, (k + 1) % 3))}];
    unsigned border = 0;
    for (const auto& side : sides)
        border += side.second == 1 ? 1 : 0;
    EXPECT_EQ(border, 16u) << "no crack inside";
    EXPECT_NEAR(roveze_test::liveArea(m), 16.0, 1e-4);
}

TEST(cadPolylineVertices, plainInsertionAsATable)
{
    struct Case
    {
        const char* name;
        float x, y;
        int made;                                          // new vertices
        unsigned newFaces;                                 // entries of the new-face list
        int corner;                                        // the grid vertex returned, or -1
    } cases[] = {{"near a corner", 1.005f, 1.0f, 0, 0, 6}, // vertexAt(1, 1)
                 {"near a side", 1.5f, 1.004f, 1, 0, -1},
                 {"inside", 1.7f, 1.2f, 1, 3, -1}};
    for (const Case& c : cases)
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        const point3<float> p(c.x, c.y, 0);
        std::vector<std::uint32_t> newFaces{99};
        const std::uint32_t v =
            insertPointInFacePlain(m, p, roveze_test::gridFaceAt(grid, c.x, c.y), newFaces, 0.01f);
        EXPECT_EQ(m.vn(), 25u + unsigned(c.made)) << c.name;
        EXPECT_EQ(newFaces.size(), 1u + c.newFaces) << c.name;
        if (c.corner >= 0)
            EXPECT_EQ(v, unsigned(c.corner)) << c.name;
        else
        {
            EXPECT_EQ(v, 25u) << c.name;
            EXPECT_EQ(m.vPos(v), p) << c.name;
        }
        // The side's new vertex sits on the point, 0.004 off the side.
        EXPECT_NEAR(roveze_test::liveArea(m), 16.0, 0.005) << c.name;
        // The edge records equal those a rebuild makes.
        auto records = [](const editMesh& mesh)
        {
            std::multiset<std::vector<unsigned>> all;
            for (unsigned e = 0; e < mesh.en(); ++e)
            {
                std::vector<unsigned> entry;
                for (unsigned r = 0; r < mesh.E2FNUM(e); ++r)
                    entry.push_back(mesh.E2F(e, r).packed);
                std::sort(entry.begin(), entry.end());
                entry.insert(entry.begin(), {std::min(mesh.E2V(e, 0), mesh.E2V(e, 1)),
                                             std::max(mesh.E2V(e, 0), mesh.E2V(e, 1))});
                all.insert(entry);
            }
            return all;
        };
        editMesh fresh(m);
        fresh.computeEdges(false);
        EXPECT_EQ(records(m), records(fresh)) << c.name;
    }
    editMesh m;
    std::vector<std::uint32_t> newFaces;
    EXPECT_EQ(insertPointInFacePlain(m, point3<float>(0, 0, 0), 0, newFaces, 0.01f), 0xFFFFFFFFu);
}
