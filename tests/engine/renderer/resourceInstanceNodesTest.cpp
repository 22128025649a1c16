#include "engine/renderer/fontStorage.h"
#include "engine/renderer/geometryInstance.h"
#include "engine/renderer/meshStorage.h"
#include "engine/renderer/particleSystemInstance.h"
#include "engine/renderer/particleSystemStorage.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "rendererTestSupport.h"
#include "sceneLog.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::RENDERING::renderingContext;
using RIR::RENDERING::INSTANCING::geometryInstance;
using RIR::RENDERING::INSTANCING::particleSystemInstance;
using RIR::RENDERING::INSTANCING::renderTargetInstance;
using RIR::RENDERING::INSTANCING::textureInstance;
using RIR::RENDERING::RENDERSTATE::renderStateStack;
using RIR::RENDERING::RENDERSTATE::renderstate;
using roveze_test::isColor;
using roveze_test::loggingNode;
using roveze_test::recordingRenderer;

namespace
{

struct drawing
{
    roveze_test::sceneLog log;
    recordingRenderer render{&log};
    renderingContext context{&render, nullptr};
    renderStateStack& stack() { return *context.renderStateStack; }
    std::vector<std::size_t> depths(std::initializer_list<int> ids)
    {
        std::vector<std::size_t> out;
        for (int id : ids)
            out.push_back(stack().getDepth(id));
        return out;
    }
};

} // namespace

TEST(renderTargetSlots, aTargetGoesIn79Then76Then75AndComesOutIn75Then76Then79)
{
    drawing d;
    const renderTargetInstance& below = d.stack().getCurrentRenderTargetState();
    const std::vector<std::size_t> before = d.depths({75, 76, 79});
    renderTargetInstance target(d.context.renderTargetStorage.get());
    target.set(target.RT_SCREEN, "", 4, 40, 6, 30, color(1, 2, 3, 4), 1.0f, 0, true, false, false, true, true);
    loggingNode child(&d.log, "child");
    child.connect(&target, false);
    std::vector<std::size_t> during;
    child.action = [&] { during = d.depths({75, 76, 79}); };

    target.render(&d.context);

    EXPECT_EQ(d.log, (roveze_test::sceneLog{"beginScene", "clear", "setScissorState", "setViewportState", "r:child",
                                            "setViewportState", "setScissorState", "beginScene", "setViewportState",
                                            "setScissorState"}));
    EXPECT_EQ(during, (std::vector<std::size_t>{before[0] + 1, before[1] + 1, before[2] + 1}));
    EXPECT_EQ(d.depths({75, 76, 79}), before);
    // The target's own scissor and viewport were sent with its rectangle; the pops send the ones below,
    // the target below is selected again without a clear, and the ones below are sent once more (the
    // selection set the renderer's rectangles to the target's).
    ASSERT_EQ(d.render.sentStates.size(), 6u);
    EXPECT_EQ(d.render.sentStates[0], &target.scissor);
    EXPECT_EQ(d.render.sentStates[1], &target.viewport);
    EXPECT_EQ(target.viewport.pixelX.cV(), 4);
    EXPECT_EQ(target.viewport.pixelHeight.cV(), 30);
    EXPECT_EQ(target.scissor.pixelWidth.cV(), 40);
    EXPECT_TRUE(target.scissor.scissorEnable.cV());
    EXPECT_EQ(d.render.sentStates[2], &below.viewport);
    EXPECT_EQ(d.render.sentStates[3], &below.scissor);
    EXPECT_EQ(d.render.sentStates[4], &below.viewport);
    EXPECT_EQ(d.render.sentStates[5], &below.scissor);
    ASSERT_EQ(d.render.selectedTargets.size(), 2u);
    EXPECT_EQ(d.render.selectedTargets[0], &target);
    EXPECT_EQ(d.render.selectedTargets[1], &below);
}

TEST(renderTargetSlots, theRectangleOfTheOwnViewportAndScissorFollowsTheTarget)
{
    renderTargetInstance target;
    EXPECT_EQ(target.viewport.rectWidth.cV(), 320);
    EXPECT_EQ(target.scissor.rectHeight.cV(), 300);
    target.x.setValue(7);
    target.height.setValue(9);
    EXPECT_EQ(target.viewport.rectX.cV(), 7);
    EXPECT_EQ(target.scissor.rectX.cV(), 7);
    EXPECT_EQ(target.viewport.rectHeight.cV(), 9);
    EXPECT_TRUE(isColor(target.clearColor.cV(), 150, 150, 150, 0));
}

TEST(renderTargetSlots, clearLeavesTheViewportAndScissorSlotsWithTheirOwnDefaults)
{
    drawing d;
    EXPECT_EQ(d.depths({75, 76, 79}), (std::vector<std::size_t>{2, 2, 1}));
    d.stack().clear();
    EXPECT_EQ(d.depths({75, 76, 79}), (std::vector<std::size_t>{1, 1, 1}));
}

