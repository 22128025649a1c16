// Duplicate faces (faces on the same set of vertices, in any order or winding) and which one of
// each group stays: the one whose winding agrees best with the faces around it.
#pragma once

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

// Face f has the corners corners[first[f]] to corners[first[f + 1] - 1] (first holds one entry more
// than there are faces); a face without corners takes no part. drop becomes one flag per face, set
// on every face of a duplicate group but the one to keep; returns how many are set. The face kept
// is the one whose sides the other faces (those outside the group) run through the other way most
// often, less the times they run through them the same way; among equals the last face.
unsigned markDuplicateFaces(const std::vector<unsigned>& corners, const std::vector<std::uint32_t>& first,
                            std::vector<bool>& drop);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
