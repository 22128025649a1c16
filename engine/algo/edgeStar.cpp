#include "engine/algo/edgeStar.h"

#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

void appendEdgeStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& firstEnd,
                    std::vector<unsigned>& secondEnd)
{
    for (unsigned i = 0; i < 2; ++i)
    {
        std::vector<unsigned>& out = i == 0 ? firstEnd : secondEnd;
        const unsigned v = mesh.E2V(edge, i);
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
            if (mesh.V2E(v, k) != edge)
                out.push_back(mesh.V2E(v, k));
    }
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
