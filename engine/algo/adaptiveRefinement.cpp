#include "engine/algo/adaptiveRefinement.h"

#include "engine/algo/edgeCleaning.h"
#include "engine/algo/edgeStar.h"
#include "engine/mesh/editMesh.h"

#include <chrono>
#include <iostream>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

namespace
{
constexpr unsigned MAX_PASSES = 5;

// The corner k of triangle f at which a and b follow each other (either order); -1 for none.
int sideCorner(const editMesh& mesh, unsigned f, unsigned a, unsigned b)
{
    if (mesh.F2VNUM(f) != 3)
        return -1;
    for (unsigned k = 0; k < 3; ++k)
    {
        const unsigned x = mesh.F2V(f, k), y = mesh.F2V(f, (k + 1) % 3);
        if ((x == a && y == b) || (x == b && y == a))
            return int(k);
    }
    return -1;
}

unsigned facesToSplit(const editMesh& mesh, unsigned e)
{
    return mesh.E2FNUM(e) == 2 ? 2u : mesh.E2FNUM(e) > 0 ? 1u : 0u;
}

float squaredEdgeLength(const editMesh& mesh, unsigned e)
{
    return (mesh.vPos(mesh.E2V(e, 0)) - mesh.vPos(mesh.E2V(e, 1))).squaredLength();
}

bool hasSelectedEnd(const editMesh& mesh, unsigned e)
{
    return mesh.isVertSelected(mesh.E2V(e, 0)) || mesh.isVertSelected(mesh.E2V(e, 1));
}
} // namespace

void elenSqr(editMesh& mesh, unsigned edge, float& out)
{
    out = squaredEdgeLength(mesh, edge);
}

float computeAreaFace(const editMesh& mesh, unsigned face)
{
    const unsigned n = mesh.F2VNUM(face);
    if (n < 3)
        return 0.0f;
    const auto p = [&](unsigned k) -> const MATH::point3<float>& { return mesh.vPos(mesh.F2V(face, k)); };
    float area = (p(1) - p(0)).cross(p(2) - p(1)).length();
    for (unsigned k = 3; k < n; ++k)
        area += (p(k) - p(k - 1)).cross(p(0) - p(k)).length();
    return area;
}

unsigned splitFaceAtEdge(editMesh& mesh, unsigned f, unsigned a, unsigned m, unsigned b)
{
    const int k = sideCorner(mesh, f, a, b);
    if (k < 0)
        return 0;
    if (mesh.F2V(f, unsigned(k)) == b)
        std::swap(a, b);
    const unsigned o = mesh.F2V(f, unsigned(k + 2) % 3);
    // Deleting a selected face deselects its corners; the vertex selection is kept here.
    const bool selected[3] = {mesh.isVertSelected(a) != 0, mesh.isVertSelected(b) != 0, mesh.isVertSelected(o) != 0};
    mesh.deleteFace(f);
    const unsigned corners[3] = {a, b, o};
    for (int i = 0; i < 3; ++i)
        if (selected[i])
            mesh.selectVert(corners[i]);
    mesh.addTriFace(a, m, o, false);
    mesh.addTriFace(m, b, o, false);
    return 2;
}

bool splitEdgeAtMidpoint(editMesh& mesh, unsigned edge)
{
    const unsigned a = mesh.E2V(edge, 0), b = mesh.E2V(edge, 1);
    const unsigned count = facesToSplit(mesh, edge);
    for (unsigned i = 0; i < count; ++i)
        if (sideCorner(mesh, mesh.E2F(edge, i).faceId(), a, b) < 0)
            return false;
    const unsigned faces[2] = {count > 0 ? mesh.E2F(edge, 0).faceId() : 0u, count > 1 ? mesh.E2F(edge, 1).faceId() : 0u};
    const unsigned m = mesh.vn();
    editMesh::vert& v = mesh.addVertex((mesh.vPos(a) + mesh.vPos(b)) * 0.5f);
    v.col = CORE::color(0, 0, 0, 0);
    for (unsigned i = 0; i < count; ++i)
        splitFaceAtEdge(mesh, faces[i], a, m, b);
    return true;
}

bool hasLongSelectedEdge(const editMesh& mesh, float squaredLength)
{
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (hasSelectedEnd(mesh, e) && squaredEdgeLength(mesh, e) > squaredLength)
            return true;
    return false;
}

