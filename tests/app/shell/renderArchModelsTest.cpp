#include "app/shell/renderArchModels.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::MATH::matrix4;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

// A node that notes, instead of drawing, its name and the world matrix it would be drawn under.
struct drawnNode : editMeshNode
{
    drawnNode(const std::string& name, std::vector<std::pair<std::string, matrix4<float>>>& log) : name(name), log(log)
    {
    }
    void render(RIR::RENDERING::renderingContext* context) override
    {
        matrix4<float> world;
        context->transformStack->getCurrentTransformState(world);
        log.emplace_back(name, world);
    }
    std::string name;
    std::vector<std::pair<std::string, matrix4<float>>>& log;
};

matrix4<float> translation(float x, float y, float z)
{
    matrix4<float> m;
    m.setTranslate(x, y, z);
    return m;
}

} // namespace

// Each arch list drawn under its own matrix times the world, or under the stack as it is without the
// placement; the selection picks the lists and a fully transparent node is left out.
TEST(renderArchModels, theSelectionThePlacementAndTransparentNodesDecideWhatIsDrawnAndWhere)
{
    const matrix4<float> upperMatrix = translation(0, 0, 10), lowerMatrix = translation(0, 0, -10),
                         world = translation(1, 2, 3), stackWorld = translation(7, 7, 7);
    struct row
    {
        unsigned long selection;
        bool placed;
        std::vector<std::pair<std::string, matrix4<float>>> drawn;
    };
    const std::vector<row> rows = {
        {0, true, {{"upper", upperMatrix * world}, {"upper2", upperMatrix * world}}},
        {1, true, {{"lower", lowerMatrix * world}}},
        {2, true, {{"upper", upperMatrix * world}, {"upper2", upperMatrix * world}, {"lower", lowerMatrix * world}}},
        {2, false, {{"upper", stackWorld}, {"upper2", stackWorld}, {"lower", stackWorld}}},
        {3, true, {}},
    };
    for (const row& r : rows)
    {
        roveze_test::recordingRenderer renderer;
        RIR::RENDERING::renderingContext context(&renderer, nullptr);
        RIR::RENDERING::transformState outer;
        outer.initWorldMatrix(stackWorld);
        context.transformStack->pushTransformState(outer, false);
        std::vector<std::pair<std::string, matrix4<float>>> log;
        drawnNode upper("upper", log), upper2("upper2", log), hidden("hidden", log), lower("lower", log);
        RIR::CORE::color clear = hidden.material.frontDiffuse.cV();
        clear.a = 0;
        hidden.material.frontDiffuse.setValue(clear);

        renderArchModelLists(&context, {&upper, &hidden, nullptr, &upper2}, {&lower}, upperMatrix, lowerMatrix,
                             r.selection, r.placed, world);

        ASSERT_EQ(log.size(), r.drawn.size()) << "selection " << r.selection << ", placed " << r.placed;
        for (std::size_t i = 0; i < log.size(); ++i)
        {
            EXPECT_EQ(log[i].first, r.drawn[i].first);
            for (int k = 0; k < 16; ++k)
                EXPECT_FLOAT_EQ(log[i].second[k / 4][k % 4], r.drawn[i].second[k / 4][k % 4]) << log[i].first << " element " << k;
        }
        // Whatever was pushed is popped again.
        EXPECT_EQ(context.transformStack->size(), 2u);
    }
}

// The one-node form draws the same as the lists of one node each; a null node is nothing to draw.
TEST(renderArchModels, oneNodePerArchIsTheListFormWithOneEntry)
{
    roveze_test::recordingRenderer renderer;
    RIR::RENDERING::renderingContext context(&renderer, nullptr);
    std::vector<std::pair<std::string, matrix4<float>>> log;
    drawnNode lower("lower", log);
    renderArchModels(&context, nullptr, &lower, translation(0, 0, 1), translation(0, 0, 2), 2, true, matrix4<float>());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "lower");
    EXPECT_FLOAT_EQ(log[0].second[3][2], 2.0f);
}
