#include "engine/editing/modifiers/meshEditingUtils.h"

#include "engine/algo/edgeStar.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

namespace
{

std::vector<unsigned char> markSelectedLiveFaces(const editMesh& mesh)
{
    std::vector<unsigned char> marked(mesh.fn(), 0);
    for (unsigned f = 0; f < mesh.fn(); ++f)
        marked[f] = mesh.isFaceSelected(f) && !mesh.isFaceDeleted(f);
    return marked;
}

// True when every listed id names an edge of the mesh whose ends are vertices of it.
bool allEdgesOf(const editMesh& mesh, const std::vector<unsigned>& edges)
{
    return std::all_of(edges.begin(), edges.end(), [&](unsigned e) {
        return e < mesh.en() && mesh.E2V(e, 0) < mesh.vn() && mesh.E2V(e, 1) < mesh.vn();
    });
}

// True when face f holds a immediately followed (cyclically) by b.
bool faceRunsFromTo(const editMesh& mesh, unsigned f, unsigned a, unsigned b)
{
    const unsigned k = mesh.F2VNUM(f);
    for (unsigned j = 0; j < k; ++j)
        if (mesh.F2V(f, j) == a && mesh.F2V(f, (j + 1) % k) == b)
            return true;
    return false;
}

// Per-vertex marks of one walk, cleared again after it so that a run of walks shares them.
struct walkMarks
{
    explicit walkMarks(const editMesh& mesh) : inSet(mesh.vn(), 0), visited(mesh.vn(), 0) {}
    std::vector<unsigned char> inSet, visited;
};

// The walk from the smallest of the sorted distinct ends, whose vertices inSet marks; visited
// marks the vertices walked.
template <class Usable, class Take>
bool walkMarkedBoundary(const editMesh& mesh, const std::vector<unsigned>& ends,
                        const std::vector<unsigned char>& marked, std::vector<unsigned>& loop, Usable usable,
                        Take take, std::vector<unsigned char>& inSet, std::vector<unsigned char>& visited)
{
    const std::size_t count = ends.size();
    const unsigned s = ends.front();
    unsigned startEdge = mesh.getMaxValue();
    for (unsigned k = 0; k < mesh.V2ENUM(s) && startEdge == mesh.getMaxValue(); ++k)
    {
        const unsigned e = mesh.V2E(s, k);
        const unsigned b = mesh.getOppositeVertexFromEdge(s, e);
        if (b < mesh.vn() && inSet[b] && usable(e))
            startEdge = e;
    }
    if (startEdge == mesh.getMaxValue())
        return false;
    take(startEdge);
    const unsigned b = mesh.getOppositeVertexFromEdge(s, startEdge);
    bool withWinding = false;
    for (unsigned k = 0; k < mesh.E2FNUM(startEdge); ++k)
    {
        const unsigned f = mesh.E2F(startEdge, k).faceId();
        if (f < marked.size() && marked[f])
        {
            withWinding = faceRunsFromTo(mesh, f, mesh.E2V(startEdge, 0), mesh.E2V(startEdge, 1));
            break;
        }
    }
    loop.push_back(withWinding ? b : s);
    loop.push_back(withWinding ? s : b);
    visited[s] = visited[b] = 1;

    for (;;)
    {
        const unsigned last = loop.back();
        unsigned next = mesh.getMaxValue();
        for (unsigned k = 0; k < mesh.V2ENUM(last); ++k)
        {
            const unsigned e = mesh.V2E(last, k);
            const unsigned o = mesh.getOppositeVertexFromEdge(last, e);
            if (o < mesh.vn() && inSet[o] && !visited[o] && usable(e))
            {
                take(e);
                next = o;
                break;
            }
        }
        if (next == mesh.getMaxValue())
            break;
        visited[next] = 1;
        loop.push_back(next);
    }
    return loop.size() == count;
}

// The walk shared by both loop forms. usable(e) says whether edge e may carry the walk; take(e)
// is told about every edge taken.
template <class Usable, class Take>
bool walkBoundary(const editMesh& mesh, std::vector<unsigned> ends, const std::vector<unsigned char>& marked,
                  std::vector<unsigned>& loop, Usable usable, Take take, walkMarks& marks)
{
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    if (ends.empty())
        return false;
    for (unsigned v : ends)
        marks.inSet[v] = 1;
    const bool walked = walkMarkedBoundary(mesh, ends, marked, loop, usable, take, marks.inSet, marks.visited);
    for (unsigned v : ends)
        marks.inSet[v] = marks.visited[v] = 0;
    return walked;
}

} // namespace

