#include "algoFixtures.h"

#include "engine/algo/holeFilling.h"
#include "engine/algo/holePatchRefinement.h"
#include "engine/algo/lcgState.h"
#include "engine/postprocessing/triMesh.h"

#include <gtest/gtest.h>

#include <set>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using RIR::MESH::meshInterface;

namespace
{

std::vector<std::vector<unsigned>> newFaces(const std::vector<unsigned>& corners)
{
    std::vector<std::vector<unsigned>> out;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        out.push_back({corners[i], corners[i + 1], corners[i + 2]});
    return out;
}

} // namespace

TEST(holeFilling, triangleHoleClosesAgainstTheLoop)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 3, 12);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    std::vector<holeLoop> holes;
    roveze_test::progressLog log;
    ASSERT_TRUE(computeHoleFilling(n, 3, n, true, flags, corners, holes, &log));
    ASSERT_EQ(corners.size(), 3u);
    ASSERT_EQ(holes.size(), 2u);
    const holeLoop loop = holes[0];
    EXPECT_EQ(loop, (holeLoop{0, 2, 1}));
    // The loop L0 L1 L2 closes with (L2, L1, L0), up to the rotation of its corners.
    std::vector<unsigned> f = corners;
    std::rotate(f.begin(), std::find(f.begin(), f.end(), loop[2]), f.end());
    EXPECT_EQ(f, (std::vector<unsigned>{loop[2], loop[1], loop[0]}));
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    EXPECT_EQ(n.fn(), 3u + 12u + 1u);
    EXPECT_EQ(roveze_test::openSides(n).size(), 12u) << "only the outer boundary stays open";
}

TEST(holeFilling, plainFillsAddNMinusTwoFacesUpToTheSize)
{
    struct row
    {
        unsigned maxSize;
        unsigned expectedFaces;
    } rows[] = {{4, 1 + 2}, {5, 1 + 2 + 3}, {0, 1 + 2 + 3 + 3 * 28}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.maxSize);
        editMeshNode n;
        roveze_test::addAnnulus(n, 3, 30, 0.0f);
        roveze_test::addAnnulus(n, 4, 30, 10.0f);
        roveze_test::addAnnulus(n, 5, 30, 20.0f);
        const unsigned vertices = n.vn(), faces = n.fn();
        std::vector<unsigned char> flags;
        std::vector<unsigned> corners;
        ASSERT_TRUE(computeHoleFilling(n, r.maxSize, n, true, flags, corners, nullptr));
        EXPECT_EQ(corners.size(), 3 * r.expectedFaces);
        EXPECT_EQ(n.fn(), faces + r.expectedFaces);
        EXPECT_EQ(n.vn(), vertices);
    }
}

TEST(holeFilling, quadHoleAvoidsADiagonalThatExists)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 4, 16);
    // A triangle elsewhere on the edge 0-2 makes that diagonal an existing edge.
    const unsigned top = n.addVertex(P3(-1, 1, 0.5f));
    n.addTriFace(0, 2, top);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    std::vector<holeLoop> holes{{0, 3, 2, 1}};
    ASSERT_TRUE(computeHoleFilling(n, 0, n, true, flags, corners, holes, nullptr));
    ASSERT_EQ(corners.size(), 6u);
    for (const std::vector<unsigned>& f : newFaces(corners))
    {
        const bool usesBoth = std::count(f.begin(), f.end(), 0u) && std::count(f.begin(), f.end(), 2u);
        EXPECT_FALSE(usesBoth);
    }
}

TEST(holeFilling, givenLoopsOutsideTheInputFillNothing)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 6, 16);
    const unsigned faces = n.fn();
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    std::vector<holeLoop> holes{{0, 1, 999}, {1}};
    ASSERT_TRUE(computeHoleFilling(n, 0, n, true, flags, corners, holes, nullptr));
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(n.fn(), faces);
}

TEST(holeFilling, flaggedVertexIsSkipped)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 5, 20);
    std::vector<unsigned char> flags(n.vn(), 0);
    flags[2] = 1;
    flags.resize(5); // ids past the end read as 0
    std::vector<unsigned> corners;
    std::vector<holeLoop> holes;
    ASSERT_TRUE(computeHoleFilling(n, 5, n, true, flags, corners, holes, nullptr));
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0], (holeLoop{0, 4, 3, 1})) << "the inner loop without its flagged entry";
    EXPECT_EQ(corners.size(), 6u);
    bool joined = false;
    for (const std::vector<unsigned>& f : newFaces(corners))
        joined = joined || (std::count(f.begin(), f.end(), 1u) && std::count(f.begin(), f.end(), 3u));
    EXPECT_TRUE(joined);
}

TEST(holeFilling, refinedFillKeepsTheRimAndClosesTheHole)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 40, 60, 0.0f, 1.1f);
    std::vector<P3> before;
    for (unsigned v = 0; v < n.vn(); ++v)
        before.push_back(n.vPos(v));
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    ASSERT_TRUE(computeHoleFilling(n, 40, n, false, flags, corners, nullptr));
    EXPECT_GT(n.vn(), before.size()) << "the long patch edges were split";
    EXPECT_GT(corners.size() / 3, 38u);
    for (unsigned v = 0; v < before.size(); ++v)
        EXPECT_TRUE(n.vPos(v).x == before[v].x && n.vPos(v).y == before[v].y && n.vPos(v).z == before[v].z);
    EXPECT_TRUE(roveze_test::sidesUnique(n));
    const auto open = roveze_test::openSides(n);
    EXPECT_EQ(open.size(), 60u);
    for (const auto& side : open)
        EXPECT_GE(side.first, 40u) << "only outer boundary sides stay open";
    for (unsigned v = unsigned(before.size()); v < n.vn(); ++v)
        EXPECT_LT(n.vPos(v).x * n.vPos(v).x + n.vPos(v).y * n.vPos(v).y, 1.0001f) << "new vertices stay inside";
}

