#include "engine/math/matrix3.h"

#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::matrix3;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using M3d = matrix3<double>;
using M3f = matrix3<float>;
using P3d = point3<double>;

namespace
{

template <class T> bool allFinite(const matrix3<T>& a)
{
    for (int k = 0; k < 9; ++k)
        if (!std::isfinite(a.getArray()[k]))
            return false;
    return true;
}

template <class T> bool isDiagonal(const matrix3<T>& d)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r != c && d(r, c) != T(0))
                return false;
    return true;
}

// The rotation * diagonal * rotation^T check every eigen case must pass.
template <class T> void checkEigen(const matrix3<T>& input, double tolerance, const char* name)
{
    matrix3<T> rotation, diagonal;
    input.eigenDecomposition(rotation, diagonal);
    ASSERT_TRUE(allFinite(rotation)) << name;
    EXPECT_TRUE(isDiagonal(diagonal)) << name;
    EXPECT_LE(diagonal(0, 0), diagonal(1, 1)) << name;
    EXPECT_LE(diagonal(1, 1), diagonal(2, 2)) << name;
    EXPECT_NEAR(rotation.determinant(), 1.0, tolerance) << name;
    EXPECT_LT(maxDifference(rotation.transposeTimes(rotation), matrix3<T>()), tolerance) << name;
    EXPECT_LT(maxDifference(rotation * diagonal.timesTranspose(rotation), input), tolerance) << name;
}
} // namespace

TEST(matrix3Decomposition, eigenOfDiagonalMatrixSortsAndStaysProper)
{
    M3d rotation, diagonal;
    M3d(3, 1, 2).eigenDecomposition(rotation, diagonal);
    EXPECT_EQ(diagonal, M3d(1, 2, 3));
    EXPECT_EQ(std::fabs(rotation.getColumn(0).y), 1.0);
    EXPECT_EQ(std::fabs(rotation.getColumn(1).z), 1.0);
    EXPECT_EQ(std::fabs(rotation.getColumn(2).x), 1.0);
    EXPECT_EQ(rotation.determinant(), 1.0);
}

TEST(matrix3Decomposition, eigenOfRepeatedEigenvaluesHasNoNotANumber)
{
    // The identity and diag(a, b, b) reach a 2x2 block with nothing to rotate.
    struct Case
    {
        const char* name;
        M3d input;
    } cases[] = {{"identity", M3d()},
                 {"diag(5, 2, 2)", M3d(5, 2, 2)},
                 {"diag(2, 2, 5)", M3d(2, 2, 5)},
                 {"zero", M3d(true)}};
    for (const Case& c : cases)
        checkEigen(c.input, 1e-14, c.name);
    M3d rotationD, diagonalD;
    M3d(2, 2, 5).eigenDecomposition(rotationD, diagonalD);
    EXPECT_EQ(rotationD, M3d());
    EXPECT_EQ(diagonalD, M3d(2, 2, 5));
    M3f rotation, diagonal;
    M3f().eigenDecomposition(rotation, diagonal);
    EXPECT_EQ(rotation, M3f());
    EXPECT_EQ(diagonal, M3f());
}

TEST(matrix3Decomposition, eigenOfGeneralSymmetricMatrices)
{
    struct Case
    {
        const char* name;
        M3d input;
    } cases[] = {
        {"reflection", M3d(2, -1, 0.5, -1, 3, 0.25, 0.5, 0.25, 1)},
        {"dense", M3d(1, 2, 3, 2, 4, 5, 3, 5, 6)},
        {"negative", M3d(-3, 1, 2, 1, -1, 0.3, 2, 0.3, 0)},
        {"two equal", M3d(2, 1, 1, 1, 2, 1, 1, 1, 2)},
    };
    for (const Case& c : cases)
        checkEigen(c.input, 1e-12, c.name);
    // An m02 below the tolerance is taken as 0: no reflection, and its size is the error.
    const M3d smallCorner(4, 1, 1e-10, 1, 3, 0.5, 1e-10, 0.5, 2);
    checkEigen(smallCorner, 2e-10, "small m02");
    checkEigen(M3f(2, -1, 0.5f, -1, 3, 0.25f, 0.5f, 0.25f, 1), 1e-5, "float");
}

