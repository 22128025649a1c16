// Whole-mesh operations of the scan pipeline that read one scan mesh and write another.
#pragma once

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace MESH
{
namespace POSTPROCESSING
{

class triMesh;

class editing
{
public:
    // Reduces input to at most targetFaces triangles by quadric edge collapse (borders held by
    // constraint planes) into output, which then holds the surviving faces in order over the
    // vertices they use, renumbered in order. A target at or above the face count collapses
    // nothing. False, output untouched, when the candidates run out first or a face names a vertex
    // the mesh does not have. Reports 1 first and 100
    // last (also on failure), rising integer percentages between; progress may be null.
    static bool decimate(const triMesh& input, unsigned targetFaces, triMesh& output, SYSTEM::callBack* progress);
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
