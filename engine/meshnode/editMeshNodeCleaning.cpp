// The cleaning members of the edit-mesh node: isolated pieces, degenerate, out-of-range,
// duplicate and non-manifold faces, duplicate and unreferenced vertices, erasing the selection.
// Deletion is by flag; only removeFace (and what runs through it) compacts the faces.
#include "engine/meshnode/editMeshNode.h"

#include "engine/mesh/duplicateFaces.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

float halfCrossLength(const MATH::point3<float>& a, const MATH::point3<float>& b)
{
    const MATH::point3<float> c = a.cross(b);
    return float(std::sqrt(double(c.x * c.x + c.y * c.y + c.z * c.z))) * 0.5f;
}

// marks gets one entry per face; the live faces hit (face, corner count) takes are marked.
// Returns how many.
template <class Hit> unsigned markLiveFaces(const editMesh& mesh, std::vector<bool>& marks, Hit&& hit)
{
    marks.assign(mesh.fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f) && hit(f, mesh.F2VNUM(f)))
        {
            marks[f] = true;
            ++marked;
        }
    return marked;
}

} // namespace

// ---------------------------------------------------------------- pieces

float editMeshNode::faceArea(unsigned f) const
{
    if (mesh.F2VNUM(f) < 3)
        return 0.0f;
    const MATH::point3<float>&p0 = vPos(f, 0), &p1 = vPos(f, 1), &p2 = vPos(f, 2);
    return halfCrossLength(p1 - p0, p2 - p1);
}

template <class OnPiece> bool editMeshNode::walkPieces(OnPiece&& onPiece)
{
    if (fn() == 0)
        return false;
    if (ffFirst.size() != fn() || ffCount.size() != fn())
        mesh.computeF2E2FAdj(ffNeighbours, ffFirst, ffCount);
    std::vector<unsigned> label(fn(), 0);
    std::vector<unsigned> piece;
    unsigned next = 0;
    for (unsigned seed = 0; seed < fn(); ++seed)
    {
        if (label[seed] || mesh.isFaceDeleted(seed))
            continue;
        label[seed] = ++next;
        piece.assign(1, seed);
        for (size_t i = 0; i < piece.size(); ++i)
        {
            const unsigned f = piece[i];
            for (unsigned k = 0; k < ffCount[f]; ++k)
            {
                const unsigned g = ffNeighbours[ffFirst[f] + k];
                if (g < fn() && !label[g] && !mesh.isFaceDeleted(g))
                {
                    label[g] = next;
                    piece.push_back(g);
                }
            }
        }
        onPiece(piece);
    }
    return true;
}

template <class Accept>
unsigned editMeshNode::markPieces(Accept&& accept, std::vector<bool>& marks, unsigned& marked)
{
    if (fn() == 0)
        return 0;
    marks.assign(fn(), false);
    marked = 0;
    unsigned found = 0;
    walkPieces([&](const std::vector<unsigned>& piece) {
        if (!accept(piece))
            return;
        ++found;
        for (unsigned f : piece)
            if (!marks[f])
            {
                marks[f] = true;
                ++marked;
            }
    });
    return found;
}

unsigned editMeshNode::getIsolatePieces(unsigned maxFaces, std::vector<bool>& marks, unsigned& marked)
{
    return markPieces([&](const std::vector<unsigned>& piece) { return piece.size() <= maxFaces; }, marks, marked);
}

unsigned editMeshNode::getIsolatePiecesArea(float maxArea, std::vector<bool>& marks, unsigned& marked)
{
    return markPieces(
        [&](const std::vector<unsigned>& piece) {
            float area = 0.0f;
            for (unsigned f : piece)
                area += faceArea(f);
            return area <= maxArea;
        },
        marks, marked);
}

unsigned editMeshNode::countIsolatePieces(std::vector<unsigned>& sizes)
{
    unsigned found = 0;
    if (!walkPieces([&](const std::vector<unsigned>& piece) {
            sizes.push_back(unsigned(piece.size()));
            ++found;
        }))
        return 0;
    std::sort(sizes.begin(), sizes.end(), [](unsigned a, unsigned b) { return a > b; });
    return found;
}

unsigned editMeshNode::removeIsolatePieces(unsigned maxFaces)
{
    std::vector<bool> marks;
    unsigned marked = 0;
    return removePieces(getIsolatePieces(maxFaces, marks, marked), marks, marked);
}

unsigned editMeshNode::keepLargestPiece()
{
    std::size_t largest = 0;
    if (!walkPieces([&](const std::vector<unsigned>& piece) { largest = std::max(largest, piece.size()); }))
        return 0;
    bool kept = false;
    std::vector<bool> marks;
    unsigned marked = 0;
    const unsigned pieces = markPieces(
        [&](const std::vector<unsigned>& piece) {
            if (kept || piece.size() != largest)
                return true;
            kept = true;
            return false;
        },
        marks, marked);
    return removePieces(pieces, marks, marked);
}

unsigned editMeshNode::removeIsolatePiecesArea(float maxArea)
{
    std::vector<bool> marks;
    unsigned marked = 0;
    return removePieces(getIsolatePiecesArea(maxArea, marks, marked), marks, marked);
}

unsigned editMeshNode::removePieces(unsigned pieces, const std::vector<bool>& marks, unsigned marked)
{
    if (pieces)
        removeFace(marks, marked, true);
    return pieces;
}

