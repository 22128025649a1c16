// The scene-graph controller of an engine window: it owns the nodes it creates (or is given) under
// unique names, knows the root of the window's graph, and runs the graph's update and render
// traversals once per tick with the window's contexts. Application code builds its graphs through the
// creating members and finds the nodes again by name. Everything runs on the window's main thread.
#pragma once

#include "engine/renderer/node.h"
#include "engine/system/sharedPointer.h"
#include "engine/system/storage.h"

#include <string>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}
namespace RENDERING
{
class renderingContext;
class cameraState;
class transformState;
namespace RENDERSTATE
{
class alphastate;
class blendstate;
class cullstate;
class lightingstate;
class lightstate;
class colorMaterialstate;
class materialstate;
class pointSizestate;
class zbufferstate;
class colorbufferstate;
class viewportstate;
class scissorstate;
class wireframestate;
class fogState;
class clipPlanestate;
} // namespace RENDERSTATE
namespace INSTANCING
{
class textureInstance;
class renderTargetInstance;
class geometryInstance;
class particleSystemInstance;
} // namespace INSTANCING
} // namespace RENDERING

namespace CAM
{
class trackballNode;
class freeCamNode;
class firstPersonCamNode;
} // namespace CAM

namespace TERRAIN
{
class terrain;
}
namespace SG
{

class pickRayNode;

// The typed getters of the controller, each with the node class it answers.
#define RIR_SG_TYPED_GETTERS(X)                                                                             \
    X(getAlphaStateNode, RENDERING::RENDERSTATE::alphastate)                                                \
    X(getBlendStateNode, RENDERING::RENDERSTATE::blendstate)                                                \
    X(getCullStateNode, RENDERING::RENDERSTATE::cullstate)                                                  \
    X(getLightingStateNode, RENDERING::RENDERSTATE::lightingstate)                                          \
    X(getLightStateNode, RENDERING::RENDERSTATE::lightstate)                                                \
    X(getColorMaterialStateNode, RENDERING::RENDERSTATE::colorMaterialstate)                                \
    X(getMaterialStateNode, RENDERING::RENDERSTATE::materialstate)                                          \
    X(getPointSizeStateNode, RENDERING::RENDERSTATE::pointSizestate)                                        \
    X(getZbufferStateNode, RENDERING::RENDERSTATE::zbufferstate)                                            \
    X(getColorBufferStateNode, RENDERING::RENDERSTATE::colorbufferstate)                                    \
    X(getViewportStateNode, RENDERING::RENDERSTATE::viewportstate)                                          \
    X(getScissorStateNode, RENDERING::RENDERSTATE::scissorstate)                                            \
    X(getWireFrameStateNode, RENDERING::RENDERSTATE::wireframestate)                                        \
    X(getFogStateNode, RENDERING::RENDERSTATE::fogState)                                                    \
    X(getClipPlaneStateNode, RENDERING::RENDERSTATE::clipPlanestate)                                        \
    X(getTransformStateNode, RENDERING::transformState)                                                     \
    X(getCameraStateNode, RENDERING::cameraState)                                                           \
    X(getPickRayNode, pickRayNode)                                                                          \
    X(getTrackballNode, CAM::trackballNode)                                                                 \
    X(getFreeCamNode, CAM::freeCamNode)                                                                     \
    X(getFirstPersonCamNode, CAM::firstPersonCamNode)                                                       \
    X(getTerrainNode, TERRAIN::terrain)                                                                     \
    X(getShellNode, shellNode)                                                                              \
    X(getTextureStateNode, RENDERING::INSTANCING::textureInstance)                                          \
    X(getRenderTargetStateNode, RENDERING::INSTANCING::renderTargetInstance)                                \
    X(getGeometryNode, RENDERING::INSTANCING::geometryInstance)                                             \
    X(getParticleSystemNode, RENDERING::INSTANCING::particleSystemInstance)

class sgController
{
public:
    // Empty, no root; window is not owned and must outlive the controller (its pick-ray nodes
    // unregister from it when they go).
    explicit sgController(SYSTEM::winBase* window);
    // Discards every node.
    virtual ~sgController();
    sgController(const sgController&) = delete;
    sgController& operator=(const sgController&) = delete;

    // Takes n over whatever the outcome: stored under name and named by it, or destroyed (and null
    // answered) when the name is empty or used. n must belong to nobody else; null is refused.
    node* addNode(node* n, const std::string& name);

