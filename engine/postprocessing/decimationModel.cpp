// The work model of the edge-collapse decimator.
#include "engine/postprocessing/decimationModel.h"

#include <cmath>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

pairContraction::pairContraction()
{
    changedFaces.reserve(6);
    deadFaces.reserve(6);
}

MxBlockModel::MxBlockModel(unsigned vertexCapacity, unsigned faceCapacity)
{
    positions.reserve(vertexCapacity);
    faces.reserve(faceCapacity);
}

unsigned MxBlockModel::appendVertex(float x, float y, float z)
{
    positions.emplace_back(x, y, z);
    return vertexCount() - 1;
}

unsigned MxBlockModel::appendFace(unsigned v0, unsigned v1, unsigned v2)
{
    faces.push_back({v0, v1, v2});
    return faceCount() - 1;
}

MxStdModel::MxStdModel(unsigned vertexCapacity, unsigned faceCapacity) : MxBlockModel(vertexCapacity, faceCapacity)
{
    vertexStates.reserve(vertexCapacity);
    faceStates.reserve(faceCapacity);
    vertexFaces.reserve(vertexCapacity);
}

unsigned MxStdModel::appendVertex(float x, float y, float z)
{
    const unsigned v = MxBlockModel::appendVertex(x, y, z);
    vertexStates.emplace_back();
    vertexFaces.emplace_back();
    return v;
}

void MxStdModel::vertexReleased(unsigned v)
{
    vertexFaces[v] = std::move(vertexFaces.back());
    vertexFaces.pop_back();
    vertexStates[v] = vertexStates.back();
    vertexStates.pop_back();
}

unsigned MxStdModel::appendFace(unsigned v0, unsigned v1, unsigned v2)
{
    const unsigned f = MxBlockModel::appendFace(v0, v1, v2);
    faceStates.emplace_back();
    return f;
}

void MxStdModel::faceAppended(unsigned f)
{
    for (unsigned v : faces[f])
        vertexFaces[v].push_back(f);
}

void MxStdModel::faceReleased(unsigned f)
{
    faceStates[f] = faceStates.back();
    faceStates.pop_back();
}

void MxStdModel::markCorners(const vertexFaceList& list, std::uint8_t value)
{
    for (unsigned f : list)
        for (unsigned v : faces[f])
            vertexStates[v].mark = value;
}

void MxStdModel::collectNeighbours(const vertexFaceList& list, std::vector<unsigned>& out)
{
    for (unsigned f : list)
        for (unsigned v : faces[f])
            if (vertexStates[v].mark == 0)
            {
                out.push_back(v);
                vertexStates[v].mark = 1;
            }
}

void MxStdModel::gatherVertexRing(unsigned v, std::vector<unsigned>& out)
{
    markCorners(vertexFaces[v], 0);
    vertexStates[v].mark = 1;
    collectNeighbours(vertexFaces[v], out);
}

void MxStdModel::planContraction(unsigned kept, unsigned removed, pairContraction& record, const position* target)
{
    record.kept = kept;
    record.removed = removed;
    record.deltaKept = target ? *target - positions[kept] : position(0, 0, 0);
    record.deltaRemoved = target ? *target - positions[removed] : position(0, 0, 0);
    record.changedFaces.clear();
    record.deadFaces.clear();
    for (unsigned f : vertexFaces[removed])
        faceStates[f].mark = 0;
    for (unsigned f : vertexFaces[kept])
        faceStates[f].mark = 1;
    for (unsigned f : vertexFaces[removed])
        ++faceStates[f].mark;
    auto sort = [&](const vertexFaceList& list)
    {
        for (unsigned f : list)
        {
            std::uint8_t& mark = faceStates[f].mark;
            if (mark == 0)
                continue;
            (mark < 2 ? record.changedFaces : record.deadFaces).push_back(f);
            mark = 0;
        }
    };
    sort(vertexFaces[kept]);
    record.pivot = unsigned(record.changedFaces.size());
    sort(vertexFaces[removed]);
}

void MxStdModel::contract(const pairContraction& record)
{
    const unsigned kept = record.kept, removed = record.removed;
    positions[kept] += record.deltaKept;
    // removed's list is emptied below, so the dead faces leave only the other corners' lists.
    for (unsigned f : record.deadFaces)
    {
        faceStates[f].flags &= std::uint8_t(~elementStatus::VALID);
        for (unsigned v : faces[f])
            if (v != removed)
                removeBySwap(vertexFaces[v], f);
    }
    for (std::size_t i = record.pivot; i < record.changedFaces.size(); ++i)
    {
        const unsigned f = record.changedFaces[i];
        for (unsigned& v : faces[f])
            if (v == removed)
                v = kept;
        vertexFaces[kept].push_back(f);
    }
    vertexStates[removed].flags &= std::uint8_t(~elementStatus::VALID);
    vertexFaces[removed].clear();
}

void MxStdModel::unlinkFace(unsigned f)
{
    faceStates[f].flags &= std::uint8_t(~elementStatus::VALID);
    for (unsigned v : faces[f])
        removeBySwap(vertexFaces[v], f);
}

void MxStdModel::removeVertexSlot(unsigned v)
{
    vertexReleased(v);
    positions[v] = positions.back();
    positions.pop_back();
}

void MxStdModel::packVertices()
{
    unsigned next = 0;
    for (unsigned k = 0; k < vertexCount(); ++k)
    {
        if (!vertexStates[k].isValid())
            continue;
        if (next != k)
        {
            positions[next] = positions[k];
            std::swap(vertexFaces[next], vertexFaces[k]);
            vertexStates[next].flags |= elementStatus::VALID;
            for (unsigned f : vertexFaces[next])
                for (unsigned& v : faces[f])
                    if (v == k)
                        v = next;
        }
        ++next;
    }
    while (next < vertexCount())
        removeVertexSlot(next);
}

vec3d MxStdModel::faceNormalDouble(unsigned f, bool normalise) const
{
    const triangle& t = faces[f];
    auto widen = [](const position& p) { return vec3d(p.x, p.y, p.z); };
    const vec3d p0 = widen(positions[t[0]]), p1 = widen(positions[t[1]]), p2 = widen(positions[t[2]]);
    const vec3d n = (p1 - p0).cross(p2 - p0);
    return normalise ? unitUnlessTrivial(n) : n;
}

double MxStdModel::cornerAngle(unsigned f, unsigned c) const
{
    const triangle& t = faces[f];
    const position& at = positions[t[c]];
    const position u = unitUnlessTrivial(positions[t[(c + 2) % 3]] - at);
    const position w = unitUnlessTrivial(positions[t[(c + 1) % 3]] - at);
    return std::acos(double(u.dot(w)));
}

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
