#include "common/cadengine/trimming.h"

#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <iterator>

namespace RIR
{
namespace CADENGINE
{

using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

bool isVertex(const editMesh& mesh, std::uint32_t v)
{
    return v < mesh.vn() && !mesh.isVertDeleted(v);
}

// u's faces that can hold a split towards another vertex: its star and the faces split off at it.
std::vector<std::uint32_t> splitCandidates(editMesh& mesh, std::uint32_t u, const createdFacesMap& created)
{
    std::vector<std::uint32_t> faces, candidates;
    mesh.getFaceStar(u, faces);
    const auto made = created.find(u);
    if (made != created.end())
        faces.insert(faces.end(), made->second.begin(), made->second.end());
    keepFacesWithVertex(u, mesh, faces, candidates);
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

void joinPair(editMesh& mesh, std::uint32_t u, std::uint32_t w, createdFacesMap& created,
              joinedPairSet& joined)
{
    if (!isVertex(mesh, u) || !isVertex(mesh, w) || joined.count({u, w}) || joined.count({w, u}) ||
        edgeBetween(mesh, u, w) < mesh.en())
        return;
    const std::vector<std::uint32_t> a = splitCandidates(mesh, u, created),
                                     b = splitCandidates(mesh, w, created);
    std::vector<std::uint32_t> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    if (common.empty())
        return;
    // splitFace refuses corners that are neighbours, or that are not both corners of the face.
    if (mesh.splitFace(common.front(), u, w) >= mesh.fn())
        return;
    joined.insert({u, w});
    created[u].push_back(mesh.fn() - 1);
    created[w].push_back(mesh.fn() - 1);
}

} // namespace

unsigned edgeBetween(editMesh& mesh, std::uint32_t a, std::uint32_t b)
{
    if (!isVertex(mesh, a) || !isVertex(mesh, b))
        return mesh.getMaxValue();
    return mesh.findSharedEdgeFromVertices(a, b);
}

void keepFacesWithVertex(std::uint32_t v, const editMesh& mesh, const std::vector<std::uint32_t>& faces,
                         std::vector<std::uint32_t>& out)
{
    out.clear();
    for (std::uint32_t f : faces)
    {
        if (f >= mesh.fn() || mesh.isFaceDeleted(f))
            continue;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            if (mesh.F2V(f, k) == v)
            {
                out.push_back(f);
                break;
            }
    }
}

void splitPathFaces(editMesh& mesh, const geodesicPath& path, createdFacesMap& created, joinedPairSet& joined,
                    const std::vector<std::uint32_t>& list)
{
    const std::size_t n = std::min(path.size(), list.size());
    if (n <= 1)
        return;
    for (int kind : {2, 0})
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (path[i].kind == kind)
                joinPair(mesh, list[i], list[i + 1], created, joined);
    mesh.checkMeshState();
}

void collectFaceRegion(editMesh& mesh, std::uint32_t seed, std::vector<std::uint32_t>& region)
{
    region.clear();
    if (seed >= mesh.fn() || mesh.isFaceDeleted(seed))
        return;
    std::vector<bool> visited(mesh.fn(), false);
    std::vector<std::uint32_t> stack{seed}, sides;
    while (!stack.empty())
    {
        const std::uint32_t f = stack.back();
        stack.pop_back();
        if (visited[f])
            continue;
        visited[f] = true;
        region.push_back(f);
        const unsigned k = mesh.F2VNUM(f);
        sides.clear();
        for (unsigned c = 0; c < k; ++c)
            sides.push_back(edgeBetween(mesh, mesh.F2V(f, c), mesh.F2V(f, (c + 1) % k)));
        if (std::any_of(sides.begin(), sides.end(), [&](std::uint32_t e) { return e >= mesh.en(); }))
            continue;
        for (std::uint32_t e : sides)
        {
            if (mesh.isEdgeSelected(e) || mesh.E2FNUM(e) < 2)
                continue;
            for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
            {
                const std::uint32_t g = mesh.E2F(e, j).faceId();
                if (g < mesh.fn() && !visited[g] && !mesh.isFaceDeleted(g))
                    stack.push_back(g);
            }
        }
    }
}

void detachFaceRegion(std::uint32_t seed, editMeshNode& node, editMeshNode& other)
{
    editMesh& mesh = node.getEditMesh();
    mesh.selectFace(seed);
    std::vector<std::uint32_t> region;
    collectFaceRegion(mesh, seed, region);
    for (std::uint32_t f : region)
        mesh.selectFace(f);
    other.clear();
    other.getEditMesh().clone(mesh);
    editMesh& rest = other.getEditMesh();
    rest.deleteFaces(true, false);
    other.removeUnReferenceVertex();
    rest.triangulate();
    mesh.invertFaceSelection();
    mesh.deleteFaces(true, false);
    node.removeUnReferenceVertex();
    mesh.triangulate();
}

} // namespace CADENGINE
} // namespace RIR
