// The welded base meshes: per arch the shape's base solid, its end plate closed and smoothed, a ring
// from the arch's cut border to the solid's rim, the three merged, cleaned, closed and relaxed. The
// solid and the ring are built in the base frame; the frame takes them and the placed arch back
// into model coordinates when they are merged.
#include "app/bases/baseMeshMerge.h"
#include "app/bases/baseMeshPipeline.h"
#include "app/bases/baseMeshUtilities.h"
#include "app/bases/baseOutlineNodes.h"
#include "app/bases/baseSolid.h"
#include "app/bases/ringMesh.h"
#include "app/bases/sideBySide.h"
#include "app/bases/virtualBaseComputation.h"

#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/holeFilling.h"
#include "common/cadengine/loopUtilities.h"
#include "common/frame/guiMutex.h"
#include "engine/algo/localSmoothing.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/system/callBack.h"

#include <cstdint>
#include <iostream>
#include <utility>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{

using MATH::matrix4;
using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
namespace UTILS = MESH::EDITING::UTILS;

// The front arc of the lower outline while the final meshes are made.
const int FINAL_CURVE_RESOLUTION = 32;
const unsigned RING_LEVELS = 5;
const unsigned PLATE_SELECTION_RINGS = 3;
const int BRIDGE_RELAX_PASSES = 1000;
const float SEAM_BLEND_RADIUS = 0.5f;
const int SEAM_RELAX_PASSES = 3;

void report(SYSTEM::callBack* progress, float value)
{
    if (progress)
        progress->setValue(value);
}


// A face over the border loop pins its vertices while the unused ones go; its corners are then the
// loop in the compacted numbering. The edges are left stale: the weld rebuilds them once its faces
// are all in.
void reindexBorder(editMesh& arch, std::vector<unsigned>& border)
{
    arch.addPolyFace(border, true);
    arch.checkMeshState();
    arch.removeUnreferencedVertices(false);
    const unsigned cover = arch.fn() - 1;
    for (unsigned k = 0; k < border.size() && k < arch.F2VNUM(cover); ++k)
        border[k] = arch.F2V(cover, k);
    arch.deleteFace(cover);
}

// Room in the arch's arrays for all the weld appends to them: the border's cover, the solid, the ring
// and the triangles the last step splits every face of more than three corners into (a centre, and
// three corners a side). The arrays move once and end without the spare half that growing by doubling
// leaves; a little more is kept for the covers of the weld's holes.
void reserveWeld(editMesh& arch, std::size_t borderSize, const editMesh& solid, const editMesh& ring)
{
    std::size_t vertices = solid.vn() + ring.vn(), faces = 1, corners = borderSize;
    auto count = [&](const editMesh& m, bool appended)
    {
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            if (m.isFaceDeleted(f))
                continue;
            const unsigned c = m.F2VNUM(f);
            faces += appended ? 1 : 0;
            corners += appended ? c : 0;
            if (c > 3)
            {
                ++vertices;
                faces += c - 1;
                corners += 3 * c;
            }
        }
    };
    count(arch, false);
    count(solid, true);
    count(ring, true);
    const std::size_t holes = 64 + borderSize / 8;
    arch.expandVertexArray(unsigned(vertices + holes));
    arch.expandFaceArray(unsigned(faces + 4 * holes));
    arch.expandFVArray(unsigned(corners + 16 * holes));
}

const unsigned NO_FACE_FOUND = 0xFFFFFFFFu;

// The first face with the most corners; NO_FACE_FOUND when there is no live face.
unsigned largestFace(const editMesh& mesh)
{
    unsigned best = NO_FACE_FOUND, corners = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f) && mesh.F2VNUM(f) > corners)
        {
            best = f;
            corners = mesh.F2VNUM(f);
        }
    return best;
}

// The end plate polygon becomes a fan around new vertices at its centre, smoothed with the rings
// around it over as many passes as it had corners.
void closeEndPlate(editMesh& solid)
{
    const unsigned plate = largestFace(solid);
    if (plate == NO_FACE_FOUND)
        return;
    CADENGINE::vertexLoop loop;
    for (unsigned k = 0; k < solid.F2VNUM(plate); ++k)
        loop.push_back(solid.F2V(plate, k));
    const unsigned first = solid.vn();
    unsigned counter = first;
    CADENGINE::triangleList triangles;
    CADENGINE::triangulateFan(loop, counter, triangles);
    const point3<float> centre = CADENGINE::getLoopBary(solid, loop);
    for (unsigned v = first; v < counter; ++v)
        solid.addVertex(centre);
    for (const point3<int>& t : triangles)
        solid.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);
    solid.deleteFace(plate);
    CADENGINE::rebuildAdjacency(solid);

    solid.deselectAllVertices();
    for (unsigned v : loop)
        solid.selectVert(v);
    for (unsigned v = first; v < counter; ++v)
        solid.selectVert(v);
    for (unsigned r = 0; r < PLATE_SELECTION_RINGS; ++r)
        solid.selectVertexOneRing();
    CADENGINE::smoothSelectedVert(solid, unsigned(loop.size()));
    solid.removeUnreferencedVertices(true);
    solid.compactVertices();
    solid.selectAllFaces();
    CADENGINE::rebuildAdjacency(solid);
}

