// Laplacian and Taubin smoothing through the mesh interface, and the interface's Taubin member,
// which every mesh kind inherits.
#include "engine/postprocessing/meshSmoothing.h"

#include "engine/mesh/meshInterface.h"

#include <initializer_list>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

void meshSmoothing::computeEV(meshInterface* mesh, evInfo& info)
{
    info.edges.clear();
    info.edgeFaceCounts.clear();
    const unsigned vn = mesh->vn(), fn = mesh->fn();
    if (vn == 0 || fn == 0)
        return;
    // Per lower vertex, room for twice its corners: no vertex starts more edges than that.
    std::vector<std::uint32_t> start(std::size_t(vn) + 1, 0);
    for (unsigned f = 0; f < fn; ++f)
        if (!mesh->isFaceDeleted(f))
            for (unsigned k = 0; k < mesh->f2vNum(f); ++k)
                start[mesh->fV(f, k) + 1] += 2;
    for (unsigned v = 0; v < vn; ++v)
        start[v + 1] += start[v];
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    std::vector<std::uint32_t> slots(start.back());
    auto enter = [&](unsigned low, unsigned high)
    {
        for (std::uint32_t s = start[low]; s < fill[low]; ++s)
            if (info.edges[slots[s]].second == high)
            {
                std::uint16_t& count = info.edgeFaceCounts[slots[s]];
                if (count < std::numeric_limits<std::uint16_t>::max())
                    ++count;
                return;
            }
        slots[fill[low]++] = std::uint32_t(info.edges.size());
        info.edges.emplace_back(low, high);
        info.edgeFaceCounts.push_back(1);
    };
    for (int pass = 0; pass < 2; ++pass)
        for (unsigned f = 0; f < fn; ++f)
        {
            if (mesh->isFaceDeleted(f))
                continue;
            const unsigned n = mesh->f2vNum(f);
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned a = mesh->fV(f, k), b = mesh->fV(f, (k + 1) % n);
                if (pass == 0 && a < b)
                    enter(a, b);
                else if (pass == 1 && a >= b)
                    enter(b, a);
            }
        }
}

void meshSmoothing::computeSmoothingData(meshInterface* mesh, const evInfo& info, smInfo& data)
{
    const unsigned vn = mesh->vn();
    data.neighbourSums.assign(vn, MATH::point3<float>(0, 0, 0));
    data.neighbourCounts.assign(vn, 0);
    auto add = [&](unsigned a, unsigned b)
    {
        data.neighbourSums[a] += mesh->vPos(b);
        data.neighbourSums[b] += mesh->vPos(a);
        ++data.neighbourCounts[a];
        ++data.neighbourCounts[b];
    };
    for (std::size_t e = 0; e < info.edges.size(); ++e)
        if (info.edgeFaceCounts[e] > 1)
            add(info.edges[e].first, info.edges[e].second);
    // A border vertex starts again from itself and takes only its border neighbours.
    for (std::size_t e = 0; e < info.edges.size(); ++e)
        if (info.edgeFaceCounts[e] == 1)
            for (unsigned v : {info.edges[e].first, info.edges[e].second})
            {
                data.neighbourSums[v] = mesh->vPos(v);
                data.neighbourCounts[v] = 1;
            }
    for (std::size_t e = 0; e < info.edges.size(); ++e)
        if (info.edgeFaceCounts[e] == 1)
            add(info.edges[e].first, info.edges[e].second);
}

void meshSmoothing::run(meshInterface* mesh, int iterations, bool selectedOnly, std::initializer_list<step> steps)
{
    if (!mesh || iterations <= 0)
        return;
    evInfo edges;
    smInfo data;
    computeEV(mesh, edges);
    for (int it = 0; it < iterations; ++it)
        for (const step& move : steps)
        {
            computeSmoothingData(mesh, edges, data);
            for (unsigned v = 0; v < mesh->vn(); ++v)
                if (!mesh->isVertexDeleted(v) && data.neighbourCounts[v] != 0 &&
                    (!selectedOnly || mesh->isVertexSelected(v)))
                    mesh->vPos(v) = move(mesh->vPos(v), data.neighbourSums[v], float(data.neighbourCounts[v]));
        }
    mesh->clearAxisAlignedBoundingBoxRef();
    mesh->clearAxisAlignedBoundingBoxVert();
    mesh->clearFaceNormal();
    mesh->clearVertexNormal();
    mesh->clearSpatialIndexing();
}

void meshSmoothing::vertexLaplacianSmoothing(meshInterface* mesh, int iterations, bool selectedOnly,
                                             SYSTEM::callBack*)
{
    run(mesh, iterations, selectedOnly, {step([](const point& p, const point& sum, float count)
                                              { return (sum + p) / (count + 1.0f); })});
}

void meshSmoothing::vertexTaubinSmoothing(meshInterface* mesh, int iterations, float lambda, float mu,
                                          bool selectedOnly, SYSTEM::callBack*)
{
    auto towards = [](float factor)
    { return step([factor](const point& p, const point& sum, float count) { return p + (sum / count - p) * factor; }); };
    run(mesh, iterations, selectedOnly, {towards(lambda), towards(mu)});
}

} // namespace POSTPROCESSING

bool meshInterface::taubinSmoothing(unsigned iterations, float lambda, float mu)
{
    const int passes = iterations > unsigned(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                               : int(iterations);
    POSTPROCESSING::meshSmoothing::vertexTaubinSmoothing(this, passes, lambda, mu, false, nullptr);
    return true;
}

} // namespace MESH
} // namespace RIR
