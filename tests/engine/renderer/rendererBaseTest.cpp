#include "engine/renderer/audioRenderer.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

TEST(rendererBase, aNewRendererCountsNothing)
{
    const roveze_test::recordingRenderer r;
    EXPECT_EQ(r.getPointSizeMin(), 0.0f);
    EXPECT_EQ(r.getPointSizeMax(), 0.0f);
    EXPECT_EQ(r.getTextureMemoryUsed(), 0u);
    EXPECT_EQ(r.getGeometryMemoryUsed(), 0u);
    EXPECT_EQ(r.getMemoryUsed(), 0u);
    EXPECT_EQ(r.getTriangleCount(), 0u);
    EXPECT_EQ(r.getWindow(), nullptr);
}

TEST(rendererBase, theAudioBaseSucceedsWithoutADevice)
{
    RIR::RENDERING::audioRenderer audio;
    EXPECT_TRUE(audio.createContext());
    EXPECT_TRUE(audio.makeCurrentContext());
    EXPECT_TRUE(audio.deleteContext());
    unsigned int ids[2] = {7, 8};
    audio.genSources(2, ids);
    audio.genBuffers(2, ids);
    EXPECT_EQ(ids[0], 7u);
    EXPECT_EQ(ids[1], 8u);
    EXPECT_EQ(audio.getBuffersProcessed(ids[0]), 0);
}
