#include "engine/mesh/editMesh.h"

#include <iostream>
#include <utility>

namespace RIR
{
namespace MESH
{

namespace
{

template <class T> void deleteAll(std::vector<editMesh::memAuxData<T>*>& list)
{
    for (editMesh::memAuxData<T>* channel : list)
        delete channel;
    list.clear();
}

template <class T>
void copyAll(const std::vector<editMesh::memAuxData<T>*>& from, std::vector<editMesh::memAuxData<T>*>& to)
{
    to.reserve(from.size());
    for (const editMesh::memAuxData<T>* channel : from)
        to.push_back(channel ? new editMesh::memAuxData<T>(*channel) : nullptr);
}

template <class T>
const editMesh::memAuxData<T>* slot(const std::vector<editMesh::memAuxData<T>*>& list, unsigned i)
{
    return i < list.size() ? list[i] : nullptr;
}

template <class T> const std::string& nameOf(const editMesh::memAuxData<T>* channel)
{
    static const std::string none;
    return channel ? channel->name : none;
}

template <class T> const std::vector<T>& dataOf(const editMesh::memAuxData<T>* channel)
{
    static const std::vector<T> none;
    return channel ? channel->data : none;
}

template <class T> void release(std::vector<T>& v, bool releaseCapacity)
{
    v.clear();
    if (releaseCapacity)
        v.shrink_to_fit();
}

} // namespace

editMesh::editMesh() {}

editMesh::editMesh(const editMesh& other)
{
    copyKernelFrom(other);
    copyRenderSettingsFrom(other);
}

editMesh& editMesh::operator=(const editMesh& other)
{
    if (this == &other)
        return *this;
    releaseOwned();
    copyKernelFrom(other);
    copyRenderSettingsFrom(other);
    return *this;
}

editMesh& editMesh::operator=(editMesh&& other)
{
    if (this == &other)
        return *this;
    releaseOwned();
    moveKernelFrom(other);
    copyRenderSettingsFrom(other);
    other.clear();
    return *this;
}

editMesh::~editMesh()
{
    releaseOwned();
}

void editMesh::releaseOwned()
{
    deleteChannels();
    clearSpatialIndexing(true);
    releaseRenderCache();
}

void editMesh::copyKernelFrom(const editMesh& o, bool adjacency)
{
    verts = o.verts;
    faces = o.faces;
    corners = o.corners;
    vFlags = o.vFlags;
    fFlags = o.fFlags;
    fCol = o.fCol;
    if (adjacency)
    {
        edges = o.edges;
        vertEdges = o.vertEdges;
        edgeFaces = o.edgeFaces;
        eFlags = o.eFlags;
        eCol = o.eCol;
    }
    copyAll(o.auxFloat, auxFloat);
    copyAll(o.auxUInt, auxUInt);
    copyAll(o.auxUChar, auxUChar);
    copyKernelCounters(o);
    if (!adjacency)
    {
        selEn = delEn = 0;
        needUpdateEVEF = needUpdateVE = true;
    }
}

void editMesh::moveKernelFrom(editMesh& o)
{
    verts = std::move(o.verts);
    faces = std::move(o.faces);
    edges = std::move(o.edges);
    corners = std::move(o.corners);
    vertEdges = std::move(o.vertEdges);
    edgeFaces = std::move(o.edgeFaces);
    vFlags = std::move(o.vFlags);
    fFlags = std::move(o.fFlags);
    eFlags = std::move(o.eFlags);
    fCol = std::move(o.fCol);
    eCol = std::move(o.eCol);
    // The channels were deleted first; other's pass over whole.
    auxFloat.swap(o.auxFloat);
    auxUInt.swap(o.auxUInt);
    auxUChar.swap(o.auxUChar);
    copyKernelCounters(o);
}

void editMesh::copyKernelCounters(const editMesh& o)
{
    invalidIndex = o.invalidIndex;
    selFn = o.selFn;
    selVn = o.selVn;
    selEn = o.selEn;
    selFvn = o.selFvn;
    selMaxCorners = o.selMaxCorners;
    delFn = o.delFn;
    delVn = o.delVn;
    delEn = o.delEn;
    delFvn = o.delFvn;
    selPositionSum = o.selPositionSum;
    selNormalSum = o.selNormalSum;
    faceSelectionChanged = o.faceSelectionChanged;
    needUpdateEVEF = o.needUpdateEVEF;
    needUpdateVE = o.needUpdateVE;
    bbox = o.bbox;
    bboxStale = o.bboxStale;
    colFace = o.colFace;
    colSelectedFace = o.colSelectedFace;
    colEdge = o.colEdge;
    colSelectedEdge = o.colSelectedEdge;
    colVertex = o.colVertex;
    colSelectedVertex = o.colSelectedVertex;
    colGhostEdge = o.colGhostEdge;
    spatialMode = o.spatialMode;
    vertexTreeStale = faceTreeStale = true;
}

void editMesh::deleteChannels()
{
    deleteAll(auxFloat);
    deleteAll(auxUInt);
    deleteAll(auxUChar);
}

void editMesh::clear(bool releaseCapacity)
{
    release(verts, releaseCapacity);
    release(faces, releaseCapacity);
    release(edges, releaseCapacity);
    release(corners, releaseCapacity);
    release(vertEdges, releaseCapacity);
    release(edgeFaces, releaseCapacity);
    release(vFlags, releaseCapacity);
    release(fFlags, releaseCapacity);
    release(eFlags, releaseCapacity);
    release(fCol, releaseCapacity);
    release(eCol, releaseCapacity);
    deleteChannels();
    selFn = selVn = selEn = selFvn = selMaxCorners = 0;
    delFn = delVn = delEn = delFvn = 0;
    selPositionSum.setZero();
    selNormalSum.setZero();
    faceSelectionChanged = false;
    needUpdateEVEF = needUpdateVE = false;
    bbox.setNull();
    bboxStale = true;
    clearSpatialIndexing(releaseCapacity);
    invalidateAllRenderFlags();
    invalidateSelectedFaceFlags();
}

void editMesh::fitCapacity()
{
    verts.shrink_to_fit();
    faces.shrink_to_fit();
    edges.shrink_to_fit();
    corners.shrink_to_fit();
    vertEdges.shrink_to_fit();
    edgeFaces.shrink_to_fit();
    vFlags.shrink_to_fit();
    fFlags.shrink_to_fit();
    eFlags.shrink_to_fit();
    fCol.shrink_to_fit();
    eCol.shrink_to_fit();
}

bool editMesh::clone(const editMesh* src)
{
    if (!src)
        return false;
    if (src == this)
        return true;
    deleteChannels();
    clearSpatialIndexing(true);
    copyKernelFrom(*src);
    invalidateAllRenderFlags();
    invalidateSelectedFaceFlags();
    return true;
}

bool editMesh::clone(const editMesh& src)
{
    return clone(&src);
}

bool editMesh::cloneWithoutAdjacency(const editMesh& src)
{
    if (&src == this)
        return true;
    clear(true);
    copyKernelFrom(src, false);
    invalidateAllRenderFlags();
    invalidateSelectedFaceFlags();
    return true;
}

const std::string& editMesh::auxFloatDataName(unsigned i) const
{
    return nameOf(slot(auxFloat, i));
}

const std::vector<float>& editMesh::auxFloatData(unsigned i) const
{
    return dataOf(slot(auxFloat, i));
}

const std::string& editMesh::auxUIntDataName(unsigned i) const
{
    return nameOf(slot(auxUInt, i));
}

const std::vector<unsigned int>& editMesh::auxUIntData(unsigned i) const
{
    return dataOf(slot(auxUInt, i));
}

const std::string& editMesh::auxUCharDataName(unsigned i) const
{
    return nameOf(slot(auxUChar, i));
}

const std::vector<unsigned char>& editMesh::auxUCharData(unsigned i) const
{
    return dataOf(slot(auxUChar, i));
}

editMesh::memAuxData<float>* editMesh::auxFloatChannel(unsigned i)
{
    return i < auxFloat.size() ? auxFloat[i] : nullptr;
}

editMesh::memAuxData<unsigned int>* editMesh::auxUIntChannel(unsigned i)
{
    return i < auxUInt.size() ? auxUInt[i] : nullptr;
}

editMesh::memAuxData<unsigned char>* editMesh::auxUCharChannel(unsigned i)
{
    return i < auxUChar.size() ? auxUChar[i] : nullptr;
}

editMesh::memAuxData<float>& editMesh::addAuxFloatData(const std::string& name)
{
    auxFloat.push_back(new memAuxData<float>(name));
    return *auxFloat.back();
}

editMesh::memAuxData<unsigned int>& editMesh::addAuxUIntData(const std::string& name)
{
    auxUInt.push_back(new memAuxData<unsigned int>(name));
    return *auxUInt.back();
}

editMesh::memAuxData<unsigned char>& editMesh::addAuxUCharData(const std::string& name)
{
    auxUChar.push_back(new memAuxData<unsigned char>(name));
    return *auxUChar.back();
}

void editMesh::printStats() const
{
    std::cout << "editMesh: " << vn() << " vertices (" << delVn << " deleted, " << selVn << " selected), "
              << fn() << " faces (" << delFn << " deleted, " << selFn << " selected), " << en() << " edges ("
              << delEn << " deleted, " << selEn << " selected), " << fvn() << " corners (" << delFvn
              << " unused), " << auxFloat.size() + auxUInt.size() + auxUChar.size() << " channels"
              << std::endl;
}

} // namespace MESH
} // namespace RIR
