// Name table of the engine: values by non-empty name, in insertion order, with generated unique names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class linker;
}

namespace CORE
{

// Every failed lookup answers with an empty value (null pointer, empty shared
// pointer) or the empty name instead of failing. Values are copied in: for
// shared pointers each stored value is one share, released on removal.
// Not safe for concurrent use; even getUniqueId writes.
template <class T> class storage
{
public:
    storage() = default;
    storage(const storage& other) = default;
    storage& operator=(const storage& other) = default;
    virtual ~storage() = default;

    // False for the empty name and for a name already used (the stored value stays).
    virtual bool addEntry(const std::string& name, const T& value);
    virtual bool isValid(const std::string& name) const;
    // By insertion position (0 for the first added) or by name. A failed
    // lookup gives an empty value; a write through the writable form of a
    // failed lookup reaches no entry and no later lookup.
    virtual const T& getEntry(int index) const;
    virtual T& getEntry(int index);
    virtual const T& getEntry(const std::string& name) const;
    virtual T& getEntry(const std::string& name);
    // Name at an insertion position, or "".
    virtual const std::string& getName(int index) const;
    // The first name in name order whose value equals value, or "".
    virtual const std::string& getName(const T& value) const;
    // Keeps the entry's position and its value's share count. False, changing
    // nothing, for an unknown old name, a used or empty new name, or equal names.
    virtual bool renameEntry(const std::string& oldName, const std::string& newName);
    virtual int getEntryCount() const;
    // Removes every entry; the unique-name counter goes on where it was.
    virtual void clear();
    virtual bool erase(const std::string& name);
    // "RESOURCE<n>" for the next n whose name is not a key. Nothing is
    // reserved; the text lives until the next call.
    virtual const std::string& getUniqueId();

protected:
    // Ordered by name (byte-wise).
    std::map<std::string, T> entries;
    // The same names in the order they were first added; an erased name leaves an empty place until
    // the next positional read or until the places outnumber the names (erasing stays cheap).
    mutable std::vector<std::string> names;
    // Where each name stands in names.
    mutable std::unordered_map<std::string, std::size_t> placeOf;
    mutable std::size_t emptyPlaces = 0;
    // names without empty places, placeOf to match.
    void compactNames() const;
    T nullEntry = T();
    std::string nullName;
    std::string uniqueId;
    std::int32_t uniqueIdCounter = 0;

private:
    // What the writable forms of a failed lookup hand out, emptied each time.
    T& writableNull();
    T scratchEntry = T();
};

template <class T> bool storage<T>::addEntry(const std::string& name, const T& value)
{
    if (name.empty() || entries.count(name))
        return false;
    entries.emplace(name, value);
    placeOf[name] = names.size();
    names.push_back(name);
    return true;
}

template <class T> bool storage<T>::isValid(const std::string& name) const
{
    return !name.empty() && entries.count(name) != 0;
}

template <class T> T& storage<T>::writableNull()
{
    scratchEntry = T();
    return scratchEntry;
}

template <class T> void storage<T>::compactNames() const
{
    if (emptyPlaces == 0)
        return;
    std::vector<std::string> kept;
    kept.reserve(entries.size());
    for (std::string& n : names)
        if (!n.empty())
            kept.push_back(std::move(n));
    names.swap(kept);
    placeOf.clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        placeOf[names[i]] = i;
    emptyPlaces = 0;
}

template <class T> const T& storage<T>::getEntry(int index) const
{
    compactNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        return nullEntry;
    return getEntry(names[index]);
}

template <class T> T& storage<T>::getEntry(int index)
{
    compactNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        return writableNull();
    return getEntry(names[index]);
}

template <class T> const T& storage<T>::getEntry(const std::string& name) const
{
    auto it = name.empty() ? entries.end() : entries.find(name);
    return it == entries.end() ? nullEntry : it->second;
}

template <class T> T& storage<T>::getEntry(const std::string& name)
{
    auto it = name.empty() ? entries.end() : entries.find(name);
    return it == entries.end() ? writableNull() : it->second;
}

template <class T> const std::string& storage<T>::getName(int index) const
{
    compactNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        return nullName;
    return names[index];
}

template <class T> const std::string& storage<T>::getName(const T& value) const
{
    for (const auto& e : entries)
        if (e.second == value)
            return e.first;
    return nullName;
}

template <class T> bool storage<T>::renameEntry(const std::string& oldNameArg, const std::string& newName)
{
    // A copy: the argument may be one of the names below, which the rename overwrites.
    const std::string oldName = oldNameArg;
    if (!isValid(oldName) || newName.empty() || entries.count(newName) || oldName == newName)
        return false;
    // The entry moves without passing through addEntry or erase, so a derived
    // class that replaces them does not see a rename; the value moves as it
    // is, so a shared object's count is unchanged.
    const std::size_t place = placeOf[oldName];
    names[place] = newName;
    placeOf.erase(oldName);
    placeOf[newName] = place;
    auto old = entries.find(oldName);
    entries.emplace(newName, old->second);
    old->second = T();
    entries.erase(old);
    return true;
}

template <class T> int storage<T>::getEntryCount() const
{
    return static_cast<int>(entries.size());
}

template <class T> void storage<T>::clear()
{
    // The values are released after the storage is empty, so a value whose
    // release calls back into the storage finds it consistent.
    std::map<std::string, T> removed;
    removed.swap(entries);
    names.clear();
    placeOf.clear();
    emptyPlaces = 0;
}

template <class T> bool storage<T>::erase(const std::string& nameArg)
{
    // A copy: the argument may be one of the names below, which the removal shifts.
    const std::string name = nameArg;
    if (!isValid(name))
        return false;
    auto place = placeOf.find(name);
    names[place->second].clear();
    placeOf.erase(place);
    if (++emptyPlaces > placeOf.size())
        compactNames();
    // Released after the entry is gone (see clear).
    auto entry = entries.find(name);
    [[maybe_unused]] T removed = std::move(entry->second);
    entries.erase(entry);
    return true;
}

template <class T> const std::string& storage<T>::getUniqueId()
{
    for (;;)
    {
        std::string candidate = "RESOURCE" + std::to_string(uniqueIdCounter);
        const bool taken = isValid(candidate);
        uniqueIdCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(uniqueIdCounter) + 1u);
        if (!taken)
        {
            uniqueId = std::move(candidate);
            return uniqueId;
        }
    }
}

extern template class storage<SYSTEM::linker*>;

} // namespace CORE
} // namespace RIR
