// The mesh algorithms' forms that take mesh nodes: each runs on the node's editable mesh.
#include "engine/meshnode/editMeshNode.h"

#include "engine/algo/dijkstra.h"
#include "engine/algo/edgeCleaning.h"
#include "engine/algo/edgeRebuild.h"
#include "engine/algo/localSmoothing.h"
#include "engine/algo/meshCutting.h"
#include "engine/algo/measurementDistance.h"
#include "engine/algo/undercutRemoval.h"
#include "engine/math/quaternion.h"
#include "engine/system/callBack.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

void PARTITIONING::dijkstra::makeAdjacencyMapFromEdgeMesh(const EDITING::editMeshNode& node)
{
    makeAdjacencyMapFromEdgeMesh(node.getEditMesh());
}

void computeCutting(EDITING::editMeshNode* node, const SURFACE::curvatureDescriptor& curvature,
                    const std::vector<unsigned>& seeds1, const std::vector<unsigned>& seeds2,
                    std::vector<unsigned>& faces, float normalWeight, float curvatureWeight)
{
    if (node)
        computeCutting(node->getEditMesh(), curvature, seeds1, seeds2, faces, normalWeight, curvatureWeight);
}

unsigned CLEANING::ZERO_AREA::smoothZeroAreaFaces(EDITING::editMeshNode& node, float threshold, unsigned unused)
{
    return smoothZeroAreaFaces(node.getEditMesh(), threshold, unused);
}

unsigned CLEANING::EDGE_COLLAPSE::edgeCollapse(EDITING::editMeshNode& node, float maxLength, bool borderOnly)
{
    return edgeCollapse(node.getEditMesh(), maxLength, borderOnly, true);
}

namespace
{
// output's mesh and transform become those of source.
void copyNode(const EDITING::editMeshNode& source, EDITING::editMeshNode& output)
{
    if (&source == &output)
        return;
    output.clear();
    output.setTransformMatrix(source.getTransformMatrix());
    output.getEditMesh().clone(source.getEditMesh());
}
} // namespace

unsigned CLEANING::EDGE_COLLAPSE::edgeCollapse(const EDITING::editMeshNode& input, EDITING::editMeshNode& output,
                                               float maxLength, bool borderOnly)
{
    copyNode(input, output);
    return edgeCollapse(output, maxLength, borderOnly);
}

bool REMESHING::removeIntersections(std::vector<MATH::point3<float>>& points, const EDITING::editMeshNode& other)
{
    // No point is a measurement of nothing.
    if (points.empty())
        return true;
    std::vector<float> distances;
    std::vector<MATH::point3<float>> closest;
    std::vector<std::uint32_t> faces;
    bool measured = false;
    if (other.hasVN())
        measured = MEASUREMENT::distance::computeSignedDistance(points, const_cast<EDITING::editMeshNode*>(&other),
                                                                std::numeric_limits<float>::max(), distances,
                                                                closest, faces, nullptr);
    else
    {
        // The normals the measurement would compute on other, computed on a copy without edges, which goes
        // before the search needs its room.
        std::vector<MATH::point3<float>> normals;
        {
            EDITING::editMeshNode copy;
            copy.getEditMesh().cloneWithoutAdjacency(other.getEditMesh());
            copy.computeVertexFaceNormalizedNormals(false);
            const editMesh& mesh = copy.getEditMesh();
            normals.resize(mesh.vn());
            for (unsigned v = 0; v < mesh.vn(); ++v)
                normals[v] = mesh.vNor(v);
        }
        measured = MEASUREMENT::distance::computeSignedDistance(
            points, &other, normals, std::numeric_limits<float>::max(), distances, closest, faces, nullptr);
    }
    if (!measured)
        return false;
    for (std::size_t v = 0; v < points.size() && v < distances.size(); ++v)
        if (distances[v] >= 0.0005f)
            points[v] = closest[v];
    return true;
}

unsigned REMESHING::intersectionsRemoval(const EDITING::editMeshNode& reference, const EDITING::editMeshNode& other,
                                         EDITING::editMeshNode& output)
{
    // The positions are read from the reference before output (which may be the same node) changes.
    std::vector<MATH::point3<float>> points = vertexPositions(reference.getEditMesh());
    const bool measured = removeIntersections(points, other);
    copyNode(reference, output);
    if (measured)
        moveVertices(output, points);
    return 0;
}

std::vector<MATH::point3<float>> REMESHING::vertexPositions(const editMesh& mesh)
{
    std::vector<MATH::point3<float>> out(mesh.vn());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        out[v] = mesh.vPos(v);
    return out;
}

void REMESHING::moveVertices(EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& positions)
{
    editMesh& mesh = node.getEditMesh();
    for (unsigned v = 0; v < mesh.vn() && v < positions.size(); ++v)
        mesh.vPos(v) = positions[v];
    node.clearAxisAlignedBoundingBoxRef();
    node.clearAxisAlignedBoundingBoxVert();
    node.clearSpatialIndexing();
}

void computeUndercutRemoval(const EDITING::editMeshNode& model, const MATH::point3<float>& direction, float step,
                            EDITING::editMeshNode& output, SYSTEM::callBack* progress)
{
    REMESHING::projectGridOnMesh(model, direction, step, output, progress);
}

bool REMESHING::projectGridOnMesh(const EDITING::editMeshNode& model, const MATH::point3<float>& direction,
                                  float step, EDITING::editMeshNode& output, SYSTEM::callBack* progress)
{
    const float length = direction.length();
    if (!(length > 0.0f) || !std::isfinite(length) || !(step > 0.0f) || !std::isfinite(step))
        return false;
    const MATH::point3<float> unit = direction / length, up(0.0f, 1.0f, 0.0f);
    MATH::quaternion<float> toUp, back;
    toUp.align(unit, up);
    back.align(up, unit);
    EDITING::editMeshNode turned;
    copyNode(model, turned);
    editMesh& mesh = turned.getEditMesh();
    for (unsigned v = 0; v < mesh.vn(); ++v)
        mesh.vPos(v) = toUp.rotate(mesh.vPos(v));
    projectGridOnMeshDirY(turned, step, output, progress);
    editMesh& grid = output.getEditMesh();
    for (unsigned v = 0; v < grid.vn(); ++v)
        grid.vPos(v) = back.rotate(grid.vPos(v));
    output.clearAxisAlignedBoundingBoxRef();
    output.clearAxisAlignedBoundingBoxVert();
    output.clearSpatialIndexing();
    if (progress)
        progress->setValue(100.0f);
    return true;
}

void REMESHING::projectGridOnMeshDirY(const EDITING::editMeshNode& copy, float step, EDITING::editMeshNode& output,
                                      SYSTEM::callBack* progress)
{
    if (progress)
        progress->setValue(1.0f);
    EDITING::editMeshNode target;
    copyNode(copy, target);
    const MATH::axisAlignedBox3<float> box = target.computedBoundingBoxRef(false);
    projectGridOnEditMesh(target.getEditMesh(), box, step, output.getEditMesh(), progress);
}

void REMESHING::computeEVEFStressTest(EDITING::editMeshNode& node, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        node.getEditMesh().computeEVEF();
}

void REMESHING::computeEVEFOptiStressTest(EDITING::editMeshNode& node, unsigned count)
{
    evefWorkspace workspace(node.getEditMesh());
    for (unsigned i = 0; i < count; ++i)
        computeEVEFBucketed(workspace);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
