// The CAD engine's object: stateless operations on meshes the caller owns.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/algo/geodesicPath.h"
#include "engine/geometry/plane3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
namespace GEODESIC
{
class Mesh;
class GeodesicAlgorithmBase;
} // namespace GEODESIC
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{
class polylineDescriptor;
}
} // namespace EDITING
} // namespace MESH

namespace CADENGINE
{

// A link between a control point of one polyline and one of another (0xFFFFFFFF: none).
struct edge
{
    edge() = default;
    edge(std::uint32_t a, std::uint32_t lineA, std::uint32_t b, std::uint32_t lineB)
        : pointA(a), polylineA(lineA), pointB(b), polylineB(lineB)
    {
    }
    std::uint32_t pointA = 0xFFFFFFFFu;
    std::uint32_t polylineA = 0xFFFFFFFFu;
    std::uint32_t pointB = 0xFFFFFFFFu;
    std::uint32_t polylineB = 0xFFFFFFFFu;
};

// Replaces polyline's meshes by work, a copy of part of the mesh its points lie on, and snaps its
// attached points onto it. Their faces name faces of the whole mesh, so each is looked up afresh.
void snapOntoWorkingCopy(MESH::EDITING::MODIFIER::polylineDescriptor& polyline, MESH::EDITING::editMeshNode& work);

// The normals of big, a side of a cut made of the faces kept of gum (the other side of those lost), gum's
// normals being those of its faces: only the vertices that lost a face get theirs again, every other normal
// being what a pass over big gives, as big's faces and positions are gum's. False, big untouched, where gum
// has deleted faces, big a face of fewer than three corners (a pass normalises its normal again) or the
// lists name a face gum lacks or do not give big's faces.
bool renewCutSideNormals(MESH::EDITING::editMeshNode& big, const MESH::EDITING::editMeshNode& gum,
                         const std::vector<unsigned>& kept, const std::vector<unsigned>& lost);
// cadEngine::splitMesh on a mesh: lists gets one vertex per path point, the crossed edges split.
void splitPathEdges(MESH::editMesh& mesh, const std::vector<std::vector<MESH::ALGO::PATH::geodesicVert>>& paths,
                    std::vector<std::vector<std::uint32_t>>& lists);

class cadEngine
{
public:
    using geodesicVert = MESH::ALGO::PATH::geodesicVert;

    // The geodesic state of one mesh: the kit's copy of it and one algorithm on that copy.
    struct geodesicInfo
    {
        geodesicInfo();
        geodesicInfo(const geodesicInfo&) = delete;
        geodesicInfo& operator=(const geodesicInfo&) = delete;
        virtual ~geodesicInfo();

        GEODESIC::GeodesicAlgorithmBase* algorithm = nullptr;
        GEODESIC::Mesh* geodesicMesh = nullptr;
        // MESH::ALGO::PATH::GEODESIC_ALGO_TYPE.
        std::int32_t algorithmType = 0;
        // The editMesh face of every kit triangle, in kit order.
        std::vector<std::uint32_t> faceIds;
    };

    // Inputs and outputs of one tooth cut; the caller owns the record, the polylines and the meshes.
    struct teethDijkstraSegmentationParam
    {
        teethDijkstraSegmentationParam();

        MESH::EDITING::editMeshNode* mesh;
        // The mesh's edges and vertex-edge lists are already those that computeEdges(false) and
        // computeVE(true) give its faces: the cut does not build them again.
        bool adjacencyBuilt;
        // Search the edge paths only on the faces near the polylines.
        bool restrictToPolylineSphere;
        std::vector<MESH::EDITING::MODIFIER::polylineDescriptor*> polylines;
        // Per polyline: the last control point joins the first.
        std::vector<bool> closedPolylines;
        // Where the flood starts; 0xFFFFFFFF picks the vertex nearest the polylines' box centre.
        std::uint32_t seedVertex;
        MESH::EDITING::editMeshNode* toothMesh;
        MESH::EDITING::editMeshNode* archMesh;
        // The faces of mesh that toothMesh and archMesh were made of, in their order.
        std::vector<unsigned> toothFaces, archFaces;
        // Per polyline, the traced vertices in the numbering of the searched copy.
        std::vector<std::vector<std::uint32_t>> polylinePaths;
        SYSTEM::callBack* progress;
        bool debugDump;
        std::string debugPrefix;
    };

