#include "common/cadengine/interproximalReduction.h"

#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/loopUtilities.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::plane3;
using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

constexpr float planeTolerance = 0.005f;
constexpr unsigned noVertex = 0xFFFFFFFFu;

// Developer snapshots under <folder>/IPR/, only with a folder given.
class debugOutput
{
public:
    explicit debugOutput(const std::string& folder) : dir(folder.empty() ? std::string() : folder + "/IPR/")
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::create_directories(dir, ignored);
    }
    bool on() const { return !dir.empty(); }
    void ply(const editMesh& mesh, const char* name) const
    {
        if (on() && !mesh.saveMeshToPly(dir + name, false, false, true, nullptr))
            unwritten(name);
    }
    void em2(const editMesh& mesh, const char* name) const
    {
        if (on() && !mesh.saveEm2((dir + name).c_str(), false, nullptr))
            unwritten(name);
    }
    // A dump that cannot be written costs the reduction nothing; it is only said.
    void unwritten(const char* name) const { std::cout << "IPR: " << dir << name << " not written" << std::endl; }
    template <class T> void line(const char* text, const T& value) const
    {
        if (on())
            std::cout << text << value << std::endl;
    }

private:
    std::string dir;
};

unsigned countEdgesOfMoreThanTwoFaces(const editMesh& mesh)
{
    unsigned count = 0;
    for (unsigned e = 0; e < mesh.en(); ++e)
        count += !mesh.isEdgeDeleted(e) && mesh.E2FNUM(e) > 2 ? 1 : 0;
    return count;
}

// Keeps the largest piece when the second is smaller.
void keepLargestPiece(editMeshNode& node)
{
    std::vector<unsigned> sizes;
    node.countIsolatePieces(sizes);
    if (sizes.size() >= 2 && sizes[1] < sizes[0])
    {
        std::vector<bool> marks;
        unsigned marked = 0;
        node.getIsolatePieces(sizes[1], marks, marked);
        node.removeFace(marks, 0, false);
    }
    rebuildAdjacency(node.getEditMesh());
}

// Vertices of face f with exactly two edges, both touching no face but f.
std::vector<unsigned char> danglingCoverVertices(const editMesh& mesh, unsigned f)
{
    std::vector<unsigned char> marked(mesh.vn(), 0);
    if (f >= mesh.fn())
        return marked;
    for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
    {
        const unsigned v = mesh.F2V(f, k);
        if (mesh.V2ENUM(v) != 2)
            continue;
        bool onlyCover = true;
        for (unsigned i = 0; i < 2; ++i)
        {
            const unsigned e = mesh.V2E(v, i);
            for (unsigned j = 0; mesh.isEdgeValid(e) && j < mesh.E2FNUM(e); ++j)
                onlyCover = onlyCover && mesh.E2F(e, j).faceId() == f;
        }
        marked[v] = onlyCover ? 1 : 0;
    }
    return marked;
}

// Closes the loops with rings of new vertices at each loop's mean, one triangle list per ring;
// returns the first new vertex.
unsigned addRingPatches(editMesh& mesh, loopList& loops, bool orient)
{
    const unsigned first = mesh.vn();
    unsigned next = first;
    std::vector<triangleList> levels;
    for (vertexLoop& loop : loops)
    {
        if (loop.empty())
            continue;
        if (orient)
            // A hole loop always starts on an edge of the mesh.
            static_cast<void>(checkStartingLoopOrientation(mesh, loop));
        const point3<float> centre = getLoopBary(mesh, loop);
        triangulateLoopInRings(loop, next, levels);
        while (mesh.vn() < next)
            mesh.addVertex(centre);
    }
    size_t triangles = 0;
    for (const triangleList& level : levels)
        triangles += level.size();
    mesh.expandFaceArray(unsigned(triangles));
    mesh.expandFVArray(unsigned(6 * triangles));
    for (const triangleList& level : levels)
    {
        if (level.empty())
            continue;
        rebuildAdjacency(mesh);
        const vertexLoop probe{unsigned(level[0].x), unsigned(level[0].y), unsigned(level[0].z)};
        vertexLoop turned = probe;
        // A hole loop always starts on an edge of the mesh.
        static_cast<void>(checkStartingLoopOrientation(mesh, turned));
        const bool flip = turned != probe;
        for (const point3<int>& t : level)
            mesh.addTriFace(unsigned(flip ? t.y : t.x), unsigned(flip ? t.x : t.y), unsigned(t.z), true);
    }
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
    mesh.deselectAllVertices();
    mesh.deselectAllFaces();
    return first;
}

