#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "rendererTestSupport.h"
#include "sceneLog.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::CORE::color;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using roveze_test::isColor;
using roveze_test::linkUnder;
using roveze_test::loggingNode;

namespace
{

// A window's context over a renderer that logs into the same list as the scene's nodes.
struct drawing
{
    roveze_test::sceneLog log;
    roveze_test::recordingRenderer render{&log};
    RIR::RENDERING::renderingContext context{&render, nullptr};
    RIR::SYSTEM::updateContext update;
    renderStateStack& stack() { return *context.renderStateStack; }
};

} // namespace

TEST(renderStateNodes, aStateIsInForceForItsChildrenOnlyAndTheOneBelowComesBack)
{
    drawing d;
    blendstate blend(true, blendstate::SB_ONE, blendstate::DB_ONE);
    loggingNode first(&d.log, "first"), second(&d.log, "second");
    linkUnder(blend, {&first, &second});
    const blendstate* bottom = &d.stack().getCurrentBlendState();
    std::vector<const blendstate*> seen;
    first.action = [&] { seen.push_back(&d.stack().getCurrentBlendState()); };
    second.action = first.action;

    blend.render(&d.context);
    EXPECT_EQ(d.log, (roveze_test::sceneLog{"setBlendState", "r:first", "r:second", "setBlendState"}));
    EXPECT_EQ(seen, (std::vector<const blendstate*>{&blend, &blend}));
    EXPECT_EQ(d.render.sentStates, (std::vector<const renderstate*>{&blend, bottom}));
    EXPECT_EQ(&d.stack().getCurrentBlendState(), bottom);
    EXPECT_EQ(d.stack().getDepth(renderstate::RS_BLEND), 1u);
}

TEST(renderStateNodes, nestedNodesOfOneKindRestoreStepByStep)
{
    drawing d;
    cullstate outer(true, cullstate::FF_CCW), inner(true, cullstate::FF_CW);
    loggingNode leaf(&d.log, "leaf"), after(&d.log, "after");
    linkUnder(outer, {&inner, &after});
    linkUnder(inner, {&leaf});
    std::vector<cullstate::FRONT_FACE_MODE> seen;
    leaf.action = [&] { seen.push_back(d.render.getCurrentCullState().frontFace); };
    after.action = leaf.action;

    outer.render(&d.context);
    EXPECT_EQ(d.log, (roveze_test::sceneLog{"setCullState", "setCullState", "r:leaf", "setCullState",
                                            "r:after", "setCullState"}));
    EXPECT_EQ(seen, (std::vector<cullstate::FRONT_FACE_MODE>{cullstate::FF_CW, cullstate::FF_CCW}));
    EXPECT_FALSE(d.render.getCurrentCullState().enable.cV());
}

TEST(renderStateNodes, nodesOfDifferentKindsNest)
{
    drawing d;
    zbufferstate depth(false, zbufferstate::DF_ALWAYS, false, false);
    colorbufferstate colorWrite(false);
    pointSizestate points(4.0f);
    loggingNode leaf(&d.log, "leaf");
    linkUnder(depth, {&colorWrite});
    linkUnder(colorWrite, {&points});
    linkUnder(points, {&leaf});
    leaf.action = [&]
    {
        EXPECT_FALSE(d.render.getCurrentZbufferState().enable.cV());
        EXPECT_FALSE(d.render.getCurrentColorBufferState().colorWrite.cV());
        EXPECT_EQ(d.render.getCurrentPointSizeState().size.cV(), 4.0f);
    };
    depth.render(&d.context);
    EXPECT_EQ(d.log,
              (roveze_test::sceneLog{"setZbufferState", "setColorBufferState", "setPointSizeState", "r:leaf",
                                     "setPointSizeState", "setColorBufferState", "setZbufferState"}));
    EXPECT_TRUE(d.render.getCurrentZbufferState().enable.cV());
    EXPECT_TRUE(d.render.getCurrentColorBufferState().colorWrite.cV());
}

