// Repairs of non-manifold vertices and edges. Each copies the input into the VCG-style work mesh
// (with face selection), repeats one pass (after dropping unreferenced vertices and rebuilding the
// face-face rings) until a pass changes nothing or passLimit passes ran, writes the result into output
// (which may be the input) and returns the total the passes removed or split. Progress 1 and 100 when
// a reporter is given.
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

// Vertices whose faces form more than one fan are removed with their faces; counts vertices.
int computeRemoveNonManifoldVertex(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                   SYSTEM::callBack* progress);
// Faces on edges of three or more faces, in face order; counts faces.
int computeRemoveNonManifoldFace(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                 SYSTEM::callBack* progress);
// The same, smallest face first.
int computeRemoveNonManifoldFaceWrtArea(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                        SYSTEM::callBack* progress);
// One fan of every non-manifold vertex per pass gets its own vertex, moved by moveFactor towards the
// fan; counts new vertices.
int computeSplitNonManifoldVertex(const meshInterface& input, meshInterface& output, float moveFactor,
                                  unsigned passLimit, SYSTEM::callBack* progress);

} // namespace CLEANING

using CLEANING::computeRemoveNonManifoldVertex;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
