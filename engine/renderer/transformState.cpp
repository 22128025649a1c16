#include "engine/renderer/transformState.h"

#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"

namespace RIR
{
namespace RENDERING
{

transformState& transformState::initWorldMatrix(const MATH::matrix4<float>& m)
{
    worldMatrix.setValue(m);
    initWorld = true;
    return *this;
}

transformState transformState::operator*(const transformState& other) const
{
    transformState product(*this);
    product.worldMatrix.setValue(worldMatrix.cV() * other.worldMatrix.cV());
    return product;
}

void transformState::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    transformStack* stack = context ? context->transformStack.get() : nullptr;
    if (stack)
        stack->pushTransformState(*this, false);
    node::update(context, updateContext);
    if (stack)
        stack->popTransformState(false);
}

void transformState::render(RENDERING::renderingContext* context)
{
    transformStack* stack = context ? context->transformStack.get() : nullptr;
    if (stack)
        stack->pushTransformState(*this, true);
    node::render(context);
    if (stack)
        stack->popTransformState(true);
}

} // namespace RENDERING
} // namespace RIR
