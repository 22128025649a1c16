#include "common/cadengine/gumHoleFilling.h"

#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/borderStitching.h"
#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/stitching.h"
#include "engine/algo/edgeCleaning.h"
#include "engine/algo/localSmoothing.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

using pointList = std::vector<point3<float>>;

// For each point of a, the first nearest point of b closer than threshold (b.size() for none)
// and its squared distance; returns how many points of a have one.
unsigned countNearPoints(const pointList& a, const pointList& b, float threshold, std::vector<unsigned>& partner,
                         std::vector<float>& distance)
{
    partner.assign(a.size(), unsigned(b.size()));
    distance.assign(a.size(), threshold);
    unsigned count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        for (std::size_t j = 0; j < b.size(); ++j)
        {
            const float d = (a[i] - b[j]).squaredLength();
            if (d < distance[i])
            {
                distance[i] = d;
                partner[i] = unsigned(j);
            }
        }
        if (distance[i] < threshold)
            ++count;
    }
    return count;
}

pointList positionsOf(const editMesh& mesh, const vertexLoop& loop)
{
    pointList out;
    for (unsigned v : loop)
        out.push_back(mesh.vPos(v));
    return out;
}

// The unskipped loop with the most outline points near it (the first of equals); count gets how
// many of its vertices lie near the outline. loops.size() when every loop is skipped.
std::size_t findBestMatchingLoop(const pointList& outline, const editMesh& mesh, const loopList& loops,
                                 const std::vector<bool>& skip, float threshold, unsigned& count)
{
    std::size_t best = loops.size();
    unsigned bestA = 0;
    std::vector<unsigned> partner;
    std::vector<float> distance;
    for (std::size_t j = 0; j < loops.size(); ++j)
    {
        if (j < skip.size() && skip[j])
            continue;
        const pointList loop = positionsOf(mesh, loops[j]);
        const unsigned a = countNearPoints(outline, loop, threshold, partner, distance);
        const unsigned b = countNearPoints(loop, outline, threshold, partner, distance);
        if (best == loops.size() || a > bestA)
        {
            best = j;
            bestA = a;
            count = b;
        }
    }
    return best;
}

// A stretch of more than three points that two neighbouring outlines share becomes evenly spaced
// points on the chord between its ends, the same in both.
void straightenSharedBorders(std::vector<pointList>& outlines)
{
    for (std::size_t a = 0; a + 1 < outlines.size(); ++a)
    {
        pointList &p = outlines[a], &q = outlines[a + 1];
        const std::size_t n = p.size();
        std::vector<unsigned> partner;
        std::vector<float> distance;
        countNearPoints(p, q, 1e-4f, partner, distance);
        const float epsilon = 1.1920929e-7f;
        std::size_t c = n, d = n;
        for (std::size_t k = 0; k < n; ++k)
            if (distance[k] < epsilon)
            {
                c = c == n ? k : c;
                d = k;
            }
        if (c == n)
            continue;
        if (c + 1 < n && !(distance[c + 1] < epsilon))
            std::swap(c, d);
        const std::size_t s = (d + n - c) % n;
        if (c == d || s <= 2)
            continue;
        const point3<float> from = p[c], chord = p[d] - p[c];
        const float length = chord.length();
        const point3<float> u = chord / length;
        for (std::size_t m = 0; m < s; ++m)
        {
            const std::size_t k = (c + m) % n;
            if (partner[k] >= q.size())
                continue;
            const point3<float> moved = from + u * (float(m) * length / float(s - 1));
            p[k] = moved;
            q[partner[k]] = moved;
        }
    }
}

std::vector<pointList> refineOutlines(const std::vector<pointList>& outlines, float size)
{
    std::vector<pointList> refined(outlines.size());
    for (std::size_t j = 0; j < outlines.size(); ++j)
        refineBorderToStitch(outlines[j], size, refined[j]);
    straightenSharedBorders(refined);
    return refined;
}

// Room for what stitching or plugging the refined outlines adds at once (a few vertices, faces and corners
// per outline point): grown one face after another, the gum's lists would double.
void makeRoomForOutlines(editMesh& mesh, const std::vector<pointList>& refined)
{
    std::size_t ring = 0;
    for (const pointList& r : refined)
        ring += r.size();
    mesh.expandVertexArray(unsigned(4 * ring + 64));
    mesh.expandFaceArray(unsigned(4 * ring + 64));
    mesh.expandFVArray(unsigned(16 * ring + 256));
}

