#include "common/cadengine/cutAndClose.h"

#include "common/cadengine/alignedFrame.h"
#include "common/cadengine/loopUtilities.h"
#include "engine/algo/localSmoothing.h"
#include "engine/algo/selfIntersection.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "kits/triangulation/constrainedTriangulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <future>
#include <map>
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
namespace TRIANGULATION = THIRD_PARTY::TRIANGULATION;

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

// Slicing the mesh across +Y at a height: below, on (within the tolerance) or above it.
struct slicer
{
    editMesh& mesh;
    float height, tolerance;
    std::map<std::pair<unsigned, unsigned>, unsigned> crossings; // edge -> its point at the height

    int side(unsigned v) const
    {
        const float y = mesh.vPos(v).y;
        return y < height - tolerance ? -1 : (y > height + tolerance ? 1 : 0);
    }

    unsigned crossing(unsigned a, unsigned b)
    {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        const auto found = crossings.find(key);
        if (found != crossings.end())
            return found->second;
        const point3<float>& p = mesh.vPos(a);
        const point3<float>& q = mesh.vPos(b);
        const float t = (height - p.y) / (q.y - p.y);
        mesh.addVertex(point3<float>(p.x + t * (q.x - p.x), height, p.z + t * (q.z - p.z)));
        return crossings[key] = mesh.vn() - 1;
    }

    // The part of triangle (a, b, c) on or above the height, in its winding, as a fan.
    void keepUpperPart(const unsigned (&corners)[3])
    {
        std::vector<unsigned> kept;
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned a = corners[k], b = corners[(k + 1) % 3];
            if (side(a) >= 0)
                kept.push_back(a);
            if ((side(a) < 0 && side(b) > 0) || (side(a) > 0 && side(b) < 0))
                kept.push_back(crossing(a, b));
        }
        for (size_t k = 1; k + 1 < kept.size(); ++k)
            mesh.addTriFace(kept[0], kept[k], kept[k + 1], true);
    }

    // Every live face reaching below the height is removed, the crossing ones replaced by their
    // upper parts. False when a face to split is one of the given range (a temporary cover).
    bool slice(unsigned keepFrom, unsigned keepTo)
    {
        const unsigned faces = mesh.fn();
        for (unsigned f = 0; f < faces; ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            const unsigned n = mesh.F2VNUM(f);
            bool below = false, above = false;
            for (unsigned k = 0; k < n; ++k)
            {
                below = below || side(mesh.F2V(f, k)) < 0;
                above = above || side(mesh.F2V(f, k)) > 0;
            }
            if (!below)
                continue;
            if (f >= keepFrom && f < keepTo)
                return false;
            std::vector<unsigned> corners(n);
            for (unsigned k = 0; k < n; ++k)
                corners[k] = mesh.F2V(f, k);
            mesh.deleteFace(f);
            for (unsigned k = 1; above && k + 1 < n; ++k)
                keepUpperPart({corners[0], corners[k], corners[k + 1]});
        }
        return true;
    }
};

// The one hole loop whose vertices all lie at the height, against the winding of the faces beside
// it; false when the border there is not one simple loop.
bool loopAtHeight(const editMesh& mesh, const slicer& cut, vertexLoop& loop)
{
    std::map<unsigned, unsigned> next;
    for (unsigned e : liveBorderEdges(mesh))
    {
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (cut.side(a) != 0 || cut.side(b) != 0 || mesh.E2FNUM(e) != 1)
            continue;
        const unsigned f = mesh.E2F(e, 0).faceId();
        const bool forward = faceRunsFromTo(mesh, f, a, b);
        if (!next.emplace(forward ? b : a, forward ? a : b).second)
            return false;
    }
    if (next.size() < 3)
        return false;
    loop.clear();
    unsigned v = next.begin()->first;
    do
    {
        loop.push_back(v);
        const auto step = next.find(v);
        if (step == next.end() || loop.size() > next.size())
            return false;
        v = step->second;
    } while (v != loop.front());
    return loop.size() == next.size();
}

double signedArea(const std::vector<TRIANGULATION::point2>& polygon)
{
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const TRIANGULATION::point2& p = polygon[i];
        const TRIANGULATION::point2& q = polygon[(i + 1) % polygon.size()];
        area += p[0] * q[1] - q[0] * p[1];
    }
    return 0.5 * area;
}