unsigned editMeshNode::removeFace(const std::vector<bool>& marks, unsigned count, bool compact)
{
    if (marks.size() < fn())
        return 0;
    mesh.checkMeshState();
    if (count == 0)
        count = unsigned(std::count(marks.begin(), marks.begin() + fn(), true));
    for (unsigned f = 0; f < fn(); ++f)
        if (marks[f])
            mesh.deleteFace(f);
    if (compact)
        mesh.compactFaces();
    mesh.checkMeshState();
    clearSpatialIndexing();
    clearFaceFaceTopology();
    clearAxisAlignedBoundingBoxRef();
    return count;
}

// ---------------------------------------------------------------- single faces

unsigned editMeshNode::removeDegenerateFace()
{
    mesh.checkMeshState();
    std::vector<bool> marks;
    const unsigned marked = markLiveFaces(mesh, marks, [&](unsigned f, unsigned n) {
        for (unsigned j = 0; j < n; ++j)
        {
            const unsigned v = mesh.F2V(f, j);
            const bool known = v < vn() && !std::isnan(mesh.vPos(v).x) && !std::isnan(mesh.vPos(v).y) &&
                               !std::isnan(mesh.vPos(v).z);
            if (v == mesh.F2V(f, (j + 1) % n) || !known)
                return true;
        }
        return false;
    });
    return marked ? removeFace(marks, marked, true) : 0;
}

unsigned editMeshNode::removeFaceOutOfRangeArea(float minArea, float maxArea)
{
    const unsigned pending = mesh.getDelFn();
    mesh.checkMeshState();
    std::vector<bool> marks;
    const unsigned marked = markLiveFaces(mesh, marks, [&](unsigned f, unsigned n) {
        const MATH::point3<float>& p0 = vPos(f, 0);
        for (unsigned k = 0; k + 2 < n; ++k)
        {
            const float area = halfCrossLength(vPos(f, k + 1) - p0, vPos(f, k + 2) - p0);
            if (area <= minArea || area >= maxArea)
                return true;
        }
        return false;
    });
    if (!marked)
        return 0;
    removeFace(marks, marked, true);
    return marked + pending;
}

unsigned editMeshNode::removeZeroAreaFace()
{
    return removeFaceOutOfRangeArea(0.0f, std::numeric_limits<float>::max());
}

unsigned editMeshNode::removeDuplicateFaces()
{
    mesh.checkMeshState();
    std::vector<unsigned> corners;
    std::vector<std::uint32_t> first(fn() + 1, 0);
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!mesh.isFaceDeleted(f))
            for (unsigned j = 0; j < mesh.F2VNUM(f); ++j)
                corners.push_back(mesh.F2V(f, j));
        first[f + 1] = std::uint32_t(corners.size());
    }
    std::vector<bool> drop;
    const unsigned deleted = POSTPROCESSING::markDuplicateFaces(corners, first, drop);
    for (unsigned f = 0; f < fn(); ++f)
        if (drop[f])
            mesh.deleteFace(f);
    return deleted;
}

// ---------------------------------------------------------------- vertices and non-manifold parts

unsigned editMeshNode::removeDuplicateVertices()
{
    return mesh.removeDuplicateVertices();
}

unsigned editMeshNode::removeUnReferenceVertex()
{
    return mesh.removeUnreferencedVertices(false);
}

unsigned editMeshNode::removeNotManifoldVertices()
{
    if (vn() == 0)
        return 0;
    mesh.checkMeshState();
    mesh.computeEVEF();
    mesh.computeVE(true);
    const unsigned before = mesh.getDelFn();
    std::vector<bool> marked(vn(), false);
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.E2FNUM(e) >= 3)
            marked[mesh.E2V(e, 0)] = marked[mesh.E2V(e, 1)] = true;
    // The kernel's deleteVertex keeps the vertex counters and selection sums in step.
    for (unsigned v = 0; v < vn(); ++v)
        if (marked[v] && !mesh.isVertDeleted(v))
            mesh.deleteVertex(v);
    discard();
    return mesh.getDelFn() - before;
}

unsigned editMeshNode::removeNotManifoldFlagFaces()
{
    if (fn() == 0)
        return 0;
    mesh.checkMeshState();
    mesh.computeEVEF();
    mesh.computeVE(true);
    std::vector<unsigned> hanging;
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeDeleted(e) || mesh.E2FNUM(e) < 3)
            continue;
        for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
        {
            const unsigned f = mesh.E2F(e, j).faceId();
            const unsigned n = mesh.F2VNUM(f);
            unsigned held = 0, heldEdge = 0;
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned side = mesh.findSharedEdgeFromVertices(mesh.F2V(f, k), mesh.F2V(f, (k + 1) % n));
                const bool free = side < mesh.en() && mesh.E2FNUM(side) == 1 && mesh.E2F(side, 0).faceId() == f;
                if (!free)
                {
                    ++held;
                    heldEdge = side;
                }
            }
            if (held == 1 && heldEdge == e)
                hanging.push_back(f);
        }
    }
    unsigned deleted = 0;
    for (unsigned f : hanging)
        if (!mesh.isFaceDeleted(f))
        {
            mesh.deleteFaceUpdatingEdges(f);
            ++deleted;
        }
    discard();
    return deleted;
}

unsigned editMeshNode::eraseSelectedFaces()
{
    mesh.deleteFaces(true, false);
    return mesh.getDelFn();
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
