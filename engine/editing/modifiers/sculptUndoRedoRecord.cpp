#include "engine/editing/modifiers/sculptUndoRedoRecord.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

sculptUndoRedoRecord::sculptUndoRedoRecord(const SYSTEM::sharedPointer<SYSTEM::delegate>& undo,
                                           const SYSTEM::sharedPointer<SYSTEM::delegate>& redo)
    : undoRedoRecordBase(undo, redo)
{
}

sculptUndoRedoRecord::~sculptUndoRedoRecord()
{
    for (sculptUndoRedoEntry* e : entries)
        delete e;
}

void sculptUndoRedoRecord::undo()
{
    if (undoDelegate)
        undoDelegate->invoke(this);
}

void sculptUndoRedoRecord::redo()
{
    if (redoDelegate)
        redoDelegate->invoke(this);
}

unsigned int sculptUndoRedoRecord::getNumBytes() const
{
    unsigned int bytes = 36;
    for (const sculptUndoRedoEntry* e : entries)
        bytes += 88 + 16 * unsigned(e->vertices.size()) + 4 * unsigned(e->faces.size());
    return bytes;
}

bool sculptUndoRedoRecord::conditionToErase(void* node)
{
    auto kept = std::stable_partition(entries.begin(), entries.end(),
                                      [&](const sculptUndoRedoEntry* e) { return e->targetNode != node; });
    for (auto it = kept; it != entries.end(); ++it)
        delete *it;
    entries.erase(kept, entries.end());
    return entries.empty();
}

void sculptUndoRedoRecord::merge(const sculptUndoRedoRecord& other)
{
    const std::size_t n = std::min(entries.size(), other.entries.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        mergeFaces(unsigned(i), other.entries[i]->faces);
        mergeVertices(unsigned(i), other.entries[i]->vertices);
    }
}

void sculptUndoRedoRecord::mergeFaces(unsigned entry, const std::vector<std::uint32_t>& faces)
{
    if (entry >= entries.size())
        return;
    std::vector<std::uint32_t>& own = entries[entry]->faces;
    const std::vector<std::uint32_t>* lists[2] = {&own, &faces};
    std::uint32_t size = 0;
    for (const auto* list : lists)
        for (std::uint32_t f : *list)
            size = std::max(size, f + 1);
    std::vector<unsigned char> present(size, 0);
    for (const auto* list : lists)
        for (std::uint32_t f : *list)
            present[f] = 1;
    own.clear();
    for (std::uint32_t f = 0; f < size; ++f)
        if (present[f])
            own.push_back(f);
}

void sculptUndoRedoRecord::mergeVertices(unsigned entry, const std::vector<sculptUndoRedoEntry::savedVertex>& vertices)
{
    if (entry >= entries.size())
        return;
    std::vector<sculptUndoRedoEntry::savedVertex>& own = entries[entry]->vertices;
    std::uint32_t size = 0;
    for (const auto& v : own)
        size = std::max(size, v.index + 1);
    for (const auto& v : vertices)
        size = std::max(size, v.index + 1);
    // Per index the saved vertex that wins: this record's over the other's.
    std::vector<const sculptUndoRedoEntry::savedVertex*> chosen(size, nullptr);
    for (const auto& v : vertices)
        chosen[v.index] = &v;
    for (const auto& v : own)
        chosen[v.index] = &v;
    std::vector<sculptUndoRedoEntry::savedVertex> merged;
    for (const auto* v : chosen)
        if (v)
            merged.push_back(*v);
    own = std::move(merged);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
