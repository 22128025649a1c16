#include "engine/mesh/meshFieldTypes.h"

namespace RIR
{
namespace SYSTEM
{

#define RIR_MESH_DEFINE_FIELD(T) template class field<T>;
RIR_MESH_FIELD_VALUE_TYPES(RIR_MESH_DEFINE_FIELD)
#undef RIR_MESH_DEFINE_FIELD

} // namespace SYSTEM
} // namespace RIR
