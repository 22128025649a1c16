// Moving a mesh into and out of the VCG-style work mesh (kits/vcg) of the cleaning algorithms.
#pragma once

#include "engine/mesh/meshInterface.h"
#include "kits/vcg/vcgMesh.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// Every source vertex (deleted ones too) becomes the work vertex of the same index with its position,
// normal and colour; every live face the next work face (first three corners), selected when
// withSelection and the source face is. False, nothing changed, for a null pointer.
bool loadWorkMesh(const meshInterface* source, THIRD_PARTY::VCG::vcgMesh* target, bool withSelection);
// Clears target and writes the live vertices (position and normal) and the live faces, renumbered
// densely in array order; with withSelection selected faces are selected. False for a null pointer.
bool storeWorkMesh(const THIRD_PARTY::VCG::vcgMesh* source, meshInterface* target, bool withSelection);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
