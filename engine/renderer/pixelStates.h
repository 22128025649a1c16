// Per-fragment states: alpha test, blending, the depth buffer and colour writes.
//
// Plain members are ordinary values; field members are observable: set and clone store them with
// notification, and clone reads the source's effective values (a master's value when linked by value).
#pragma once

#include "engine/renderer/renderState.h"
#include "engine/system/field.h"

#include <cstdint>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

class alphastate : public renderstate
{
public:
    enum ALPHA_FUNC : std::int32_t
    {
        AF_NEVER = 0,
        AF_LESS = 1,
        AF_EQUAL = 2,
        AF_LEQUAL = 3,
        AF_GREATER = 4,
        AF_NOTEQUAL = 5,
        AF_GEQUAL = 6,
        AF_ALWAYS = 7,
    };

    alphastate() = default;
    alphastate(bool enable, ALPHA_FUNC func, float ref);

    void set(bool enable, ALPHA_FUNC func, float ref);
    void clone(alphastate& target) const;
    RENDER_STATE renderStateId() const { return RS_ALPHA; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    bool enable = false;
    ALPHA_FUNC func = AF_ALWAYS;
    // Alpha reference value, 0 to 1.
    float ref = 0.0f;
};

class blendstate : public renderstate
{
public:
    enum SRC_BLEND : std::int32_t
    {
        SB_ZERO = 0,
        SB_ONE = 1,
        SB_DST_COLOR = 2,
        SB_ONE_MINUS_DST_COLOR = 3,
        SB_SRC_ALPHA = 4,
        SB_ONE_MINUS_SRC_ALPHA = 5,
        SB_DST_ALPHA = 6,
        SB_ONE_MINUS_DST_ALPHA = 7,
        SB_SRC_ALPHA_SATURATE = 8,
    };
    enum DST_BLEND : std::int32_t
    {
        DB_ZERO = 0,
        DB_ONE = 1,
        DB_SRC_COLOR = 2,
        DB_ONE_MINUS_SRC_COLOR = 3,
        DB_SRC_ALPHA = 4,
        DB_ONE_MINUS_SRC_ALPHA = 5,
        DB_DST_ALPHA = 6,
        DB_ONE_MINUS_DST_ALPHA = 7,
    };

    blendstate() = default;
    blendstate(bool enable, SRC_BLEND src, DST_BLEND dst);

    void set(bool enable, SRC_BLEND src, DST_BLEND dst);
    void clone(blendstate& target) const;
    RENDER_STATE renderStateId() const { return RS_BLEND; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    bool enable = false;
    SRC_BLEND src = SB_SRC_ALPHA;
    DST_BLEND dst = DB_ONE_MINUS_SRC_ALPHA;
};

class zbufferstate : public renderstate
{
public:
    // Values 2 and 3 are in the opposite order from alphastate::ALPHA_FUNC.
    enum DEPTH_FUNC : std::int32_t
    {
        DF_NEVER = 0,
        DF_LESS = 1,
        DF_LEQUAL = 2,
        DF_EQUAL = 3,
        DF_GREATER = 4,
        DF_NOTEQUAL = 5,
        DF_GEQUAL = 6,
        DF_ALWAYS = 7,
    };

    zbufferstate() = default;
    // The depth range keeps 0 to 1.
    zbufferstate(bool enable, DEPTH_FUNC func, bool writeEnable, bool clearOnApply);

    // The depth range is not touched.
    void set(bool enable, DEPTH_FUNC func, bool writeEnable, bool clearOnApply);
    // All six members, the depth range included.
    void clone(zbufferstate& target) const;
    RENDER_STATE renderStateId() const { return RS_ZBUFFER; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // Depth test.
    SYSTEM::field<bool> enable{true};
    DEPTH_FUNC func = DF_LEQUAL;
    SYSTEM::field<bool> writeEnable{true};
    // Applying the state clears the depth buffer to 1 first.
    SYSTEM::field<bool> clearOnApply{false};
    SYSTEM::field<float> depthNear{0.0f};
    SYSTEM::field<float> depthFar{1.0f};
};

class colorbufferstate : public renderstate
{
public:
    colorbufferstate() = default;
    explicit colorbufferstate(bool colorWrite);

    void set(bool colorWrite);
    void clone(colorbufferstate& target) const;
    RENDER_STATE renderStateId() const { return RS_COLOR_BUFFER; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // Writes to all four colour channels, on or off together.
    SYSTEM::field<bool> colorWrite{true};
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
