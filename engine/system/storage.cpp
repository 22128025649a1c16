#include "engine/system/storage.h"

namespace RIR
{
namespace CORE
{

template class storage<SYSTEM::linker*>;

} // namespace CORE
} // namespace RIR
