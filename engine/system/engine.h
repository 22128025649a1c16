// Computed values: a field whose value a delegate produces, lazily, from named input fields.
#pragma once

#include "engine/system/field.h"
#include "engine/system/storage.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// Pull-based and lazy: a change of any input only marks the engine dirty;
// nothing is computed and nobody is told until somebody reads it. That read
// runs computeDelegate once (it typically reads the inputs by name and stores
// the result with setValue) and then notifies the engine's own listeners and
// slaves. A field connected to an engine as a slave by value pulls the
// computed value on every read.
//
// The engine does not own its inputs, and either side may go first. Each
// input holds one change delegate of the engine; the engine keeps a share of
// it, so it can tell whether the input still holds it (a dead input released
// it), unregisters it only from inputs that do, and makes it inert when the
// entry goes, so that no input ever calls into a gone engine.
template <class T> class engine : public field<T>, public CORE::storage<linker*>
{
public:
    engine() = default;
    // Takes other's current value (a dirty other recomputes first), its
    // input table, its compute delegate (shared) and its dirty flag. The
    // copy registers on no input, so input changes do not mark it dirty.
    engine(const engine& other);
    // As the copy, on this engine: its former inputs are unregistered first,
    // the value is assigned and notified like a field's.
    engine& operator=(const engine& other);
    ~engine() override;

    // The first master's value while linked by value (nothing is computed);
    // otherwise, when dirty, recomputes and notifies first.
    const T& cV() const override;
    // Adds an input under the next free generated name ("RESOURCE0", ...).
    virtual bool addEntry(linker* const& input);
    // Marks the value for recomputation at the next read; tells nobody.
    virtual void setDirty();

    // Adds an input; false, adding nothing, for an empty or used name and for
    // an input that is not a live field. Marks the engine dirty.
    bool addEntry(const std::string& name, linker* const& input) override;
    // Removes the input and its registration; marks the engine dirty.
    bool erase(const std::string& name) override;
    // Removes every input and unregisters from each; dirty stays as it is.
    void clear() override;

    bool isDirty() const { return dirty; }

    // Recomputes the value; set by the owner, invoked without arguments. It
    // must not destroy its own engine.
    sharedPointer<delegate> computeDelegate;

protected:
    // Invokes computeDelegate, when there is one.
    void compute();

private:
    // The engine's change delegate on one input.
    struct registration
    {
        fieldBase* input;
        sharedPointer<delegate> listener;
    };

    void paramOnChangeDelegate();
    static void unregister(registration& r);
    void unregisterAll();

    std::vector<registration> registrations;
    mutable bool dirty = false;
};

template <class T>
engine<T>::engine(const engine& other)
    : field<T>(other), CORE::storage<linker*>(other), computeDelegate(other.computeDelegate),
      dirty(other.dirty)
{
}

template <class T> engine<T>& engine<T>::operator=(const engine& other)
{
    if (this == &other)
    {
        field<T>::operator=(other);
        return *this;
    }
    unregisterAll();
    field<T>::operator=(other);
    CORE::storage<linker*>::operator=(other);
    computeDelegate = other.computeDelegate;
    dirty = other.dirty;
    return *this;
}

template <class T> engine<T>::~engine()
{
    unregisterAll();
}

template <class T> const T& engine<T>::cV() const
{
    if (const field<T>* master = this->valueMaster())
        return master->cV();
    if (!dirty)
        return this->value;
    // Cleared first: a read from inside the delegate, or around a cycle of
    // engines, gets the stored value; an input change meanwhile marks the
    // engine dirty again.
    dirty = false;
    engine* self = const_cast<engine*>(this);
    self->compute();
    self->invokeDelegate();
    return this->value;
}

template <class T> bool engine<T>::addEntry(linker* const& input)
{
    const std::string name = getUniqueId();
    return addEntry(name, input);
}

template <class T> void engine<T>::setDirty()
{
    dirty = true;
}

template <class T> bool engine<T>::addEntry(const std::string& name, linker* const& input)
{
    fieldBase* f = dynamic_cast<fieldBase*>(input);
    if (!f || !CORE::storage<linker*>::addEntry(name, input))
        return false;
    registration r{
        f, sharedPointer<delegate>(new delegate(delegate::create<&engine::paramOnChangeDelegate>(this)))};
    f->registerEventOnChangeValue(r.listener);
    registrations.push_back(r);
    dirty = true;
    return true;
}

template <class T> bool engine<T>::erase(const std::string& name)
{
    if (!isValid(name))
        return false;
    // One registration of that input, a live one when there is any (a dead
    // input's address may have been taken by a new one).
    linker* const input = CORE::storage<linker*>::getEntry(name);
    auto match = registrations.end();
    for (auto it = registrations.begin(); it != registrations.end(); ++it)
        if (it->input == input && (match == registrations.end() || it->listener.getCount() > 1))
            match = it;
    if (match != registrations.end())
    {
        registration r = *match;
        registrations.erase(match);
        unregister(r);
    }
    if (!CORE::storage<linker*>::erase(name))
        return false;
    dirty = true;
    return true;
}

template <class T> void engine<T>::clear()
{
    unregisterAll();
    CORE::storage<linker*>::clear();
}

template <class T> void engine<T>::compute()
{
    // A local share: the delegate may replace computeDelegate while it runs.
    const sharedPointer<delegate> d = computeDelegate;
    if (d)
        d->invoke();
}

template <class T> void engine<T>::paramOnChangeDelegate()
{
    dirty = true;
}

template <class T> void engine<T>::unregister(registration& r)
{
    // Only a live input still holds a share besides this one: a dead input
    // released its shares when it went, and is not touched.
    if (r.listener.getCount() > 1)
        r.input->removeShare(r.listener);
    // Whoever still holds the delegate (a notification running right now)
    // can no longer reach this engine through it.
    r.listener->reset();
    r.listener.release();
}

template <class T> void engine<T>::unregisterAll()
{
    std::vector<registration> all;
    all.swap(registrations);
    for (registration& r : all)
        unregister(r);
}

#define RIR_SYSTEM_DECLARE_ENGINE(T) extern template class engine<T>;
RIR_SYSTEM_COMPUTED_VALUE_TYPES(RIR_SYSTEM_DECLARE_ENGINE)
#undef RIR_SYSTEM_DECLARE_ENGINE

} // namespace SYSTEM
} // namespace RIR
