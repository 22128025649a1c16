#include "app/bases/baseMeshUtilities.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <array>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::point3;
using MESH::editMesh;

namespace
{

bool isLiveEdge(const editMesh& mesh, unsigned e)
{
    return !mesh.isEdgeDeleted(e);
}

bool isInteriorEdge(const editMesh& mesh, unsigned e)
{
    return isLiveEdge(mesh, e) && mesh.E(e).faceCount() >= 2 && !mesh.getEdgeFlag(e, editMesh::EDGE_STATE);
}

bool isBorderEdge(const editMesh& mesh, unsigned e)
{
    return isLiveEdge(mesh, e) && (mesh.E(e).faceCount() < 2 || mesh.getEdgeFlag(e, editMesh::EDGE_STATE));
}

using endPair = std::array<unsigned, 2>;

// Border vertices forget their interior neighbours: they start again from their own position, so
// that they only slide along the border. ends(border, i) names an edge's two vertices, pos a vertex's
// position; sums and counts are indexed like pos.
template <class Ends, class Pos>
void sumOver(size_t interior, size_t border, Ends ends, Pos pos, std::vector<point3<float>>& sums,
             std::vector<std::uint32_t>& counts)
{
    auto addBoth = [&](const endPair& e)
    {
        sums[e[0]] = sums[e[0]] + pos(e[1]);
        sums[e[1]] = sums[e[1]] + pos(e[0]);
        ++counts[e[0]];
        ++counts[e[1]];
    };
    for (size_t i = 0; i < interior; ++i)
        addBoth(ends(false, i));
    for (size_t i = 0; i < border; ++i)
        for (unsigned v : ends(true, i))
        {
            sums[v] = pos(v);
            counts[v] = 1;
        }
    for (size_t i = 0; i < border; ++i)
        addBoth(ends(true, i));
}

void sumOverEdges(const editMesh& mesh, const std::vector<unsigned>& interior,
                  const std::vector<unsigned>& border, neighbourSums& s)
{
    sumOver(
        interior.size(), border.size(),
        [&](bool onBorder, size_t i)
        {
            const unsigned e = onBorder ? border[i] : interior[i];
            return endPair{mesh.E(e).v[0], mesh.E(e).v[1]};
        },
        [&](unsigned v) { return mesh.vPos(v); }, s.sums, s.counts);
}

// The moved vertices and their neighbours copied into a dense numbering, so that the passes after
// the first touch memory in proportion to the strip, not to how far apart it lies in the mesh. Each
// moved vertex gathers its sum from a list of the neighbours sumOver adds to it, in the order it
// adds them, so that the sums come out to the bit as sumOver's.
struct compactStrip
{
    std::vector<point3<float>> positions;
    std::vector<unsigned> meshVertex;
    // The dense number of each mesh vertex, ~0u for those not in the strip.
    std::vector<unsigned> local;
    // Per moved vertex (in the order given): its dense number, whether its sum starts from its own
    // position (an end of a border edge), and its neighbours from neighbours[firstNeighbour[i]] on.
    std::vector<unsigned> moved;
    std::vector<unsigned char> startsAtSelf;
    std::vector<unsigned> firstNeighbour, neighbours;
    // Per moved vertex the reciprocal of its count + 1, which the division by it multiplies with.
    std::vector<float> scales;
    std::vector<point3<float>> next;

