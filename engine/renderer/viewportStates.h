// The viewport and the scissor rectangle. Each holds a defined rectangle (x, y, width, height in
// window pixels, y from the bottom) and the computed rectangle that the renderer applies, derived by
// computeSize from the defined one, optionally clipped to the rectangle currently in force.
//
// Field members are observable: set, clone and computeSize store them with notification, and read
// the effective values (a master's value when linked by value).
#pragma once

#include "engine/math/point4.h"
#include "engine/renderer/renderState.h"
#include "engine/system/field.h"

#include <cstdint>

namespace RIR
{
namespace RENDERING
{
class renderer;

namespace RENDERSTATE
{
class renderStateStack;

// The eight rectangle members shared by the viewport and the scissor.
class stateRectangle
{
public:
    // 0 to 3 the defined x, y, width, height; 4 to 7 the computed ones. i is not checked.
    SYSTEM::field<int>& operator[](int i) { return this->*members[i]; }
    const SYSTEM::field<int>& operator[](int i) const { return this->*members[i]; }

    SYSTEM::field<int> rectX{0};
    SYSTEM::field<int> rectY{0};
    SYSTEM::field<int> rectWidth{320};
    SYSTEM::field<int> rectHeight{240};
    SYSTEM::field<int> pixelX{0};
    SYSTEM::field<int> pixelY{0};
    SYSTEM::field<int> pixelWidth{320};
    SYSTEM::field<int> pixelHeight{240};

protected:
    stateRectangle() = default;
    stateRectangle(const stateRectangle& other) = default;
    stateRectangle& operator=(const stateRectangle& other) = default;
    ~stateRectangle() = default;

    // Stores the four values as the defined and as the computed rectangle.
    void setRectangle(int x, int y, int width, int height);
    void cloneRectangle(stateRectangle& target) const;

private:
    static SYSTEM::field<int> stateRectangle::*const members[8];
};

class viewportstate : public renderstate, public stateRectangle
{
public:
    enum VIEWPORT_TYPE : std::int32_t
    {
        // The defined rectangle.
        VIEWPORT_AS_DEFINED = 0,
        // Any other value: a box of the defined width and 9/16 of it in height, centred vertically.
        VIEWPORT_16_9 = 1,
    };

    viewportstate() = default;
    viewportstate(int x, int y, int width, int height, bool clipToParent, VIEWPORT_TYPE viewportType);

    void set(int x, int y, int width, int height, bool clipToParent, VIEWPORT_TYPE viewportType);
    void clone(viewportstate& target) const;
    RENDER_STATE renderStateId() const { return RS_VIEWPORT; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // Computed width over computed height.
    float getAspectRatio() const;

    // Derives the computed rectangle from the defined one and the type; with clipToParent it is then
    // clipped to parent's computed rectangle. False when the rectangle starts right of or above the
    // parent's, or when its width or height comes out negative (that size is then stored as 0): such a
    // viewport is not applied and the parent's stays in force. A rectangle that touches the parent's
    // right or top edge is kept with size 0.
    bool computeSize(const viewportstate& parent);

    SYSTEM::field<bool> clipToParent{false};
    VIEWPORT_TYPE viewportType = VIEWPORT_AS_DEFINED;

private:
    friend class renderStateStack;
    // The form above with the renderer's current viewport as the parent.
    bool computeSize(const renderer& render);
};

class scissorstate : public renderstate, public stateRectangle
{
public:
    scissorstate() = default;
    scissorstate(int x, int y, int width, int height, bool scissorEnable, bool clipToParent);

    void set(int x, int y, int width, int height, bool scissorEnable, bool clipToParent);
    void clone(scissorstate& target) const;
    RENDER_STATE renderStateId() const { return RS_SCISSOR; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // The defined x, y, width, height.
    void toPoint4i(MATH::point4<int>& out) const;

    // The computed rectangle is the defined one moved to x, y >= 0 (its size is kept); with
    // clipToParent it is then clipped to parent's computed rectangle and moved again. False when the
    // width or height comes out negative (stored as 0) or the rectangle starts right of or above the
    // parent's: such a scissor is not applied and the parent's stays in force.
    bool computeSize(const scissorstate& parent);

    SYSTEM::field<bool> clipToParent{false};
    SYSTEM::field<bool> scissorEnable{false};

private:
    friend class renderStateStack;
    // The form above with the renderer's current scissor as the parent.
    bool computeSize(const renderer& render);
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