// The mean y of the rim taken into model coordinates: the height the flat ring is lifted to.
float rimHeight(const editMesh& solid, const std::vector<unsigned>& rim, const matrix4<float>& frame)
{
    float sum = 0;
    for (unsigned v : rim)
        sum += (frame * solid.vPos(v)).y;
    return rim.empty() ? 0.0f : sum / float(rim.size());
}

std::vector<point3<float>> flatPoints(const editMesh& mesh, const std::vector<unsigned>& loop)
{
    std::vector<point3<float>> points;
    points.reserve(loop.size());
    for (unsigned v : loop)
        points.emplace_back(mesh.vPos(v).x, mesh.vPos(v).y, 0.0f);
    return points;
}

// The ring in model coordinates at the rim's height, wound against the grid it was cut from.
void placeRing(editMeshNode& ring, const editMesh& solid, const std::vector<unsigned>& rim,
               const matrix4<float>& frame)
{
    solid.checkMeshState();
    ring.checkState();
    ring.transform(frame);
    ring.getEditMesh().translate(point3<float>(0, rimHeight(solid, rim, frame), 0));
    ring.getEditMesh().reverseFaceOrder();
}

// Indices of the welded mesh before its clean-up, carried through the clean-up's vertex map.
void remap(std::vector<bool>& marks, const std::vector<unsigned>& oldToNew, unsigned count)
{
    std::vector<bool> moved(count, false);
    for (unsigned v = 0; v < marks.size() && v < oldToNew.size(); ++v)
        if (marks[v] && oldToNew[v] < count)
            moved[oldToNew[v]] = true;
    marks.swap(moved);
}

// The welded mesh, its bridge selected, becomes output's (merged is left empty), then the bridge and
// the rim are relaxed and the arch side of the seam blended in.
void relaxIntoOutput(editMesh& merged, const std::vector<unsigned>& seam, const std::vector<unsigned>& rimInMerged,
                     editMeshNode& output, SYSTEM::callBack* progress)
{
    report(progress, 60);
    editMesh& out = output.getEditMesh();
    out = std::move(merged);
    // The clean-up left the edges current and the marking of the bridge changed no face and no edge.

    for (unsigned v : rimInMerged)
        if (v < out.vn() && !out.isVertDeleted(v))
            out.selectVert(v);
    smoothMarkedVertices(&output, BRIDGE_RELAX_PASSES, true);
    out.deselectAllVertices();
    report(progress, 87);

    std::vector<unsigned char> touched;
    MESH::ALGO::REMESHING::localSmoothing(out, seam, SEAM_BLEND_RADIUS, touched);
    for (unsigned v = 0; v < touched.size() && v < out.vn(); ++v)
        if (touched[v] && !out.isVertDeleted(v))
            out.selectVert(v);
    smoothMarkedVertices(&output, SEAM_RELAX_PASSES, true);
    out.deselectAllVertices();
}

// The arch in work (placed, border loop border) welded to the solid through a ring into output; work
// itself becomes the welded mesh on the way and is left empty.
int weldIntoOutput(editMeshNode& work, editMeshNode& solidNode, std::vector<unsigned> border, editMeshNode& output,
                   SYSTEM::callBack* progress, std::ostream& trace, bool lowerArch, const matrix4<float>& frame)
{
    editMesh& arch = work.getEditMesh();
    // The weld rebuilds the edges once its faces are all in; the arch's own go now.
    arch.clearEVEF(true);
    // The ring needs only the border's positions: it is built before the arch is renumbered, so that the
    // arch's arrays can take their final size at once. The bar runs through the stages as the work
    // was once ordered.
    report(progress, 12);
    report(progress, 15);
    report(progress, 17);

    editMesh& solid = solidNode.getEditMesh();
    closeEndPlate(solid);
    std::vector<unsigned> rim;
    if (!UTILS::getVertLoopBoundary(solidNode, rim) || rim.size() < 3)
    {
        report(progress, 99);
        return 1;
    }

    const std::vector<point3<float>> inner = flatPoints(arch, border);
    std::vector<point3<float>> hull;
    clearanceHull(inner, hull);
    report(progress, 22);
    std::vector<point3<float>> outer;
    outerRingOutline(flatPoints(solid, rim), hull, outer, trace);

    editMeshNode ring;
    std::vector<std::uint32_t> innerMap, outerMap;
    if (!buildRingMesh(inner, outer, ring, innerMap, outerMap, RING_LEVELS))
        return 0;
    report(progress, 45);
    placeRing(ring, solid, rim, frame);
    reserveWeld(arch, border.size(), solid, ring.getEditMesh());
    reindexBorder(arch, border);

    const unsigned archVertices = arch.vn();
    editMesh& merged = arch;
    archBaseLayout layout;
    {
        std::vector<std::uint32_t> archOf, baseOf;
        placeWeldTargets(arch, border, solid, rim, innerMap, outerMap, frame, ring.getEditMesh(), archOf, baseOf);
        mergeBaseAndRingInto(merged, solid, ring.getEditMesh(), archOf, baseOf, frame, lowerArch, layout);
    }
    // The ring is in the welded mesh now; its memory serves what follows.
    ring.clear();
    rebuildEdgesAfresh(merged);

    std::vector<unsigned> oldToNew;
    cleanWeld(merged, layout.firstRing, oldToNew);
    remap(layout.ringTouched, oldToNew, merged.vn());
    closeWeldHoles(work, layout.ringTouched);
    std::vector<unsigned> seam;
    markBridge(merged, archVertices, layout.firstBase, layout.firstRing, seam);

    std::vector<unsigned> rimInMerged;
    for (unsigned v : rim)
        if (archVertices + v < oldToNew.size())
            rimInMerged.push_back(oldToNew[archVertices + v]);
    relaxIntoOutput(merged, seam, rimInMerged, output, progress);

    editMesh& out = output.getEditMesh();
    out.midpointTriangulate(false, false);
    // The split leaves the edges and the vertex-edge lists stale, and the checks and the STL export
    // read them.
    rebuildEdgesAfresh(out);
    report(progress, 99);
    return 1;
}

} // namespace

