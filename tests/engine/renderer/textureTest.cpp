#include "engine/renderer/texture.h"

#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::TEXTURE::texture;

namespace
{

TEST(texture, setPixelWritesBlueGreenRedAlphaAtTheRowOffset)
{
    roveze_test::recordingRenderer render;
    texture deep(&render, 3, 2, 32);
    deep.setPixel(color(10, 20, 30, 40), 1, 0);
    const unsigned char* p = deep.getMemStart();
    EXPECT_EQ(p[4], 30);
    EXPECT_EQ(p[5], 20);
    EXPECT_EQ(p[6], 10);
    EXPECT_EQ(p[7], 40);
    texture flat(&render, 101, 2, 24);
    flat.setPixel(color(10, 20, 30, 40), 1, 0);
    flat.setPixel(color(1, 2, 3, 4), 0, 1);
    EXPECT_EQ(flat.getMemStart()[3], 30);
    EXPECT_EQ(flat.getMemStart()[5], 10);
    EXPECT_EQ(flat.getMemStart()[304], 3);
    EXPECT_EQ(flat.getPixel(1, 0), color(10, 20, 30, 0));
    EXPECT_EQ(flat.getPixel(0, 1), color(1, 2, 3, 0));
    EXPECT_EQ(deep.getPixel(1, 0), color(10, 20, 30, 40));
}

TEST(texture, pixelsOutsideTheImageOrAtOtherDepthsAreNotTouched)
{
    roveze_test::recordingRenderer render;
    texture t(&render, 4, 3, 24);
    t.setPixel(color(9, 9, 9, 9), 3, 2);
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {100000, 100000}};
    for (const auto& xy : outside)
    {
        t.setPixel(color(1, 1, 1, 1), xy[0], xy[1]);
        EXPECT_EQ(t.getPixel(xy[0], xy[1]), color(0, 0, 0, 0));
    }
    EXPECT_EQ(t.getPixel(3, 2), color(9, 9, 9, 0));
    texture grey(&render, 4, 3, 8);
    grey.getMemStart()[0] = 200;
    EXPECT_EQ(grey.getPixel(0, 0), color(0, 0, 0, 0));
    grey.setPixel(color(1, 1, 1, 1), 0, 0);
    EXPECT_EQ(grey.getMemStart()[0], 200);
    texture empty(&render);
    EXPECT_EQ(empty.getPixel(0, 0), color(0, 0, 0, 0));
}

TEST(texture, startsWithTheDefaultFieldsAndDiscardsBeforeNewSettings)
{
    roveze_test::recordingRenderer render;
    texture t(&render);
    EXPECT_EQ(t.getFilter(), RIR::TEXTURE::FILTER_NEAREST);
    EXPECT_FLOAT_EQ(t.getPriority(), 1.0f);
    EXPECT_TRUE(t.getFilename().empty());
    EXPECT_FALSE(t.isCached());
    EXPECT_FALSE(t.isRenderTarget());
    t.setTextureName(5);
    t.setFilter(RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_FALSE(t.isCached());
    EXPECT_EQ(t.getFilter(), RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    t.setTextureName(6);
    t.setPriority(0.5f);
    EXPECT_FALSE(t.isCached());
    t.setFilename("a.png");
    EXPECT_EQ(t.getFilename(), "a.png");
    // The renderer without GPU objects cannot cache.
    EXPECT_FALSE(t.cache());
    EXPECT_FALSE(t.updateTexture());
}

TEST(texture, discardNeedsARendererAndClearFreesTheImage)
{
    texture orphan(nullptr, 2, 2, 24);
    orphan.setTextureName(3);
    EXPECT_FALSE(orphan.discard());
    EXPECT_TRUE(orphan.isCached());
    EXPECT_FALSE(orphan.clear());
    EXPECT_EQ(orphan.getMemStart(), nullptr);
    orphan.setTextureName(0);
    roveze_test::recordingRenderer render;
    texture t(&render, 2, 2, 24);
    EXPECT_TRUE(t.discard());
    EXPECT_TRUE(t.clear());
    EXPECT_EQ(t.getWidth(), 0);
}

} // namespace
