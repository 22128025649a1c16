#include "common/cadengine/cadEngine.h"

#include "common/cadengine/pointInsertion.h"
#include "common/cadengine/polylineVertices.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;
const float INSERTION_TOLERANCE = 0.01f;

void report(SYSTEM::callBack* progress, int value)
{
    if (progress)
        progress->setValue(float(value));
}

// The smallest barycentric coordinate of p in the triangle of face f's first three corners.
float smallestWeight(const editMesh& mesh, unsigned f, const point3<float>& p)
{
    float u = 0, v = 0, w = 0;
    point3<float>::getBarycentrics(mesh.vPos(mesh.F2V(f, 0)), mesh.vPos(mesh.F2V(f, 1)), mesh.vPos(mesh.F2V(f, 2)), p,
                                   u, v, w);
    return std::min(u, std::min(v, w));
}

// The face among newFaces that now holds p: the first with all weights positive; when the point's
// own face is gone and none qualifies, the one p lies least outside of. face is kept otherwise.
void rehome(const editMesh& mesh, const std::vector<std::uint32_t>& newFaces, const point3<float>& p, unsigned& face)
{
    unsigned best = NONE;
    float bestWeight = 0;
    for (unsigned g : newFaces)
    {
        const float weight = smallestWeight(mesh, g, p);
        if (weight > 0.0f)
        {
            face = g;
            return;
        }
        if (best == NONE || weight > bestWeight)
        {
            best = g;
            bestWeight = weight;
        }
    }
    if (best != NONE && mesh.isFaceDeleted(face))
        face = best;
}

// The live face f and the live faces across its sides: those a point inserted into f may replace.
void facesOnAndAcross(editMesh& mesh, unsigned f, std::vector<std::uint32_t>& faces)
{
    faces.clear();
    if (f >= mesh.fn() || mesh.isFaceDeleted(f))
        return;
    faces.push_back(f);
    const unsigned n = mesh.F2VNUM(f);
    for (unsigned k = 0; k < n; ++k)
    {
        const unsigned e = mesh.findSharedEdgeFromVertices(mesh.F2V(f, k), mesh.F2V(f, (k + 1) % n));
        for (unsigned j = 0; e < mesh.en() && j < mesh.E2FNUM(e); ++j)
            if (!mesh.isFaceDeleted(mesh.E2F(e, j).faceId()))
                faces.push_back(mesh.E2F(e, j).faceId());
    }
}

// The selected edge joining a and b, when there is one.
void selectJoiningEdge(editMesh& mesh, std::uint32_t a, std::uint32_t b)
{
    if (a >= mesh.vn() || b >= mesh.vn())
        return;
    const unsigned e = mesh.findSharedEdgeFromVertices(a, b);
    if (e < mesh.en())
        mesh.selectEdge(e);
}

// The model may be drawn while this runs on a worker: it is copied under the mutex its render pass holds.
void copyDrawnMesh(editMeshNode& model, editMesh& to)
{
    model.lockRender();
    to.clone(model.getEditMesh());
    model.unlockRender();
}

