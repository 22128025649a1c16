#include "engine/renderer/terrain.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "glDrawing.h"
#include "sceneWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MATH::ray3;
using RIR::TERRAIN::terrain;
using RIR::TERRAIN::tNode;
using RIR::TERRAIN::MAP::colorMap;
using RIR::TERRAIN::MAP::heightMap;
using P3 = point3<float>;
using LEVEL = heightMap::MAP_LEVEL;

namespace
{
struct maps
{
    maps(int level, float height = 0.0f)
    {
        heights.set(level, height);
        heights.compute();
        colours.set(level, color(255, 255, 255, 255));
    }
    heightMap heights;
    colorMap colours;
};

int leafCount(const tNode* t)
{
    if (t->isLeaf())
        return 1;
    int n = 0;
    for (const auto& c : t->getChildren())
        n += leafCount(c.get());
    return n;
}
} // namespace

TEST(terrain, aLeafLevelEqualToTheMapLevelGivesOneLeafAndOneStripOverTheMap)
{
    maps m(4, 1.0f);
    terrain t(nullptr);
    ASSERT_TRUE(t.createTerrain(m.heights, m.colours, LEVEL(4), LEVEL(0)));
    ASSERT_NE(t.getRoot(), nullptr);
    EXPECT_TRUE(t.getRoot()->isLeaf());
    EXPECT_EQ(t.getLeafNumber(), 1u);
    EXPECT_EQ(t.getRoot()->positions.size(), 17u * 17u);
    EXPECT_EQ(t.getLeafGrid()[0][0], t.getRoot());
    EXPECT_EQ(t.getStripIndices().size(), 17u * (2 * 16 + 1) - 2);
    EXPECT_EQ(t.getRoot()->box.max, P3(16.0f, 1.0f, 16.0f));
}

TEST(terrain, refusesLeafLevelsAboveSevenOrAboveTheMapAndMismatchedColours)
{
    struct row
    {
        int mapLevel, leafLevel, colourLevel;
        bool ok;
    };
    for (const row& r : {row{8, 8, 8, false}, row{8, 7, 8, true}, row{3, 4, 3, false}, row{3, -1, 3, false},
                         row{3, 2, 2, false}})
    {
        maps m(r.mapLevel);
        m.colours.set(r.colourLevel, color(0, 0, 0, 0));
        terrain t(nullptr);
        EXPECT_EQ(t.createTerrain(m.heights, m.colours, LEVEL(r.leafLevel), LEVEL(0)), r.ok)
            << r.mapLevel << " " << r.leafLevel;
    }
    heightMap empty;
    colorMap none;
    terrain t(nullptr);
    EXPECT_FALSE(t.createTerrain(empty, none, LEVEL(0), LEVEL(0)));
}

TEST(terrain, leavesTileTheMapOnTheirGridAndHoldTheCellsOfTheirBox)
{
    maps m(4);
    for (unsigned int i = 0; i < 17 * 17; ++i)
        m.colours.getValue(i) = color(std::uint8_t(i % 17), std::uint8_t(i / 17), 0, 255);
    terrain t(nullptr);
    ASSERT_TRUE(t.createTerrain(m.heights, m.colours, LEVEL(2), LEVEL(0)));
    EXPECT_EQ(t.getLeafNumber(), 16u);
    EXPECT_EQ(leafCount(t.getRoot()), 16);
    for (unsigned int gx = 0; gx < 4; ++gx)
        for (unsigned int gz = 0; gz < 4; ++gz)
        {
            const tNode* leaf = t.getLeafGrid()[gx][gz];
            ASSERT_NE(leaf, nullptr);
            EXPECT_EQ(leaf->box.min, P3(4.0f * gx, 0.0f, 4.0f * gz));
            ASSERT_EQ(leaf->positions.size(), 25u);
            // Cell (x, z) of the box at x - min.x + 5 (z - min.z), with its own colour.
            const P3& p = leaf->positions[7];
            EXPECT_EQ(p, P3(4.0f * gx + 2, 0.0f, 4.0f * gz + 1));
            const std::uint32_t c = leaf->colors[7];
            EXPECT_EQ(c & 0xFF, 4 * gx + 2);
            EXPECT_EQ((c >> 8) & 0xFF, 4 * gz + 1);
            EXPECT_EQ(t.getLeaf(4.0f * gx + 1.5f, 4.0f * gz + 2.5f), leaf);
            EXPECT_EQ(leaf->neighbors[0], gx + 1 < 4 ? t.getLeafGrid()[gx + 1][gz] : nullptr);
            EXPECT_EQ(leaf->neighbors[2], gz >= 1 ? t.getLeafGrid()[gx][gz - 1] : nullptr);
        }
    EXPECT_EQ(t.getLeaf(-0.5f, 3.0f), nullptr);
    EXPECT_EQ(t.getLeaf(3.0f, 16.5f), nullptr);
}

