#include "engine/renderer/sharedResource.h"

namespace RIR
{
namespace CORE
{

resourceBase::resourceBase(RENDERING::renderer* render_) : render(render_) {}

resourceBase::resourceBase() = default;

resourceBase::~resourceBase() = default;

bool resourceBase::cache()
{
    return false;
}

bool resourceBase::isCached() const
{
    return false;
}

bool resourceBase::discard()
{
    return false;
}

bool resourceBase::clear()
{
    return false;
}

} // namespace CORE
} // namespace RIR
