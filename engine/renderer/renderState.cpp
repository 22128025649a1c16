#include "engine/renderer/renderState.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

void renderstate::renderInSlot(RENDERING::renderingContext* context, RENDER_STATE id)
{
    renderStateStack* stack = context ? context->renderStateStack.get() : nullptr;
    if (stack)
        stack->pushState(id, this, true);
    node::render(context);
    if (stack)
        stack->popState(id, true);
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
