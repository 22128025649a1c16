#include "engine/renderer/cameraState.h"

#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace RENDERING
{

cameraState::cameraState()
{
    x.setValue(0.0f);
    y.setValue(0.0f);
    z.setValue(-3.0f);
}

cameraState& cameraState::initViewMatrix(const MATH::matrix4<float>& m)
{
    viewMatrix.setValue(m);
    initView = true;
    return *this;
}

cameraState& cameraState::initProjectionMatrix(const MATH::matrix4<float>& m)
{
    projMatrix.setValue(m);
    initProj = true;
    return *this;
}

cameraState& cameraState::initProjectionMatrix(bool perspectiveProjection, float fovDeg, float aspect,
                                               float nearZ, float farZ)
{
    perspective = perspectiveProjection;
    MATH::matrix4<float> m;
    m.setProjectionMatrix(perspectiveProjection, fovDeg, aspect, nearZ, farZ);
    return initProjectionMatrix(m);
}

cameraState cameraState::operator*(const cameraState& other) const
{
    cameraState product(*this);
    product.viewMatrix.setValue(viewMatrix.cV() * other.viewMatrix.cV());
    product.projMatrix.setValue(projMatrix.cV() * other.projMatrix.cV());
    return product;
}

void cameraState::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    cameraStack* stack = context ? context->cameraStack.get() : nullptr;
    if (stack)
        stack->pushCameraState(this, false);
    node::update(context, updateContext);
    if (stack)
        stack->popCameraState(false);
}

void cameraState::render(RENDERING::renderingContext* context)
{
    cameraStack* stack = context ? context->cameraStack.get() : nullptr;
    if (stack)
        stack->pushCameraState(this, true);
    node::render(context);
    if (stack)
        stack->popCameraState(true);
}

} // namespace RENDERING
} // namespace RIR
