#include "engine/renderer/textureInstance.h"

#include "engine/renderer/renderStateStack.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::CORE::textureServer;
using RIR::CORE::textureStorage;
using RIR::RENDERING::INSTANCING::textureInstance;

namespace
{

// Keeps the units of the texture states it is sent.
struct textureStateLog : roveze_test::recordingRenderer
{
    void setTextureState(const textureInstance& s) override { units.push_back(s.unit); }
    std::vector<int> units;
};

textureInstance configured(textureStorage& storage)
{
    textureInstance s(&storage);
    s.set(true, 3, "t", s.AM_COMBINE, s.WM_CLAMP_TO_EDGE, s.WM_CLAMP_TO_BORDER, color(1, 2, 3, 4), s.CF_SUBTRACT,
          s.CF_DOT3_RGBA, s.CS_PRIMARY_COLOR, s.CS_CONSTANT, s.CS_PREVIOUS, s.CS_PREVIOUS, s.CS_CONSTANT,
          s.CS_PRIMARY_COLOR, s.CO_ONE_MINUS_SRC_COLOR, s.CO_SRC_ALPHA, s.CO_ONE_MINUS_SRC_ALPHA, s.CO_SRC_ALPHA,
          s.CO_ONE_MINUS_SRC_COLOR, s.CO_SRC_COLOR, s.CSC_2, s.CSC_4);
    return s;
}

void expectSettingsOf(const textureInstance& s)
{
    EXPECT_TRUE(s.enable);
    EXPECT_EQ(s.unit, 3);
    EXPECT_EQ(s.applyMode, s.AM_COMBINE);
    EXPECT_EQ(s.wrapS, s.WM_CLAMP_TO_EDGE);
    EXPECT_EQ(s.wrapT, s.WM_CLAMP_TO_BORDER);
    EXPECT_EQ(s.envColor, color(1, 2, 3, 4));
    EXPECT_EQ(s.combineRGB, s.CF_SUBTRACT);
    EXPECT_EQ(s.combineAlpha, s.CF_DOT3_RGBA);
    EXPECT_EQ(s.srcRGB[0], s.CS_PRIMARY_COLOR);
    EXPECT_EQ(s.srcRGB[2], s.CS_PREVIOUS);
    EXPECT_EQ(s.srcAlpha[2], s.CS_PRIMARY_COLOR);
    EXPECT_EQ(s.opRGB[0], s.CO_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(s.opAlpha[1], s.CO_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(s.opAlpha[2], s.CO_SRC_COLOR);
    EXPECT_EQ(s.scaleRGB, s.CSC_2);
    EXPECT_EQ(s.scaleAlpha, s.CSC_4);
}

TEST(textureInstance, setStoresEverySettingAndConnectsToTheId)
{
    roveze_test::recordingRenderer render;
    textureStorage storage(&render);
    ASSERT_TRUE(storage.loadEmptyTexture(2, 2, 24, "t", RIR::TEXTURE::FILTER_NEAREST, 1, textureServer::SRS_MANUAL));
    const textureInstance s = configured(storage);
    expectSettingsOf(s);
    EXPECT_EQ(s.getResourceId(), "t");
    EXPECT_EQ(s.getTexture(), storage.getTexture("t").get());
    EXPECT_EQ(s.renderStateId(), 43);
}

TEST(textureInstance, cloneCopiesTheSettingsAndMatrixButNotTheConnection)
{
    roveze_test::recordingRenderer render;
    textureStorage storage(&render);
    ASSERT_TRUE(storage.loadEmptyTexture(2, 2, 24, "t", RIR::TEXTURE::FILTER_NEAREST, 1, textureServer::SRS_MANUAL));
    textureInstance s = configured(storage);
    RIR::MATH::matrix4<float> m;
    m.setIdentity();
    m(3, 0) = 0.5f;
    s.textureTransform.world().setValue(m);
    textureInstance target;
    s.clone(target);
    expectSettingsOf(target);
    EXPECT_FLOAT_EQ(target.textureTransform.world().cV()(3, 0), 0.5f);
    EXPECT_TRUE(target.isNull());
    EXPECT_TRUE(target.getResourceId().empty());
}

TEST(textureInstance, theStackSendsTextureStatesOfEveryUnitSlot)
{
    textureStateLog render;
    RIR::RENDERING::RENDERSTATE::renderStateStack stack(&render);
    textureInstance first;
    first.unit = 0;
    textureInstance last;
    last.unit = 32;
    EXPECT_TRUE(stack.pushState(first.renderStateId(), &first, true));
    EXPECT_TRUE(stack.pushState(last.renderStateId(), &last, true));
    EXPECT_EQ(render.units, (std::vector<int>{0, 32}));
}

} // namespace
