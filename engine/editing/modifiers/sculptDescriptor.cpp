#include "engine/editing/modifiers/sculptDescriptor.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

sculptDescriptor::sculptDescriptor()
{
    stack.maxBytes = 0x4000000u;
}

namespace
{
template <class T> void release(std::vector<T>& list)
{
    std::vector<T>().swap(list);
}
} // namespace

void sculptDescriptor::clear()
{
    stack.clear();
    release(references);
    release(targets);
    release(mirrors);
    release(directions);
    release(lockedVertices);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
