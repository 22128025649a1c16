#include "common/cadengine/stitching.h"

#include "common/cadengine/loopUtilities.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::point3;
using MESH::editMesh;

constexpr unsigned unset = 4294967295u;

bool isEdgeForwardInFace(const editMesh& mesh, unsigned e, unsigned f)
{
    return mesh.isEdgeValid(e) && faceRunsFromTo(mesh, f, mesh.E2V(e, 0), mesh.E2V(e, 1));
}

bool reverseFaceVertexOrder(editMesh& mesh, unsigned f)
{
    const unsigned n = mesh.F2VNUM(f);
    if (n < 2)
        return false;
    for (unsigned a = 0, b = n - 1; a < b; ++a, --b)
        std::swap(mesh.F2V(f, a), mesh.F2V(f, b));
    return true;
}

// Gives the cap the orientation of its neighbour across the first clean two-face edge it has;
// true when it was turned (its edge records are then out of date).
bool orientCap(editMesh& mesh, unsigned cap)
{
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeDeleted(e) || mesh.E2FNUM(e) != 2)
            continue;
        const unsigned f[2] = {mesh.E2F(e, 0).faceId(), mesh.E2F(e, 1).faceId()};
        if (f[0] >= mesh.fn() || f[1] >= mesh.fn() || mesh.isFaceDeleted(f[0]) || mesh.isFaceDeleted(f[1]))
            continue;
        for (unsigned k = 0; k < 2; ++k)
            if (f[k] == cap && isEdgeForwardInFace(mesh, e, cap) == isEdgeForwardInFace(mesh, e, f[1 - k]))
            {
                reverseFaceVertexOrder(mesh, cap);
                return true;
            }
    }
    return false;
}

// Whether orientCap would turn the cap once the edges were built, read from the cap and the faces after it
// alone (only they hold the cap's corners): some side of the cap that exactly one other live face runs
// along, both the same way.
bool capRunsWithANeighbour(const editMesh& mesh, unsigned cap)
{
    if (cap >= mesh.fn() || mesh.isFaceDeleted(cap))
        return false;
    const unsigned n = mesh.F2VNUM(cap);
    for (unsigned k = 0; k < n; ++k)
    {
        const unsigned a = std::min(mesh.F2V(cap, k), mesh.F2V(cap, (k + 1) % n));
        const unsigned b = std::max(mesh.F2V(cap, k), mesh.F2V(cap, (k + 1) % n));
        // The faces of the side's edge, one per side of theirs along it, in face order.
        std::vector<unsigned> faces;
        for (unsigned f = cap; f < mesh.fn() && faces.size() <= 2; ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            const unsigned c = mesh.F2VNUM(f);
            for (unsigned j = 0; j < c; ++j)
                if (std::min(mesh.F2V(f, j), mesh.F2V(f, (j + 1) % c)) == a &&
                    std::max(mesh.F2V(f, j), mesh.F2V(f, (j + 1) % c)) == b)
                    faces.push_back(f);
        }
        if (faces.size() == 2 && (faces[0] == cap || faces[1] == cap) &&
            faceRunsFromTo(mesh, faces[0], a, b) == faceRunsFromTo(mesh, faces[1], a, b))
            return true;
    }
    return false;
}

std::vector<point3<float>> positionsOf(const editMesh& mesh, const std::vector<unsigned>& vertices)
{
    std::vector<point3<float>> positions;
    positions.reserve(vertices.size());
    for (unsigned v : vertices)
        positions.push_back(mesh.vPos(v));
    return positions;
}

// One matching pass: per outline position its border match and squared distance, and the match
// list (border position, outline position), one per border position, by border position.
struct matchPass
{
    std::vector<unsigned> match;
    std::vector<float> distance;
    std::vector<std::pair<unsigned, unsigned>> matches;
    std::vector<unsigned> rankByOutline; // ranks of the matches listed by outline position
};

void matchOutline(const std::vector<point3<float>>& border, const std::vector<point3<float>>& outline,
                  float threshold, unsigned& running, matchPass& pass)
{
    const size_t m = outline.size();
    pass.match.assign(m, unset);
    pass.distance.assign(m, threshold);
    for (size_t j = 0; j < m; ++j)
    {
        float best = threshold;
        bool found = false;
        for (size_t k = 0; k < border.size(); ++k)
        {
            const float d = (outline[j] - border[k]).squaredLength();
            if (d < best)
            {
                best = d;
                running = unsigned(k);
                found = true;
            }
        }
        pass.match[j] = running;
        pass.distance[j] = found ? best : threshold;
    }
    std::vector<std::pair<unsigned, unsigned>> pairs;
    pairs.reserve(m);
    for (size_t j = 0; j < m; ++j)
        pairs.emplace_back(pass.match[j], unsigned(j));
    std::sort(pairs.begin(), pairs.end());
    pass.matches.clear();
    for (const auto& p : pairs)
        if (pass.matches.empty() || pass.matches.back().first != p.first)
            pass.matches.push_back(p);
    std::vector<std::pair<unsigned, unsigned>> byOutline; // (outline position, rank)
    for (size_t r = 0; r < pass.matches.size(); ++r)
        byOutline.emplace_back(pass.matches[r].second, unsigned(r));
    std::sort(byOutline.begin(), byOutline.end());
    pass.rankByOutline.clear();
    for (const auto& p : byOutline)
        pass.rankByOutline.push_back(p.second);
}

