// The rendering context's render targets by id; at present render targets on textures, whose colour
// textures live in the texture storage under their own ids.
#pragma once

#include "engine/renderer/renderTargetOnTexture.h"
#include "engine/renderer/resourceStorage.h"
#include "engine/renderer/textureStorage.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace CORE
{

using renderTargetPointer = SYSTEM::sharedPointer<RENDERING::renderTarget>;
using renderTargetServer = sharedResourceServer<renderTargetPointer>;
using renderTargetClient = sharedResourceClient<renderTargetPointer>;

class renderTargetStorage : public resourceStorage<SYSTEM::sharedPointer<renderTargetServer>>
{
public:
    // Render targets draw into textures of that storage (not owned) and take its renderer.
    explicit renderTargetStorage(textureStorage* textures);
    ~renderTargetStorage() override;

    // An empty 32-bit texture of that size under textureId (automatic memory mode) and a render target
    // drawing into it under id. False for an empty id, one already held, or a texture that cannot be
    // made; the texture stays in the texture storage when adding the target fails afterwards, and when
    // the target is removed later.
    bool addRenderTargetOnTexture(const std::string& id, std::uint32_t width, std::uint32_t height,
                                  const std::string& textureId, TEXTURE::FILTER filter, float priority);

    textureStorage* getTextureStorage() const { return textures; }

private:
    renderTargetStorage() = default;

    textureStorage* textures = nullptr;
};

} // namespace CORE
} // namespace RIR
