#include "engine/algo/liveTriangles.h"

#include "engine/mesh/meshInterface.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace detail
{

liveTriangles::liveTriangles(const meshInterface& mesh)
{
    const unsigned vn = mesh.vn();
    positions.resize(vn);
    for (unsigned v = 0; v < vn; ++v)
        positions[v] = mesh.vPos(v);
    const bool flags = mesh.hasFaceFlags();
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (flags && mesh.isFaceDeleted(f))
            continue;
        const unsigned a = mesh.fV(f, 0), b = mesh.fV(f, 1), c = mesh.fV(f, 2);
        if (a < vn && b < vn && c < vn)
            corners.insert(corners.end(), {a, b, c});
    }
}

} // namespace detail
} // namespace ALGO
} // namespace MESH
} // namespace RIR