TEST(textureSlots, aTextureNodeOfUnit3PushesAndPops43AndItsTextureIsCachedFirst)
{
    drawing d;
    EXPECT_EQ(d.stack().getCurrentTextureState(3).unit, 3);
    RIR::CORE::textureStorage& textures = *d.context.textureStorage;
    ASSERT_TRUE(textures.loadEmptyTexture(4, 4, 32, "T", RIR::TEXTURE::FILTER_NEAREST, 1.0f,
                                          RIR::CORE::textureServer::SRS_MANUAL));
    textureInstance unit3(&textures);
    unit3.set(true, 3, "T", unit3.AM_MODULATE, unit3.WM_REPEAT, unit3.WM_REPEAT, color(), unit3.CF_REPLACE,
              unit3.CF_REPLACE, unit3.CS_TEXTURE, unit3.CS_TEXTURE, unit3.CS_TEXTURE, unit3.CS_TEXTURE,
              unit3.CS_TEXTURE, unit3.CS_TEXTURE, unit3.CO_SRC_COLOR, unit3.CO_SRC_COLOR, unit3.CO_SRC_COLOR,
              unit3.CO_SRC_ALPHA, unit3.CO_SRC_ALPHA, unit3.CO_SRC_ALPHA, unit3.CSC_1, unit3.CSC_1);
    loggingNode child(&d.log, "child");
    child.connect(&unit3, false);
    std::size_t during = 0;
    child.action = [&] { during = d.stack().getDepth(43); };
    unit3.render(&d.context);
    EXPECT_EQ(during, 2u);
    EXPECT_EQ(d.stack().getDepth(43), 1u);
    EXPECT_EQ(d.log, (roveze_test::sceneLog{"setTextureState", "r:child", "setTextureState"}));
    ASSERT_EQ(d.render.sentStates.size(), 2u);
    EXPECT_EQ(d.render.sentStates[0], &unit3);
    EXPECT_EQ(d.render.sentStates[1], &d.stack().getCurrentTextureState(3));
    EXPECT_FALSE(d.stack().getCurrentTextureState(3).enable);
    // The recording renderer uploads nothing: caching was asked for and refused.
    EXPECT_FALSE(textures.getTexture("T")->isCached());
}

TEST(geometryNodes, aNodeWithoutAMeshStillRendersItsChildren)
{
    drawing d;
    geometryInstance geometry(d.context.meshStorage.get());
    loggingNode child(&d.log, "child");
    child.connect(&geometry, false);
    geometry.render(&d.context);
    EXPECT_EQ(d.log, roveze_test::sceneLog{"r:child"});
    ASSERT_TRUE(d.context.meshStorage->loadBox3(RIR::RENDERING::vertexDeclaration::VC_POS3F, "box",
                                                {0, 0, 0}, {1, 1, 1}, color()));
    EXPECT_TRUE(geometry.connectToResourceStorage("box"));
    EXPECT_FALSE(geometry.isNull());
}

TEST(renderingContextStorages, discardEmptiesAllFiveAndTheirInstancesReportNull)
{
    drawing d;
    renderingContext& c = d.context;
    EXPECT_EQ(c.renderTargetStorage->getTextureStorage(), c.textureStorage.get());
    EXPECT_EQ(c.meshStorage->getRender(), &d.render);
    EXPECT_EQ(c.fontStorage->getRender(), &d.render);
    ASSERT_TRUE(c.meshStorage->loadBox3(RIR::RENDERING::vertexDeclaration::VC_POS3F, "mesh", {0, 0, 0}, {1, 1, 1},
                                        color()));
    ASSERT_TRUE(c.textureStorage->loadEmptyTexture(2, 2, 24, "texture", RIR::TEXTURE::FILTER_NEAREST, 1.0f,
                                                   RIR::CORE::textureServer::SRS_MANUAL));
    ASSERT_TRUE(c.particleSystemStorage->addParticleSystem("particles", 4, {0, 0, 0}, {1, 1, 1}, 10, 20, color(),
                                                           color(), 1.0f, 1.0f));
    ASSERT_TRUE(c.renderTargetStorage->addRenderTargetOnTexture("target", 8, 8, "targetTexture",
                                                                RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    c.fontStorage->addEntry("font", RIR::SYSTEM::sharedPointer<RIR::CORE::fontServer>(new RIR::CORE::fontServer(
                                        RIR::CORE::fontPointer(new RIR::GUI::font(&d.render)))));
    geometryInstance geometry(c.meshStorage.get());
    textureInstance texture(c.textureStorage.get());
    particleSystemInstance particles(c.particleSystemStorage.get());
    renderTargetInstance target(c.renderTargetStorage.get());
    ASSERT_TRUE(geometry.connectToResourceStorage("mesh"));
    ASSERT_TRUE(texture.connectToResourceStorage("texture"));
    ASSERT_TRUE(particles.connectToResourceStorage("particles"));
    ASSERT_TRUE(target.connectToResourceStorage("target"));
    EXPECT_EQ(c.textureStorage->getEntryCount(), 2);

    c.discard();

    EXPECT_EQ(c.meshStorage->getEntryCount(), 0);
    EXPECT_EQ(c.textureStorage->getEntryCount(), 0);
    EXPECT_EQ(c.particleSystemStorage->getEntryCount(), 0);
    EXPECT_EQ(c.renderTargetStorage->getEntryCount(), 0);
    EXPECT_EQ(c.fontStorage->getEntryCount(), 0);
    EXPECT_TRUE(geometry.isNull());
    EXPECT_TRUE(texture.isNull());
    EXPECT_TRUE(particles.isNull());
    EXPECT_TRUE(target.isNull());
}