bool getVertLoopBoundary(editMesh& mesh, std::vector<unsigned>& loop)
{
    mesh.checkMeshState();
    const std::vector<unsigned char> marked = markSelectedLiveFaces(mesh);
    std::vector<unsigned char> boundary(mesh.en(), 0);
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (!marked[f])
            continue;
        const unsigned k = mesh.F2VNUM(f);
        for (unsigned j = 0; j < k; ++j)
        {
            const unsigned e = mesh.findSharedEdgeFromVertices(mesh.F2V(f, j), mesh.F2V(f, (j + 1) % k));
            if (e >= mesh.en())
            {
                if (e > mesh.en())
                    mesh.computeVE(true);
                continue;
            }
            const unsigned n = mesh.E2FNUM(e);
            bool isBoundary = n < 2;
            if (!isBoundary)
            {
                const unsigned f0 = mesh.E2F(e, 0).faceId(), f1 = mesh.E2F(e, 1).faceId();
                const bool m0 = f0 < marked.size() && marked[f0], m1 = f1 < marked.size() && marked[f1];
                isBoundary = m0 != m1;
            }
            if (isBoundary)
                boundary[e] = 1;
        }
    }
    std::vector<unsigned> ends;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (boundary[e])
        {
            ends.push_back(mesh.E2V(e, 0));
            ends.push_back(mesh.E2V(e, 1));
        }
    walkMarks marks(mesh);
    return walkBoundary(
        mesh, std::move(ends), marked, loop, [](unsigned) { return true; }, [](unsigned) {}, marks);
}

namespace
{

// The walk carried by the listed edges; listed is all 0 before and after.
bool walkListedEdges(const editMesh& mesh, const std::vector<unsigned>& edges, const std::vector<unsigned char>& marked,
                     std::vector<unsigned char>& listed, walkMarks& marks, std::vector<unsigned>& loop)
{
    std::vector<unsigned> ends;
    ends.reserve(edges.size() * 2);
    for (unsigned e : edges)
    {
        listed[e] = 1;
        ends.push_back(mesh.E2V(e, 0));
        ends.push_back(mesh.E2V(e, 1));
    }
    const bool walked = walkBoundary(
        mesh, std::move(ends), marked, loop, [&](unsigned e) { return listed[e] == 1; },
        [&](unsigned e) { listed[e] = 2; }, marks);
    for (unsigned e : edges)
        listed[e] = 0;
    return walked;
}

} // namespace

bool getVertLoopBoundary(editMesh& mesh, const std::vector<unsigned>& edges, std::vector<unsigned>& loop)
{
    if (!allEdgesOf(mesh, edges))
        return false;
    mesh.checkMeshState();
    const std::vector<unsigned char> marked = markSelectedLiveFaces(mesh);
    std::vector<unsigned char> listed(mesh.en(), 0);
    walkMarks marks(mesh);
    return walkListedEdges(mesh, edges, marked, listed, marks, loop);
}

void getVertLoopBoundaries(editMesh& mesh, const std::vector<std::vector<unsigned>>& edgeLists,
                           std::vector<std::vector<unsigned>>& loops, std::vector<unsigned char>& walked)
{
    loops.resize(edgeLists.size());
    walked.assign(edgeLists.size(), 0);
    mesh.checkMeshState();
    const std::vector<unsigned char> marked = markSelectedLiveFaces(mesh);
    std::vector<unsigned char> listed(mesh.en(), 0);
    walkMarks marks(mesh);
    for (std::size_t i = 0; i < edgeLists.size(); ++i)
        if (allEdgesOf(mesh, edgeLists[i]))
            walked[i] = walkListedEdges(mesh, edgeLists[i], marked, listed, marks, loops[i]) ? 1 : 0;
}

bool getVertLoopBoundary(editMeshNode& node, std::vector<unsigned>& loop)
{
    return getVertLoopBoundary(node.getEditMesh(), loop);
}

bool getVertLoopBoundary(editMeshNode& node, const std::vector<unsigned>& edges, std::vector<unsigned>& loop)
{
    return getVertLoopBoundary(node.getEditMesh(), edges, loop);
}

void constrainedFloodFill(editMesh& mesh, unsigned seed, std::vector<unsigned>& faces)
{
    mesh.checkMeshState();
    std::vector<unsigned char> visited(mesh.fn(), 0);
    std::vector<unsigned> stack{seed}, sides;
    while (!stack.empty())
    {
        const unsigned f = stack.back();
        stack.pop_back();
        if (visited[f])
            continue;
        visited[f] = 1;
        faces.push_back(f);
        const unsigned k = mesh.F2VNUM(f);
        sides.clear();
        for (unsigned j = 0; j < k; ++j)
            sides.push_back(mesh.findSharedEdgeFromVertices(mesh.F2V(f, j), mesh.F2V(f, (j + 1) % k)));
        if (std::any_of(sides.begin(), sides.end(), [&](unsigned e) { return e >= mesh.en(); }))
            continue;
        for (unsigned e : sides)
        {
            if (mesh.isEdgeSelected(e) || mesh.E2FNUM(e) < 2)
                continue;
            unsigned neighbour = mesh.E2F(e, 0).faceId();
            if (neighbour == f)
                neighbour = mesh.E2F(e, 1).faceId();
            if (neighbour < mesh.fn() && !visited[neighbour])
                stack.push_back(neighbour);
        }
    }
}

