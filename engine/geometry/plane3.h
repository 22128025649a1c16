// Plane of the points p with normal · p = d; the normal need not have unit length.
#pragma once

#include "engine/math/point3.h"
#include "engine/math/xmlForward.h"

#include <string>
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

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with the constant under constantName (written
    // as T) and a child normalElementName with "X", "Y", "Z" (as doubles).
    // False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName,
                   const std::string& normalElementName, const std::string& constantName) const;
    // False when the constant or the normal child is missing; a normal child
    // missing a coordinate still counts as read.
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& normalElementName,
                     const std::string& constantName);
    // The plane file: the declaration and "myPlane3" holding the plane as
    // "PLANE3" with "Normal" and "Constant". The result of the write.
    bool saveToXML(const std::string& fileName) const;
    bool openFromXML(const std::string& fileName);
};

extern template class plane3<int>;
extern template class plane3<float>;
extern template class plane3<double>;

} // namespace MATH
} // namespace RIR
