#include "engine/renderer/particleSystemStorage.h"
#include "engine/renderer/renderer.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace CORE
{

particleSystemStorage::particleSystemStorage() = default;

particleSystemStorage::particleSystemStorage(RENDERING::renderer* render) : resourceStorage(render) {}

particleSystemStorage::~particleSystemStorage()
{
    clear();
}

bool particleSystemStorage::addParticleSystem(const std::string& id, unsigned count,
                                              const MATH::point3<float>& minVelocity,
                                              const MATH::point3<float>& maxVelocity, unsigned minLifeTime,
                                              unsigned maxLifeTime, const color& minColor,
                                              const color& maxColor, float minScale, float maxScale)
{
    if (id.empty() || getEntry(id))
        return false;
    particleSystemPointer system(new EFFECT::particleSystem(render ? render->getWindowBase() : nullptr));
    if (!system->createParticleSystem(count, minVelocity, maxVelocity, minLifeTime, maxLifeTime, minColor,
                                      maxColor, minScale, maxScale))
        return false;
    return addEntry(id, SYSTEM::sharedPointer<particleSystemServer>(new particleSystemServer(system)));
}

} // namespace CORE
} // namespace RIR
