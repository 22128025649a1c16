// Deletion only sets flags and counts; storage comes back with compaction.
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

void editMesh::deleteFace(unsigned f)
{
    if (f >= fn() || isFaceDeleted(f))
        return;
    checkMeshState();
    delFvn += faces[f].cornerCount;
    fFlags[f] |= FACE_DELETED;
    ++delFn;
    deselectFace(f);
}

void editMesh::deleteFaces(bool selectedOnly, bool keepWireEdges)
{
    checkMeshState();
    // Deselected in bulk: a corner of a face deleted here stays selected only while another
    // selected face or edge uses it.
    std::vector<unsigned> formerCorners;
    for (unsigned f = 0; f < fn(); ++f)
    {
        unsigned char& b = fFlags[f];
        if ((b & FACE_DELETED) || (selectedOnly && !(b & FACE_SELECTED)))
            continue;
        delFvn += faces[f].cornerCount;
        ++delFn;
        if (b & FACE_SELECTED)
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                formerCorners.push_back(F2V(f, k));
        b = static_cast<unsigned char>((b | FACE_DELETED) & ~FACE_SELECTED);
    }
    std::vector<unsigned char> inUse(vn(), 0);
    for (unsigned f = 0; f < fn(); ++f)
        if ((fFlags[f] & (FACE_SELECTED | FACE_DELETED)) == FACE_SELECTED)
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (F2V(f, k) < vn())
                    inUse[F2V(f, k)] = 1;
    for (unsigned e = 0; e < en(); ++e)
        if ((eFlags[e] & (EDGE_SELECTED | EDGE_DELETED)) == EDGE_SELECTED)
            for (unsigned v : edges[e].v)
                if (v < vn())
                    inUse[v] = 1;
    for (unsigned v : formerCorners)
        if (v < vn() && !inUse[v])
            vFlags[v] &= static_cast<unsigned char>(~VERT_SELECTED);
    if (keepWireEdges)
        computeEdges(true);
    recountFaceSelection();
    recountVertexSelection();
    recountEdgeSelection();
    if (selFn == 0)
        faceSelectionChanged = false;
    invalidateAllRenderFlags();
    invalidateSelectedFaceFlags();
}

void editMesh::removeEdgeFaceRecords(unsigned e, unsigned f)
{
    edge& r = edges[e];
    const size_t base = r.efBase();
    const unsigned count = r.faceCount();
    if (base + count > edgeFaces.size())
        return;
    unsigned kept = 0;
    for (unsigned k = 0; k < count; ++k)
        if (edgeFaces[base + k].faceId() != f)
            edgeFaces[base + kept++] = edgeFaces[base + k];
    r.setFaceCount(kept);
}

void editMesh::deleteFaceUpdatingEdges(unsigned f)
{
    if (f >= fn())
        return;
    deleteFace(f);
    const unsigned c = F2VNUM(f);
    if (c < 3)
        return;
    for (unsigned k = 0; k < c; ++k)
    {
        const unsigned e = findSharedEdgeFromVertices(F2V(f, k), F2V(f, (k + 1) % c));
        if (e < en() && !isEdgeDeleted(e))
            removeEdgeFaceRecords(e, f);
    }
}

void editMesh::deleteEdge(unsigned e)
{
    if (e >= en() || isEdgeDeleted(e))
        return;
    checkMeshState();
    // Flagged first: the face deletions below then leave e's own list alone.
    eFlags[e] |= EDGE_DELETED;
    ++delEn;
    deselectEdge(e);
    std::vector<unsigned> onEdge;
    const edge& r = edges[e];
    for (unsigned k = 0; k < r.faceCount() && size_t(r.efBase()) + k < edgeFaces.size(); ++k)
        onEdge.push_back(edgeFaces[r.efBase() + k].faceId());
    for (unsigned f : onEdge)
        if (f < fn() && !isFaceDeleted(f))
            deleteFaceUpdatingEdges(f);
}

unsigned editMesh::deleteWireEdges()
{
    unsigned count = 0;
    for (unsigned e = 0; e < en(); ++e)
        if (!isEdgeDeleted(e) && edges[e].faceCount() == 0)
        {
            deleteEdge(e);
            ++count;
        }
    return count;
}

// Flags v deleted, deselects it and deletes the edges of its list with their faces.
void editMesh::deleteVertexEdges(unsigned v)
{
    checkMeshState();
    ++delVn;
    deselectVertexQuietly(v);
    vFlags[v] |= VERT_DELETED;
    ensureVertexEdges();
    std::vector<unsigned> around;
    for (unsigned k = 0; k < V2ENUM(v); ++k)
        around.push_back(V2E(v, k));
    for (unsigned e : around)
        deleteEdge(e);
}

void editMesh::deleteVertex(unsigned v)
{
    if (v >= vn() || isVertDeleted(v))
        return;
    deleteVertexEdges(v);
    // Faces added since the last edge rebuild are on no edge: find them by their corners.
    if (edgeDataCurrent())
        return;
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f))
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (F2V(f, k) == v)
                {
                    deleteFace(f);
                    break;
                }
}

} // namespace MESH
} // namespace RIR
