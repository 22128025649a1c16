// Undo record of the face flags and selection counters of edit-mesh nodes: face selection and
// face deletion are undone and redone without copying geometry.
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

class editMeshFaceFlagsRecord
{
public:
    struct entry
    {
        std::vector<std::uint8_t> faceFlags;
        std::uint32_t selVn = 0;
        std::uint32_t selFn = 0;
        std::uint32_t selFvn = 0;
        std::uint32_t selEn = 0;
        std::uint32_t delFn = 0;
        MATH::point3<float> selPositionSum{0, 0, 0};
        MATH::point3<float> selNormalSum{0, 0, 0};
        // Not owned; null for a node that had no face when captured.
        editMeshNode* node = nullptr;
    };

    editMeshFaceFlagsRecord() = default;
    explicit editMeshFaceFlagsRecord(const std::vector<editMeshNode*>& nodes);
    virtual ~editMeshFaceFlagsRecord() = default;

    // One entry per node, in order; a node without faces (or a null one) keeps an empty entry.
    void buildFromEditMesh(const std::vector<editMeshNode*>& nodes);
    // Puts every captured node back to its snapshot. An entry whose flag array no longer has
    // one byte per face of its mesh is skipped. The vertex and edge selection is rebuilt from
    // the selected live faces (their corners selected, no edge selected) and every counter and
    // sum recounted, so the counters always agree with the flags.
    void restore() const;

    std::vector<entry> entries;
};

} // namespace EDITING
} // namespace MESH

namespace SYSTEM
{
template <> unsigned int undoRedoRecord<MESH::EDITING::editMeshFaceFlagsRecord>::getNumBytes() const;
extern template class undoRedoRecord<MESH::EDITING::editMeshFaceFlagsRecord>;
} // namespace SYSTEM

namespace MESH
{
namespace EDITING
{

// Restores the snapshot on undo and on redo unless the matching delegate is set, which is then
// invoked with the record instead.
class undoRedoRecordEditMeshFaceFlags : public SYSTEM::undoRedoRecord<editMeshFaceFlagsRecord>
{
public:
    undoRedoRecordEditMeshFaceFlags() = default;
    explicit undoRedoRecordEditMeshFaceFlags(const editMeshFaceFlagsRecord& r) : undoRedoRecord(r) {}
    undoRedoRecordEditMeshFaceFlags(const editMeshFaceFlagsRecord& r, SYSTEM::sharedPointer<SYSTEM::delegate> undo,
                                    SYSTEM::sharedPointer<SYSTEM::delegate> redo)
        : undoRedoRecord(r, undo, redo)
    {
    }

    void undo() override;
    void redo() override;
    // 32, plus 84 and the flag bytes for each entry.
    unsigned int getNumBytes() const override;
};

} // namespace EDITING
} // namespace MESH
} // namespace RIR
