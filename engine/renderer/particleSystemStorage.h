// The rendering context's named particle systems: every entry is a server holding one particle system
// made for the window of the storage's renderer.
#pragma once

#include "engine/renderer/particleSystem.h"
#include "engine/renderer/resourceStorage.h"

#include <string>

namespace RIR
{
namespace CORE
{

using particleSystemPointer = SYSTEM::sharedPointer<EFFECT::particleSystem>;
using particleSystemServer = sharedResourceServer<particleSystemPointer>;
using particleSystemClient = sharedResourceClient<particleSystemPointer>;

class particleSystemStorage : public resourceStorage<SYSTEM::sharedPointer<particleSystemServer>>
{
public:
    explicit particleSystemStorage(RENDERING::renderer* render);
    ~particleSystemStorage() override;

    // A new particle system under id, drawn as createParticleSystem does with the arguments after the
    // id. False, storing nothing, for an empty id or one already held.
    bool addParticleSystem(const std::string& id, unsigned count, const MATH::point3<float>& minVelocity,
                           const MATH::point3<float>& maxVelocity, unsigned minLifeTime, unsigned maxLifeTime,
                           const color& minColor, const color& maxColor, float minScale, float maxScale);

private:
    particleSystemStorage();
};

} // namespace CORE
} // namespace RIR
