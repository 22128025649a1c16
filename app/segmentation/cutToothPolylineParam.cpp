#include "app/segmentation/cutToothPolylineParam.h"

#include "engine/algo/curvature.h"
#include "engine/algo/dijkstra.h"
#include "engine/algo/meshCutting.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/intersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <list>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::PARTITIONING::dijkstra;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using TOOTH_PATH::editMeshNode;
using TOOTH_PATH::point3;

namespace
{

// The region is decimated to this many faces so that every later step runs on a bounded mesh.
const unsigned REGION_FACES = 10000;
// A concave region vertex is a candidate when the concave subset kept a vertex this close to it.
const float SUBSET_MATCH_DISTANCE = 0.01f;
// At most this many refinement passes that insert something.
const unsigned MAX_INSERTING_PASSES = 16;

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

// -1 when outside, else the squared distance of p from the cylinder's axis.
float cylinderTest(const TOOTH_PATH::segmentCylinder& c, const point3& p)
{
    return RIR::MATH::intersection<float>::point3Cylinder(c.axisStart.x, c.axisStart.y, c.axisStart.z,
                                                          c.axisEnd.x, c.axisEnd.y, c.axisEnd.z,
                                                          c.squaredLength, c.squaredRadius, p.x, p.y, p.z);
}

TOOTH_PATH::segmentCylinder cylinder(const point3& start, const point3& end, float radius)
{
    TOOTH_PATH::segmentCylinder c;
    c.axisStart = start;
    c.axisEnd = end;
    c.length = distance(start, end);
    c.squaredLength = c.length * c.length;
    c.radius = radius;
    c.squaredRadius = radius * radius;
    return c;
}

// For each endpoint, the index of the candidate at exactly its position; -1 for none. A later equal
// candidate overrides an earlier one.
std::vector<int> endpointCandidates(const std::vector<point3>& endpoints,
                                    const std::vector<point3>& positions)
{
    std::vector<int> index(endpoints.size(), -1);
    for (std::size_t c = 0; c < positions.size(); ++c)
        for (std::size_t e = 0; e < endpoints.size(); ++e)
            if (positions[c] == endpoints[e])
            {
                index[e] = int(c);
                break;
            }
    return index;
}

// The candidate indices of the shortest graph path from source to target, source first; only the
// target when it cannot be reached.
std::vector<int> shortestCandidatePath(editMeshNode& graph, int source, int target)
{
    dijkstra search;
    search.makeAdjacencyMapFromEdgeMesh(graph);
    graph.clear();
    search.computePathsFrom(source);
    std::list<int> backwards;
    search.getShortestPathTo(target, backwards);
    return std::vector<int>(backwards.rbegin(), backwards.rend());
}

// Refinement passes until one inserts nothing, at most MAX_INSERTING_PASSES of them taken.
std::vector<std::uint32_t> refinedPath(const std::vector<point3>& positions, std::vector<std::uint32_t> path,
                                       const cutToothPolylineParam& param)
{
    std::vector<std::uint32_t> refined;
    unsigned n = TOOTH_PATH::refinePathThroughCandidates(
        positions, path, refined, false, param.minSplitLength, param.insertRadius, param.endClearance);
    for (unsigned pass = 0; n > path.size() && pass < MAX_INSERTING_PASSES; ++pass)
    {
        path = refined;
        n = TOOTH_PATH::refinePathThroughCandidates(positions, path, refined, false, param.minSplitLength,
                                                    param.insertRadius, param.endClearance);
    }
    return path;
}

// The candidates of path joined by shortest edge paths of the region, simplified, appended to out.
void appendGeodesicPath(cutToothPolylineParam& param, const std::vector<point3>& positions,
                        const std::vector<std::uint32_t>& path, std::vector<point3>& out)
{
    polylineDescriptor line;
    line.meshes.push_back(&param.region);
    for (std::uint32_t c : path)
        line.controlPoints.emplace_back(positions[c], 0u, 0u);
    line.updateControlPoint();
    dijkstra edges;
    edges.makeAdjacencyMapFromEdgeMesh(param.region);
    std::vector<unsigned> vertices, segmentStart, vertexToControlPoint;
    line.computeGeodesicGraph(&param.region, edges, vertices, segmentStart, vertexToControlPoint, false);
    line.controlPoints.clear();
    for (unsigned v : vertices)
        line.controlPoints.emplace_back(param.region.vPos(v), 0u, 0u);
    line.simplify(param.simplifyTolerance);
    for (const polylineDescriptor::polylineControlPoint& cp : line.controlPoints)
        out.push_back(cp.position);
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
    editMeshNode subset;
    TOOTH_PATH::extractConcaveSubset(param.region, subset, param.curvature, param);
    std::vector<point3> positions;
    std::vector<float> values;
    TOOTH_PATH::collectPathCandidates(param.region, subset, endpoints, param.curvature, positions, values,
                                      param);

    // Two clicks snapped to one vertex leave no second endpoint: no path between them.
    std::vector<int> candidatePath;
    if (endpoints.size() >= 2)
    {
        const std::vector<int> ends = endpointCandidates(endpoints, positions);
        editMeshNode graph;
        TOOTH_PATH::buildProximityGraph(positions, param.linkRadius, param.nearestLinkRadius, graph);
        TOOTH_PATH::removeDanglingEdges(graph);
        candidatePath = shortestCandidatePath(graph, ends[0], ends[1]);
    }
    if (candidatePath.empty() ||
        std::any_of(candidatePath.begin(), candidatePath.end(), [](int c) { return c < 0; }))
    {
        path.push_back(from);
        path.push_back(to);
        return;
    }
    const std::vector<std::uint32_t> refined =
        refinedPath(positions, std::vector<std::uint32_t>(candidatePath.begin(), candidatePath.end()), param);
    path.clear();
    appendGeodesicPath(param, positions, refined, path);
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

void extractConcaveSubset(editMeshNode& region, editMeshNode& target, const std::vector<float>& curvature,
                          const cutToothPolylineParam& param)
{
    clearSelections(region);
    editMesh& m = region.getEditMesh();
    const unsigned valued = std::min(region.vn(), unsigned(curvature.size()));
    for (unsigned v = 0; v < valued; ++v)
        if (curvature[v] < param.curvatureThreshold)
            m.selectVert(v);
    // Chosen by the vertex selection above before any face is flagged: flagging a face selects its
    // corners too.
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f) && m.F2VNUM(f) >= 3 &&
            (m.isVertSelected(m.F2V(f, 0)) || m.isVertSelected(m.F2V(f, 1)) || m.isVertSelected(m.F2V(f, 2))))
            faces.push_back(f);
    for (unsigned f : faces)
        m.selectFace(f);
    target.clear();
    RIR::MESH::ALGO::computeSubset(&region, faces, &target);
    editMesh& s = target.getEditMesh();
    s.computeEdges(false);
    s.computeVE(true);
    target.removeIsolatePiecesArea(param.minPieceArea);
    target.removeUnReferenceVertex();
}

