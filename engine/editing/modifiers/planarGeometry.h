// Planar routines on point lists that look at x and y only: point-in-polygon tests, segment
// intersection, rotation of a 2-D vector, and gift-wrapping convex hulls; and crossings of segments
// seen along a given direction. Stateless.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

// 1 when p is inside or on the border of a convex counter-clockwise polygon (or the polygon
// is empty), else 0. No tolerance.
int pointInPolygon(const std::vector<MATH::point3<float>>& polygon, const MATH::point3<float>& p);
// 1 when p is inside or on the border (even-odd rule), else 0.
int pointInPolygon2(const std::vector<MATH::point3<float>>& polygon, const MATH::point3<float>& p);
// The crossing count of the ray from p towards +x; points on the border give onBorder.
int crossingPointInPolygon(const MATH::point3<float>* first, int count, const MATH::point3<float>& p, int onBorder);

// A polygon's sides sorted into bands across y, for many pointInPolygon2 tests against it: a test
// looks only at the sides whose y range holds the point, the only ones that decide the answer,
// which is pointInPolygon2's. The polygon must outlive the bands.
class polygonBands
{
public:
    explicit polygonBands(const std::vector<MATH::point3<float>>& polygon);
    int pointInPolygon2(const MATH::point3<float>& p) const;

private:
    int band(float y) const;

    const std::vector<MATH::point3<float>>& polygon;
    // Without finite coordinates every test runs over all sides.
    bool finite = true;
    float low = 0, high = 0;
    double scale = 0;
    // The sides (as pointInPolygon2 numbers them, 1 to n) of band b: sides[first[b]] up to sides[first[b + 1]].
    std::vector<unsigned> first, sides;
};
// 1 parallel, 2 collinear, 3 the lines cross outside a segment, 4 the segments cross (x and y
// of the crossing written to out, which is otherwise untouched).
int segmentSegmentIntersection2D(const MATH::point3<float>& a0, const MATH::point3<float>& a1,
                                 const MATH::point3<float>& b0, const MATH::point3<float>& b1,
                                 MATH::point3<float>& out);
// 0 parallel, 1 collinear, 2 outside, 3 crossing.
int intersectSegments2D(const MATH::point3<float> a[2], const MATH::point3<float> b[2], MATH::point3<float>& out);
// Whether the segments a-b and c-d cross at a point inside both, seen along normal (the points
// taken as projected onto a plane across it). Touching, a shared end and lying on one line are no
// crossing.
bool segmentsCrossSeenAlong(const MATH::point3<float>& a, const MATH::point3<float>& b, const MATH::point3<float>& c,
                            const MATH::point3<float>& d, const MATH::point3<float>& normal);
// Whether two segments of the closed polygon through the points cross, seen along normal.
bool closedPolygonCrossesSeenAlong(const std::vector<MATH::point3<float>>& polygon, const MATH::point3<float>& normal);
// (x, y) turned counter-clockwise by angle degrees, its length kept.
void get2DRotatedVector(float x, float y, float angle, float& outX, float& outY);

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR

// Convex hulls by gift wrapping from the lowest to the highest point, up the side of smaller x
// and back down the other; ties go to the lowest index. Empty input gives empty results.
// Hull indices in ascending order.
void jarvisConvexHull2D(const std::vector<RIR::MATH::point3<float>>& points, std::vector<unsigned>& hull);
// Hull indices in walking order: clockwise with y up, starting at the lowest point.
void orderedJarvisConvexHull2D(const std::vector<RIR::MATH::point3<float>>& points, std::vector<unsigned>& hull);
// The same walk trying every point at each step, where the walks above first set aside the
// points well inside (they never win a step): slower, with the same answer.
void orderedJarvisConvexHull2DOverAllPoints(const std::vector<RIR::MATH::point3<float>>& points,
                                            std::vector<unsigned>& hull);
// The ordered hull's indices sorted ascending.
void computeConvexHull2D(const std::vector<RIR::MATH::point3<float>>& points, std::vector<unsigned>& hull);
// Appends the hull points in walking order.
void computeOrderedConvexHull2D(const std::vector<RIR::MATH::point3<float>>& points,
                                std::vector<RIR::MATH::point3<float>>& hull);
// The outline with every run of points between two hull points laid on the straight hull side
// between them, spaced as along the outline; the last run closes at point 0.
void computeConvexHull2D(const std::vector<RIR::MATH::point3<float>>& outline,
                         std::vector<RIR::MATH::point3<float>>& onHull);
