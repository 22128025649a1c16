// One slot of storage in which a test ends an object and builds the next one, so that the new object
// has the old one's address in every build (a heap may or may not hand a freed block back at once).
#pragma once

#include <new>
#include <utility>

namespace roveze_test
{

template <class T> class reusedSlot
{
public:
    reusedSlot() = default;
    reusedSlot(const reusedSlot&) = delete;
    reusedSlot& operator=(const reusedSlot&) = delete;
    ~reusedSlot() { destroy(); }

    // Ends the object held, if any, then builds a new one in the same storage.
    template <class... A> T* make(A&&... arguments)
    {
        destroy();
        object = new (storage) T(std::forward<A>(arguments)...);
        return object;
    }
    void destroy()
    {
        if (object)
            object->~T();
        object = nullptr;
    }
    T* get() const { return object; }
    const void* address() const { return storage; }

private:
    alignas(T) unsigned char storage[sizeof(T)];
    T* object = nullptr;
};

} // namespace roveze_test
