// Fields whose values name classes of the mesh layer (compiled once, in meshFieldTypes.cpp).
#pragma once

#include "engine/system/field.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH

namespace SYSTEM
{

#define RIR_MESH_FIELD_VALUE_TYPES(X) X(MESH::EDITING::editMeshNode*)

#define RIR_MESH_DECLARE_FIELD(T) extern template class field<T>;
RIR_MESH_FIELD_VALUE_TYPES(RIR_MESH_DECLARE_FIELD)
#undef RIR_MESH_DECLARE_FIELD

} // namespace SYSTEM
} // namespace RIR
