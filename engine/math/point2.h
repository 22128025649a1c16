// Two-component vector and point (2-D positions, sizes, texture coordinates), for int, float and double.
#pragma once

#include "engine/math/vectorRecord.h"
#include "engine/math/xmlForward.h"

#include <string>
#include <type_traits>

namespace RIR
{
namespace MATH
{

// A plain array of two T (x, y), copied as raw memory; comparisons compare the raw bytes.
template <class T> class point2 : public detail::vectorRecord<point2<T>, T, 2>
{
public:
    T x, y;

    // Leaves the components uninitialised.
    point2() = default;
    point2(T x_, T y_) : x(x_), y(y_) {}
    explicit point2(const T* values) : x(values[0]), y(values[1]) {}

    T& X() { return x; }
    T& Y() { return y; }
    T X() const { return x; }
    T Y() const { return y; }

    // Index 0 or 1, not checked.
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

    point2& operator()(T x_, T y_)
    {
        x = x_;
        y = y_;
        return *this;
    }
    point2& operator()(T v) { return (*this)(v, v); }
    void from(const void* p);
    void setZero() { x = y = T(0); }

    point2 operator+(const point2& v) const { return point2(x + v.x, y + v.y); }
    point2 operator-(const point2& v) const { return point2(x - v.x, y - v.y); }
    point2 operator+(T s) const { return point2(x + s, y + s); }
    point2 operator-(T s) const { return point2(x - s, y - s); }
    point2 operator-() const { return point2(-x, -y); }
    point2 operator*(T s) const { return point2(x * s, y * s); }
    // Division by exactly 0 gives MAX_T in every component.
    point2 operator/(T s) const;

    // +=, -=, *= of a scalar, normalize() and the byte comparisons come from vectorRecord.
    using detail::vectorRecord<point2, T, 2>::operator*=;
    // Component-wise product.
    point2& operator*=(const point2& v)
    {
        x *= v.x;
        y *= v.y;
        return *this;
    }
    point2& operator/=(T s);

    // The dot product.
    T operator*(const point2& v) const { return x * v.x + y * v.y; }
    T dot(const point2& v) const { return x * v.x + y * v.y; }
    static T dot(const point2& a, const point2& b) { return a.dot(b); }

    T norm() const { return detail::evalSqrt(squaredLength()); }
    T length() const { return detail::evalSqrt(squaredLength()); }
    T squaredNorm() const { return x * x + y * y; }
    T squaredLength() const { return x * x + y * y; }
    // (y, -x)
    point2 perp() const { return point2(y, -x); }
    point2 unitPerp() const;
    // x * v.y - y * v.x
    T dotPerp(const point2& v) const { return x * v.y - y * v.x; }

    static void computeExtremes(int count, const point2* points, point2& min, point2& max);
    static point2 interpolate(const point2& a, const point2& b, T t);
    static void orthonormalize(point2& u, point2& v);
    static void generateOrthonormalBasis(point2& u, point2& v, bool unitLengthV);
    // Weights of this point for the triangle p0, p1, p2; a degenerate triangle
    // falls back to its longest edge, three equal corners to equal weights.
    void getBarycentrics(const point2& p0, const point2& p1, const point2& p2, T bary[3]) const;

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with one attribute per component written as a
    // double. False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName, const std::string& xName,
                   const std::string& yName) const;
    // Each component from the attribute of its name, read as a double and
    // converted to T (int truncates toward zero). False when an attribute is
    // missing or does not fit T; that component becomes 0, the others are read.
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& xName, const std::string& yName);
};

extern template class point2<int>;
extern template class point2<float>;
extern template class point2<double>;

} // namespace MATH
} // namespace RIR
