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
        mergeFaces(unsigned(i), other.entries[i]->faces, &other.entries[i]->faceSelected);
        mergeVertices(unsigned(i), other.entries[i]->vertices);
    }
}

void sculptUndoRedoRecord::mergeFaces(unsigned entry, const std::vector<std::uint32_t>& faces,
                                      const std::vector<unsigned char>* selected)
{
    if (entry >= entries.size())
        return;
    sculptUndoRedoEntry& own = *entries[entry];
    const bool withSelection =
        selected && selected->size() == faces.size() && own.faceSelected.size() == own.faces.size();
    std::uint32_t size = 0;
    const std::vector<std::uint32_t>* lists[2] = {&own.faces, &faces};
    for (const auto* list : lists)
        for (std::uint32_t f : *list)
            size = std::max(size, f + 1);
    // Per face 0 when absent, else 1 + its selection; this record's faces are written last and win.
    std::vector<unsigned char> present(size, 0);
    for (std::size_t i = 0; i < faces.size(); ++i)
        present[faces[i]] = static_cast<unsigned char>(withSelection ? 1 + (*selected)[i] : 1);
    for (std::size_t i = 0; i < own.faces.size(); ++i)
        present[own.faces[i]] = static_cast<unsigned char>(withSelection ? 1 + own.faceSelected[i] : 1);
    own.faces.clear();
    own.faceSelected.clear();
    for (std::uint32_t f = 0; f < size; ++f)
        if (present[f])
        {
            own.faces.push_back(f);
            if (withSelection)
                own.faceSelected.push_back(static_cast<unsigned char>(present[f] - 1));
        }
}

void sculptUndoRedoRecord::mergeVertices(unsigned entry,
                                         const std::vector<sculptUndoRedoEntry::savedVertex>& vertices)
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
