// The ordered list of one side of a linker's links (its masters or its slaves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

class linker;

// A linker as it was when recorded: its address and its serial number, which no
// later linker at the same address shares.
struct linkerRef
{
    linker* item;
    std::uint64_t serial;
};

// Entries keep the order they were placed in, and one linker may be listed more
// than once. Finding, adding and removing by linker take amortised constant
// time: a long list keeps an index from each listed linker to its first entry.
// Index access steps from the entry read last, so reading every index in turn
// is linear; each thread keeps its own such cursors, so any number of threads
// may read one list at once (edits still need every reader to wait).
class linkList
{
public:
    using const_iterator = std::list<linker*>::const_iterator;
    using const_reverse_iterator = std::list<linker*>::const_reverse_iterator;

    linkList();
    ~linkList();
    linkList(const linkList&) = delete;
    linkList& operator=(const linkList&) = delete;

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    linker* front() const { return entries.front(); }
    linker* back() const { return entries.back(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    const_reverse_iterator rbegin() const { return entries.rbegin(); }
    const_reverse_iterator rend() const { return entries.rend(); }

    bool contains(const linker* item) const;
    // The index of the first entry of item, -1 when absent; linear in the index.
    int indexOf(const linker* item) const;
    // Null out of range.
    linker* at(int index) const;

    void push_back(linker* item);
    // Appends item unless it is listed already; false then.
    bool pushBackUnlisted(linker* item);
    // Just before or after the first entry of reference; false, adding
    // nothing, when reference is not listed.
    bool insertBefore(linker* item, const linker* reference);
    bool insertAfter(linker* item, const linker* reference);
    // False when item is not listed.
    bool eraseFirst(const linker* item);
    void eraseAll(const linker* item);
    void pop_front();
    void clear();
    void swap(linkList& other);

    // Every entry as it is now, with the serial number each linker has now.
    std::vector<linkerRef> record() const;
    // Whether the recorded linker is still listed (and so alive), the very
    // object recorded and not a newer one at its address.
    bool holds(const linkerRef& recorded) const;

private:
    using entryList = std::list<linker*>;
    struct longIndex;

    entryList::iterator find(const linker* item);
    void insertAt(entryList::iterator at, linker* item);
    void erase(entryList::iterator entry);
    void indexWhenLong();

    entryList entries;
    // Null while the list is short: a scan is as quick then, and the list stays small.
    std::unique_ptr<longIndex> index;
};

} // namespace SYSTEM
} // namespace RIR
