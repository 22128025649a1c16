#include "common/cadengine/cutAndClose.h"

#include "common/cadengine/alignedFrame.h"
#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/wallAndBase.h"
#include "engine/algo/addedTriangles.h"
#include "engine/algo/localSmoothing.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

constexpr unsigned everyHole = 4294967295u;

// Lowest and highest Y over the corners of the live faces.
std::pair<float, float> getFaceVerticesYRange(const editMesh& mesh)
{
    std::pair<float, float> range(FLT_MAX, -FLT_MAX);
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f))
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            {
                const float y = mesh.vPos(mesh.F2V(f, k)).y;
                range.first = std::min(range.first, y);
                range.second = std::max(range.second, y);
            }
    return range;
}

std::vector<point3<float>> getVertexPositions(const editMesh& mesh)
{
    std::vector<point3<float>> positions(mesh.vn());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        positions[v] = mesh.vPos(v);
    return positions;
}

CORE::color fillColour(const editMesh& mesh)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v))
            return mesh.vCol(v);
    return CORE::color(0, 0, 0, 255);
}

point3<double> faceNormal(const editMesh& mesh, unsigned f, const std::vector<point3<float>>* at)
{
    auto p = [&](unsigned k)
    {
        const point3<float>& q = at ? (*at)[mesh.F2V(f, k)] : mesh.vPos(mesh.F2V(f, k));
        return point3<double>(q.x, q.y, q.z);
    };
    point3<double> n(0, 0, 0);
    for (unsigned k = 1; k + 1 < mesh.F2VNUM(f); ++k)
        n += (p(k) - p(0)).cross(p(k + 1) - p(0));
    return n;
}

// The smoothing given back where it turned a face over (against its normal from before): such a face
// folds onto its neighbours without crossing them.
void keepFacesTurnedAsTheyWere(editMesh& mesh, unsigned coversFrom, unsigned coversTo,
                               const std::vector<point3<float>>& before, std::vector<unsigned char>& flags)
{
    for (bool turned = true; turned;)
    {
        turned = false;
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            if (mesh.isFaceDeleted(f) || (f >= coversFrom && f < coversTo))
                continue;
            bool moved = false;
            for (unsigned k = 0; k < mesh.F2VNUM(f) && !moved; ++k)
                moved = flags[mesh.F2V(f, k)] != 0;
            if (!moved || faceNormal(mesh, f, nullptr) * faceNormal(mesh, f, &before) > 0)
                continue;
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            {
                const unsigned v = mesh.F2V(f, k);
                mesh.vPos(v) = before[v];
                flags[v] = 0;
            }
            turned = true;
        }
    }
}

// The wall and base under the border, down to the mesh's lowest point (a little below it when that
// point is not on the border, so that the base touches nothing), the seam smoothed; unsmoothed keeps the
// positions from before the smoothing.
CUT_CLOSING closeBorderWithFlatBase(editMesh& mesh, const vertexLoop& border, unsigned coversFrom, unsigned coversTo,
                                    const std::vector<unsigned char>& broken, std::vector<unsigned char>& flags,
                                    std::vector<point3<float>>& unsmoothed)
{
    float level = getFaceVerticesYRange(mesh).first, lowest = FLT_MAX;
    double perimeter = 0;
    for (size_t i = 0; i < border.size(); ++i)
    {
        lowest = std::min(lowest, mesh.vPos(border[i]).y);
        perimeter += (mesh.vPos(border[(i + 1) % border.size()]) - mesh.vPos(border[i])).length();
    }
    if (lowest > level)
        level -= float(0.05 * perimeter / double(std::max<size_t>(1, border.size())));
    const unsigned firstNew = mesh.vn();
    const CUT_CLOSING closed = closeWithWallAndBase(mesh, border, level, coversFrom, coversTo, broken);
    if (closed != CUT_CLOSING::CLOSED)
        return closed;
    mesh.addEdgesOfFaces(coversFrom);
    flags.resize(mesh.vn(), 0);
    std::vector<unsigned> start = border;
    std::sort(start.begin(), start.end());
    unsmoothed = getVertexPositions(mesh);
    MESH::ALGO::REMESHING::localSmoothing(mesh, start, 0.2f, flags);
    // The scan itself stays as it was: only the closing's own vertices are smoothed.
    for (unsigned v = 0; v < firstNew; ++v)
        if (flags[v])
        {
            mesh.vPos(v) = unsmoothed[v];
            flags[v] = 0;
        }
    keepFacesTurnedAsTheyWere(mesh, coversFrom, coversTo, unsmoothed, flags);
    return CUT_CLOSING::CLOSED;
}

