#include "engine/renderer/texture.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace TEXTURE
{

texture::texture(RENDERING::renderer* render) : CORE::resourceBase(render) {}

texture::texture(RENDERING::renderer* render, unsigned int width, unsigned int height, unsigned int colorBits)
    : img(width, height, colorBits), CORE::resourceBase(render)
{
}

texture::~texture()
{
    texture::discard();
}

bool texture::updateTexture(const void* data)
{
    if (!render || (!isCached() && !cache()))
        return false;
    return render->updateTexture(this, data);
}

bool texture::updateTexture()
{
    if (!render || (!isCached() && !cache()))
        return false;
    return render->updateTexture(this);
}

CORE::color texture::getPixel(int x, int y) const
{
    const int bits = getColorBits();
    if (x < 0 || y < 0 || (bits != 24 && bits != 32))
        return CORE::color(0, 0, 0, 0);
    const unsigned char* p = getPixelMemStart(unsigned(x), unsigned(y));
    if (!p)
        return CORE::color(0, 0, 0, 0);
    return CORE::color(p[2], p[1], p[0], bits == 32 ? p[3] : 0);
}

void texture::setPixel(const CORE::color& c, int x, int y)
{
    const int bits = getColorBits();
    unsigned char* p = (x < 0 || y < 0 || (bits != 24 && bits != 32)) ? nullptr
                                                                       : getPixelMemStart(unsigned(x), unsigned(y));
    if (!p)
        return;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    if (bits == 32)
        p[3] = c.a;
}

void texture::setFilter(FILTER newFilter)
{
    discard();
    filter = newFilter;
}

void texture::setFilename(const std::string& name)
{
    filename = name;
}

void texture::setPriority(float newPriority)
{
    discard();
    priority = newPriority;
}

bool texture::cache()
{
    return render && render->cacheTexture(this);
}

bool texture::discard()
{
    if (!render)
        return false;
    if (isCached())
        render->addTextureToDiscardList(this);
    textureName = 0;
    return true;
}

bool texture::clear()
{
    const bool discarded = discard();
    destroyData();
    return discarded;
}

} // namespace TEXTURE
} // namespace RIR
