#include "engine/renderer/renderTargetInstance.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderTargetOnTexture.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

renderTargetInstance::renderTargetInstance(CORE::renderTargetStorage* storage)
    : renderTargetResourceInstance(storage)
{
    linkRectangles();
}

renderTargetInstance::renderTargetInstance() : renderTargetResourceInstance(nullptr)
{
    linkRectangles();
}

renderTargetInstance::~renderTargetInstance() = default;

void renderTargetInstance::linkRectangles()
{
    SYSTEM::field<int>* own[4] = {&x, &y, &width, &height};
    for (RENDERSTATE::stateRectangle* r : {static_cast<RENDERSTATE::stateRectangle*>(&viewport),
                                           static_cast<RENDERSTATE::stateRectangle*>(&scissor)})
        for (int i = 0; i < 4; ++i)
            (*r)[i].connect(own[i], true);
    scissor.scissorEnable.setValue(true);
}

void renderTargetInstance::set(RENDER_TARGET_TYPE type, const std::string& id, int newX, int newWidth, int newY,
                               int newHeight, const CORE::color& color, float depth, int stencil,
                               bool clearColorFlag, bool clearDepthFlag, bool clearStencilFlag, bool depthFlag,
                               bool colorFlag)
{
    targetType = type;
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
    connectToResourceStorage(id);
}

void renderTargetInstance::clone(renderTargetInstance& target) const
{
    target.targetType = targetType;
    cloneField(x, target.x);
    cloneField(width, target.width);
    cloneField(y, target.y);
    cloneField(height, target.height);
    cloneField(clearColor, target.clearColor);
    cloneField(clearDepth, target.clearDepth);
    cloneField(clearStencil, target.clearStencil);
    cloneField(clearColorBuffer, target.clearColorBuffer);
    cloneField(clearDepthBuffer, target.clearDepthBuffer);
    cloneField(clearStencilBuffer, target.clearStencilBuffer);
    cloneField(depthWrite, target.depthWrite);
    cloneField(colorWrite, target.colorWrite);
}

renderTargetOnTexture* renderTargetInstance::getRenderTargetOnTexture() const
{
    return dynamic_cast<renderTargetOnTexture*>(getSharedResource().get());
}

void renderTargetInstance::render(RENDERING::renderingContext* context)
{
    renderInSlot(context, renderStateId());
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
