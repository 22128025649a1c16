// What a frame is drawn into and how it is cleared: the window's frame buffer (type 0) or, by its id,
// a render target of the render-target storage. The renderer's beginScene selects it and clear clears
// its rectangle.
#pragma once

#include "engine/core/color.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace RENDERING
{
class renderTargetOnTexture;

namespace INSTANCING
{

class renderTargetInstance
{
public:
    enum RENDER_TARGET_TYPE : std::int32_t
    {
        RT_SCREEN = 0,
        // Any other value: the render target named by the id.
        RT_TEXTURE = 1,
    };

    renderTargetInstance() = default;
    renderTargetInstance(const renderTargetInstance& other) = default;
    renderTargetInstance& operator=(const renderTargetInstance& other) = default;
    virtual ~renderTargetInstance() = default;

    // The rectangle comes as x, width, y, height. The type is stored plainly, the rest with notification.
    void set(RENDER_TARGET_TYPE type, const std::string& id, int x, int width, int y, int height,
             const CORE::color& clearColor, float clearDepth, int clearStencil, bool clearColorBuffer,
             bool clearDepthBuffer, bool clearStencilBuffer, bool depthWrite, bool colorWrite);
    // The type, the id and the effective values of the properties, with notification.
    void clone(renderTargetInstance& target) const;
    RENDER_TARGET_TYPE getTarget() const { return targetType; }
    // The render target on a texture that a texture target draws into (not owned; null for none). It
    // stands for the target's entry of a render-target storage; clone copies it.
    void setRenderTargetOnTexture(renderTargetOnTexture* t) { onTexture = t; }
    renderTargetOnTexture* getRenderTargetOnTexture() const { return onTexture; }
    const std::string& getResourceId() const { return resourceId; }

    SYSTEM::field<CORE::color> clearColor{CORE::color(150, 150, 150, 0)};
    SYSTEM::field<float> clearDepth{1.0f};
    SYSTEM::field<int> clearStencil{0};
    // The write masks left in force after clearing.
    SYSTEM::field<bool> depthWrite{true};
    SYSTEM::field<bool> colorWrite{true};
    // The rectangle in window pixels, y from the bottom.
    SYSTEM::field<int> x{0};
    SYSTEM::field<int> y{0};
    SYSTEM::field<int> width{320};
    SYSTEM::field<int> height{300};
    SYSTEM::field<bool> clearColorBuffer{false};
    SYSTEM::field<bool> clearDepthBuffer{false};
    SYSTEM::field<bool> clearStencilBuffer{false};

private:
    RENDER_TARGET_TYPE targetType = RT_SCREEN;
    std::string resourceId;
    renderTargetOnTexture* onTexture = nullptr;
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