// True when, walking the matches by outline position, falling ranks outnumber the other steps.
bool runsAgainstBorder(const std::vector<unsigned>& ranks)
{
    unsigned descending = 0, other = 0;
    for (size_t i = 0; i < ranks.size(); ++i)
        (ranks[(i + 1) % ranks.size()] < ranks[i] ? descending : other) += 1;
    return descending > other;
}

} // namespace

bool computeStitchBridges(MESH::EDITING::editMeshNode& node, const vertexLoop& border,
                          const std::vector<unsigned>& outline, triangleList& triangles, float squaredThreshold,
                          unsigned step)
{
    const editMesh& mesh = node.getEditMesh();
    const unsigned n = unsigned(border.size());
    if (n == 0 || outline.empty() || step == 0)
        return false;
    const unsigned bridges = n / step;
    const std::vector<point3<float>> borderPositions = positionsOf(mesh, border);
    std::vector<unsigned> working = outline;
    const size_t m = working.size();
    unsigned running = unset;
    matchPass pass;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        matchOutline(borderPositions, positionsOf(mesh, working), squaredThreshold, running, pass);
        if (pass.matches.empty())
            return false;
        if (attempt == 1 || runsAgainstBorder(pass.rankByOutline))
            break;
        std::reverse(working.begin(), working.end());
    }

    std::vector<unsigned> assignment(n, unset);
    const std::vector<unsigned>& ranks = pass.rankByOutline;
    const size_t count = ranks.size();
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned p = ranks[(i + count - 1) % count], s = ranks[(i + 1) % count];
        const unsigned lo = std::min(p, s), hi = std::max(p, s);
        const std::pair<unsigned, unsigned>& match = pass.matches[ranks[i]];
        // A border position left unset (no outline point came within reach) holds no bridge.
        if (hi - lo >= 2 && ranks[i] == lo + 1 && ranks[i] == hi - 1 && match.first < n)
            assignment[match.first] = match.second;
    }
    std::vector<unsigned char> used(m, 0);
    for (unsigned i = 0; i < bridges; ++i)
    {
        const unsigned k = i * step;
        const unsigned j = assignment[k];
        if (j == unset || !(pass.distance[j] < squaredThreshold))
            continue;
        const unsigned jNext = unsigned((j + 1) % m);
        if (used[j] || used[jNext])
            continue;
        triangles.push_back(point3<int>(int(working[j]), int(border[k]), int(border[(k + 1) % n])));
        triangles.push_back(point3<int>(int(border[k]), int(working[j]), int(working[jNext])));
        used[j] = used[jNext] = 1;
    }
    return false;
}

void stitchBorderToOutline(MESH::EDITING::editMeshNode& node, const vertexLoop& border,
                           const std::vector<point3<float>>& outline, std::vector<unsigned>& newVertices,
                           unsigned& capFace, float squaredThreshold, unsigned step, unsigned closeHoles,
                           unsigned deleteCap, unsigned triangulate, unsigned largestHole, unsigned extrusions,
                           bool edgesCurrent)
{
    editMesh& mesh = node.getEditMesh();
    vertexLoop oriented = border;
    if (checkStartingLoopOrientation(mesh, oriented) != HOLE_FILLING_OK)
        std::cout << "megapezza warning" << std::endl;

    const unsigned first = mesh.vn();
    std::vector<unsigned> added(outline.size());
    mesh.expandVertexArray(unsigned(outline.size()));
    for (size_t i = 0; i < outline.size(); ++i)
    {
        mesh.addVertex(outline[i]);
        added[i] = first + unsigned(i);
    }
    const unsigned cap = mesh.fn();
    capFace = cap;
    mesh.addPolyFace(added, true);

    // The bridges are matched on positions; the edges are rebuilt once they are in.
    triangleList bridges;
    computeStitchBridges(node, oriented, added, bridges, squaredThreshold, step);
    mesh.expandFaceArray(unsigned(bridges.size()));
    mesh.expandFVArray(unsigned(3 * bridges.size()));
    for (const point3<int>& t : bridges)
        mesh.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);
    mesh.checkMeshState();
    bool turned = false;
    if (edgesCurrent && closeHoles)
    {
        // The cap is turned before its edges and the bridges' are added to those of the faces before it.
        if (capRunsWithANeighbour(mesh, cap))
            reverseFaceVertexOrder(mesh, cap);
        mesh.addEdgesOfFaces(cap);
    }
    else
    {
        mesh.computeEdges(false);
        mesh.computeVE(true);
        turned = orientCap(mesh, cap);
    }

    if (closeHoles)
    {
        loopList gaps;
        // A walk that stops keeps the loops walked before it; the holes after it stay open. The
        // edges just built hold unless the cap was turned.
        static_cast<void>(turned ? trivialHoleFilling(node, gaps) : holeLoops(node, gaps));
        discardPolyFacesGreaterThan(gaps, largestHole);
        addPolyFacesContaining(node, gaps, added);
    }
    mesh.checkMeshState();
    if (extrusions)
    {
        mesh.computeEdges(false);
        mesh.computeVE(true);
        for (unsigned i = 0; i < extrusions; ++i)
            mesh.extrudeRegion({cap});
        for (unsigned i = 0; i < added.size() && i < mesh.F2VNUM(cap); ++i)
            added[i] = mesh.F2V(cap, i);
    }
    if (deleteCap)
        mesh.deleteFace(cap);
    if (triangulate)
        mesh.midpointTriangulate(false, false);
    newVertices = added;
}

} // namespace CADENGINE
} // namespace RIR
