#include "common/cadengine/trimming.h"

#include "bumpyArch.h"
#include "cleanMeshChecks.h"
#include "common/cadengine/cadEngine.h"
#include "splitGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using roveze_test::bumpyArch;

namespace
{

using positionPair = std::pair<std::vector<float>, std::vector<float>>;

std::vector<float> key(const point3<float>& p)
{
    return {p.x, p.y, p.z};
}

// The border sides of the live faces as ordered position pairs (smaller first).
std::set<positionPair> borderSides(const editMesh& m)
{
    std::map<std::pair<unsigned, unsigned>, int> uses;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            {
                const unsigned a = m.F2V(f, k), b = m.F2V(f, (k + 1) % m.F2VNUM(f));
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
    std::set<positionPair> sides;
    for (const auto& u : uses)
        if (u.second == 1)
        {
            std::vector<float> a = key(m.vPos(u.first.first)), b = key(m.vPos(u.first.second));
            sides.insert(a < b ? positionPair(a, b) : positionPair(b, a));
        }
    return sides;
}

bool onOuterBorder(const positionPair& side, float size)
{
    auto outer = [&](const std::vector<float>& p)
    { return p[0] == 0 || p[1] == 0 || p[0] == size || p[1] == size; };
    return outer(side.first) && outer(side.second);
}

// A 3 x 3 grid with a bump in the middle, and four control points round it, each at the centre
// of the face it lies on.
struct bumpScene
{
    bumpScene() : grid(20, 20, 0.15f, {point3<float>(1.5f, 1.5f, 0)})
    {
        const float at[4][2] = {{2.3f, 1.5f}, {1.5f, 2.3f}, {0.7f, 1.5f}, {1.5f, 0.7f}};
        for (const auto& p : at)
        {
            const unsigned f = grid.faceNear(p[0], p[1]);
            polyline.controlPoints.emplace_back(roveze_test::faceCentre(grid.node.getEditMesh(), f), f, 0);
        }
        polyline.meshes.push_back(&grid.node);
    }
    bumpyArch grid;
    polylineDescriptor polyline;
};

} // namespace

TEST(cadTrimming, keepsTheSideOfTheGivenFace)
{
    bumpScene scene;
    const editMesh& source = scene.grid.node.getEditMesh();
    const double whole = roveze_test::liveArea(source);
    const unsigned top = scene.grid.faceNear(1.5f, 1.5f), corner = scene.grid.faceNear(0.1f, 0.1f);
    double insideArea = 0;
    for (const bool inside : {true, false})
    {
        editMeshNode kept, removed;
        cadEngine engine;
        ASSERT_TRUE(
            engine.computeTrimming(scene.polyline, scene.grid.node, inside ? top : corner, kept, removed));
        const editMesh& k = kept.getEditMesh();
        const editMesh& r = removed.getEditMesh();
        for (const editMesh* m : {&k, &r})
        {
            EXPECT_EQ(m->getDelFn() + m->getDelVn(), 0u) << inside;
            for (unsigned f = 0; f < m->fn(); ++f)
                EXPECT_EQ(m->F2VNUM(f), 3u) << inside;
        }
        EXPECT_NEAR(roveze_test::liveArea(k) + roveze_test::liveArea(r), whole, 1e-3 * whole) << inside;
        const editMesh& bump = inside ? k : r;
        const editMesh& rest = inside ? r : k;
        if (inside)
            insideArea = roveze_test::liveArea(bump);
        else
            EXPECT_NEAR(roveze_test::liveArea(bump), insideArea, 1e-4) << "the same cut both ways";
        for (unsigned f = 0; f < bump.fn(); ++f)
        {
            const point3<float> c = roveze_test::faceCentre(bump, f);
            EXPECT_LT(std::hypot(c.x - 1.5f, c.y - 1.5f), 0.85f) << inside << " face " << f;
        }
        bool restHasCorner = false;
        for (unsigned f = 0; f < rest.fn(); ++f)
        {
            const point3<float> c = roveze_test::faceCentre(rest, f);
            EXPECT_GT(std::hypot(c.x - 1.5f, c.y - 1.5f), 0.5f) << inside << " face " << f;
            restHasCorner = restHasCorner || (c.x < 0.15f && c.y < 0.15f);
        }
        EXPECT_TRUE(restHasCorner) << inside;

        const std::set<positionPair> loop = borderSides(bump);
        std::set<positionPair> inner;
        for (const positionPair& side : borderSides(rest))
            if (!onOuterBorder(side, 3.0f))
                inner.insert(side);
        EXPECT_GE(loop.size(), 8u) << inside;
        EXPECT_EQ(loop, inner) << inside;
        for (const polylineDescriptor::polylineControlPoint& cp : scene.polyline.controlPoints)
        {
            // The slivers round an inserted point are relaxed, which may move it a little.
            float nearest = 1e9f;
            for (const positionPair& side : loop)
                for (const std::vector<float>& p : {side.first, side.second})
                    nearest = std::min(nearest, (point3<float>(p[0], p[1], p[2]) - cp.position).length());
            EXPECT_LT(nearest, 0.02f) << inside << " control point " << cp.position.x << " " << cp.position.y;
        }
    }
}

TEST(cadTrimming, theShortFormThrowsTheRestAway)
{
    bumpScene scene;
    editMeshNode kept, removed;
    ASSERT_TRUE(trimming(scene.polyline, scene.grid.node, scene.grid.faceNear(1.5f, 1.5f), kept, removed));
    editMeshNode alone;
    cadEngine engine;
    ASSERT_TRUE(
        engine.computeTrimming(scene.polyline, scene.grid.node, scene.grid.faceNear(1.5f, 1.5f), alone));
    EXPECT_EQ(alone.getEditMesh().fn(), kept.getEditMesh().fn());
    EXPECT_EQ(alone.getEditMesh().vn(), kept.getEditMesh().vn());
}

TEST(cadTrimming, withoutAnyPointTheWholePieceIsKept)
{
    bumpScene scene;
    scene.polyline.controlPoints.clear();
    editMeshNode kept, removed;
    ASSERT_TRUE(trimming(scene.polyline, scene.grid.node, 0, kept, removed));
    EXPECT_EQ(kept.getEditMesh().fn(), scene.grid.node.getEditMesh().fn());
    EXPECT_EQ(removed.getEditMesh().fn(), 0u);
}

TEST(cadTrimming, controlPointsOrFacesNamingNoLiveFaceChangeNothing)
{
    struct Case
    {
        const char* name;
        unsigned pointFace;
        unsigned face;
        bool deleteFirst;
    } cases[] = {{"no face", 0xFFFFFFFFu, 0, false},
                 {"beyond the face count", 800, 0, false},
                 {"a deleted face", 0, 0, true},
                 {"the side's face beyond the count", 5, 800, false}};
    for (const Case& c : cases)
    {
        bumpScene scene;
        if (c.deleteFirst)
            scene.grid.node.getEditMesh().deleteFace(scene.polyline.controlPoints[2].face);
        else
            scene.polyline.controlPoints[2].face =
                c.pointFace == 5 ? scene.polyline.controlPoints[2].face : c.pointFace;
        editMeshNode kept, removed;
        kept.getEditMesh().addVertex(1, 2, 3);
        removed.getEditMesh().addVertex(4, 5, 6);
        removed.getEditMesh().addVertex(7, 8, 9);
        EXPECT_FALSE(trimming(scene.polyline, scene.grid.node, c.face, kept, removed)) << c.name;
        EXPECT_EQ(kept.getEditMesh().vn(), 1u) << c.name;
        EXPECT_EQ(removed.getEditMesh().vn(), 2u) << c.name;
        EXPECT_EQ(scene.grid.node.getEditMesh().fn(), 800u) << c.name;
    }
}

// The second point lies in the triangle beside the first one's side and is lost when the first is
// inserted: the cut would not run where it was drawn, so nothing is trimmed.
TEST(cadTrimming, aLostControlPointChangesNothing)
{
    bumpyArch grid(4, 4, 1.0f, {});
    const polylineDescriptor polyline =
        roveze_test::gridPolyline(grid, {{1.5f, 1.5f}, {1.2f, 1.6f}, {1.3f, 3.2f}, {3.4f, 3.3f}, {3.3f, 1.2f}});
    editMeshNode kept, removed;
    kept.getEditMesh().addVertex(1, 2, 3);
    removed.getEditMesh().addVertex(4, 5, 6);
    EXPECT_FALSE(trimming(polyline, grid.node, grid.faceNear(2.5f, 2.5f), kept, removed));
    EXPECT_EQ(kept.getEditMesh().vn(), 1u);
    EXPECT_EQ(removed.getEditMesh().vn(), 1u);
}

TEST(cadTrimming, loneEdgePointsNearAnEndReuseIt)
{
    struct Case
    {
        const char* name;
        float along;           // where the point lies on the edge, as a share of its length
        float minimumDistance; // in units of the edge's length
        int end;               // -1 split, 0 or 1 the end reused
    } cases[] = {
        {"far from both ends", 0.5f, 0.1f, -1},   {"near the first end", 0.05f, 0.1f, 0},
        {"near the second end", 0.996f, 0.1f, 1}, {"near the second end, squares compared", 0.97f, 0.1f, -1},
        {"distance 0 splits", 0.05f, 0.0f, -1},   {"distance 0 beyond the edge", 1.02f, 0.0f, 1}};
    for (const Case& c : cases)
    {
        bumpyArch grid(2, 2, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        const unsigned a = grid.vertexAt(1, 0), b = grid.vertexAt(1, 1);
        const unsigned e = m.findSharedEdgeFromVertices(a, b);
        const point3<float> first = m.vPos(m.E2V(e, 0)), second = m.vPos(m.E2V(e, 1));
        std::vector<geodesicPath> paths(1, geodesicPath(1));
        paths[0][0] = {2, e, first + (second - first) * c.along};
        std::vector<std::vector<std::uint32_t>> lists;
        const unsigned vertices = m.vn();
        splitMeshAlongPaths(m, paths, lists, c.minimumDistance, 0.0f, 0);
        ASSERT_EQ(lists.size(), 1u) << c.name;
        ASSERT_EQ(lists[0].size(), 1u) << c.name;
        if (c.end < 0)
        {
            EXPECT_EQ(lists[0][0], vertices) << c.name;
            EXPECT_EQ(m.vPos(vertices), paths[0][0].position) << c.name;
        }
        else
        {
            EXPECT_EQ(lists[0][0], m.E2V(e, 0) == a ? (c.end ? b : a) : (c.end ? a : b)) << c.name;
            EXPECT_EQ(m.vn(), vertices) << c.name;
        }
    }
}

TEST(cadTrimming, pathsAcrossFacesSplitTheirEdgesAndFaces)
{
    // Two paths across the same cell of a grid of unit cells: the first crosses the diagonal of
    // cell (0, 0), the second runs back over the same points.
    bumpyArch grid(2, 2, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    const unsigned bottom = m.findSharedEdgeFromVertices(grid.vertexAt(0, 0), grid.vertexAt(1, 0));
    const unsigned diagonal = m.findSharedEdgeFromVertices(grid.vertexAt(0, 0), grid.vertexAt(1, 1));
    const unsigned left = m.findSharedEdgeFromVertices(grid.vertexAt(0, 0), grid.vertexAt(0, 1));
    geodesicPath path(3);
    path[0] = {2, bottom, point3<float>(0.5f, 0, 0)};
    path[1] = {2, diagonal, point3<float>(0.4f, 0.4f, 0)};
    path[2] = {2, left, point3<float>(0, 0.5f, 0)};
    std::vector<geodesicPath> paths{path, geodesicPath(path.rbegin(), path.rend())};
    std::vector<std::vector<std::uint32_t>> lists;
    splitMeshAlongPaths(m, paths, lists, 0.0f, 0.0f, 0);
    ASSERT_EQ(lists.size(), 2u);
    const unsigned v = 9;
    // Each point lies twice on its edge: the edges are split twice, farthest point first.
    EXPECT_EQ(m.vn(), v + 6);
    for (std::size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(m.vPos(lists[0][k]), path[k].position);
        EXPECT_EQ(m.vPos(lists[1][2 - k]), path[k].position);
    }
    m.computeEdges(false);
    m.computeVE(true);
    for (std::size_t k = 0; k + 1 < 3; ++k)
        EXPECT_LT(m.findSharedEdgeFromVertices(lists[0][k], lists[0][k + 1]), m.en()) << k;
    std::map<std::pair<unsigned, unsigned>, int> uses;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                ++uses[{m.F2V(f, k), m.F2V(f, (k + 1) % m.F2VNUM(f))}];
    for (const auto& u : uses)
        EXPECT_EQ(u.second, 1) << "every directed side once";
}

TEST(cadTrimming, atNearestVerticesCutsThroughTheCornersNearThePoints)
{
    bumpScene scene;
    const editMesh& source = scene.grid.node.getEditMesh();
    editMeshNode kept, removed;
    ASSERT_TRUE(trimmingAtNearestVertices(scene.polyline, scene.grid.node, scene.grid.faceNear(1.5f, 1.5f),
                                          kept, removed));
    const editMesh& k = kept.getEditMesh();
    EXPECT_NEAR(roveze_test::liveArea(k) + roveze_test::liveArea(removed.getEditMesh()),
                roveze_test::liveArea(source), 1e-3);
    std::set<positionPair> inner;
    for (const positionPair& side : borderSides(removed.getEditMesh()))
        if (!onOuterBorder(side, 3.0f))
            inner.insert(side);
    EXPECT_GE(inner.size(), 8u);
    EXPECT_EQ(borderSides(k), inner);
    for (const polylineDescriptor::polylineControlPoint& cp : scene.polyline.controlPoints)
    {
        const point3<float> corner = source.vPos(source.getNearestVert(cp.position, cp.face));
        bool onLoop = false;
        for (const positionPair& side : borderSides(k))
            onLoop = onLoop || side.first == key(corner) || side.second == key(corner);
        EXPECT_TRUE(onLoop) << cp.position.x << " " << cp.position.y;
    }
    EXPECT_TRUE(kept.hasVertexSpatial());
    EXPECT_FALSE(k.getNeedUpdateEVEF() || k.getNeedUpdateVE());
}

TEST(cadTrimming, aSingleControlPointCutsNothing)
{
    bumpScene scene;
    scene.polyline.controlPoints.resize(1);
    editMeshNode kept, removed;
    ASSERT_TRUE(trimming(scene.polyline, scene.grid.node, scene.grid.faceNear(0.1f, 0.1f), kept, removed));
    EXPECT_NEAR(roveze_test::liveArea(kept.getEditMesh()),
                roveze_test::liveArea(scene.grid.node.getEditMesh()), 1e-4);
    EXPECT_EQ(removed.getEditMesh().fn(), 0u);
}
