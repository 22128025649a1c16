// Frees blocks that the engine library handed out from malloc, on the library's own heap.
#pragma once

namespace RIR
{
namespace SYSTEM
{

class memoryManagement
{
public:
    virtual ~memoryManagement();
    // A null block is ignored.
    static void freeMem(void* block);
};

} // namespace SYSTEM
} // namespace RIR
