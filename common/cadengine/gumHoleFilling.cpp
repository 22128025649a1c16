#include "common/cadengine/gumHoleFilling.h"

#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/borderStitching.h"
#include "common/cadengine/loopUtilities.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

GUM_HOLE_FILLING_ERROR fillGumHole(editMeshNode& input, vertexLoop& hole, editMeshNode& output,
                                   std::vector<unsigned>& faces)
{
    faces.clear();
    output.clone(&input);
    output.computedBoundingBoxRef(false);
    editMesh& mesh = output.getEditMesh();
    rebuildAdjacency(mesh);
    const unsigned firstNew = mesh.fn();
    output.computedBoundingBoxRef(false);
    mesh.computeNormalizedNormals();
    if (hole.size() < 2)
        return GUM_HOLE_FILLING_LOOP_TOO_SHORT;
    if (checkStartingLoopOrientation(mesh, hole) != HOLE_FILLING_OK)
        return GUM_HOLE_FILLING_LOOP_INVALID;
    mesh.computeNormalizedNormals();
    std::vector<point3<float>> smoothed;
    mesh.smoothVertexNormals(3, false, smoothed);

    const unsigned cap = mesh.fn();
    mesh.addPolyFace(hole, true);
    rebuildAdjacency(mesh);
    std::vector<point3<float>> border;
    for (unsigned v : hole)
        border.push_back(mesh.vPos(v));
    const point3<float> centre = getLoopBary(mesh, hole);

    // The extruded cap's corners are the new copies: they collapse onto the centre, and the ring
    // they leave behind is closed by fans.
    mesh.extrudeRegion({cap});
    vertexLoop capVertices;
    for (unsigned k = 0; k < mesh.F2VNUM(cap); ++k)
    {
        capVertices.push_back(mesh.F2V(cap, k));
        mesh.vPos(mesh.F2V(cap, k)) = centre;
    }
    mesh.deleteFace(cap);
    rebuildAdjacency(mesh);
    fillHolesWithFans(output, capVertices);

    // Smooth only the new faces that do not touch the old surface.
    rebuildAdjacency(mesh);
    mesh.deselectAllFaces();
    for (unsigned f = firstNew >= 2 ? firstNew - 2 : 0; f < mesh.fn(); ++f)
        mesh.selectFace(f);
    mesh.invertFaceSelection();
    mesh.selectRegionOneRing();
    mesh.invertFaceSelection();
    mesh.computeNormalizedNormals();
    smoothSelectedVert(mesh, 1000);
    for (std::size_t k = 0; k < hole.size(); ++k)
        mesh.vPos(hole[k]) = border[k];
    for (unsigned f = firstNew + 1; f < mesh.fn(); ++f)
        faces.push_back(f);
    return GUM_HOLE_FILLING_OK;
}

} // namespace CADENGINE
} // namespace RIR
