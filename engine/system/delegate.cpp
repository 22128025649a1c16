#include "engine/system/delegate.h"

namespace RIR
{
namespace SYSTEM
{

void delegate::reset()
{
    object = nullptr;
    method = nullptr;
}

bool delegate::equals(const delegate& other) const
{
    // A derived kind leaves this pair empty, so the kinds must match too.
    return typeid(*this) == typeid(other) && object == other.object && method == other.method;
}

void delegate::call(const void* a0, const void* a1, const void* a2, const void* a3, const void* a4)
{
    if (object)
        method(object, const_cast<void*>(a0), const_cast<void*>(a1), const_cast<void*>(a2),
               const_cast<void*>(a3), const_cast<void*>(a4));
}

void delegate::invoke(const void* a0, const void* a1, const void* a2, const void* a3, const void* a4)
{
    call(a0, a1, a2, a3, a4);
}

void delegate::invoke(const void* a0, const void* a1, const void* a2, const void* a3)
{
    call(a0, a1, a2, a3, nullptr);
}

void delegate::invoke(const void* a0, const void* a1, const void* a2)
{
    call(a0, a1, a2, nullptr, nullptr);
}

void delegate::invoke(const void* a0, const void* a1)
{
    call(a0, a1, nullptr, nullptr, nullptr);
}

void delegate::invoke(const void* a0)
{
    call(a0, nullptr, nullptr, nullptr, nullptr);
}

void delegate::invoke()
{
    call(nullptr, nullptr, nullptr, nullptr, nullptr);
}

delegate::~delegate() = default;

} // namespace SYSTEM
} // namespace RIR