void virtualBaseComputation::makeBaseMeshes(editMeshNode* upperOutput, editMeshNode* lowerOutput,
                                            SYSTEM::callBack* progress, GUI::guiControllerInterface* gui)
{
    // The shapes are copied (their OBJ reads print their counts) and the lower shape rebuilt here, in
    // the order of one arch after the other; only the welds run side by side.
    editMeshNode upperSolid, lowerSolid;
    buildShapeSolid(upperWorkPtr, upperSolid);
    if (currentLowerDescriptor)
    {
        // The rebuild moves the height arrows and refreshes the drawn base, which the main thread
        // reads while it draws; lowerWork itself is not rebuilt.
        underGuiMutex(gui,
                      [this]
                      {
                          const int kept = curveResolution;
                          curveResolution = FINAL_CURVE_RESOLUTION;
                          editMeshNode scratch;
                          buildLowerOutlineNode(*this, *currentLowerDescriptor, &scratch);
                          curveResolution = kept;
                      });
    }
    buildShapeSolid(lowerWorkPtr, lowerSolid);
    heldReports lower;
    runSideBySide(
        [&]
        {
            if (upperWorkPtr)
                weldArch(upperArch, upperSolid, upperOutput, progress, std::cout, false);
        },
        [&]
        {
            if (lowerWorkPtr)
                weldArch(lowerArch, lowerSolid, lowerOutput, lower.reporterFor(progress), lower.trace, true);
        });
    lower.handOn(progress, std::cout);
}

void virtualBaseComputation::makeArchBaseMesh(editMeshNode* arch, editMeshNode* shape, editMeshNode* output,
                                              SYSTEM::callBack* progress, bool lowerArch)
{
    if (!arch || !shape || !output)
        return;
    editMeshNode solid;
    buildShapeSolid(shape, solid);
    weldArch(arch, solid, output, progress, std::cout, lowerArch);
}

void virtualBaseComputation::buildShapeSolid(editMeshNode* shape, editMeshNode& solid)
{
    editMeshNode copy;
    if (shape && copyThroughObjText(*shape, copy))
        buildBaseSolid(copy, solid);
}

void virtualBaseComputation::weldArch(editMeshNode* arch, editMeshNode& solid, editMeshNode* output,
                                      SYSTEM::callBack* progress, std::ostream& trace, bool lowerArch) const
{
    if (!arch || !output)
        return;
    editMeshNode placed;
    // The step draws the arch while the job runs (both arches' welds at once): the copy is taken under the
    // node's render lock.
    arch->lockRender();
    placed.clone(arch);
    arch->unlockRender();
    placed.transform(baseFrame);
    ensureEdges(placed);
    editMesh& mesh = placed.getEditMesh();
    mesh.selectAllFaces();
    std::vector<unsigned> borderEdges, border;
    UTILS::getBoundaryEdges(placed, borderEdges);
    UTILS::getVertLoopBoundary(placed, borderEdges, border);
    mesh.deselectAllFaces();
    report(progress, 0);
    report(progress, 3);
    weldIntoOutput(placed, solid, border, *output, progress, trace, lowerArch, baseFrame);
}

int virtualBaseComputation::joinArchAndBase(editMeshNode* placedArch, editMeshNode* solidNode,
                                            const std::vector<unsigned>& archBorder, editMeshNode* output,
                                            SYSTEM::callBack* progress, bool lowerArch,
                                            const matrix4<float>& frame)
{
    if (!placedArch || !solidNode || !output)
        return 0;
    report(progress, 0);
    editMeshNode work;
    work.getEditMesh() = placedArch->getEditMesh();
    report(progress, 3);
    return weldIntoOutput(work, *solidNode, archBorder, *output, progress, std::cout, lowerArch, frame);
}

} // namespace ORTHOENGINE
} // namespace RIR
