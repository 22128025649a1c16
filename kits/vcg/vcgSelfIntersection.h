// The search for faces of the work mesh that pass through each other, and the Laplacian records of the
// work mesh's smoothing.
#pragma once

#include "kits/vcg/vcgMesh.h"

#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// Two faces intersect when they are different, share no vertex and meet (crossing, touching at one
// point and coplanar overlaps count). The list is emptied; then, for every live face f in array order,
// the faces whose boxes overlap f's are fetched from a uniform grid of about one cell per live face,
// each once, and every one of them that comes later than f and intersects it is appended, f itself once
// after the first of them. Each pair is tested once. True when the list is not empty.
bool selfIntersectingFaces(vcgMesh& m, std::vector<CFaceO*>& list);

// Sum of neighbour positions and their count.
struct LaplacianInfo
{
    coord sum{0.0f, 0.0f, 0.0f};
    int cnt = 0;
};

// For every side (Vj, V(j + 1)) of every live face each end adds the other's position and 1 to its
// record (a side of two faces counts twice).
void accumulateLaplacianInfo(vcgMesh& m, SimpleTempData<CVertexO, LaplacianInfo>& info);

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
