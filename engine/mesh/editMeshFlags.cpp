#include "engine/mesh/editMesh.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{

namespace
{

void grow(std::vector<unsigned char>& flags, size_t count)
{
    if (flags.size() < count)
        flags.resize(count, 0);
}

void setBits(std::vector<unsigned char>& flags, size_t count, unsigned i, unsigned char bits)
{
    if (i >= count)
        return;
    grow(flags, count);
    flags[i] |= bits;
}

void unsetBits(std::vector<unsigned char>& flags, unsigned i, unsigned char bits)
{
    if (i < flags.size())
        flags[i] &= static_cast<unsigned char>(~bits);
}

// Keeps only the deleted bit; an array left without any deleted element is dropped.
void keepOnlyDeleted(std::vector<unsigned char>& flags, unsigned char deletedBit, bool releaseCapacity)
{
    bool anyDeleted = false;
    for (unsigned char& b : flags)
    {
        b &= deletedBit;
        anyDeleted = anyDeleted || b != 0;
    }
    if (anyDeleted)
        return;
    flags.clear();
    if (releaseCapacity)
        flags.shrink_to_fit();
}

} // namespace

void editMesh::checkMeshState() const
{
    grow(vFlags, verts.size());
    grow(fFlags, faces.size());
    grow(eFlags, edges.size());
}

void editMesh::setVertFlag(unsigned v, unsigned char bits)
{
    setBits(vFlags, verts.size(), v, bits);
}

void editMesh::unsetVertFlag(unsigned v, unsigned char bits)
{
    unsetBits(vFlags, v, bits);
}

void editMesh::setFaceFlag(unsigned f, unsigned char bits)
{
    setBits(fFlags, faces.size(), f, bits);
}

void editMesh::unsetFaceFlag(unsigned f, unsigned char bits)
{
    unsetBits(fFlags, f, bits);
}

void editMesh::setEdgeFlag(unsigned e, unsigned char bits)
{
    setBits(eFlags, edges.size(), e, bits);
}

void editMesh::unsetEdgeFlag(unsigned e, unsigned char bits)
{
    unsetBits(eFlags, e, bits);
}

bool editMesh::replaceAllFaceFlags(unsigned count, const unsigned char* bytes)
{
    if (count && !bytes)
        return false;
    fFlags.assign(bytes, bytes + count);
    recountFaceSelection();
    recountDeleted();
    invalidateSelectedFaceFlags();
    return true;
}

bool editMesh::cloneFaceFlags(unsigned char* buffer, unsigned first, unsigned count) const
{
    if (size_t(first) + count > faces.size() || (count && !buffer))
        return false;
    for (unsigned k = 0; k < count; ++k)
        buffer[k] = faceFlag(first + k);
    return true;
}

void editMesh::clearVertFlags(bool releaseCapacity)
{
    keepOnlyDeleted(vFlags, VERT_DELETED, releaseCapacity);
    selVn = 0;
    selPositionSum.setZero();
    selNormalSum.setZero();
}

void editMesh::clearFaceFlags(bool releaseCapacity)
{
    keepOnlyDeleted(fFlags, FACE_DELETED, releaseCapacity);
    selFn = selFvn = selMaxCorners = 0;
    faceSelectionChanged = false;
    invalidateSelectedFaceFlags();
}

void editMesh::clearEdgeFlags(bool releaseCapacity)
{
    keepOnlyDeleted(eFlags, EDGE_DELETED, releaseCapacity);
    selEn = 0;
}

void editMesh::clearAllFlags(bool releaseCapacity)
{
    clearVertFlags(releaseCapacity);
    clearFaceFlags(releaseCapacity);
    clearEdgeFlags(releaseCapacity);
}

void editMesh::recountFaceSelection()
{
    selFn = selFvn = selMaxCorners = 0;
    const size_t n = std::min(fFlags.size(), faces.size());
    for (size_t f = 0; f < n; ++f)
        if (fFlags[f] & FACE_SELECTED)
        {
            ++selFn;
            selFvn += faces[f].cornerCount;
            selMaxCorners = std::max(selMaxCorners, faces[f].cornerCount);
        }
}

void editMesh::recountVertexSelection()
{
    selVn = 0;
    selPositionSum.setZero();
    selNormalSum.setZero();
    const size_t n = std::min(vFlags.size(), verts.size());
    for (size_t v = 0; v < n; ++v)
        if (vFlags[v] & VERT_SELECTED)
        {
            ++selVn;
            selPositionSum += verts[v].position;
            selNormalSum += verts[v].normal;
        }
}

void editMesh::recountEdgeSelection()
{
    selEn = 0;
    const size_t n = std::min(eFlags.size(), edges.size());
    for (size_t e = 0; e < n; ++e)
        selEn += (eFlags[e] & EDGE_SELECTED) ? 1 : 0;
}

void editMesh::recountDeleted()
{
    delVn = delFn = delEn = 0;
    for (size_t v = 0; v < std::min(vFlags.size(), verts.size()); ++v)
        delVn += (vFlags[v] & VERT_DELETED) ? 1 : 0;
    for (size_t f = 0; f < std::min(fFlags.size(), faces.size()); ++f)
        delFn += (fFlags[f] & FACE_DELETED) ? 1 : 0;
    for (size_t e = 0; e < std::min(eFlags.size(), edges.size()); ++e)
        delEn += (eFlags[e] & EDGE_DELETED) ? 1 : 0;
}

} // namespace MESH
} // namespace RIR