    cadEngine() = default;
    cadEngine(const cadEngine&) {}
    cadEngine& operator=(const cadEngine&) { return *this; }
    virtual ~cadEngine() = default;

    // Appends the node's mesh to a fresh record: every vertex, the first triangle of every live face.
    void initGeodesicInfo(const MESH::EDITING::editMeshNode* node, geodesicInfo& info) const;
    // Replaces the record's algorithm by one of its algorithmType (none for an unknown type).
    void initGeodesicAlgo(geodesicInfo& info) const;
    // The shortest surface path from target back to source, empty when target cannot be reached.
    // Nothing happens without node or algorithm, or when target (or source) is not a vertex.
    void computeGeodesicPath(geodesicInfo& info, MESH::EDITING::editMeshNode* node, std::uint32_t source,
                             std::uint32_t target, std::vector<geodesicVert>& path) const;
    // Appends the points of in that do not lie inside a face.
    void simplifyGeodesicPath(const std::vector<geodesicVert>& in, std::vector<geodesicVert>& out) const;

    // A copy of model in result with the closed polyline's cut marked as selected edges: its control
    // points, snapped to the nearest corner of their faces, joined by shortest edge paths. segments
    // gets one vertex list per segment, from its control point's vertex to the next one's; the cut's
    // edges are appended to cutEdges in ascending order. False, nothing touched, without either node,
    // when a control point names no live face of model, or when a segment has no path (its ends on
    // separate pieces): the cut would have a gap.
    bool splitMeshAlongPolyline(MESH::EDITING::editMeshNode* model,
                                const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                                MESH::EDITING::editMeshNode* result, std::vector<std::vector<std::uint32_t>>& segments,
                                std::vector<std::uint32_t>& cutEdges, SYSTEM::callBack* progress) const;
    // The same with the control points inserted as vertices, joined by exact surface paths whose
    // crossed edges and faces are split; false also when a control point could not be inserted.
    bool splitMeshAlongPolylineAccurate(MESH::EDITING::editMeshNode* model,
                                        const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                                        MESH::EDITING::editMeshNode* result,
                                        std::vector<std::vector<std::uint32_t>>& segments,
                                        std::vector<std::uint32_t>& cutEdges, SYSTEM::callBack* progress) const;
    // lists becomes one list per path, one vertex per path point (0xFFFFFFFF for points inside a
    // face or on an edge the mesh lacks); each edge carrying path points is split once per point,
    // farthest from its first vertex first, and the new vertex moved onto the point.
    void splitMesh(MESH::EDITING::editMeshNode* node, const std::vector<std::vector<geodesicVert>>& paths,
                   std::vector<std::vector<std::uint32_t>>& lists) const;
    // splitMesh, then splitMeshFaces on every path.
    void splitMeshAccurate(MESH::EDITING::editMeshNode* node, const std::vector<std::vector<geodesicVert>>& paths,
                           std::vector<std::vector<std::uint32_t>>& lists) const;
    // Joins consecutive path vertices (the last to the first) that no edge joins by splitting the
    // lowest-numbered face they share; edge points first, then vertex points.
    void splitMeshFaces(MESH::EDITING::editMeshNode* node, const std::vector<geodesicVert>& path,
                        const std::vector<std::uint32_t>& list) const;
    // Appends every face on one of v's edges once, in the order met (deleted faces too).
    void getVertFaceStar(MESH::EDITING::editMeshNode* node, std::uint32_t v, std::vector<std::uint32_t>& faces) const;
    // Inserts every control point into its face of the node's mesh (tolerance 0.01), then
    // triangulates; vertices becomes the vertex of each control point (0xFFFFFFFF for one that
    // names no live face).
    void addPolylineVertsToMesh(MESH::EDITING::editMeshNode* node,
                                const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                                std::vector<std::uint32_t>& vertices) const;

