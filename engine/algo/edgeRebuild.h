// A second rebuild of an editable mesh's edges and edge-face lists that keeps its scratch arrays
// in a workspace reused across rebuilds, and the timing entry points that repeat either rebuild.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/mesh/editMesh.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

// Scratch arrays of computeEVEFBucketed for one mesh. Each vertex's bucket holds the edges whose
// lower end it is (edge id and higher end), at most two per corner at the vertex.
struct evefWorkspace
{
    explicit evefWorkspace(editMesh& target) : mesh(&target) {}

    editMesh* mesh;
    std::vector<std::uint32_t> cornerCounts;
    std::vector<std::uint32_t> bucketOffsets;
    std::vector<std::uint32_t> bucketFill;
    std::vector<std::uint32_t> bucketEdges;
    std::vector<std::uint32_t> bucketPartners;
    // The edges being built; afterwards the mesh's previous edge array (its storage reused).
    std::vector<editMesh::edge> edges;
    // Face sides per edge while counting, then the records written so far.
    std::vector<std::uint32_t> edgeFill;
    std::vector<std::uint32_t> liveFaces;
};

// The same edges and edge-face records as editMesh::computeEVEF (edges in the order the live faces
// first reach them, lower id first; face counts capped as there; every edge flag 0; the vertex-edge
// lists stale). Nothing changes for a mesh without faces or vertices, or when a live face names a
// vertex that does not exist.
void computeEVEFBucketed(evefWorkspace& workspace);

// count runs of editMesh::computeEVEF, or of computeEVEFBucketed with one workspace, on the node's
// editable mesh.
void computeEVEFStressTest(EDITING::editMeshNode& node, unsigned count);
void computeEVEFOptiStressTest(EDITING::editMeshNode& node, unsigned count);

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