unsigned flipHighValenceEdges(editMesh& mesh)
{
    std::vector<unsigned char> touched(mesh.vn(), 0), candidate(mesh.en(), 1);
    std::vector<unsigned> star;
    unsigned flips = 0;
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (!candidate[e] || mesh.E2FNUM(e) != 2)
            continue;
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (!hasSelectedEnd(mesh, e) || touched[a] || touched[b])
            continue;
        const unsigned va = mesh.V2ENUM(a), vb = mesh.V2ENUM(b);
        if (va <= 6 || vb <= 6)
            continue;
        const unsigned f1 = mesh.E2F(e, 0).faceId(), f2 = mesh.E2F(e, 1).faceId();
        if (mesh.F2VNUM(f1) != 3 || mesh.F2VNUM(f2) != 3)
            continue;
        const auto oppositeOf = [&](unsigned f) {
            for (unsigned k = 0; k < 3; ++k)
                if (mesh.F2V(f, k) != a && mesh.F2V(f, k) != b)
                    return mesh.F2V(f, k);
            return mesh.getMaxValue();
        };
        const unsigned o1 = oppositeOf(f1), o2 = oppositeOf(f2);
        const unsigned smaller = std::min(va, vb);
        if (o1 >= mesh.vn() || o2 >= mesh.vn() || touched[o1] || touched[o2] || mesh.V2ENUM(o1) >= smaller ||
            mesh.V2ENUM(o2) >= smaller)
            continue;
        for (unsigned k = 0; k < 3; ++k)
        {
            if (mesh.F2V(f1, k) == a)
                mesh.F2V(f1, k) = o2;
            if (mesh.F2V(f2, k) == b)
                mesh.F2V(f2, k) = o1;
        }
        touched[a] = touched[b] = touched[o1] = touched[o2] = 1;
        candidate[e] = 0;
        star.clear();
        appendEdgeStar(mesh, e, star, star);
        for (unsigned s : star)
            candidate[s] = 0;
        ++flips;
    }
    if (flips)
        mesh.setNeedUpdateEVEF(true);
    return flips;
}

void adaptiveRefine(editMesh& mesh, float length)
{
    const float t = length * length;
    const unsigned firstNewFace = mesh.fn();
    mesh.expandFaceArray(0x8000);
    mesh.expandFVArray(0x18000);
    if (mesh.getNeedUpdateEVEF() || mesh.getNeedUpdateVE())
    {
        mesh.computeEVEF();
        mesh.computeVE(true);
    }
    std::vector<unsigned char> candidate(mesh.en(), 1);
    std::vector<unsigned> batch, star;
    unsigned pass = 0;
    bool longEdges = true;
    while (longEdges && pass < MAX_PASSES)
    {
        batch.clear();
        for (unsigned e = 0; e < mesh.en(); ++e)
        {
            if (!candidate[e])
                continue;
            star.clear();
            appendEdgeStar(mesh, e, star, star);
            bool free = true;
            for (unsigned s : star)
                free = free && candidate[s];
            if (!free || !hasSelectedEnd(mesh, e) || !(squaredEdgeLength(mesh, e) > t))
                continue;
            for (unsigned s : star)
                candidate[s] = 0;
            candidate[e] = 0;
            batch.push_back(e);
        }
        const unsigned firstNewVertex = mesh.vn();
        for (unsigned e : batch)
            if (hasSelectedEnd(mesh, e))
                splitEdgeAtMidpoint(mesh, e);
        mesh.checkMeshState();
        for (unsigned v = firstNewVertex; v < mesh.vn(); ++v)
            mesh.selectVert(v);
        mesh.computeEVEF();
        mesh.computeVE(true);
        longEdges = hasLongSelectedEdge(mesh, t);
        candidate.assign(mesh.en(), 1);
        mesh.smooth(true);
        ++pass;
        if (longEdges && pass % 3 == 0)
        {
            flipHighValenceEdges(mesh);
            mesh.computeEVEF();
            mesh.computeVE(true);
        }
        CLEANING::EDGE_COLLAPSE::edgeCollapse(mesh, 0.1f * length, false, false);
        candidate.assign(mesh.en(), 1);
    }
    mesh.checkMeshState();
    for (unsigned f = firstNewFace; f < mesh.fn(); ++f)
        mesh.selectFace(f);
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    std::cout << "numIters " << pass << std::endl;
    std::cout << "updateEdgeTime " << 0 << std::endl;
}

