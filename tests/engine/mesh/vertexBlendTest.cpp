#include "engine/mesh/vertexBlend.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::editMesh;
using RIR::MESH::vertexBlend;

namespace
{

editMesh::vert coloured(unsigned char value)
{
    editMesh::vert v{};
    v.col = RIR::CORE::color(value, value, value, value);
    return v;
}

// The channel as the blend's own arithmetic gives the mean, rounded by std::lround and clamped.
unsigned char lroundChannel(unsigned char a, float wa, unsigned char b, float wb)
{
    float sum = 0, weight = 0;
    sum += float(a) * wa;
    weight += wa;
    sum += float(b) * wb;
    weight += wb;
    const float c = std::lround(sum / weight);
    return static_cast<unsigned char>(c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c));
}

} // namespace

// Means on and next to the halves, below 0 and above 255 (a negative weight), rounded as lround.
TEST(vertexBlend, colourChannelsRoundAsLroundAndClamp)
{
    struct row
    {
        unsigned char a;
        float wa;
        unsigned char b;
        float wb;
    };
    const row rows[] = {
        {0, 1, 1, 1},       {254, 1, 255, 1},    {127, 1, 128, 1},        {0, 1, 1, 0.99999994f},
        {0, 1, 1, 1.0000001f}, {254, 1, 255, 0.99999994f}, {10, 3, 200, 0.25f}, {255, 2, 0, -1},
        {0, 2, 255, -1},    {255, 1, 255, 1e-30f}, {3, 1e-7f, 250, 1},     {0, 1, 0, 1},
    };
    for (const row& r : rows)
    {
        vertexBlend blend;
        blend.add(coloured(r.a), r.wa);
        blend.add(coloured(r.b), r.wb);
        editMesh::vert placed;
        blend.writeResult(placed);
        const unsigned char expected = lroundChannel(r.a, r.wa, r.b, r.wb);
        EXPECT_EQ(blend.result().col.r, expected) << int(r.a) << " " << r.wa << " " << int(r.b) << " " << r.wb;
        EXPECT_EQ(placed.col.a, expected);
        EXPECT_EQ(placed.veFirst, 0u);
        EXPECT_EQ(placed.veCount, 0u);
    }
}
