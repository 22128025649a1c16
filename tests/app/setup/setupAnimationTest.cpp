// The set-up animation's per-frame step: each arch plays its own transitions and wraps on its own
// node count, a transition between unlike meshes moves nothing, and the blend and the tooth placements
// run from the first node's at fraction 0 to the second's at 1.
#include "app/setup/setupAnimation.h"

#include "app/setup/vsLayerDescriptor.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace RIR;
using M4 = MATH::matrix4<float>;
using P3 = MATH::point3<float>;

namespace
{

// count nodes whose meshes are a box at x = 0, 1, 2, ... (equal counts, different places).
void fill(setupAnimation& a, unsigned arch, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        a.nodes[arch].emplace_back(new setupAnimation::node());
        a.nodes[arch].back()->index = i;
        roveze_test::box(a.nodes[arch].back()->mesh, float(i));
    }
}

} // namespace

TEST(setupAnimation, eachArchPlaysItsTransitionsAndWrapsOnItsOwnNodeCount)
{
    setupAnimation a;
    fill(a, 0, 4); // three layers
    fill(a, 1, 3); // two layers
    MESH::EDITING::editMeshNode models[2];
    roveze_test::box(models[0], 0.0f);
    roveze_test::box(models[1], 0.0f);
    std::array<setupAnimation::archView, 2> views;
    views[0].model = &models[0];
    views[1].model = &models[1];
    const std::uint64_t upper[] = {0, 1, 2, 0, 1, 2, 0};
    const std::uint64_t lower[] = {0, 1, 0, 1, 0, 1, 0};
    for (std::uint64_t loop = 0; loop < 7; ++loop)
    {
        SCOPED_TRACE(loop);
        a.play(views, loop, 0.5f);
        EXPECT_EQ(a.segments[0], upper[loop]);
        EXPECT_EQ(a.segments[1], lower[loop]);
        // Half-way between box s and box s + 1: the box's first vertex moved by s + 0.5.
        EXPECT_NEAR(models[0].vPos(0).x - a.nodes[0][0]->mesh.vPos(0).x, float(upper[loop]) + 0.5f, 1e-5f);
        EXPECT_EQ(a.currentNode(0), a.nodes[0][upper[loop]].get());
    }
}

TEST(setupAnimation, aTransitionBetweenUnlikeMeshesLeavesTheModelAndThePlacements)
{
    struct row
    {
        const char* name;
        unsigned boxesFirst, boxesSecond, boxesModel;
    };
    const row rows[] = {
        {"the second gum larger", 1, 2, 1},
        {"the model larger", 1, 1, 2},
        {"empty gums", 0, 0, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        setupAnimation a;
        for (unsigned boxes : {r.boxesFirst, r.boxesSecond})
        {
            a.nodes[0].emplace_back(new setupAnimation::node());
            for (unsigned k = 0; k < boxes; ++k)
                roveze_test::box(a.nodes[0].back()->mesh, 10.0f * float(k) + float(a.nodes[0].size()));
        }
        vsLayerDescriptor moved;
        moved.toothManipulatorState[0].transform(M4::IDENTITY().getTranslate(P3(3.0f, 0.0f, 0.0f)));
        a.nodes[0][1]->layer = &moved;
        MESH::EDITING::editMeshNode model;
        for (unsigned k = 0; k < r.boxesModel; ++k)
            roveze_test::box(model, 10.0f * float(k) + 5.0f);
        std::vector<P3> before;
        for (unsigned v = 0; v < model.vn(); ++v)
            before.push_back(model.vPos(v));
        std::array<setupAnimation::archView, 2> views;
        views[0].model = &model;
        EXPECT_FALSE(setupAnimation::playTransition(*a.nodes[0][0], *a.nodes[0][1], views[0], 0.5f));
        a.play(views, 0, 0.5f);
        for (unsigned v = 0; v < model.vn(); ++v)
            EXPECT_EQ(model.vPos(v), before[v]);
        EXPECT_EQ(a.nodes[0][0]->toothMatrices[0], M4::IDENTITY());
    }
}

TEST(setupAnimation, atFractionZeroAToothSitsAtItsFirstPlacementAndAtOneAtItsSecond)
{
    setupAnimation a;
    fill(a, 0, 2);
    vsLayerDescriptor first, second;
    first.toothManipulatorState[2].transform(M4::IDENTITY().getTranslate(P3(1.0f, 0.0f, 0.0f)));
    second.toothManipulatorState[2].transform(M4::IDENTITY().getRotateRad(0.5f, P3(0.0f, 0.0f, 1.0f)) *
                                              M4::IDENTITY().getTranslate(P3(0.0f, 2.0f, 0.0f)));
    a.nodes[0][0]->layer = &first;
    a.nodes[0][1]->layer = &second;
    MESH::EDITING::editMeshNode model;
    roveze_test::box(model, 0.0f);
    std::array<setupAnimation::archView, 2> views;
    views[0].model = &model;
    views[0].centres[2] = P3(4.0f, 1.0f, 0.0f);
    struct row
    {
        float t;
        M4 expected;
        float boxX; // where the model's box stands
    };
    const row rows[] = {{0.0f, first.getToothMatrix(2), 0.0f}, {1.0f, second.getToothMatrix(2), 1.0f}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.t);
        ASSERT_TRUE(setupAnimation::playTransition(*a.nodes[0][0], *a.nodes[0][1], views[0], r.t));
        for (const P3& p : {P3(4.0f, 1.0f, 0.0f), P3(5.0f, -1.0f, 2.0f)})
        {
            const P3 got = p * a.nodes[0][0]->toothMatrices[2];
            const P3 want = p * r.expected;
            EXPECT_NEAR(got.x, want.x, 1e-4f);
            EXPECT_NEAR(got.y, want.y, 1e-4f);
            EXPECT_NEAR(got.z, want.z, 1e-4f);
        }
        EXPECT_NEAR(model.vPos(0).x - a.nodes[0][0]->mesh.vPos(0).x, r.boxX, 1e-5f);
        EXPECT_EQ(a.nodes[0][0]->toothMatrices[0], M4::IDENTITY()) << "a tooth no layer moves stays";
    }
}
