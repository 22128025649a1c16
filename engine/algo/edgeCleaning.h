// In-place clean-ups of an editable mesh: smoothing around near-zero-area faces and batched
// collapse of short edges.
#pragma once

#include "engine/algo/algoForward.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{
namespace ZERO_AREA
{

// Selects the corners of every live face whose doubled area is below threshold, then smooths the
// selected vertices once (those selected before the call too; they all stay selected). Returns the
// number of such faces. The last argument is not used.
unsigned smoothZeroAreaFaces(editMesh& mesh, float threshold, unsigned unused);
unsigned smoothZeroAreaFaces(EDITING::editMeshNode& node, float threshold, unsigned unused);

} // namespace ZERO_AREA

namespace EDGE_COLLAPSE
{

// Collapses edges shorter than maxLength in batches whose collapses touch disjoint neighbourhoods,
// deleting the faces on each collapsed edge, until a batch collapses nothing. With borderOnly only
// border edges (fewer than two faces) collapse; without bordersAllowed no face touching a border
// vertex is deleted. The survivor is the border end, else the second end; it keeps its position.
// Replaced vertices stay unreferenced and deleted faces flagged: compaction is the caller's.
// Returns the number of faces deleted.
unsigned edgeCollapse(editMesh& mesh, float maxLength, bool borderOnly, bool bordersAllowed);
// On the node's mesh with borders allowed.
unsigned edgeCollapse(EDITING::editMeshNode& node, float maxLength, bool borderOnly);
// output becomes a copy of input (mesh and transform), then collapses as above.
unsigned edgeCollapse(const EDITING::editMeshNode& input, EDITING::editMeshNode& output, float maxLength,
                      bool borderOnly);

} // namespace EDGE_COLLAPSE
} // namespace CLEANING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
