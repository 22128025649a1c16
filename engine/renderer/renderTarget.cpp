#include "engine/renderer/renderTarget.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

void renderTargetInstance::set(RENDER_TARGET_TYPE type, const std::string& id, int newX, int newWidth, int newY,
                               int newHeight, const CORE::color& color, float depth, int stencil,
                               bool clearColorFlag, bool clearDepthFlag, bool clearStencilFlag, bool depthFlag,
                               bool colorFlag)
{
    targetType = type;
    resourceId = id;
    x.setValue(newX);
    width.setValue(newWidth);
    y.setValue(newY);
    height.setValue(newHeight);
    clearColor.setValue(color);
    clearDepth.setValue(depth);
    clearStencil.setValue(stencil);
    clearColorBuffer.setValue(clearColorFlag);
    clearDepthBuffer.setValue(clearDepthFlag);
    clearStencilBuffer.setValue(clearStencilFlag);
    depthWrite.setValue(depthFlag);
    colorWrite.setValue(colorFlag);
}

void renderTargetInstance::clone(renderTargetInstance& target) const
{
    target.set(targetType, resourceId, x.cV(), width.cV(), y.cV(), height.cV(), clearColor.cV(), clearDepth.cV(),
               clearStencil.cV(), clearColorBuffer.cV(), clearDepthBuffer.cV(), clearStencilBuffer.cV(),
               depthWrite.cV(), colorWrite.cV());
    target.onTexture = onTexture;
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
