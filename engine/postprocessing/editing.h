// Whole-mesh operations of the scan pipeline that read one scan mesh and write another.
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
class meshInterface;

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

    // Face comparisons over a uniform grid of cells (engine/postprocessing/editingCompare.cpp); faces
    // are compared only with the faces listed in the same cell, and results are written without
    // colours through triMesh::subset (an empty list leaves its target as it was).
    // The faces of first whose centre lies closer than threshold (strictly) to the centre of a face of
    // second listed in a common cell are removed; without testDistance every face of first that shares
    // a cell with a face of second is. kept receives the faces left, removed the others, each when
    // asked. The grid has about one cell per face, or cells of cellSize. False, outputs untouched, for
    // a cell size that is not positive and finite or that needs too many cells (faceGrid.h).
    static bool difference(const triMesh& first, const triMesh& second, float threshold, triMesh& result);
    static bool difference(const triMesh& first, const triMesh& second, float threshold, bool testDistance,
                           float cellSize, triMesh& kept, bool writeKept, triMesh& removed, bool writeRemoved);
    static bool difference(const triMesh& first, const triMesh& second, float threshold, float cellSize,
                           triMesh& result);
    // The intersecting pairs of live faces (touching counts) of first and second, found in cells of
    // cellSize: each pair is appended once per cell the two share (firstFaces[i] with secondFaces[i])
    // and counted. True when count > 0. A null mesh, or a cell size as above, gives false, count 0 and
    // the lists untouched.
    static bool computeTriangleIntersect(meshInterface* first, meshInterface* second, unsigned& count,
                                         std::vector<unsigned>& firstFaces, std::vector<unsigned>& secondFaces,
                                         float cellSize, SYSTEM::callBack* progress);
    static bool computeTriangleIntersect(meshInterface* first, meshInterface* second, unsigned& count,
                                         float cellSize, SYSTEM::callBack* progress);
    // The measurement's distance maps (engine/algo/measurementDistance.h), unchanged.
    static bool computeDistance(const meshInterface* from, const meshInterface* to, float maxDistance,
                                std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances,
                                      std::vector<MATH::point3<float>>& closest, std::vector<unsigned>& faces,
                                      SYSTEM::callBack* progress);

    // Splits the faces of the scans into groups of neighbouring densely covered cells of cellSize (1
    // when not positive; engine/postprocessing/editingCluster.cpp): for every group one mesh per scan
    // holding faces in it (scans without any add none) is appended to its entry of groups, which is
    // resized to the group count (callers pass it empty). A cell is dense with at least 10 face entries; faces only in other cells belong to
    // no group, and a face is taken by the first group that reaches it. A null scan or a cell size
    // needing too many cells leaves groups untouched.
    static void cluster(const std::vector<triMesh*>& scans, float cellSize, std::vector<std::vector<triMesh>>& groups);
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
