#include "app/shell/renderArchModels.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

using RIR::MESH::EDITING::editMeshNode;

namespace
{

const unsigned long SHOW_UPPER = 0, SHOW_LOWER = 1, SHOW_BOTH = 2;

void renderList(RIR::RENDERING::renderingContext* context, const std::vector<editMeshNode*>& nodes,
                const RIR::MATH::matrix4<float>& matrix, bool placed, const RIR::MATH::matrix4<float>& world)
{
    if (placed)
    {
        RIR::RENDERING::transformState state;
        state.initWorldMatrix(matrix * world);
        context->transformStack->pushTransformState(state, true);
    }
    for (editMeshNode* node : nodes)
        if (node && node->material.frontDiffuse.cV().a != 0)
            node->render(context);
    if (placed)
        context->transformStack->popTransformState(true);
}

} // namespace

void renderArchModels(RIR::RENDERING::renderingContext* context, editMeshNode* upper, editMeshNode* lower,
                      const RIR::MATH::matrix4<float>& upperMatrix, const RIR::MATH::matrix4<float>& lowerMatrix,
                      unsigned long selection, bool placed, const RIR::MATH::matrix4<float>& world)
{
    renderArchModelLists(context, std::vector<editMeshNode*>{upper}, std::vector<editMeshNode*>{lower}, upperMatrix,
                         lowerMatrix, selection, placed, world);
}

void renderArchModelLists(RIR::RENDERING::renderingContext* context, const std::vector<editMeshNode*>& upper,
                          const std::vector<editMeshNode*>& lower, const RIR::MATH::matrix4<float>& upperMatrix,
                          const RIR::MATH::matrix4<float>& lowerMatrix, unsigned long selection, bool placed,
                          const RIR::MATH::matrix4<float>& world)
{
    if (!context || !context->transformStack)
        return;
    if (selection == SHOW_UPPER || selection == SHOW_BOTH)
        renderList(context, upper, upperMatrix, placed, world);
    if (selection == SHOW_LOWER || selection == SHOW_BOTH)
        renderList(context, lower, lowerMatrix, placed, world);
}
