// Scene node that, while it renders, computes the world ray under the mouse for everything below it:
// tools below it read rayOrigin and rayDirection in their own render.
#pragma once

#include "engine/math/point3.h"
#include "engine/renderer/node.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/inputEvent.h"

namespace RIR
{
namespace SYSTEM
{
class winBase;
}

namespace SG
{

class pickRayNode : public node
{
public:
    // Follows the mouse of window: onMouseMove receives its mouse moves and left, middle and right drags
    // before any widget does. A null window registers nothing. The window must outlive the node.
    explicit pickRayNode(SYSTEM::winBase* window);
    // Unregisters the handler, so no later event reaches the node.
    ~pickRayNode() override;
    // Registered with its window by address.
    pickRayNode(const pickRayNode&) = delete;
    pickRayNode& operator=(const pickRayNode&) = delete;

    // When enabled, the renderer's pick ray at the mouse position relative to the current viewport's
    // lower-left corner is written into rayOrigin and rayDirection without notifying their observers
    // (unchanged when the viewport is empty); then the children render as under a plain node.
    void render(RENDERING::renderingContext* context) override;

    // Copies the event's position into mouseX and mouseY, each with notification.
    void onMouseMove(const SYSTEM::INPUT::inputEvent* event);

    SYSTEM::field<bool> enabled{true};
    SYSTEM::field<MATH::point3<float>> rayOrigin;
    SYSTEM::field<MATH::point3<float>> rayDirection;
    // Window pixels, y from the bottom of the client area.
    SYSTEM::field<float> mouseX;
    SYSTEM::field<float> mouseY;

private:
    pickRayNode() = default;

    SYSTEM::winBase* window = nullptr;
    SYSTEM::INPUT::inputEventDelegate mouseHandler;
};

} // namespace SG
} // namespace RIR
