#include "engine/renderer/geometryStates.h"

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

cullstate::cullstate(bool enable_, FRONT_FACE_MODE frontFace_)
{
    set(enable_, frontFace_);
}

void cullstate::set(bool enable_, FRONT_FACE_MODE frontFace_)
{
    enable.setValue(enable_);
    frontFace = frontFace_;
}

void cullstate::clone(cullstate& target) const
{
    cloneField(enable, target.enable);
    target.frontFace = frontFace;
}

wireframestate::wireframestate(FILL_MODE mode_)
{
    set(mode_);
}

void wireframestate::set(FILL_MODE mode_)
{
    mode = mode_;
}

void wireframestate::clone(wireframestate& target) const
{
    target.mode = mode;
}

pointSizestate::pointSizestate(float size_)
{
    set(size_);
}

void pointSizestate::set(float size_)
{
    size.setValue(size_);
}

void pointSizestate::clone(pointSizestate& target) const
{
    cloneField(size, target.size);
}

clipPlanestate::clipPlanestate(bool enable_, CLIP_PLANE plane_, float a_, float b_, float c_, float d_)
{
    set(enable_, plane_, a_, b_, c_, d_);
}

void clipPlanestate::set(bool enable_, CLIP_PLANE plane_, float a_, float b_, float c_, float d_)
{
    enable.setValue(enable_);
    plane = plane_;
    a.setValue(a_);
    b.setValue(b_);
    c.setValue(c_);
    d.setValue(d_);
}

void clipPlanestate::clone(clipPlanestate& target) const
{
    cloneField(enable, target.enable);
    target.plane = plane;
    cloneField(a, target.a);
    cloneField(b, target.b);
    cloneField(c, target.c);
    cloneField(d, target.d);
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
