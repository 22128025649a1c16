#include "engine/renderer/renderingContext.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderStateStack.h"
#include "rendererTestSupport.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <array>

using namespace RIR::RENDERING;
using namespace RIR::RENDERING::RENDERSTATE;

TEST(renderingContext, aNewContextHoldsItsRenderersAndTheDefaultStates)
{
    roveze_test::recordingRenderer render;
    audioRenderer audio;
    renderingContext context(&render, &audio);
    EXPECT_EQ(context.renderer, &render);
    EXPECT_EQ(context.audioRenderer, &audio);
    EXPECT_EQ(context.x.cV(), 0);
    EXPECT_EQ(context.y.cV(), 0);
    ASSERT_NE(context.renderStateStack, nullptr);
    EXPECT_EQ(context.renderStateStack->getDepth(renderstate::RS_MATERIAL), 1u);
    EXPECT_TRUE(render.calls().empty());
}

TEST(renderingContext, discardReturnsEveryStateToItsDefaultSilentlyAndNotifiesThePosition)
{
    roveze_test::recordingRenderer render;
    renderingContext context(&render, nullptr);
    const alphastate* bottom = &context.renderStateStack->getCurrentAlphaState();
    alphastate alpha;
    scissorstate scissor;
    context.renderStateStack->pushState(renderstate::RS_ALPHA, &alpha, true);
    context.renderStateStack->pushState(renderstate::RS_SCISSOR, &scissor, true);
    context.renderStateStack->pushState(5, &alpha, true);
    context.x.setValue(12);
    context.y.setValue(34);
    context.width.setValue(640);
    roveze_test::notificationCounter counter;
    const int& xNotified = counter.watch(context.x);
    const int& yNotified = counter.watch(context.y);
    render.calls().clear();

    context.discard();
    EXPECT_TRUE(render.calls().empty());
    EXPECT_EQ(&context.renderStateStack->getCurrentAlphaState(), bottom);
    for (int id = 0; id < renderStateStack::slotCount; ++id)
        EXPECT_LE(context.renderStateStack->getDepth(id), 1u) << "slot " << id;
    EXPECT_EQ(context.renderStateStack->getDepth(5), 0u);
    EXPECT_EQ(context.x.cV(), 0);
    EXPECT_EQ(context.y.cV(), 0);
    EXPECT_EQ(xNotified, 1);
    EXPECT_EQ(yNotified, 1);
    EXPECT_EQ(context.width.cV(), 640);
}

TEST(renderingContext, aSharingContextUsesTheHostsStacksAndStoragesAndDiscardLeavesThemToTheHost)
{
    roveze_test::recordingRenderer render;
    audioRenderer audio;
    renderingContext host(&render, &audio);
    alphastate alpha;
    host.renderStateStack->pushState(renderstate::RS_ALPHA, &alpha, true);
    {
        renderingContext window(host);
        EXPECT_TRUE(window.sharesHost());
        EXPECT_FALSE(host.sharesHost());
        EXPECT_EQ(window.renderer, &render);
        EXPECT_EQ(window.audioRenderer, &audio);
        EXPECT_EQ(window.renderStateStack.get(), host.renderStateStack.get());
        EXPECT_EQ(window.fontStorage.get(), host.fontStorage.get());
        EXPECT_EQ(window.renderTargetStorage.get(), host.renderTargetStorage.get());
        window.x.setValue(40);
        window.width.setValue(200);
        EXPECT_EQ(host.x.cV(), 0) << "the drawing area is its own";
        window.discard();
        EXPECT_EQ(window.x.cV(), 0);
        EXPECT_EQ(host.renderStateStack->getDepth(renderstate::RS_ALPHA), 2u) << "the host's states are kept";
    }
    // The host's stacks outlive the window's context.
    EXPECT_EQ(host.renderStateStack->getDepth(renderstate::RS_ALPHA), 2u);
}

TEST(renderingContext, takingTheDrawingAreaResetsTheDeviceAndMakesItTheStacksScreen)
{
    roveze_test::recordingRenderer render;
    renderingContext host(&render, nullptr);
    renderingContext inner(host);
    host.width.setValue(800);
    host.height.setValue(600);
    inner.width.setValue(200);
    inner.height.setValue(100);
    host.takeDrawingArea();
    inner.takeDrawingArea();
    EXPECT_EQ(render.count("resetDevice"), 2);
    // The window inside another leaves the host's screen as the host set it.
    auto pixels = [](const auto& s) {
        return std::array<int, 4>{s.pixelX.cV(), s.pixelY.cV(), s.pixelWidth.cV(), s.pixelHeight.cV()};
    };
    const std::array<int, 4> screen{0, 0, 800, 600};
    EXPECT_EQ(pixels(host.renderStateStack->getCurrentScissorState()), screen);
    EXPECT_EQ(pixels(host.renderStateStack->getCurrentViewportState()), screen);
    EXPECT_EQ(pixels(render.getCurrentScissorState()), screen);
    EXPECT_EQ(pixels(render.getCurrentViewportState()), screen);
}