// A 128 x 128 grid over the polygon's box widened by 2; points (i, j) for i, j from 1 to 127.
struct footGrid
{
    double lo[2] = {DBL_MAX, DBL_MAX}, cell[2] = {0, 0};

    explicit footGrid(const std::vector<TRIANGULATION::point2>& polygon)
    {
        double hi[2] = {-DBL_MAX, -DBL_MAX};
        for (const TRIANGULATION::point2& p : polygon)
            for (int c = 0; c < 2; ++c)
            {
                lo[c] = std::min(lo[c], p[c] - 2.0);
                hi[c] = std::max(hi[c], p[c] + 2.0);
            }
        for (int c = 0; c < 2; ++c)
            cell[c] = (hi[c] - lo[c]) / 128.0;
    }
    TRIANGULATION::point2 point(int i, int j) const { return {lo[0] + i * cell[0], lo[1] + j * cell[1]}; }
    // The grid lines from just below from to just above to along axis c, within 1 to 127.
    std::pair<int, int> lines(double from, double to, int c) const
    {
        return {std::max(1, int(std::floor((from - lo[c]) / cell[c])) - 1),
                std::min(127, int(std::ceil((to - lo[c]) / cell[c])) + 1)};
    }
};

// Per grid row, ascending, where the polygon's sides crossing the row cross it.
std::vector<std::vector<double>> rowCrossings(const std::vector<TRIANGULATION::point2>& polygon,
                                              const footGrid& grid)
{
    std::vector<std::vector<double>> crossings(128);
    for (int j = 1; j < 128; ++j)
    {
        const double y = grid.point(0, j)[1];
        for (size_t i = 0, k = polygon.size() - 1; i < polygon.size(); k = i++)
        {
            const TRIANGULATION::point2& a = polygon[i];
            const TRIANGULATION::point2& b = polygon[k];
            if ((a[1] > y) != (b[1] > y))
                crossings[size_t(j)].push_back((b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]);
        }
        std::sort(crossings[size_t(j)].begin(), crossings[size_t(j)].end());
    }
    return crossings;
}

// Per grid point (i * 128 + j), whether a side of the polygon passes nearer than the margin. Only the
// points in a side's box widened by a little more than the margin can be that near it.
std::vector<unsigned char> pointsNearSides(const std::vector<TRIANGULATION::point2>& polygon,
                                           const footGrid& grid, double margin)
{
    std::vector<unsigned char> tooNear(128 * 128, 0);
    const double reach = 1.01 * margin;
    for (size_t i = 0, k = polygon.size() - 1; i < polygon.size(); k = i++)
    {
        const TRIANGULATION::point2& a = polygon[i];
        const TRIANGULATION::point2& b = polygon[k];
        const std::pair<int, int> columns =
            grid.lines(std::min(a[0], b[0]) - reach, std::max(a[0], b[0]) + reach, 0);
        const std::pair<int, int> rows =
            grid.lines(std::min(a[1], b[1]) - reach, std::max(a[1], b[1]) + reach, 1);
        const double dx = b[0] - a[0], dy = b[1] - a[1], length = dx * dx + dy * dy;
        for (int gi = columns.first; gi <= columns.second; ++gi)
            for (int gj = rows.first; gj <= rows.second; ++gj)
            {
                const TRIANGULATION::point2 p = grid.point(gi, gj);
                const double t =
                    length > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length, 0.0, 1.0)
                               : 0.0;
                const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
                if (ex * ex + ey * ey < margin * margin)
                    tooNear[size_t(gi) * 128 + size_t(gj)] = 1;
            }
    }
    return tooNear;
}

// The points of the grid inside the polygon (an odd number of the sides crossing the point's row cross
// it to the right of the point) and at least half a cell from each of its sides.
std::vector<TRIANGULATION::point2> gridInside(const std::vector<TRIANGULATION::point2>& polygon)
{
    const footGrid grid(polygon);
    const std::vector<std::vector<double>> crossings = rowCrossings(polygon, grid);
    const std::vector<unsigned char> tooNear =
        pointsNearSides(polygon, grid, 0.5 * std::max(grid.cell[0], grid.cell[1]));
    std::vector<TRIANGULATION::point2> points;
    for (int i = 1; i < 128; ++i)
        for (int j = 1; j < 128; ++j)
        {
            const TRIANGULATION::point2 p = grid.point(i, j);
            const std::vector<double>& row = crossings[size_t(j)];
            const size_t right = size_t(row.end() - std::upper_bound(row.begin(), row.end(), p[0]));
            if (!tooNear[size_t(i) * 128 + size_t(j)] && right % 2 == 1)
                points.push_back(p);
        }
    return points;
}

