#include "app/bases/archProfileBuilder.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/line3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

constexpr unsigned noEdge = 0xFFFFFFFFu;

// The border points of one wall and the order they go into its rim edge.
struct wallPoints
{
    std::vector<P3> positions;
    std::vector<unsigned> inputIndices;
    // (index into positions, parameter along the rim edge), farthest from the edge's first vertex first.
    std::vector<std::pair<unsigned, float>> order;

    const P3& first() const { return positions[order.front().first]; }
    const P3& last() const { return positions[order.back().first]; }
};

// Keeps a rim point at least 5 from the outline plane, on its own side.
P3 limitedHeight(P3 p, float limit)
{
    if (std::fabs(p.z) > limit)
        p.z = p.z < 0 ? -limit : limit;
    return p;
}

void rebuildAdjacency(editMesh& mesh)
{
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();
}

// The face of the first border edge among v's edges; false when v has none.
bool firstBorderFace(const editMesh& mesh, unsigned v, unsigned& face)
{
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        if (mesh.isEdgeBorder(e) && mesh.E2FNUM(e) > 0)
        {
            face = mesh.E2F(e, 0).faceId();
            return true;
        }
    }
    return false;
}

// Each wall's rim edge (noEdge for none) and the rim edges in increasing order.
void findRimEdges(const editMesh& mesh, std::vector<unsigned>& faceRimEdge, std::vector<unsigned>& rimEdges)
{
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (!mesh.isEdgeBorder(e) || mesh.E2FNUM(e) == 0)
            continue;
        const unsigned f = mesh.E2F(e, 0).faceId();
        if (f >= faceRimEdge.size())
            continue;
        faceRimEdge[f] = e;
        rimEdges.push_back(e);
    }
}

void orderAlongRimEdge(const editMesh& mesh, unsigned e, wallPoints& wall)
{
    const P3& a = mesh.vPos(mesh.E2V(e, 0));
    P3 along = mesh.vPos(mesh.E2V(e, 1)) - a;
    along.normalize();
    const MATH::line3<float> line(a, along);
    wall.order.clear();
    for (unsigned j = 0; j < wall.positions.size(); ++j)
        wall.order.emplace_back(j, line.project(wall.positions[j]));
    std::sort(wall.order.begin(), wall.order.end(),
              [](const std::pair<unsigned, float>& x, const std::pair<unsigned, float>& y) { return x.second < y.second; });
    std::reverse(wall.order.begin(), wall.order.end());
}

// Moves the corner that wall P's and wall d's rim edges share onto the line between the border
// points next to it (from walls n and d), seen in wall P's plane. Rim edges that share no corner
// move nothing.
void moveCorner(editMesh& mesh, unsigned P, unsigned n, unsigned d, const std::vector<wallPoints>& walls,
                const std::vector<unsigned>& faceRimEdge, const P3& direction, float limit)
{
    const unsigned eP = faceRimEdge[P];
    const unsigned eD = faceRimEdge[d];
    if (eP == noEdge || eD == noEdge)
        return;
    const unsigned p0 = mesh.E2V(eP, 0), p1 = mesh.E2V(eP, 1);
    const unsigned q0 = mesh.E2V(eD, 0), q1 = mesh.E2V(eD, 1);
    unsigned c = noEdge;
    const P3 *a = nullptr, *b = nullptr;
    if (p0 == q0)
        c = p0, a = &walls[n].last(), b = &walls[d].last();
    if (p1 == q0)
        c = p1, a = &walls[n].first(), b = &walls[d].last();
    if (p0 == q1)
        c = p0, a = &walls[n].last(), b = &walls[d].first();
    if (p1 == q1)
        c = p1, a = &walls[n].first(), b = &walls[d].first();
    if (c == noEdge)
        return;
    std::vector<P3> wallCorners;
    for (unsigned k = 0; k < mesh.F2VNUM(P); ++k)
        wallCorners.push_back(mesh.vPos(mesh.F2V(P, k)));
    MATH::plane3<float> plane;
    if (!MATH::plane3<float>::fittingPlaneFromPoints(wallCorners, plane))
        return;
    P3 aOnWall, bOnWall;
    MATH::plane3<float>::projectPointOnPlane(*a, plane, aOnWall);
    MATH::plane3<float>::projectPointOnPlane(*b, plane, bOnWall);
    P3 crossing;
    if (MATH::intersection<float>::ray3Ray3(MATH::ray3<float>(aOnWall, bOnWall - aOnWall),
                                            MATH::ray3<float>(mesh.vPos(c), direction), crossing))
        mesh.vPos(c) = limitedHeight(crossing, limit);
}

