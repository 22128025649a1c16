// Drawing one mesh of the set-up's scenes: the world transform pushed for the node, which carries its own
// placement.
#pragma once

#include "engine/math/matrix4.h"

namespace RIR
{
namespace RENDERING
{
class renderingContext;
}
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

void renderAt(RIR::RENDERING::renderingContext* context, RIR::MESH::EDITING::editMeshNode* node,
              const RIR::MATH::matrix4<float>& world, const RIR::MATH::matrix4<float>& placement);