TEST(holeFilling, cycleCountFromTheSinglePrecisionLogarithm)
{
    const int expected[] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 4};
    for (std::size_t f = 1; f <= 10; ++f)
        EXPECT_EQ(holePatchCycles(f), expected[f - 1]) << "F = " << f;
    EXPECT_EQ(holePatchCycles(0), 0);
}

TEST(holeFilling, punchedSphereIsWatertightAfterTheFill)
{
    RIR::MESH::POSTPROCESSING::triMesh scan;
    editMeshNode node;
    for (meshInterface* m : std::vector<meshInterface*>{&node, &scan})
    {
        roveze_test::addSphere(*m, 24, 16);
        std::vector<holeLoop> none;
        std::vector<unsigned char> flags;
        std::vector<unsigned> corners;
        // Copy without a few faces (three separate holes) into the node or the scan mesh.
        editMeshNode punched;
        for (unsigned v = 0; v < m->vn(); ++v)
            punched.addVertex(m->vPos(v));
        for (unsigned f = 0; f < m->fn(); ++f)
            if (f != 40 && f != 41 && f != 200 && f != 201 && f != 203 && f != 600)
                punched.addTriFace(m->fV(f, 0), m->fV(f, 1), m->fV(f, 2));
        ASSERT_FALSE(roveze_test::openSides(punched).empty());
        ASSERT_TRUE(computeHoleFilling(punched, 0, *m, false, flags, corners, nullptr));
        EXPECT_TRUE(roveze_test::openSides(*m).empty());
        EXPECT_TRUE(roveze_test::sidesUnique(*m));
    }
}

TEST(holeFilling, tessellateHoleRefinesTheSelectedPatch)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 30, 40, 0.0f, 1.1f);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    ASSERT_TRUE(computeHoleFilling(n, 30, n, true, flags, corners, nullptr));
    n.checkState();
    const unsigned ring = 70, vertices = n.vn();
    for (unsigned f = ring; f < n.fn(); ++f)
        n.selectFace(f);
    editMeshNode out;
    computeTessellateHole(n, out);
    EXPECT_GT(out.vn(), vertices);
    EXPECT_TRUE(roveze_test::sidesUnique(out));
    EXPECT_EQ(roveze_test::openSides(out).size(), 40u);
    unsigned selected = 0;
    for (unsigned f = 0; f < out.fn(); ++f)
        selected += out.isFaceSelected(f) ? (f >= ring ? 1u : 1000u) : 0u;
    EXPECT_EQ(selected, out.fn() - ring) << "exactly the refined patch comes out selected";

    editMeshNode untouched;
    roveze_test::addAnnulus(untouched, 5, 8);
    RIR::MESH::POSTPROCESSING::triMesh noFlags;
    roveze_test::addAnnulus(noFlags, 3, 6);
    computeTessellateHole(noFlags, untouched);
    EXPECT_EQ(untouched.fn(), 13u) << "an input without face flags leaves the output as it was";
}

TEST(holeFilling, equalEarWeightsGiveTheSameFillEveryTime)
{
    // A regular polygon: every first ear scores the same. The typical length is drawn from the
    // process-wide state, which starts again for each run.
    std::vector<std::vector<unsigned>> first;
    for (int run = 0; run < 2; ++run)
    {
        medianEdgeLengthRandom().reset();
        editMeshNode n;
        roveze_test::addAnnulus(n, 12, 40);
        std::vector<unsigned char> flags;
        std::vector<unsigned> corners;
        ASSERT_TRUE(computeHoleFilling(n, 12, n, true, flags, corners, nullptr));
        if (run == 0)
            first = newFaces(corners);
        else
            EXPECT_EQ(newFaces(corners), first);
    }
    EXPECT_EQ(first.size(), 10u);
}

TEST(holeFilling, onlyTheCurrentHolesVerticesMove)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 30, 40, 0.0f, 1.1f);
    roveze_test::addAnnulus(n, 30, 40, 5.0f, 1.1f);
    triangleWorkMesh work;
    loadFromMeshInterface(&n, &work);
    borderHalfEdges border = findBorderHalfEdges(work);
    borderRings rings;
    buildBorderRings(work, border, rings);
    std::vector<holeLoop> loops;
    ASSERT_TRUE(traceHoleLoops(border, loops));
    work.computeVertexNormals();
    const float l = work.medianEdgeLength();
    std::vector<patchVertex> added;
    std::vector<patchFace> firstPatch, secondPatch;
    triangulateHole(work, l, added, rings, loops[0], firstPatch);
    refineHolePatch(work, l, added, rings, firstPatch, 0);
    const std::vector<patchVertex> afterFirst = added;
    ASSERT_FALSE(afterFirst.empty());
    const holeLoop& other = loops[0][0] < 70 ? loops[2] : loops[0];
    triangulateHole(work, l, added, rings, other, secondPatch);
    refineHolePatch(work, l, added, rings, secondPatch, afterFirst.size());
    ASSERT_GT(added.size(), afterFirst.size());
    for (std::size_t k = 0; k < afterFirst.size(); ++k)
        EXPECT_TRUE(added[k].position.x == afterFirst[k].position.x && added[k].position.y == afterFirst[k].position.y &&
                    added[k].position.z == afterFirst[k].position.z);
}
