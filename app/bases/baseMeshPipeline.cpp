#include "app/bases/baseMeshPipeline.h"

#include "app/bases/baseMeshUtilities.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/meshnode/editMeshNode.h"

#include <iostream>
#include <string>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
namespace UTILS = MESH::EDITING::UTILS;

namespace
{

const float HULL_CLEARANCE = 1.15f;
const float GROWTH_STEP = 1.02f;
const int MAX_GROWTH_ROUNDS = 100;
// The smoothing weight is 0.33 on purpose: the outline shrinks a little, as the rim was tuned with.
const float SMOOTHING_WEIGHT = 0.33f;
const float PUSH_OUT = 5.0f;

point3<float> flat(const point3<float>& p)
{
    return point3<float>(p.x, p.y, 0.0f);
}

point3<float> mean(const std::vector<point3<float>>& points)
{
    point3<float> sum(0, 0, 0);
    for (const point3<float>& p : points)
        sum += p;
    return points.empty() ? sum : sum * (1.0f / float(points.size()));
}

// Scales the points inside the hull by the growth step about centre; false when none was inside.
bool growInsidePoints(std::vector<point3<float>>& points, const std::vector<point3<float>>& hull,
                      const point3<float>& centre)
{
    const UTILS::polygonBands bands(hull);
    std::vector<bool> inside(points.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < points.size(); ++i)
        any |= (inside[i] = bands.pointInPolygon2(points[i]) != 0);
    for (std::size_t i = 0; any && i < points.size(); ++i)
        if (inside[i])
            points[i] = centre + (points[i] - centre) * GROWTH_STEP;
    return any;
}

// One cyclic pass: each point becomes the weight times the sum of itself and its two neighbours.
void smoothOnce(std::vector<point3<float>>& points)
{
    const std::vector<point3<float>> before = points;
    const std::size_t n = before.size();
    for (std::size_t i = 0; i < n; ++i)
        points[i] = (before[(i + n - 1) % n] + before[i] + before[(i + 1) % n]) * SMOOTHING_WEIGHT;
}

// Deletes the ring faces among the live faces around each vertex; returns how many.
unsigned deleteRingFacesAround(editMesh& mesh, const std::vector<unsigned>& vertices, unsigned firstRing)
{
    unsigned deleted = 0;
    std::vector<unsigned> star;
    for (unsigned v : vertices)
    {
        star.clear();
        mesh.getFaceStar(v, star);
        for (unsigned f : star)
            if (f >= firstRing && !mesh.isFaceDeleted(f))
            {
                mesh.deleteFace(f);
                ++deleted;
            }
    }
    return deleted;
}

} // namespace

bool copyThroughObjText(const editMeshNode& shape, editMeshNode& copy)
{
    std::string text;
    shape.getEditMesh().saveMeshToObjString(text);
    editMesh read;
    if (!read.loadMeshFromObjString(text))
        return false;
    copy.getEditMesh() = std::move(read);
    return true;
}

void clearanceHull(const std::vector<point3<float>>& inner, std::vector<point3<float>>& hull)
{
    std::vector<unsigned> order;
    orderedJarvisConvexHull2D(inner, order);
    std::vector<point3<float>> points;
    for (unsigned i : order)
        points.push_back(flat(inner[i]));
    const point3<float> centre = mean(points);
    for (point3<float>& p : points)
        p = centre + (p - centre) * HULL_CLEARANCE;
    hull.swap(points);
}

void outerRingOutline(const std::vector<point3<float>>& rim, const std::vector<point3<float>>& hull,
                      std::vector<point3<float>>& outer)
{
    outerRingOutline(rim, hull, outer, std::cout);
}

void outerRingOutline(const std::vector<point3<float>>& rim, const std::vector<point3<float>>& hull,
                      std::vector<point3<float>>& outer, std::ostream& trace)
{
    std::vector<point3<float>> points;
    for (const point3<float>& p : rim)
        points.push_back(flat(p));
    const point3<float> centre = mean(points);
    std::vector<point3<float>> directions;
    for (const point3<float>& p : points)
        directions.push_back((p - centre).normalize());
    for (int round = 0; round < MAX_GROWTH_ROUNDS && growInsidePoints(points, hull, centre); ++round)
    {
    }
    smoothOnce(points);
    trace << "smooth" << std::endl;
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] += directions[i] * PUSH_OUT;
    outer.swap(points);
}

void cleanWeld(editMesh& merged, unsigned firstRing, std::vector<unsigned>& oldToNew)
{
    // The edges come in current; a rebuild with no face deleted since would give them again.
    std::vector<unsigned> nonManifold;
    UTILS::isMeshManifold(merged, nonManifold);
    unsigned deleted = 0;
    for (unsigned e : nonManifold)
        for (unsigned k = 0; k < merged.E2FNUM(e); ++k)
        {
            const unsigned f = merged.E2F(e, k).faceId();
            if (f >= firstRing && f < merged.fn() && !merged.isFaceDeleted(f))
            {
                merged.deleteFace(f);
                ++deleted;
            }
        }
    if (deleted > 0)
        rebuildEdgesAfresh(merged);
    std::vector<unsigned> singular;
    UTILS::getSingularVert(merged, singular);
    if (deleteRingFacesAround(merged, singular, firstRing) > 0)
        rebuildEdgesAfresh(merged);
    merged.checkMeshState();
    merged.removeUnreferencedVertices(false, oldToNew);
    merged.deselectAllFaces();
    rebuildEdgesAfresh(merged);
}

} // namespace ORTHOENGINE
} // namespace RIR
