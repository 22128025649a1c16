#include "engine/system/linkList.h"

#include "engine/system/linker.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// Up to this length a scan costs no more than the index would.
const std::size_t SHORT_LIST = 16;

} // namespace

bool linkList::contains(const linker* item) const
{
    if (indexed)
        return index.count(item) != 0;
    return std::find(entries.begin(), entries.end(), item) != entries.end();
}

int linkList::indexOf(const linker* item) const
{
    if (!contains(item))
        return -1;
    int i = 0;
    for (const linker* l : entries)
    {
        if (l == item)
            return i;
        ++i;
    }
    return -1;
}

linker* linkList::at(int i) const
{
    const int count = static_cast<int>(entries.size());
    if (i < 0 || i >= count)
        return nullptr;
    // Step from whichever is nearest: the front, the back or the entry read last.
    int from = 0;
    const_iterator it = entries.begin();
    if (count - 1 - i < i)
    {
        from = count - 1;
        it = std::prev(entries.end());
    }
    if (cursorIndex >= 0 && std::abs(i - cursorIndex) < std::abs(i - from))
    {
        from = cursorIndex;
        it = cursor;
    }
    std::advance(it, i - from);
    cursor = it;
    cursorIndex = i;
    return *it;
}

linkList::entryList::iterator linkList::find(const linker* item)
{
    if (!indexed)
        return std::find(entries.begin(), entries.end(), item);
    const auto found = index.find(item);
    return found == index.end() ? entries.end() : found->second.entry;
}

void linkList::refindFirst(firstEntry& first, const linker* item)
{
    first.entry = std::find(entries.begin(), entries.end(), item);
}

linkList::entryList::iterator linkList::insertAt(entryList::iterator at, linker* item)
{
    cursorIndex = -1;
    const auto made = entries.insert(at, item);
    if (!indexed)
    {
        buildIndexWhenLong();
        return made;
    }
    const auto slot = index.try_emplace(item, firstEntry{made, 0}).first;
    // A repeated entry placed anywhere but at the end may come before the first one.
    if (++slot->second.count > 1 && at != entries.end())
        refindFirst(slot->second, item);
    return made;
}

void linkList::buildIndexWhenLong()
{
    if (indexed || entries.size() <= SHORT_LIST)
        return;
    index.reserve(entries.size() * 2);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        ++index.try_emplace(*it, firstEntry{it, 0}).first->second.count;
    indexed = true;
}

void linkList::erase(entryList::iterator entry)
{
    cursorIndex = -1;
    if (indexed)
    {
        const auto slot = index.find(*entry);
        if (--slot->second.count == 0)
            index.erase(slot);
        else if (slot->second.entry == entry)
            slot->second.entry = std::find(std::next(entry), entries.end(), *entry);
    }
    entries.erase(entry);
    if (entries.empty())
        clear();
}

void linkList::push_back(linker* item)
{
    insertAt(entries.end(), item);
}

bool linkList::insertBefore(linker* item, const linker* reference)
{
    const auto at = find(reference);
    if (at == entries.end())
        return false;
    insertAt(at, item);
    return true;
}

bool linkList::insertAfter(linker* item, const linker* reference)
{
    const auto at = find(reference);
    if (at == entries.end())
        return false;
    insertAt(std::next(at), item);
    return true;
}

bool linkList::eraseFirst(const linker* item)
{
    const auto at = find(item);
    if (at == entries.end())
        return false;
    erase(at);
    return true;
}

void linkList::eraseAll(const linker* item)
{
    while (eraseFirst(item))
    {
    }
}

void linkList::pop_front()
{
    erase(entries.begin());
}

void linkList::clear()
{
    entries.clear();
    // Released, not only emptied: a list that was long once need not keep its buckets.
    std::unordered_map<const linker*, firstEntry>().swap(index);
    indexed = false;
    cursorIndex = -1;
}

void linkList::swap(linkList& other)
{
    // List positions stay valid across the swap, so each index moves with its entries.
    entries.swap(other.entries);
    index.swap(other.index);
    std::swap(indexed, other.indexed);
    cursorIndex = -1;
    other.cursorIndex = -1;
}

std::vector<linkerRef> linkList::record() const
{
    std::vector<linkerRef> out;
    out.reserve(entries.size());
    for (linker* l : entries)
        out.push_back({l, l->getSerial()});
    return out;
}

bool linkList::holds(const linkerRef& recorded) const
{
    return contains(recorded.item) && recorded.item->getSerial() == recorded.serial;
}

} // namespace SYSTEM
} // namespace RIR
