// The face tree's search begun with a seed face: over the generator's lower arch, at the nodes of a grid
// round it walked row by row (each search seeded with the face found at the node before, as the aligner's
// sampling does), the distance is the plain search's and the point found lies at it; seeds that cannot
// help change nothing.
#include "engine/algo/workMeshSurfaceTree.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace RIR::MESH::ALGO;
using aligner_test::P;

TEST(workMeshSurfaceTree, aSeededSearchFindsThePlainSearchsDistance)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", 60000);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    workMeshSurfaceTree tree;
    ASSERT_TRUE(tree.build(arch.model));
    P low = arch.model.vertices[0], high = low;
    for (const P& v : arch.model.vertices)
        for (int a = 0; a < 3; ++a)
        {
            low[a] = std::min(low[a], v[a]);
            high[a] = std::max(high[a], v[a]);
        }
    // A slice through the front of the arch, 2.3 mm round the surface as the shell asks.
    const float step = 0.25f, limit = 2.3f;
    const P from(low.x - limit, low.y - limit, 0.5f * (low.z + high.z));
    std::size_t asked = 0, seeded = 0, near = 0;
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j * step < high.y - low.y + 2.0f * limit; j += 3)
        {
            std::int32_t seed = -1;
            for (int i = 0; i * step < high.x - low.x + 2.0f * limit; ++i)
            {
                const P x = from + P(float(i) * step, float(j) * step, float(k) * step);
                P plain, found;
                std::int32_t plainFace = -1, face = -1;
                float plainSquared = -1.0f, squared = -1.0f;
                const bool plainNear = tree.closestPoint(x, limit * limit, plain, plainFace, &plainSquared);
                const bool isNear = tree.closestPoint(x, limit * limit, seed, found, face, &squared);
                ++asked;
                seeded += seed >= 0;
                ASSERT_EQ(plainNear, isNear) << x.x << " " << x.y << " " << x.z;
                seed = isNear ? face : -1;
                if (!isNear)
                    continue;
                ++near;
                EXPECT_FLOAT_EQ(plainSquared, squared);
                EXPECT_NEAR(std::sqrt(squared), std::sqrt((found - x) * (found - x)), 1.0e-4f);
                // Of equally near faces either may be found: the points differ by rounding only.
                EXPECT_LT(std::sqrt((found - plain) * (found - plain)), 2.0e-3f);
            }
        }
    EXPECT_GT(near, 10000u);
    EXPECT_GT(seeded, near / 2);
    EXPECT_GT(asked, near);
}

TEST(workMeshSurfaceTree, aSeedBeyondTheLimitOrNotAFaceChangesNothing)
{
    triangleWorkMesh mesh;
    mesh.vertices = {P(0.0f, 0.0f, 0.0f), P(1.0f, 0.0f, 0.0f), P(0.0f, 1.0f, 0.0f),
                     P(10.0f, 0.0f, 0.0f), P(11.0f, 0.0f, 0.0f), P(10.0f, 1.0f, 0.0f)};
    mesh.faces = {{{0, 1, 2}}, {{3, 4, 5}}};
    workMeshSurfaceTree tree;
    ASSERT_TRUE(tree.build(mesh));
    const P x(0.2f, 0.2f, 0.5f);
    struct seedCase
    {
        std::int32_t seed;
        float limit;
        bool near;
    };
    for (const seedCase& c : {seedCase{1, 1.0f, true}, seedCase{1, 0.4f, false}, seedCase{0, 0.4f, false},
                              seedCase{7, 1.0f, true}, seedCase{-3, 1.0f, true}})
    {
        P found(-1.0f, -1.0f, -1.0f);
        std::int32_t face = -2;
        float squared = -1.0f;
        EXPECT_EQ(c.near, tree.closestPoint(x, c.limit * c.limit, c.seed, found, face, &squared)) << c.seed;
        if (!c.near)
        {
            EXPECT_EQ(-2, face);
            continue;
        }
        EXPECT_EQ(0, face) << c.seed;
        EXPECT_FLOAT_EQ(0.25f, squared);
        EXPECT_FLOAT_EQ(0.0f, found.z);
    }
}
