// The edge star of an editable mesh's edge: the other edges at its two ends.
#pragma once

#include "engine/algo/algoForward.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// Appends the vertex-edge lists of the edge's first end to firstEnd and of its second end to
// secondEnd, each without the edge itself. Needs current vertex-edge lists.
void appendEdgeStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& firstEnd,
                    std::vector<unsigned>& secondEnd);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