void collectPathCandidates(editMeshNode& region, editMeshNode& subset, std::vector<point3>& endpoints,
                           const std::vector<float>& curvature, std::vector<point3>& positions,
                           std::vector<float>& values, const cutToothPolylineParam& param)
{
    positions.clear();
    values.clear();
    const unsigned valued = std::min(region.vn(), unsigned(curvature.size()));
    for (unsigned v = 0; v < valued; ++v)
    {
        const float value = curvature[v];
        bool candidate = value == SNAPPED_VERTEX_MARK;
        if (!candidate && value < param.curvatureThreshold)
        {
            float away = 0;
            point3 near;
            unsigned vertex = 0;
            candidate = subset.getClosestVertex(region.vPos(v), SUBSET_MATCH_DISTANCE, away, near, vertex);
        }
        if (candidate)
        {
            positions.push_back(region.vPos(v));
            values.push_back(value);
        }
    }
    while (removeConsecutiveDuplicatePoints(endpoints) > 0)
    {
    }
    unsigned i = 0, j = 0;
    std::vector<point3> mergedPositions;
    std::vector<float> mergedValues;
    while (hasClosePointPair(positions, values, SNAPPED_VERTEX_MARK, param.mergeDistance, i, j))
    {
        mergePointPair(i, j, positions, values, mergedPositions, mergedValues);
        positions.swap(mergedPositions);
        values.swap(mergedValues);
    }
}

unsigned removeConsecutiveDuplicatePoints(std::vector<point3>& points)
{
    const std::size_t before = points.size();
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return unsigned(before - points.size());
}

bool hasClosePointPair(const std::vector<point3>& positions, const std::vector<float>& values, float mark,
                       float limit, unsigned& i, unsigned& j)
{
    const unsigned n = unsigned(positions.size());
    for (unsigned a = 0; a < n; ++a)
        for (unsigned b = a + 1; b < n; ++b)
            if (!(values[a] == mark && values[b] == mark) && distance(positions[a], positions[b]) <= limit)
            {
                i = a;
                j = b;
                return true;
            }
    return false;
}

void mergePointPair(unsigned i, unsigned j, const std::vector<point3>& positions,
                    const std::vector<float>& values, std::vector<point3>& outPositions,
                    std::vector<float>& outValues)
{
    outPositions.clear();
    outValues.clear();
    outPositions.reserve(positions.size() - 1);
    outValues.reserve(values.size() - 1);
    for (unsigned k = 0; k < positions.size(); ++k)
        if (k != i && k != j)
        {
            outPositions.push_back(positions[k]);
            outValues.push_back(values[k]);
        }
    const unsigned kept = values[i] > values[j] ? j : i;
    outPositions.push_back(positions[kept]);
    outValues.push_back(values[kept]);
}

