#include "engine/renderer/renderer.h"

#include "engine/renderer/font.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureInstance.h"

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

bool renderer::readPixels(int, int, int, int, PIXELDATA_TYPE, DATA_TYPE, void*)
{
    return false;
}

void renderer::updateFrustum()
{
    const MATH::matrix4<float> m = currentCamera.view().cV() * currentCamera.proj().cV();
    // Column k of m as a plane (x, y, z, offset) times the sign, added to column 3 for a sign of +-1.
    auto plane = [&m](int k, float sign, bool withW) {
        CAM::frustumPlane p;
        const float w = withW ? 1.0f : 0.0f;
        p.normal = MATH::point3<float>(w * m(0, 3) + sign * m(0, k), w * m(1, 3) + sign * m(1, k),
                                       w * m(2, 3) + sign * m(2, k));
        p.d = w * m(3, 3) + sign * m(3, k);
        p.normalize();
        return p;
    };
    frustum[0] = plane(0, 1.0f, true);
    frustum[1] = plane(0, -1.0f, true);
    frustum[2] = plane(1, -1.0f, true);
    frustum[3] = plane(1, 1.0f, true);
    frustum[4] = plane(2, 1.0f, false);
    frustum[5] = plane(2, -1.0f, true);
}

const INSTANCING::textureInstance& renderer::getCurrentTextureState(unsigned int) const
{
    static const INSTANCING::textureInstance none;
    return none;
}

void renderer::addFontToDiscardList(GUI::font* f)
{
    if (f)
    {
        f->glyphs = nullptr;
        f->cached = false;
    }
}

void renderer::addTextureToDiscardList(TEXTURE::texture* texture)
{
    if (texture)
        texture->setTextureName(0);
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
