// An image that is also a GPU resource of one renderer: it carries the filter, priority and file name the
// renderer uses when it caches the image as an OpenGL texture, and the OpenGL name while cached.
// Textures are shared through the texture storage, never copied.
#pragma once

#include "engine/core/color.h"
#include "engine/renderer/img.h"
#include "engine/renderer/sharedResource.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace TEXTURE
{

enum FILTER : std::int32_t
{
    // Nearest sampling, no mipmaps.
    FILTER_NEAREST = 0,
    // Linear sampling, mipmaps taken from the nearest level.
    FILTER_LINEAR_MIPMAP_NEAREST = 1,
    // Linear sampling blending two mipmap levels.
    FILTER_LINEAR_MIPMAP_LINEAR = 2,
};

class texture : public img, public CORE::resourceBase
{
public:
    // An empty texture of the renderer (not owned).
    explicit texture(RENDERING::renderer* render);
    // With an image of that size and depth, every pixel byte 0.
    texture(RENDERING::renderer* render, unsigned int width, unsigned int height, unsigned int colorBits);
    // Discards the GPU copy (queued on the renderer's discard list).
    ~texture() override;
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    // Caches first when needed, then uploads the image's pixels again (or the given block, laid out
    // like them); the renderer's answer.
    virtual bool updateTexture(const void* data);
    virtual bool updateTexture();
    // Column x of row y (from the bottom): red, green and blue from the pixel's third, second and
    // first byte, alpha from the fourth at 32 bits and 0 at 24 bits. (0, 0, 0, 0) outside the image
    // and for other depths.
    virtual CORE::color getPixel(int x, int y) const;
    // Writes blue, green, red (and alpha at 32 bits); nothing outside the image or at other depths.
    // Nothing is uploaded.
    virtual void setPixel(const CORE::color& c, int x, int y);
    // Both discard the GPU copy before storing the value, so that the next cache applies it.
    virtual void setFilter(FILTER filter);
    virtual void setFilename(const std::string& name);
    virtual FILTER getFilter() const { return filter; }
    virtual void setPriority(float priority);
    virtual float getPriority() const { return priority; }
    const std::string& getFilename() const { return filename; }

    // The renderer's cacheTexture.
    bool cache() override;
    bool isCached() const override { return textureName != 0; }
    // False without a renderer; a cached texture's name goes on the renderer's discard list and
    // becomes 0.
    bool discard() override;
    // discard, then the image is freed; the result of discard.
    bool clear() override;

    // What the renderer writes: the OpenGL texture name (0 while not cached), the flag of a texture
    // that is the colour buffer of a render target, and whether the mipmap levels lag behind level 0
    // (a render target drawn into since they were built).
    unsigned int getTextureName() const { return textureName; }
    void setTextureName(unsigned int name) { textureName = name; }
    bool isRenderTarget() const { return renderTarget; }
    void setRenderTarget(bool isTarget) { renderTarget = isTarget; }
    bool mipmapsStale() const { return staleMipmaps; }
    void setMipmapsStale(bool stale) { staleMipmaps = stale; }
    RENDERING::renderer* getRender() const { return render; }

private:
    std::string filename;
    FILTER filter = FILTER_NEAREST;
    float priority = 1.0f;
    unsigned int textureName = 0;
    bool renderTarget = false;
    bool staleMipmaps = false;
};

} // namespace TEXTURE
} // namespace RIR
