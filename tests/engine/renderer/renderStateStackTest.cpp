#include "engine/renderer/renderStateStack.h"
#include "rendererTestSupport.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using roveze_test::isColor;
using roveze_test::recordingRenderer;

namespace
{

// Slots whose class the stack gives a default.
bool hasDefault(int id)
{
    return id <= 4 || (id >= 10 && id <= 36) || (id >= 40 && id <= 77) || id == 79 || (id >= 180 && id <= 185);
}

// Entries of a fresh stack: the default render target brings its own viewport and scissor on top of
// the defaults of slots 75 and 76.
std::size_t freshDepth(int id)
{
    if (id == 75 || id == 76)
        return 2;
    return hasDefault(id) ? 1 : 0;
}

struct stackFixture : ::testing::Test
{
    recordingRenderer render;
    renderStateStack stack{&render};

    const renderstate* lastSent() const
    {
        return render.sentStates.empty() ? nullptr : render.sentStates.back();
    }
    std::string lastCall() { return render.calls().empty() ? "" : render.calls().back(); }
};

// The pixel rectangle of a viewport or scissor.
template <class S> std::vector<int> pixels(const S& s)
{
    return {s.pixelX.cV(), s.pixelY.cV(), s.pixelWidth.cV(), s.pixelHeight.cV()};
}

} // namespace

