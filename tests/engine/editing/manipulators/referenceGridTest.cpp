// The reference grid: its line list, the upload on the first draw, the retry after a failed upload.
#include "engine/editing/manipulators/referenceGrid.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using RIR::CORE::color;
using RIR::MESH::EDITING::MANIPULATOR::referenceGrid;
using P3 = RIR::MATH::point3<float>;
using VD = RIR::RENDERING::vertexDeclaration;

namespace
{

// Holds geometry, records the non-indexed draws and refuses the next failures buffer uploads.
class gridRenderer : public roveze_test::recordingRenderer
{
public:
    gridRenderer() { holdGeometry = true; }
    bool cacheVertexBufferElement(vertexBuffer* buffer, VC component, const void* data, unsigned count) override
    {
        if (failures > 0)
        {
            --failures;
            return false;
        }
        return recordingRenderer::cacheVertexBufferElement(buffer, component, data, count);
    }
    bool renderGeometry(const vertexDeclaration*, const vertexBuffer* buffer, DRAW_MODE mode, unsigned first,
                        unsigned count) override
    {
        draws.push_back({buffer, mode, first + count});
        return true;
    }
    int failures = 0;
};

} // namespace

TEST(referenceGrid, fourHundredAndTenVerticesInTheirOrder)
{
    std::vector<P3> positions;
    std::vector<color> colours;
    referenceGrid::gridLines(positions, colours);
    ASSERT_EQ(positions.size(), 410u);
    ASSERT_EQ(colours.size(), 410u);
    const struct
    {
        std::size_t index;
        P3 position;
        color c;
    } cases[] = {
        {0, P3(-10, -10, 0), color(76, 76, 76, 255)},
        {1, P3(-10, 10, 0), color(76, 76, 76, 255)},
        // The centre line parallel to Y stops at the origin.
        {20, P3(0, -10, 0), color(76, 76, 76, 255)},
        {21, P3(0, 0, 0), color(76, 76, 76, 255)},
        {42, P3(-10, -10, 0), color(76, 76, 76, 255)},
        {63, P3(0, 0, 0), color(76, 76, 76, 255)},
        // The first fine line, at -9.8.
        {84, P3(-9.8f, -10, 0), color(153, 153, 153, 255)},
        {404, P3(0, 0, 0), color(255, 0, 0, 255)},
        {405, P3(20, 0, 0), color(255, 0, 0, 255)},
        {407, P3(0, 20, 0), color(0, 255, 0, 255)},
        {408, P3(0, 0, 0), color(0, 0, 255, 255)},
        {409, P3(0, 0, 20), color(0, 0, 255, 255)},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(positions[c.index].x, c.position.x, 1e-5f) << c.index;
        EXPECT_EQ(positions[c.index].y, c.position.y) << c.index;
        EXPECT_EQ(positions[c.index].z, c.position.z) << c.index;
        EXPECT_EQ(colours[c.index], c.c) << c.index;
    }
}

TEST(referenceGrid, builtOnTheFirstDrawOnly)
{
    gridRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    {
        referenceGrid grid;
        grid.visible.setValue(false);
        grid.render(&context);
        ASSERT_TRUE(grid.built) << "the grid's own visibility is not read";
        EXPECT_EQ(grid.vertexCount, 410);
        grid.render(&context);
        EXPECT_EQ(render.count("cacheVertexDeclaration"), 1);
        EXPECT_EQ(render.count("cacheVertexBufferElement"), 2) << "positions and colours, once";
        ASSERT_EQ(render.draws.size(), 2u);
        EXPECT_EQ(render.draws[1].mode, RIR::RENDERING::renderer::DM_LINES);
        EXPECT_EQ(render.draws[1].count, 410u);
        const int at = grid.vertexBuffer.getVertexDeclaration().getVertexComponentPosition(VD::VC_POS3F);
        ASSERT_GE(at, 0);
        const std::vector<std::uint8_t>& uploaded = grid.vertexBuffer.clientData[std::size_t(at)];
        ASSERT_EQ(uploaded.size(), 410u * sizeof(P3));
        P3 last;
        std::memcpy(&last, uploaded.data() + 409 * sizeof(P3), sizeof(P3));
        EXPECT_EQ(last, P3(0, 0, 20));
        EXPECT_EQ(render.getCurrentLightingState().enable.cV(), true) << "lighting back on after the draw";
    }
    EXPECT_EQ(render.count("addVertexBufferToDiscardList"), 1) << "released with the grid";
}

TEST(referenceGrid, aFailedUploadDrawsNothingAndIsTriedAgain)
{
    gridRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    referenceGrid grid;
    render.failures = 2;
    grid.render(&context);
    EXPECT_FALSE(grid.built);
    EXPECT_TRUE(render.draws.empty());
    grid.render(&context);
    EXPECT_FALSE(grid.built) << "refused once more";
    EXPECT_TRUE(render.draws.empty());
    grid.render(&context);
    EXPECT_TRUE(grid.built);
    ASSERT_EQ(render.draws.size(), 1u);
    EXPECT_EQ(render.draws[0].count, 410u);

    roveze_test::recordingRenderer noGeometry;
    RIR::RENDERING::renderingContext bare(&noGeometry, nullptr);
    referenceGrid refused;
    refused.render(&bare);
    refused.render(&bare);
    EXPECT_FALSE(refused.built);
}
