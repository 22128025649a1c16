#include "engine/renderer/audioRenderer.h"
#include "rendererTestSupport.h"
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

TEST(rendererBase, currentStatesStartAsDefaultsWithEveryLightAtItsIndex)
{
    const roveze_test::recordingRenderer r;
    EXPECT_EQ(r.getCurrentAlphaState().func, RIR::RENDERING::RENDERSTATE::alphastate::AF_ALWAYS);
    EXPECT_TRUE(r.getCurrentLightingState().enable.cV());
    EXPECT_EQ(r.getCurrentViewportState().pixelWidth.cV(), 320);
    EXPECT_EQ(r.getCurrentCameraState().proj().cV(), RIR::MATH::matrix4<float>::IDENTITY());
    EXPECT_EQ(r.getCurrentTransformState().world().cV(), RIR::MATH::matrix4<float>::IDENTITY());
    for (unsigned int i = 0; i < RIR::RENDERING::renderer::lightTableSize; ++i)
        EXPECT_EQ(r.getCurrentLightState(i).lightIndex, i);
    // Outside the table: a default light.
    EXPECT_EQ(r.getCurrentLightState(RIR::RENDERING::renderer::lightTableSize).lightIndex, 0u);
    EXPECT_FALSE(r.getCurrentLightState(1000).enable);
}

TEST(rendererBase, appliedStatesAreKeptAsCopies)
{
    using namespace RIR::RENDERING::RENDERSTATE;
    roveze_test::recordingRenderer r;
    blendstate blend;
    blend.set(true, blendstate::SB_ONE, blendstate::DB_ZERO);
    r.setBlendState(blend);
    blend.set(false, blendstate::SB_ZERO, blendstate::DB_ONE);
    EXPECT_TRUE(r.getCurrentBlendState().enable);
    EXPECT_EQ(r.getCurrentBlendState().src, blendstate::SB_ONE);
    EXPECT_NE(&r.getCurrentBlendState(), &blend);

    lightstate light;
    light.lightIndex = 6;
    light.enable = true;
    r.setLightState(light);
    EXPECT_TRUE(r.getCurrentLightState(6).enable);
    EXPECT_FALSE(r.getCurrentLightState(0).enable);
    light.lightIndex = 40;
    r.setLightState(light);
    EXPECT_EQ(r.getCurrentLightState(40).lightIndex, 0u);

    const RIR::MATH::matrix4<float> p = roveze_test::sampleMatrix(1), v = roveze_test::sampleMatrix(20);
    r.setCameraState(p, v);
    EXPECT_EQ(r.getCurrentCameraState().proj().cV(), p);
    EXPECT_EQ(r.getCurrentCameraState().view().cV(), v);
    r.setTransformState(v);
    EXPECT_EQ(r.getCurrentTransformState().world().cV(), v);
}
