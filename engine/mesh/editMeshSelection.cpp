// Every member keeps selFn, selVn, selEn, selFvn and the two sums equal to a recount from the
// flags: single changes adjust them, whole-mesh changes recount.
#include "engine/mesh/editMesh.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{

namespace
{

void clearBit(std::vector<unsigned char>& flags, unsigned char bit)
{
    for (unsigned char& b : flags)
        b &= static_cast<unsigned char>(~bit);
}

} // namespace

void editMesh::selectVertexQuietly(unsigned v)
{
    if (v >= vn() || (vFlags[v] & (VERT_SELECTED | VERT_DELETED)))
        return;
    vFlags[v] |= VERT_SELECTED;
    ++selVn;
    selPositionSum += verts[v].position;
    selNormalSum += verts[v].normal;
}

void editMesh::deselectVertexQuietly(unsigned v)
{
    if (v >= vn() || !(vFlags[v] & VERT_SELECTED))
        return;
    vFlags[v] &= static_cast<unsigned char>(~VERT_SELECTED);
    --selVn;
    selPositionSum -= verts[v].position;
    selNormalSum -= verts[v].normal;
}

// Is v a corner of a selected live face other than exceptFace, or an end of a selected live
// edge other than exceptEdge? Current adjacency answers around v; otherwise the whole
// selection is searched.
bool editMesh::isVertexInSelectionUse(unsigned v, unsigned exceptFace, unsigned exceptEdge)
{
    auto selectedFace = [&](unsigned g)
    { return g != exceptFace && g < fn() && (fFlags[g] & (FACE_SELECTED | FACE_DELETED)) == FACE_SELECTED; };
    auto selectedEdge = [&](unsigned e)
    { return e != exceptEdge && e < en() && (eFlags[e] & (EDGE_SELECTED | EDGE_DELETED)) == EDGE_SELECTED; };
    if (edgeDataCurrent())
    {
        ensureVertexEdges();
        for (unsigned k = 0; k < V2ENUM(v); ++k)
        {
            const unsigned e = V2E(v, k);
            if (selectedEdge(e))
                return true;
            if (e >= en() || (eFlags[e] & EDGE_DELETED))
                continue;
            for (unsigned j = 0; j < E2FNUM(e); ++j)
                if (selectedFace(E2F(e, j).faceId()))
                    return true;
        }
        return false;
    }
    for (unsigned g = 0; g < fn(); ++g)
        if (selectedFace(g))
            for (unsigned k = 0; k < F2VNUM(g); ++k)
                if (F2V(g, k) == v)
                    return true;
    for (unsigned e = 0; e < en(); ++e)
        if (selectedEdge(e) && (edges[e].v[0] == v || edges[e].v[1] == v))
            return true;
    return false;
}

void editMesh::selectFace(unsigned f)
{
    if (f >= fn() || isFaceSelected(f) || isFaceDeleted(f))
        return;
    checkMeshState();
    fFlags[f] |= FACE_SELECTED;
    ++selFn;
    faceSelectionChanged = true;
    selFvn += faces[f].cornerCount;
    selMaxCorners = std::max(selMaxCorners, faces[f].cornerCount);
    for (unsigned k = 0; k < F2VNUM(f); ++k)
        selectVertexQuietly(F2V(f, k));
}

void editMesh::deselectFace(unsigned f)
{
    if (f >= fn() || !isFaceSelected(f))
        return;
    checkMeshState();
    fFlags[f] &= static_cast<unsigned char>(~FACE_SELECTED);
    --selFn;
    selFvn -= faces[f].cornerCount;
    if (selFn == 0)
        faceSelectionChanged = false;
    for (unsigned k = 0; k < F2VNUM(f); ++k)
    {
        const unsigned v = F2V(f, k);
        if (v < vn() && isVertSelected(v) && !isVertexInSelectionUse(v, f, invalidIndex))
            deselectVertexQuietly(v);
    }
}

void editMesh::selectEdge(unsigned e)
{
    if (e >= en() || isEdgeSelected(e) || isEdgeDeleted(e))
        return;
    checkMeshState();
    eFlags[e] |= EDGE_SELECTED;
    ++selEn;
    selectVertexQuietly(edges[e].v[0]);
    selectVertexQuietly(edges[e].v[1]);
}

void editMesh::deselectEdge(unsigned e)
{
    if (e >= en() || !isEdgeSelected(e))
        return;
    checkMeshState();
    eFlags[e] &= static_cast<unsigned char>(~EDGE_SELECTED);
    --selEn;
    for (unsigned v : edges[e].v)
        if (v < vn() && isVertSelected(v) && !isVertexInSelectionUse(v, invalidIndex, e))
            deselectVertexQuietly(v);
}

