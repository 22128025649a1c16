// A render target whose colour buffer is a texture of the texture storage: the renderer gives it a
// framebuffer object with that texture attached and a depth renderbuffer of the texture's size.
#pragma once

#include "engine/renderer/sharedResource.h"
#include "engine/renderer/textureInstance.h"

#include <string>

namespace RIR
{
namespace RENDERING
{

class renderTargetOnTexture : public CORE::resourceBase
{
public:
    // The texture is looked up in the storage (not owned); render is the storage's renderer.
    explicit renderTargetOnTexture(CORE::textureStorage* storage);
    ~renderTargetOnTexture() override;
    renderTargetOnTexture(const renderTargetOnTexture&) = delete;
    renderTargetOnTexture& operator=(const renderTargetOnTexture&) = delete;

    // The renderer's cacheRenderTargetOnTexture, isCachedRenderTargetOnTexture and
    // discardRenderTargetOnTexture with this target; false without a renderer.
    bool cache() override;
    bool isCached() const override;
    bool discard() override;
    // Leaves the texture, then discards; true only when both succeed.
    bool clear() override;
    // Draws into the texture of that id from now on and marks it as a render-target texture; the result
    // of connecting.
    bool set(const std::string& textureId);

    // The texture that receives the drawing.
    INSTANCING::textureInstance colorTexture;
    // The renderer's names, 0 while not cached.
    unsigned int framebufferName = 0;
    unsigned int depthbufferName = 0;
};

} // namespace RENDERING
} // namespace RIR
