// The per-window bundle that every scene node and widget receives in update and render: the window's
// renderer, the camera, transform and render-state stacks, and the position and size of the drawing
// area, and the window's resource storages. The window creates it, discards it when it de-initialises
// and destroys it with itself.
#pragma once

#include "engine/system/field.h"

#include <memory>

namespace RIR
{
namespace CORE
{
class meshStorage;
class textureStorage;
class particleSystemStorage;
class fontStorage;
class renderTargetStorage;
} // namespace CORE

namespace RENDERING
{

class renderer;
class audioRenderer;
class cameraStack;
class transformStack;
namespace RENDERSTATE
{
class renderStateStack;
}

class renderingContext
{
public:
    // Creates the transform and camera stacks and the render-state stack with the renderer (their
    // bottom entries and defaults pushed, nothing sent), the mesh, texture, particle-system and font
    // storages bound to the renderer and the render-target storage on the texture storage, then sets x
    // and y to 0 (notifying); the owning window sets width and height.
    renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio);
    // A context of a window inside another: the host's renderers, stacks and storages, shared and left
    // to the host (discard empties none of them); only the drawing-area fields are its own.
    explicit renderingContext(renderingContext& host);
    virtual ~renderingContext();
    renderingContext(const renderingContext&) = delete;
    renderingContext& operator=(const renderingContext&) = delete;

    // Back to the fresh state between two uses of the window, sending nothing: every render-state slot
    // back to its default, the transform and then the camera stack back to their bottom entries, the
    // mesh, texture, particle-system, render-target and font storages emptied, then x and then y to 0,
    // each notifying. The stacks and storages themselves are kept. A context sharing its host's only
    // sets x and y to 0.
    void discard();
    bool sharesHost() const { return shared; }
    // After the owning window gave the context a new width and height: the renderer takes the size
    // (resetDevice), then the render-state stack's screen becomes the whole drawing area and is sent
    // again, so that the viewport and scissor in force cover the window. A context that shares its
    // host's stacks leaves them to the host.
    void takeDrawingArea();

    // Draws, unlit and in blue, the twelve edges of the axis-aligned box spanned by corners a and b in
    // the current state (each edge twice: the four sides of each of the six faces, as one line list).
    // Nothing at all when draw is false; nothing drawn when the renderer refuses a buffer.
    void renderBox(float ax, float ay, float az, float bx, float by, float bz, bool draw);

    // Made by the constructor (or the host's), never replaced.
    const std::shared_ptr<RENDERING::cameraStack> cameraStack;
    const std::shared_ptr<RENDERING::transformStack> transformStack;
    const std::shared_ptr<RENDERSTATE::renderStateStack> renderStateStack;
    // Made by the constructor (or the host's), never replaced; connected instances report isNull after
    // discard.
    const std::shared_ptr<CORE::meshStorage> meshStorage;
    const std::shared_ptr<CORE::textureStorage> textureStorage;
    const std::shared_ptr<CORE::particleSystemStorage> particleSystemStorage;
    const std::shared_ptr<CORE::fontStorage> fontStorage;
    const std::shared_ptr<CORE::renderTargetStorage> renderTargetStorage;
    // The drawing area in window pixels: left and bottom edge, width and height. Tools that relate the
    // mouse to the area subtract x and y.
    SYSTEM::field<int> x;
    SYSTEM::field<int> y;
    SYSTEM::field<int> width;
    SYSTEM::field<int> height;
    // Not owned.
    RENDERING::renderer* renderer;
    RENDERING::audioRenderer* audioRenderer;

private:
    const bool shared = false;
};

} // namespace RENDERING
} // namespace RIR
