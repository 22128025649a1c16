// Four-component vector: homogeneous points and plain 4-tuples, for int, float and double.
#pragma once

#include "engine/math/point3.h"
#include "engine/math/vectorRecord.h"
#include "engine/math/xmlForward.h"

#include <string>
#include <type_traits>

namespace RIR
{
namespace MATH
{

template <class T> class matrix4;

// A plain array of four T (x, y, z, w), copied as raw memory; comparisons compare the raw bytes.
template <class T> class point4 : public detail::vectorRecord<point4<T>, T, 4>
{
public:
    T x, y, z, w;

    // Leaves the components uninitialised.
    point4() = default;
    point4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
    point4(const point3<T>& v, T w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit point4(const T* values) : x(values[0]), y(values[1]), z(values[2]), w(values[3]) {}

    T& X() { return x; }
    T& Y() { return y; }
    T& Z() { return z; }
    T& W() { return w; }
    T X() const { return x; }
    T Y() const { return y; }
    T Z() const { return z; }
    T W() const { return w; }

    // Index 0 to 3, not checked.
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

    point4& operator()(T x_, T y_, T z_, T w_)
    {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
        return *this;
    }
    point4& operator()(T v) { return (*this)(v, v, v, v); }
    void from(const void* p);
    void setZero() { x = y = z = w = T(0); }

    point4 operator+(const point4& v) const { return point4(x + v.x, y + v.y, z + v.z, w + v.w); }
    point4 operator-(const point4& v) const { return point4(x - v.x, y - v.y, z - v.z, w - v.w); }
    point4 operator+(T s) const { return point4(x + s, y + s, z + s, w + s); }
    point4 operator-(T s) const { return point4(x - s, y - s, z - s, w - s); }
    point4 operator-() const { return point4(-x, -y, -z, -w); }
    point4 operator*(T s) const { return point4(x * s, y * s, z * s, w * s); }
    // Division by exactly 0 gives MAX_T in every component.
    point4 operator/(T s) const;

    // +=, -=, *= of a scalar, normalize() and the byte comparisons come from vectorRecord.
    using detail::vectorRecord<point4, T, 4>::operator*=;
    point4& operator/=(T s);

    // The dot product.
    T operator*(const point4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    T dot(const point4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

    T length() const { return detail::evalSqrt(squaredLength()); }
    T squaredLength() const { return ((x * x + y * y) + z * z) + w * w; }

    // Row vector times matrix, no division by w.
    point4 operator*(const matrix4<T>& m) const;
    point4& operator*=(const matrix4<T>& m);
    // (x, y, z); w is dropped, not divided.
    point3<T> xyz() const { return point3<T>(x, y, z); }

    static void computeExtremes(int count, const point4* points, point4& min, point4& max);
    static point4 interpolate(const point4& a, const point4& b, T t);

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with one attribute per component written as a
    // double. False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName, const std::string& xName,
                   const std::string& yName, const std::string& zName, const std::string& wName) const;
    // Each component from the attribute of its name, read as a double and
    // converted to T (int truncates toward zero). False when an attribute is
    // missing or does not fit T; that component becomes 0, the others are read.
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& xName, const std::string& yName,
                     const std::string& zName, const std::string& wName);
};

extern template class point4<int>;
extern template class point4<float>;
extern template class point4<double>;

} // namespace MATH
} // namespace RIR
