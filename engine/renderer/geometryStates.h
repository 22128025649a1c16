// States of the primitives themselves: face culling, the polygon fill mode, the point size and the six
// user clip planes.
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

class cullstate : public renderstate
{
public:
    // The winding of front faces; the culled face is always the back face.
    enum FRONT_FACE_MODE : std::int32_t
    {
        FF_CCW = 0,
        FF_CW = 1,
    };

    cullstate() = default;
    cullstate(bool enable, FRONT_FACE_MODE frontFace);

    void set(bool enable, FRONT_FACE_MODE frontFace);
    void clone(cullstate& target) const;
    RENDER_STATE renderStateId() const { return RS_CULL; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    SYSTEM::field<bool> enable{false};
    FRONT_FACE_MODE frontFace = FF_CCW;
};

class wireframestate : public renderstate
{
public:
    enum FILL_MODE : std::int32_t
    {
        FILL_FACES = 0,
        FILL_LINES = 1,
        FILL_POINTS = 2,
    };

    wireframestate() = default;
    explicit wireframestate(FILL_MODE mode);

    void set(FILL_MODE mode);
    void clone(wireframestate& target) const;
    RENDER_STATE renderStateId() const { return RS_WIREFRAME; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    FILL_MODE mode = FILL_FACES;
};

class pointSizestate : public renderstate
{
public:
    pointSizestate() = default;
    explicit pointSizestate(float size);

    void set(float size);
    void clone(pointSizestate& target) const;
    RENDER_STATE renderStateId() const { return RS_POINT_SIZE; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // In pixels.
    SYSTEM::field<float> size{1.0f};
};

// Keeps the side of the plane a*x + b*y + c*z + d >= 0.
class clipPlanestate : public renderstate
{
public:
    enum CLIP_PLANE : std::int32_t
    {
        CP_PLANE0 = 0,
        CP_PLANE1 = 1,
        CP_PLANE2 = 2,
        CP_PLANE3 = 3,
        CP_PLANE4 = 4,
        CP_PLANE5 = 5,
    };

    clipPlanestate() = default;
    clipPlanestate(bool enable, CLIP_PLANE plane, float a, float b, float c, float d);

    void set(bool enable, CLIP_PLANE plane, float a, float b, float c, float d);
    void clone(clipPlanestate& target) const;
    // RS_CLIP_PLANE plus the plane index.
    RENDER_STATE renderStateId() const { return slotInRange(RS_CLIP_PLANE, std::uint32_t(plane)); }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    SYSTEM::field<bool> enable{false};
    CLIP_PLANE plane = CP_PLANE0;
    SYSTEM::field<float> a{0.0f};
    SYSTEM::field<float> b{0.0f};
    SYSTEM::field<float> c{0.0f};
    SYSTEM::field<float> d{0.0f};
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
