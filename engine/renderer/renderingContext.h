// The per-window bundle that every scene node and widget draws with: the window's renderer and the
// position and size of the drawing area. The state stacks and resource storages join it with the
// renderer.
#pragma once

#include "engine/system/field.h"

namespace RIR
{
namespace RENDERING
{

class renderer;
class audioRenderer;

class renderingContext
{
public:
    // x and y start at 0 (notifying); the owning window sets width and height.
    renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio);
    virtual ~renderingContext() = default;
    renderingContext(const renderingContext&) = delete;
    renderingContext& operator=(const renderingContext&) = delete;

    // Back to the fresh state between two uses of the window: x and then y to 0, each notifying.
    void discard();

    // The drawing area in window pixels: left and bottom edge, width and height.
    SYSTEM::field<int> x;
    SYSTEM::field<int> y;
    SYSTEM::field<int> width;
    SYSTEM::field<int> height;
    // Not owned.
    RENDERING::renderer* renderer;
    RENDERING::audioRenderer* audioRenderer;
};

} // namespace RENDERING
} // namespace RIR
