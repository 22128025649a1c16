#include "engine/renderer/renderTargetStorage.h"

namespace RIR
{
namespace CORE
{

renderTargetStorage::renderTargetStorage(textureStorage* t)
    : resourceStorage(t ? t->getRender() : nullptr), textures(t)
{
}

renderTargetStorage::~renderTargetStorage()
{
    clear();
}

bool renderTargetStorage::addRenderTargetOnTexture(const std::string& id, std::uint32_t width,
                                                   std::uint32_t height, const std::string& textureId,
                                                   TEXTURE::FILTER filter, float priority)
{
    if (id.empty() || isValid(id) || !textures ||
        !textures->loadEmptyTexture(width, height, 32, textureId, filter, priority, textureServer::SRS_AUTOMATIC))
        return false;
    renderTargetPointer target(new RENDERING::renderTargetOnTexture(textures, textureId));
    return addEntry(id, SYSTEM::sharedPointer<renderTargetServer>(new renderTargetServer(target)));
}

} // namespace CORE
} // namespace RIR
