// Laplacian smoothing through the mesh interface: gathering the neighbour sums of every vertex,
// and iterating the move of every free vertex to the mean of itself and its neighbours. A side
// shared by two faces is gathered once from each.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace MESH
{
class editMesh;
class meshInterface;

namespace ALGO
{
namespace SMOOTHING
{

// Per vertex, the sum of the positions gathered for it and their number plus one.
struct laplacianDescriptor
{
    std::vector<MATH::point3<float>> neighbourSum;
    std::vector<unsigned> neighbourCount;

    // n entries; new sums zero, new counts 1.
    void resize(unsigned n);
    // Both empty, storage given back.
    void clear();
};

// The gathering form: the descriptor gets one entry per vertex, summed over the sides of the live
// faces (face flags computed first when missing). Reports 1, the face percentage, 100.
void computeLaplacianSmooth(meshInterface& mesh, laplacianDescriptor& descriptor, SYSTEM::callBack* progress);
// The iterating form: iterations passes of p = (Σ + p) / count, all from the previous pass;
// border vertices (markBorderVertex) stay unless moveBorder. Afterwards (also for 0 passes) boxes,
// normals and trees are dropped. Each pass reports its gathering, then 1 to 100 over the vertices.
void computeLaplacianSmooth(meshInterface& mesh, unsigned iterations, bool moveBorder, SYSTEM::callBack* progress);
// The iterating form on an editable mesh (no progress): its border vertices are the ends of the
// edges of exactly one face; edges are rebuilt first when stale. Positions only change.
void computeLaplacianSmooth(editMesh& mesh, unsigned iterations, bool moveBorder);

} // namespace SMOOTHING

using SMOOTHING::computeLaplacianSmooth;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
