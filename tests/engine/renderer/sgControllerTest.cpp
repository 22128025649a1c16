#include "engine/renderer/sgController.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/freeCamNode.h"
#include "engine/renderer/geometryInstance.h"
#include "engine/renderer/particleSystemInstance.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/terrain.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "sceneLog.h"
#include "sceneWindow.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::RENDERING::cameraState;
using RIR::RENDERING::transformState;
using RIR::SG::node;
using RIR::SG::sgController;

namespace
{

// Counts its destruction.
struct countedNode : node
{
    explicit countedNode(int* gone_) : gone(gone_) {}
    ~countedNode() override { ++*gone; }
    int* gone;
};

struct controllerScene
{
    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow window{&render};
    sgController& sg = *window.getSgController();
    roveze_test::sceneLog log;
};

// One creating member and its getter: what they answer, as nodes.
struct family
{
    const char* what;
    std::function<node*(sgController&, const std::string&)> add;
    std::function<node*(sgController&, const std::string&)> get;
    std::function<const node*(const sgController&, const std::string&)> getConst;
    const std::type_info& type;
};

#define FAMILY(name, T)                                                                                      \
    family                                                                                                   \
    {                                                                                                        \
#name, [](sgController & c, const std::string& n) -> node*                                           \
        { return c.add##name(n); }, [](sgController & c, const std::string& n) -> node*                      \
        { return c.get##name(n); }, [](const sgController& c, const std::string& n) -> const node*           \
        { return c.get##name(n); }, typeid(T)                                                                \
    }

std::vector<family> families()
{
    return {
        FAMILY(AlphaStateNode, alphastate),         FAMILY(BlendStateNode, blendstate),
        FAMILY(CullStateNode, cullstate),           FAMILY(LightingStateNode, lightingstate),
        FAMILY(LightStateNode, lightstate),         FAMILY(ColorMaterialStateNode, colorMaterialstate),
        FAMILY(MaterialStateNode, materialstate),   FAMILY(PointSizeStateNode, pointSizestate),
        FAMILY(ZbufferStateNode, zbufferstate),     FAMILY(ColorBufferStateNode, colorbufferstate),
        FAMILY(ViewportStateNode, viewportstate),   FAMILY(ScissorStateNode, scissorstate),
        FAMILY(WireFrameStateNode, wireframestate), FAMILY(FogStateNode, fogState),
        FAMILY(ClipPlaneStateNode, clipPlanestate), FAMILY(TransformStateNode, transformState),
        FAMILY(CameraStateNode, cameraState),       FAMILY(PickRayNode, RIR::SG::pickRayNode),
        FAMILY(ShellNode, RIR::SG::shellNode),      FAMILY(TrackballNode, RIR::CAM::trackballNode),
        FAMILY(FreeCamNode, RIR::CAM::freeCamNode), FAMILY(FirstPersonCamNode, RIR::CAM::firstPersonCamNode),
        FAMILY(TerrainNode, RIR::TERRAIN::terrain),
        FAMILY(TextureStateNode, RIR::RENDERING::INSTANCING::textureInstance),
        FAMILY(RenderTargetStateNode, RIR::RENDERING::INSTANCING::renderTargetInstance),
        FAMILY(GeometryNode, RIR::RENDERING::INSTANCING::geometryInstance),
        FAMILY(ParticleSystemNode, RIR::RENDERING::INSTANCING::particleSystemInstance),
    };
}
#undef FAMILY

} // namespace

TEST(sgController, everyCreatingMemberStoresItsNodeUnderItsNameAndItsGetterFindsIt)
{
    controllerScene s;
    for (const family& f : families())
    {
        const std::string name = std::string("N_") + f.what;
        node* made = f.add(s.sg, name);
        ASSERT_NE(made, nullptr) << f.what;
        EXPECT_EQ(typeid(*made), f.type) << f.what;
        EXPECT_EQ(made->getId(), name) << f.what;
        EXPECT_TRUE(s.sg.isValid(name)) << f.what;
        EXPECT_EQ(f.get(s.sg, name), made) << f.what;
        EXPECT_EQ(f.getConst(s.sg, name), made) << f.what;
        EXPECT_EQ(s.sg.getNode(name), made) << f.what;
        EXPECT_EQ(f.get(s.sg, "missing"), nullptr) << f.what;
        // A used name refuses the new node and keeps the old one.
        EXPECT_EQ(f.add(s.sg, name), nullptr) << f.what;
        EXPECT_EQ(f.add(s.sg, ""), nullptr) << f.what;
        EXPECT_EQ(f.get(s.sg, name), made) << f.what;
    }
    // The defaults that the creating members name.
    EXPECT_EQ(s.sg.getLightStateNode("N_LightStateNode")->lightIndex, 0u);
    EXPECT_EQ(s.sg.getClipPlaneStateNode("N_ClipPlaneStateNode")->plane, clipPlanestate::CP_PLANE0);
    EXPECT_EQ(s.sg.getPointSizeStateNode("N_PointSizeStateNode")->size.cV(), 1.0f);
    // Resource instance nodes draw from the storages of the window's rendering context.
    const RIR::RENDERING::renderingContext& context = *s.window.getRenderingContext();
    EXPECT_EQ(s.sg.getTextureStateNode("N_TextureStateNode")->getResourceStorage(), context.textureStorage.get());
    EXPECT_EQ(s.sg.getRenderTargetStateNode("N_RenderTargetStateNode")->getResourceStorage(),
              context.renderTargetStorage.get());
    EXPECT_EQ(s.sg.getGeometryNode("N_GeometryNode")->getResourceStorage(), context.meshStorage.get());
    EXPECT_EQ(s.sg.getParticleSystemNode("N_ParticleSystemNode")->getResourceStorage(),
              context.particleSystemStorage.get());
    // The pick-ray node follows the controller's window.
    EXPECT_EQ(s.window.getAbsoluteInputEventCallBacks(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE).size(), 1u);
    s.sg.erase("N_PickRayNode");
    EXPECT_EQ(s.window.getAbsoluteInputEventCallBacks(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE).size(), 0u);
}

TEST(sgController, addNodeTakesTheNodeOverAndDestroysARefusedOne)
{
    controllerScene s;
    int gone = 0;
    node* first = new countedNode(&gone);
    EXPECT_EQ(s.sg.addNode(first, "A"), first);
    EXPECT_EQ(first->getId(), "A");
    struct Case
    {
        const char* name;
    } refused[] = {{"A"}, {""}};
    for (const Case& c : refused)
    {
        const int before = gone;
        EXPECT_EQ(s.sg.addNode(new countedNode(&gone), c.name), nullptr) << c.name;
        EXPECT_EQ(gone, before + 1) << c.name;
        EXPECT_EQ(s.sg.getNode("A"), first);
    }
    EXPECT_EQ(s.sg.addNode(nullptr, "B"), nullptr);
    EXPECT_FALSE(s.sg.isValid("B"));
    EXPECT_EQ(gone, 2);
}

// A typed getter asked for a node of another class answers null; a node of a derived class is one
// of its base class (the cameras are camera states, the first-person camera a free camera).
TEST(sgController, aTypedGetterOfAnotherClassAnswersNull)
{
    const std::set<std::pair<std::string, std::string>> derivedFromBase = {
        {"TrackballNode", "CameraStateNode"},
        {"FreeCamNode", "CameraStateNode"},
        {"FirstPersonCamNode", "CameraStateNode"},
        {"FirstPersonCamNode", "FreeCamNode"},
    };
    controllerScene s;
    const std::vector<family> all = families();
    for (const family& stored : all)
    {
        const std::string name = std::string("K_") + stored.what;
        node* made = stored.add(s.sg, name);
        ASSERT_NE(made, nullptr) << stored.what;
        for (const family& asked : all)
        {
            const bool isOne = &asked == &stored || derivedFromBase.count({stored.what, asked.what}) == 1;
            EXPECT_EQ(asked.get(s.sg, name), isOne ? made : nullptr) << stored.what << " as " << asked.what;
            EXPECT_EQ(asked.getConst(s.sg, name), isOne ? made : nullptr) << stored.what << " as " << asked.what;
        }
    }
}

TEST(sgController, setRootByNameOrPointerAndTheTraversalsStartThere)
{
    controllerScene s;
    roveze_test::callbackLog rootCalls{&s.log, "root"};
    node* root = s.sg.addNode(new roveze_test::loggingNode(&s.log, "root"), "ROOT");
    rootCalls.attachTo(*root);
    roveze_test::linkUnder(*root, {s.sg.addNode(new roveze_test::loggingNode(&s.log, "child"), "CHILD")});

    EXPECT_TRUE(s.sg.setRoot("ROOT"));
    EXPECT_EQ(s.sg.getRoot(), root);
    s.sg.update();
    s.sg.render();
    EXPECT_EQ(s.log, (roveze_test::sceneLog{"u:root", "cb:root", "u:child", "r:root", "cb:root", "r:child"}));
    EXPECT_EQ(rootCalls.seenContext, s.window.getRenderingContext());
    EXPECT_EQ(rootCalls.seenUpdate, s.window.getUpdateContext());

    // A name not stored clears the root; the traversals then do nothing.
    EXPECT_FALSE(s.sg.setRoot("NONE"));
    EXPECT_EQ(s.sg.getRoot(), nullptr);
    s.log.clear();
    s.sg.update();
    s.sg.render();
    EXPECT_TRUE(s.log.empty());

    // Any node may be the root, stored or not.
    roveze_test::loggingNode outside(&s.log, "outside");
    EXPECT_TRUE(s.sg.setRoot(&outside));
    s.sg.render();
    EXPECT_EQ(s.log, roveze_test::sceneLog{"r:outside"});
    EXPECT_FALSE(s.sg.setRoot(nullptr));
    EXPECT_EQ(s.sg.getRoot(), nullptr);
}

TEST(sgController, aDisabledRootSkipsTheWholeGraph)
{
    controllerScene s;
    node* root = s.sg.addNode(new roveze_test::loggingNode(&s.log, "root"), "ROOT");
    roveze_test::linkUnder(*root, {s.sg.addNode(new roveze_test::loggingNode(&s.log, "child"), "CHILD")});
    s.sg.setRoot("ROOT");
    root->disabled.setValue(true);
    s.sg.update();
    s.sg.render();
    EXPECT_TRUE(s.log.empty());
    root->disabled.setValue(false);
    s.sg.render();
    EXPECT_EQ(s.log, (roveze_test::sceneLog{"r:root", "r:child"}));
}

TEST(sgController, eraseRemovesTheNodeFromTheGraphAndTheStorage)
{
    controllerScene s;
    int gone = 0;
    node* root = s.sg.addNode(new roveze_test::loggingNode(&s.log, "root"), "ROOT");
    node* child = s.sg.addNode(new countedNode(&gone), "CHILD");
    roveze_test::linkUnder(*root, {child});
    s.sg.setRoot("ROOT");

    EXPECT_TRUE(s.sg.erase("CHILD"));
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(s.sg.isValid("CHILD"));
    EXPECT_EQ(s.sg.getNode("CHILD"), nullptr);
    EXPECT_EQ(root->getSlavesCount(), 0);
    EXPECT_EQ(s.sg.getRoot(), root);
    EXPECT_FALSE(s.sg.erase("CHILD"));
    EXPECT_FALSE(s.sg.erase(""));

    EXPECT_TRUE(s.sg.erase("ROOT"));
    EXPECT_EQ(s.sg.getRoot(), nullptr);
    s.sg.render();
    EXPECT_TRUE(s.log.empty());
}

TEST(sgController, aStoredRootErasedWhileItRendersLivesUntilItsTraversalReturns)
{
    controllerScene s;
    auto* root = new roveze_test::loggingNode(&s.log, "root");
    s.sg.addNode(root, "ROOT");
    roveze_test::linkUnder(*root, {s.sg.addNode(new roveze_test::loggingNode(&s.log, "child"), "CHILD")});
    s.sg.setRoot("ROOT");
    root->action = [&] { s.sg.erase("ROOT"); };
    s.sg.render();
    EXPECT_EQ(s.log, (roveze_test::sceneLog{"r:root", "r:child"}));
    EXPECT_FALSE(s.sg.isValid("ROOT"));
    EXPECT_EQ(s.sg.getRoot(), nullptr);
}

TEST(sgController, discardFreesEveryNameAndLeavesNoRoot)
{
    controllerScene s;
    int gone = 0;
    s.sg.addNode(new countedNode(&gone), "A");
    s.sg.addNode(new countedNode(&gone), "B");
    s.sg.addShellNode("C");
    s.sg.setRoot("B");
    s.sg.discard();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(s.sg.getRoot(), nullptr);
    for (const char* name : {"A", "B", "C"})
    {
        EXPECT_FALSE(s.sg.isValid(name)) << name;
        EXPECT_NE(s.sg.addShellNode(name), nullptr) << name;
    }
}

TEST(sgController, theEngineWindowRunsItsGraphInItsUpdateAndDrawAndDestroysItWithItself)
{
    int gone = 0;
    roveze_test::sceneLog log;
    {
        roveze_test::recordingRenderer render;
        roveze_test::sceneWindow window(&render);
        sgController& sg = *window.getSgController();
        node* root = sg.addNode(new roveze_test::loggingNode(&log, "root"), "ROOT");
        roveze_test::linkUnder(*root, {sg.addNode(new countedNode(&gone), "COUNTED")});
        sg.setRoot("ROOT");
        EXPECT_TRUE(window.update());
        window.draw();
        EXPECT_EQ(log, (roveze_test::sceneLog{"u:root", "r:root"}));
        EXPECT_EQ(gone, 0);
    }
    EXPECT_EQ(gone, 1);
}