TEST(renderStateNodes, everyKindRendersOnItsOwnSlot)
{
    struct row
    {
        std::function<std::unique_ptr<renderstate>()> make;
        int slot;
        const char* call;
    };
    const std::vector<row> rows = {
        {[] { return std::make_unique<alphastate>(); }, 0, "setAlphaState"},
        {[] { return std::make_unique<blendstate>(); }, 1, "setBlendState"},
        {[] { return std::make_unique<cullstate>(); }, 2, "setCullState"},
        {[] { return std::make_unique<lightingstate>(); }, 3, "setLightingState"},
        {[] { return std::make_unique<fogState>(); }, 4, "setFogState"},
        {[]
         {
             auto l = std::make_unique<lightstate>();
             l->lightIndex = 7;
             return l;
         },
         17, "setLightState"},
        {[] { return std::make_unique<colorMaterialstate>(); }, 34, "setColorMaterialState"},
        {[] { return std::make_unique<materialstate>(); }, 35, "setMaterialState"},
        {[] { return std::make_unique<pointSizestate>(); }, 36, "setPointSizeState"},
        {[] { return std::make_unique<colorbufferstate>(); }, 73, "setColorBufferState"},
        {[] { return std::make_unique<zbufferstate>(); }, 74, "setZbufferState"},
        {[] { return std::make_unique<viewportstate>(); }, 75, "setViewportState"},
        {[] { return std::make_unique<scissorstate>(); }, 76, "setScissorState"},
        {[] { return std::make_unique<wireframestate>(); }, 77, "setWireFrameState"},
        {[] { return std::make_unique<clipPlanestate>(true, clipPlanestate::CP_PLANE4, 1, 0, 0, 0); }, 184,
         "setClipPlaneState"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.call);
        drawing d;
        std::unique_ptr<renderstate> state = r.make();
        loggingNode child(&d.log, "child");
        linkUnder(*state, {&child});
        std::size_t depthDuring = 0;
        child.action = [&] { depthDuring = d.stack().getDepth(r.slot); };
        const std::size_t before = d.stack().getDepth(r.slot);
        state->render(&d.context);
        EXPECT_EQ(depthDuring, before + 1);
        EXPECT_EQ(d.stack().getDepth(r.slot), before);
        EXPECT_EQ(d.log, (roveze_test::sceneLog{r.call, "r:child", r.call}));
        ASSERT_EQ(d.render.sentStates.size(), 2u);
        EXPECT_EQ(d.render.sentStates[0], state.get());
    }
}

TEST(renderStateNodes, callbackRunsInsideTheStateAndDisabledChildrenAreSkipped)
{
    drawing d;
    lightingstate lighting(false, true);
    roveze_test::callbackLog callback{&d.log, "own"};
    callback.attachTo(lighting);
    loggingNode on(&d.log, "on"), off(&d.log, "off");
    off.disabled.setValue(true);
    linkUnder(lighting, {&off, &on});
    lighting.render(&d.context);
    EXPECT_EQ(d.log, (roveze_test::sceneLog{"setLightingState", "cb:own", "r:on", "setLightingState"}));
}

TEST(renderStateNodes, theUpdateTraversalSendsNothing)
{
    drawing d;
    alphastate alpha(true, alphastate::AF_GREATER, 0.5f);
    viewportstate viewport(0, 0, 10, 10, false, viewportstate::VIEWPORT_AS_DEFINED);
    loggingNode leaf(&d.log, "leaf");
    linkUnder(alpha, {&viewport});
    linkUnder(viewport, {&leaf});
    std::vector<std::size_t> before;
    for (int id = 0; id < renderStateStack::slotCount; ++id)
        before.push_back(d.stack().getDepth(id));
    alpha.update(&d.context, &d.update);
    EXPECT_EQ(d.log, roveze_test::sceneLog{"u:leaf"});
    for (int id = 0; id < renderStateStack::slotCount; ++id)
        EXPECT_EQ(d.stack().getDepth(id), before[std::size_t(id)]) << id;
}