void constrainedFloodFill(editMeshNode& node, unsigned seed, std::vector<unsigned>& faces)
{
    constrainedFloodFill(node.getEditMesh(), seed, faces);
}

bool getBoundaryEdges(editMeshNode& node, std::vector<unsigned>& edges)
{
    const editMesh& mesh = node.getEditMesh();
    auto isBorder = [&](unsigned e) { return !mesh.isEdgeDeleted(e) && mesh.E2FNUM(e) <= 1; };
    unsigned count = 0;
    for (unsigned e = 0; e < mesh.en(); ++e)
        count += isBorder(e);
    edges.reserve(edges.size() + count);
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (isBorder(e))
            edges.push_back(e);
    return true;
}

bool isMeshManifold(const editMesh& mesh, std::vector<unsigned>& edges)
{
    edges.clear();
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (mesh.E2FNUM(e) >= 3)
            edges.push_back(e);
    return edges.empty();
}

void getEdgeEStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& firstEnd,
                  std::vector<unsigned>& secondEnd)
{
    ALGO::appendEdgeStar(mesh, edge, firstEnd, secondEnd);
}

void getEdgeEStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& edges)
{
    getEdgeEStar(mesh, edge, edges, edges);
}

void getSingularVert(const editMesh& mesh, std::vector<unsigned>& verts)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v))
            continue;
        std::uint8_t borders = 0;
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            unsigned live = 0;
            for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
                live += !mesh.isFaceDeleted(mesh.E2F(e, j).faceId());
            if (mesh.E2FNUM(e) > 0 && live == 1)
                ++borders;
        }
        if (borders != 0 && borders != 2)
            verts.push_back(v);
    }
}

unsigned checkEdgeConnectedComponents(const editMesh& mesh, const std::vector<unsigned>& edges,
                                      std::vector<std::vector<unsigned>>& components)
{
    if (edges.empty() || !allEdgesOf(mesh, edges))
        return 0;
    std::vector<unsigned char> listed(mesh.en(), 0), visited(mesh.en(), 0);
    for (unsigned e : edges)
        listed[e] = 1;
    std::vector<unsigned> stack, star;
    for (unsigned seed : edges)
    {
        if (visited[seed])
            continue;
        std::vector<unsigned> component;
        visited[seed] = 1;
        stack.assign(1, seed);
        while (!stack.empty())
        {
            const unsigned e = stack.back();
            stack.pop_back();
            component.push_back(e);
            star.clear();
            getEdgeEStar(mesh, e, star);
            for (unsigned s : star)
                if (!visited[s])
                {
                    visited[s] = 1;
                    if (listed[s])
                        stack.push_back(s);
                }
        }
        components.push_back(std::move(component));
    }
    return unsigned(components.size());
}

void selectBorderFaces(editMeshNode& node, std::vector<unsigned>& faces, unsigned rings)
{
    editMesh& mesh = node.getEditMesh();
    node.deselectAllFaces();
    mesh.computeEVEF();
    mesh.computeVE(true);
    faces.clear();
    faces.reserve(2048);
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (mesh.E2FNUM(e) == 1) // a wire edge has no face to select
            node.selectFace(mesh.E2F(e, 0).faceId());
    for (unsigned r = 0; r < rings; ++r)
        mesh.selectRegionOneRing();
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (node.isFaceSelected(f) && !node.isFaceDeleted(f))
            faces.push_back(f);
}

void getSelectedFaces(editMeshNode& node, std::vector<unsigned>& faces)
{
    const editMesh& mesh = node.getEditMesh();
    auto take = [&](unsigned f) { return node.isFaceSelected(f) && !node.isFaceDeleted(f); };
    unsigned count = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        count += take(f);
    faces.clear();
    faces.reserve(count);
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (take(f))
            faces.push_back(f);
}

void selectFaces(editMeshNode& node, const std::vector<unsigned>& faces)
{
    for (unsigned f : faces)
        if (!node.isFaceDeleted(f))
            node.selectFace(f);
}

namespace
{
void deleteFacesBySelection(editMeshNode& node, bool selected)
{
    const unsigned n = node.getEditMesh().fn();
    for (unsigned f = 0; f < n; ++f)
        if (!node.isFaceDeleted(f) && node.isFaceSelected(f) == selected)
            node.deleteFace(f);
}
} // namespace

void deleteSelectedFaces(editMeshNode& node)
{
    deleteFacesBySelection(node, true);
}

void deleteDeselectedFaces(editMeshNode& node)
{
    deleteFacesBySelection(node, false);
}

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
