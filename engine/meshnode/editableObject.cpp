#include "engine/meshnode/editableObject.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

RENDERING::transformState relativeTransform(const MATH::matrix4<float>& m)
{
    RENDERING::transformState state;
    state.world().V() = m;
    return state;
}

} // namespace

void editableObject::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    if (!context)
    {
        node::update(context, updateContext);
        return;
    }
    context->transformStack->pushTransformState(relativeTransform(transformMatrix), false);
    node::update(context, updateContext);
    context->transformStack->popTransformState(false);
    if (context->renderer)
    {
        MATH::matrix4<float> top;
        context->transformStack->getCurrentTransformState(top);
        context->renderer->setTransformState(top);
    }
}

void editableObject::render(RENDERING::renderingContext* context)
{
    renderInTransform(context);
}

void editableObject::renderInTransform(RENDERING::renderingContext* context)
{
    if (!context)
    {
        node::render(context);
        return;
    }
    context->transformStack->pushTransformState(relativeTransform(transformMatrix), true);
    node::render(context);
    context->transformStack->popTransformState(true);
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