// The longest non-empty loop (the first of the longest), or loops.size() when all are empty.
size_t longestLoop(const loopList& loops)
{
    size_t chosen = loops.size();
    for (size_t i = 0; i < loops.size(); ++i)
        if (!loops[i].empty() && (chosen == loops.size() || loops[i].size() > loops[chosen].size()))
            chosen = i;
    return chosen;
}

// The shape of the live faces' surface: whether every side is used once in each direction at most
// (edges of one or two faces, turned alike), the sides used once, and V - E + F over the vertices
// the faces use.
struct solidCounts
{
    bool manifold = true;
    size_t borderEdges = 0;
    long euler = 0;
};

// The sides of the live faces bucketed by their first vertex (each bucket sorted), so that a side
// and its reverse are found without hashing.
struct sideBuckets
{
    std::vector<unsigned> first, to;

    explicit sideBuckets(const editMesh& mesh) : first(mesh.vn() + 1, 0)
    {
        for (unsigned f = 0; f < mesh.fn(); ++f)
            for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f); ++k)
                ++first[mesh.F2V(f, k) + 1];
        for (unsigned v = 0; v < mesh.vn(); ++v)
            first[v + 1] += first[v];
        std::vector<unsigned> cursor(first.begin(), first.end() - 1);
        to.resize(first.back());
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            const unsigned n = mesh.F2VNUM(f);
            for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < n; ++k)
                to[cursor[mesh.F2V(f, k)]++] = mesh.F2V(f, (k + 1) % n);
        }
        for (unsigned v = 0; v < mesh.vn(); ++v)
            std::sort(to.begin() + first[v], to.begin() + first[v + 1]);
    }

    bool has(unsigned a, unsigned b) const
    {
        return std::binary_search(to.begin() + first[a], to.begin() + first[a + 1], b);
    }
};

// Six times the volume the live faces enclose, positive when they face outward.
double signedVolume(const editMesh& mesh)
{
    double volume = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        const point3<float>& a = mesh.vPos(mesh.F2V(f, 0));
        for (unsigned k = 1; k + 1 < mesh.F2VNUM(f); ++k)
        {
            const point3<float>& b = mesh.vPos(mesh.F2V(f, k));
            const point3<float>& c = mesh.vPos(mesh.F2V(f, k + 1));
            volume += point3<double>(a.x, a.y, a.z) * point3<double>(b.x, b.y, b.z).cross(point3<double>(c.x, c.y, c.z));
        }
    }
    return volume;
}

solidCounts countSolid(const editMesh& mesh)
{
    solidCounts counts;
    const sideBuckets sides(mesh);
    long faces = 0, used = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        faces += mesh.isFaceDeleted(f) ? 0 : 1;
    size_t edges = 0;
    for (unsigned a = 0; a < mesh.vn(); ++a)
    {
        used += sides.first[a + 1] > sides.first[a] ? 1 : 0;
        for (unsigned i = sides.first[a]; i < sides.first[a + 1]; ++i)
        {
            const unsigned b = sides.to[i];
            // A side used twice, or from a vertex to itself, is counted once as the set of sides would.
            const bool repeated = i > sides.first[a] && sides.to[i - 1] == b;
            counts.manifold = counts.manifold && a != b && !repeated;
            if (repeated)
                continue;
            const bool paired = sides.has(b, a);
            edges += paired ? 1 : 2; // a paired edge is met twice
            counts.borderEdges += paired ? 0 : 1;
        }
    }
    counts.euler = used - long(edges / 2) + faces;
    return counts;
}

// Whether a face new to the closing or moved by it (a corner from firstNew on, flagged, or on the border)
// passes through another face. Crossings among the input's own faces are not the closing's.
bool closingCrosses(const editMesh& mesh, unsigned firstNew, const std::vector<unsigned char>& flags,
                    const vertexLoop& border, const std::vector<unsigned char>& broken)
{
    std::vector<unsigned char> touched(mesh.vn(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        touched[v] = v >= firstNew || (v < flags.size() && flags[v]);
    for (unsigned v : border)
        touched[v] = 1;
    std::vector<unsigned> listed;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        bool near = false;
        for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f) && !near; ++k)
            near = touched[mesh.F2V(f, k)] != 0;
        if (near)
            listed.push_back(f);
    }
    return !MESH::ALGO::crossingListedFaces(mesh, listed, &broken).empty();
}

