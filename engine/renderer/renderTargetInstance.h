// What the nodes below it draw into and how that target is cleared: the window's frame buffer (type 0)
// or the render target of the render-target storage the instance is connected to. Rendering pushes it on
// render-state slot 79 with its own scissor (76) and viewport (75), whose rectangles always read the
// instance's x, y, width and height; the renderer's beginScene selects it and clear clears it.
#pragma once

#include "engine/core/color.h"
#include "engine/renderer/renderState.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/resourceInstance.h"
#include "engine/renderer/viewportStates.h"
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

using renderTargetResourceInstance =
    CORE::resourceInstance<CORE::renderTargetStorage, CORE::renderTargetClient, CORE::renderTargetPointer>;

class renderTargetInstance : public RENDERSTATE::renderstate, public renderTargetResourceInstance
{
public:
    enum RENDER_TARGET_TYPE : std::int32_t
    {
        RT_SCREEN = 0,
        // Any other value: the connected render target.
        RT_TEXTURE = 1,
    };

    // The screen, 0, 0, 320 x 300, nothing cleared; storage may be null (nothing connects; the renderer
    // keeps such an instance as its current target).
    explicit renderTargetInstance(CORE::renderTargetStorage* storage);
    renderTargetInstance();
    ~renderTargetInstance() override;
    // The viewport and scissor are linked to this instance's own fields.
    renderTargetInstance(const renderTargetInstance&) = delete;
    renderTargetInstance& operator=(const renderTargetInstance&) = delete;

    // The rectangle comes as x, width, y, height. The type is stored plainly, the rest with notification;
    // then the instance connects to id (an empty or unknown id leaves it unconnected).
    void set(RENDER_TARGET_TYPE type, const std::string& id, int x, int width, int y, int height,
             const CORE::color& clearColor, float clearDepth, int clearStencil, bool clearColorBuffer,
             bool clearDepthBuffer, bool clearStencilBuffer, bool depthWrite, bool colorWrite);
    // The type and the effective values of the properties, with notification; the target's connection
    // stays.
    void clone(renderTargetInstance& target) const;
    RENDER_TARGET_TYPE getTarget() const { return targetType; }
    // The connected render target when it is one on a texture, else null.
    renderTargetOnTexture* getRenderTargetOnTexture() const;
    // Pushes this target on slot 79 (with its scissor and viewport), renders the children, pops.
    void render(RENDERING::renderingContext* context) override;
    RENDER_STATE renderStateId() const { return RS_RENDER_TARGET; }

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

    // Their defined rectangles read x, y, width and height; the scissor is enabled.
    RENDERSTATE::viewportstate viewport;
    RENDERSTATE::scissorstate scissor;

private:
    void linkRectangles();

    RENDER_TARGET_TYPE targetType = RT_SCREEN;
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
