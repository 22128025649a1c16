#include "engine/system/field.h"

#include <algorithm>

namespace RIR
{
namespace SYSTEM
{

fieldBase::fieldBase(linker* master, bool byValue) : linker(master, byValue) {}

fieldBase::fieldBase(const fieldBase&) : linker() {}

fieldBase::~fieldBase()
{
    if (destroyedDuringWalk)
        *destroyedDuringWalk = true;
}

void fieldBase::registerEventOnChangeValue(const sharedPointer<delegate>& d)
{
    if (d)
        changeDelegates.push_back(d);
}

void fieldBase::removeEventOnChangeValue(const sharedPointer<delegate>& d)
{
    if (!d)
        return;
    auto entry = std::find_if(changeDelegates.begin(), changeDelegates.end(),
                              [&d](const sharedPointer<delegate>& e) { return e && e->equals(*d); });
    if (entry != changeDelegates.end())
        dropEntry(entry);
}

void fieldBase::removeShare(const sharedPointer<delegate>& d)
{
    if (!d)
        return;
    auto entry = std::find_if(changeDelegates.begin(), changeDelegates.end(),
                              [&d](const sharedPointer<delegate>& e) { return e.get() == d.get(); });
    if (entry != changeDelegates.end())
        dropEntry(entry);
}

void fieldBase::dropEntry(delegateList::iterator entry)
{
    if (walks > 0)
    {
        entry->release();
        emptiedEntries = true;
    }
    else
        changeDelegates.erase(entry);
}

void fieldBase::touch()
{
    invokeDelegate();
}

void fieldBase::setNotificationEnabled(bool enabled)
{
    notificationEnabled = enabled;
}

bool fieldBase::isNotificationEnabled() const
{
    return notificationEnabled;
}

int fieldBase::getChangeDelegatesCount() const
{
    return static_cast<int>(std::count_if(changeDelegates.begin(), changeDelegates.end(),
                                          [](const sharedPointer<delegate>& e) { return !e.isNull(); }));
}

void fieldBase::invokeDelegate()
{
    if (!notificationEnabled)
        return;
    bool destroyed = false;
    bool* const outer = destroyedDuringWalk;
    destroyedDuringWalk = &destroyed;
    ++walks;

    // Delegates registered from here on wait for the next notification.
    const size_t count = changeDelegates.size();
    for (size_t i = 0; i < count && !destroyed; ++i)
    {
        // The local share keeps the delegate alive even if it removes itself.
        const sharedPointer<delegate> d = changeDelegates[i];
        if (d)
            d->invoke();
    }
    if (!destroyed)
        notifySlaves(destroyed);

    if (destroyed)
    {
        // Nothing of this field may be touched any more; tell the walk outside.
        if (outer)
            *outer = true;
        return;
    }
    destroyedDuringWalk = outer;
    if (--walks == 0 && emptiedEntries)
    {
        changeDelegates.erase(std::remove_if(changeDelegates.begin(), changeDelegates.end(),
                                             [](const sharedPointer<delegate>& e) { return e.isNull(); }),
                              changeDelegates.end());
        emptiedEntries = false;
    }
}

void fieldBase::notifySlaves(const bool& destroyed)
{
    // Any slave may be disconnected or destroyed by a delegate before its turn,
    // and a new one made at its address; only the slaves listed now are told.
    forEachSlaveListedNow(
        [&destroyed](linker* s)
        {
            if (fieldBase* f = dynamic_cast<fieldBase*>(s))
                f->invokeDelegate();
            return !destroyed;
        });
}

#define RIR_SYSTEM_DEFINE_FIELD(T) template class field<T>;
RIR_SYSTEM_FIELD_VALUE_TYPES(RIR_SYSTEM_DEFINE_FIELD)
#undef RIR_SYSTEM_DEFINE_FIELD

} // namespace SYSTEM
} // namespace RIR
