// Strokes and their undo records. A stroke keeps per target what its steps touched; its end makes a
// before and an after record (positions and selection of the touched vertices, selection of the
// touched faces). The stack treats records as state snapshots, so applying any record restores
// the state it holds: undo applies the before state, redo the after state.
#include "engine/editing/modifiers/sculptModifier.h"

#include "engine/meshnode/editMeshNode.h"

#include <cstdio>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

void sculptModifier::onMouseDragEnter(int, int, MATH::ray3<float>&)
{
    if (!descriptor || !recordUndo.cV())
        return;
    strokeRecords.reserve(64);
    strokeRecords.assign(descriptor->targets.size(), sculptStrokeRecord());
    for (std::size_t i = 0; i < descriptor->targets.size(); ++i)
    {
        const editMeshNode* target = descriptor->targets[i];
        if (!target)
            continue;
        sculptStrokeRecord& r = strokeRecords[i];
        r.touchedFaceMask.assign(target->fn(), 0);
        r.oldFaceSelection.assign(target->fn(), 0);
        r.touchedVertexMask.assign(target->vn(), 0);
        r.oldVertexSelection.assign(target->vn(), 0);
        r.oldPositions.assign(target->vn(), MATH::point3<float>(0, 0, 0));
        r.newPositions.assign(target->vn(), MATH::point3<float>(0, 0, 0));
    }
}

void sculptModifier::onMouseDragLeave(int, int, MATH::ray3<float>&)
{
    if (!descriptor)
    {
        reshaped.clear();
        return;
    }
    hasHit = false;
    for (editMeshNode* node : reshaped)
        node->computeFABBTree(40);
    reshaped.clear();
    if (recordUndo.cV())
    {
        bool touched = false;
        for (const sculptStrokeRecord& r : strokeRecords)
            touched = touched || r.touchedFaceCount > 0 || r.touchedVertexCount > 0;
        if (!touched)
            return;
        recordStroke();
    }
    std::vector<sculptStrokeRecord>().swap(strokeRecords);
}

void sculptModifier::recordStroke()
{
    sculptUndoRedoRecord* records[2];
    for (sculptUndoRedoRecord*& r : records)
    {
        r = new sculptUndoRedoRecord(SYSTEM::makeSharedDelegate<&sculptModifier::delegateUndoRedo>(this),
                                     SYSTEM::makeSharedDelegate<&sculptModifier::delegateUndoRedo>(this));
        r->operation = operation;
        r->invertOperation = invertOperation;
    }
    sculptUndoRedoRecord& before = *records[0];
    sculptUndoRedoRecord& after = *records[1];
    for (std::size_t i = 0; i < descriptor->targets.size(); ++i)
    {
        sculptUndoRedoEntry* entries[2] = {new sculptUndoRedoEntry, new sculptUndoRedoEntry};
        before.entries.push_back(entries[0]);
        after.entries.push_back(entries[1]);
        for (sculptUndoRedoEntry* e : entries)
        {
            e->referenceNode = entryOf(descriptor->references, i);
            e->targetNode = descriptor->targets[i];
            e->mirrorNode = entryOf(descriptor->mirrors, i);
        }
        const editMeshNode* target = descriptor->targets[i];
        if (!target || i >= strokeRecords.size())
            continue;
        const sculptStrokeRecord& r = strokeRecords[i];
        for (std::uint32_t f = 0; f < r.touchedFaceMask.size(); ++f)
            if (r.touchedFaceMask[f])
            {
                entries[0]->faces.push_back(f);
                entries[0]->faceSelected.push_back(r.oldFaceSelection[f]);
                entries[1]->faces.push_back(f);
                entries[1]->faceSelected.push_back(f < target->fn() && target->isFaceSelected(f));
            }
        for (std::uint32_t v = 0; v < r.touchedVertexMask.size(); ++v)
            if (r.touchedVertexMask[v])
            {
                entries[0]->vertices.push_back({v, r.oldPositions[v], r.oldVertexSelection[v] != 0});
                entries[1]->vertices.push_back(
                    {v, r.newPositions[v], v < target->vn() && target->isVertexSelected(v)});
            }
    }
    SYSTEM::undoRedoStack& stack = descriptor->stack;
    if (stack.getUndoSize() == 0)
        stack.push(&before);
    else
    {
        if (auto* newest = dynamic_cast<sculptUndoRedoRecord*>(stack.top()))
            newest->merge(before);
        delete &before;
    }
    stack.push(&after);
}