TEST(matrix3Decomposition, svdOfDiagonalFoldsSigns)
{
    M3d left, diagonal, right;
    const M3d input(2, -3, 4);
    input.singularValueDecomposition(left, diagonal, right);
    EXPECT_EQ(diagonal, M3d(2, 3, 4));
    M3d back;
    back.singularValueComposition(left, diagonal, right);
    EXPECT_LT(maxDifference(back, input), 1e-15);
}

TEST(matrix3Decomposition, svdClosedFormBlocks)
{
    // Upper bidiagonal with only a_01 above the tolerance: the upper block's closed form.
    struct Case
    {
        const char* name;
        M3d input;
    } cases[] = {{"upper block", M3d(3, 1, 0, 0, 2, 0, 0, 0, 1)},
                 {"lower block", M3d(3, 0, 0, 0, 2, 1, 0, 0, 1)}};
    for (const Case& c : cases)
    {
        M3d left, diagonal, right, back;
        c.input.singularValueDecomposition(left, diagonal, right);
        EXPECT_TRUE(isDiagonal(diagonal)) << c.name;
        EXPECT_GT(diagonal(0, 0) * diagonal(1, 1) * diagonal(2, 2), 0.0) << c.name;
        back.singularValueComposition(left, diagonal, right);
        EXPECT_LT(maxDifference(back, c.input), 1e-14) << c.name;
        EXPECT_LT(maxDifference(left.transposeTimes(left), M3d()), 1e-14) << c.name;
        EXPECT_LT(maxDifference(right.timesTranspose(right), M3d()), 1e-14) << c.name;
    }
}

TEST(matrix3Decomposition, svdOfGeneralMatrices)
{
    // Either the iteration finishes and recomposes the input, or the diagonal stays zero.
    const M3d inputs[] = {M3d(1, 2, 3, 4, 5, 6, 7, 8, 10), M3d(2, -1, 0, 1, 3, 1, 0.5, 0, 4),
                          M3d(0.3, 1.7, -2, 4, 0.1, 0.2, -1, 1, 1), M3d(5, 1, 0.5, 0.2, 4, 1, 0.1, 0.3, 3)};
    int finished = 0, unfinished = 0;
    for (const M3d& input : inputs)
    {
        M3d left, diagonal, right, back;
        input.singularValueDecomposition(left, diagonal, right);
        EXPECT_TRUE(isDiagonal(diagonal));
        if (diagonal == M3d(true))
        {
            ++unfinished;
            continue;
        }
        ++finished;
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(diagonal(i, i), 0.0);
        back.singularValueComposition(left, diagonal, right);
        EXPECT_LT(maxDifference(back, input), 1e-3 * 10);
    }
    EXPECT_GT(finished, 0);

    // The shift taken off a_00 leaves this one unfinished after 32 passes:
    // the diagonal stays zero, the accumulated factors stay orthogonal.
    const M3d slow(4.65, 4.49, 3.03, 7.91, -6.87, 6.53, -4.71, 6.37, 8.29);
    M3d left, diagonal, right;
    slow.singularValueDecomposition(left, diagonal, right);
    EXPECT_EQ(diagonal, M3d(true));
    EXPECT_LT(maxDifference(left.transposeTimes(left), M3d()), 1e-12);
    EXPECT_LT(maxDifference(right.timesTranspose(right), M3d()), 1e-12);
}

TEST(matrix3Decomposition, qduOfLeftHandedBasis)
{
    // Columns (1,0,0), (0,0,1), (0,1,0): Gram-Schmidt gives a reflection.
    const M3d input(2, 0, 0, 0, 0, 3, 0, 1, 1);
    M3d q, d, u;
    input.qDUDecomposition(q, d, u);
    EXPECT_NEAR(q.determinant(), 1.0, 1e-15);
    EXPECT_LT(d(0, 0), 0.0);
    EXPECT_TRUE(isDiagonal(d));
    EXPECT_EQ(u(0, 0), 1.0);
    EXPECT_EQ(u(1, 0), 0.0);
    EXPECT_EQ(u(2, 2), 1.0);
    EXPECT_LT(maxDifference(q * d * u, input), 1e-15);

    const M3d general(1, 2, 0.5, -1, 3, 2, 0.25, 1, 4);
    general.qDUDecomposition(q, d, u);
    EXPECT_NEAR(q.determinant(), 1.0, 1e-14);
    EXPECT_LT(maxDifference(q * d * u, general), 1e-14);
}