void smoothFrom(editMesh& mesh, unsigned first, unsigned passes)
{
    for (unsigned v = first; v < mesh.vn(); ++v)
        mesh.selectVert(v);
    smoothSelectedVert(mesh, passes);
    mesh.deselectAllVertices();
}

} // namespace

unsigned countSelectedFaces(const editMesh& mesh)
{
    unsigned count = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        count += mesh.isFaceSelected(f) && !mesh.isFaceDeleted(f) ? 1 : 0;
    return count;
}

std::vector<unsigned> countBorderEdgesPerVertex(const editMesh& mesh)
{
    std::vector<unsigned> counts(mesh.vn(), 0);
    for (unsigned e : liveBorderEdges(mesh))
        if (mesh.isVertexValid(mesh.E2V(e, 0)) && mesh.isVertexValid(mesh.E2V(e, 1)))
        {
            ++counts[mesh.E2V(e, 0)];
            ++counts[mesh.E2V(e, 1)];
        }
    return counts;
}

void splitTriangleAtEdgePoints(unsigned a, unsigned b, unsigned c, unsigned x, unsigned y, unsigned z,
                               unsigned none, triangleList& pieces)
{
    auto tri = [&](unsigned i, unsigned j, unsigned k) { pieces.push_back(point3<int>(int(i), int(j), int(k))); };
    const bool hx = x != none, hy = y != none, hz = z != none;
    if (hx && hy && hz)
    {
        tri(x, y, z);
        tri(a, x, z);
        tri(b, y, x);
        tri(c, z, y);
    }
    else if (hx && hy)
    {
        tri(x, b, y);
        tri(x, y, c);
        tri(a, x, c);
    }
    else if (hy && hz)
    {
        tri(y, c, z);
        tri(a, b, y);
        tri(a, y, z);
    }
    else if (hx && hz)
    {
        tri(a, x, z);
        tri(x, c, z);
        tri(x, b, c);
    }
    else if (hx)
    {
        tri(a, x, c);
        tri(x, b, c);
    }
    else if (hy)
    {
        tri(a, b, y);
        tri(a, y, c);
    }
    else if (hz)
    {
        tri(a, b, z);
        tri(z, b, c);
    }
}