void adaptiveMeshRefinement(editMesh& mesh, std::vector<unsigned>& faces, float length)
{
    mesh.checkMeshState();
    for (unsigned f : faces)
        if (f < mesh.fn() && !mesh.isFaceDeleted(f))
            mesh.selectFace(f);
    if (mesh.getNeedUpdateEVEF() || mesh.getNeedUpdateVE())
    {
        mesh.computeEVEF();
        mesh.computeVE(true);
    }
    std::vector<unsigned> region;
    std::vector<unsigned> listed;
    for (unsigned f : faces)
        if (f < mesh.fn())
            listed.push_back(f);
    mesh.computeRegionOneRing(listed, region);
    region.insert(region.end(), listed.begin(), listed.end());
    const unsigned n = unsigned(region.size());

    editMesh copy;
    copy.allocateVertexArray(mesh.vn() + 1024);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        editMesh::vert& r = copy.addVertex(mesh.vPos(v));
        r.normal = mesh.vNor(v);
        r.col = mesh.vCol(v);
    }
    copy.allocateFaceArray(8 * n);
    copy.allocateFVArray(24 * n);
    for (unsigned f : region)
        if (!mesh.isFaceDeleted(f) && mesh.F2VNUM(f) >= 3)
            copy.addTriFace(mesh.F2V(f, 0), mesh.F2V(f, 1), mesh.F2V(f, 2), false);
    copy.checkMeshState();
    std::vector<char> deletedVertex(mesh.vn(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v))
        {
            copy.setVertFlag(v, editMesh::VERT_DELETED);
            deletedVertex[v] = 1;
        }
        else if (mesh.isVertSelected(v))
            copy.selectVert(v);
    }
    for (unsigned f = 0; f < copy.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            if (copy.F2V(f, k) < deletedVertex.size() && deletedVertex[copy.F2V(f, k)])
                copy.deleteFace(f);
    for (unsigned f : region)
        mesh.deleteFace(f);

    copy.computeEVEF();
    copy.computeVE(true);
    std::cout << "starting adaptiveRefine..." << std::endl;
    const auto start = std::chrono::steady_clock::now();
    adaptiveRefine(copy, length);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "adaptiveRefine done in " << elapsed.count() << " msecs" << std::endl;
    CLEANING::EDGE_COLLAPSE::edgeCollapse(copy, 0.3f * length, false, false);
    copy.smooth(true);

    unsigned live = 0;
    for (unsigned f = 0; f < copy.fn(); ++f)
        live += !copy.isFaceDeleted(f);
    const unsigned extra = live > n ? live - n : 0;
    mesh.expandFaceArray(extra);
    mesh.expandFVArray(3 * extra);
    const unsigned oldVertices = mesh.vn();
    for (unsigned v = oldVertices; v < copy.vn(); ++v)
    {
        editMesh::vert& r = mesh.addVertex(copy.vPos(v));
        r.normal = copy.vNor(v);
        r.col = copy.vCol(v);
    }
    mesh.checkMeshState();
    unsigned written = 0;
    std::vector<unsigned> appendedSelected;
    for (unsigned f = 0; f < copy.fn(); ++f)
    {
        if (copy.isFaceDeleted(f))
            continue;
        const unsigned a = copy.F2V(f, 0), b = copy.F2V(f, 1), c = copy.F2V(f, 2);
        if (written < n)
        {
            const unsigned target = region[written++];
            if (mesh.isFaceDeleted(target))
            {
                mesh.unsetFaceFlag(target, editMesh::FACE_DELETED);
                mesh.setDelFn(mesh.getDelFn() - 1);
            }
            mesh.makeTriFace(a, b, c, target, false);
            if (copy.isFaceSelected(f))
                mesh.selectFace(target);
        }
        else
        {
            mesh.addTriFace(a, b, c, false);
            if (copy.isFaceSelected(f))
                appendedSelected.push_back(mesh.fn() - 1);
        }
    }
    mesh.checkMeshState();
    for (unsigned v = 0; v < copy.vn() && v < mesh.vn(); ++v)
    {
        if (copy.isVertDeleted(v) && !mesh.isVertDeleted(v))
            mesh.deleteVertex(v);
        else if (copy.isVertSelected(v))
            mesh.selectVert(v);
    }
    for (unsigned f : appendedSelected)
        mesh.selectFace(f);
    mesh.checkMeshState();
    mesh.computeEVEF();
    mesh.computeVE(true);
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
