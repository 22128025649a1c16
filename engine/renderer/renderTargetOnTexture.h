// A render target whose colour buffer is a texture of the texture storage: the renderer gives it a
// framebuffer object with that texture attached and a depth renderbuffer of the texture's size.
#pragma once

#include "engine/renderer/renderTarget.h"
#include "engine/renderer/textureInstance.h"

#include <string>

namespace RIR
{
namespace RENDERING
{

class renderTargetOnTexture : public renderTarget
{
public:
    // Bound to the storage's renderer; the texture instance looks textures up in storage (not owned).
    explicit renderTargetOnTexture(CORE::textureStorage* storage);
    // The same, drawing into the texture of that id (set); a failed connection is not reported.
    renderTargetOnTexture(CORE::textureStorage* storage, const std::string& textureId);
    // Leaves the texture, then has the renderer release the framebuffer and depth buffer.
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

private:
    renderTargetOnTexture() = default;
};

} // namespace RENDERING
} // namespace RIR
