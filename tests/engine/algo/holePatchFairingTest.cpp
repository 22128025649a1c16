// The fairing of a large patch shared out between threads moves every vertex exactly as the plain loop does.
#include "algoFixtures.h"

#include "engine/algo/holeFilling.h"
#include "engine/algo/holeLoops.h"
#include "engine/algo/holePatchRefinement.h"
#include "engine/algo/lcgState.h"
#include "engine/system/parallelTasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;

namespace
{

// A refined patch of a 200-entry hole in a wavy grid, its vertices then pushed off the surface.
struct largePatch
{
    triangleWorkMesh work;
    std::vector<patchVertex> added;
    std::vector<patchFace> faces;

    largePatch()
    {
        editMeshNode n;
        roveze_test::addGridWithBlocks(n, 70, 70, {{10, 10, 50}});
        loadFromMeshInterface(&n, &work);
        for (auto& p : work.vertices)
            p.z = 3.0f * std::sin(p.x / 9.0f) * std::cos(p.y / 13.0f);
        borderHalfEdges border = findBorderHalfEdges(work);
        borderRings rings;
        buildBorderRings(work, border, rings);
        std::vector<holeLoop> loops;
        traceHoleLoops(border, loops);
        work.computeVertexNormals();
        medianEdgeLengthRandom().reset();
        edgeFlipRandom().reset();
        const float l = work.medianEdgeLength();
        for (const holeLoop& loop : loops)
            if (loop.size() == 200)
            {
                triangulateHole(work, l, added, rings, loop, faces);
                refineHolePatch(work, l, added, rings, faces, 0);
            }
        for (std::size_t k = 0; k < added.size(); ++k)
            added[k].position.z += 0.4f * std::sin(float(k) * 0.7f);
    }
};

bool sameBits(const std::vector<patchVertex>& a, const std::vector<patchVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::memcmp(&a[k].position, &b[k].position, sizeof a[k].position) != 0 ||
            std::memcmp(&a[k].normal, &b[k].normal, sizeof a[k].normal) != 0)
            return false;
    return true;
}

} // namespace

TEST(holePatchFairing, threadsMoveEveryVertexAsThePlainLoop)
{
    const largePatch patch;
    ASSERT_GE(patch.added.size(), THREADED_FAIRING_VERTICES) << "the patch takes the shared-out path";
    EXPECT_EQ(patchFairingThreads(patch.added.size()), RIR::SYSTEM::taskThreads(4));
    EXPECT_EQ(patchFairingThreads(THREADED_FAIRING_VERTICES - 1), 1u);
    struct fairingCase
    {
        unsigned threads;
        int iterations;
        std::size_t firstMovable;
    };
    const fairingCase cases[] = {{2, 10, 0}, {3, 11, 0}, {8, 1, 0}, {4, 6, patch.added.size() / 3}};
    for (const fairingCase& c : cases)
    {
        std::vector<patchVertex> plain = patch.added, shared = patch.added;
        fairPatchVertices(patch.work, 0.2f, 2.0f, c.iterations, plain, c.firstMovable, patch.faces, 1);
        fairPatchVertices(patch.work, 0.2f, 2.0f, c.iterations, shared, c.firstMovable, patch.faces, c.threads);
        EXPECT_FALSE(sameBits(plain, patch.added)) << c.threads << " threads: the vertices move";
        EXPECT_TRUE(sameBits(plain, shared)) << c.threads << " threads, " << c.iterations << " iterations";
        const std::vector<patchVertex> before(patch.added.begin(), patch.added.begin() + std::ptrdiff_t(c.firstMovable)),
            kept(shared.begin(), shared.begin() + std::ptrdiff_t(c.firstMovable));
        EXPECT_TRUE(sameBits(before, kept)) << "the vertices before the first movable one stay";
    }
}