TEST(terrain, theStripCoversEveryCellOfATileWithTwoTriangles)
{
    for (unsigned int level : {0u, 1u, 3u, 5u})
    {
        const unsigned int count = 1u << level, side = count + 1;
        std::vector<std::uint32_t> strip;
        terrain::computeStrip(level, level, 0, side, strip);
        ASSERT_EQ(strip.size(), side * (2 * count + 1) - 2) << level;
        std::set<std::array<std::uint32_t, 3>> triangles;
        for (std::size_t i = 2; i < strip.size(); ++i)
        {
            std::array<std::uint32_t, 3> tri{strip[i - 2], strip[i - 1], strip[i]};
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
                continue;
            std::sort(tri.begin(), tri.end());
            ASSERT_LT(tri[2], side * side);
            triangles.insert(tri);
        }
        EXPECT_EQ(triangles.size(), 2u * count * count) << level;
    }
}

TEST(terrain, splattingGivesOneFullChannelInBandsAndTwoSummingTo255BetweenThem)
{
    maps m(4);
    for (unsigned int i = 0; i < 17 * 17; ++i)
        m.heights.getValue(i) = float(i % 256);
    m.heights.compute();
    terrain t(nullptr);
    ASSERT_TRUE(t.createTerrain(m.heights, m.colours, LEVEL(4), LEVEL(0)));
    const unsigned char h[8] = {10, 40, 70, 100, 130, 160, 190, 220};
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(t.computeTextureSplatting(h, px));
    ASSERT_EQ(px.size(), 17u * 17u * 4u);
    int plain = 0, blended = 0;
    for (unsigned int i = 0; i < 17; ++i)
        for (unsigned int q = 0; q < 17; ++q)
        {
            const float a = m.heights.getValue(q * 17 + i);
            const std::uint8_t* b = &px[(i * 17 + q) * 4];
            const int sum = b[0] + b[1] + b[2] + b[3];
            const int full = int(std::count(b, b + 4, 255));
            const int zero = int(std::count(b, b + 4, 0));
            const bool band = (a >= 10 && a < 40) || (a >= 70 && a < 100) || (a >= 130 && a < 160) ||
                              (a >= 190 && a <= 220);
            const bool between = !band && a >= 10 && a <= 220;
            if (band)
            {
                EXPECT_EQ(full, 1) << a;
                EXPECT_EQ(zero, 3) << a;
                ++plain;
            }
            else if (between)
            {
                EXPECT_EQ(sum, 255) << a;
                EXPECT_GE(zero, 2) << a;
                ++blended;
            }
            else
                EXPECT_EQ(sum, 0) << a;
        }
    EXPECT_GT(plain, 0);
    EXPECT_GT(blended, 0);
    // The lowest band is channel 2, the highest channel 3.
    EXPECT_EQ(px[(11 * 17 + 0) * 4 + 2], 255);
    EXPECT_EQ(px[(200 % 17 * 17 + 200 / 17) * 4 + 3], 255);
    terrain empty(nullptr);
    EXPECT_FALSE(empty.computeTextureSplatting(h, px));
}