// A hole's part away from an outline with fewer vertices than this is no other tooth's opening: the
// stitch then closes its own gaps as for a hole that lies wholly on the outline.
constexpr unsigned SMALLEST_OPENING = 16;

// Stitches every refined outline into the hole it matches best; an outline with no hole border
// near it is left out. stitchedIn tells, per outline, whether its cap got a face. given, when set, is
// gum itself, whose mesh out takes instead of a copy.
void stitchGumBorders(const editMeshNode& gum, editMeshNode* given, const std::vector<pointList>& refined,
                      const editMeshNode& reference, editMeshNode& out, std::vector<bool>& stitchedIn,
                      std::vector<std::vector<unsigned>>& borders)
{
    if (given)
        out.take(*given);
    else
        out.clone(&gum);
    makeRoomForOutlines(out.getEditMesh(), refined);
    rebuildAdjacency(out.getEditMesh());
    out.getEditMesh().deselectAllVertices();
    borders.clear();
    std::vector<unsigned> capFaces, seam;
    // The edges stay those a rebuild would make: the stitch adds its cap's and bridges' edges to them,
    // and the faces it closes its gaps with are added to them.
    for (const pointList& outline : refined)
    {
        loopList loops;
        // A walk that stops keeps the loops walked before it; the holes after it stay open.
        static_cast<void>(holeLoops(out, loops));
        unsigned near = 0;
        const std::size_t k = findBestMatchingLoop(outline, out.getEditMesh(), loops, {}, 1.0f, near);
        capFaces.push_back(0);
        std::vector<unsigned> added;
        if (k < loops.size() && !outline.empty() && near > 0)
        {
            const unsigned truncated = unsigned(int((float(loops[k].size()) - float(near)) * 0.9f));
            const unsigned limit = truncated < SMALLEST_OPENING || truncated >= 200 ? 200 : truncated;
            stitchBorderToOutline(out, loops[k], outline, added, capFaces.back(), 1.0f, 1, 1, 0, 0, limit, 0, true);
            addUnlistedFacesToEdges(out.getEditMesh(), capFaces.back());
        }
        else
            capFaces.back() = 0xFFFFFFFFu;
        borders.push_back(added);
        seam.insert(seam.end(), added.begin(), added.end());
    }
    editMesh& mesh = out.getEditMesh();
    stitchedIn.clear();
    for (unsigned f : capFaces)
        stitchedIn.push_back(f < mesh.fn());
    mesh.checkMeshState();
    relaxStitchedBorder(reference, seam, out, {}, 5);
    for (unsigned f : capFaces)
        if (f < mesh.fn())
            mesh.deleteFace(f);
}

// The closed gum's faces: the plugs' and the stitched borders' polygons split round their midpoints.
void triangulateClosed(editMeshNode& node)
{
    node.getEditMesh().midpointTriangulate(false, false);
    node.checkState();
}

CORE::color gumColour(const editMesh& mesh)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v))
            return mesh.vCol(v);
    return CORE::color(0, 0, 0, 255);
}

} // namespace