TEST_F(stackFixture, freshStackAnswersTheDefaultsAndSendsNothing)
{
    EXPECT_TRUE(render.calls().empty());
    EXPECT_EQ(stack.getCurrentAlphaState().func, alphastate::AF_ALWAYS);
    EXPECT_FALSE(stack.getCurrentAlphaState().enable);
    EXPECT_EQ(stack.getCurrentBlendState().src, blendstate::SB_SRC_ALPHA);
    EXPECT_EQ(stack.getCurrentBlendState().dst, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(stack.getCurrentCullState().enable.cV());
    EXPECT_TRUE(stack.getCurrentLightingState().enable.cV());
    EXPECT_FLOAT_EQ(stack.getCurrentFogState().density.cV(), 0.35f);
    EXPECT_EQ(stack.getCurrentColorMaterialState().mode, colorMaterialstate::CM_AMBIENT_AND_DIFFUSE);
    EXPECT_TRUE(isColor(stack.getCurrentMaterialState().frontDiffuse.cV(), 150, 150, 150, 255));
    EXPECT_TRUE(stack.getCurrentColorBufferState().colorWrite.cV());
    EXPECT_EQ(stack.getCurrentZbufferState().func, zbufferstate::DF_LEQUAL);
    EXPECT_EQ(pixels(stack.getCurrentViewportState()), (std::vector<int>{0, 0, 320, 240}));
    // The default render target's scissor is enabled.
    EXPECT_TRUE(stack.getCurrentScissorState().scissorEnable.cV());
    EXPECT_EQ(stack.getCurrentWireFrameState().mode, wireframestate::FILL_FACES);
    for (int i = 0; i < renderStateStack::lightCount; ++i)
    {
        const lightstate& light = stack.getCurrentLightState(lightstate::LIGHT_SOURCE(i));
        EXPECT_EQ(light.lightIndex, unsigned(i));
        EXPECT_FALSE(light.enable);
    }
    for (int i = 0; i < renderStateStack::clipPlaneCount; ++i)
    {
        const clipPlanestate& plane = stack.getCurrentClipPlaneState(clipPlanestate::CLIP_PLANE(i));
        EXPECT_EQ(plane.plane, i);
        EXPECT_FALSE(plane.enable.cV());
    }
    for (int id = 0; id < renderStateStack::slotCount; ++id)
        EXPECT_EQ(stack.getDepth(id), freshDepth(id)) << "slot " << id;
}

TEST_F(stackFixture, eachSlotSendsItsStateThroughItsOwnCallAndRestoresTheOneBelow)
{
    alphastate alpha;
    blendstate blend;
    cullstate cull;
    lightingstate lighting;
    fogState fog;
    lightstate light;
    light.lightIndex = 5;
    colorMaterialstate colorMaterial;
    materialstate material;
    pointSizestate pointSize;
    colorbufferstate colorBuffer;
    zbufferstate zbuffer;
    viewportstate viewport;
    scissorstate scissor;
    wireframestate wireframe;
    clipPlanestate clip;
    clip.plane = clipPlanestate::CP_PLANE3;
    struct row
    {
        int id;
        renderstate* state;
        const char* call;
    };
    const std::vector<row> rows = {
        {0, &alpha, "setAlphaState"},
        {1, &blend, "setBlendState"},
        {2, &cull, "setCullState"},
        {3, &lighting, "setLightingState"},
        {4, &fog, "setFogState"},
        {15, &light, "setLightState"},
        {34, &colorMaterial, "setColorMaterialState"},
        {35, &material, "setMaterialState"},
        {36, &pointSize, "setPointSizeState"},
        {73, &colorBuffer, "setColorBufferState"},
        {74, &zbuffer, "setZbufferState"},
        {75, &viewport, "setViewportState"},
        {76, &scissor, "setScissorState"},
        {77, &wireframe, "setWireFrameState"},
        {183, &clip, "setClipPlaneState"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.call);
        render.calls().clear();
        EXPECT_TRUE(stack.pushState(r.id, r.state, true));
        ASSERT_EQ(render.calls(), std::vector<std::string>{r.call});
        EXPECT_EQ(lastSent(), r.state);
        EXPECT_EQ(stack.getDepth(r.id), freshDepth(r.id) + 1);

        stack.popState(r.id, true);
        ASSERT_EQ(render.calls(), (std::vector<std::string>{r.call, r.call}));
        EXPECT_NE(lastSent(), r.state);
        EXPECT_EQ(stack.getDepth(r.id), freshDepth(r.id));
    }
}

TEST_F(stackFixture, pushAndPopWithoutApplySendNothing)
{
    blendstate blend;
    viewportstate viewport(0, 0, 10, 10, true, viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_TRUE(stack.pushState(renderstate::RS_BLEND, &blend, false));
    EXPECT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &viewport, false));
    EXPECT_EQ(&stack.getCurrentBlendState(), &blend);
    EXPECT_EQ(&stack.getCurrentViewportState(), &viewport);
    stack.popState(renderstate::RS_VIEWPORT, false);
    stack.popState(renderstate::RS_BLEND, false);
    EXPECT_TRUE(render.calls().empty());
    EXPECT_NE(&stack.getCurrentBlendState(), &blend);
}

TEST_F(stackFixture, nestedPushesRestoreInReverseOrder)
{
    const alphastate* bottom = &stack.getCurrentAlphaState();
    alphastate outer, inner;
    outer.set(true, alphastate::AF_GREATER, 0.5f);
    inner.set(true, alphastate::AF_LESS, 0.25f);

    stack.pushState(renderstate::RS_ALPHA, &outer, true);
    stack.pushState(renderstate::RS_ALPHA, &inner, true);
    EXPECT_EQ(&stack.getCurrentAlphaState(), &inner);
    EXPECT_EQ(render.getCurrentAlphaState().func, alphastate::AF_LESS);

    stack.popState(renderstate::RS_ALPHA, true);
    EXPECT_EQ(&stack.getCurrentAlphaState(), &outer);
    EXPECT_EQ(lastSent(), &outer);
    EXPECT_EQ(render.getCurrentAlphaState().func, alphastate::AF_GREATER);

    stack.popState(renderstate::RS_ALPHA, true);
    EXPECT_EQ(&stack.getCurrentAlphaState(), bottom);
    EXPECT_EQ(lastSent(), bottom);
    EXPECT_EQ(render.getCurrentAlphaState().func, alphastate::AF_ALWAYS);
    EXPECT_EQ(render.sentStates, (std::vector<const renderstate*>{&outer, &inner, &outer, bottom}));
}