// The faces near the border (with a corner within two edges of it) that pass through another face of
// the mesh: the scan's own crossings there, which the closing does not ask about.
std::vector<unsigned char> brokenNearBorder(const editMesh& mesh, const vertexLoop& border)
{
    std::vector<unsigned char> near(mesh.vn(), 0);
    for (unsigned v : border)
        near[v] = 1;
    for (int ring = 0; ring < 2; ++ring)
    {
        std::vector<unsigned char> grown = near;
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            bool touches = false;
            for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f) && !touches; ++k)
                touches = near[mesh.F2V(f, k)] != 0;
            for (unsigned k = 0; touches && k < mesh.F2VNUM(f); ++k)
                grown[mesh.F2V(f, k)] = 1;
        }
        near.swap(grown);
    }
    std::vector<unsigned> listed;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        bool touches = false;
        for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f) && !touches; ++k)
            touches = near[mesh.F2V(f, k)] != 0;
        if (touches)
            listed.push_back(f);
    }
    std::vector<unsigned char> broken(mesh.fn(), 0);
    for (unsigned f : MESH::ALGO::crossingListedFaces(mesh, listed))
        broken[f] = 1;
    return broken;
}

// The caches a fresh copy of the node starts without (as a clone leaves them): the closing then works
// as it would on a copy.
void startAsACopy(editMeshNode& node)
{
    node.clearFaceFaceTopology();
    node.clearAxisAlignedBoundingBoxRef();
    node.clearAxisAlignedBoundingBoxVert();
    node.clearSpatialIndexing();
    editMesh& mesh = node.getEditMesh();
    mesh.clearSpatialIndexing(true);
    mesh.invalidateAllRenderFlags();
    mesh.invalidateSelectedFaceFlags();
}

// Nothing closed: result the input as it is, no flags set.
HOLE_FILLING_ERROR leftAsItWas(const editMeshNode& input, editMeshNode& result, std::vector<unsigned char>& flags,
                               CUT_CLOSING why, CUT_CLOSING& reason)
{
    result.clone(&input);
    flags.assign(result.getEditMesh().vn(), 0);
    reason = why;
    return HOLE_FILLING_LOOP_INVALID;
}

