// Stateless topology helpers on editable meshes: boundary loops, a flood fill bounded by
// selected edges, border, non-manifold and singular queries, edge stars and edge components,
// and bulk selection and deletion of faces. Output lists belong to the caller.
#pragma once

#include <vector>

namespace RIR
{
namespace MESH
{
class editMesh;
namespace EDITING
{
class editMeshNode;
namespace UTILS
{

// Appends the boundary loop of the selected live faces, starting at the smallest boundary
// vertex and running against the winding of the first selected face on the start edge. True
// when the output (as a whole) holds exactly the boundary vertices; false for an empty
// boundary (output untouched) or when the walk stopped early (the partial walk stays).
bool getVertLoopBoundary(editMesh& mesh, std::vector<unsigned>& loop);
// The same walk carried only by the listed edges, each used once; the selected faces only
// decide the orientation at the start. False, output untouched, when an id names no edge of the mesh.
bool getVertLoopBoundary(editMesh& mesh, const std::vector<unsigned>& edges, std::vector<unsigned>& loop);
// The walk above for each list in turn: loops[i] gets what that call appends and walked[i] its
// answer; the face marks are taken once for all of them.
void getVertLoopBoundaries(editMesh& mesh, const std::vector<std::vector<unsigned>>& edgeLists,
                           std::vector<std::vector<unsigned>>& loops, std::vector<unsigned char>& walked);
bool getVertLoopBoundary(editMeshNode& node, std::vector<unsigned>& loop);
bool getVertLoopBoundary(editMeshNode& node, const std::vector<unsigned>& edges, std::vector<unsigned>& loop);

// Appends, depth first from the seed, the faces reachable across edges with two or more faces
// that are not selected. A face with a side missing from the edge list is not crossed.
void constrainedFloodFill(editMesh& mesh, unsigned seed, std::vector<unsigned>& faces);
void constrainedFloodFill(editMeshNode& node, unsigned seed, std::vector<unsigned>& faces);

// Appends the live edges with fewer than two faces (wire edges included), ascending.
bool getBoundaryEdges(editMeshNode& node, std::vector<unsigned>& edges);
// Lists every edge with three or more faces, deleted or not; true when there is none.
bool isMeshManifold(const editMesh& mesh, std::vector<unsigned>& edges);
// Appends the vertex-edge lists of the edge's first and then second vertex, without the edge.
void getEdgeEStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& edges);
void getEdgeEStar(const editMesh& mesh, unsigned edge, std::vector<unsigned>& firstEnd,
                  std::vector<unsigned>& secondEnd);
// Appends, ascending, the live vertices on a number of single-face edges other than 0 and 2.
void getSingularVert(const editMesh& mesh, std::vector<unsigned>& verts);
// Appends one list per group of listed edges joined through shared vertices; returns how many
// lists the output then holds (0, nothing appended, for an empty edge list or when an id names no
// edge of the mesh).
unsigned checkEdgeConnectedComponents(const editMesh& mesh, const std::vector<unsigned>& edges,
                                      std::vector<std::vector<unsigned>>& components);

// Selects the face of every border edge and grows the selection by rings one-rings; lists the
// selected live faces ascending.
void selectBorderFaces(editMeshNode& node, std::vector<unsigned>& faces, unsigned rings);
void getSelectedFaces(editMeshNode& node, std::vector<unsigned>& faces);
// Selects the listed live faces; deleted ones are skipped.
void selectFaces(editMeshNode& node, const std::vector<unsigned>& faces);
// Mark faces deleted; edges, adjacency and render data are left to the caller.
void deleteSelectedFaces(editMeshNode& node);
void deleteDeselectedFaces(editMeshNode& node);

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