// A wall straight down from the loop to the level, in rings about as far apart as the loop's
// points, and the flat base inside the wall's foot: the polygon and a grid inside it
// triangulated as one. False when the foot is no simple polygon.
bool buildWallAndBase(editMesh& mesh, const vertexLoop& loop, float top, float level)
{
    double perimeter = 0;
    for (size_t i = 0; i < loop.size(); ++i)
        perimeter += (mesh.vPos(loop[(i + 1) % loop.size()]) - mesh.vPos(loop[i])).length();
    const double spacing = perimeter / double(loop.size());
    const unsigned rings = top - level > 1e-4f * spacing
                               ? unsigned(std::clamp(std::ceil((top - level) / spacing), 1.0, 5.0))
                               : 0u;
    std::vector<TRIANGULATION::point2> foot;
    for (unsigned v : loop)
        foot.push_back({mesh.vPos(v).x, mesh.vPos(v).z});
    const std::vector<TRIANGULATION::point2> inner = gridInside(foot);
    std::vector<TRIANGULATION::triangle> base;
    if (!TRIANGULATION::triangulatePolygonWithPoints(foot, inner, base) ||
        base.size() != foot.size() + 2 * inner.size() - 2)
        return false;

    vertexLoop upper = loop;
    for (unsigned r = 1; r <= rings; ++r)
    {
        const float y = r == rings ? level : top - (top - level) * float(r) / float(rings);
        vertexLoop lower;
        for (unsigned v : upper)
        {
            mesh.addVertex(point3<float>(mesh.vPos(v).x, y, mesh.vPos(v).z));
            lower.push_back(mesh.vn() - 1);
        }
        for (size_t i = 0; i < upper.size(); ++i)
        {
            const size_t j = (i + 1) % upper.size();
            mesh.addTriFace(upper[i], upper[j], lower[j], true);
            mesh.addTriFace(upper[i], lower[j], lower[i], true);
        }
        upper = lower;
    }
    // The base's faces run the foot's way round, as a face on the loop would.
    const bool counterClockwise = signedArea(foot) > 0;
    std::vector<unsigned> index = upper;
    for (const TRIANGULATION::point2& p : inner)
    {
        mesh.addVertex(point3<float>(float(p[0]), rings ? level : top, float(p[1])));
        index.push_back(mesh.vn() - 1);
    }
    for (const TRIANGULATION::triangle& t : base)
        if (counterClockwise)
            mesh.addTriFace(index[t[0]], index[t[1]], index[t[2]], true);
        else
            mesh.addTriFace(index[t[0]], index[t[2]], index[t[1]], true);
    return true;
}

