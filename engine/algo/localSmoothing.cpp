#include "engine/algo/localSmoothing.h"

#include "engine/mesh/editMesh.h"

#include "engine/system/dependentTasks.h"
#include "engine/system/parallelTasks.h"

#include <algorithm>
#include <cmath>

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

constexpr unsigned RING_STEPS = 5;
constexpr unsigned SWEEPS = 150;
// Below this many listed vertices the regions are smoothed one after the other on the calling thread.
constexpr std::size_t SHARED_OUT_FROM = 64;
constexpr unsigned MOST_THREADS = 4;

// The region of one listed vertex (the vertices within RING_STEPS edge steps) in a dense numbering that
// puts the region first and then the other ends of its edges: the sweeps read and write only these.
struct region
{
    std::vector<unsigned> vertices;
    unsigned size = 0;
    // The ends of region vertex i's live edges, two per edge in the order halfStepAverage adds them,
    // from ends[firstEnd[i]] up to ends[firstEnd[i + 1]].
    std::vector<unsigned> firstEnd, ends;
};

// The region round start, walked as breadth first over every edge (live or not); visited and local
// are all clear (0 and ~0u) before and after.
void gatherRegion(const editMesh& mesh, unsigned start, std::vector<unsigned char>& visited,
                  std::vector<unsigned>& local, region& r)
{
    const unsigned vn = mesh.vn();
    std::vector<unsigned>& found = r.vertices;
    found.assign(1, start);
    visited[start] = 1;
    for (unsigned step = 0; step < RING_STEPS; ++step)
    {
        const std::size_t reached = found.size();
        for (std::size_t j = 0; j < reached; ++j)
        {
            const unsigned v = found[j];
            for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
            {
                const unsigned e = mesh.V2E(v, k);
                if (e >= mesh.en())
                    continue;
                for (unsigned end = 0; end < 2; ++end)
                {
                    const unsigned w = mesh.E2V(e, end);
                    if (w < vn && !visited[w])
                    {
                        visited[w] = 1;
                        found.push_back(w);
                    }
                }
            }
        }
    }
    r.size = unsigned(found.size());
    for (unsigned i = 0; i < r.size; ++i)
        local[found[i]] = i;
    auto id = [&](unsigned v)
    {
        if (local[v] == ~0u)
        {
            local[v] = unsigned(found.size());
            found.push_back(v);
        }
        return local[v];
    };
    r.firstEnd.assign(1, 0);
    r.ends.clear();
    for (unsigned i = 0; i < r.size; ++i)
    {
        const unsigned v = found[i];
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            if (e >= mesh.en() || mesh.isEdgeDeleted(e))
                continue;
            r.ends.push_back(id(mesh.E2V(e, 0)));
            r.ends.push_back(id(mesh.E2V(e, 1)));
        }
        r.firstEnd.push_back(unsigned(r.ends.size()));
    }
    for (unsigned v : found)
    {
        visited[v] = 0;
        local[v] = ~0u;
    }
}

// halfStepAverage of region vertex i on the dense positions.
MATH::point3<float> averageOf(const region& r, const std::vector<MATH::point3<float>>& positions, unsigned i)
{
    const unsigned from = r.firstEnd[i], to = r.firstEnd[i + 1];
    if (from == to)
        return positions[i];
    MATH::point3<float> sum(0, 0, 0);
    for (unsigned k = from; k < to; ++k)
        sum += positions[r.ends[k]];
    return sum * (1.0f / float(to - from));
}