    // Each creates its node (defaults; light 0 and clip plane 0; the pick-ray node follows this
    // controller's window) and stores it as addNode does; null when the name was refused.
    RENDERING::RENDERSTATE::alphastate* addAlphaStateNode(const std::string& name);
    RENDERING::RENDERSTATE::blendstate* addBlendStateNode(const std::string& name);
    RENDERING::RENDERSTATE::cullstate* addCullStateNode(const std::string& name);
    RENDERING::RENDERSTATE::lightingstate* addLightingStateNode(const std::string& name);
    RENDERING::RENDERSTATE::lightstate* addLightStateNode(const std::string& name);
    RENDERING::RENDERSTATE::colorMaterialstate* addColorMaterialStateNode(const std::string& name);
    RENDERING::RENDERSTATE::materialstate* addMaterialStateNode(const std::string& name);
    RENDERING::RENDERSTATE::pointSizestate* addPointSizeStateNode(const std::string& name);
    RENDERING::RENDERSTATE::zbufferstate* addZbufferStateNode(const std::string& name);
    RENDERING::RENDERSTATE::colorbufferstate* addColorBufferStateNode(const std::string& name);
    RENDERING::RENDERSTATE::viewportstate* addViewportStateNode(const std::string& name);
    RENDERING::RENDERSTATE::scissorstate* addScissorStateNode(const std::string& name);
    RENDERING::RENDERSTATE::wireframestate* addWireFrameStateNode(const std::string& name);
    RENDERING::RENDERSTATE::fogState* addFogStateNode(const std::string& name);
    RENDERING::RENDERSTATE::clipPlanestate* addClipPlaneStateNode(const std::string& name);
    RENDERING::transformState* addTransformStateNode(const std::string& name);
    RENDERING::cameraState* addCameraStateNode(const std::string& name);
    pickRayNode* addPickRayNode(const std::string& name);
    // Cameras of this controller's window: the trackball with the window's input and rendering
    // contexts, the free and first-person cameras with the window alone.
    CAM::trackballNode* addTrackballNode(const std::string& name);
    CAM::freeCamNode* addFreeCamNode(const std::string& name);
    CAM::firstPersonCamNode* addFirstPersonCamNode(const std::string& name);
    shellNode* addShellNode(const std::string& name);
    // A terrain of this controller's window.
    TERRAIN::terrain* addTerrainNode(const std::string& name);
    // Resource instance nodes on the storages of this controller's window's rendering context (none
    // without a window: such nodes connect to nothing).
    RENDERING::INSTANCING::textureInstance* addTextureStateNode(const std::string& name);
    RENDERING::INSTANCING::renderTargetInstance* addRenderTargetStateNode(const std::string& name);
    RENDERING::INSTANCING::geometryInstance* addGeometryNode(const std::string& name);
    RENDERING::INSTANCING::particleSystemInstance* addParticleSystemNode(const std::string& name);

    // The node stored under name, or null. The typed getters answer null as well when the node stored
    // under name is of another class.
    node* getNode(const std::string& name) { return nodes.getEntry(name).get(); }
    const node* getNode(const std::string& name) const { return nodes.getEntry(name).get(); }
#define RIR_SG_GETTER(getter, type)                                                                          \
    type* getter(const std::string& name);                                                                   \
    const type* getter(const std::string& name) const;
    RIR_SG_TYPED_GETTERS(RIR_SG_GETTER)
#undef RIR_SG_GETTER
    bool isValid(const std::string& name) const
    {
        return nodes.isValid(name);
    }

    // The root becomes the node stored under name, or null when there is none; true when found.
    bool setRoot(const std::string& name);
    // Any node, stored here or not (it is not owned through this); true when not null.
    bool setRoot(node* n);
    node* getRoot() const
    {
        return root;
    }

    // Removes the entry, destroying its node unless someone else shares it; the root is cleared when it
    // was that node. False for a name not stored.
    bool erase(const std::string& name);
    // Erases every entry, first added first, and clears the root: every name is free again.
    void discard();

    // Both do nothing without a root or with a disabled root; otherwise the root's update runs with
    // the window's rendering and update contexts, its render with the rendering context. A stored root
    // stays alive until its traversal returns, even when erased from inside it.
    void update();
    void render();

private:
    // Without a window: traversals pass null contexts and pick-ray nodes follow no mouse.
    sgController() = default;

    // Stores n under name as addNode does; answers whether it was stored.
    bool add(const std::string& name, node* n);
    template <class T> T* create(const std::string& name, T* n)
    {
        return add(name, n) ? n : nullptr;
    }
    // The node stored under name when it is a T, else null.
    template <class T> T* stored(const std::string& name) const
    {
        return dynamic_cast<T*>(nodes.getEntry(name).get());
    }
    // The rendering context of the window, or null.
    RENDERING::renderingContext* context() const;
    // A share of the root when the storage holds it, empty otherwise.
    SYSTEM::sharedPointer<node> rootShare() const;

    SYSTEM::winBase* window = nullptr;
    CORE::storage<SYSTEM::sharedPointer<node>> nodes;
    node* root = nullptr;
};

} // namespace SG
} // namespace RIR
