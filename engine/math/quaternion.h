// Quaternion rotations: conversions to matrices and axis-angle pairs, rotation of
// points, direction alignment, interpolation and swing-twist splitting.
#pragma once

#include "engine/math/point3.h"

#include <type_traits>

namespace RIR
{
namespace MATH
{

template <class T> class matrix3;
template <class T> class matrix4;

// A plain array of four T in the order w, x, y, z (element 0 is w), copied as
// raw memory; comparisons compare the raw bytes. A unit quaternion
// (cos(a/2), sin(a/2) u) rotates by a about the unit axis u. The product p * q
// rotates by q first, then by p. toRotationMatrix gives the column-vector
// matrix R (R * v = rotate(v)); ToMatrix gives its transpose for the engine's
// row-vector points (v * ToMatrix = rotate(v)).
//
// The int instantiation has only construction, operator[], dot, operator+,
// unary operator-, IDENTITY, ZERO, fromRotationMatrix and toRotationMatrix.
template <class T> class quaternion
{
public:
    T w, x, y, z;

    // Leaves the components uninitialised.
    quaternion() = default;
    quaternion(T w_, T x_, T y_, T z_) : w(w_), x(x_), y(y_), z(z_) {}
    // fromRotationMatrix of a column-vector rotation matrix.
    explicit quaternion(const matrix3<T>& rotation);
    // fromRotationMatrix of the matrix with these three columns.
    explicit quaternion(const point3<T> columns[3]);
    // fromAxisAngle; the axis is used as given.
    quaternion(const point3<T>& axis, T angle);

    // Shared constants (1, 0, 0, 0) and (0, 0, 0, 0), built once; safe from any thread.
    static const quaternion& IDENTITY();
    static const quaternion& ZERO();

    T& W() { return w; }
    T& X() { return x; }
    T& Y() { return y; }
    T& Z() { return z; }
    T W() const { return w; }
    T X() const { return x; }
    T Y() const { return y; }
    T Z() const { return z; }

    // Index 0 (w) to 3 (z), not checked.
    template <class I, class = typename std::enable_if<std::is_integral<I>::value>::type> T& operator[](I i)
    {
        return (&w)[i];
    }
    template <class I, class = typename std::enable_if<std::is_integral<I>::value>::type>
    T operator[](I i) const
    {
        return (&w)[i];
    }
    operator T*() { return &w; }
    operator const T*() const { return &w; }

    quaternion operator+(const quaternion& q) const { return quaternion(w + q.w, x + q.x, y + q.y, z + q.z); }
    quaternion operator-(const quaternion& q) const { return quaternion(w - q.w, x - q.x, y - q.y, z - q.z); }
    quaternion operator-() const { return quaternion(-w, -x, -y, -z); }
    quaternion operator*(T s) const { return quaternion(w * s, x * s, y * s, z * s); }
    // Division by exactly 0 gives MAX_T in every component.
    quaternion operator/(T s) const;
    quaternion& operator+=(const quaternion& q);
    quaternion& operator-=(const quaternion& q);
    quaternion& operator*=(T s);
    quaternion& operator/=(T s);
    // The Hamilton product this * q.
    quaternion operator*(const quaternion& q) const;

    T dot(const quaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }
    T norm() const;
    T length() const;
    T squaredNorm() const { return ((w * w + x * x) + y * y) + z * z; }
    T squaredLength() const { return squaredNorm(); }
    // Unit length when the length is above 0, otherwise all zeros.
    quaternion& normalize();
    // (w, -x, -y, -z)
    quaternion conjugate() const;
    // The conjugate over the squared norm; all zeros when that is not above 0.
    quaternion inverse() const;
    // Exponential of the pure quaternion (0, x, y, z); w is ignored.
    quaternion exp() const;
    // Logarithm of a unit quaternion; the result has w = 0.
    quaternion log() const;

    quaternion& fromAxisAngle(const point3<T>& axis, T angle);
    // The angle in [0, 2 pi]; angle 0 and axis (1, 0, 0) when the vector part is zero.
    void toAxisAngle(point3<T>& axis, T& angle) const;
    // From a column-vector rotation matrix, or from its three columns.
    quaternion& fromRotationMatrix(const matrix3<T>& rotation);
    quaternion& fromRotationMatrix(const point3<T> columns[3]);
    // The column-vector rotation matrix (not normalised first), or its columns.
    void toRotationMatrix(matrix3<T>& rotation) const;
    void toRotationMatrix(point3<T> columns[3]) const;
    // The row-vector forms: the transpose of toRotationMatrix; the 4x4 form
    // has no translation and (0, 0, 0, 1) in its last row and column.
    void ToMatrix(matrix3<T>& rotation) const;
    void ToMatrix(matrix4<T>& rotation) const;

    // R * v with R = toRotationMatrix (not rescaled for a non-unit quaternion).
    point3<T> rotate(const point3<T>& v) const;
    // The rotation taking the unit direction d1 onto the unit direction d2; a
    // half turn about an axis perpendicular to d1 when they are opposite.
    quaternion& align(const point3<T>& d1, const point3<T>& d2);
    // Spherical interpolation from p (t = 0) to q (t = 1) without correcting
    // the sign: p . q < 0 runs along the longer arc. p or q may be *this.
    quaternion& slerp(T t, const quaternion& p, const quaternion& q);
    // The same with extraSpins additional full turns.
    quaternion& slerpExtraSpins(T t, const quaternion& p, const quaternion& q, int extraSpins);
    // The squad control point of q1 between its neighbours q0 and q2 (unit inputs).
    quaternion& intermediate(const quaternion& q0, const quaternion& q1, const quaternion& q2);
    // Spherical quadrangle interpolation between q0 and q1 with the control points a0 and a1.
    quaternion& squad(T t, const quaternion& q0, const quaternion& a0, const quaternion& a1,
                      const quaternion& q1);
    // *this = twist * swing, and *this = swing * twist: swing takes the unit
    // direction d1 where this rotation takes it, twist turns about it.
    void decomposeTwistTimesSwing(const point3<T>& d1, quaternion& twist, quaternion& swing) const;
    void decomposeSwingTimesTwist(const point3<T>& d1, quaternion& swing, quaternion& twist) const;

    bool operator==(const quaternion& q) const { return compareArrays(q) == 0; }
    bool operator!=(const quaternion& q) const { return compareArrays(q) != 0; }
    bool operator<(const quaternion& q) const { return compareArrays(q) < 0; }
    bool operator<=(const quaternion& q) const { return compareArrays(q) <= 0; }
    bool operator>(const quaternion& q) const { return compareArrays(q) > 0; }
    bool operator>=(const quaternion& q) const { return compareArrays(q) >= 0; }

private:
    int compareArrays(const quaternion& q) const;
    // The column-vector rotation matrix, element (r, c) in r[3r + c].
    void rotationElements(T r[9]) const;
    void fromRotationElements(const T r[9]);

    // The next axis index: x to y, y to z, z to x.
    static const int ms_iNext[3];
};

extern template class quaternion<float>;
extern template class quaternion<double>;

} // namespace MATH
} // namespace RIR
