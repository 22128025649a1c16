// Selection helpers and the cleaning facilities of the VCG-style work mesh. Every facility needs the
// face-face rings of the live faces (updateFaceFaceTopology) unless it says otherwise.
#pragma once

#include "kits/vcg/vcgMesh.h"

#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// Saves the selection bits of every vertex and face; pop restores the latest saved state.
class selectionStack
{
public:
    explicit selectionStack(vcgMesh& mesh) : m(mesh) {}
    void push();
    bool pop();

private:
    vcgMesh& m;
    std::vector<std::vector<bool>> vertexStates, faceStates;
};

class vcgClean
{
public:
    static void vertexClearSelection(vcgMesh& m);
    static void faceClearSelection(vcgMesh& m);
    static void vertexClearVisited(vcgMesh& m);
    // Clears the face selection, then selects every live face that uses a selected vertex.
    static void faceSelectFromVertexLoose(vcgMesh& m);

    // Deletes the live vertices that no live face uses; needs no rings. Returns how many.
    static int removeUnreferencedVertex(vcgMesh& m);
    // Vertices off the non-manifold edges whose live faces do not form one fan (the faces reached by
    // walking round the vertex from the first face in face order differ from its face count). With
    // selectVert the vertex selection is cleared first and such vertices are selected.
    static int countNonManifoldVertexFF(vcgMesh& m, bool selectVert);
    // Deletes every face that uses a non-manifold vertex, then those vertices; returns the vertices.
    static int removeNonManifoldVertex(vcgMesh& m);
    // Gives the fan of each non-manifold vertex that starts at its first face a new vertex, moved by
    // moveFactor times the mean of (face barycentre - old position) over that fan. The selection is
    // kept. Returns the number of new vertices.
    static int splitNonManifoldVertex(vcgMesh& m, float moveFactor);
    // Deletes faces on edges of three or more faces, listed in face order (or by ascending double area),
    // skipping a listed face whose edges have all become manifold meanwhile. Returns how many.
    static int removeNonManifoldFace(vcgMesh& m, bool smallestFirst);

    // |(V1 - V0) x (V2 - V0)|.
    static float doubleArea(const CFaceO& f);
};

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