TEST_F(stackFixture, slotsAreIndependent)
{
    blendstate blend;
    cullstate cull;
    stack.pushState(renderstate::RS_BLEND, &blend, true);
    stack.pushState(renderstate::RS_CULL, &cull, true);
    stack.popState(renderstate::RS_BLEND, true);
    EXPECT_EQ(&stack.getCurrentCullState(), &cull);
    EXPECT_NE(&stack.getCurrentBlendState(), &blend);
    stack.popState(renderstate::RS_CULL, true);
    EXPECT_EQ(render.calls(),
              (std::vector<std::string>{"setBlendState", "setCullState", "setBlendState", "setCullState"}));
}

TEST_F(stackFixture, poppingTheBottomKeepsItAndSendsItAgain)
{
    const zbufferstate* bottom = &stack.getCurrentZbufferState();
    stack.popState(renderstate::RS_ZBUFFER, false);
    EXPECT_TRUE(render.calls().empty());
    stack.popState(renderstate::RS_ZBUFFER, true);
    stack.popState(renderstate::RS_ZBUFFER, true);
    EXPECT_EQ(render.count("setZbufferState"), 2);
    EXPECT_EQ(lastSent(), bottom);
    EXPECT_EQ(stack.getDepth(renderstate::RS_ZBUFFER), 1u);
}

TEST_F(stackFixture, viewportIsComputedAgainstTheRenderersCurrentViewport)
{
    viewportstate parent(0, 0, 60, 60, false, viewportstate::VIEWPORT_AS_DEFINED);
    viewportstate child(-10, 20, 100, 50, true, viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &parent, true));
    EXPECT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &child, true));
    EXPECT_EQ(pixels(child), (std::vector<int>{0, 20, 60, 40}));
    EXPECT_EQ(pixels(render.getCurrentViewportState()), (std::vector<int>{0, 20, 60, 40}));

    // The 16:9 box of a default-sized viewport, not clipped.
    viewportstate wide(0, 0, 320, 240, false, viewportstate::VIEWPORT_16_9);
    EXPECT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &wide, true));
    EXPECT_EQ(pixels(wide), (std::vector<int>{0, 30, 320, 180}));
}

TEST_F(stackFixture, scissorIsComputedAgainstTheRenderersCurrentScissor)
{
    scissorstate parent(10, 10, 50, 50, true, false);
    scissorstate child(-5, 30, 100, 100, true, true);
    EXPECT_TRUE(stack.pushState(renderstate::RS_SCISSOR, &parent, true));
    EXPECT_TRUE(stack.pushState(renderstate::RS_SCISSOR, &child, true));
    EXPECT_EQ(pixels(child), (std::vector<int>{10, 30, 50, 30}));
    EXPECT_EQ(pixels(render.getCurrentScissorState()), (std::vector<int>{10, 30, 50, 30}));

    scissorstate outside(70, 10, 5, 5, true, true);
    EXPECT_FALSE(stack.pushState(renderstate::RS_SCISSOR, &outside, true));
    EXPECT_EQ(lastSent(), &child);
}

TEST_F(stackFixture, refusedViewportIsPushedButNotSentAndThePreviousComesBackUnchanged)
{
    viewportstate a(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    viewportstate b(150, 0, 10, 10, true, viewportstate::VIEWPORT_AS_DEFINED);
    ASSERT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &a, true));
    // A definition changed after the push must not show: a is sent again as it was computed.
    a.rectWidth.setValue(7);
    EXPECT_FALSE(stack.pushState(renderstate::RS_VIEWPORT, &b, true));
    EXPECT_EQ(render.count("setViewportState"), 1);
    EXPECT_EQ(&stack.getCurrentViewportState(), &b);
    EXPECT_EQ(stack.getDepth(renderstate::RS_VIEWPORT), freshDepth(renderstate::RS_VIEWPORT) + 2);

    stack.popState(renderstate::RS_VIEWPORT, true);
    EXPECT_EQ(render.count("setViewportState"), 2);
    EXPECT_EQ(lastSent(), &a);
    EXPECT_EQ(pixels(a), (std::vector<int>{0, 0, 100, 100}));
}

