#include "app/setup/setupRendering.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

void renderAt(RIR::RENDERING::renderingContext* context, RIR::MESH::EDITING::editMeshNode* node,
              const RIR::MATH::matrix4<float>& world, const RIR::MATH::matrix4<float>& placement)
{
    RIR::RENDERING::transformState state;
    state.initWorldMatrix(world);
    context->transformStack->pushTransformState(state, true);
    node->setTransformMatrix(placement);
    node->render(context);
    context->transformStack->popTransformState(true);
}
