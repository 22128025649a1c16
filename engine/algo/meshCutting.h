// Two vertex regions grown from seed lists along the cheapest edges, and face subsets.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/algo/curvature.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace PARTITIONING
{

// Grows region 1 and region 2 one vertex at a time, always along the cheapest edge from a labelled
// vertex to an unlabelled one. An edge costs its length, plus normalWeight times the change of
// the unit vertex normal across it, plus curvatureWeight times the normal curvature along it
// (negative curvature raised steeply to e^sqrt|k| - 1). Reads the vertex-edge lists as they are.
class meshCutting
{
public:
    enum LABEL : int
    {
        UNLABELLED = 0,
        REGION1 = 1,
        REGION2 = 2,
        SEED1 = 3,
        SEED2 = 4
    };

    // Recomputes the mesh's face normals and unit vertex normals (they stay).
    explicit meshCutting(editMesh& mesh);
    virtual ~meshCutting() = default;

    void growRegions(float normalWeight, float curvatureWeight, const SURFACE::curvatureDescriptor& curvature);
    void pushCheapestNeighbour(unsigned vertex, const SURFACE::curvatureDescriptor& curvature);
    void pushAroundVertex(unsigned vertex, const SURFACE::curvatureDescriptor& curvature);
    float computeCurvatureEdgeWeight(unsigned from, unsigned to, const SURFACE::curvatureDescriptor& curvature) const;
    // bits[f] set for the faces whose first three corners all belong to the region (1 or 2), clear
    // for those with none in it; faces with one or two keep their bit.
    void selectRegionFaces(int region, std::vector<bool>& bits) const;

    struct candidate
    {
        int vertex;
        float cost;
        int region;
    };

    editMesh* mesh;
    std::vector<int> vertexLabel;
    std::vector<candidate> candidateHeap;
    float normalWeight = 5.0f;
    float curvatureWeight = 5.0f;

private:
    void popCandidate();
    void sweepLabelled();
};

} // namespace PARTITIONING

// faces becomes the faces (ascending) wholly inside the region grown from seeds1; a vertex in both
// lists seeds region 1. Both lists empty, a null node, a seed that is not a vertex, or a
// descriptor shorter than the vertex count: nothing changes.
void computeCutting(EDITING::editMeshNode* node, const SURFACE::curvatureDescriptor& curvature,
                    const std::vector<unsigned>& seeds1, const std::vector<unsigned>& seeds2,
                    std::vector<unsigned>& faces, float normalWeight, float curvatureWeight);
void computeCutting(editMesh& mesh, const SURFACE::curvatureDescriptor& curvature, const std::vector<unsigned>& seeds1,
                    const std::vector<unsigned>& seeds2, std::vector<unsigned>& faces, float normalWeight,
                    float curvatureWeight);

// target becomes a triangle mesh of the listed faces of source (corners 0, 1 and 2), the vertices in
// order of first use; only positions are copied. Nothing happens for an empty list, null meshes,
// or a listed face that does not exist or names a vertex that does not exist.
void computeSubset(const meshInterface* source, const std::vector<unsigned>& faces, meshInterface* target);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
