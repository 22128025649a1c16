// The vertex positions and live triangles of a mesh, copied for the mesh algorithms (internal).
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <cstddef>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace detail
{

// Every vertex position (deleted vertices included, so ids stay the mesh's) and the first three
// corners of every live face, in face order; a face naming a vertex that does not exist is left out.
struct liveTriangles
{
    explicit liveTriangles(const meshInterface& mesh);

    unsigned faceCount() const { return unsigned(corners.size() / 3); }
    unsigned& at(unsigned f, unsigned k) { return corners[3 * std::size_t(f) + k]; }
    unsigned at(unsigned f, unsigned k) const { return corners[3 * std::size_t(f) + k]; }

    std::vector<MATH::point3<float>> positions;
    std::vector<unsigned> corners;
};

} // namespace detail
} // namespace ALGO
} // namespace MESH
} // namespace RIR