namespace
{

// The selection becomes, alone and in face order, the live faces from first on that share no corner
// with a live face before first: what selecting the faces from first, inverting, growing by one ring
// and inverting again leaves selected, without the passes over the whole mesh.
void selectFacesClearOfTheRest(editMesh& mesh, unsigned first)
{
    std::vector<unsigned> clear, star;
    for (unsigned f = first; f < mesh.fn(); ++f)
    {
        bool touches = mesh.isFaceDeleted(f);
        for (unsigned k = 0; !touches && k < mesh.F2VNUM(f); ++k)
        {
            star.clear();
            mesh.getFaceStar(mesh.F2V(f, k), star);
            touches = std::any_of(star.begin(), star.end(), [first](unsigned g) { return g < first; });
        }
        if (!touches)
            clear.push_back(f);
    }
    mesh.deselectAllVertices();
    for (unsigned f : clear)
        mesh.selectFace(f);
    mesh.invalidateSelectedFaceFlags();
}

// fillGumHole; with edgesCurrent the input's edges are those a rebuild would make, and are kept.
GUM_HOLE_FILLING_ERROR plugHole(editMeshNode& input, vertexLoop& hole, editMeshNode& output,
                                std::vector<unsigned>& faces, bool edgesCurrent)
{
    faces.clear();
    output.clone(&input);
    output.computedBoundingBoxRef(false);
    editMesh& mesh = output.getEditMesh();
    if (!edgesCurrent)
        rebuildAdjacency(mesh);
    const unsigned firstNew = mesh.fn();
    output.computedBoundingBoxRef(false);
    // A refused hole leaves the copy with fresh normals. A plug has them computed once it is
    // smoothed: every face and vertex normal is computed again then from positions unchanged for
    // the old faces, so a pass here would be overwritten.
    const bool refused = hole.size() < 2 || checkStartingLoopOrientation(mesh, hole) != HOLE_FILLING_OK;
    if (refused)
        mesh.computeNormalizedNormals();
    if (hole.size() < 2)
        return GUM_HOLE_FILLING_LOOP_TOO_SHORT;
    if (refused)
        return GUM_HOLE_FILLING_LOOP_INVALID;

    // The cap never joins the edges: the extrusion works on faces alone, and once the cap is
    // deleted the side quads are added to the edges as a rebuild would add them.
    const unsigned cap = mesh.fn();
    mesh.addPolyFace(hole, true);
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
    mesh.addEdgesOfFaces(cap);
    const unsigned firstFan = mesh.fn();
    fillHolesWithFansOnCurrentEdges(output, capVertices);
    mesh.addEdgesOfFaces(firstFan);

    // Smooth only the new faces that do not touch the old surface.
    selectFacesClearOfTheRest(mesh, firstNew >= 2 ? firstNew - 2 : 0);
    mesh.computeNormalizedNormals();
    smoothSelectedVert(mesh, 1000);
    for (std::size_t k = 0; k < hole.size(); ++k)
        mesh.vPos(hole[k]) = border[k];
    for (unsigned f = firstNew + 1; f < mesh.fn(); ++f)
        faces.push_back(f);
    return GUM_HOLE_FILLING_OK;
}

} // namespace

GUM_HOLE_FILLING_ERROR fillGumHole(editMeshNode& input, vertexLoop& hole, editMeshNode& output,
                                   std::vector<unsigned>& faces)
{
    return plugHole(input, hole, output, faces, false);
}

