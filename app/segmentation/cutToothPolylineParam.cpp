#include "app/segmentation/cutToothPolylineParam.h"

#include "engine/algo/curvature.h"
#include "engine/editing/modifiers/polylineDescriptor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using TOOTH_PATH::editMeshNode;
using TOOTH_PATH::point3;

namespace
{

// The region is decimated to this many faces so that every later step runs on a bounded mesh.
const unsigned REGION_FACES = 10000;
// A snapped click is found again at its vertex within this.
const float SNAPPED_MATCH_DISTANCE = 0.01f;
// A vertex's factor is exp(convexity), the convexity (its neighbourhood's mean curvature over the
// threshold's size, 0 where concave) at most this: a crease or a flat stretch costs its length, a cusp
// or a ridge up to twenty times it.
const float MAX_CONVEXITY = 3.0f;
// With an occlusal direction: each millimetre higher than both clicks, beyond this slack (a scan's
// noise, a crease that rises a little between the clicks), adds this much to the factor.
const float HEIGHT_SLACK = 0.2f, HEIGHT_COST = 10.0f;
// The path keeps to the vertices whose distances over the region's edges from both clicks add up to at
// most the shortest such distance between the clicks times a stretch, plus a margin: a cheap crease
// never leads it round a crown to the next click. The shortest edge path always lies within.
const float CORRIDOR_STRETCH = 1.5f, CORRIDOR_MARGIN = 1.0f;

float distance(const point3& a, const point3& b)
{
    const point3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void clearSelections(editMeshNode& node)
{
    editMesh& m = node.getEditMesh();
    m.deselectAllFaces();
    m.deselectAllEdges();
    m.deselectAllVertices();
}

// The region vertex at exactly p (a snapped endpoint); false when there is none.
bool vertexAt(editMeshNode& region, const point3& p, unsigned& vertex)
{
    float away = 0;
    point3 closest;
    return region.getClosestVertex(p, SNAPPED_MATCH_DISTANCE, away, closest, vertex) && region.vPos(vertex) == p;
}

// The path's vertices as points, simplified within the tolerance, appended to out.
void appendSimplified(cutToothPolylineParam& param, const std::vector<unsigned>& vertices, std::vector<point3>& out)
{
    polylineDescriptor line;
    line.meshes.push_back(&param.region);
    for (unsigned v : vertices)
        line.controlPoints.emplace_back(param.region.vPos(v), 0u, 0u);
    line.simplify(param.simplifyTolerance);
    for (const polylineDescriptor::polylineControlPoint& cp : line.controlPoints)
        out.push_back(cp.position);
}

// The cheapest costs from a source over the region's edges (an edge costs its length times the mean of its
// ends' factors; a vertex of infinite factor is never entered) and the vertex each is reached from.
struct edgeSearch
{
    static constexpr unsigned NONE = std::numeric_limits<unsigned>::max();
    std::vector<float> reached;
    std::vector<unsigned> previous;
};

// Spreads from source until stop is final (NONE: over everything the source reaches).
void spread(const editMeshNode& region, const std::vector<float>& cost, unsigned source, unsigned stop,
            edgeSearch& search)
{
    const editMesh& m = region.getEditMesh();
    const unsigned n = region.vn();
    search.reached.assign(n, std::numeric_limits<float>::infinity());
    search.previous.assign(n, edgeSearch::NONE);
    if (source >= n || cost.size() < n)
        return;
    using entry = std::pair<float, unsigned>;
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> front;
    search.reached[source] = 0;
    front.push({0.0f, source});
    while (!front.empty())
    {
        const entry e = front.top();
        front.pop();
        const unsigned v = e.second;
        if (e.first > search.reached[v])
            continue;
        if (v == stop)
            break;
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
        {
            const unsigned edge = m.V2E(v, k);
            if (m.isEdgeDeleted(edge))
                continue;
            const unsigned w = m.E2V(edge, 0) == v ? m.E2V(edge, 1) : m.E2V(edge, 0);
            const float through = e.first + distance(m.vPos(v), m.vPos(w)) * 0.5f * (cost[v] + cost[w]);
            if (through < search.reached[w])
            {
                search.reached[w] = through;
                search.previous[w] = v;
                front.push({through, w});
            }
        }
    }
}

} // namespace

cutToothPolylineParam::cutToothPolylineParam() = default;

void cutToothPolylineParam::setRegion(editMeshNode& arch, const RIR::MATH::sphere3<float>& sphere)
{
    region.clear();
    curvature.clear();
    TOOTH_PATH::selectFacesInSphere(arch, region, sphere);
    if (region.fn() > 0)
        TOOTH_PATH::computeMeanCurvature(region, curvature);
}

void computeToothPath(cutToothPolylineParam& param, const point3& from, const point3& to,
                      std::vector<point3>& path)
{
    std::vector<point3> endpoints{from, to};
    TOOTH_PATH::snapToLowCurvatureVertex(param.region, endpoints, param.curvature, param);
    unsigned source = 0, target = 0;
    std::vector<unsigned> vertices;
    // Two clicks snapped to one vertex leave no second endpoint: no path between them.
    if (TOOTH_PATH::removeConsecutiveDuplicatePoints(endpoints) == 0 && endpoints.size() == 2 &&
        param.curvature.size() == param.region.vn() && vertexAt(param.region, endpoints[0], source) &&
        vertexAt(param.region, endpoints[1], target))
    {
        const float reference = std::max(endpoints[0] * param.occlusal, endpoints[1] * param.occlusal);
        std::vector<float> cost = TOOTH_PATH::vertexCosts(param.region, param.curvature, param, reference);
        const std::vector<float> flat(param.region.vn(), 1.0f);
        const std::vector<float> fromSource = TOOTH_PATH::edgeDistances(param.region, flat, source),
                                 fromTarget = TOOTH_PATH::edgeDistances(param.region, flat, target);
        const float reach = fromSource[target] * CORRIDOR_STRETCH + CORRIDOR_MARGIN;
        for (unsigned v = 0; v < param.region.vn(); ++v)
            if (!(fromSource[v] + fromTarget[v] <= reach))
                cost[v] = std::numeric_limits<float>::infinity();
        vertices = TOOTH_PATH::cheapestEdgePath(param.region, cost, source, target);
    }
    path.clear();
    if (vertices.size() >= 2)
        appendSimplified(param, vertices, path);
    if (path.size() < 2)
    {
        path.clear();
        path.push_back(from);
        path.push_back(to);
    }
}

namespace TOOTH_PATH
{

void selectFacesInSphere(editMeshNode& source, editMeshNode& target, const RIR::MATH::sphere3<float>& sphere)
{
    clearSelections(source);
    source.selectFacesWithSphere(sphere, false);
    const editMesh& m = source.getEditMesh();
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (m.isFaceSelected(f))
            faces.push_back(f);
    target.clear();
    target.getEditMesh().subset(m, faces);
    target.decimate(REGION_FACES, nullptr);
    clearSelections(source);
}

void computeMeanCurvature(editMeshNode& node, std::vector<float>& curvature)
{
    node.computeVertexFaceNormalizedNormals(true);
    RIR::MESH::ALGO::SURFACE::curvatureDescriptor principal;
    RIR::MESH::ALGO::computeCurvature(node, principal, nullptr);
    editMesh& m = node.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    curvature.resize(node.vn());
    for (unsigned v = 0; v < node.vn(); ++v)
        curvature[v] = (principal.principalCurvature1[v] + principal.principalCurvature2[v]) * 0.5f;
}

void snapToLowCurvatureVertex(editMeshNode& region, std::vector<point3>& points,
                              std::vector<float>& curvature, const cutToothPolylineParam& param)
{
    const editMesh& m = region.getEditMesh();
    const unsigned valued = std::min(region.vn(), unsigned(curvature.size()));
    for (point3& p : points)
    {
        clearSelections(region);
        region.selectFacesWithSphere(RIR::MATH::sphere3<float>(p, param.snapRadius), false);
        unsigned lowest = 0;
        bool found = false;
        for (unsigned v = 0; v < valued; ++v)
            if (m.isVertSelected(v) && (!found || curvature[v] < curvature[lowest]))
            {
                lowest = v;
                found = true;
            }
        if (found && curvature[lowest] <= param.curvatureThreshold)
        {
            p = region.vPos(lowest);
            curvature[lowest] = SNAPPED_VERTEX_MARK;
            continue;
        }
        float away = 0;
        point3 closest;
        unsigned vertex = 0;
        if (region.getClosestVertex(p, FLT_MAX, away, closest, vertex))
        {
            p = region.vPos(vertex);
            if (vertex < curvature.size())
                curvature[vertex] = SNAPPED_VERTEX_MARK;
        }
    }
}

unsigned removeConsecutiveDuplicatePoints(std::vector<point3>& points)
{
    const std::size_t before = points.size();
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return unsigned(before - points.size());
}

std::vector<float> vertexCosts(const editMeshNode& region, const std::vector<float>& curvature,
                               const cutToothPolylineParam& param, float reference)
{
    const editMesh& m = region.getEditMesh();
    const unsigned n = region.vn();
    const float scale = std::fabs(param.curvatureThreshold) > 0 ? std::fabs(param.curvatureThreshold) : 1.0f;
    const bool directed = param.occlusal * param.occlusal > 0;
    std::vector<float> cost(n, 1.0f);
    for (unsigned v = 0; v < n; ++v)
    {
        // The neighbourhood's mean: a scan's noise does not make a flat stretch a ridge.
        float sum = 0;
        unsigned count = 0;
        auto add = [&](unsigned w)
        {
            if (w < curvature.size() && curvature[w] != SNAPPED_VERTEX_MARK)
            {
                sum += curvature[w];
                ++count;
            }
        };
        add(v);
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
        {
            const unsigned e = m.V2E(v, k);
            add(m.E2V(e, 0) == v ? m.E2V(e, 1) : m.E2V(e, 0));
        }
        const float convexity = count > 0 ? std::max(0.0f, sum / float(count)) / scale : 0.0f;
        cost[v] = std::exp(std::min(convexity, MAX_CONVEXITY));
        if (directed)
            cost[v] *= 1.0f + HEIGHT_COST * std::max(0.0f, region.vPos(v) * param.occlusal - reference - HEIGHT_SLACK);
    }
    return cost;
}

std::vector<float> edgeDistances(const editMeshNode& region, const std::vector<float>& cost, unsigned source)
{
    edgeSearch search;
    spread(region, cost, source, std::numeric_limits<unsigned>::max(), search);
    return search.reached;
}

std::vector<unsigned> cheapestEdgePath(const editMeshNode& region, const std::vector<float>& cost, unsigned source,
                                       unsigned target)
{
    if (target >= region.vn())
        return {};
    edgeSearch search;
    spread(region, cost, source, target, search);
    if (source >= region.vn() || !std::isfinite(search.reached[target]))
        return {};
    std::vector<unsigned> path;
    for (unsigned v = target; v != edgeSearch::NONE; v = search.previous[v])
        path.push_back(v);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace TOOTH_PATH