bool hasLiveFace(const editMesh& mesh)
{
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f))
            return true;
    return false;
}

} // namespace

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction, editMeshNode& result,
                               std::vector<unsigned char>& flags, CUT_CLOSING& reason)
{
    const editMesh& source = input.getEditMesh();
    const CORE::color colour = fillColour(source);
    std::vector<unsigned> cutVertices;
    for (unsigned v = 0; v < source.vn(); ++v)
        if (!source.isVertDeleted(v) && source.isVertSelected(v))
            cutVertices.push_back(v);

    // The work is done on the result itself: first the input's holes are found and covered, then
    // the copy turned into the frame is closed.
    if (&result == &input)
    {
        editMeshNode copy;
        copy.clone(&input);
        return cutAndClose(copy, direction, result, flags, reason);
    }
    if (!hasLiveFace(source))
        return leftAsItWas(input, result, flags, CUT_CLOSING::NOTHING_LEFT, reason);
    result.clone(&input);
    editMesh& r = result.getEditMesh();
    r.deselectAllVertices();
    loopList cutLoops;
    if (trivialHoleFilling(result, cutLoops) != HOLE_FILLING_OK)
        return leftAsItWas(input, result, flags, CUT_CLOSING::BORDER_TOUCHES_ITSELF, reason);
    loopList otherLoops = cutLoops;
    discardLoopsNotContaining(cutLoops, cutVertices);
    discardLoopsContaining(otherLoops, cutVertices);
    const size_t chosen = longestLoop(cutLoops);
    if (chosen == cutLoops.size())
        return leftAsItWas(input, result, flags, CUT_CLOSING::NOTHING_TO_CLOSE, reason);

    const std::vector<unsigned char> broken = brokenNearBorder(r, cutLoops[chosen]);
    const unsigned f0 = r.fn();
    addPolyFaces(result, otherLoops);
    const unsigned f1 = r.fn();
    const vertexLoop border = cutLoops[chosen];
    cutLoops[chosen].clear();
    addPolyFaces(result, cutLoops);
    const solidCounts before = countSolid(r);
    const unsigned covered = r.vn();
    const alignedFrame frame = makeAlignedFrame(direction, result);
    moveIntoFrame(r, frame);
    startAsACopy(result);
    std::vector<point3<float>> unsmoothed;
    const CUT_CLOSING closed = closeBorderWithFlatBase(r, border, f0, f1, broken, flags, unsmoothed);
    if (closed != CUT_CLOSING::CLOSED)
        return leftAsItWas(input, result, flags, closed, reason);
    // The cut is closed when its border is gone and nothing else changed the surface's shape.
    const solidCounts after = countSolid(r);
    if (!after.manifold || after.borderEdges + border.size() != before.borderEdges ||
        after.euler != before.euler + 1)
        return leftAsItWas(input, result, flags, CUT_CLOSING::NOT_SOUND, reason);
    // A closing that had to wrap the model from outside encloses the space round it, turned inward.
    if (signedVolume(r) <= 0)
        return leftAsItWas(input, result, flags, CUT_CLOSING::BORDER_UNDER_MODEL, reason);

    for (unsigned f = f0; f < f1; ++f)
        r.deleteFace(f);
    r.midpointTriangulate(false, false);
    flags.resize(r.vn(), 0);
    if (closingCrosses(r, covered, flags, border, broken))
    {
        // The seam's smoothing may have pushed it through the model: the closing without it.
        for (unsigned v = 0; v < unsmoothed.size(); ++v)
            if (flags[v])
            {
                r.vPos(v) = unsmoothed[v];
                flags[v] = 0;
            }
        if (closingCrosses(r, covered, flags, border, broken))
            return leftAsItWas(input, result, flags, CUT_CLOSING::NOT_SOUND, reason);
    }
    moveOutOfFrame(r, frame);
    for (unsigned v = source.vn(); v < r.vn(); ++v)
    {
        r.vCol(v) = colour;
        flags[v] = 1;
    }
    rebuildAdjacency(r);
    r.computeBBox();
    reason = CUT_CLOSING::CLOSED;
    return HOLE_FILLING_OK;
}

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction, editMeshNode& result,
                               std::vector<unsigned char>& flags)
{
    CUT_CLOSING reason = CUT_CLOSING::CLOSED;
    return cutAndClose(input, direction, result, flags, reason);
}

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction,
                               editMeshNode& result)
{
    std::vector<unsigned char> flags;
    return cutAndClose(input, direction, result, flags);
}

HOLE_FILLING_ERROR cutAndClose(std::vector<editMeshNode*>& meshes, const point3<float>& direction,
                               CUT_CLOSING& reason)
{
    reason = CUT_CLOSING::NOTHING_TO_CLOSE;
    const auto leader =
        std::find_if(meshes.begin(), meshes.end(), [](editMeshNode* n) { return n != nullptr; });
    if (leader == meshes.end())
        return HOLE_FILLING_MESH_LIST_DONE;
    editMeshNode original;
    original.clone(*leader);
    const unsigned n = original.getEditMesh().vn();
    std::vector<unsigned char> flags;
    // A leader left as it was leaves every version as it was.
    if (cutAndClose(original, direction, **leader, flags, reason) != HOLE_FILLING_OK)
        return HOLE_FILLING_MESH_LIST_DONE;
    for (auto it = leader + 1; it != meshes.end(); ++it)
    {
        if (*it == nullptr || (*it)->getEditMesh().vn() < n)
            continue;
        const std::vector<point3<float>> own = getVertexPositions((*it)->getEditMesh());
        (*it)->clone(*leader);
        editMesh& m = (*it)->getEditMesh();
        for (unsigned k = 0; k < n && k < m.vn() && k < flags.size(); ++k)
            if (flags[k] == 0)
                m.vPos(k) = own[k];
        m.setBBoxStale();
    }
    return HOLE_FILLING_MESH_LIST_DONE;
}

HOLE_FILLING_ERROR cutAndClose(std::vector<editMeshNode*>& meshes, const point3<float>& direction)
{
    CUT_CLOSING reason = CUT_CLOSING::CLOSED;
    return cutAndClose(meshes, direction, reason);
}

HOLE_FILLING_ERROR cutAndClose(const std::vector<editMeshNode*>& input, const point3<float>& direction,
                               std::vector<editMeshNode*>& result)
{
    result.assign(input.size(), nullptr);
    for (size_t i = 0; i < input.size(); ++i)
        if (input[i])
        {
            result[i] = new editMeshNode;
            result[i]->clone(input[i]);
        }
    return cutAndClose(result, direction);
}

} // namespace CADENGINE
} // namespace RIR