    compactStrip(const editMesh& mesh, const neighbourSums& s, const std::vector<unsigned>& movedVertices)
        : local(mesh.vn(), ~0u)
    {
        auto id = [&](unsigned v)
        {
            if (local[v] == ~0u)
            {
                local[v] = unsigned(meshVertex.size());
                meshVertex.push_back(v);
                positions.push_back(mesh.vPos(v));
            }
            return local[v];
        };
        std::vector<endPair> interior, border;
        for (unsigned e : s.interiorEdges)
            interior.push_back({id(mesh.E(e).v[0]), id(mesh.E(e).v[1])});
        for (unsigned e : s.borderEdges)
            border.push_back({id(mesh.E(e).v[0]), id(mesh.E(e).v[1])});

        // sumOver's three steps replayed on lists: the interior edges add to both ends, a border end
        // starts again from itself, then the border edges add to both ends.
        const size_t n = positions.size();
        std::vector<std::vector<unsigned>> lists(n);
        std::vector<unsigned char> self(n, 0);
        auto addBoth = [&](const endPair& e)
        {
            lists[e[0]].push_back(e[1]);
            lists[e[1]].push_back(e[0]);
        };
        for (const endPair& e : interior)
            addBoth(e);
        for (const endPair& e : border)
            for (unsigned v : e)
            {
                lists[v].clear();
                self[v] = 1;
            }
        for (const endPair& e : border)
            addBoth(e);

        firstNeighbour.assign(1, 0);
        for (unsigned v : movedVertices)
        {
            const unsigned d = local[v];
            moved.push_back(d);
            startsAtSelf.push_back(self[d]);
            neighbours.insert(neighbours.end(), lists[d].begin(), lists[d].end());
            firstNeighbour.push_back(unsigned(neighbours.size()));
            scales.push_back(1.0f / float(lists[d].size() + self[d] + 1));
        }
        next.resize(moved.size());
    }