    // Appends the faces reached from seed without crossing a selected or border edge, seed first, then
    // the last pushed neighbour first; a face with a side lacking an edge is listed but not crossed.
    // False for a null node or a seed that is not a face.
    bool constrainedFloodFill(MESH::EDITING::editMeshNode* node, std::uint32_t seed,
                              std::vector<std::uint32_t>& faces) const;
    // Appends the listed edges chained into one vertex loop from their smallest vertex, running
    // against the winding of the selected face on its first edge. True when the loop reached every
    // vertex of the edges (one simple loop, or an open chain from its end); false leaves the part walked.
    bool getVertLoopBoundary(MESH::EDITING::editMeshNode* node, const std::vector<std::uint32_t>& edges,
                             std::vector<std::uint32_t>& loop) const;
    // The same for the border edges of the selected faces (edges are built first when there are none).
    bool getVertLoopBoundary(MESH::EDITING::editMeshNode* node, std::vector<std::uint32_t>& loop) const;
    // Appends the loop's start pair, then every vertex of the edges with other than two of them
    // (ascending) with that number appended to degrees. True when the appended vertices are as many
    // as the edges' vertices.
    bool getVertLoopBoundaryChecked(MESH::EDITING::editMeshNode* node, const std::vector<std::uint32_t>& edges,
                                    std::vector<std::uint32_t>& loop, std::vector<std::uint32_t>& degrees) const;
    // labels becomes the face component of every face (all 0 for one component); returns the count,
    // 0xFFFFFFFF for a null node.
    std::uint32_t computeConnectedComponents(MESH::EDITING::editMeshNode* node,
                                             std::vector<std::uint32_t>& labels) const;
    // Appends the groups of listed edges joined through shared vertices, in the order met; returns
    // how many groups components then holds (0 for no edges, 0xFFFFFFFF for a null node).
    std::uint32_t computeConnectedEdgeComponents(MESH::EDITING::editMeshNode* node,
                                                 const std::vector<std::uint32_t>& edges,
                                                 std::vector<std::vector<std::uint32_t>>& components) const;

    // Walls along the polylines' shortest edge paths; the seed's side goes to toothMesh, the rest to
    // archMesh. Both stay empty when two control points of a polyline are joined by no edge path.
    static void teethDijkstraSegmentation(teethDijkstraSegmentationParam& param);

    // The reduced copy of tooth against the blade plane (makeIPR without plane estimation).
    static bool computeIPR(const MESH::EDITING::editMeshNode& tooth, const MATH::plane3<float>& plane,
                           MESH::EDITING::editMeshNode& out, const std::string& debugFolder);

    // The free addPolylineVertsToMesh (common/cadengine/polylineVertices.h) and trimming
    // (common/cadengine/trimming.h), with their results.
    bool addPolylineVertsToMesh(const MESH::EDITING::editMeshNode& source,
                                const MESH::EDITING::MODIFIER::polylineDescriptor* polylines, unsigned count,
                                MESH::EDITING::editMeshNode& target, float smallFaceThreshold, int unused) const;
    bool computeTrimming(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                         const MESH::EDITING::editMeshNode& source, std::uint32_t face,
                         MESH::EDITING::editMeshNode& kept, MESH::EDITING::editMeshNode& removed) const;
    bool computeTrimming(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                         const MESH::EDITING::editMeshNode& source, std::uint32_t face,
                         MESH::EDITING::editMeshNode& kept) const;
};

} // namespace CADENGINE
} // namespace RIR
