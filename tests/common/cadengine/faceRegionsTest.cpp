#include "common/cadengine/trimming.h"

#include "bumpyArch.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::bumpyArch;

namespace
{

// Selects the sides of the square of cells from (lo, lo) to (hi, hi) of a flat grid.
void selectSquare(bumpyArch& grid, unsigned lo, unsigned hi)
{
    editMesh& m = grid.node.getEditMesh();
    for (unsigned t = lo; t < hi; ++t)
    {
        const unsigned sides[4][2] = {{grid.vertexAt(t, lo), grid.vertexAt(t + 1, lo)},
                                      {grid.vertexAt(t, hi), grid.vertexAt(t + 1, hi)},
                                      {grid.vertexAt(lo, t), grid.vertexAt(lo, t + 1)},
                                      {grid.vertexAt(hi, t), grid.vertexAt(hi, t + 1)}};
        for (const auto& s : sides)
            m.selectEdge(edgeBetween(m, s[0], s[1]));
    }
}

} // namespace

TEST(cadFaceRegions, keepFacesWithVertexKeepsLiveFacesOfTheVertexInOrder)
{
    bumpyArch grid(3, 3, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    const unsigned v = grid.vertexAt(1, 1);
    std::vector<std::uint32_t> star;
    m.getFaceStar(v, star);
    m.deleteFace(star[1]);
    std::vector<std::uint32_t> faces{star[2], 17, star[1], 99, star[0]}, out{5, 5};
    keepFacesWithVertex(v, m, faces, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{star[2], star[0]}));
    keepFacesWithVertex(v, m, {}, out);
    EXPECT_TRUE(out.empty());
}

TEST(cadFaceRegions, regionStopsAtSelectedEdgesAndBorders)
{
    bumpyArch grid(10, 10, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    selectSquare(grid, 3, 6);
    struct Case
    {
        const char* name;
        std::uint32_t seed;
        std::size_t size;
    } cases[] = {{"inside", grid.faceNear(4.5f, 4.5f), 18},
                 {"outside", grid.faceNear(0.5f, 0.5f), 182},
                 {"beside the border", grid.faceNear(9.5f, 0.5f), 182},
                 {"no face", m.fn(), 0}};
    for (const Case& c : cases)
    {
        std::vector<std::uint32_t> region{7};
        collectFaceRegion(m, c.seed, region);
        EXPECT_EQ(region.size(), c.size) << c.name;
        if (!region.empty())
        {
            EXPECT_EQ(region.front(), c.seed) << c.name;
        }
        std::vector<std::uint32_t> sorted = region;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << c.name;
        for (std::uint32_t f : region)
        {
            const point3<float> centre = roveze_test::faceCentre(m, f);
            const bool inside = centre.x > 3 && centre.x < 6 && centre.y > 3 && centre.y < 6;
            EXPECT_EQ(inside, std::string(c.name) == "inside") << c.name << " face " << f;
        }
    }
    m.deleteFace(cases[0].seed);
    std::vector<std::uint32_t> region;
    collectFaceRegion(m, cases[0].seed, region);
    EXPECT_TRUE(region.empty());
}

TEST(cadFaceRegions, faceWithoutEdgeRecordsStaysUnexpanded)
{
    bumpyArch grid(4, 4, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    m.addVertex(9, 9, 0);
    m.addTriFace(0, 1, m.vn() - 1, true); // no edge record for its two new sides
    std::vector<std::uint32_t> region;
    collectFaceRegion(m, m.fn() - 1, region);
    EXPECT_EQ(region, (std::vector<std::uint32_t>{m.fn() - 1}));
}

TEST(cadFaceRegions, regionOfALargeGridUsesNoRecursion)
{
    bumpyArch grid(300, 300, 0.01f, {});
    std::vector<std::uint32_t> region;
    collectFaceRegion(grid.node.getEditMesh(), 0, region);
    EXPECT_EQ(region.size(), 180000u);
}

TEST(cadFaceRegions, detachKeepsTheSeedRegionAndPreselectedFaces)
{
    bumpyArch grid(10, 10, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    selectSquare(grid, 3, 6);
    const unsigned far = grid.faceNear(9.5f, 9.5f);
    m.selectFace(far);
    const point3<float> farCentre = roveze_test::faceCentre(m, far);
    editMeshNode other;
    other.getEditMesh().addVertex(1, 2, 3);
    detachFaceRegion(grid.faceNear(4.5f, 4.5f), grid.node, other);
    const editMesh& rest = other.getEditMesh();
    EXPECT_EQ(m.fn(), 19u);
    EXPECT_EQ(m.vn(), 16u + 3u);
    EXPECT_EQ(rest.fn(), 181u);
    EXPECT_EQ(rest.vn(), 121u - 4u);
    for (unsigned f = 0; f < rest.fn(); ++f)
    {
        const point3<float> centre = roveze_test::faceCentre(rest, f);
        EXPECT_FALSE(centre.x > 3 && centre.x < 6 && centre.y > 3 && centre.y < 6);
        EXPECT_NE(centre, farCentre);
    }
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const point3<float> centre = roveze_test::faceCentre(m, f);
        EXPECT_TRUE((centre.x > 3 && centre.x < 6 && centre.y > 3 && centre.y < 6) || centre == farCentre);
    }
}

TEST(cadFaceRegions, pathFacesSplitOnceBetweenSidePoints)
{
    // One triangle with a vertex added on two of its sides: a pentagon 0 3 1 4 2.
    editMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(2, 0, 0);
    m.addVertex(0, 2, 0);
    m.addTriFace(0, 1, 2, true);
    m.computeEdges(false);
    m.computeVE(true);
    const unsigned u = m.splitEdge(m.findSharedEdgeFromVertices(0, 1));
    const unsigned w = m.splitEdge(m.findSharedEdgeFromVertices(1, 2));
    ASSERT_EQ(m.F2VNUM(0), 5u);
    geodesicPath path(2);
    path[0] = {2, 0, m.vPos(u)};
    path[1] = {2, 0, m.vPos(w)};
    createdFacesMap created;
    joinedPairSet joined;
    splitPathFaces(m, path, created, joined, {u, w});
    ASSERT_EQ(m.fn(), 2u);
    EXPECT_EQ(m.F2VNUM(0) + m.F2VNUM(1), 7u);
    EXPECT_EQ(joined, (joinedPairSet{{u, w}}));
    EXPECT_EQ(created, (createdFacesMap{{u, {1}}, {w, {1}}}));

    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> list;
    } again[] = {{"the same pair", {u, w}},
                 {"reversed", {w, u}},
                 {"joined by an edge", {u, 1}},
                 {"unresolved", {u, 0xFFFFFFFFu}},
                 {"one point", {u}}};
    for (const Case& c : again)
    {
        splitPathFaces(m, geodesicPath(path.begin(), path.begin() + c.list.size()), created, joined, c.list);
        EXPECT_EQ(m.fn(), 2u) << c.name;
    }
}