namespace
{

// The filling of both forms; given, when set, is the gum itself, let go once it was sewn.
GUM_HOLE_FILLING_ERROR fillGum(const editMeshNode& gum, editMeshNode* given, const std::vector<pointList>& outlines,
                               const editMeshNode& reference, editMeshNode& closed, editMeshNode& open,
                               std::vector<editMeshNode>& plugs, std::vector<pointList>& stitched, float size)
{
    const CORE::color colour = gumColour(gum.getEditMesh());
    const unsigned initialVertices = gum.getEditMesh().vn();
    const std::vector<pointList> refined = refineOutlines(outlines, size);
    editMeshNode sewn;
    std::vector<bool> stitchedIn;
    std::vector<std::vector<unsigned>> borders;
    stitchGumBorders(gum, given, refined, reference, sewn, stitchedIn, borders);

    // OK only when every outline's hole was filled; else what kept the first one open.
    GUM_HOLE_FILLING_ERROR result = GUM_HOLE_FILLING_NOTHING_DONE;
    auto note = [&](GUM_HOLE_FILLING_ERROR outcome) {
        if (result == GUM_HOLE_FILLING_NOTHING_DONE || result == GUM_HOLE_FILLING_OK)
            result = outcome;
    };
    std::vector<std::vector<unsigned>> plugFaces;
    editMeshNode& w = closed;
    // Each whole-gum mesh is taken on, not copied: the removal of intersections below needs room of its own.
    w.take(sewn);
    makeRoomForOutlines(w.getEditMesh(), refined);
    // After the first walk the edges stay those a rebuild would make: each plug adds its fans'
    // edges to the ones its last walk built.
    bool edgesCurrent = false;
    for (std::size_t j = 0; j < refined.size(); ++j)
    {
        loopList loops;
        // A walk that stops keeps the loops walked before it; the holes after it stay open.
        if (stitchedIn[j])
        {
            static_cast<void>(edgesCurrent ? holeLoops(w, loops) : trivialHoleFilling(w, loops));
            edgesCurrent = true;
        }
        if (loops.empty())
        {
            note(GUM_HOLE_FILLING_HOLE_NOT_FOUND);
            continue;
        }
        unsigned near = 0;
        const std::size_t k = findBestMatchingLoop(refined[j], w.getEditMesh(), loops, {}, 1e-4f, near);
        if (k >= loops.size() || loops[k].empty())
        {
            note(GUM_HOLE_FILLING_HOLE_NOT_FOUND);
            continue;
        }
        plugFaces.emplace_back();
        // Plugged in place, on the edges the hole walk used.
        note(plugHole(w, loops[k], w, plugFaces.back(), true));
    }

    // b, w as it stands, becomes the open gum; c, what the closed gum becomes, is w triangulated with the
    // vertices in front of the reference moved onto it. The search needs room of its own: the triangulated
    // positions come from a copy without edges (the triangulation reads none), and c is made once they
    // were measured.
    editMeshNode b, c;
    b.take(w);
    b.getEditMesh().fitCapacity();
    std::vector<point3<float>> positions;
    {
        editMeshNode triangulated;
        triangulated.getEditMesh().cloneWithoutAdjacency(b.getEditMesh());
        triangulateClosed(triangulated);
        positions = MESH::ALGO::REMESHING::vertexPositions(triangulated.getEditMesh());
    }
    const unsigned closedVertices = unsigned(positions.size());
    const bool measured = MESH::ALGO::REMESHING::removeIntersections(positions, reference);
    w.clone(&b);
    triangulateClosed(w);
    c.take(w);
    if (measured)
        MESH::ALGO::REMESHING::moveVertices(c, positions);
    MESH::ALGO::CLEANING::ZERO_AREA::smoothZeroAreaFaces(c, 100.0f, 1);
    editMesh& cm = c.getEditMesh();
    editMesh& bm = b.getEditMesh();

    stitched.assign(borders.size(), pointList());
    cm.deselectAllVertices();
    // An outline that found no hole keeps its refined points.
    for (std::size_t j = 0; j < borders.size(); ++j)
    {
        for (unsigned v : borders[j])
            if (v < cm.vn())
                stitched[j].push_back(cm.vPos(v));
        if (borders[j].empty())
            stitched[j] = refined[j];
    }
    for (unsigned v = initialVertices; v < closedVertices && v < cm.vn(); ++v)
        cm.vCol(v) = colour;
    for (unsigned v = 0; v < bm.vn() && v < cm.vn(); ++v)
    {
        cm.vCol(v) = colour;
        bm.vPos(v) = cm.vPos(v);
    }

    plugs.assign(plugFaces.size(), editMeshNode());
    for (std::size_t p = 0; p < plugFaces.size(); ++p)
    {
        editMesh& plug = plugs[p].getEditMesh();
        plug.subset(bm, plugFaces[p]);
        plug.midpointTriangulate(false, false);
        for (unsigned v = 0; v < plug.vn(); ++v)
            plug.vCol(v) = colour;
    }
    for (const std::vector<unsigned>& list : plugFaces)
        for (unsigned f : list)
            if (f < bm.fn() && !bm.isFaceDeleted(f))
                bm.deleteFace(f);
    bm.midpointTriangulate(false, false);
    open.take(b);
    closed.take(c);
    return result;
}

} // namespace

GUM_HOLE_FILLING_ERROR gumHoleFilling(const editMeshNode& gum, const std::vector<pointList>& outlines,
                                      const point3<float>&, const editMeshNode& reference, editMeshNode& closed,
                                      editMeshNode& open, std::vector<editMeshNode>& plugs,
                                      std::vector<pointList>& stitched, float size, SYSTEM::callBack*)
{
    return fillGum(gum, nullptr, outlines, reference, closed, open, plugs, stitched, size);
}

GUM_HOLE_FILLING_ERROR gumHoleFilling(editMeshNode&& gum, const std::vector<pointList>& outlines,
                                      const point3<float>&, const editMeshNode& reference, editMeshNode& closed,
                                      editMeshNode& open, std::vector<editMeshNode>& plugs,
                                      std::vector<pointList>& stitched, float size, SYSTEM::callBack*)
{
    return fillGum(gum, &gum, outlines, reference, closed, open, plugs, stitched, size);
}

GUM_HOLE_FILLING_ERROR gumHoleFilling(const editMeshNode& gum, const std::vector<pointList>& outlines,
                                      const point3<float>& direction, const editMeshNode& reference,
                                      editMeshNode& closed, std::vector<pointList>& stitched, float size,
                                      SYSTEM::callBack* progress)
{
    editMeshNode open;
    std::vector<editMeshNode> plugs;
    return gumHoleFilling(gum, outlines, direction, reference, closed, open, plugs, stitched, size, progress);
}

} // namespace CADENGINE
} // namespace RIR