TEST_F(stackFixture, afterAChildOfARefusedViewportTheViewportInForceComesBack)
{
    viewportstate a(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    viewportstate refused(150, 0, 10, 10, true, viewportstate::VIEWPORT_AS_DEFINED);
    viewportstate child(10, 10, 20, 20, false, viewportstate::VIEWPORT_AS_DEFINED);
    stack.pushState(renderstate::RS_VIEWPORT, &a, true);
    stack.pushState(renderstate::RS_VIEWPORT, &refused, true);
    stack.pushState(renderstate::RS_VIEWPORT, &child, true);
    stack.popState(renderstate::RS_VIEWPORT, true);
    EXPECT_EQ(lastSent(), &a);
    stack.popState(renderstate::RS_VIEWPORT, true);
    EXPECT_EQ(lastSent(), &a);
    EXPECT_EQ(render.sentStates, (std::vector<const renderstate*>{&a, &child, &a, &a}));
}

TEST_F(stackFixture, applyCurrentStateSendsTheTopAgainAndComputesViewportsAfresh)
{
    blendstate blend;
    stack.pushState(renderstate::RS_BLEND, &blend, false);
    EXPECT_TRUE(stack.applyCurrentState(renderstate::RS_BLEND, false));
    EXPECT_EQ(lastSent(), &blend);

    viewportstate v(0, 0, 50, 50, false, viewportstate::VIEWPORT_AS_DEFINED);
    stack.pushState(renderstate::RS_VIEWPORT, &v, true);
    v.rectWidth.setValue(30);
    EXPECT_TRUE(stack.applyCurrentState(renderstate::RS_VIEWPORT, false));
    EXPECT_EQ(pixels(render.getCurrentViewportState()), (std::vector<int>{0, 0, 30, 50}));
}

TEST_F(stackFixture, slotsWithoutAClassTakePushesAndPopsAndSendNothing)
{
    blendstate any;
    for (int id : {5, 9, 37, 78, 100, 186, 255})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(stack.applyCurrentState(id, false));
        EXPECT_TRUE(stack.pushState(id, &any, true));
        EXPECT_EQ(stack.getDepth(id), 1u);
        EXPECT_TRUE(stack.applyCurrentState(id, false));
        stack.popState(id, true);
        EXPECT_EQ(stack.getDepth(id), 0u);
        stack.popState(id, true);
        EXPECT_EQ(stack.getDepth(id), 0u);
    }
    EXPECT_TRUE(render.calls().empty());
}

TEST_F(stackFixture, clearAfterUnbalancedPushesLeavesTheDefaultsAndSendsNothing)
{
    alphastate alpha;
    viewportstate viewport;
    lightstate light;
    for (int i = 0; i < 3; ++i)
    {
        stack.pushState(renderstate::RS_ALPHA, &alpha, false);
        stack.pushState(renderstate::RS_VIEWPORT, &viewport, false);
        stack.pushState(12, &light, false);
        stack.pushState(100, &alpha, false);
    }
    const std::size_t sentBefore = render.calls().size();
    stack.clear();
    EXPECT_EQ(render.calls().size(), sentBefore);
    for (int id = 0; id < renderStateStack::slotCount; ++id)
        EXPECT_EQ(stack.getDepth(id), hasDefault(id) ? 1u : 0u) << "slot " << id;
    EXPECT_NE(&stack.getCurrentAlphaState(), &alpha);
}

