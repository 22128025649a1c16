// 3x3 matrix: rotations, covariances, small 2-D affine transforms and their decompositions.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MATH
{

template <class T> class matrix4;

// Nine T in row-major order (element (r, c) at 3r + c) and nothing else.
// Rotation builders and readers use column vectors (M * v, right-hand rule);
// the row-vector product point3 * matrix3 therefore applies the inverse
// rotation. setScale and setTranslate are 2-D transforms for row vectors
// (x, y, 1). Comparisons compare the raw bytes. The int instantiation has
// only construction, getArray, operator(), setZero and setIdentity.
template <class T> class matrix3
{
public:
    // true: all zeros; false (the default): the identity.
    explicit matrix3(bool zero = false);
    matrix3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22);
    explicit matrix3(const T* const values);
    matrix3(const matrix3& other) = default;
    matrix3& operator=(const matrix3& other) = default;
    // Three vectors as columns (asColumns) or as rows.
    matrix3(const point3<T>* vectors, bool asColumns);
    matrix3(const point3<T>& u0, const point3<T>& u1, const point3<T>& u2, bool asColumns);
    // diag(d0, d1, d2)
    matrix3(T d0, T d1, T d2);
    // The outer product u * v^T.
    matrix3(const point3<T>& u, const point3<T>& v);
    // Rotation by angle radians about a unit axis.
    matrix3(T angle, const point3<T>& axis);

    static matrix3 ZERO();
    static matrix3 IDENTITY();

    matrix3& setZero();
    matrix3& setIdentity();
    matrix3& setDiagonal(T d0, T d1, T d2);
    matrix3& setTensorProduct(const point3<T>& u, const point3<T>& v);
    void setExternalProduct(const point3<T>& u, const point3<T>& v);

    // Element access; indices are not checked.
    T& operator()(int row, int column) { return m[indexOf(row, column)]; }
    T operator()(int row, int column) const { return m[indexOf(row, column)]; }
    T* operator[](int row) { return m + 3 * row; }
    const T* operator[](int row) const { return m + 3 * row; }
    T* getArray() { return m; }
    const T* getArray() const { return m; }
    operator T*() { return m; }
    operator const T*() const { return m; }
    point3<T> getRow(int row) const;
    void setRow(int row, const point3<T>& p);
    point3<T> getColumn(int column) const;
    void setColumn(int column, const point3<T>& p);
    // out[3c + r] = element (r, c)
    void getColumnMajor(T* out) const;
    T getTrace() const;

    bool operator==(const matrix3& b) const { return compareArrays(b) == 0; }
    bool operator!=(const matrix3& b) const { return compareArrays(b) != 0; }
    bool operator<(const matrix3& b) const { return compareArrays(b) < 0; }
    bool operator<=(const matrix3& b) const { return compareArrays(b) <= 0; }
    bool operator>(const matrix3& b) const { return compareArrays(b) > 0; }
    bool operator>=(const matrix3& b) const { return compareArrays(b) >= 0; }

    matrix3 operator+(const matrix3& b) const;
    matrix3 operator-(const matrix3& b) const;
    matrix3& operator+=(const matrix3& b);
    matrix3& operator-=(const matrix3& b);
    matrix3 operator-() const;
    matrix3 operator*(T s) const;
    matrix3& operator*=(T s);
    // Division by exactly 0 gives MAX_T in every element.
    matrix3 operator/(T s) const;
    matrix3& operator/=(T s);
    matrix3 operator*(const matrix3& b) const;
    // The column-vector product M * p.
    point3<T> operator*(const point3<T>& p) const;
    // this * diag(p) and diag(p) * this.
    matrix3 timesDiagonal(const point3<T>& p) const;
    matrix3 diagonalTimes(const point3<T>& p) const;
    // u^T * M * v
    T qForm(const point3<T>& u, const point3<T>& v) const;

    matrix3 getTranspose() const;
    matrix3& setTranspose();
    // this^T * b and this * b^T.
    matrix3 transposeTimes(const matrix3& b) const;
    matrix3 timesTranspose(const matrix3& b) const;
    T determinant() const;
    matrix3 adjoint() const;
    // The zero matrix when the determinant is exactly 0.
    matrix3 inverse() const;

    // Rotation by angle radians about a unit axis (not normalised here).
    matrix3& setRotateRad(T angle, const point3<T>& axis);
    matrix3& setRotateRad(T angle, T x, T y, T z);
    // R_A(a1) * R_B(a2) * R_C(a3) for the axes A, B, C named in order.
    matrix3& fromEulerAnglesXYZ(T a1, T a2, T a3);
    matrix3& fromEulerAnglesXZY(T a1, T a2, T a3);
    matrix3& fromEulerAnglesYXZ(T a1, T a2, T a3);
    matrix3& fromEulerAnglesYZX(T a1, T a2, T a3);
    matrix3& fromEulerAnglesZXY(T a1, T a2, T a3);
    matrix3& fromEulerAnglesZYX(T a1, T a2, T a3);
    // 2-D scale diag(sx, sy, 1) and translation in row 2.
    matrix3& setScale(T sx, T sy);
    matrix3& setTranslate(T tx, T ty);
    // Gram-Schmidt on the columns; lengths are not checked.
    void orthonormalize();
    // (1/n) sum P_i Q_i^T - cP cQ^T with the centroids of both lists.
    void setCrossCovariance(const std::vector<point3<T>>& P, const std::vector<point3<T>>& Q,
                            point3<T>& centroidP, point3<T>& centroidQ);

    // The angles of the named axis order; false at gimbal lock, where the
    // middle angle is +-pi/2 and the last 0.
    bool toEulerAnglesXYZ(T& a1, T& a2, T& a3) const;
    bool toEulerAnglesXZY(T& a1, T& a2, T& a3) const;
    bool toEulerAnglesYXZ(T& a1, T& a2, T& a3) const;
    bool toEulerAnglesYZX(T& a1, T& a2, T& a3) const;
    bool toEulerAnglesZXY(T& a1, T& a2, T& a3) const;
    bool toEulerAnglesZYX(T& a1, T& a2, T& a3) const;
    // Unit axis and angle in [0, pi].
    void toAxisAngle(point3<T>& axis, T& angle) const;
    // Rotation by t times the angle of R0^T * R1 about its axis (not multiplied by R0).
    static matrix3 slerp(T t, const matrix3& R0, const matrix3& R1);

    // The 4x4 matrix with this block in its upper left and (0, 0, 0, 1) beside it.
    matrix4<T> toMatrix4() const;

    // Decompositions. Output matrices of one call must be distinct objects.
    // For a symmetric matrix: *this = rotation * diagonal * rotation^T,
    // eigenvalues ascending, rotation of determinant +1.
    void eigenDecomposition(matrix3& rotation, matrix3& diagonal) const;
    // *this = left * diagonal * right, singular values >= 0, not sorted; the
    // diagonal stays zero when the iteration does not finish.
    void singularValueDecomposition(matrix3& left, matrix3& diagonal, matrix3& right) const;
    void singularValueComposition(const matrix3& left, const matrix3& diagonal, const matrix3& right);
    // *this = q * d * u: q orthogonal, d diagonal, u unit upper triangular.
    void qDUDecomposition(matrix3& q, matrix3& d, matrix3& u) const;

private:
    static int indexOf(int row, int column) { return 3 * row + column; }
    int compareArrays(const matrix3& b) const;

    bool tridiagonalize(T diag[3], T subd[2]);
    bool qLAlgorithm(T diag[3], T subd[2]);
    static void bidiagonalize(matrix3& a, matrix3& left, matrix3& right);
    static void golubKahanStep(matrix3& a, matrix3& left, matrix3& right);

    T m[9];
};

extern template class matrix3<float>;
extern template class matrix3<double>;

} // namespace MATH
} // namespace RIR