void editMesh::selectVert(unsigned v)
{
    checkMeshState();
    selectVertexQuietly(v);
}

void editMesh::deselectVert(unsigned v)
{
    checkMeshState();
    deselectVertexQuietly(v);
}

void editMesh::selectAllFaces()
{
    checkMeshState();
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (fFlags[f] & FACE_DELETED)
            continue;
        fFlags[f] |= FACE_SELECTED;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned v = F2V(f, k);
            if (v < vn() && !(vFlags[v] & VERT_DELETED))
                vFlags[v] |= VERT_SELECTED;
        }
    }
    recountFaceSelection();
    recountVertexSelection();
    faceSelectionChanged = true;
}

void editMesh::deselectAllFaces()
{
    checkMeshState();
    for (unsigned f = 0; f < fn(); ++f)
    {
        fFlags[f] &= static_cast<unsigned char>(~FACE_SELECTED);
        if (fFlags[f] & FACE_DELETED)
            continue;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (F2V(f, k) < vn())
                vFlags[F2V(f, k)] &= static_cast<unsigned char>(~VERT_SELECTED);
    }
    clearBit(eFlags, EDGE_SELECTED);
    selFn = selFvn = selMaxCorners = selEn = 0;
    faceSelectionChanged = false;
    recountVertexSelection();
}

void editMesh::deselectAllVertices()
{
    checkMeshState();
    clearBit(vFlags, VERT_SELECTED);
    clearBit(fFlags, FACE_SELECTED);
    clearBit(eFlags, EDGE_SELECTED);
    selFn = selFvn = selMaxCorners = selEn = selVn = 0;
    selPositionSum.setZero();
    selNormalSum.setZero();
    faceSelectionChanged = false;
}

void editMesh::deselectAllEdges()
{
    clearBit(eFlags, EDGE_SELECTED);
    selEn = 0;
}

void editMesh::selectAllVertices()
{
    checkMeshState();
    for (unsigned char& b : vFlags)
        if (!(b & VERT_DELETED))
            b |= VERT_SELECTED;
    recountVertexSelection();
}

void editMesh::selectAllEdges()
{
    checkMeshState();
    for (unsigned char& b : eFlags)
        if (!(b & EDGE_DELETED))
            b |= EDGE_SELECTED;
    recountEdgeSelection();
}

void editMesh::invertFaceSelection()
{
    checkMeshState();
    std::vector<unsigned char> wasSelected(fn());
    for (unsigned f = 0; f < fn(); ++f)
        wasSelected[f] = fFlags[f] & FACE_SELECTED;
    deselectAllVertices();
    for (unsigned f = 0; f < fn(); ++f)
        if (!wasSelected[f])
            selectFace(f);
    invalidateSelectedFaceFlags();
}

void editMesh::invertVertexSelection()
{
    checkMeshState();
    clearBit(fFlags, FACE_SELECTED);
    clearBit(eFlags, EDGE_SELECTED);
    for (unsigned char& b : vFlags)
        b = (b & VERT_DELETED) ? static_cast<unsigned char>(b & ~VERT_SELECTED) : (b ^ VERT_SELECTED);
    selFn = selFvn = selMaxCorners = selEn = 0;
    faceSelectionChanged = false;
    recountVertexSelection();
}

void editMesh::selectVertexOneRing()
{
    checkMeshState();
    ensureVertexEdges();
    std::vector<unsigned> selected;
    for (unsigned v = 0; v < vn(); ++v)
        if ((vFlags[v] & (VERT_SELECTED | VERT_DELETED)) == VERT_SELECTED)
            selected.push_back(v);
    for (unsigned v : selected)
        for (unsigned k = 0; k < V2ENUM(v); ++k)
        {
            const unsigned e = V2E(v, k);
            if (e < en() && !isEdgeDeleted(e))
                selectVertexQuietly(getOppositeVertexFromEdge(v, e));
        }
}

void editMesh::selectRegionOneRing()
{
    checkMeshState();
    std::vector<unsigned> selected, ring;
    for (unsigned f = 0; f < fn(); ++f)
        if ((fFlags[f] & (FACE_SELECTED | FACE_DELETED)) == FACE_SELECTED)
            selected.push_back(f);
    computeRegionOneRing(selected, ring);
    for (unsigned f : ring)
        selectFace(f);
}

void editMesh::selectAdiacentFaces()
{
    selectRegionOneRing();
}

} // namespace MESH
} // namespace RIR