TEST(terrain, rayMarchesHitTheGroundAndEndWhenLeavingTheBoxUpOrDown)
{
    maps m(4, 2.0f);
    m.heights.getValue(8, 8) = 5.0f;
    m.heights.compute();
    terrain t(nullptr);
    ASSERT_TRUE(t.createTerrain(m.heights, m.colours, LEVEL(2), LEVEL(0)));
    P3 hit;
    // From above, falling onto the plateau.
    ASSERT_TRUE(t.getRayIntersect(ray3<float>(P3(3.2f, 30.0f, 3.7f), P3(0.0f, -1.0f, 0.0f)), hit));
    EXPECT_NEAR(hit.y, 2.0f, 1.0f);
    // Straight up from inside the box, straight down from below its bottom, and away from it.
    EXPECT_FALSE(t.getRayIntersect(ray3<float>(P3(3.2f, 3.0f, 3.7f), P3(0.0f, 1.0f, 0.0f)), hit));
    EXPECT_FALSE(t.getRayIntersect(ray3<float>(P3(16.0f, 3.0f, 16.0f), P3(0.0f, -1.0f, 0.0f)), hit));
    EXPECT_FALSE(t.getRayIntersect(ray3<float>(P3(-5.0f, 3.0f, 3.0f), P3(-1.0f, 0.0f, 0.0f)), hit));
    EXPECT_FALSE(t.getRayIntersect(ray3<float>(P3(3.0f, 3.0f, 3.0f), P3(0.0f, 0.0f, 0.0f)), hit));
    // Slanting from outside onto the peak's flank.
    ASSERT_TRUE(t.getRayIntersect(ray3<float>(P3(-4.0f, 4.0f, 8.0f), P3(1.0f, 0.0f, 0.0f)), hit));
    EXPECT_GT(hit.x, 6.0f);
    EXPECT_LE(hit.x, 8.0f);
}

TEST(terrain, drawsItsLeavesAndCullsThoseOutsideTheFrustum)
{
    roveze_test::glDrawing d(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 96);
    if (!d.ready)
        GTEST_SKIP() << "no OpenGL window";
    RIR::RENDERING::renderingContext context(&d.render, nullptr);
    maps m(5, 0.0f);
    for (unsigned int z = 0; z < 33; ++z)
        for (unsigned int x = 0; x < 33; ++x)
            m.colours.getValue(x, z) = x < 16 ? color(255, 0, 0, 255) : color(0, 255, 0, 255);
    auto t = std::make_unique<terrain>(nullptr);
    ASSERT_TRUE(t->createTerrain(m.heights, m.colours, LEVEL(2), LEVEL(0)));
    const float aspect = float(d.width) / float(d.height);
    const matrix4<float> projection = matrix4<float>().getPerspectiveLHDeg(60.0f, aspect, 1.0f, 200.0f);
    auto frame = [&](const P3& eye, const P3& target, bool cull) {
        d.clearWindow(color(0, 0, 255, 255));
        d.render.setCameraState(projection, matrix4<float>().getLookAtLH(eye, target, P3(0.0f, 0.0f, 1.0f)));
        d.render.setTransformState(matrix4<float>());
        d.render.updateFrustum();
        t->frustumCulling = cull;
        t->render(&context);
        return t->getRenderedTiles();
    };
    // Looking straight down on the whole map: every leaf drawn, red on the low-x side, green beyond.
    EXPECT_EQ(frame(P3(16.0f, 40.0f, 16.0f), P3(16.0f, 0.0f, 16.0f), true), 64);
    roveze_test::writePngArtefact("terrain_top", d.width, d.height, d.frame());
    const std::array<int, 4> centreLeft = d.pixel(d.width / 2 - 8, d.height / 2);
    const std::array<int, 4> centreRight = d.pixel(d.width / 2 + 8, d.height / 2);
    EXPECT_GT(centreLeft[0] + centreLeft[1] + centreRight[0] + centreRight[1], 400);
    EXPECT_NE(centreLeft, centreRight);
    // Close over one corner: culling draws only the leaves in view, without it all are drawn.
    const int culled = frame(P3(4.0f, 6.0f, 4.0f), P3(4.0f, 0.0f, 4.0f), true);
    roveze_test::writePngArtefact("terrain_corner", d.width, d.height, d.frame());
    EXPECT_GT(culled, 0);
    EXPECT_LT(culled, 64);
    EXPECT_EQ(frame(P3(4.0f, 6.0f, 4.0f), P3(4.0f, 0.0f, 4.0f), false), 64);
    // The distance limit leaves out the leaves far from the eye.
    t->maxDistance = 10.0f;
    const int near = frame(P3(16.0f, 4.0f, 16.0f), P3(16.0f, 0.0f, 16.0f), false);
    EXPECT_GT(near, 0);
    EXPECT_LT(near, 64);
    t.reset();
    d.render.emptyDiscardList();
}

