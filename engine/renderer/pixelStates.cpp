#include "engine/renderer/pixelStates.h"

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

alphastate::alphastate(bool enable_, ALPHA_FUNC func_, float ref_)
{
    set(enable_, func_, ref_);
}

void alphastate::set(bool enable_, ALPHA_FUNC func_, float ref_)
{
    enable = enable_;
    func = func_;
    ref = ref_;
}

void alphastate::clone(alphastate& target) const
{
    target.set(enable, func, ref);
}

blendstate::blendstate(bool enable_, SRC_BLEND src_, DST_BLEND dst_)
{
    set(enable_, src_, dst_);
}

void blendstate::set(bool enable_, SRC_BLEND src_, DST_BLEND dst_)
{
    enable = enable_;
    src = src_;
    dst = dst_;
}

void blendstate::clone(blendstate& target) const
{
    target.set(enable, src, dst);
}

zbufferstate::zbufferstate(bool enable_, DEPTH_FUNC func_, bool writeEnable_, bool clearOnApply_)
{
    set(enable_, func_, writeEnable_, clearOnApply_);
}

void zbufferstate::set(bool enable_, DEPTH_FUNC func_, bool writeEnable_, bool clearOnApply_)
{
    enable.setValue(enable_);
    func = func_;
    writeEnable.setValue(writeEnable_);
    clearOnApply.setValue(clearOnApply_);
}

void zbufferstate::clone(zbufferstate& target) const
{
    cloneField(enable, target.enable);
    target.func = func;
    cloneField(writeEnable, target.writeEnable);
    cloneField(clearOnApply, target.clearOnApply);
    cloneField(depthNear, target.depthNear);
    cloneField(depthFar, target.depthFar);
}

colorbufferstate::colorbufferstate(bool colorWrite_)
{
    set(colorWrite_);
}

void colorbufferstate::set(bool colorWrite_)
{
    colorWrite.setValue(colorWrite_);
}

void colorbufferstate::clone(colorbufferstate& target) const
{
    cloneField(colorWrite, target.colorWrite);
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