    // One pass: every moved vertex to (position + sum) / (count + 1), all from the positions before.
    // Component by component in plain floats, the same operations in the same order as on points.
    void pass()
    {
        for (size_t i = 0; i < moved.size(); ++i)
        {
            const point3<float>& p = positions[moved[i]];
            float x = 0, y = 0, z = 0;
            if (startsAtSelf[i])
            {
                x = p.x;
                y = p.y;
                z = p.z;
            }
            const unsigned from = firstNeighbour[i], to = firstNeighbour[i + 1];
            for (unsigned k = from; k < to; ++k)
            {
                const point3<float>& q = positions[neighbours[k]];
                x = x + q.x;
                y = y + q.y;
                z = z + q.z;
            }
            const float scale = scales[i];
            next[i] = point3<float>((p.x + x) * scale, (p.y + y) * scale, (p.z + z) * scale);
        }
        for (size_t i = 0; i < moved.size(); ++i)
            positions[moved[i]] = next[i];
    }
};

void resetAll(unsigned vn, neighbourSums& s)
{
    s.sums.assign(vn, point3<float>(0, 0, 0));
    s.counts.assign(vn, 0);
}

void resetEnds(const editMesh& mesh, const std::vector<unsigned>& edges, neighbourSums& s)
{
    for (unsigned e : edges)
        for (unsigned end = 0; end < 2; ++end)
        {
            s.sums[mesh.E(e).v[end]].setZero();
            s.counts[mesh.E(e).v[end]] = 0;
        }
}

bool hasMarkedEnd(const editMesh& mesh, unsigned e, const std::vector<unsigned char>& marks)
{
    return marks[mesh.E(e).v[0]] != 0 || marks[mesh.E(e).v[1]] != 0;
}

// The edges with a marked end, ascending, each once: from the marked vertices' edge lists when those
// are current (a narrow strip then costs the strip), else from every edge.
void markedEdges(const editMesh& mesh, const std::vector<unsigned char>& marks, std::vector<unsigned>& edges)
{
    if (mesh.getNeedUpdateVE())
    {
        for (unsigned e = 0; e < mesh.en(); ++e)
            if (hasMarkedEnd(mesh, e, marks))
                edges.push_back(e);
        return;
    }
    for (unsigned v = 0; v < marks.size(); ++v)
        if (marks[v] != 0)
            for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
                if (mesh.isEdgeValid(mesh.V2E(v, k)))
                    edges.push_back(mesh.V2E(v, k));
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

void moveToAverage(editMesh& mesh, unsigned v, const neighbourSums& s)
{
    mesh.vPos(v) = (mesh.vPos(v) + s.sums[v]) / float(s.counts[v] + 1);
}

} // namespace

void collectEdgeNeighbours(const editMesh& mesh, unsigned edge, std::vector<unsigned>& edges)
{
    MESH::EDITING::UTILS::getEdgeEStar(mesh, edge, edges);
}

unsigned collectEdgeNeighboursByEnd(const editMesh& mesh, unsigned edge, std::vector<unsigned>& atFirst,
                                    std::vector<unsigned>& atSecond)
{
    MESH::EDITING::UTILS::getEdgeEStar(mesh, edge, atFirst, atSecond);
    return mesh.V2ENUM(mesh.E(edge).v[1]);
}

unsigned groupEdges(const editMesh& mesh, const std::vector<unsigned>& edges,
                    std::vector<std::vector<unsigned>>& groups)
{
    if (edges.empty())
        return 0;
    return MESH::EDITING::UTILS::checkEdgeConnectedComponents(mesh, edges, groups);
}

void accumulateNeighbourSums(MESH::EDITING::editMeshNode* node, neighbourSums& s,
                             const std::vector<unsigned char>& marks)
{
    if (!node)
        return;
    const editMesh& mesh = node->getEditMesh();
    const unsigned vn = mesh.vn();
    if (marks.size() != vn)
    {
        std::vector<unsigned> interior, border;
        for (unsigned e = 0; e < mesh.en(); ++e)
        {
            if (isInteriorEdge(mesh, e))
                interior.push_back(e);
            else if (isBorderEdge(mesh, e))
                border.push_back(e);
        }
        resetAll(vn, s);
        sumOverEdges(mesh, interior, border, s);
        return;
    }
    // Once the lists exist only their ends can hold anything but zero, so a pass clears just those
    // and costs what the marked strip costs, not what the mesh costs.
    if (s.interiorEdges.empty() && s.borderEdges.empty())
    {
        std::vector<unsigned> edges;
        markedEdges(mesh, marks, edges);
        for (unsigned e : edges)
        {
            if (isInteriorEdge(mesh, e))
                s.interiorEdges.push_back(e);
            else if (isBorderEdge(mesh, e))
                s.borderEdges.push_back(e);
        }
        resetAll(vn, s);
    }
    else if (s.sums.size() != vn || s.counts.size() != vn)
        resetAll(vn, s);
    else
    {
        resetEnds(mesh, s.interiorEdges, s);
        resetEnds(mesh, s.borderEdges, s);
    }
    sumOverEdges(mesh, s.interiorEdges, s.borderEdges, s);
}

void smoothMarkedVertices(MESH::EDITING::editMeshNode* node, int passes, bool selectedOnly)
{
    if (!node || passes <= 0)
        return;
    editMesh& mesh = node->getEditMesh();
    // A vertex's sums depend only on its own edges, so the first pass sums over the edges of the
    // vertices that may move (exactly what a sum over every edge gives them), and the later passes
    // reuse those edges: vertices without edges never move.
    std::vector<unsigned char> marks(mesh.vn(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        marks[v] = !mesh.isVertDeleted(v) && (!selectedOnly || mesh.isVertSelected(v)) ? 1 : 0;
    neighbourSums s;
    accumulateNeighbourSums(node, s, marks);
    std::vector<unsigned> moved;
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (marks[v] == 0 || s.counts[v] == 0)
            continue;
        moved.push_back(v);
        moveToAverage(mesh, v, s);
    }
    if (passes < 2 || moved.empty())
        return;
    // Later passes sum over the same edges (accumulateNeighbourSums' restricted form) on the dense copy;
    // a moved vertex has edges, so it is in the strip.
    compactStrip strip(mesh, s, moved);
    for (int pass = 1; pass < passes; ++pass)
        strip.pass();
    for (size_t i = 0; i < moved.size(); ++i)
        mesh.vPos(moved[i]) = strip.positions[strip.moved[i]];
}

void rebuildEdgesAfresh(editMesh& mesh)
{
    mesh.clearEVEF(true);
    mesh.computeEdges(false);
    mesh.computeVE(true);
}

void polylineToPoints(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                      std::vector<point3<float>>& points, std::vector<unsigned>& faces)
{
    points.clear();
    faces.clear();
    for (const auto& cp : polyline.controlPoints)
    {
        points.push_back(cp.position);
        faces.push_back(cp.face);
    }
}

} // namespace ORTHOENGINE
} // namespace RIR
