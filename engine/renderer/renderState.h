// Base of the fixed-function drawing states. Every state is a value object and a scene-graph node at
// once: in a graph it is pushed onto the rendering context's render-state stack around its children,
// and application code also hands states straight to the renderer. Enumerations store the engine's own
// small values; renderStateGL.h maps them to OpenGL's constants.
//
// State families: pixelStates.h (alpha test, blending, depth and colour buffer), geometryStates.h
// (culling, fill mode, point size, clip planes), lightingStates.h (lighting, lights, colour material,
// materials, fog), viewportStates.h (viewport and scissor).
#pragma once

#include "engine/renderer/node.h"
#include "engine/system/field.h"

#include <cstdint>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

class renderstate : public SG::node
{
public:
    // The slot of the render-state stack that a state occupies. Lights, texture units and clip planes
    // occupy the first slot of their range plus their index.
    enum RENDER_STATE : std::int32_t
    {
        RS_ALPHA = 0,
        RS_BLEND = 1,
        RS_CULL = 2,
        RS_LIGHTING = 3,
        RS_FOG = 4,
        RS_LIGHT = 10,
        RS_COLOR_MATERIAL = 34,
        RS_MATERIAL = 35,
        RS_POINT_SIZE = 36,
        RS_TEXTURE = 40,
        RS_COLOR_BUFFER = 73,
        RS_ZBUFFER = 74,
        RS_VIEWPORT = 75,
        RS_SCISSOR = 76,
        RS_WIREFRAME = 77,
        RS_RENDER_TARGET = 79,
        RS_CLIP_PLANE = 180,
    };

    ~renderstate() override = default;

protected:
    // What rendering a state node is: the state is pushed on slot id and sent, the node's callback
    // and enabled children run, and the state is popped again, sending the one now on top. A
    // viewport or scissor refused when pushed is not sent, so the children draw with the one in force.
    void renderInSlot(RENDERING::renderingContext* context, RENDER_STATE id);

    // The slot first + index of a state in a range (lights, texture units, clip planes); wraps instead
    // of overflowing for an index out of range.
    static RENDER_STATE slotInRange(RENDER_STATE first, std::uint32_t index)
    {
        return static_cast<RENDER_STATE>(static_cast<std::uint32_t>(first) + index);
    }
    // What clone does with a property: the target's own value becomes the source's effective value,
    // with notification.
    template <class T> static void cloneField(const SYSTEM::field<T>& source, SYSTEM::field<T>& target)
    {
        target.setValue(source.cV());
    }

    renderstate() = default;
    renderstate(const renderstate& other) = default;
    renderstate& operator=(const renderstate& other) = default;
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