void buildProximityGraph(const std::vector<point3>& positions, float linkRadius, float nearestLinkRadius,
                         editMeshNode& graph)
{
    graph.clear();
    const unsigned n = unsigned(positions.size());
    graph.vertexReserve(n);
    for (const point3& p : positions)
        graph.addVertex(p);
    editMesh& m = graph.getEditMesh();
    m.allocateEdgeArray(n);
    std::vector<unsigned char> examined(std::size_t(n) * n, 0);
    for (unsigned j = 0; j < n; ++j)
    {
        float nearest = FLT_MAX;
        unsigned nearestK = j;
        for (unsigned k = 0; k < n; ++k)
        {
            if (k == j || examined[std::size_t(j) * n + k])
                continue;
            examined[std::size_t(j) * n + k] = examined[std::size_t(k) * n + j] = 1;
            const float d = distance(positions[j], positions[k]);
            if (d < nearest)
            {
                nearest = d;
                nearestK = k;
            }
            if (d <= linkRadius)
                m.addEdge(j, k);
        }
        if (nearest > linkRadius && nearest <= nearestLinkRadius)
            m.addEdge(j, nearestK);
    }
    m.computeVE(true);
    m.selectAllVertices();
    m.selectAllEdges();
}

void removeDanglingEdges(editMeshNode& graph)
{
    editMesh& m = graph.getEditMesh();
    // Whether v has a live edge other than e.
    auto hasOtherEdge = [&m](unsigned v, unsigned e)
    {
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
        {
            const unsigned other = m.V2E(v, k);
            if (other != e && !m.isEdgeDeleted(other))
                return true;
        }
        return false;
    };
    for (bool deleted = true; deleted;)
    {
        deleted = false;
        for (unsigned e = 0; e < m.en(); ++e)
            if (!m.isEdgeDeleted(e) && (!hasOtherEdge(m.E2V(e, 0), e) || !hasOtherEdge(m.E2V(e, 1), e)))
            {
                m.deleteEdge(e);
                deleted = true;
            }
    }
}

unsigned refinePathThroughCandidates(const std::vector<point3>& positions,
                                     const std::vector<std::uint32_t>& path, std::vector<std::uint32_t>& out,
                                     bool closed, float minSplitLength, float insertRadius,
                                     float endClearance)
{
    const std::size_t count = path.empty() ? 0 : closed ? path.size() : path.size() - 1;
    std::vector<bool> onPath(positions.size(), false);
    std::vector<pathSegment> segments(count);
    for (std::size_t s = 0; s < count; ++s)
    {
        pathSegment& segment = segments[s];
        segment.from = path[s];
        segment.to = path[(s + 1) % path.size()];
        onPath[segment.from] = true;
        const point3 &start = positions[segment.from], &end = positions[segment.to];
        const float length = distance(start, end);
        const point3 u = length > 0 ? (end - start) / length : point3(0, 0, 0);
        segment.inner = cylinder(start + u * endClearance, end - u * endClearance, insertRadius);
        segment.full = cylinder(start, end, insertRadius);
        segment.bestValue = FLT_MAX;
    }
    // Whether p lies in the full cylinder of a segment other than s.
    auto inOtherSegment = [&segments](std::size_t s, const point3& p)
    {
        for (std::size_t t = 0; t < segments.size(); ++t)
            if (t != s && cylinderTest(segments[t].full, p) >= 0)
                return true;
        return false;
    };
    for (std::uint32_t i = 0; i < positions.size(); ++i)
    {
        if (onPath[i])
            continue;
        const point3& c = positions[i];
        float best = FLT_MAX;
        std::size_t bestSegment = 0;
        for (std::size_t s = 0; s < count; ++s)
        {
            const pathSegment& segment = segments[s];
            if (segment.full.length < minSplitLength)
                continue;
            const float d1 = distance(c, positions[segment.from]), d2 = distance(c, positions[segment.to]);
            const float h = cylinderTest(segment.inner, c);
            if (h > 0 && h < best && d1 > endClearance && d2 > endClearance && !inOtherSegment(s, c))
            {
                best = h;
                bestSegment = s;
            }
        }
        // The squared distance is compared with the radius itself.
        if (count > 0 && best < insertRadius && best < segments[bestSegment].bestValue)
        {
            segments[bestSegment].bestCandidate = i;
            segments[bestSegment].bestValue = best;
        }
    }
    out.clear();
    for (const pathSegment& segment : segments)
    {
        if (out.empty() || out.back() != segment.from)
            out.push_back(segment.from);
        if (segment.bestCandidate != pathSegment::NO_CANDIDATE)
            out.push_back(segment.bestCandidate);
        out.push_back(segment.to);
    }
    if (out.size() > 2 && out.back() == out.front())
        out.pop_back();
    return unsigned(out.size());
}

} // namespace TOOTH_PATH
