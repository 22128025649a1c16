#include "engine/system/updateContext.h"

namespace RIR
{
namespace SYSTEM
{

updateContext::updateContext() : framesPerSecond(0.0f), updatesPerSecond(0.0f), frameElapsedTime(0u)
{
    updateTotalTime.setValue(0u);
    updateElapsedTime.setValue(0u);
    paused.setValue(false);
}

void updateContext::popBoundingVolume()
{
    if (!volumes.empty())
        volumes.pop_back();
}

MATH::boundingVolume<float>* updateContext::topBoundingVolume() const
{
    return volumes.empty() ? nullptr : volumes.back();
}

void updateContext::setClock(const FPS::clock& clock)
{
    frameCounter.setClock(clock);
    updateCounter.setClock(clock);
}

void updateContext::updateUPSTime()
{
    updateCounter.update(paused.cV());
    updatesPerSecond.setValue(updateCounter.getFps());
    updateTotalTime.setValue(updateCounter.getTotalTime());
    updateElapsedTime.setValue(updateCounter.getElapsedTime());
}

void updateContext::updateFPSTime()
{
    frameCounter.update(paused.cV());
    framesPerSecond.setValue(frameCounter.getFps());
    frameElapsedTime.setValue(frameCounter.getElapsedTime());
}

} // namespace SYSTEM
} // namespace RIR
