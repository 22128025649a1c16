#include "engine/mesh/editMesh.h"
#include "platform/largePages.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{

editMesh::vert& editMesh::addVertex(const MATH::point3<float>& p)
{
    vert v{};
    v.position = p;
    verts.push_back(v);
    return verts.back();
}

editMesh::vert& editMesh::addVertex(float x, float y, float z)
{
    return addVertex(MATH::point3<float>(x, y, z));
}

editMesh::face& editMesh::appendFaceRecord()
{
    // Appended zeroed and filled in place: a record built aside and copied in stalls on the copy.
    face& f = faces.emplace_back();
    f.firstCorner = unsigned(corners.size());
    needUpdateEVEF = true;
    return f;
}

void editMesh::appendCorners(const unsigned* ids, unsigned count, unsigned f, bool reserve)
{
    // Room grows geometrically, so that a long run of single-face calls stays linear.
    if (reserve && corners.capacity() < corners.size() + count)
        PLATFORM::reserveLarge(corners, std::max(corners.size() + count, 2 * corners.capacity()));
    for (unsigned k = 0; k < count; ++k)
    {
        faceWEdgeRecord& corner = corners.emplace_back();
        corner.face = f;
        corner.vertex = ids[k];
    }
}

editMesh::face& editMesh::addFace(const unsigned* ids, unsigned count, bool reserve)
{
    const unsigned f = fn();
    face& record = appendFaceRecord();
    if (!ids)
        count = 0;
    appendCorners(ids, count, f, reserve);
    record.cornerCount = count;
    return record;
}

editMesh::face& editMesh::addPolyFace(const std::vector<unsigned>& ids, bool reserve)
{
    if (!ids.empty())
        return addFace(ids.data(), unsigned(ids.size()), reserve);
    if (!faces.empty())
        return faces.back();
    scratchFace = face{};
    return scratchFace;
}

editMesh::face& editMesh::addTriFace(unsigned a, unsigned b, unsigned c, bool reserve)
{
    const unsigned ids[3] = {a, b, c};
    return addFace(ids, 3, reserve);
}

editMesh::face& editMesh::addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d, bool reserve)
{
    const unsigned ids[4] = {a, b, c, d};
    return addFace(ids, 4, reserve);
}

bool editMesh::makePolyFace(const unsigned* ids, unsigned count, unsigned f, bool reserve)
{
    if (f >= fn() || (count && !ids))
        return false;
    face& record = faces[f];
    const bool deleted = isFaceDeleted(f);
    // A live face leaves its old records unused; a deleted face's were counted when it was
    // deleted, and its new ones are out of use as well.
    delFvn += deleted ? count : record.cornerCount;
    if (isFaceSelected(f))
    {
        selFvn = selFvn - record.cornerCount + count;
        selMaxCorners = std::max(selMaxCorners, count);
    }
    record.firstCorner = unsigned(corners.size());
    appendCorners(ids, count, f, reserve);
    record.cornerCount = count;
    needUpdateEVEF = true;
    return true;
}

bool editMesh::makeTriFace(unsigned i, unsigned j, unsigned k, unsigned f, bool reserve)
{
    const unsigned ids[3] = {i, j, k};
    return makePolyFace(ids, 3, f, reserve);
}

bool editMesh::makeQuadFace(unsigned a, unsigned b, unsigned c, unsigned d, unsigned f, bool reserve)
{
    const unsigned ids[4] = {a, b, c, d};
    return makePolyFace(ids, 4, f, reserve);
}

editMesh::edge& editMesh::addEdge(unsigned a, unsigned b)
{
    edge e{};
    e.v[0] = a;
    e.v[1] = b;
    e.set(unsigned(edgeFaces.size()), 0);
    edges.push_back(e);
    needUpdateVE = true;
    return edges.back();
}

int editMesh::allocateVertexArray(unsigned n)
{
    PLATFORM::reserveLarge(verts, n);
    return 0;
}

int editMesh::allocateFaceArray(unsigned n)
{
    PLATFORM::reserveLarge(faces, n);
    return 0;
}

int editMesh::allocateFVArray(unsigned n)
{
    PLATFORM::reserveLarge(corners, n);
    return 0;
}

