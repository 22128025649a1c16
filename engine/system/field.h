// Observable values: a value that tells its listeners, and then its slaves, every time it is set.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/linker.h"
#include "engine/system/sharedPointer.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

template <class T> class engine;

// The part of every field that does not depend on the value type: the change
// delegates, the notification switch and the notification cascade, through
// which slaves of any value type are told.
//
// Notification is synchronous and re-entrant. A change delegate may register
// or remove change delegates, connect or disconnect slaves, or destroy slaves
// while a notification runs: delegates registered and slaves connected
// meanwhile are first told by the next notification, delegates removed and
// slaves disconnected or destroyed before their turn are not told any more.
class fieldBase : public linker
{
public:
    ~fieldBase() override;

    // Appends a share of d; a delegate registered twice runs twice per
    // notification. An empty pointer is not registered.
    virtual void registerEventOnChangeValue(const sharedPointer<delegate>& d);
    // Drops the first registration whose delegate equals d (same kind and
    // binding, delegate::equals); nothing when there is none.
    virtual void removeEventOnChangeValue(const sharedPointer<delegate>& d);

    // A notification without a change, for owners that wrote through V().
    void touch();
    // On at construction. While off, setting the field tells nobody: neither
    // its change delegates nor its slaves, so a cascade stops here.
    void setNotificationEnabled(bool enabled);
    bool isNotificationEnabled() const;
    int getChangeDelegatesCount() const;

protected:
    fieldBase() = default;
    fieldBase(linker* master, bool byValue);
    // Links, flags and listeners are never copied.
    fieldBase(const fieldBase&);
    fieldBase& operator=(const fieldBase&) = delete;

    // Unless notification is off: the change delegates front to back, then
    // every slave front to back, each doing the same.
    virtual void invokeDelegate();

    bool notificationEnabled = true;

private:
    template <class> friend class engine;

    using delegateList = std::vector<sharedPointer<delegate>>;

    // Drops the registration that holds this very delegate object.
    void removeShare(const sharedPointer<delegate>& d);
    void dropEntry(delegateList::iterator entry);
    void notifySlaves(const bool& destroyed);

    delegateList changeDelegates;
    // Nested notifications of this field in progress. While one runs, removed
    // entries are only emptied, so the walk's positions stay valid; the empty
    // entries go when the outermost walk ends.
    int walks = 0;
    bool emptiedEntries = false;
    // Set by the destructor, so that the innermost running walk stops.
    bool* destroyedDuringWalk = nullptr;
};

// An observable value of type T. Two things travel along the links, and they
// are separate: notification goes from a master to its slaves (no value is
// copied), and a slave whose linkValue flag is on reads its value from its
// first master (recursively) while its own stored value stays hidden.
template <class T> class field : public fieldBase
{
public:
    using valueType = T;

    // Scalars, pointers and vectors start zeroed; every other type as its
    // default constructor leaves it (identity matrices, empty volumes, ...).
    field() : value() {}
    field(const T& v) : value(v) {}
    // Stores v, then connects to master (a null master leaves it unconnected).
    field(const T& v, linker* master, bool byValue) : value(v) { connectTo(master, byValue); }
    field(linker* master, bool byValue) : fieldBase(master, byValue), value() {}
    // An unconnected field with default flags and no listeners, holding
    // other's current value.
    field(const field& other) : fieldBase(), value(other.cV()) {}
    ~field() override = default;

    // A copy of cV().
    virtual operator T() const { return cV(); }
    // The first master's value while linked by value, else the own value.
    virtual const T& cV() const;
    // The own stored value, whatever the links; writing through it tells
    // nobody (see touch).
    virtual T& V() { return value; }
    // Stores source's current value, then notifies; returns this field.
    virtual field& setValue(const field& source);
    // Stores v without comparing it with the old value, then notifies.
    virtual field& setValue(const T& v);

    // The setValue forms: links, flags, listeners and the notification switch
    // of this field stay as they are.
    field& operator=(const field& source) { return setValue(source); }
    field& operator=(const T& v) { return setValue(v); }

protected:
    // The master the value is read from: the first master while linkValue is
    // on, when it holds the same value type; otherwise null.
    const field* valueMaster() const;

    T value;
};

template <class T> const field<T>* field<T>::valueMaster() const
{
    if (!linkValue || masters.empty())
        return nullptr;
    return dynamic_cast<const field*>(masters.front());
}

template <class T> const T& field<T>::cV() const
{
    if (const field* master = valueMaster())
        return master->cV();
    return value;
}

template <class T> field<T>& field<T>::setValue(const field& source)
{
    value = source.cV();
    invokeDelegate();
    return *this;
}

template <class T> field<T>& field<T>::setValue(const T& v)
{
    value = v;
    invokeDelegate();
    return *this;
}

} // namespace SYSTEM
} // namespace RIR

// The value types every deliverable shares (compiled once, in field.cpp).
#include "engine/core/color.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/orientedBox3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "engine/system/flags.h"

namespace RIR
{
namespace SYSTEM
{

// The value types of computed values, in one list for every instantiation;
// fields take one more. Fields of classes above this folder are instantiated
// beside those classes (engine/mesh/meshFieldTypes.h).
// clang-format off
#define RIR_SYSTEM_COMPUTED_VALUE_TYPES(X)                                                              \
    X(char) X(unsigned char) X(bool) X(short) X(unsigned short) X(int) X(unsigned int)                  \
    X(unsigned long) X(float) X(double)                                                                 \
    X(MATH::point2<float>) X(MATH::point2<double>) X(MATH::point2<int>)                                 \
    X(MATH::point3<float>) X(MATH::point3<double>) X(MATH::point3<int>)                                 \
    X(MATH::point4<float>) X(MATH::point4<double>) X(MATH::point4<int>)                                 \
    X(MATH::matrix3<float>) X(MATH::matrix3<double>) X(MATH::matrix4<float>) X(MATH::matrix4<double>)   \
    X(MATH::axisAlignedBox3<float>) X(MATH::axisAlignedBox3<double>)                                    \
    X(MATH::orientedBox3<float>) X(MATH::orientedBox3<double>)                                          \
    X(MATH::sphere3<float>) X(MATH::sphere3<double>)                                                    \
    X(std::string) X(CORE::color)
#define RIR_SYSTEM_FIELD_VALUE_TYPES(X)                                                                 \
    RIR_SYSTEM_COMPUTED_VALUE_TYPES(X) X(flags<int>)
// clang-format on

#define RIR_SYSTEM_DECLARE_FIELD(T) extern template class field<T>;
RIR_SYSTEM_FIELD_VALUE_TYPES(RIR_SYSTEM_DECLARE_FIELD)
#undef RIR_SYSTEM_DECLARE_FIELD

} // namespace SYSTEM
} // namespace RIR
