// Relaxing a mesh where it passes through itself.
#pragma once

#include "engine/mesh/meshInterface.h"
#include "engine/system/callBack.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{

// Copies input into the VCG-style work mesh; then, for at most passLimit passes: finds the faces that
// intersect without sharing a vertex (stopping when there are none), grows the selection from them by
// rings rounds (vertices of the selected faces, then every face on those vertices) and moves every
// selected vertex that has neighbours and is not on the input's border one Laplacian step, to
// (position + neighbour sum) / (count + 1). Writes the live work mesh into output (which may be the
// input) and returns the entry count of the last search (0 when none was left, and for passLimit 0).
// Nothing is deleted; rings 0 moves nothing. Calls run one at a time (a process-wide lock). Progress 1
// and 100 when a reporter is given.
unsigned computeRemoveSelfIntersaction(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                       unsigned rings, SYSTEM::callBack* progress);
// Whether the search above finds faces of input that intersect without sharing a vertex; nothing is
// moved or written.
bool hasSelfIntersections(const meshInterface& input);

} // namespace CLEANING

using CLEANING::computeRemoveSelfIntersaction;
using CLEANING::hasSelfIntersections;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
