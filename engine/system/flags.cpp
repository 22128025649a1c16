#include "engine/system/flags.h"

namespace RIR
{
namespace SYSTEM
{

template class flags<char>;
template class flags<short>;
template class flags<int>;
template class flags<long long>;

} // namespace SYSTEM
} // namespace RIR
