// The steps of the aligner shell that its two sources share.
#pragma once

#include "engine/algo/alignerShell.h"
#include "engine/algo/unionFind.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

class workMeshSurfaceTree;

struct alignerShellParts
{
    using point = MATH::point3<float>;

    // The key of the side a-b, the same either way round.
    static std::uint64_t sideKey(std::int32_t a, std::int32_t b)
    {
        return (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
    }
    static bool validRequest(const triangleWorkMesh& model, const alignerShellRequest& request);
    // Unit face normals (zero for a face without area) and angle-weighted vertex normals (not unit).
    static void normals(const triangleWorkMesh& model, std::vector<point>& faceNormals,
                        std::vector<point>& vertexNormals);
    // Per face the piece it belongs to (faces joined through shared corners), named by a corner of it.
    static std::vector<std::int32_t> facePieces(const triangleWorkMesh& model);
    // The faces marked in keep with only the corners they use, renumbered in order of first use.
    static triangleWorkMesh keptFaces(const triangleWorkMesh& model, const std::vector<char>& keep);
    // trimSides over a tree already built on model.
    static ALIGNER_SHELL_RESULT sides(const triangleWorkMesh& model, const workMeshSurfaceTree& tree,
                                      const std::vector<point>& vertexNormals, const alignerShellRequest& request,
                                      float limit, std::vector<float>& signedDistance);
};

} // namespace ALGO
} // namespace MESH
} // namespace RIR
