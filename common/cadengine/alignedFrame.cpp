#include "common/cadengine/alignedFrame.h"

#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <cfloat>
#include <cmath>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;

point3<float> cleanDirection(const point3<float>& direction)
{
    point3<float> d = direction;
    for (float* c : {&d.x, &d.y, &d.z})
        if (std::fabs(*c) < FLT_EPSILON)
            *c = 0.0f;
    const float length = d.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return point3<float>(0, 1, 0);
    return d / length;
}

alignedFrame makeAlignedFrame(const point3<float>& direction, MESH::EDITING::editMeshNode& node)
{
    const point3<float> d = cleanDirection(direction);
    alignedFrame frame;
    frame.toFrame.align(d, point3<float>(0, 1, 0));
    frame.back.align(point3<float>(0, 1, 0), d);
    frame.centre = node.computedBoundingBoxRef(true).getCenter();
    return frame;
}

void moveIntoFrame(MESH::editMesh& mesh, const alignedFrame& frame)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        mesh.vPos(v) = frame.into(mesh.vPos(v));
    mesh.setBBoxStale();
}

void moveOutOfFrame(MESH::editMesh& mesh, const alignedFrame& frame)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        mesh.vPos(v) = frame.out(mesh.vPos(v));
    mesh.setBBoxStale();
}

} // namespace CADENGINE
} // namespace RIR