void sculptModifier::delegateUndoRedo(void* record)
{
    const auto* r = static_cast<const sculptUndoRedoRecord*>(record);
    if (!r)
        return;
    for (const sculptUndoRedoEntry* entry : r->entries)
        if (entry && entry->targetNode)
        {
            applyEntry(*r, *entry);
            if (undoRedoDelegate)
                undoRedoDelegate->invoke();
        }
}

void sculptModifier::applyEntry(const sculptUndoRedoRecord& record, const sculptUndoRedoEntry& entry)
{
    out.referenceNode = entry.referenceNode;
    out.targetNode = entry.targetNode;
    out.mirrorNode = entry.mirrorNode;
    editMeshNode& target = *entry.targetNode;
    editMesh& mesh = target.getEditMesh();
    editMesh* mirror = entry.mirrorNode ? &entry.mirrorNode->getEditMesh() : nullptr;
    out.touchedFaces.assign(target.fn(), 0);
    out.touchedVertices.assign(target.vn(), 0);

    bool moved = false;
    std::vector<unsigned> vertices;
    for (const sculptUndoRedoEntry::savedVertex& s : entry.vertices)
    {
        if (s.index >= mesh.vn())
            continue;
        moved = moved || !(mesh.vPos(s.index) == s.position);
        mesh.vPos(s.index) = s.position;
        if (mirror && s.index < mirror->vn())
            mirror->vPos(s.index) = s.position;
        out.touchedVertices[s.index] = 1;
        vertices.push_back(s.index);
    }
    const bool faceSelection = entry.faceSelected.size() == entry.faces.size();
    const bool tracing = record.operation == SCULPT_SELECT_FACES;
    std::vector<unsigned> faces;
    for (std::size_t i = 0; i < entry.faces.size(); ++i)
    {
        const unsigned f = entry.faces[i];
        if (f >= mesh.fn())
            continue;
        out.touchedFaces[f] = 1;
        faces.push_back(f);
        if (!faceSelection)
            continue;
        const bool select = entry.faceSelected[i] != 0;
        if (tracing)
            std::printf("%s%u\n", select ? "select " : "deselect ", f);
        setFaceSelection(mesh, mirror, f, select);
    }
    // Vertex selection after the faces, whose deselection may have dropped corners.
    for (const sculptUndoRedoEntry::savedVertex& s : entry.vertices)
        if (s.index < mesh.vn())
            setVertexSelection(mesh, mirror, s.index, s.selected);

    const bool moving = record.operation == SCULPT_ADD_REMOVE || record.operation == SCULPT_SMOOTH || moved;
    if (moving)
    {
        for (unsigned f : faces)
        {
            mesh.computeNormalizedFaceNormal(f);
            if (mirror && f < mirror->fn())
                mirror->fNor(f) = mesh.fNor(f);
        }
        mesh.computeNormalizedVertexNormals(vertices);
        for (unsigned v : vertices)
            setMirrorVertexNormal(v);
        if (!vertices.empty())
        {
            target.computeVABBTree(40);
            // The next step picks and gathers through the face tree: it must see the restored surface.
            target.computeFABBTree(40);
        }
    }
    if (faceSelection && !faces.empty())
        mesh.invalidateSelectedFaceFlags();
    if (tracing)
        mesh.updateFaces(faces, true, true, true);
    else if (updateRenderCache.cV() && !faces.empty())
    {
        mesh.updateFaces(faces, true, true, true);
        if (mirror)
            mirror->updateFaces(faces, true, true, true);
    }
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
