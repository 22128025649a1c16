#include "engine/system/linkList.h"

#include "engine/system/linker.h"
#include "engine/system/serialNumber.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// Up to this length a scan costs no more than the index would.
const std::size_t SHORT_LIST = 16;

// Where index access last read a long list, kept by each thread for itself, so that readers on
// different threads never write anything they share. A cursor names its list by the list's index
// number and edit count: a list edited since, or another list at the same address, never matches.
struct readCursor
{
    std::uint64_t indexNumber = 0, edits = 0;
    std::list<linker*>::const_iterator at;
    int position = -1;
    std::uint64_t lastUse = 0;
};

// A few per thread, so that a walk by index that reads other lists by index on the way (children's
// children) keeps its own cursor; the one used longest ago gives way.
struct threadCursors
{
    static constexpr std::size_t COUNT = 16;
    readCursor slots[COUNT];
    readCursor* latest = slots;
    std::uint64_t uses = 0;

    readCursor* find(std::uint64_t indexNumber, std::uint64_t edits)
    {
        if (latest->indexNumber == indexNumber && latest->edits == edits)
            return use(*latest);
        for (readCursor& c : slots)
            if (c.indexNumber == indexNumber && c.edits == edits)
                return use(c);
        return nullptr;
    }
    readCursor& take(std::uint64_t indexNumber, std::uint64_t edits)
    {
        readCursor* oldest = slots;
        for (readCursor& c : slots)
            if (c.lastUse < oldest->lastUse)
                oldest = &c;
        oldest->indexNumber = indexNumber;
        oldest->edits = edits;
        return *use(*oldest);
    }

private:
    readCursor* use(readCursor& c)
    {
        c.lastUse = ++uses;
        latest = &c;
        return &c;
    }
};

thread_local threadCursors cursors;

} // namespace

// Of a long list: each listed linker's first entry and number of entries, in an open-addressing table
// (linear probing, at most half full); its own number and how often the list changed while it was
// kept, which together tell the readers' cursors whether they still hold.
struct linkList::longIndex
{
    struct slot
    {
        const linker* item;
        entryList::iterator first;
        // 0 marks a free slot.
        std::size_t count;
    };

    std::vector<slot> slots;
    std::size_t used = 0;
    const std::uint64_t number = takeSerialNumber();
    std::uint64_t edits = 0;

    explicit longIndex(std::size_t entries) : slots(capacityFor(entries), slot{nullptr, {}, 0}) {}

    static std::size_t capacityFor(std::size_t entries)
    {
        std::size_t c = 64;
        while (c < entries * 2)
            c *= 2;
        return c;
    }
    std::size_t home(const linker* item) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
        return static_cast<std::size_t>((bits >> 4) ^ (bits >> 24)) & (slots.size() - 1);
    }
    slot* find(const linker* item)
    {
        for (std::size_t i = home(item);; i = (i + 1) & (slots.size() - 1))
        {
            if (slots[i].count == 0)
                return nullptr;
            if (slots[i].item == item)
                return &slots[i];
        }
    }
    // The slot of item, a free one made ready for it when it has none.
    slot& take(const linker* item)
    {
        if ((used + 1) * 2 > slots.size())
            grow();
        std::size_t i = home(item);
        while (slots[i].count != 0 && slots[i].item != item)
            i = (i + 1) & (slots.size() - 1);
        if (slots[i].count == 0)
        {
            slots[i].item = item;
            ++used;
        }
        return slots[i];
    }
    void grow()
    {
        std::vector<slot> old(slots.size() * 2, slot{nullptr, {}, 0});
        old.swap(slots);
        for (const slot& s : old)
            if (s.count != 0)
            {
                std::size_t i = home(s.item);
                while (slots[i].count != 0)
                    i = (i + 1) & (slots.size() - 1);
                slots[i] = s;
            }
    }
    // Frees the slot and moves later slots of the same probe run back, so every search still ends at
    // the first free slot.
    void release(slot& s)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t hole = static_cast<std::size_t>(&s - slots.data());
        for (std::size_t j = (hole + 1) & mask; slots[j].count != 0; j = (j + 1) & mask)
        {
            const std::size_t want = home(slots[j].item);
            // The slot at j may fill the hole when its home does not lie after the hole (cyclically)
            // up to j.
            if (((j - want) & mask) >= ((j - hole) & mask))
            {
                slots[hole] = slots[j];
                hole = j;
            }
        }
        slots[hole].count = 0;
        --used;
    }
};

linkList::linkList() = default;

linkList::~linkList() = default;

bool linkList::contains(const linker* item) const
{
    if (index)
        return index->find(item) != nullptr;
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
    // Step from whichever is nearest: the front, the back or the entry this thread read last.
    int from = 0;
    const_iterator it = entries.begin();
    if (count - 1 - i < i)
    {
        from = count - 1;
        it = std::prev(entries.end());
    }
    if (!index)
    {
        std::advance(it, i - from);
        return *it;
    }
    readCursor* cursor = cursors.find(index->number, index->edits);
    if (cursor && std::abs(i - cursor->position) < std::abs(i - from))
    {
        from = cursor->position;
        it = cursor->at;
    }
    std::advance(it, i - from);
    if (!cursor)
        cursor = &cursors.take(index->number, index->edits);
    cursor->at = it;
    cursor->position = i;
    return *it;
}

linkList::entryList::iterator linkList::find(const linker* item)
{
    if (!index)
        return std::find(entries.begin(), entries.end(), item);
    longIndex::slot* s = index->find(item);
    return s ? s->first : entries.end();
}

void linkList::insertAt(entryList::iterator at, linker* item)
{
    const auto made = entries.insert(at, item);
    if (!index)
        return indexWhenLong();
    ++index->edits;
    longIndex::slot& s = index->take(item);
    if (s.count++ == 0)
        s.first = made;
    else if (at != entries.end())
        // A repeated entry placed anywhere but at the end may come before the first one.
        s.first = std::find(entries.begin(), entries.end(), item);
}

void linkList::indexWhenLong()
{
    if (index || entries.size() <= SHORT_LIST)
        return;
    index.reset(new longIndex(entries.size()));
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        longIndex::slot& s = index->take(*it);
        if (s.count++ == 0)
            s.first = it;
    }
}

void linkList::erase(entryList::iterator entry)
{
    if (index)
    {
        ++index->edits;
        longIndex::slot& s = *index->find(*entry);
        if (--s.count == 0)
            index->release(s);
        else if (s.first == entry)
            s.first = std::find(std::next(entry), entries.end(), *entry);
    }
    entries.erase(entry);
    if (entries.empty())
        index.reset();
}

void linkList::push_back(linker* item)
{
    insertAt(entries.end(), item);
}

bool linkList::pushBackUnlisted(linker* item)
{
    if (!index)
    {
        if (std::find(entries.begin(), entries.end(), item) != entries.end())
            return false;
        push_back(item);
        return true;
    }
    // One probe finds the item or the free slot it takes.
    longIndex::slot& s = index->take(item);
    if (s.count != 0)
        return false;
    ++index->edits;
    s.first = entries.insert(entries.end(), item);
    s.count = 1;
    return true;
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
    index.reset();
}

void linkList::swap(linkList& other)
{
    // List positions stay valid across the swap, so each index moves with its entries.
    entries.swap(other.entries);
    index.swap(other.index);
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
