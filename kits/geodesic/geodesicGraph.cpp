#include "kits/geodesic/geodesicAlgorithms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace RIR
{
namespace GEODESIC
{

namespace
{
constexpr double UNREACHED = std::numeric_limits<double>::infinity();

double length(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Position p of a triangle's node cycle lies on side p / sideNodes, and a corner also on the side
// before it.
bool shareSide(unsigned p, unsigned q, unsigned sideNodes)
{
    const auto onSide = [sideNodes](unsigned position, unsigned side) {
        return position / sideNodes == side || (position % sideNodes == 0 && (position / sideNodes + 2) % 3 == side);
    };
    for (unsigned side = 0; side < 3; ++side)
        if (onSide(p, side) && onSide(q, side))
            return true;
    return false;
}

bool isValidEnd(const Mesh& mesh, const SurfacePoint& p)
{
    return p.kind == ELEMENT_VERTEX && p.id < mesh.vertexCount() && mesh.vertexFaceCount(p.id) > 0;
}
} // namespace

GeodesicAlgorithmGraph::GeodesicAlgorithmGraph(const Mesh& m, unsigned subdivisionLevel)
    : mesh(m), level(subdivisionLevel)
{
}

// Node ids: vertices first, then `level` points per edge, from its first vertex to its second.
void GeodesicAlgorithmGraph::nodePoint(unsigned node, double p[3]) const
{
    const unsigned vertices = mesh.vertexCount();
    if (node < vertices)
    {
        for (int i = 0; i < 3; ++i)
            p[i] = mesh.vertexPoint(node)[i];
        return;
    }
    const unsigned e = (node - vertices) / level, j = (node - vertices) % level;
    const double t = double(j + 1) / double(level + 1);
    const double* a = mesh.vertexPoint(mesh.edgeVertex(e, 0));
    const double* b = mesh.vertexPoint(mesh.edgeVertex(e, 1));
    for (int i = 0; i < 3; ++i)
        p[i] = a[i] + t * (b[i] - a[i]);
}

SurfacePoint GeodesicAlgorithmGraph::surfacePointOf(unsigned node) const
{
    double p[3];
    nodePoint(node, p);
    if (node < mesh.vertexCount())
        return SurfacePoint(p[0], p[1], p[2], ELEMENT_VERTEX, node);
    return SurfacePoint(p[0], p[1], p[2], ELEMENT_EDGE, (node - mesh.vertexCount()) / level);
}

void GeodesicAlgorithmGraph::faceNodes(unsigned f, std::vector<unsigned>& nodes) const
{
    nodes.clear();
    for (unsigned k = 0; k < 3; ++k)
    {
        const unsigned a = mesh.faceVertex(f, k), e = mesh.faceEdge(f, k);
        nodes.push_back(a);
        const unsigned base = mesh.vertexCount() + e * level;
        const bool forward = mesh.edgeVertex(e, 0) == a;
        for (unsigned j = 0; j < level; ++j)
            nodes.push_back(base + (forward ? j : level - 1 - j));
    }
}

void GeodesicAlgorithmGraph::propagate(const std::vector<SurfacePoint>& sources, double maxDistance,
                                       const std::vector<SurfacePoint>& stopPoints)
{
    const std::size_t nodes = std::size_t(mesh.vertexCount()) + std::size_t(mesh.edgeCount()) * level;
    distance.assign(nodes, UNREACHED);
    previous.assign(nodes, Mesh::NO_ELEMENT);
    using entry = std::pair<double, unsigned>;
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> queue;
    for (const SurfacePoint& s : sources)
        if (isValidEnd(mesh, s))
        {
            distance[s.id] = 0;
            queue.emplace(0.0, s.id);
        }
    std::vector<unsigned> stops;
    for (const SurfacePoint& s : stopPoints)
        if (isValidEnd(mesh, s))
            stops.push_back(s.id);
    std::vector<char> settled(nodes, 0);
    std::size_t stopsLeft = stops.size();
    std::vector<char> isStop(nodes, 0);
    for (unsigned s : stops)
        isStop[s] = 1;

    const unsigned sideNodes = level + 1;
    std::vector<unsigned> around;
    double pu[3], pv[3];
    while (!queue.empty())
    {
        const entry top = queue.top();
        queue.pop();
        const unsigned u = top.second;
        if (settled[u])
            continue;
        settled[u] = 1;
        if (isStop[u] && stopsLeft > 0)
            --stopsLeft;
        if (top.first > maxDistance && stopsLeft == 0)
            break;
        nodePoint(u, pu);
        const auto relax = [&](unsigned v) {
            if (settled[v])
                return;
            nodePoint(v, pv);
            const double d = top.first + length(pu, pv);
            if (d < distance[v])
            {
                distance[v] = d;
                previous[v] = u;
                queue.emplace(d, v);
            }
        };
        const bool onVertex = u < mesh.vertexCount();
        const unsigned count = onVertex ? mesh.vertexFaceCount(u) : mesh.edgeFaceCount((u - mesh.vertexCount()) / level);
        const unsigned* faces = onVertex ? mesh.vertexFaces(u) : mesh.edgeFaces((u - mesh.vertexCount()) / level);
        for (unsigned i = 0; i < count; ++i)
        {
            faceNodes(faces[i], around);
            const unsigned n = unsigned(around.size());
            unsigned at = 0;
            while (around[at] != u)
                ++at;
            for (unsigned j = 0; j < n; ++j)
            {
                if (j == at || around[j] == u)
                    continue;
                // Nodes of one side are joined only to their neighbours along it.
                const unsigned apart = std::min((j + n - at) % n, (at + n - j) % n);
                if (apart != 1 && shareSide(at, j, sideNodes))
                    continue;
                relax(around[j]);
            }
        }
    }
}

void GeodesicAlgorithmGraph::traceBack(const SurfacePoint& destination, std::vector<SurfacePoint>& path)
{
    path.clear();
    if (!isValidEnd(mesh, destination) || destination.id >= distance.size() || distance[destination.id] == UNREACHED)
        return;
    for (unsigned node = destination.id; node != Mesh::NO_ELEMENT; node = previous[node])
        path.push_back(surfacePointOf(node));
}

} // namespace GEODESIC
} // namespace RIR