void cutMeshWithPlane(editMeshNode& node, const plane3<float>& plane)
{
    editMesh& mesh = node.getEditMesh();
    rebuildAdjacency(mesh);
    const unsigned faces = mesh.fn();
    std::vector<unsigned> cutOf(mesh.en(), noVertex);
    std::vector<point3<float>> crossings;
    std::vector<unsigned> cutEdges;
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeDeleted(e))
            continue;
        bool nearSelection = false;
        for (unsigned j = 0; j < mesh.E2FNUM(e) && !nearSelection; ++j)
        {
            const unsigned f = mesh.E2F(e, j).faceId();
            nearSelection = f < faces && mesh.isFaceSelected(f);
        }
        if (!nearSelection)
            continue;
        const point3<float>& p = mesh.vPos(mesh.E2V(e, 0));
        const point3<float>& q = mesh.vPos(mesh.E2V(e, 1));
        const float dp = plane.distanceTo(p), dq = plane.distanceTo(q);
        if ((dp > 0) == (dq > 0) || std::fabs(dp) <= planeTolerance || std::fabs(dq) <= planeTolerance)
            continue;
        cutEdges.push_back(e);
        crossings.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    mesh.expandVertexArray(unsigned(crossings.size()));
    for (size_t i = 0; i < cutEdges.size(); ++i)
    {
        cutOf[cutEdges[i]] = mesh.vn();
        mesh.addVertex(crossings[i]);
    }
    mesh.expandFaceArray(unsigned(4 * crossings.size()));
    mesh.expandFVArray(unsigned(12 * crossings.size()));
    auto beyond = [&](unsigned v) { return plane.distanceTo(mesh.vPos(v)) > planeTolerance; };
    auto sideCut = [&](unsigned a, unsigned b)
    {
        const unsigned e = mesh.findSharedEdgeFromVertices(a, b);
        return mesh.isEdgeValid(e) ? cutOf[e] : noVertex;
    };
    std::vector<unsigned> removed;
    for (unsigned f = 0; f < faces; ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        bool far = false;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            far = far || beyond(mesh.F2V(f, k));
        triangleList pieces;
        if (mesh.F2VNUM(f) == 3)
        {
            const unsigned a = mesh.F2V(f, 0), b = mesh.F2V(f, 1), c = mesh.F2V(f, 2);
            splitTriangleAtEdgePoints(a, b, c, sideCut(a, b), sideCut(b, c), sideCut(c, a), noVertex, pieces);
        }
        for (const point3<int>& t : pieces)
            if (!beyond(unsigned(t.x)) && !beyond(unsigned(t.y)) && !beyond(unsigned(t.z)))
                mesh.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), false);
        if (far || !pieces.empty())
            removed.push_back(f);
    }
    for (unsigned f : removed)
        mesh.deleteFace(f);
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
}

void closeHolesSmooth(editMeshNode& node, loopList& loops)
{
    editMesh& mesh = node.getEditMesh();
    const unsigned first = addRingPatches(mesh, loops, false);
    smoothFrom(mesh, first, 1000);
}

plane3<float> estimateReductionPlane(const editMeshNode& tooth)
{
    editMeshNode copy;
    copy.clone(&tooth);
    editMesh& mesh = copy.getEditMesh();
    const unsigned before = mesh.fn();
    loopList loops;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(copy, loops));
    for (const vertexLoop& loop : loops)
        if (loop.size() >= 4)
            mesh.addPolyFace(loop, true);
    rebuildAdjacency(mesh);
    for (unsigned f = 0; f < before; ++f)
        if (mesh.isFaceSelected(f) && !mesh.isFaceDeleted(f))
            mesh.deleteFace(f);
    rebuildAdjacency(mesh);
    keepLargestPiece(copy);
    const std::vector<unsigned char> dangling = danglingCoverVertices(mesh, before);
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(copy, loops));
    for (vertexLoop& loop : loops)
        loop.erase(std::remove_if(loop.begin(), loop.end(), [&](unsigned v) { return dangling[v] != 0; }),
                   loop.end());
    const unsigned first = mesh.vn();
    for (const vertexLoop& loop : loops)
    {
        if (loop.empty())
            continue;
        unsigned next = mesh.vn();
        triangleList triangles;
        const point3<float> centre = getLoopBary(mesh, loop);
        triangulateFan(loop, next, triangles);
        while (mesh.vn() < next)
            mesh.addVertex(centre);
        for (const point3<int>& t : triangles)
            mesh.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);
    }
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
    mesh.deselectAllFaces();
    smoothFrom(mesh, first, 1000);
    mesh.computeNormalizedNormals();
    if (mesh.vn() == 0)
        return plane3<float>();
    const unsigned last = mesh.vn() - 1;
    return plane3<float>(mesh.vNor(last), mesh.vNor(last).dot(mesh.vPos(last)));
}

