// A drawing surface and the root of a widget tree: its render target's rectangle is its resolution; it
// draws its subtree in pixels (origin at its lower-left corner) with its own viewport, scissor, camera,
// transform, lighting, depth and material states, and its top-most widgets last. Canvases have no
// parent: the controller keeps them in its canvas list.
#pragma once

#include "engine/gui/widget.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/delegate.h"

#include <set>

namespace RIR
{
namespace GUI
{

class canvas : public widget
{
public:
    explicit canvas(SYSTEM::winBase* window);
    ~canvas() override;

    // A canvas draws in postRender.
    void render(RENDERING::renderingContext*) override {}
    void postRender(RENDERING::renderingContext* ctx) override;

    RENDERING::INSTANCING::renderTargetInstance renderTarget;
    // For a canvas drawn into a texture: maps a window mouse position to the canvas's own.
    SYSTEM::INPUT::transformMouseEventDelegate mouseTransform;

    const std::set<widget*>& getTopMost() const { return topMost; }
    const std::set<widget*>& getTopMostToErase() const { return topMostToErase; }

protected:
    friend class widget;
    friend class guiController;

    canvas();
    // Its top-most sets are left through forgetTopMost.
    const std::type_info& holdingClass() const override { return typeid(canvas); }
    void onResolutionChange();
    // Joins the top-most layer at once (and is no longer leaving it).
    void insertTopMost(widget* w);
    // Leaves the top-most layer at the end of the next drawing pass.
    void eraseTopMost(widget* w);
    // Leaves both sets at once: for a widget that is being destroyed.
    void forgetTopMost(widget* w);

    RENDERING::RENDERSTATE::viewportstate canvasViewport;
    RENDERING::cameraState canvasCamera;
    RENDERING::transformState canvasTransform;
    RENDERING::RENDERSTATE::lightingstate canvasLighting;
    RENDERING::RENDERSTATE::zbufferstate canvasDepth;
    RENDERING::RENDERSTATE::materialstate canvasMaterial;
    RENDERING::RENDERSTATE::scissorstate canvasScissor;
    std::set<widget*> topMost;
    std::set<widget*> topMostToErase;
};

} // namespace GUI
} // namespace RIR