namespace
{
using SRS = RIR::CORE::textureServer::SRS_MEMORY_MANAGEMENT;

// A texture of the storage with every pixel c.
void storeUniform(RIR::CORE::textureStorage& storage, const std::string& id, const color& c)
{
    ASSERT_TRUE(storage.loadEmptyTexture(4, 4, 32, id, RIR::TEXTURE::FILTER_NEAREST, 1.0f, SRS(1)));
    RIR::TEXTURE::texture* t = storage.getTexture(id).get();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t->setPixel(c, x, y);
}
} // namespace

// The terrain's vertex colours (white) modulated by the storage's texture on unit 0 once it is set.
TEST(terrain, aStoredTextureIsDrawnOnUnitZeroModulatingTheColours)
{
    roveze_test::glDrawing d(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 64);
    if (!d.ready)
        GTEST_SKIP() << "no OpenGL window";
    roveze_test::sceneWindow window(&d.render);
    RIR::RENDERING::renderingContext* context = window.getRenderingContext();
    ASSERT_NE(context, nullptr);
    storeUniform(*context->textureStorage, "ground", color(0, 200, 0, 255));
    maps m(3, 0.0f);
    auto t = std::make_unique<terrain>(&window);
    ASSERT_TRUE(t->createTerrain(m.heights, m.colours, LEVEL(2), LEVEL(0)));
    auto frame = [&] {
        d.clearWindow(color(0, 0, 255, 255));
        d.render.setCameraState(matrix4<float>().getPerspectiveLHDeg(60.0f, 1.0f, 1.0f, 100.0f),
                                matrix4<float>().getLookAtLH(P3(4.0f, 10.0f, 4.0f), P3(4.0f, 0.0f, 4.0f),
                                                             P3(0.0f, 0.0f, 1.0f)));
        d.render.setTransformState(matrix4<float>());
        d.render.updateFrustum();
        t->render(context);
        return d.pixel(d.width / 2, d.height / 2);
    };
    EXPECT_FALSE(t->setTextureId("missing"));
    EXPECT_FALSE(t->getBaseTexture().enable);
    EXPECT_EQ(frame(), (std::array<int, 4>{255, 255, 255, 255}));

    ASSERT_TRUE(t->setTextureId("ground"));
    const RIR::RENDERING::INSTANCING::textureInstance& base = t->getBaseTexture();
    EXPECT_TRUE(base.enable);
    EXPECT_EQ(base.unit, 0);
    EXPECT_EQ(base.wrapS, base.WM_REPEAT);
    EXPECT_EQ(base.wrapT, base.WM_REPEAT);
    EXPECT_EQ(base.applyMode, base.AM_MODULATE);
    EXPECT_EQ(base.getResourceId(), "ground");
    EXPECT_TRUE(t->setTextureId("ground"));
    EXPECT_EQ(frame(), (std::array<int, 4>{0, 200, 0, 255}));
    roveze_test::writePngArtefact("terrain_textured", d.width, d.height, d.frame());
    // Unit 0 is left as it was after the terrain.
    EXPECT_FALSE(d.render.getCurrentTextureState(0).enable);

    EXPECT_FALSE(t->setTextureId("missing"));
    EXPECT_EQ(t->getBaseTexture().getResourceId(), "ground");
    terrain alone(nullptr);
    EXPECT_FALSE(alone.setTextureId("ground"));
    t.reset();
    d.render.emptyDiscardList();
}