bool makeIPR(const editMeshNode& tooth, const plane3<float>& bladePlane, editMeshNode& out, bool estimatePlane,
             const std::string& debugFolder)
{
    if (countSelectedFaces(tooth.getEditMesh()) == 0)
    {
        out.clone(&tooth);
        return false;
    }
    const debugOutput debug(debugFolder);
    debug.em2(tooth.getEditMesh(), "t1.em2");
    debug.ply(tooth.getEditMesh(), "iprBefore.ply");

    out.clone(&tooth);
    editMesh& mesh = out.getEditMesh();
    loopList initial;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(out, initial));
    const plane3<float> plane = estimatePlane ? estimateReductionPlane(tooth) : bladePlane;

    mesh.setSelFn(countSelectedFaces(mesh));
    mesh.selectAdiacentFaces();
    mesh.selectAdiacentFaces();
    cutMeshWithPlane(out, plane);
    debug.ply(mesh, "iprCut.ply");

    const unsigned f0 = mesh.fn();
    std::vector<std::vector<point3<float>>> saved(initial.size());
    for (size_t i = 0; i < initial.size(); ++i)
        for (unsigned v : initial[i])
            saved[i].push_back(mesh.vPos(v));
    for (vertexLoop loop : initial)
        if (loop.size() >= 4)
        {
            // A hole loop always starts on an edge of the mesh.
            static_cast<void>(checkStartingLoopOrientation(mesh, loop));
            mesh.addPolyFace(loop, true);
        }
    rebuildAdjacency(mesh);
    const unsigned f1 = mesh.fn();
    auto isCover = [&](unsigned f) { return f >= f0 && f < f1; };

    mesh.checkMeshState();
    keepLargestPiece(out);
    const std::vector<unsigned> borderCounts = countBorderEdgesPerVertex(mesh);
    if (std::any_of(borderCounts.begin(), borderCounts.end(), [](unsigned c) { return c > 2; }))
    {
        for (unsigned v = 0; v < mesh.vn(); ++v)
            for (unsigned k = 0; borderCounts[v] > 2 && k < mesh.V2ENUM(v); ++k)
            {
                const unsigned e = mesh.V2E(v, k);
                std::vector<unsigned> around;
                for (unsigned j = 0; mesh.isEdgeValid(e) && j < mesh.E2FNUM(e); ++j)
                    around.push_back(mesh.E2F(e, j).faceId());
                for (unsigned f : around)
                    if (f < mesh.fn() && !mesh.isFaceDeleted(f) && !isCover(f))
                    {
                        debug.line("deleted face ", f);
                        mesh.deleteFace(f);
                    }
            }
        mesh.checkMeshState();
        keepLargestPiece(out);
    }
    debug.ply(mesh, "iprDeleted.ply");

    const std::vector<unsigned char> dangling = danglingCoverVertices(mesh, f1 > f0 ? f0 : mesh.fn());
    loopList openings;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(out, openings));
    for (vertexLoop& loop : openings)
    {
        const size_t before = loop.size();
        loop.erase(std::remove_if(loop.begin(), loop.end(), [&](unsigned v) { return dangling[v] != 0; }),
                   loop.end());
        debug.line("discarded ", before - loop.size());
    }
    debug.line("not manifold edges before add ", countEdgesOfMoreThanTwoFaces(mesh));
    const unsigned first = addRingPatches(mesh, openings, true);
    debug.line("not manifold edges after add ", countEdgesOfMoreThanTwoFaces(mesh));
    smoothFrom(mesh, first, 100);
    debug.ply(mesh, "iprSmoothed.ply");
    for (unsigned v = first; v < mesh.vn(); ++v)
        mesh.vPos(v) -= plane.normal * plane.distanceTo(mesh.vPos(v));

    debug.ply(mesh, "iprBeforeHoles.ply");
    loopList leftOver;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(out, leftOver));
    closeHolesSmooth(out, leftOver);
    mesh.checkMeshState();
    for (unsigned f = f0; f < f1; ++f)
        mesh.deleteFace(f);

    loopList remaining;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(out, remaining));
    if (remaining.empty())
    {
        out.clone(&tooth);
        return false;
    }
    for (size_t i = 0; i < initial.size(); ++i)
        for (size_t k = 0; k < initial[i].size(); ++k)
            mesh.vPos(initial[i][k]) = saved[i][k];
    mesh.compactFaces();
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
    mesh.computeBBox();
    debug.ply(mesh, "iprAfter.ply");
    return true;
}

} // namespace CADENGINE
} // namespace RIR