TEST(renderStateNodes, aRefusedViewportNodeLeavesItsChildrenWithTheViewportInForce)
{
    drawing d;
    viewportstate area(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    viewportstate outside(200, 0, 50, 50, true, viewportstate::VIEWPORT_AS_DEFINED);
    loggingNode leaf(&d.log, "leaf");
    linkUnder(area, {&outside});
    linkUnder(outside, {&leaf});
    int widthDuring = -1;
    leaf.action = [&] { widthDuring = d.render.getCurrentViewportState().pixelWidth.cV(); };
    area.render(&d.context);
    EXPECT_EQ(d.log,
              (roveze_test::sceneLog{"setViewportState", "r:leaf", "setViewportState", "setViewportState"}));
    EXPECT_EQ(widthDuring, 100);
    EXPECT_EQ(d.render.sentStates[1], &area);
}

TEST(renderStateNodes, aStateNodeWithoutAContextStillRendersItsChildren)
{
    roveze_test::sceneLog log;
    fogState fog;
    loggingNode leaf(&log, "leaf");
    linkUnder(fog, {&leaf});
    fog.render(nullptr);
    EXPECT_EQ(log, roveze_test::sceneLog{"r:leaf"});
}

TEST(renderStateNodes, valueConstructorsStoreTheirArgumentsInOrder)
{
    const alphastate alpha(true, alphastate::AF_NOTEQUAL, 0.75f);
    EXPECT_TRUE(alpha.enable);
    EXPECT_EQ(alpha.func, alphastate::AF_NOTEQUAL);
    EXPECT_EQ(alpha.ref, 0.75f);

    const blendstate blend(true, blendstate::SB_DST_COLOR, blendstate::DB_SRC_COLOR);
    EXPECT_TRUE(blend.enable);
    EXPECT_EQ(blend.src, blendstate::SB_DST_COLOR);
    EXPECT_EQ(blend.dst, blendstate::DB_SRC_COLOR);

    const cullstate cull(true, cullstate::FF_CW);
    EXPECT_TRUE(cull.enable.cV());
    EXPECT_EQ(cull.frontFace, cullstate::FF_CW);

    const lightingstate lighting(false, true);
    EXPECT_FALSE(lighting.enable.cV());
    EXPECT_TRUE(lighting.twoSided.cV());

    const colorMaterialstate colorMaterial(colorMaterialstate::CM_OFF, colorMaterialstate::FM_BACK);
    EXPECT_EQ(colorMaterial.mode, colorMaterialstate::CM_OFF);
    EXPECT_EQ(colorMaterial.face, colorMaterialstate::FM_BACK);

    const pointSizestate points(3.5f);
    EXPECT_EQ(points.size.cV(), 3.5f);

    const zbufferstate depth(false, zbufferstate::DF_GREATER, false, true);
    EXPECT_FALSE(depth.enable.cV());
    EXPECT_EQ(depth.func, zbufferstate::DF_GREATER);
    EXPECT_FALSE(depth.writeEnable.cV());
    EXPECT_TRUE(depth.clearOnApply.cV());
    EXPECT_EQ(depth.depthNear.cV(), 0.0f);
    EXPECT_EQ(depth.depthFar.cV(), 1.0f);

    const wireframestate lines(wireframestate::FILL_LINES);
    EXPECT_EQ(lines.mode, wireframestate::FILL_LINES);

    const clipPlanestate clip(true, clipPlanestate::CP_PLANE2, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(clip.enable.cV());
    EXPECT_EQ(clip.plane, clipPlanestate::CP_PLANE2);
    EXPECT_EQ(clip.renderStateId(), 182);
    EXPECT_EQ((std::vector<float>{clip.a.cV(), clip.b.cV(), clip.c.cV(), clip.d.cV()}),
              (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));

    const fogState fog(true, fogState::FOG_NICEST, fogState::FOG_EXP2, color(1, 2, 3, 4), 0.5f, 2.0f, 9.0f);
    EXPECT_TRUE(fog.enable.cV());
    EXPECT_EQ(fog.fogType, fogState::FOG_NICEST);
    EXPECT_EQ(fog.mode, fogState::FOG_EXP2);
    EXPECT_TRUE(isColor(fog.fogColor, 1, 2, 3, 4));
    EXPECT_EQ(fog.density.cV(), 0.5f);
    EXPECT_EQ(fog.start.cV(), 2.0f);
    EXPECT_EQ(fog.end.cV(), 9.0f);
}

TEST(renderStateNodes, lightValueConstructorTakesEveryParameter)
{
    const matrix4<float> position = roveze_test::sampleMatrix(1), direction = roveze_test::sampleMatrix(30);
    const lightstate light(9, lightstate::LT_SPOT, true, color(1, 1, 1, 1), color(2, 2, 2, 2),
                           color(3, 3, 3, 3), point3<float>(0, -1, 0), point3<float>(4, 5, 6), 2.0f, 45.0f,
                           0.5f, 0.25f, 0.125f, position, direction, true);
    EXPECT_EQ(light.lightIndex, 9u);
    EXPECT_EQ(light.renderStateId(), 19);
    EXPECT_EQ(light.lightType, lightstate::LT_SPOT);
    EXPECT_TRUE(light.enable);
    EXPECT_TRUE(isColor(light.ambient, 1, 1, 1, 1));
    EXPECT_TRUE(isColor(light.diffuse, 2, 2, 2, 2));
    EXPECT_TRUE(isColor(light.specular, 3, 3, 3, 3));
    EXPECT_EQ(light.direction, point3<float>(0, -1, 0));
    EXPECT_EQ(light.position, point3<float>(4, 5, 6));
    EXPECT_EQ(light.spotExponent, 2.0f);
    EXPECT_EQ(light.spotCutoff, 45.0f);
    EXPECT_EQ(light.constantAttenuation, 0.5f);
    EXPECT_EQ(light.linearAttenuation, 0.25f);
    EXPECT_EQ(light.quadraticAttenuation, 0.125f);
    EXPECT_EQ(light.positionMatrix.cV(), position);
    EXPECT_EQ(light.directionMatrix.cV(), direction);
    EXPECT_TRUE(light.placementFlag.cV());
    EXPECT_EQ(light.getCameraSpaceDirection(), point3<float>(0, -1, 0));
}

TEST(renderStateNodes, materialSetFromAnotherCopiesAllTenMembers)
{
    materialstate source, target;
    source.setFrontAndBackMaterialType(materialstate::MT_GOLD, materialstate::MT_JADE);
    roveze_test::notificationCounter counter;
    const int& notified = counter.watch(target.backShininess);
    target.set(source);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(target.frontDiffuse.cV(), source.frontDiffuse.cV());
    EXPECT_EQ(target.backSpecular.cV(), source.backSpecular.cV());
    EXPECT_EQ(target.frontShininess.cV(), source.frontShininess.cV());
    EXPECT_EQ(target.backShininess.cV(), source.backShininess.cV());
}

TEST(materialXml, savesTheColourElementsInOrderAndTheShininessAttributes)
{
    materialstate m;
    m.frontEmissive.setValue(color(1, 2, 3, 4));
    m.backSpecular.setValue(color(250, 251, 252, 253));
    m.frontShininess.setValue(12.5f);
    m.backShininess.setValue(0.25f);
    xmlDocument doc;
    xmlElement* root = xmlElement("ROOT").connect(&doc, true);
    EXPECT_TRUE(m.saveToXML(root, "MATERIAL"));
    EXPECT_FALSE(m.saveToXML(nullptr, "MATERIAL"));

    ASSERT_EQ(root->getSlavesCount(), 1);
    const xmlElement* e = static_cast<const xmlElement*>(root->getChildNode(0));
    EXPECT_EQ(e->getValue(), "MATERIAL");
    const std::vector<std::string> names = {"FrontEmissive", "FrontAmbient", "FrontDiffuse", "FrontSpecular",
                                            "BackEmissive",  "BackAmbient",  "BackDiffuse",  "BackSpecular"};
    ASSERT_EQ(e->getSlavesCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(e->getChildNode(i)->getValue(), names[i]);
    const xmlElement* emissive = static_cast<const xmlElement*>(e->getChildNode(0));
    EXPECT_EQ(emissive->getAttributesCount(), 4);
    EXPECT_EQ(emissive->getAttributeValue("Red"), "1");
    EXPECT_EQ(emissive->getAttributeValue("Green"), "2");
    EXPECT_EQ(emissive->getAttributeValue("Blue"), "3");
    EXPECT_EQ(emissive->getAttributeValue("Alpha"), "4");
    const xmlElement* specular = static_cast<const xmlElement*>(e->getChildNode(7));
    EXPECT_EQ(specular->getAttributeValue("Alpha"), "253");
    EXPECT_EQ(e->getAttributesCount(), 2);
    EXPECT_EQ(e->getAttributeValue("FrontShininess"), "12.5");
    EXPECT_EQ(e->getAttributeValue("BackShininess"), "0.25");
}

TEST(materialXml, saveThenOpenGivesBackTheTenValues)
{
    materialstate saved;
    saved.setFrontAndBackMaterialType(materialstate::MT_RUBY, materialstate::MT_PEARL);
    saved.frontEmissive.setValue(color(9, 8, 7, 6));
    xmlDocument doc;
    xmlElement* root = xmlElement("ROOT").connect(&doc, true);
    ASSERT_TRUE(saved.saveToXML(root, "M"));
    const xmlElement* e = static_cast<const xmlElement*>(root->getChildNode(0));

    materialstate read;
    EXPECT_TRUE(read.openFromXML(*e));
    const auto members = {&materialstate::frontEmissive, &materialstate::frontAmbient,
                          &materialstate::frontDiffuse,  &materialstate::frontSpecular,
                          &materialstate::backEmissive,  &materialstate::backAmbient,
                          &materialstate::backDiffuse,   &materialstate::backSpecular};
    for (auto member : members)
        EXPECT_EQ((read.*member).cV(), (saved.*member).cV());
    EXPECT_EQ(read.frontShininess.cV(), saved.frontShininess.cV());
    EXPECT_EQ(read.backShininess.cV(), saved.backShininess.cV());
}

TEST(materialXml, openNotifiesShininessButNotColoursAndSkipsWhatItDoesNotKnow)
{
    xmlDocument doc;
    xmlElement* e = xmlElement("M").connect(&doc, true);
    e->setAttribute("BackShininess", 3.0f);
    xmlElement diffuse("FrontDiffuse");
    diffuse.setAttribute("Red", 10);
    diffuse.setAttribute("Green", 20);
    diffuse.setAttribute("Blue", 30);
    diffuse.setAttribute("Alpha", 40);
    diffuse.connect(e, true);
    xmlElement("Unknown").connect(e, true);

    materialstate m;
    roveze_test::notificationCounter counter;
    const int& diffuseNotified = counter.watch(m.frontDiffuse);
    const int& backNotified = counter.watch(m.backShininess);
    const int& frontNotified = counter.watch(m.frontShininess);
    EXPECT_TRUE(m.openFromXML(*e));
    EXPECT_TRUE(isColor(m.frontDiffuse.cV(), 10, 20, 30, 40));
    EXPECT_EQ(diffuseNotified, 0);
    EXPECT_EQ(m.backShininess.cV(), 3.0f);
    EXPECT_EQ(backNotified, 1);
    EXPECT_EQ(frontNotified, 0);
    EXPECT_TRUE(isColor(m.frontAmbient.cV(), 50, 50, 50, 50));

    materialstate untouched;
    const xmlElement empty("EMPTY");
    EXPECT_TRUE(untouched.openFromXML(empty));
    EXPECT_TRUE(isColor(untouched.frontDiffuse.cV(), 150, 150, 150, 255));
    EXPECT_EQ(untouched.backShininess.cV(), 0.0f);
}
