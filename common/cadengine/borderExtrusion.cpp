#include "common/cadengine/borderExtrusion.h"

#include "common/cadengine/alignedFrame.h"
#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/holeFilling.h"
#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/stitching.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cfloat>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
namespace UTILS = MESH::EDITING::UTILS;

constexpr unsigned smoothingSteps = 10;
constexpr double taperDivisor = 3.0;
constexpr float extraStepFactor = 0.7f;

struct extrusionSettings
{
    float length = 0;
    bool extend = false;
    bool joint = false;
    point3<float> origin;
};

// Selects the faces beyond the input part (and their corners): the input's faces, grown by one
// ring unless the joint keeps that ring, are selected and the selection inverted.
void selectTube(editMesh& mesh, unsigned inputFaces, bool joint)
{
    mesh.deselectAllFaces();
    for (unsigned f = 0; f < inputFaces; ++f)
        if (!mesh.isFaceDeleted(f))
            mesh.selectFace(f);
    if (!joint)
        mesh.selectRegionOneRing();
    mesh.invertFaceSelection();
}

// The extrusion in the frame where the tube grows along -Y.
BORDER_EXTRUDE_SMOOTH_ERROR borderExtrudeAndSmoothAligned(const editMeshNode& work, const extrusionSettings& set,
                                                          editMeshNode& result)
{
    result.clone(&work);
    editMesh& mesh = result.getEditMesh();
    rebuildAdjacency(mesh);
    const unsigned inputFaces = mesh.fn();
    std::vector<unsigned> edges;
    vertexLoop loop;
    UTILS::getBoundaryEdges(result, edges);
    if (!UTILS::getVertLoopBoundary(mesh, edges, loop))
        return BORDER_EXTRUDE_SMOOTH_NO_BORDER;
    if (loop.size() < 3)
        return BORDER_EXTRUDE_SMOOTH_BORDER_TOO_SHORT;
    if (checkStartingLoopOrientation(mesh, loop) != HOLE_FILLING_OK)
        return BORDER_EXTRUDE_SMOOTH_NO_BORDER_EDGE;

    const unsigned s = smoothingSteps;
    const unsigned extra = set.extend ? unsigned(float(s) * extraStepFactor) : 0;
    const unsigned steps = unsigned(float(s) + set.length + float(extra));
    const unsigned flatteningStep = unsigned(float(s) * 0.33f);
    const float decrement = float(1.0 / (double(steps) * taperDivisor));

    const unsigned cap = mesh.fn();
    mesh.addPolyFace(loop, true);
    rebuildAdjacency(mesh);
    if (set.joint)
    {
        mesh.extrudeRegion({cap});
        rebuildAdjacency(mesh);
    }
    std::vector<unsigned> jointRing;
    for (unsigned k = 0; k < mesh.F2VNUM(cap); ++k)
        jointRing.push_back(mesh.F2V(cap, k));

    float lowest = FLT_MAX, scale = 1.0f;
    unsigned passes = steps;
    for (unsigned k = 0; k < steps; ++k)
    {
        mesh.extrudeRegion({cap});
        rebuildAdjacency(mesh);
        for (unsigned c = 0; c < mesh.F2VNUM(cap); ++c)
        {
            const unsigned v = mesh.F2V(cap, c);
            if (mesh.isVertDeleted(v))
                continue;
            point3<float>& p = mesh.vPos(v);
            p.y -= 1.0f;
            if (k < 2 * s)
            {
                p.x = set.origin.x + (p.x - set.origin.x) * scale;
                p.z = set.origin.z + (p.z - set.origin.z) * scale;
            }
            if (k == flatteningStep)
                lowest = std::min(lowest, p.y);
            if (k == s)
                p.y = lowest;
        }
        if (k < s)
        {
            selectTube(mesh, inputFaces, set.joint);
            smoothSelectedVert(mesh, passes);
        }
        passes += steps;
        if (k + 1 < steps)
            scale -= decrement;
    }
    selectTube(mesh, inputFaces, set.joint);
    if (set.extend)
        smoothSelectedVert(mesh, 2 * s * steps);
    mesh.deselectAllFaces();
    rebuildAdjacency(mesh);
    if (set.joint)
    {
        for (unsigned v : jointRing)
            for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
            {
                const unsigned e = mesh.V2E(v, k);
                for (unsigned j = 0; mesh.isEdgeValid(e) && j < mesh.E2FNUM(e); ++j)
                {
                    const unsigned f = mesh.E2F(e, j).faceId();
                    if (f < mesh.fn() && !mesh.isFaceDeleted(f))
                        mesh.selectFace(f);
                }
            }
        mesh.selectRegionOneRing();
        smoothSelectedVert(mesh, 2 * s);
    }
    return BORDER_EXTRUDE_SMOOTH_OK;
}

} // namespace

BORDER_EXTRUDE_SMOOTH_ERROR borderExtrudeAndSmooth(const editMeshNode& input, const point3<float>& origin,
                                                   const point3<float>& direction, float length, editMeshNode& result,
                                                   bool extend, bool joint)
{
    editMeshNode work;
    work.clone(&input);
    const alignedFrame frame = makeAlignedFrame(direction, work);
    extrusionSettings set;
    set.length = length;
    set.extend = extend;
    set.joint = joint;
    set.origin = frame.into(origin);
    moveIntoFrame(work.getEditMesh(), frame);
    const BORDER_EXTRUDE_SMOOTH_ERROR answer = borderExtrudeAndSmoothAligned(work, set, result);
    editMesh& mesh = result.getEditMesh();
    const editMesh& source = input.getEditMesh();
    moveOutOfFrame(mesh, frame);
    for (unsigned v = 0; v < source.vn() && v < mesh.vn(); ++v)
        mesh.vPos(v) = source.vPos(v);
    mesh.triangulate();
    return answer;
}

BORDER_EXTRUDE_SMOOTH_ERROR borderExtrudeAndSmooth(const editMeshNode& input, const MATH::ray3<float>& ray,
                                                   float length, const std::vector<point3<float>>& outline,
                                                   editMeshNode& result, bool extend, bool joint)
{
    editMeshNode work;
    work.clone(&input);
    std::vector<point3<float>> refined;
    refineBorderToStitch(outline, 0.3f, refined);
    editMesh& mesh = work.getEditMesh();
    mesh.clearEVEF(false);
    mesh.clearEdgeBuffers(false);
    mesh.computeEVEF();
    mesh.computeVE(true);
    std::vector<unsigned> edges, added;
    vertexLoop border;
    UTILS::getBoundaryEdges(work, edges);
    UTILS::getVertLoopBoundary(work, edges, border);
    unsigned cap = 0;
    stitchBorderToOutline(work, border, refined, added, cap, 0.64f, 1, 1, 1, 1, 4294967295u, 0);
    return borderExtrudeAndSmooth(work, ray.origin, ray.direction, length, result, extend, joint);
}

} // namespace CADENGINE
} // namespace RIR
