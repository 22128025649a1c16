#include "engine/editing/modifiers/polylineDescriptor.h"

#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/editing/modifiers/splineInterpolator.h"
#include "engine/geometry/distance.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/segment3.h"
#include "engine/mesh/meshInterface.h"
#include "engine/spatial/spatialIndexingInterface.h"
#include "engine/system/workPieces.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{
using P3 = MATH::point3<float>;
constexpr float FAR_AWAY = std::numeric_limits<float>::max();
// The points one task snaps onto the surface, and the least points times faces of their meshes (a query
// scans leaves of a sixteenth of the faces) for which the snaps are shared out between threads.
constexpr std::size_t SNAPS_PER_TASK = 2;
constexpr double SHARED_SNAP_WORK = 2e6;
} // namespace

bool polylineDescriptor::polylineControlPoint::operator==(const polylineControlPoint& other) const
{
    return meshIndex == other.meshIndex && face == other.face && flags.getMask() == other.flags.getMask() &&
           position == other.position;
}

polylineDescriptor::polylineDescriptor() : currentControlPoint(NONE) {}

polylineDescriptor::polylineDescriptor(const polylineDescriptor& other)
    : controlPoints(other.controlPoints), meshes(other.meshes), currentControlPoint(other.currentControlPoint.cV())
{
}

polylineDescriptor& polylineDescriptor::operator=(const polylineDescriptor& other)
{
    if (this == &other)
        return *this;
    controlPoints = other.controlPoints;
    meshes = other.meshes;
    currentControlPoint = other.currentControlPoint.cV();
    return *this;
}

bool polylineDescriptor::operator==(const polylineDescriptor& other) const
{
    return meshes == other.meshes && controlPoints == other.controlPoints;
}

void polylineDescriptor::clear()
{
    controlPoints.clear();
    meshes.clear();
    currentControlPoint = NONE;
}

void polylineDescriptor::addControlPointAfter(const P3& p, unsigned face, unsigned meshIndex, unsigned i)
{
    if (i >= controlPoints.size())
        return;
    controlPoints.insert(controlPoints.begin() + i + 1, polylineControlPoint(p, face, meshIndex));
}

void polylineDescriptor::updateControlPoint()
{
    if (meshes.empty())
        return;
    // The mesh a point snaps onto; null for a point left as it is.
    auto meshOf = [this](const polylineControlPoint& cp) -> meshInterface*
    {
        meshInterface* mesh = cp.meshIndex < meshes.size() ? meshes[cp.meshIndex] : nullptr;
        return cp.face != NONE && mesh && cp.face < mesh->fn() ? mesh : nullptr;
    };
    // The face trees are built here, before the points snap at once on a few threads; a tree that cannot
    // be built is tried again for every point, as each snap tries it, on this thread alone.
    bool treesStand = true;
    double work = 0;
    for (const polylineControlPoint& cp : controlPoints)
        if (meshInterface* mesh = meshOf(cp))
        {
            work += double(mesh->fn());
            if (mesh->fn() > 0 && !mesh->hasFaceSpatial())
            {
                mesh->computeFABBTree(std::max(1u, mesh->fn() / 16));
                treesStand = treesStand && mesh->hasFaceSpatial();
            }
        }
    struct snap
    {
        bool done = false;
        unsigned found = NONE;
        float reported = FAR_AWAY;
    };
    std::vector<snap> snaps(controlPoints.size());
    auto snapPoints = [&](std::size_t begin, std::size_t end)
    {
        for (std::size_t i = begin; i < end; ++i)
        {
            polylineControlPoint& cp = controlPoints[i];
            if (cp.face == NONE)
                continue;
            meshInterface* mesh = meshOf(cp);
            P3 closest;
            snap& s = snaps[i];
            s.done = mesh && snapToSurface(*mesh, cp.position, closest, s.found, s.reported);
            if (s.done)
            {
                cp.position = closest;
                cp.face = s.found;
            }
        }
    };
    SYSTEM::forEachPiece(controlPoints.size(), SNAPS_PER_TASK, snapPoints,
                         treesStand && work >= SHARED_SNAP_WORK ? 0 : 1);
    for (std::size_t i = 0; i < controlPoints.size(); ++i)
        if (controlPoints[i].face != NONE && !snaps[i].done)
            std::cout << "updateControlPoint() FAIL i " << i << "   res " << 0 << " dist " << snaps[i].reported
                      << "  F==F_new " << (snaps[i].found == controlPoints[i].face ? 1 : 0) << std::endl;
}

bool polylineDescriptor::snapToSurface(meshInterface& mesh, const P3& p, P3& closest, unsigned& face, float& distance)
{
    if (mesh.fn() == 0)
        return false;
    if (!mesh.hasFaceSpatial())
        mesh.computeFABBTree(std::max(1u, mesh.fn() / 16));
    MATH::SPATIAL::spatialIndexingInterface<float>* tree = mesh.getFaceSpatial();
    return tree && tree->getClosestPoint(p, FAR_AWAY, distance, closest, face);
}

void polylineDescriptor::transform(const MATH::matrix4<float>& m)
{
    for (polylineControlPoint& cp : controlPoints)
        cp.position = cp.position * m;
}

MATH::axisAlignedBox3<float> polylineDescriptor::computeAxisAlignedBox3f() const
{
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (const polylineControlPoint& cp : controlPoints)
        box.add(cp.position);
    return box;
}

P3 polylineDescriptor::getBarycenter() const
{
    P3 sum(0, 0, 0);
    if (controlPoints.size() < 2)
        return sum;
    for (std::size_t i = 0; i + 1 < controlPoints.size(); ++i)
        sum += controlPoints[i].position;
    return sum * (1.0f / float(controlPoints.size() - 1));
}

