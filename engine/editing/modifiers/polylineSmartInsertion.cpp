// Where a new point of the polyline editor goes: appended, put first, inserted into a segment,
// used to move a point, or refused.
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"

#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/geometry/distance.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/segment3.h"
#include "engine/math/point2.h"

#include <limits>
#include <vector>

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
using modifier = polylineControlPointPositionModifier;
const float FAR_AWAY = std::numeric_limits<float>::max();
} // namespace

modifier::SMART_INSERTION_RES modifier::verifyPositionCondition(const P3& p, const P3& a, const P3& b,
                                                                float distances[2]) const
{
    distances[0] = (p - a).norm();
    distances[1] = (p - b).norm();
    if (distances[0] > maxDistance.cV() && distances[1] > maxDistance.cV())
    {
        if (onFarPoint)
            onFarPoint->invoke(&p);
        return SMART_INSERTION_TOO_FAR;
    }
    if (minDistance.cV() > distances[0] || minDistance.cV() > distances[1])
        return SMART_INSERTION_TOO_CLOSE;
    return SMART_INSERTION_BETWEEN;
}

bool modifier::findNearSegment(const P3& p, unsigned segment[2], unsigned& referenceEnd, bool& atEnd,
                               float endDistances[2], float& meanDistance, float& squaredDistance) const
{
    squaredDistance = meanDistance = endDistances[0] = endDistances[1] = FAR_AWAY;
    segment[0] = segment[1] = NONE;
    referenceEnd = 0;
    atEnd = false;
    if (!descriptor)
        return false;
    const unsigned n = std::min(unsigned(markers.size()), unsigned(descriptor->controlPoints.size()));
    const unsigned tested = n == 0 ? 0 : (closed.cV() ? n : n - 1);
    bool found = false;
    for (unsigned i = 0; i < tested; ++i)
    {
        const unsigned j = (i + 1) % n;
        const bool visibleI = markers[i]->visible.cV(), visibleJ = markers[j]->visible.cV();
        if (!visibleI && !visibleJ)
            continue;
        const P3& a = descriptor->controlPoints[i].position;
        const P3& b = descriptor->controlPoints[j].position;
        P3 c;
        const float d2 = MATH::distance<float>::squaredPoint3Segment3(p, MATH::segment3<float>(a, b), c, viewPlane);
        const float da = (p - a).norm(), db = (p - b).norm();
        const float mean = (da + db) / 2;
        if (!(d2 < squaredDistance || (d2 == squaredDistance && mean < meanDistance)))
            continue;
        P3 pa, pb;
        MATH::plane3<float>::projectPointOnPlane(a, viewPlane, pa);
        MATH::plane3<float>::projectPointOnPlane(b, viewPlane, pb);
        atEnd = c == pa || c == pb;
        meanDistance = mean;
        endDistances[0] = da;
        endDistances[1] = db;
        referenceEnd = ((!visibleI && visibleJ) || (visibleI && visibleJ && da > db)) ? 1 : 0;
        squaredDistance = d2;
        segment[0] = i;
        segment[1] = j;
        found = true;
    }
    return found;
}

bool modifier::segmentCrossesCircle(const P3& a, const P3& b, float x, float y, float radius, float& t) const
{
    P3 wa, wb;
    toWindow(a, wa);
    toWindow(b, wb);
    const MATH::point2<float> a2(wa.x, wa.y), b2(wb.x, wb.y);
    unsigned count = 0;
    MATH::point2<float> points[2];
    float params[2] = {0, 0};
    if (!MATH::intersection<float>::segment2Circle2(a2, b2, MATH::point2<float>(x, y), radius, count, points, params))
        return false;
    const float length = (b2 - a2).norm();
    const float along = count == 2 ? (params[0] + params[1]) / 2 : params[0];
    t = length > 0 ? along / length + 0.5f : 0.0f;
    return true;
}

bool modifier::insertBetween(P3& p, unsigned& a, unsigned& b) const
{
    if (!useSmartInsertion.cV() || !descriptor)
        return false;
    const unsigned n = std::min(unsigned(markers.size()), unsigned(descriptor->controlPoints.size()));
    P3 c;
    toWindow(p, c);
    const float radius = curvePickTolerance.cV();
    const std::vector<P3>& samples = splineNode->getControlPoints();
    float best = FAR_AWAY;
    bool found = false;
    auto test = [&](const P3& from, const P3& to, unsigned i) {
        float t = 0;
        if (!segmentCrossesCircle(from, to, c.x, c.y, radius, t))
            return false;
        const float d2 = MATH::distance<float>::squaredPoint3Segment3(p, MATH::segment3<float>(from, to));
        if (!(d2 < best))
            return false;
        best = d2;
        a = i - 1;
        b = i % n;
        found = true;
        return true;
    };
    for (unsigned i = 1; i <= n && n >= 2; ++i)
    {
        const P3& from = descriptor->controlPoints[i - 1].position;
        const P3& to = descriptor->controlPoints[i % n].position;
        if (splineMode.cV() && n >= 3 && splineNode->sampleOfControlPoint.size() >= n)
        {
            const unsigned s0 = splineNode->polyline2SplineVertex(i - 1);
            const unsigned s1 = splineNode->polyline2SplineVertex(i % n);
            if (s0 < samples.size() && s1 < samples.size() && s1 > s0)
            {
                for (unsigned k = s0; k < s1; ++k)
                    if (test(samples[k], samples[k + 1], i))
                        break;
                continue;
            }
        }
        test(from, to, i);
    }
    return found;
}

