// 2x2 matrix for planar linear maps, for float and double.
#pragma once

#include "engine/math/point2.h"

namespace RIR
{
namespace MATH
{

// Four T stored column by column: element (r, c) at r + 2c, so the matrix
// with rows (a, b) and (c, d) is stored a, c, b, d.
template <class T> class matrix2
{
public:
    // Leaves the elements uninitialised.
    matrix2() = default;
    // Arguments in row order: rows (a, b) and (c, d).
    matrix2(T a, T b, T c, T d);
    matrix2(const matrix2& other) = default;
    matrix2& operator=(const matrix2& other) = default;

    // Indices are not checked.
    T& operator()(int row, int column) { return m[row + 2 * column]; }
    const T& operator()(int row, int column) const { return m[row + 2 * column]; }

    T determinant() const;
    // False, leaving the matrix unchanged, when the determinant is exactly 0.
    bool invert();
    // out = M * p as a column vector; p and out may be the same point.
    void transformVec(const point2<T>& p, point2<T>& out) const;

private:
    T m[4];
};

extern template class matrix2<float>;
extern template class matrix2<double>;

} // namespace MATH
} // namespace RIR
