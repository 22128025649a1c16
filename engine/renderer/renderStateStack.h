// The render-state half of a rendering context: one stack of state objects per render-state id, whose
// top is the state in force, sending states to the renderer as they are pushed and popped. State
// nodes push themselves around their children; mesh nodes and tools push states of their own around
// their drawing. Every user pops what it pushed, in reverse order.
//
//   slot 0 alpha | 1 blend | 2 cull | 3 lighting | 4 fog | 10..33 lights | 34 colour material |
//   35 material | 36 point size | 40..72 texture units | 73 colour buffer | 74 depth buffer |
//   75 viewport | 76 scissor | 77 fill mode | 79 render target | 180..185 clip planes
//
// The stack holds pointers: it never copies a pushed state and never frees one, except the default
// states it created itself, which sit at the bottom of their slots and are never popped. A render
// target goes in on 79, then its scissor on 76 and its viewport on 75, and comes out in the reverse
// order; the default render target's scissor and viewport sit above the defaults of 75 and 76 until
// clear. The default render target is the window's screen: setScreenArea gives it, and the defaults of
// 75 and 76, the window's drawing area.
#pragma once

#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/viewportStates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;

namespace INSTANCING
{
class textureInstance;
class renderTargetInstance;
} // namespace INSTANCING

namespace RENDERSTATE
{

class renderStateStack
{
public:
    static constexpr int slotCount = 256;
    static constexpr int lightCount = 24;
    static constexpr int clipPlaneCount = 6;
    static constexpr int textureUnitCount = 33;

    // Pushes the default state of every slot that has a class, sending nothing. The renderer is not
    // owned; without one nothing is ever sent.
    explicit renderStateStack(RENDERING::renderer* render);
    ~renderStateStack();
    renderStateStack(const renderStateStack&) = delete;
    renderStateStack& operator=(const renderStateStack&) = delete;

    // Pushes state onto slot id and, with apply, sends it. False when a viewport or scissor was to be
    // sent and its computed rectangle was refused (the state stays pushed, is not sent, and its
    // children draw with the rectangle in force), and when the state is not of the slot's class (it is
    // pushed but never sent). A null state or an id outside 0 to 255 is refused with false: for a null
    // state the top is pushed once more, so the matching pop still balances.
    bool pushState(renderstate::RENDER_STATE id, renderstate* state, bool apply);
    bool pushState(int id, renderstate* state, bool apply);
    // Removes the top of slot id and, with apply, sends what is on top then. A viewport or scissor is
    // sent with the rectangle computed when it was pushed (refused ones are passed over). The bottom
    // default is never removed; popping it only sends it again with apply.
    void popState(renderstate::RENDER_STATE id, bool apply);
    void popState(int id, bool apply);
    // Sends the top of slot id again (a viewport or scissor with a fresh computeSize; a texture unit
    // after caching its texture; a render target after caching it, with beginScene and, when
    // clearTarget, clear). True for ids without a class, whether or not their slot holds anything.
    bool applyCurrentState(renderstate::RENDER_STATE id, bool clearTarget);
    bool applyCurrentState(int id, bool clearTarget);

    // The state in force on each slot: the topmost entry of the slot's class.
    const alphastate& getCurrentAlphaState() const;
    const blendstate& getCurrentBlendState() const;
    const cullstate& getCurrentCullState() const;
    const lightingstate& getCurrentLightingState() const;
    const fogState& getCurrentFogState() const;
    // A light outside 0 to 23 gives a default light.
    const lightstate& getCurrentLightState(lightstate::LIGHT_SOURCE light) const;
    const colorMaterialstate& getCurrentColorMaterialState() const;
    const materialstate& getCurrentMaterialState() const;
    // A unit outside 0 to 32 gives a default texture state.
    const INSTANCING::textureInstance& getCurrentTextureState(std::int32_t unit) const;
    const INSTANCING::renderTargetInstance& getCurrentRenderTargetState() const;
    const colorbufferstate& getCurrentColorBufferState() const;
    const zbufferstate& getCurrentZbufferState() const;
    const viewportstate& getCurrentViewportState() const;
    const scissorstate& getCurrentScissorState() const;
    const wireframestate& getCurrentWireFrameState() const;
    // A plane outside 0 to 5 gives a default plane.
    const clipPlanestate& getCurrentClipPlaneState(clipPlanestate::CLIP_PLANE plane) const;

    // Entries on slot id, its default included; 0 for an id outside 0 to 255.
    std::size_t getDepth(int id) const;

    // Every slot back to its default (slots without a class to empty); nothing is sent or freed.
    void clear();

    // The window's drawing area (its bottom left corner x, y, width and height in window pixels)
    // becomes the rectangle of the default render target and of the viewport and scissor defaults, so
    // that whatever pops back to them covers the whole window; then the render target, scissor and
    // viewport in force are sent again (the target uncleared).
    void setScreenArea(int x, int y, int width, int height);

private:
    struct entry
    {
        renderstate* state;
        // A viewport or scissor whose computed rectangle was refused when it was sent.
        bool refused;
    };

    static bool isSlot(int id) { return id >= 0 && id < slotCount; }
    template <class S> const S& topOf(int id) const;
    template <class S> S& addDefault(int id);
    // Sends the state of e as slot id's class; computes viewports and scissors first when asked.
    bool send(int id, entry& e, bool compute);
    // Slot 79: the target (cached when needed, selected and cleared with apply), then its scissor and
    // viewport; popping takes them out in the reverse order and selects the target below, uncleared.
    bool pushRenderTarget(entry& e, bool apply);
    void popRenderTarget(bool apply);
    void sendRenderTarget(INSTANCING::renderTargetInstance& target, bool clearTarget);
    // The topmost viewport or scissor that was not refused.
    entry* topAccepted(int id);

    std::array<std::vector<entry>, slotCount> slots;
    // Entries of each slot that the constructor pushed and no pop removes.
    std::array<unsigned char, slotCount> floors{};
    std::vector<std::unique_ptr<renderstate>> defaults;
    // The default render target; null without defaults.
    INSTANCING::renderTargetInstance* screen = nullptr;
    RENDERING::renderer* render;
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
