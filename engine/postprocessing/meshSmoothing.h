// Laplacian and Taubin smoothing of vertex positions over any mesh kind, through the mesh
// interface. A border vertex (on a side that one face uses) averages itself with its neighbours
// along the border only; any other vertex averages all its neighbours. Connectivity never changes.
#pragma once

#include "engine/math/point3.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace MESH
{
class meshInterface;

namespace POSTPROCESSING
{

class meshSmoothing
{
public:
    // The edges of a mesh in the order they were first met (lower vertex first) and the number of
    // face sides on each, whatever their direction: 1 on a border, 2 inside, more where non-manifold.
    struct evInfo
    {
        std::vector<std::uint16_t> edgeFaceCounts;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    };
    // Per vertex, the sum and number of the positions it averages with.
    struct smInfo
    {
        std::vector<MATH::point3<float>> neighbourSums;
        std::vector<std::uint32_t> neighbourCounts;
    };

    // iterations passes of p = (p + Σ) / (count + 1) over the vertices that are not deleted, have
    // neighbours and, with selectedOnly, are selected; every pass reads the positions before it.
    // Boxes, normals and trees are dropped afterwards. Nothing at all for a null mesh or no pass.
    // progress is not used.
    static void vertexLaplacianSmoothing(meshInterface* mesh, int iterations, bool selectedOnly,
                                         SYSTEM::callBack* progress);
    // iterations passes of two steps, p += (Σ / count - p) × lambda, then the same with mu from the
    // moved positions; otherwise as the Laplacian smoothing.
    static void vertexTaubinSmoothing(meshInterface* mesh, int iterations, float lambda, float mu,
                                      bool selectedOnly, SYSTEM::callBack* progress);

private:
    using point = MATH::point3<float>;
    // One move of a vertex from its position, its neighbour sum and count.
    using step = std::function<point(const point&, const point&, float)>;

    static void computeEV(meshInterface* mesh, evInfo& edges);
    static void computeSmoothingData(meshInterface* mesh, const evInfo& edges, smInfo& data);
    // iterations times each step over the eligible vertices, sums rebuilt before each step; then
    // the derived data is dropped.
    static void run(meshInterface* mesh, int iterations, bool selectedOnly, std::initializer_list<step> steps);
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
