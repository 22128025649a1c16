#include "engine/algo/localSmoothing.h"

#include "engine/mesh/editMesh.h"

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
    std::vector<int> visited(vn, 0);
    std::vector<unsigned> region;
    const float r2 = radius * radius;
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        const unsigned start = vertices[i];
        if (start >= vn)
            continue;
        region.assign(1, start);
        visited[start] = 1;
        for (unsigned step = 0; step < RING_STEPS; ++step)
        {
            const std::size_t reached = region.size();
            for (std::size_t j = 0; j < reached; ++j)
            {
                const unsigned v = region[j];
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
                            region.push_back(w);
                        }
                    }
                }
            }
        }
        const MATH::point3<float>& c = centres[i];
        for (unsigned sweep = 0; sweep < SWEEPS; ++sweep)
            for (unsigned v : region)
            {
                MATH::point3<float>& p = mesh.vPos(v);
                const MATH::point3<float> d = p - c;
                const float d2 = d * d;
                if (!(d2 <= r2))
                    continue;
                const float t = 1.0f - (d2 == 0.0f ? 0.0f : std::sqrt(d2)) / radius;
                p += (halfStepAverage(mesh, v) - p) * t;
                touched[v] = 1;
            }
        for (unsigned v : region)
            visited[v] = 0;
    }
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