TEST_F(stackFixture, theScreenAreaIsWhatPopsComeBackTo)
{
    // A fresh stack (the default target's pair on top), then one cleared down to the slot defaults.
    for (bool cleared : {false, true})
    {
        if (cleared)
            stack.clear();
        for (const std::vector<int>& area : {std::vector<int>{0, 0, 640, 480}, std::vector<int>{0, 0, 300, 200}})
        {
            const int selected = render.count("beginScene");
            stack.setScreenArea(area[0], area[1], area[2], area[3]);
            EXPECT_EQ(render.count("beginScene"), selected + 1);
            EXPECT_EQ(pixels(render.getCurrentViewportState()), area) << cleared;
            EXPECT_EQ(pixels(render.getCurrentScissorState()), area) << cleared;
            // A part of the window drawn with its own rectangles, as a widget does.
            scissorstate part(10, 10, 50, 50, true, false);
            viewportstate view(10, 10, 50, 50, false, viewportstate::VIEWPORT_AS_DEFINED);
            stack.pushState(renderstate::RS_SCISSOR, &part, true);
            stack.pushState(renderstate::RS_VIEWPORT, &view, true);
            stack.popState(renderstate::RS_VIEWPORT, true);
            stack.popState(renderstate::RS_SCISSOR, true);
            EXPECT_EQ(pixels(render.getCurrentViewportState()), area) << cleared;
            EXPECT_EQ(pixels(render.getCurrentScissorState()), area) << cleared;
        }
    }
}

TEST_F(stackFixture, aStateOfAnotherClassIsPushedButNeverSent)
{
    blendstate blend;
    EXPECT_FALSE(stack.pushState(renderstate::RS_ALPHA, &blend, true));
    EXPECT_TRUE(render.calls().empty());
    EXPECT_EQ(stack.getDepth(renderstate::RS_ALPHA), 2u);
    // The accessor answers the state of the slot's class below it.
    EXPECT_EQ(stack.getCurrentAlphaState().func, alphastate::AF_ALWAYS);
    stack.popState(renderstate::RS_ALPHA, true);
    EXPECT_EQ(render.calls(), std::vector<std::string>{"setAlphaState"});
}

TEST_F(stackFixture, aNullPushIsRefusedAndItsPopKeepsTheStateBelow)
{
    cullstate cull;
    stack.pushState(renderstate::RS_CULL, &cull, false);
    EXPECT_FALSE(stack.pushState(renderstate::RS_CULL, nullptr, true));
    EXPECT_TRUE(render.calls().empty());
    stack.popState(renderstate::RS_CULL, true);
    EXPECT_EQ(&stack.getCurrentCullState(), &cull);
    EXPECT_EQ(lastSent(), &cull);

    EXPECT_FALSE(stack.pushState(100, nullptr, true));
    EXPECT_EQ(stack.getDepth(100), 0u);
}

TEST_F(stackFixture, idsOutsideTheSlotsAreRefused)
{
    alphastate alpha;
    for (int id : {-1, 256, 100000})
    {
        EXPECT_FALSE(stack.pushState(id, &alpha, true));
        stack.popState(id, true);
        EXPECT_TRUE(stack.applyCurrentState(id, false));
        EXPECT_EQ(stack.getDepth(id), 0u);
    }
    EXPECT_TRUE(render.calls().empty());
    EXPECT_EQ(stack.getCurrentLightState(lightstate::LIGHT_SOURCE(24)).lightIndex, 0u);
    EXPECT_FALSE(stack.getCurrentClipPlaneState(clipPlanestate::CLIP_PLANE(6)).enable.cV());
}

TEST(renderStateStack, withoutARendererNothingIsSentAndPushesSucceed)
{
    renderStateStack stack(nullptr);
    viewportstate refusedElsewhere(1000, 0, 10, 10, true, viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_TRUE(stack.pushState(renderstate::RS_VIEWPORT, &refusedElsewhere, true));
    stack.popState(renderstate::RS_VIEWPORT, true);
    EXPECT_EQ(stack.getDepth(renderstate::RS_VIEWPORT), freshDepth(renderstate::RS_VIEWPORT));
}
