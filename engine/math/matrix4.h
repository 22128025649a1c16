// 4x4 matrix: the world, view and projection transforms of the engine.
#pragma once

#include "engine/math/matrix3.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "engine/math/xmlForward.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MATH
{

template <class T> class quaternion;

// Sixteen T in row-major order (element (r, c) at 4r + c) and nothing else.
// Points are row vectors: p' = p * M, divided by w, with the translation in
// elements 12 to 14, so A * B applies A first and the rotation builders give
// the transpose of the column-vector rotation. matrix4 * point is the
// column-vector form (translation from elements 3, 7 and 11), meant for the
// column-form planar builders. Camera builders are left-handed with depth in
// [0, 1]. Comparisons compare the raw bytes. Builders named get* ignore *this
// and return a new matrix. The int instantiation has only construction,
// element reading, getNorm, setZero, setIdentity, jacobi and jacobiRotate.
template <class T> class matrix4
{
public:
    // true: all zeros; false (the default): the identity.
    explicit matrix4(bool zero = false);
    matrix4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23, T m30, T m31,
            T m32, T m33);
    explicit matrix4(const T* values);
    matrix4(const matrix4& other) = default;
    matrix4& operator=(const matrix4& other) = default;
    // The rotation of a quaternion of any length, in row-vector form; a zero
    // quaternion gives the identity.
    explicit matrix4(const quaternion<T>& q);

    matrix4& setZero();
    matrix4& setIdentity();
    // Shared constants, built once and never changed; safe from any thread.
    static const matrix4& ZERO();
    static const matrix4& IDENTITY();

    // Element access; indices are not checked.
    T& operator()(int row, int column) { return m[I(row, column)]; }
    T operator()(int row, int column) const { return m[I(row, column)]; }
    T* operator[](int row) { return m + 4 * row; }
    const T* operator[](int row) const { return m + 4 * row; }
    T* getArray() { return m; }
    const T* getArray() const { return m; }
    operator T*() { return m; }
    operator const T*() const { return m; }
    point4<T> getRow(int row) const;
    void setRow(int row, const point4<T>& p);
    point4<T> getColumn(int column) const;
    void setColumn(int column, const point4<T>& p);
    // out[4c + r] = element (r, c): the transpose.
    void getColumnMajor(T* out) const;
    unsigned int getRowsNumber() const { return 4; }
    unsigned int getColumnsNumber() const { return 4; }
    // Elements 12, 13, 14.
    point3<T> getTranslateVector() const;
    // The diagonal (0,0), (1,1), (2,2), whatever else the matrix holds.
    point3<T> getScaleVector() const;
    matrix3<T> toMatrix3() const;

    bool operator==(const matrix4& b) const { return compareArrays(b) == 0; }
    bool operator!=(const matrix4& b) const { return compareArrays(b) != 0; }
    bool operator<(const matrix4& b) const { return compareArrays(b) < 0; }
    bool operator<=(const matrix4& b) const { return compareArrays(b) <= 0; }
    bool operator>(const matrix4& b) const { return compareArrays(b) > 0; }
    bool operator>=(const matrix4& b) const { return compareArrays(b) >= 0; }

    matrix4 operator+(const matrix4& b) const;
    matrix4 operator-(const matrix4& b) const;
    matrix4& operator+=(const matrix4& b);
    matrix4& operator-=(const matrix4& b);
    matrix4 operator-() const;
    matrix4 operator*(T s) const;
    matrix4& operator*=(T s);
    // Division by exactly 0 gives MAX_T in every element.
    matrix4 operator/(T s) const;
    matrix4& operator/=(T s);
    matrix4 operator*(const matrix4& b) const;
    // *this = *this * b; b may be *this.
    matrix4& operator*=(const matrix4& b);
    // Column-vector products M * p; the point3 form divides by w when w is not 0.
    point4<T> operator*(const point4<T>& p) const;
    point3<T> operator*(const point3<T>& p) const;
    // u^T * M * v
    T qForm(const point4<T>& u, const point4<T>& v) const;
    // The largest of |m00|, |m11|, |m22|.
    T getNorm() const;

    matrix4 getTranspose() const;
    matrix4& setTranspose();
    // this^T * b and this * b^T.
    matrix4 transposeTimes(const matrix4& b) const;
    matrix4 timesTranspose(const matrix4& b) const;
    T determinant() const;
    // The inverse; the zero matrix when the determinant is exactly 0.
    matrix4 getInverse() const;
    matrix4& setInverse();
    // The inverse's numerators, not divided by the determinant.
    matrix4 adjoint() const;

    matrix4& setScale(T sx, T sy, T sz);
    matrix4& setScale(const point3<T>& s);
    matrix4 getScale(T sx, T sy, T sz) const;
    matrix4 getScale(const point3<T>& s) const;
    matrix4& setTranslate(T x, T y, T z);
    matrix4& setTranslate(const point3<T>& t);
    matrix4 getTranslate(T x, T y, T z) const;
    matrix4 getTranslate(const point3<T>& t) const;
    // Rotation about an axis through the origin; the axis is normalised here.
    matrix4& setRotateRad(T angle, const point3<T>& axis);
    matrix4& setRotateRad(T angle, T x, T y, T z);
    matrix4& setRotateDeg(T angle, const point3<T>& axis);
    matrix4& setRotateDeg(T angle, T x, T y, T z);
    matrix4 getRotateRad(T angle, const point3<T>& axis) const;
    matrix4 getRotateRad(T angle, T x, T y, T z) const;
    matrix4 getRotateDeg(T angle, const point3<T>& axis) const;
    matrix4 getRotateDeg(T angle, T x, T y, T z) const;
    // Translation by (c, d, a + b), then scale (a + d, c, c), then rotation by
    // a degrees about (b, c, d).
    static matrix4 getRandomTransform(T a, T b, T c, T d);
    // The same with a, b, c, d drawn after reseeding the runtime generator:
    // one seed, one matrix.
    static matrix4 getRandomTransform(unsigned int seed);

    // Camera builders (left-handed, depth in [0, 1] after the division by w).
    void setLookAtLH(const T& eyeX, const T& eyeY, const T& eyeZ, const T& targetX, const T& targetY,
                     const T& targetZ, const T& upX, const T& upY, const T& upZ);
    void setLookAtLH(const point3<T>& eye, const point3<T>& target, const point3<T>& up);
    matrix4 getLookAtLH(const T& eyeX, const T& eyeY, const T& eyeZ, const T& targetX, const T& targetY,
                        const T& targetZ, const T& upX, const T& upY, const T& upZ) const;
    matrix4 getLookAtLH(const point3<T>& eye, const point3<T>& target, const point3<T>& up) const;
    void setOrthoLH(T left, T right, T bottom, T top, T nearZ, T farZ);
    matrix4 getOrthoLH(T left, T right, T bottom, T top, T nearZ, T farZ) const;
    // Off-centre frustum whose bounds lie on the near plane.
    void setFrustumLH(T left, T right, T bottom, T top, T nearZ, T farZ);
    matrix4 getFrustumLH(T left, T right, T bottom, T top, T nearZ, T farZ) const;
    // Vertical field of view, aspect = width / height.
    void setPerspectiveLHDeg(T fovY, T aspect, T nearZ, T farZ);
    matrix4 getPerspectiveLHDeg(T fovY, T aspect, T nearZ, T farZ) const;
    void setPerspectiveLHRad(T fovY, T aspect, T nearZ, T farZ);
    matrix4 getPerspectiveLHRad(T fovY, T aspect, T nearZ, T farZ) const;
    // Perspective, or an orthographic box that grows with the field of view
    // and the near distance; float arguments in every instantiation.
    matrix4 setProjectionMatrix(bool perspective, float fovDeg, float aspect, float nearZ, float farZ);
    matrix4 getProjectionMatrix(bool perspective, float fovDeg, float aspect, float nearZ, float farZ) const;
    // Column-form planar maps for a unit normal N and a point P of the plane:
    // projection along D, projection from the eye E, reflection.
    void setObliqueProjection(const point3<T>& N, const point3<T>& P, const point3<T>& D);
    void setPerspectiveProjection(const point3<T>& N, const point3<T>& P, const point3<T>& E);
    void setReflection(const point3<T>& N, const point3<T>& P);

    // Cyclic Jacobi for a symmetric a (its strict upper triangle is destroyed):
    // eigenvalues in d, unit eigenvectors in the columns of v, at most 50 sweeps.
    static void jacobi(matrix4& a, point4<T>& d, matrix4& v, int& nrot);
    // One rotation step on the pair (a_ij, a_kl).
    static void jacobiRotate(matrix4& a, T s, T tau, int i, int j, int k, int l);
    // The rigid transform taking the points of B onto their partners in A
    // (row vectors: rotate, then translate by t). False, outputs untouched,
    // when B is empty or A is shorter than B; the identity rotation when the
    // point sets have no spread to fit.
    static bool computeRigidMatchMatrix(matrix4& result, const std::vector<point3<T>>& A,
                                        const std::vector<point3<T>>& B, quaternion<T>& q, point3<T>& t);
    static bool computeRigidMatchMatrix(matrix4& result, const std::vector<point3<T>>& A,
                                        const std::vector<point3<T>>& B);
    // The rotation blocks of A and B blended at t through quaternions, along
    // the shorter arc; translations are ignored.
    static matrix3<T> interpolateRotationMatricex(const matrix4& A, const matrix4& B, float t);

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with elements 0 to 15 (row-major) under the
    // sixteen names, written as T. Callers name them "fM00" to "fM33". False
    // only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName, const std::string& m00,
                   const std::string& m01, const std::string& m02, const std::string& m03,
                   const std::string& m10, const std::string& m11, const std::string& m12,
                   const std::string& m13, const std::string& m20, const std::string& m21,
                   const std::string& m22, const std::string& m23, const std::string& m30,
                   const std::string& m31, const std::string& m32, const std::string& m33) const;
    // Each element from the attribute of its name, read as a double and
    // converted to T. False when an attribute is missing or does not fit T
    // (that element becomes 0; the matrix is then not to be relied on).
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& m00, const std::string& m01,
                     const std::string& m02, const std::string& m03, const std::string& m10,
                     const std::string& m11, const std::string& m12, const std::string& m13,
                     const std::string& m20, const std::string& m21, const std::string& m22,
                     const std::string& m23, const std::string& m30, const std::string& m31,
                     const std::string& m32, const std::string& m33);
    // A file of its own: the engine's banner comment, the declaration and an
    // element rootName holding the element form. The result of the write.
    bool saveToXML(const std::string& fileName, const std::string& rootName, const std::string& elementName,
                   const std::string& m00, const std::string& m01, const std::string& m02,
                   const std::string& m03, const std::string& m10, const std::string& m11,
                   const std::string& m12, const std::string& m13, const std::string& m20,
                   const std::string& m21, const std::string& m22, const std::string& m23,
                   const std::string& m30, const std::string& m31, const std::string& m32,
                   const std::string& m33) const;
    // Reads the element form from the first elementName child of the first
    // top-level rootName node; false when the file or either node is missing.
    bool openFromXML(const std::string& fileName, const std::string& rootName, const std::string& elementName,
                     const std::string& m00, const std::string& m01, const std::string& m02,
                     const std::string& m03, const std::string& m10, const std::string& m11,
                     const std::string& m12, const std::string& m13, const std::string& m20,
                     const std::string& m21, const std::string& m22, const std::string& m23,
                     const std::string& m30, const std::string& m31, const std::string& m32,
                     const std::string& m33);

private:
    static int I(int row, int column) { return 4 * row + column; }
    int compareArrays(const matrix4& b) const;

    T m[16];
};

extern template class matrix4<float>;
extern template class matrix4<double>;

} // namespace MATH
} // namespace RIR
