#include "engine/meshnode/editMeshFaceFlagsRecord.h"

#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace SYSTEM
{
template <> unsigned int undoRedoRecord<MESH::EDITING::editMeshFaceFlagsRecord>::getNumBytes() const
{
    return 40;
}
template class undoRedoRecord<MESH::EDITING::editMeshFaceFlagsRecord>;
} // namespace SYSTEM

namespace MESH
{
namespace EDITING
{

editMeshFaceFlagsRecord::editMeshFaceFlagsRecord(const std::vector<editMeshNode*>& nodes)
{
    buildFromEditMesh(nodes);
}

void editMeshFaceFlagsRecord::buildFromEditMesh(const std::vector<editMeshNode*>& nodes)
{
    entries.assign(nodes.size(), entry());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (!nodes[i] || nodes[i]->fn() == 0)
            continue;
        const editMesh& m = nodes[i]->getEditMesh();
        entry& e = entries[i];
        e.faceFlags.resize(m.fn());
        m.cloneFaceFlags(e.faceFlags.data(), 0, m.fn());
        e.selVn = m.getSelVn();
        e.selFn = m.getSelFn();
        e.selFvn = m.getSelFvn();
        e.selEn = m.getSelEn();
        e.delFn = m.getDelFn();
        e.selPositionSum = m.getSelPositionSum();
        e.selNormalSum = m.getSelNormalSum();
        e.node = nodes[i];
    }
}

void editMeshFaceFlagsRecord::restore() const
{
    for (const entry& e : entries)
    {
        if (!e.node || e.faceFlags.size() != e.node->fn())
            continue;
        editMesh& m = e.node->getEditMesh();
        m.replaceAllFaceFlags(static_cast<unsigned>(e.faceFlags.size()), e.faceFlags.data());
        // The snapshot holds face bits only: the corner and edge bits it implies are rebuilt,
        // which recounts every selection counter and sum.
        std::vector<unsigned> selected;
        for (unsigned f = 0; f < m.fn(); ++f)
            if (m.isFaceSelected(f) && !m.isFaceDeleted(f))
                selected.push_back(f);
        m.deselectAllVertices();
        for (unsigned f : selected)
            m.selectFace(f);
        m.invalidateSelectedFaceFlags();
        m.invalidateAllRenderFlags();
    }
}

void undoRedoRecordEditMeshFaceFlags::undo()
{
    if (undoDelegate)
        undoDelegate->invoke(&record);
    else
        record.restore();
}

void undoRedoRecordEditMeshFaceFlags::redo()
{
    if (redoDelegate)
        redoDelegate->invoke(&record);
    else
        record.restore();
}

unsigned int undoRedoRecordEditMeshFaceFlags::getNumBytes() const
{
    size_t n = 32;
    for (const auto& e : record.entries)
        n += 84 + e.faceFlags.size();
    return static_cast<unsigned int>(n);
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