// Both forms of the split; the accurate one inserts the control points and traces exact paths.
bool splitAlongPolyline(const cadEngine& engine, editMeshNode* model, const polylineDescriptor& polyline,
                        editMeshNode* result, std::vector<std::vector<std::uint32_t>>& segments,
                        std::vector<std::uint32_t>& cutEdges, SYSTEM::callBack* progress, bool accurate)
{
    if (!model || !result || !controlPointsOnLiveFaces(model->getEditMesh(), polyline))
        return false;
    const std::vector<polylineDescriptor::polylineControlPoint>& points = polyline.controlPoints;
    const std::size_t n = points.size();
    editMeshNode local;
    editMeshNode* traced = model;
    std::vector<std::uint32_t> vertices;
    if (accurate)
    {
        copyDrawnMesh(*model, local.getEditMesh());
        engine.addPolylineVertsToMesh(&local, polyline, vertices);
        traced = &local;
    }
    cadEngine::geodesicInfo info;
    info.algorithmType = accurate ? MESH::ALGO::PATH::GEODESIC_EXACT : MESH::ALGO::PATH::GEODESIC_DIJKSTRA;
    report(progress, 16);
    engine.initGeodesicInfo(traced, info);
    engine.initGeodesicAlgo(info);
    report(progress, 25);
    if (!accurate)
        for (const polylineDescriptor::polylineControlPoint& point : points)
            vertices.push_back(model->getEditMesh().getNearestVert(point.position, point.face));

    const float step = float(55 / int(n + 1));
    float done = 0;
    std::vector<std::vector<cadEngine::geodesicVert>> paths(n), simplified(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const int before = int(done);
        done += step;
        if (int(done) > before)
            report(progress, int(done) + 25);
        engine.computeGeodesicPath(info, traced, vertices[i], vertices[(i + 1) % n], paths[i]);
    }
    // A segment without a path (its ends on separate pieces, or a point the insertion lost) is a gap
    // in the cut, and a flood fill over the result would cross it.
    for (const std::vector<cadEngine::geodesicVert>& path : paths)
        if (path.empty())
            return false;
    for (std::size_t i = 0; i < n; ++i)
        engine.simplifyGeodesicPath(paths[i], simplified[i]);
    report(progress, int(done) + 27);

    editMesh& out = result->getEditMesh();
    if (traced == model)
        copyDrawnMesh(*model, out);
    else
        out.clone(traced->getEditMesh());
    if (accurate)
        engine.splitMeshAccurate(result, simplified, segments);
    else
        engine.splitMesh(result, simplified, segments);
    // Paths run from their target back to their source.
    for (std::vector<std::uint32_t>& list : segments)
        std::reverse(list.begin(), list.end());
    report(progress, int(done) + 30);

    out.computeEdges(false);
    out.computeVE(true);
    out.computeVABBTree(40);
    out.deselectAllEdges();
    for (std::size_t j = 0; j < segments.size(); ++j)
    {
        const std::vector<std::uint32_t>& list = segments[j];
        const std::vector<std::uint32_t>& next = segments[(j + 1) % segments.size()];
        if (!list.empty() && !next.empty())
            selectJoiningEdge(out, list.back(), next.front());
        for (std::size_t l = 0; l < list.size(); ++l)
            selectJoiningEdge(out, list[l], list[(l + 1) % list.size()]);
    }
    for (unsigned e = 0; e < out.en(); ++e)
        if (!out.isEdgeDeleted(e) && out.isEdgeSelected(e))
            cutEdges.push_back(e);
    report(progress, int(done) + 39);
    return true;
}

} // namespace

bool cadEngine::splitMeshAlongPolyline(editMeshNode* model, const polylineDescriptor& polyline, editMeshNode* result,
                                       std::vector<std::vector<std::uint32_t>>& segments,
                                       std::vector<std::uint32_t>& cutEdges, SYSTEM::callBack* progress) const
{
    return splitAlongPolyline(*this, model, polyline, result, segments, cutEdges, progress, false);
}

bool cadEngine::splitMeshAlongPolylineAccurate(editMeshNode* model, const polylineDescriptor& polyline,
                                               editMeshNode* result, std::vector<std::vector<std::uint32_t>>& segments,
                                               std::vector<std::uint32_t>& cutEdges, SYSTEM::callBack* progress) const
{
    return splitAlongPolyline(*this, model, polyline, result, segments, cutEdges, progress, true);
}

void cadEngine::splitMesh(editMeshNode* node, const std::vector<std::vector<geodesicVert>>& paths,
                          std::vector<std::vector<std::uint32_t>>& lists) const
{
    if (node)
        splitPathEdges(node->getEditMesh(), paths, lists);
}

void splitPathEdges(editMesh& mesh, const std::vector<std::vector<cadEngine::geodesicVert>>& paths,
                    std::vector<std::vector<std::uint32_t>>& lists)
{
    using geodesicVert = cadEngine::geodesicVert;
    lists.assign(paths.size(), {});
    // Per edge, the (path, point) pairs lying on it.
    std::map<unsigned, std::vector<std::pair<std::size_t, std::size_t>>> onEdge;
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        lists[i].assign(paths[i].size(), NONE);
        for (std::size_t k = 0; k < paths[i].size(); ++k)
        {
            const geodesicVert& point = paths[i][k];
            if (point.kind == 0)
                lists[i][k] = point.index;
            else if (point.kind == 2)
                onEdge[point.index].emplace_back(i, k);
        }
    }
    std::vector<std::pair<float, std::pair<std::size_t, std::size_t>>> order;
    for (const auto& entry : onEdge)
    {
        const unsigned e = entry.first;
        if (e >= mesh.en())
            continue;
        order.clear();
        for (const auto& pair : entry.second)
            order.emplace_back((paths[pair.first][pair.second].position - mesh.vPos(mesh.E2V(e, 0))).squaredLength(),
                               pair);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // The edge keeps the half from its first vertex, so each split falls on the part still to divide.
        for (const auto& item : order)
        {
            const unsigned w = mesh.vn();
            if (mesh.splitEdge(e) >= mesh.vn())
                break;
            mesh.vPos(w) = paths[item.second.first][item.second.second].position;
            lists[item.second.first][item.second.second] = w;
        }
    }
}

