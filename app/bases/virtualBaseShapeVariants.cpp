#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/cadSketch.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/meshPointLists.h"
#include "engine/geometry/intersection.h"

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;

int baseDescriptor::buildUpperOutlineSolidWithOffsets(cadRep& sketch, const std::vector<P3>& offsets,
                                                      std::vector<P3>& points,
                                                      std::vector<std::vector<unsigned>>& faces) const
{
    const int valid = buildUpperSketch(sketch);
    extrudeOutline(*sketch.polygons.back(), points, faces, offsets, 1, 0);
    return valid;
}

bool virtualBaseComputation::buildUpperShapeAtHeight(const baseDescriptor& descriptor, editMeshNode& node,
                                                     float height)
{
    upBaseDescriptor copy;
    static_cast<baseDescriptor&>(copy) = descriptor;
    copy.planeOffset = height;
    return buildUpperOutlineNode(*this, copy, &node);
}

bool virtualBaseComputation::buildLowerShapeAtHeight(const baseDescriptor& descriptor, editMeshNode& node,
                                                     float height)
{
    downBaseDescriptor copy;
    static_cast<baseDescriptor&>(copy) = descriptor;
    copy.planeOffset = -height;
    return buildLowerOutlineNode(*this, copy, &node);
}

int virtualBaseComputation::rebuildUpperShapeChecked(baseDescriptor* descriptor, editMeshNode* node)
{
    if (!descriptor || !node)
        return 0;
    return buildUpperOutlineNodeFromShape(*this, *descriptor, node) ? 1 : 0;
}

int virtualBaseComputation::rebuildLowerShapeChecked(baseDescriptor* descriptor, editMeshNode* node)
{
    if (!descriptor || !node)
        return 0;
    return buildLowerOutlineNodeFromShape(*this, *descriptor, node) ? 1 : 0;
}

namespace
{

const unsigned RIM_REFINEMENTS = 5;
const float WALL_LENGTH = 2048;

// The rim of all of node's faces in walking order, with each rim vertex's normal.
void orderedRim(editMeshNode& node, std::vector<P3>& positions, std::vector<P3>& normals)
{
    node.computeNormals();
    node.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(node, loop);
    const MESH::editMesh& mesh = node.getEditMesh();
    for (unsigned v : loop)
    {
        positions.push_back(mesh.vPos(v));
        normals.push_back(mesh.vNor(v));
    }
}

// The z of the loop edge from point k towards the next one, straight above or below hit; hit's own z
// when the edge runs vertically.
float heightOnLoopEdge(const std::vector<P3>& loop, unsigned k, const P3& hit)
{
    const P3& from = loop[k];
    const P3& to = loop[(k + 1) % loop.size()];
    P3 crossing;
    if (!MATH::intersection<float>::ray3Ray3(MATH::ray3<float>(hit, P3(0, 0, 1)),
                                             MATH::ray3<float>(from, to - from), crossing))
        return hit.z;
    return crossing.z;
}

} // namespace

void virtualBaseComputation::drapeOutlineOnLoop(const std::vector<P3>& loop, baseDescriptor& descriptor,
                                                std::vector<P3>& out)
{
    // Fewer than three points make no wall to cast onto.
    if (loop.size() < 3)
        return;
    estimateBaseParameters(loop, descriptor);
    // The estimate keeps a margin of 2 behind the points; the outline here starts at them.
    descriptor.backY += 2.0f;
    const float h = overallHeight.cV();

    editMeshNode wall;
    std::vector<unsigned> faceTags;
    MESH::EDITING::UTILS::genExtrudedVolume(loop, wall, P3(0, 0, 1), WALL_LENGTH, faceTags);

    editMeshNode shape;
    buildUpperShapeAtHeight(descriptor, shape, h / 2);
    for (unsigned k = 0; k < RIM_REFINEMENTS; ++k)
        shape.getEditMesh().refine(false);
    std::vector<P3> rim, normals;
    orderedRim(shape, rim, normals);

    std::vector<P3> hits;
    std::vector<unsigned> hitFaces;
    if (rim.empty() || !castRays(rim, normals, wall.getEditMesh(), hits, hitFaces))
        return;
    // A side face of the wall is tagged with its segment's middle-ring vertex, which follows the cap
    // centre and the first ring.
    const unsigned firstSideTag = unsigned(loop.size()) + 1;
    for (std::size_t j = 0; j < hits.size(); ++j)
    {
        const unsigned tag = hitFaces[j] < faceTags.size() ? faceTags[hitFaces[j]] : 0;
        if (tag >= firstSideTag && tag - firstSideTag < loop.size())
            hits[j].z = heightOnLoopEdge(loop, tag - firstSideTag, hits[j]);
    }
    out.swap(hits);
}

} // namespace ORTHOENGINE
} // namespace RIR
