#include "engine/system/engine.h"

namespace RIR
{
namespace SYSTEM
{

#define RIR_SYSTEM_DEFINE_ENGINE(T) template class engine<T>;
RIR_SYSTEM_COMPUTED_VALUE_TYPES(RIR_SYSTEM_DEFINE_ENGINE)
#undef RIR_SYSTEM_DEFINE_ENGINE

} // namespace SYSTEM
} // namespace RIR
