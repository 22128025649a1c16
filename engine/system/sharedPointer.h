// Non-intrusive reference-counted owning pointer with a separate count block.
#pragma once

#include <cstdint>

namespace RIR
{
namespace SYSTEM
{

// Deletes the object with delete, so its own virtual destructor runs.
template <class T> struct default_deleter
{
    void operator()(T* p) const { delete p; }
};

// Object and count block are both set or both null. The count is a plain
// integer: a shared object and all pointers to it are used by one thread at a
// time; hand a copy to another thread before that thread starts.
template <class T, class D = default_deleter<T>> class sharedPointer
{
public:
    class ref_info
    {
    public:
        virtual ~ref_info() {}
        std::int32_t count = 1;
    };

    sharedPointer() = default;
    // Takes p over with a new count of 1; null gives an empty pointer.
    explicit sharedPointer(T* p) { attach(p); }
    sharedPointer(const sharedPointer& other) { share(other); }
    sharedPointer& operator=(const sharedPointer& other)
    {
        if (this != &other)
            share(other);
        return *this;
    }
    virtual ~sharedPointer() { release(); }

    // Becomes one more share of other's object, giving up the share held
    // before. The new share is taken first, so other may be owned by the
    // object this pointer releases.
    virtual void share(const sharedPointer& other)
    {
        if (this == &other)
            return;
        T* o = other.object;
        ref_info* r = other.refInfo;
        if (r)
            ++r->count;
        release();
        object = o;
        refInfo = r;
    }
    // Takes p over with a new count block, giving up the share held before.
    // Null, or the object already held, changes nothing.
    virtual void attach(T* p)
    {
        if (!p || p == object)
            return;
        ref_info* r = new ref_info;
        release();
        object = p;
        refInfo = r;
    }
    // Drops this share; the last share deletes the object and the count block.
    // This pointer is empty afterwards.
    virtual void release()
    {
        if (!refInfo)
            return;
        T* o = object;
        ref_info* r = refInfo;
        object = nullptr;
        refInfo = nullptr;
        if (--r->count < 1)
        {
            if (o)
                D()(o);
            delete r;
        }
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    bool isNull() const { return object == nullptr; }
    explicit operator bool() const { return object != nullptr; }
    // Number of pointers sharing the object; 0 when empty.
    int getCount() const { return refInfo ? refInfo->count : 0; }

    // Equal when holding the same object with the same count block.
    bool operator==(const sharedPointer& o) const { return object == o.object && refInfo == o.refInfo; }
    bool operator!=(const sharedPointer& o) const { return !(*this == o); }

private:
    T* object = nullptr;
    ref_info* refInfo = nullptr;
};

} // namespace SYSTEM
} // namespace RIR
