// What one stroke of the sculpt brush leaves on the undo stack: per target mesh the touched
// vertices with their positions and the touched faces, as a state snapshot. Applying a record
// (through the delegates it was made with) restores the state it holds.
#pragma once

#include "engine/math/point3.h"
#include "engine/system/undoRedoStack.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
namespace MODIFIER
{

struct sculptUndoRedoEntry
{
    struct savedVertex
    {
        std::uint32_t index;
        MATH::point3<float> position;
        // The vertex's selection in the state the record holds.
        bool selected = false;
    };

    editMeshNode* referenceNode = nullptr;
    editMeshNode* targetNode = nullptr;
    editMeshNode* mirrorNode = nullptr;
    // Both in ascending index order.
    std::vector<savedVertex> vertices;
    std::vector<std::uint32_t> faces;
    // Per entry of faces, 1 where the face is selected in the state the record holds; empty when
    // the record holds no face selection.
    std::vector<unsigned char> faceSelected;
};

class sculptUndoRedoRecord : public SYSTEM::undoRedoRecordBase
{
public:
    // Both delegates get the record itself as their argument.
    sculptUndoRedoRecord(const SYSTEM::sharedPointer<SYSTEM::delegate>& undo,
                         const SYSTEM::sharedPointer<SYSTEM::delegate>& redo);
    sculptUndoRedoRecord(const sculptUndoRedoRecord&) = delete;
    sculptUndoRedoRecord& operator=(const sculptUndoRedoRecord&) = delete;
    ~sculptUndoRedoRecord() override;

    void undo() override;
    void redo() override;
    // 36, plus 88 + 16 per saved vertex + 4 per saved face for each entry.
    unsigned int getNumBytes() const override;
    // Frees the entries whose target is the node; true when none is left.
    bool conditionToErase(void* node) override;

    // Entry by entry, the union of the faces and of the vertices of both records; a vertex held by
    // both keeps this record's position.
    void merge(const sculptUndoRedoRecord& other);
    // With selected (one byte per face) the face selection is merged too, this record's winning;
    // the entry keeps a face selection only when both sides have one.
    void mergeFaces(unsigned entry, const std::vector<std::uint32_t>& faces,
                    const std::vector<unsigned char>* selected = nullptr);
    void mergeVertices(unsigned entry, const std::vector<sculptUndoRedoEntry::savedVertex>& vertices);

    std::uint32_t operation = 0;
    std::uint32_t invertOperation = 0;
    // Owned.
    std::vector<sculptUndoRedoEntry*> entries;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
