#include "engine/renderer/sgController.h"

#include "engine/renderer/cameraState.h"
#include "engine/renderer/freeCamNode.h"
#include "engine/renderer/geometryInstance.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/particleSystemInstance.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/terrain.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace SG
{

using namespace RENDERING::RENDERSTATE;

sgController::sgController(SYSTEM::winBase* w) : window(w) {}

#define RIR_SG_GETTER(getter, type)                                                                          \
    type* sgController::getter(const std::string& name)                                                      \
    {                                                                                                        \
        return stored<type>(name);                                                                           \
    }                                                                                                        \
    const type* sgController::getter(const std::string& name) const                                         \
    {                                                                                                        \
        return stored<type>(name);                                                                           \
    }
RIR_SG_TYPED_GETTERS(RIR_SG_GETTER)
#undef RIR_SG_GETTER

sgController::~sgController()
{
    discard();
}

bool sgController::add(const std::string& name, node* n)
{
    const SYSTEM::sharedPointer<node> share(n);
    if (!share || !nodes.addEntry(name, share))
        return false;
    n->setId(name);
    return true;
}

node* sgController::addNode(node* n, const std::string& name)
{
    return create(name, n);
}

alphastate* sgController::addAlphaStateNode(const std::string& name)
{
    return create(name, new alphastate);
}
blendstate* sgController::addBlendStateNode(const std::string& name)
{
    return create(name, new blendstate);
}
cullstate* sgController::addCullStateNode(const std::string& name)
{
    return create(name, new cullstate);
}
lightingstate* sgController::addLightingStateNode(const std::string& name)
{
    return create(name, new lightingstate);
}
lightstate* sgController::addLightStateNode(const std::string& name)
{
    return create(name, new lightstate);
}
colorMaterialstate* sgController::addColorMaterialStateNode(const std::string& name)
{
    return create(name, new colorMaterialstate);
}
materialstate* sgController::addMaterialStateNode(const std::string& name)
{
    return create(name, new materialstate);
}
pointSizestate* sgController::addPointSizeStateNode(const std::string& name)
{
    return create(name, new pointSizestate);
}
zbufferstate* sgController::addZbufferStateNode(const std::string& name)
{
    return create(name, new zbufferstate);
}
colorbufferstate* sgController::addColorBufferStateNode(const std::string& name)
{
    return create(name, new colorbufferstate);
}
viewportstate* sgController::addViewportStateNode(const std::string& name)
{
    return create(name, new viewportstate);
}
scissorstate* sgController::addScissorStateNode(const std::string& name)
{
    return create(name, new scissorstate);
}
wireframestate* sgController::addWireFrameStateNode(const std::string& name)
{
    return create(name, new wireframestate);
}
fogState* sgController::addFogStateNode(const std::string& name)
{
    return create(name, new fogState);
}
clipPlanestate* sgController::addClipPlaneStateNode(const std::string& name)
{
    return create(name, new clipPlanestate);
}
RENDERING::transformState* sgController::addTransformStateNode(const std::string& name)
{
    return create(name, new RENDERING::transformState);
}
RENDERING::cameraState* sgController::addCameraStateNode(const std::string& name)
{
    return create(name, new RENDERING::cameraState);
}
pickRayNode* sgController::addPickRayNode(const std::string& name)
{
    return create(name, new pickRayNode(window));
}
CAM::trackballNode* sgController::addTrackballNode(const std::string& name)
{
    return create(name, new CAM::trackballNode(window, window ? window->getInputContext() : nullptr,
                                               window ? window->getRenderingContext() : nullptr));
}
CAM::freeCamNode* sgController::addFreeCamNode(const std::string& name)
{
    return create(name, new CAM::freeCamNode(window));
}
CAM::firstPersonCamNode* sgController::addFirstPersonCamNode(const std::string& name)
{
    return create(name, new CAM::firstPersonCamNode(window));
}
shellNode* sgController::addShellNode(const std::string& name)
{
    return create(name, new shellNode);
}
TERRAIN::terrain* sgController::addTerrainNode(const std::string& name)
{
    return create(name, new TERRAIN::terrain(window));
}

RENDERING::renderingContext* sgController::context() const
{
    return window ? window->getRenderingContext() : nullptr;
}
RENDERING::INSTANCING::textureInstance* sgController::addTextureStateNode(const std::string& name)
{
    RENDERING::renderingContext* c = context();
    return create(name, new RENDERING::INSTANCING::textureInstance(c ? c->textureStorage.get() : nullptr));
}
RENDERING::INSTANCING::renderTargetInstance* sgController::addRenderTargetStateNode(const std::string& name)
{
    RENDERING::renderingContext* c = context();
    return create(name,
                  new RENDERING::INSTANCING::renderTargetInstance(c ? c->renderTargetStorage.get() : nullptr));
}
RENDERING::INSTANCING::geometryInstance* sgController::addGeometryNode(const std::string& name)
{
    RENDERING::renderingContext* c = context();
    return create(name, new RENDERING::INSTANCING::geometryInstance(c ? c->meshStorage.get() : nullptr));
}
RENDERING::INSTANCING::particleSystemInstance* sgController::addParticleSystemNode(const std::string& name)
{
    RENDERING::renderingContext* c = context();
    return create(name,
                  new RENDERING::INSTANCING::particleSystemInstance(c ? c->particleSystemStorage.get() : nullptr));
}

bool sgController::setRoot(const std::string& name)
{
    root = getNode(name);
    return root != nullptr;
}

bool sgController::setRoot(node* n)
{
    root = n;
    return root != nullptr;
}

bool sgController::erase(const std::string& name)
{
    // The root pointer goes first, so that nothing reaches the node while it is destroyed.
    if (root && root == getNode(name))
        root = nullptr;
    return nodes.erase(name);
}

void sgController::discard()
{
    while (nodes.getEntryCount() > 0)
        erase(nodes.getName(0));
    nodes.clear();
    root = nullptr;
}

SYSTEM::sharedPointer<node> sgController::rootShare() const
{
    const SYSTEM::sharedPointer<node>& entry = nodes.getEntry(root->getId());
    return entry.get() == root ? entry : SYSTEM::sharedPointer<node>();
}

void sgController::update()
{
    if (!root || root->disabled.cV())
        return;
    node* start = root;
    const SYSTEM::sharedPointer<node> keep = rootShare();
    start->update(window ? window->getRenderingContext() : nullptr,
                  window ? window->getUpdateContext() : nullptr);
}

void sgController::render()
{
    if (!root || root->disabled.cV())
        return;
    node* start = root;
    const SYSTEM::sharedPointer<node> keep = rootShare();
    start->render(window ? window->getRenderingContext() : nullptr);
}

} // namespace SG
} // namespace RIR