// The sweeps of one region about centre c; positions and inside are scratch.
void smoothRegion(editMesh& mesh, const region& r, const MATH::point3<float>& c, float radius,
                  std::vector<unsigned char>& touched, std::vector<MATH::point3<float>>& positions,
                  std::vector<unsigned>& inside)
{
    positions.resize(r.vertices.size());
    for (std::size_t j = 0; j < r.vertices.size(); ++j)
        positions[j] = mesh.vPos(r.vertices[j]);
    // Only vertices within the radius move, so one that is outside stays outside: each sweep keeps,
    // in region order, those it moved.
    inside.resize(r.size);
    for (unsigned j = 0; j < r.size; ++j)
        inside[j] = j;
    const float r2 = radius * radius;
    for (unsigned sweep = 0; sweep < SWEEPS && !inside.empty(); ++sweep)
    {
        std::size_t kept = 0;
        for (unsigned j : inside)
        {
            MATH::point3<float>& p = positions[j];
            const MATH::point3<float> d = p - c;
            const float d2 = d * d;
            if (!(d2 <= r2))
                continue;
            const float t = 1.0f - (d2 == 0.0f ? 0.0f : std::sqrt(d2)) / radius;
            p += (averageOf(r, positions, j) - p) * t;
            touched[r.vertices[j]] = 1;
            inside[kept++] = j;
        }
        inside.resize(kept);
    }
    for (unsigned j = 0; j < r.size; ++j)
        mesh.vPos(r.vertices[j]) = positions[j];
}

} // namespace

MATH::point3<float> halfStepAverage(const editMesh& mesh, unsigned v)
{
    MATH::point3<float> sum(0, 0, 0);
    unsigned edges = 0;
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        if (e >= mesh.en() || mesh.isEdgeDeleted(e))
            continue;
        sum += mesh.vPos(mesh.E2V(e, 0));
        sum += mesh.vPos(mesh.E2V(e, 1));
        ++edges;
    }
    return edges == 0 ? mesh.vPos(v) : sum * (1.0f / float(2 * edges));
}

void localSmoothing(editMesh& mesh, const std::vector<unsigned>& vertices, float radius,
                    std::vector<unsigned char>& touched)
{
    const unsigned vn = mesh.vn();
    touched.resize(vn, 0);
    if (!(radius > 0.0f))
        return;
    std::vector<MATH::point3<float>> centres;
    centres.reserve(vertices.size());
    for (unsigned v : vertices)
        centres.push_back(v < vn ? mesh.vPos(v) : MATH::point3<float>(0, 0, 0));
    std::vector<unsigned char> visited(vn, 0);
    std::vector<unsigned> local(vn, ~0u);
    std::vector<MATH::point3<float>> positions;
    std::vector<unsigned> inside;
    const unsigned threads = vertices.size() < SHARED_OUT_FROM ? 1 : SYSTEM::taskThreads(MOST_THREADS);
    if (threads == 1)
    {
        region r;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i] < vn)
            {
                gatherRegion(mesh, vertices[i], visited, local, r);
                smoothRegion(mesh, r, centres[i], radius, touched, positions, inside);
            }
        return;
    }
    // Regions that share no vertex are independent; each waits only for the last earlier region that
    // read or wrote one of its vertices, so every vertex sees the regions in list order.
    std::vector<region> regions(vertices.size());
    std::vector<std::vector<std::size_t>> after(vertices.size());
    std::vector<std::size_t> lastRegion(vn, ~std::size_t(0));
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (vertices[i] >= vn)
            continue;
        gatherRegion(mesh, vertices[i], visited, local, regions[i]);
        for (unsigned v : regions[i].vertices)
        {
            if (lastRegion[v] != ~std::size_t(0))
                after[i].push_back(lastRegion[v]);
            lastRegion[v] = i;
        }
        std::sort(after[i].begin(), after[i].end());
        after[i].erase(std::unique(after[i].begin(), after[i].end()), after[i].end());
    }
    SYSTEM::runDependentTasks(after, threads,
                              [&](std::size_t i)
                              {
                                  if (vertices[i] >= vn)
                                      return;
                                  std::vector<MATH::point3<float>> scratch;
                                  std::vector<unsigned> moving;
                                  smoothRegion(mesh, regions[i], centres[i], radius, touched, scratch, moving);
                              });
}

void localSmoothing(editMesh& mesh, const std::vector<unsigned>& vertices, float radius)
{
    std::vector<unsigned char> touched;
    localSmoothing(mesh, vertices, radius, touched);
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
