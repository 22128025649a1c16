// A scene node connected to a particle system of the particle-system storage. It draws nothing itself
// (its render is the node's); it keeps the start time of the effect and a box of where the particles
// can go.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/node.h"
#include "engine/renderer/particleSystemStorage.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/resourceInstance.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

class particleSystemInstance
    : public SG::node,
      public CORE::resourceInstance<CORE::particleSystemStorage, CORE::particleSystemClient,
                                    CORE::particleSystemPointer>
{
public:
    // Bit 0 of the state bits: the box must be computed again.
    static constexpr int BOX_DIRTY = 1;

    explicit particleSystemInstance(CORE::particleSystemStorage* storage);
    ~particleSystemInstance() override;
    // The velocity field's change delegate is bound to this instance.
    particleSystemInstance(const particleSystemInstance&) = delete;
    particleSystemInstance& operator=(const particleSystemInstance&) = delete;

    void render(renderingContext* context) override;
    // Connecting and disconnecting mark the box.
    bool connectToResourceStorage(const std::string& id) override;
    bool disconnectToResourceStorage() override;
    using resourceInstance::connectToResourceStorage;

    // Keeps the running time (ms) of the update counter of the storage's renderer's window as the start
    // of the effect; false, keeping the former start, when there is no such window.
    bool shot();
    int getShotTime() const { return shotTime; }

    // (position + minimum velocity) x minimum lifetime and (position + maximum velocity) x maximum
    // lifetime, with position the particle velocity field and the bounds the connected system's;
    // computed again only when marked. Without a system: empty, and still marked.
    const MATH::axisAlignedBox3<float>& bBox();

    SYSTEM::field<CORE::color> particleColor{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<MATH::point3<float>> particleVelocity{MATH::point3<float>(0.0f, 0.0f, 0.0f)};
    // Read by nothing in the engine.
    SYSTEM::field<bool> flag{true};
    // The states a particle system is meant to be drawn with: no culling, no alpha test, additive
    // blending, depth test without depth writes. The instance does not push them itself.
    RENDERSTATE::cullstate cull{false, RENDERSTATE::cullstate::FF_CW};
    RENDERSTATE::alphastate alpha{false, RENDERSTATE::alphastate::AF_LEQUAL, 0.1f};
    RENDERSTATE::blendstate blend{true, RENDERSTATE::blendstate::SB_SRC_ALPHA, RENDERSTATE::blendstate::DB_ONE};
    RENDERSTATE::zbufferstate depth{true, RENDERSTATE::zbufferstate::DF_LEQUAL, false, false};

private:
    // A new velocity moves the box.
    void particleVelocityOnChange();

    MATH::axisAlignedBox3<float> box;
    int shotTime = 0;
    SYSTEM::flags<int> stateBits;
    SYSTEM::sharedPointer<SYSTEM::delegate> velocityChange;
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