int editMesh::allocateEdgeArray(unsigned n)
{
    PLATFORM::reserveLarge(edges, n);
    return 0;
}

void editMesh::expandVertexArray(unsigned n)
{
    PLATFORM::reserveLarge(verts, verts.size() + n);
}

void editMesh::expandFaceArray(unsigned n)
{
    PLATFORM::reserveLarge(faces, faces.size() + n);
}

void editMesh::expandFVArray(unsigned n)
{
    PLATFORM::reserveLarge(corners, corners.size() + n);
}

void editMesh::resizeVertexData(unsigned n)
{
    const bool shrinking = n < verts.size();
    PLATFORM::resizeLarge(verts, n);
    if (!shrinking)
        return;
    if (vFlags.size() > n)
        vFlags.resize(n);
    recountVertexSelection();
    delVn = 0;
    for (unsigned char b : vFlags)
        delVn += (b & VERT_DELETED) ? 1 : 0;
}

bool editMesh::cloneFace(editMesh& target, const editMesh& source, unsigned f, bool reserve)
{
    if (f >= source.fn())
        return false;
    const face& record = source.faces[f];
    // Copied first: target may be source, whose corner list grows meanwhile.
    std::vector<unsigned> ids(record.cornerCount);
    for (unsigned k = 0; k < record.cornerCount; ++k)
        ids[k] = source.F2V(f, k);
    target.addFace(ids.data(), unsigned(ids.size()), reserve);
    return true;
}

bool editMesh::subset(const editMesh& src, const std::vector<unsigned>& faceList)
{
    if (&src == this)
        return false;
    const std::vector<unsigned>& chosen = faceList;
    for (unsigned f : chosen)
    {
        if (f >= src.fn())
            return false;
        for (unsigned k = 0; k < src.F2VNUM(f); ++k)
            if (src.F2V(f, k) >= src.vn())
                return false;
    }

    clear(false);
    std::vector<unsigned> newId(src.vn(), invalidIndex);
    // The records are counted first and their room taken once.
    std::size_t cornerCount = 0, vertexCount = 0;
    for (unsigned f : chosen)
        for (unsigned k = 0; k < src.F2VNUM(f); ++k)
        {
            const unsigned v = src.F2V(f, k);
            ++cornerCount;
            if (newId[v] == invalidIndex)
            {
                newId[v] = 0;
                ++vertexCount;
            }
        }
    for (unsigned f : chosen)
        for (unsigned k = 0; k < src.F2VNUM(f); ++k)
            newId[src.F2V(f, k)] = invalidIndex;
    PLATFORM::reserveLarge(verts, vertexCount);
    PLATFORM::reserveLarge(vFlags, vertexCount);
    PLATFORM::reserveLarge(faces, chosen.size());
    PLATFORM::reserveLarge(fFlags, chosen.size());
    PLATFORM::reserveLarge(corners, cornerCount);
    std::vector<unsigned> ids;
    for (unsigned f : chosen)
    {
        ids.clear();
        for (unsigned k = 0; k < src.F2VNUM(f); ++k)
        {
            const unsigned v = src.F2V(f, k);
            if (newId[v] == invalidIndex)
            {
                newId[v] = vn();
                vert copy = src.verts[v];
                copy.veFirst = copy.veCount = 0;
                verts.push_back(copy);
                vFlags.push_back(src.vertFlag(v));
            }
            ids.push_back(newId[v]);
        }
        addFace(ids.data(), unsigned(ids.size()), false).normal = src.faces[f].normal;
        fFlags.push_back(src.faceFlag(f));
        if (src.isFaceDeleted(f))
            delFvn += unsigned(ids.size());
    }
    recountFaceSelection();
    recountVertexSelection();
    recountDeleted();
    faceSelectionChanged = selFn > 0;
    return true;
}

bool editMesh::subsetWithEdges(const editMesh& src, const std::vector<unsigned>& faceList)
{
    if (!subset(src, faceList))
        return false;
    // Reading src's edges walks all of them: for a small part a build of its own is quicker.
    if (2 * faceList.size() < src.faces.size() || !edgesOfSubset(src, faceList))
        computeEdges(false);
    computeVE(true);
    return true;
}

} // namespace MESH
} // namespace RIR
