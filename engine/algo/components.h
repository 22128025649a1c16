// Connected components of faces and consistent outward orientation.
#pragma once

#include "engine/algo/algoForward.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// Groups the faces into components joined through the mesh's face-face relation (built when
// missing); each component lists its seed first, then its faces breadth-first. The components are
// appended to what components holds. Returns how many were found; 0, nothing changed, for a mesh
// without faces.
unsigned computeConnectedComponents(meshInterface& mesh, std::vector<std::vector<unsigned int>>& components);
// The same over the listed faces only, taken as seeds in list order; 0, nothing changed, for an
// empty list or one naming a face that does not exist.
unsigned computeConnectedComponents(meshInterface& mesh, std::vector<unsigned int> faces,
                                    std::vector<std::vector<unsigned int>>& components);

// output becomes the triangles of input's live faces (first three corners) with every edge-connected
// component wound consistently and turned to face outward, judged at its vertex of largest x.
// Triangles that repeat a vertex are dropped; nothing is selected. input and output may be one mesh.
// The reporter (may be null) gets 1 and 100.
void computeOrient(const meshInterface& input, meshInterface& output, SYSTEM::callBack* progress);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