TEST(terrain, splattingBandsBecomeATextureOfTheWindowsStorage)
{
    roveze_test::glDrawing d(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 32);
    if (!d.ready)
        GTEST_SKIP() << "no OpenGL window";
    roveze_test::sceneWindow window(&d.render);
    RIR::CORE::textureStorage& storage = *window.getRenderingContext()->textureStorage;
    maps m(3);
    for (unsigned int i = 0; i < 81; ++i)
        m.heights.getValue(i) = float(i * 3);
    m.heights.compute();
    terrain t(&window);
    EXPECT_FALSE(t.setTextureSplatting("splat", RIR::TEXTURE::FILTER_NEAREST, 0, 40, 60, 100, 120, 160, 180, 255))
        << "no height map yet";
    EXPECT_FALSE(storage.isValid("splat"));
    ASSERT_TRUE(t.createTerrain(m.heights, m.colours, LEVEL(3), LEVEL(0)));

    const unsigned char h[8] = {0, 40, 60, 100, 120, 160, 180, 255};
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(t.computeTextureSplatting(h, expected));
    ASSERT_TRUE(t.setTextureSplatting("splat", RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR, h[0], h[1], h[2], h[3],
                                      h[4], h[5], h[6], h[7]));
    RIR::TEXTURE::texture* made = storage.getTexture("splat").get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getWidth(), 9);
    EXPECT_EQ(made->getHeight(), 9);
    EXPECT_EQ(made->getColorBits(), 32);
    EXPECT_EQ(made->getFilter(), RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(std::vector<std::uint8_t>(made->getMemStart(), made->getMemStart() + expected.size()), expected);
    EXPECT_EQ(t.getSplatTexture().getTexture(), made);
    EXPECT_TRUE(t.getSplatTexture().enable);

    // A held entry is rewritten in place (uploaded again once on the GPU).
    ASSERT_TRUE(made->cache());
    const unsigned char other[8] = {0, 10, 20, 30, 40, 50, 60, 255};
    ASSERT_TRUE(t.setTextureSplatting("splat", RIR::TEXTURE::FILTER_NEAREST, other[0], other[1], other[2],
                                      other[3], other[4], other[5], other[6], other[7]));
    ASSERT_TRUE(t.computeTextureSplatting(other, expected));
    EXPECT_EQ(storage.getTexture("splat").get(), made);
    EXPECT_EQ(std::vector<std::uint8_t>(made->getMemStart(), made->getMemStart() + expected.size()), expected);

    // A held texture of another size or depth is left alone.
    storeUniform(storage, "small", color(1, 2, 3, 4));
    const std::vector<std::uint8_t> before(storage.getTexture("small")->getMemStart(),
                                           storage.getTexture("small")->getMemStart() + 64);
    EXPECT_FALSE(t.setTextureSplatting("small", RIR::TEXTURE::FILTER_NEAREST, h[0], h[1], h[2], h[3], h[4], h[5],
                                       h[6], h[7]));
    EXPECT_EQ(std::vector<std::uint8_t>(storage.getTexture("small")->getMemStart(),
                                        storage.getTexture("small")->getMemStart() + 64),
              before);
    EXPECT_EQ(t.getSplatTexture().getResourceId(), "splat");
    terrain alone(nullptr);
    EXPECT_FALSE(alone.setTextureSplatting("splat", RIR::TEXTURE::FILTER_NEAREST, h[0], h[1], h[2], h[3], h[4],
                                           h[5], h[6], h[7]));
    d.render.emptyDiscardList();
}
