// The meshes one sculpt step edits and the undo history of its strokes. The five lists run in
// parallel, one entry per target; the descriptor owns none of the nodes or lists they point to.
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

struct sculptDescriptor
{
    // The stack starts with the usual 10 MiB cap, raised to 64 MiB: strokes on large scans are big.
    sculptDescriptor();
    sculptDescriptor(const sculptDescriptor&) = delete;
    sculptDescriptor& operator=(const sculptDescriptor&) = delete;
    virtual ~sculptDescriptor() = default;

    // Disposes of every record, then empties the five lists.
    void clear();
    void erase(editMeshNode*) {}

    SYSTEM::undoRedoStack stack{0xA00000};
    // Per target: the reference surface (same vertex indexing), or null.
    std::vector<editMeshNode*> references;
    std::vector<editMeshNode*> targets;
    // Per target: a node with the same indexing that receives every change, or null.
    std::vector<editMeshNode*> mirrors;
    // Per target: a push direction per vertex, or null.
    std::vector<std::vector<MATH::point3<float>>*> directions;
    // Per target: bit v % 32 of word v / 32 set for a vertex never touched, or null.
    std::vector<std::vector<std::uint32_t>*> lockedVertices;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