// The rim vertex that the rim edges of walls P and Q share; noEdge for none.
unsigned sharedCorner(const editMesh& mesh, unsigned P, unsigned Q, const std::vector<unsigned>& faceRimEdge)
{
    const unsigned eP = faceRimEdge[P], eQ = faceRimEdge[Q];
    if (eP == noEdge || eQ == noEdge)
        return noEdge;
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 2; ++j)
            if (mesh.E2V(eP, i) == mesh.E2V(eQ, j))
                return mesh.E2V(eP, i);
    return noEdge;
}

float flatDistance(const P3& a, const P3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The wall's border point nearest to position c, seen from above.
const P3& nearestPoint(const wallPoints& wall, const P3& c)
{
    const P3* best = &wall.positions.front();
    for (const P3& p : wall.positions)
        if (flatDistance(p, c) < flatDistance(*best, c))
            best = &p;
    return *best;
}

// The corners between wall n and wall d, with only walls without points between them, go onto
// the rim's straight run in height from n's border point nearest the run to d's, by the length
// walked round the rim; corners already on the rim's ends (a wall without rim edge) stay.
void moveRunCorners(editMesh& mesh, unsigned n, unsigned d, const std::vector<wallPoints>& walls,
                    const std::vector<unsigned>& faceRimEdge, unsigned wallCount, float limit)
{
    std::vector<unsigned> corners;
    for (unsigned P = n; P != d; P = (P + 1) % wallCount)
    {
        const unsigned c = sharedCorner(mesh, P, (P + 1) % wallCount, faceRimEdge);
        if (c == noEdge)
            return;
        corners.push_back(c);
    }
    const P3 a = nearestPoint(walls[n], mesh.vPos(corners.front()));
    const P3 b = nearestPoint(walls[d], mesh.vPos(corners.back()));
    std::vector<float> walked{flatDistance(a, mesh.vPos(corners.front()))};
    for (std::size_t k = 1; k < corners.size(); ++k)
        walked.push_back(walked.back() + flatDistance(mesh.vPos(corners[k - 1]), mesh.vPos(corners[k])));
    const float whole = walked.back() + flatDistance(mesh.vPos(corners.back()), b);
    for (std::size_t k = 0; k < corners.size(); ++k)
    {
        const float t = whole > 0 ? walked[k] / whole : 0.5f;
        P3 p = mesh.vPos(corners[k]);
        p.z = a.z + t * (b.z - a.z);
        mesh.vPos(corners[k]) = limitedHeight(p, limit);
    }
}

// Walks the walls, moving each corner: between two walls with points onto the line joining them,
// along a run of walls without points by the run's slope; false when only one wall carries points.
bool moveCorners(editMesh& mesh, const std::vector<wallPoints>& walls, const std::vector<unsigned>& faceRimEdge,
                 unsigned wallCount, const P3& direction, float limit)
{
    const auto carries = [&](unsigned f) { return !walls[f].order.empty(); };
    unsigned first = 0;
    while (first < wallCount && !carries(first))
        ++first;
    if (first == wallCount)
        return false;
    unsigned n = first;
    do
    {
        unsigned d = (n + 1) % wallCount;
        while (!carries(d))
            d = (d + 1) % wallCount;
        if (d == n)
            return false;
        if (d == (n + 1) % wallCount)
            moveCorner(mesh, n, n, d, walls, faceRimEdge, direction, limit);
        else
            moveRunCorners(mesh, n, d, walls, faceRimEdge, wallCount, limit);
        n = d;
    } while (n != first);
    return true;
}

void insertPoints(editMesh& mesh, const std::vector<unsigned>& rimEdges, const std::vector<wallPoints>& walls,
                  float limit, std::vector<unsigned>& pointMap)
{
    for (unsigned e : rimEdges)
    {
        const wallPoints& wall = walls[mesh.E2F(e, 0).faceId()];
        for (const auto& entry : wall.order)
        {
            const unsigned v = mesh.splitEdge(e);
            if (v == mesh.getMaxValue())
                break;
            mesh.vPos(v) = limitedHeight(wall.positions[entry.first], limit);
            pointMap[wall.inputIndices[entry.first]] = v;
        }
    }
}

// Rebuilds c's walls straight up from its rim loop to the plane z = top: the rim is closed by a
// face, that face is extruded and lifted to the plane, and everything but the extrusion's sides is
// deleted before the lifted ring is closed again; the old faces number oldFaces.
void rebuildWalls(editMeshNode& c, std::vector<unsigned> loop, unsigned oldFaces, float top)
{
    editMesh& mesh = c.getEditMesh();
    const unsigned closing = mesh.fn();
    mesh.addPolyFace(loop, true);
    rebuildAdjacency(mesh);
    mesh.deselectAllFaces();
    mesh.selectFace(closing);
    mesh.extrudeFaces();
    for (unsigned k = 0; k < mesh.F2VNUM(closing); ++k)
    {
        const unsigned v = mesh.F2V(closing, k);
        mesh.vPos(v).z = top;
        loop[k] = v;
    }
    for (unsigned f = 0; f <= oldFaces; ++f)
        mesh.deleteFace(f);
    mesh.addPolyFace(loop, true);
    mesh.reverseFaceOrder();
    rebuildAdjacency(mesh);
}

} // namespace

