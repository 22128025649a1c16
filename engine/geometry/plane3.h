// Plane of the points p with normal · p = d; the normal need not have unit length.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MATH
{

template <class T> class plane3
{
public:
    point3<T> normal;
    T d;

    // Normal (0, 0, 0) and constant 0.
    plane3();
    plane3(const point3<T>& n, T constant);
    // The plane through point with the given normal.
    plane3(const point3<T>& n, const point3<T>& point);

    // Stores the normal and d = normal · point. The normal comes first.
    void set(const point3<T>& n, const point3<T>& point);
    // Scales normal and constant to a unit normal; a zero normal leaves the plane as it is.
    void normalize();
    // The signed distance normal · p - d (in units of the normal's length).
    T distanceTo(const point3<T>& p) const;
    T offset() const { return d; }

    // The orthogonal projection of p onto the plane; p itself when the normal is zero.
    static void projectPointOnPlane(const point3<T>& p, const plane3& plane, point3<T>& out);

    // The corners of a square of half size halfSize in the plane, centred on the plane's point
    // nearest the origin, in order round the square (counter-clockwise seen from the side the
    // normal points to).
    // Nothing is written when the normal is zero.
    void makeVertex(T halfSize, point3<T> out[4]) const;

    // The least-squares plane through the points: through their centroid, with the unit normal
    // along which they spread least. The normal points to the side from which the points, taken
    // in order as a closed polygon, run counter-clockwise (the sign of Newell's normal); when that
    // polygon encloses no area the normal's largest component is made positive. False, with out
    // untouched, for fewer than three points, points on one line or at one place, non-finite
    // coordinates, and for int planes, which cannot hold a unit normal.
    static bool fittingPlaneFromPoints(const std::vector<point3<T>>& points, plane3& out);
};

extern template class plane3<int>;
extern template class plane3<float>;
extern template class plane3<double>;

} // namespace MATH
} // namespace RIR
