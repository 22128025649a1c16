// The drawing every ortho view shares: the upper and the lower arch, each under its own placement
// (the open-mouth transforms), of which the arch selection shows one or both.
#pragma once

#include "engine/math/matrix4.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderingContext;
}
} // namespace RIR

// renderArchModelLists with one node per arch; a null node draws nothing.
void renderArchModels(RIR::RENDERING::renderingContext* context, RIR::MESH::EDITING::editMeshNode* upper,
                      RIR::MESH::EDITING::editMeshNode* lower, const RIR::MATH::matrix4<float>& upperMatrix,
                      const RIR::MATH::matrix4<float>& lowerMatrix, unsigned long selection, bool placed,
                      const RIR::MATH::matrix4<float>& world);

// Selection 0 draws the upper list, 1 the lower, 2 both, any other value nothing. With placed, each
// list draws under its matrix times world; without, under whatever the context's stack holds. A node
// whose material is fully transparent (front diffuse alpha 0) is skipped, as are null entries.
void renderArchModelLists(RIR::RENDERING::renderingContext* context,
                          const std::vector<RIR::MESH::EDITING::editMeshNode*>& upper,
                          const std::vector<RIR::MESH::EDITING::editMeshNode*>& lower,
                          const RIR::MATH::matrix4<float>& upperMatrix, const RIR::MATH::matrix4<float>& lowerMatrix,
                          unsigned long selection, bool placed, const RIR::MATH::matrix4<float>& world);
