#include "engine/renderer/renderer.h"

namespace RIR
{
namespace RENDERING
{

renderer::renderer() : currentLights(lightTableSize)
{
    for (unsigned int i = 0; i < lightTableSize; ++i)
        currentLights[i].lightIndex = i;
}

const RENDERSTATE::lightstate& renderer::getCurrentLightState(unsigned int lightIndex) const
{
    static const RENDERSTATE::lightstate noLight;
    return lightIndex < currentLights.size() ? currentLights[lightIndex] : noLight;
}

void renderer::keepCurrent(const RENDERSTATE::lightstate& s)
{
    if (s.lightIndex < currentLights.size())
        s.clone(currentLights[s.lightIndex]);
}

void renderer::keepCurrentCamera(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view)
{
    currentCamera.proj().setValue(projection);
    currentCamera.view().setValue(view);
}

void renderer::keepCurrentTransform(const MATH::matrix4<float>& world)
{
    currentTransform.world().setValue(world);
}

} // namespace RENDERING
} // namespace RIR