void polylineDescriptor::getInfo(float& mean, float& maximum, float& minimum) const
{
    mean = 0;
    maximum = 0;
    minimum = FAR_AWAY;
    if (controlPoints.size() < 2)
        return;
    float sum = 0;
    for (std::size_t i = 0; i + 1 < controlPoints.size(); ++i)
    {
        const float d = (controlPoints[i + 1].position - controlPoints[i].position).norm();
        sum += d;
        maximum = std::max(maximum, d);
        minimum = std::min(minimum, d);
    }
    mean = sum / float(controlPoints.size() - 1);
}

unsigned polylineDescriptor::getNumBytes(std::size_t controlPointCount, std::size_t meshCount)
{
    return unsigned(64 + 56 * controlPointCount + 6464 * meshCount);
}

unsigned polylineDescriptor::getNumBytes() const
{
    return getNumBytes(controlPoints.size(), meshes.size());
}

float polylineDescriptor::distancePolylinePolyline(const polylineDescriptor& a, const polylineDescriptor& b)
{
    float best = FAR_AWAY;
    for (const polylineControlPoint& p : a.controlPoints)
        for (const polylineControlPoint& q : b.controlPoints)
            best = std::min(best, (p.position - q.position).norm());
    return best;
}

float polylineDescriptor::distanceFromPoint3(const P3& p) const
{
    P3 closest;
    unsigned ends[2];
    return distanceFromPoint3(false, p, closest, ends);
}

float polylineDescriptor::distanceFromPoint3(bool closed, const P3& p, P3& closest, unsigned ends[2]) const
{
    ends[0] = ends[1] = NONE;
    closest = p;
    const std::size_t n = controlPoints.size();
    if (n == 0)
        return FAR_AWAY;
    const std::size_t segments = n == 1 ? 1 : (closed ? n : n - 1);
    float best = FAR_AWAY;
    for (std::size_t i = 0; i < segments; ++i)
    {
        const std::size_t j = (i + 1) % n;
        P3 c;
        const float d2 = MATH::distance<float>::squaredPoint3Segment3(
            p, MATH::segment3<float>(controlPoints[i].position, controlPoints[j].position), c);
        if (d2 < best)
        {
            best = d2;
            closest = c;
            ends[0] = unsigned(i);
            ends[1] = unsigned(j);
        }
    }
    return std::sqrt(best);
}

std::vector<P3> polylineDescriptor::positions() const
{
    std::vector<P3> out;
    out.reserve(controlPoints.size() + 1);
    for (const polylineControlPoint& cp : controlPoints)
        out.push_back(cp.position);
    return out;
}

bool polylineDescriptor::crossesItself() const
{
    const std::vector<P3> points = positions();
    MATH::plane3<float> plane;
    return points.size() >= 4 && MATH::plane3<float>::fittingPlaneFromPoints(points, plane) &&
           UTILS::closedPolygonCrossesSeenAlong(points, plane.normal);
}

int polylineDescriptor::simplify(float tolerance, const std::vector<unsigned char>& keep, std::vector<unsigned>& map)
{
    std::vector<P3> kept;
    const int reduced = bSplineCurveNode::simplify(tolerance, positions(), keep, kept, map);
    // The survivors are points of the old line, in order: each keeps its face, mesh and flags.
    std::vector<polylineControlPoint> old;
    old.swap(controlPoints);
    currentControlPoint = NONE;
    controlPoints.reserve(kept.size());
    for (std::size_t i = 0; i < old.size(); ++i)
        if (map[i] != NONE)
            controlPoints.push_back(old[i]);
    return reduced;
}

int polylineDescriptor::simplify(float tolerance)
{
    std::vector<unsigned> map;
    return simplify(tolerance, map);
}

int polylineDescriptor::simplify(float tolerance, std::vector<unsigned>& map)
{
    return simplify(tolerance, std::vector<unsigned char>(controlPoints.size(), 0), map);
}

int polylineDescriptor::simplify(float tolerance, const std::vector<unsigned char>& keep)
{
    std::vector<unsigned> map;
    return simplify(tolerance, keep, map);
}

namespace
{

// The spline samples through the positions (the positions themselves below three).
std::vector<P3> splineSamples(std::vector<P3> points, bool closed)
{
    if (closed && !points.empty())
        points.push_back(points.front());
    if (points.size() < 3)
        return points;
    splineInterpolator spline;
    spline.setPoints(points);
    std::vector<P3> samples;
    spline.sample(samples);
    return samples;
}

// out becomes the samples on the meshes of from, snapped; all on the mesh of from's first point.
void fillFromSamples(const polylineDescriptor& from, const std::vector<P3>& samples, polylineDescriptor& out)
{
    const std::vector<meshInterface*> meshList = from.meshes;
    const unsigned meshIndex = from.controlPoints.front().meshIndex;
    out.clear();
    out.meshes = meshList;
    out.controlPoints.reserve(samples.size());
    for (const P3& s : samples)
        out.controlPoints.emplace_back(s, 0u, meshIndex);
    out.updateControlPoint();
}

} // namespace

bool polylineDescriptor::exportToSpline(polylineDescriptor& out, bool closed) const
{
    const std::vector<P3> samples = splineSamples(positions(), closed);
    if (samples.empty())
        return false;
    fillFromSamples(*this, samples, out);
    return true;
}

bool polylineDescriptor::exportToSpline(polylineDescriptor& out, float tolerance, bool closed) const
{
    const std::vector<P3> samples = splineSamples(positions(), closed);
    if (samples.empty())
        return false;
    std::vector<P3> kept;
    bSplineCurveNode::simplify(tolerance, samples, kept);
    fillFromSamples(*this, kept, out);
    return true;
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