// The mesh cut straight across just above the border's highest point, a wall from there down to
// the mesh's lowest point and a flat base there, the seam smoothed. False when the cut gives no
// single simple loop or a face to cut is a temporary cover.
bool closeBorderWithFlatBase(editMeshNode& node, const vertexLoop& border, unsigned coversFrom,
                             unsigned coversTo, std::vector<unsigned char>& flags)
{
    editMesh& mesh = node.getEditMesh();
    const float level = getFaceVerticesYRange(mesh).first;
    float top = -FLT_MAX;
    for (unsigned v : border)
        top = std::max(top, mesh.vPos(v).y);
    const float size = node.computedBoundingBoxRef(true).diag();
    slicer cut{mesh, top, 1e-6f * std::max(size, 1.0f), {}};
    if (!cut.slice(coversFrom, coversTo))
        return false;
    rebuildAdjacency(mesh);
    vertexLoop seam;
    const unsigned firstWallFace = mesh.fn();
    if (!loopAtHeight(mesh, cut, seam) || !buildWallAndBase(mesh, seam, top, level))
        return false;
    mesh.addEdgesOfFaces(firstWallFace);
    flags.resize(mesh.vn(), 0);
    std::vector<unsigned> start = seam;
    std::sort(start.begin(), start.end());
    MESH::ALGO::REMESHING::localSmoothing(mesh, start, 0.2f, flags);
    return true;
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

// The faces reaching as low as the highest new or moved vertex: the wall, the base and the smoothed
// seam with everything near them, taken to ask whether they cross one another.
MESH::ALGO::listedFaceSet facesNearTheBase(const editMeshNode& node, unsigned firstNew,
                                           const std::vector<unsigned char>& flags)
{
    const editMesh& mesh = node.getEditMesh();
    float reach = -FLT_MAX;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v) && (v >= firstNew || (v < flags.size() && flags[v])))
            reach = std::max(reach, mesh.vPos(v).y);
    std::vector<unsigned> near;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        bool low = false;
        for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f); ++k)
            low = low || mesh.vPos(mesh.F2V(f, k)).y <= reach;
        if (low)
            near.push_back(f);
    }
    return MESH::ALGO::listedFaceSet(node, near);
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
HOLE_FILLING_ERROR leftAsItWas(const editMeshNode& input, editMeshNode& result,
                               std::vector<unsigned char>& flags)
{
    result.clone(&input);
    flags.assign(result.getEditMesh().vn(), 0);
    return HOLE_FILLING_LOOP_INVALID;
}

} // namespace

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction,
                               editMeshNode& result, std::vector<unsigned char>& flags)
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
        return cutAndClose(copy, direction, result, flags);
    }
    result.clone(&input);
    editMesh& r = result.getEditMesh();
    r.deselectAllVertices();
    loopList cutLoops;
    if (trivialHoleFilling(result, cutLoops) != HOLE_FILLING_OK)
        return leftAsItWas(input, result, flags);
    loopList otherLoops = cutLoops;
    discardLoopsNotContaining(cutLoops, cutVertices);
    discardLoopsContaining(otherLoops, cutVertices);
    const size_t chosen = longestLoop(cutLoops);
    if (chosen == cutLoops.size())
        return leftAsItWas(input, result, flags);

    const unsigned f0 = r.fn();
    addPolyFaces(result, otherLoops);
    const unsigned f1 = r.fn();
    const vertexLoop border = cutLoops[chosen];
    cutLoops[chosen].clear();
    addPolyFaces(result, cutLoops);
    // The edges are rebuilt once the cut has been sliced; nothing before needs them.
    const solidCounts before = countSolid(r);
    const unsigned covered = r.vn();
    const alignedFrame frame = makeAlignedFrame(direction, result);
    moveIntoFrame(r, frame);
    startAsACopy(result);
    if (!closeBorderWithFlatBase(result, border, f0, f1, flags))
        return leftAsItWas(input, result, flags);
    // The cut is closed when its border is gone and nothing else changed the surface's shape.
    const solidCounts after = countSolid(r);
    if (!after.manifold || after.borderEdges + border.size() != before.borderEdges ||
        after.euler != before.euler + 1)
        return leftAsItWas(input, result, flags);

    for (unsigned f = f0; f < f1; ++f)
        r.deleteFace(f);
    r.midpointTriangulate(false, false);
    // The crossing check runs on its own copy while the result is finished; a crossing gives the
    // input back all the same.
    const MESH::ALGO::listedFaceSet near = facesNearTheBase(result, covered, flags);
    std::future<bool> crossing =
        std::async(std::launch::async | std::launch::deferred, [&] { return near.cross(); });
    flags.resize(r.vn(), 0);
    moveOutOfFrame(r, frame);
    for (unsigned v = source.vn(); v < r.vn(); ++v)
    {
        r.vCol(v) = colour;
        flags[v] = 1;
    }
    rebuildAdjacency(r);
    r.computeBBox();
    if (crossing.get())
        return leftAsItWas(input, result, flags);
    return HOLE_FILLING_OK;
}

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction,
                               editMeshNode& result)
{
    std::vector<unsigned char> flags;
    return cutAndClose(input, direction, result, flags);
}

HOLE_FILLING_ERROR cutAndClose(std::vector<editMeshNode*>& meshes, const point3<float>& direction)
{
    const auto leader =
        std::find_if(meshes.begin(), meshes.end(), [](editMeshNode* n) { return n != nullptr; });
    if (leader == meshes.end())
        return HOLE_FILLING_MESH_LIST_DONE;
    editMeshNode original;
    original.clone(*leader);
    const unsigned n = original.getEditMesh().vn();
    std::vector<unsigned char> flags;
    // A leader left as it was leaves every version as it was.
    if (cutAndClose(original, direction, **leader, flags) != HOLE_FILLING_OK)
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
