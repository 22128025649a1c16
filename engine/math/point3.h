// Three-component vector and point of the whole engine, for int, float and double.
#pragma once

#include "engine/math/vectorRecord.h"
#include "engine/math/xmlForward.h"

#include <string>
#include <type_traits>

namespace RIR
{
namespace MATH
{

template <class T> class matrix3;
template <class T> class matrix4;
template <class T> class point4;

// A plain array of three T (x, y, z) with nothing before or after: code hands
// it on as a T pointer and copies it as raw memory. Points are row vectors.
// Comparison operators compare the raw bytes, not the values.
template <class T> class point3 : public detail::vectorRecord<point3<T>, T, 3>
{
public:
    T x, y, z;

    // Leaves the components uninitialised.
    point3() = default;
    point3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    explicit point3(const T* values) : x(values[0]), y(values[1]), z(values[2]) {}

    static const point3& ZERO();
    static const point3& UNIT_X();
    static const point3& UNIT_Y();
    static const point3& UNIT_Z();

    T& X() { return x; }
    T& Y() { return y; }
    T& Z() { return z; }
    T X() const { return x; }
    T Y() const { return y; }
    T Z() const { return z; }

    // Index 0 to 2, not checked. Any integer type is accepted so that
    // unsigned loop counters do not clash with the pointer conversion.
    template <class I, class = typename std::enable_if<std::is_integral<I>::value>::type> T& operator[](I i)
    {
        return (&x)[i];
    }
    template <class I, class = typename std::enable_if<std::is_integral<I>::value>::type>
    T operator[](I i) const
    {
        return (&x)[i];
    }
    operator T*() { return &x; }
    operator const T*() const { return &x; }

    point3& operator()(T x_, T y_, T z_)
    {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }
    point3& operator()(T v) { return (*this)(v, v, v); }
    // Copies three T from raw memory.
    void from(const void* p);
    void setZero() { x = y = z = T(0); }

    point3 operator+(const point3& v) const { return point3(x + v.x, y + v.y, z + v.z); }
    point3 operator-(const point3& v) const { return point3(x - v.x, y - v.y, z - v.z); }
    point3 operator+(T s) const { return point3(x + s, y + s, z + s); }
    point3 operator-(T s) const { return point3(x - s, y - s, z - s); }
    point3 operator-() const { return point3(-x, -y, -z); }
    point3 operator*(T s) const { return point3(x * s, y * s, z * s); }
    // Division by exactly 0 gives MAX_T in every component.
    point3 operator/(T s) const;

    // +=, -=, *= of a scalar, normalize() and the byte comparisons come from vectorRecord.
    using detail::vectorRecord<point3, T, 3>::operator*=;
    // Component-wise product and quotient.
    point3& operator*=(const point3& v)
    {
        x *= v.x;
        y *= v.y;
        z *= v.z;
        return *this;
    }
    point3& operator/=(T s);
    point3& operator/=(const point3& v);

    // The dot product, not a component-wise product.
    T operator*(const point3& v) const { return x * v.x + y * v.y + z * v.z; }
    T dot(const point3& v) const { return x * v.x + y * v.y + z * v.z; }
    static T dot(const point3& a, const point3& b) { return a.dot(b); }

    point3 cross(const point3& v) const
    {
        return point3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // (p1 - p3) x (p2 - p3): the unnormalised normal of the triangle p1, p2, p3.
    point3 cross(const point3& p1, const point3& p2, const point3& p3) const;
    point3 unitCross(const point3& v) const;

    T norm() const { return detail::evalSqrt(squaredLength()); }
    T length() const { return detail::evalSqrt(squaredLength()); }
    T squaredNorm() const { return (x * x + y * y) + z * z; }
    T squaredLength() const { return (x * x + y * y) + z * z; }
    void setComponentsToZeroIfLessThanEpsilon(const T& eps);

    // Component-wise minimum and maximum of count (at least 1) points.
    static void computeExtremes(int count, const point3* points, point3& min, point3& max);
    static point3 interpolate(const point3& a, const point3& b, T t);
    static void orthonormalize(point3& u, point3& v, point3& w);
    static void orthonormalize(point3* three);
    // u and v perpendicular to w; u, v, w right-handed when w has unit length.
    static void generateOrthonormalBasis(point3& u, point3& v, point3& w, bool unitLengthW);
    // Weights u, v, w of p (projected into the plane) for the corners a, b, c.
    static void getBarycentrics(const point3& a, const point3& b, const point3& c, const point3& p, T& u,
                                T& v, T& w);
    // Weights of this point for the tetrahedron p0..p3; flat, sliver and
    // coincident tetrahedra fall back to a face, an edge or equal weights.
    void getBarycentrics(const point3& p0, const point3& p1, const point3& p2, const point3& p3,
                         T bary[4]) const;

    // Row vector times matrix.
    point3 operator*(const matrix3<T>& m) const;
    // Point transformed by a 4x4 matrix, divided by w when w is not 0.
    point3 operator*(const matrix4<T>& m) const;

    point4<T> xyz0() const;
    point4<T> xyz1() const;

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with one attribute per component written as a
    // double. False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName, const std::string& xName,
                   const std::string& yName, const std::string& zName) const;
    // Each component from the attribute of its name, read as a double and
    // converted to T (int truncates toward zero). False when an attribute is
    // missing or does not fit T; that component becomes 0, the others are read.
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& xName, const std::string& yName,
                     const std::string& zName);
    // A file of its own: the engine's banner comment, the declaration and an
    // element rootName holding the element form. The result of the write.
    bool saveToXML(const std::string& fileName, const std::string& rootName, const std::string& elementName,
                   const std::string& xName, const std::string& yName, const std::string& zName) const;
    // Reads the element form from the first elementName child of the first
    // top-level rootName node; false when the file or either node is missing.
    bool openFromXML(const std::string& fileName, const std::string& rootName, const std::string& elementName,
                     const std::string& xName, const std::string& yName, const std::string& zName);
};

extern template class point3<int>;
extern template class point3<float>;
extern template class point3<double>;

} // namespace MATH
} // namespace RIR
