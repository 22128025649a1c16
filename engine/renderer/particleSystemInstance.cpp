#include "engine/renderer/particleSystemInstance.h"
#include "engine/renderer/renderer.h"
#include "engine/system/updateContext.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

particleSystemInstance::particleSystemInstance(CORE::particleSystemStorage* storage)
    : resourceInstance(storage), velocityChange(new SYSTEM::delegate)
{
    stateBits.setFlag(BOX_DIRTY);
    velocityChange->bind<&particleSystemInstance::particleVelocityOnChange>(this);
    particleVelocity.registerEventOnChangeValue(velocityChange);
}

particleSystemInstance::~particleSystemInstance()
{
    particleVelocity.removeEventOnChangeValue(velocityChange);
}

void particleSystemInstance::render(renderingContext* context)
{
    node::render(context);
}

bool particleSystemInstance::connectToResourceStorage(const std::string& id)
{
    stateBits.setFlag(BOX_DIRTY);
    return resourceInstance::connectToResourceStorage(id);
}

bool particleSystemInstance::disconnectToResourceStorage()
{
    stateBits.setFlag(BOX_DIRTY);
    return resourceInstance::disconnectToResourceStorage();
}

void particleSystemInstance::particleVelocityOnChange()
{
    stateBits.setFlag(BOX_DIRTY);
}

bool particleSystemInstance::shot()
{
    CORE::particleSystemStorage* storage = getResourceStorage();
    renderer* r = storage ? storage->getRender() : nullptr;
    SYSTEM::winBase* window = r ? r->getWindowBase() : nullptr;
    SYSTEM::updateContext* update = window ? window->getUpdateContext() : nullptr;
    if (!update)
        return false;
    shotTime = int(update->updateTotalTime.cV());
    return true;
}

const MATH::axisAlignedBox3<float>& particleSystemInstance::bBox()
{
    if (!stateBits.isFlagSet(BOX_DIRTY))
        return box;
    const CORE::particleSystemPointer& system = getSharedResource();
    box.setNull();
    if (system.isNull())
        return box;
    stateBits.clearFlag(BOX_DIRTY);
    const MATH::point3<float> position = particleVelocity.cV();
    box.add((position + system->getMinVelocity()) * float(system->getMinLifeTime()));
    box.add((position + system->getMaxVelocity()) * float(system->getMaxLifeTime()));
    return box;
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
