#include "engine/renderer/renderTargetOnTexture.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace RENDERING
{

renderTargetOnTexture::renderTargetOnTexture(CORE::textureStorage* storage)
    : renderTarget(storage ? storage->getRender() : nullptr), colorTexture(storage)
{
}

renderTargetOnTexture::renderTargetOnTexture(CORE::textureStorage* storage, const std::string& textureId)
    : renderTargetOnTexture(storage)
{
    set(textureId);
}

renderTargetOnTexture::~renderTargetOnTexture()
{
    colorTexture.disconnectToResourceStorage();
    // Nothing to release when never cached (and no GL call then).
    if (isCached())
        renderTargetOnTexture::discard();
}

bool renderTargetOnTexture::cache()
{
    return render && render->cacheRenderTargetOnTexture(this);
}

bool renderTargetOnTexture::isCached() const
{
    return render && render->isCachedRenderTargetOnTexture(this);
}

bool renderTargetOnTexture::discard()
{
    return render && render->discardRenderTargetOnTexture(this);
}

bool renderTargetOnTexture::clear()
{
    const bool left = colorTexture.disconnectToResourceStorage();
    return discard() && left;
}

bool renderTargetOnTexture::set(const std::string& textureId)
{
    const bool connected = colorTexture.connectToResourceStorage(textureId);
    if (TEXTURE::texture* t = colorTexture.getTexture())
        t->setRenderTarget(true);
    return connected;
}

} // namespace RENDERING
} // namespace RIR
