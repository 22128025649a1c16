// The clean-up of a new scan or imported model: cleaning passes (duplicates, degenerate and zero-area
// faces, non-manifold elements) alternate with filling the holes of one size band: holes up to
// smallLimit loop entries by plain ear clipping, then holes up to mediumLimit by the refined fill.
// Larger holes (an open scan's outer boundary among them) stay open. At most passCount fills.
#pragma once

#include "engine/mesh/meshInterface.h"
#include "engine/system/callBack.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// Changes mesh in place. Progress 1, then 100 at the end; a border that cannot be traced stops the
// filter without the 100 and keeps the cleaning done.
void computeHoleFillingFilter(meshInterface& mesh, unsigned int smallLimit, unsigned int mediumLimit,
                              unsigned int passCount, SYSTEM::callBack* progress);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