void cadEngine::splitMeshAccurate(editMeshNode* node, const std::vector<std::vector<geodesicVert>>& paths,
                                  std::vector<std::vector<std::uint32_t>>& lists) const
{
    if (!node)
        return;
    splitMesh(node, paths, lists);
    for (std::size_t i = 0; i < paths.size(); ++i)
        splitMeshFaces(node, paths[i], lists[i]);
}

void cadEngine::splitMeshFaces(editMeshNode* node, const std::vector<geodesicVert>& path,
                               const std::vector<std::uint32_t>& list) const
{
    if (!node || list.size() != path.size())
        return;
    editMesh& mesh = node->getEditMesh();
    const std::size_t n = path.size();
    std::vector<std::uint32_t> aroundU, aroundW, shared;
    for (int kind : {2, 0})
        for (std::size_t i = 0; n > 1 && i < n; ++i)
        {
            if (path[i].kind != kind)
                continue;
            const std::uint32_t u = list[i], w = list[(i + 1) % n];
            if (u >= mesh.vn() || w >= mesh.vn() || mesh.findSharedEdgeFromVertices(u, w) < mesh.en())
                continue;
            aroundU.clear();
            aroundW.clear();
            shared.clear();
            getVertFaceStar(node, u, aroundU);
            getVertFaceStar(node, w, aroundW);
            std::sort(aroundU.begin(), aroundU.end());
            std::sort(aroundW.begin(), aroundW.end());
            std::set_intersection(aroundU.begin(), aroundU.end(), aroundW.begin(), aroundW.end(),
                                  std::back_inserter(shared));
            if (!shared.empty())
                mesh.splitFace(shared.front(), u, w);
        }
    mesh.checkMeshState();
}

void cadEngine::getVertFaceStar(editMeshNode* node, std::uint32_t v, std::vector<std::uint32_t>& faces) const
{
    if (!node || v >= node->getEditMesh().vn())
        return;
    editMesh& mesh = node->getEditMesh();
    mesh.checkMeshState();
    const std::size_t first = faces.size();
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        for (unsigned j = 0; e < mesh.en() && j < mesh.E2FNUM(e); ++j)
        {
            const unsigned f = mesh.E2F(e, j).faceId();
            if (f >= mesh.fn() || mesh.getFaceFlag(f, editMesh::FACE_MARK))
                continue;
            mesh.setFaceFlag(f, editMesh::FACE_MARK);
            faces.push_back(f);
        }
    }
    for (std::size_t k = first; k < faces.size(); ++k)
        mesh.unsetFaceFlag(faces[k], editMesh::FACE_MARK);
}

void cadEngine::addPolylineVertsToMesh(editMeshNode* node, const polylineDescriptor& polyline,
                                       std::vector<std::uint32_t>& vertices) const
{
    if (!node)
        return;
    editMesh& mesh = node->getEditMesh();
    std::vector<point3<float>> positions;
    std::vector<unsigned> faces;
    for (const polylineDescriptor::polylineControlPoint& point : polyline.controlPoints)
    {
        positions.push_back(point.position);
        faces.push_back(point.face);
    }
    std::vector<std::uint32_t> inserted, newFaces, replaced;
    bool rebuilt = false;
    for (std::size_t p = 0; p < positions.size(); ++p)
    {
        newFaces.clear();
        std::uint8_t placement = POINT_SNAPPED;
        const unsigned before = faces[p], firstNew = mesh.fn();
        if (rebuilt)
            facesOnAndAcross(mesh, before, replaced);
        inserted.push_back(insertPointInFace(mesh, positions[p], before, newFaces, INSERTION_TOLERANCE, placement));
        mesh.checkMeshState();
        if (newFaces.empty())
            continue;
        // Later insertions look up the sides of the faces just made: one rebuild, then the edges
        // follow the replaced and the new faces.
        if (!rebuilt)
        {
            mesh.computeEVEF();
            mesh.computeVE(true);
            rebuilt = true;
        }
        else
        {
            for (unsigned g : replaced)
                if (mesh.isFaceDeleted(g))
                    mesh.deleteFaceUpdatingEdges(g);
            mesh.addEdgesOfFaces(firstNew);
        }
        for (std::size_t q = p + 1; q < positions.size(); ++q)
            if (faces[q] < mesh.fn() && (faces[q] == before || mesh.isFaceDeleted(faces[q])))
                rehome(mesh, newFaces, positions[q], faces[q]);
    }
    mesh.triangulate();
    vertices = inserted;
}

} // namespace CADENGINE
} // namespace RIR
