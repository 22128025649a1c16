#include "engine/system/memoryManagement.h"

#include <cstdlib>

namespace RIR
{
namespace SYSTEM
{

memoryManagement::~memoryManagement() = default;

void memoryManagement::freeMem(void* block)
{
    std::free(block);
}

} // namespace SYSTEM
} // namespace RIR