modifier::SMART_INSERTION_RES modifier::smartInsertion(const P3& p, unsigned& a, unsigned& b, bool freehand) const
{
    a = b = NONE;
    const unsigned n = descriptor ? std::min(unsigned(markers.size()), unsigned(descriptor->controlPoints.size())) : 0;
    if (n == 0)
        return SMART_INSERTION_APPEND;
    unsigned segment[2];
    unsigned reference = 0;
    bool atEnd = false;
    float ends[2], mean = 0, squared = 0;
    if (n == 1 || !useSmartInsertion.cV() || !findNearSegment(p, segment, reference, atEnd, ends, mean, squared))
    {
        const P3& last = descriptor->controlPoints[n - 1].position;
        float distances[2];
        const SMART_INSERTION_RES r = verifyPositionCondition(p, last, last, distances);
        return r == SMART_INSERTION_BETWEEN ? SMART_INSERTION_APPEND : r;
    }
    a = segment[0];
    b = segment[1];
    const unsigned r = segment[reference];
    bool far = false;
    if (ends[0] > maxDistance.cV() && ends[1] > maxDistance.cV())
    {
        if (onFarPoint)
            onFarPoint->invoke(&p);
        far = true;
    }
    if (minDistance.cV() > ends[0] || minDistance.cV() > ends[1])
    {
        if (freehand && (r == 0 || r == n - 1))
            return SMART_INSERTION_TOO_CLOSE;
        unsigned left = r - 1, right = r + 1;
        if (r == 0)
        {
            left = 1;
            right = closed.cV() ? n - 1 : 1;
        }
        else if (r == n - 1)
        {
            left = n - 2;
            right = closed.cV() ? 0 : n - 2;
        }
        float distances[2];
        const SMART_INSERTION_RES verdict = verifyPositionCondition(p, descriptor->controlPoints[left].position,
                                                                    descriptor->controlPoints[right].position, distances);
        if (verdict != SMART_INSERTION_BETWEEN)
            return verdict;
        a = r;
        b = NONE;
        return SMART_INSERTION_MOVE;
    }
    if (far)
        return SMART_INSERTION_TOO_FAR;
    SMART_INSERTION_RES decision = SMART_INSERTION_BETWEEN;
    if (r == 0 && extendAtStart.cV())
        decision = SMART_INSERTION_PREPEND;
    else if (r == 0 && extendAtEnd.cV())
        decision = SMART_INSERTION_APPEND;
    else if (r == n - 1 && extendAtEnd.cV())
        decision = SMART_INSERTION_APPEND;
    else if (r == n - 1 && extendAtStart.cV())
        decision = SMART_INSERTION_PREPEND;
    // A line drawn freehand grows as it is drawn; a click on a closed outline goes into its ring.
    return closed.cV() && n >= 3 && !freehand ? placeInRing(p, decision, a, b) : decision;
}

modifier::SMART_INSERTION_RES modifier::placeInRing(const P3& p, SMART_INSERTION_RES decision, unsigned& a,
                                                    unsigned& b) const
{
    const unsigned n = std::min(unsigned(markers.size()), unsigned(descriptor->controlPoints.size()));
    std::vector<P3> ring(n);
    for (unsigned i = 0; i < n; ++i)
        MATH::plane3<float>::projectPointOnPlane(descriptor->controlPoints[i].position, viewPlane, ring[i]);
    P3 q;
    MATH::plane3<float>::projectPointOnPlane(p, viewPlane, q);
    // What the point adds to the outline's length in segment i, seen along the view.
    const auto added = [&](unsigned i)
    {
        const P3& from = ring[i];
        const P3& to = ring[(i + 1) % n];
        return (from - q).norm() + (q - to).norm() - (from - to).norm();
    };
    const auto crosses = [&](unsigned i)
    {
        for (unsigned k = 0; k < n; ++k)
            if (k != i && (UTILS::segmentsCrossSeenAlong(ring[i], q, ring[k], ring[(k + 1) % n], viewPlane.normal) ||
                           UTILS::segmentsCrossSeenAlong(q, ring[(i + 1) % n], ring[k], ring[(k + 1) % n],
                                                         viewPlane.normal)))
                return true;
        return false;
    };
    // Put first or last, the point goes into the closing segment.
    const unsigned decided = decision == SMART_INSERTION_BETWEEN ? a : n - 1;
    unsigned chosen = a;
    // Beyond an end of its nearest segment the click is as near the segment on the end's other side: it goes
    // into the one of the two that it lengthens less.
    unsigned end = NONE;
    if ((q - ring[a]) * (ring[b] - ring[a]) <= 0)
        end = a;
    else if ((q - ring[b]) * (ring[a] - ring[b]) <= 0)
        end = b;
    if (end != NONE)
    {
        const unsigned before = (end + n - 1) % n;
        chosen = added(before) < added(end) ? before : end;
        const float slack = 1e-5f * ((ring[before] - ring[end]).norm() + (ring[end] - ring[(end + 1) % n]).norm());
        if ((decided == before || decided == end) && !(added(chosen) < added(decided) - slack))
            chosen = decided;
    }
    // Never where its joins cross the outline while another segment takes it without a crossing.
    if (crosses(chosen))
    {
        unsigned best = NONE;
        for (unsigned i = 0; i < n; ++i)
            if (!crosses(i) && (best == NONE || added(i) < added(best)))
                best = i;
        if (best != NONE)
            chosen = best;
    }
    if (chosen == decided)
        return decision;
    a = chosen;
    b = (chosen + 1) % n;
    return SMART_INSERTION_BETWEEN;
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