void buildArchProfile(editMeshNode& node, const std::vector<P3>& points, const std::vector<unsigned>& faces,
                      const P3& direction, std::vector<P3>& rimPoints, std::vector<unsigned>& rimFaces,
                      std::vector<unsigned>& rimLoop, std::vector<unsigned>& pointMap)
{
    editMesh& mesh = node.getEditMesh();
    if (points.empty() || mesh.fn() == 0)
        return;
    pointMap.assign(points.size(), noRimVertex);
    rimPoints.clear();
    rimFaces.clear();
    rimLoop.clear();
    if (mesh.getNeedUpdateEVEF())
        mesh.computeEdges(false);
    if (mesh.getNeedUpdateVE())
        mesh.computeVE(true);

    const unsigned F = mesh.fn();
    const unsigned wallCount = F - 1;
    const P3 topNormal = mesh.fNor(F - 1);
    const float top = mesh.vPos(mesh.F2V(F - 1, 0)).z;
    const float limit = std::fabs(top) - 5;

    std::vector<wallPoints> walls(F);
    for (unsigned k = 0; k < points.size() && k < faces.size(); ++k)
        if (faces[k] < F)
        {
            walls[faces[k]].positions.push_back(points[k]);
            walls[faces[k]].inputIndices.push_back(k);
        }
    std::vector<unsigned> faceRimEdge(F, noEdge), rimEdges;
    findRimEdges(mesh, faceRimEdge, rimEdges);
    bool anyWallListed = false;
    for (unsigned e : rimEdges)
    {
        wallPoints& wall = walls[mesh.E2F(e, 0).faceId()];
        if (wall.positions.empty())
            continue;
        orderAlongRimEdge(mesh, e, wall);
        anyWallListed = anyWallListed || mesh.E2F(e, 0).faceId() < wallCount;
    }
    if (anyWallListed && wallCount != 0 && !moveCorners(mesh, walls, faceRimEdge, wallCount, direction, limit))
        return;
    insertPoints(mesh, rimEdges, walls, limit, pointMap);
    rebuildAdjacency(mesh);

    editMeshNode copy;
    copy.clone(&node);
    editMesh& c = copy.getEditMesh();
    rebuildAdjacency(c);
    c.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(c, loop);
    rimLoop = loop;
    for (unsigned v : loop)
    {
        rimPoints.push_back(c.vPos(v));
        unsigned f = 0;
        if (firstBorderFace(c, v, f))
            rimFaces.push_back(f);
    }
    rebuildWalls(copy, loop, F, top);

    mesh.clone(c);
    mesh.deselectAllFaces();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    mesh.computeNormalizedNormals();
    mesh.fNor(mesh.fn() - 1) = topNormal;
    mesh.checkMeshState();
}

} // namespace ORTHOENGINE
} // namespace RIR
