// Hole filling: every hole loop up to a size is triangulated by weighted ear clipping and, unless the
// plain triangulation is asked for, refined and faired (holePatchRefinement.h). The result replaces
// the output mesh (which may be the input): positions and faces only; normals, colours, flags and
// named channels are not carried over.
#pragma once

#include "engine/algo/holeLoops.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/mesh/meshInterface.h"
#include "engine/system/callBack.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// A triangle of a hole patch; n[k] is the patch face across the edge from corner k to corner k+1.
struct patchFace
{
    std::int32_t v[3];
    std::int32_t n[3];
};

// A vertex made by the refinement; patch vertex k has the id N + k (N: the work mesh's vertex count).
struct patchVertex
{
    MATH::point3<float> position;
    MATH::point3<float> normal;
};

// Position and normal of a vertex id: the work mesh's below N, else the patch vertex's.
inline const MATH::point3<float>& patchPosition(const triangleWorkMesh& mesh, const std::vector<patchVertex>& added,
                                                std::int32_t id)
{
    const std::size_t n = mesh.vertices.size();
    return std::size_t(id) < n ? mesh.vertices[std::size_t(id)] : added[std::size_t(id) - n].position;
}
inline const MATH::point3<float>& patchNormal(const triangleWorkMesh& mesh, const std::vector<patchVertex>& added,
                                              std::int32_t id)
{
    const std::size_t n = mesh.vertices.size();
    return std::size_t(id) < n ? mesh.normals[std::size_t(id)] : added[std::size_t(id) - n].normal;
}
// The unit vector of v given its length, (1, 0, 0) for a zero vector.
inline MATH::point3<float> unitOrX(const MATH::point3<float>& v, float length)
{
    return length > 0.0f ? v * (1.0f / length) : MATH::point3<float>(1.0f, 0.0f, 0.0f);
}
inline MATH::point3<float> unitOrX(const MATH::point3<float>& v)
{
    return unitOrX(v, v.length());
}

// The score of the triangle stored as (r, q, p); higher is better. With earShape the angle term favours
// sharp ears at q (ear clipping), without it penalises bad angles anywhere (edge flips).
float computeHoleTriangleWeight(const triangleWorkMesh& mesh, float typicalLength,
                                const std::vector<patchVertex>& added, std::int32_t p, std::int32_t q,
                                std::int32_t r, bool earShape);
// Appends the n - 2 ear-clipping triangles of the loop (none for fewer than two entries); a new edge
// that already is a mesh edge (per the border rings) is avoided.
void triangulateHole(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                     const borderRings& rings, const holeLoop& loop, std::vector<patchFace>& faces);

// maxHoleSize counts loop entries (0: no limit). vertexFlags: when any is set, entries with a set flag
// leave every loop. newFaceCorners receives three ids per created face. holes: when not empty, these
// loops are filled instead of the traced ones (a loop naming an id outside the input fills nothing);
// on return the loops used. False, output untouched, when the border cannot be traced.
bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        std::vector<unsigned int>& newFaceCorners, std::vector<holeLoop>& holes,
                        SYSTEM::callBack* progress);
bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        std::vector<unsigned int>& newFaceCorners, SYSTEM::callBack* progress);
bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, SYSTEM::callBack* progress);
bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        SYSTEM::callBack* progress);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
