#include "engine/math/smallSolvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using RIR::MATH::choleskyDecompose3x3;
using RIR::MATH::choleskySolve3x3;
using RIR::MATH::solveLU3x3;
using RIR::MATH::symmetricEigen3x3;

namespace
{
const float infinity = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();

void expectVector(const float* v, float a, float b, float c, float tol)
{
    EXPECT_NEAR(v[0], a, tol);
    EXPECT_NEAR(v[1], b, tol);
    EXPECT_NEAR(v[2], c, tol);
}
} // namespace

TEST(smallSolvers, luBackSubstitution)
{
    // L = identity, U = diag(2, 4, 8), no exchanges.
    const float diagonal[9] = {2, 0, 0, 0, 4, 0, 0, 0, 8};
    const int none[3] = {0, 1, 2};
    float b[3] = {2, 4, 8};
    ASSERT_TRUE(solveLU3x3(diagonal, none, b));
    expectVector(b, 1, 1, 1, 0);

    // Leading zeros start no sums: the infinite L entries are never touched.
    const float farL[9] = {2, 0, 0, infinity, 4, 0, infinity, infinity, 8};
    float z[3] = {0, 0, 3};
    ASSERT_TRUE(solveLU3x3(farL, none, z));
    expectVector(z, 0, 0, 0.375f, 0);

    // (1 2 0; 2 1 1; 0 1 3) factored by hand with row 1 as the first pivot.
    const float factored[9] = {2, 1, 1, 0.5f, 1.5f, -0.5f, 0, 2.0f / 3, 10.0f / 3};
    const int exchanged[3] = {1, 1, 2};
    float rhs[3] = {3, 4, 4};
    ASSERT_TRUE(solveLU3x3(factored, exchanged, rhs));
    expectVector(rhs, 1, 1, 1, 1e-6f);
    float rhs2[3] = {1, 1, 3};
    ASSERT_TRUE(solveLU3x3(factored, exchanged, rhs2));
    expectVector(rhs2, -0.2f, 0.6f, 0.8f, 1e-6f);

    const int outside[3] = {0, 3, 2};
    float keep[3] = {5, 6, 7};
    EXPECT_FALSE(solveLU3x3(diagonal, outside, keep));
    expectVector(keep, 5, 6, 7, 0);
}

TEST(smallSolvers, choleskyDecomposition)
{
    float d[9] = {4, 0, 0, notANumber, 9, 0, notANumber, notANumber, 1};
    float r[3];
    ASSERT_TRUE(choleskyDecompose3x3(d, r));
    expectVector(r, 0.25f, 1.0f / 9, 1, 0);
    // Only the diagonal and the upper triangle are read; zeros are written below.
    EXPECT_EQ(d[3], 0.0f);
    EXPECT_EQ(d[6], 0.0f);
    EXPECT_EQ(d[7], 0.0f);

    // A[1][1] - A[0][1]^2 / A[0][0] = 1 - 4 <= 0.
    float indefinite[9] = {1, 2, 0, 2, 1, 0, 0, 0, 1};
    EXPECT_FALSE(choleskyDecompose3x3(indefinite, r));
    float zero[9] = {};
    EXPECT_FALSE(choleskyDecompose3x3(zero, r));

    // (4 2 1; 2 5 1; 1 1 3) = L D L^T with D = (4, 4, 2.6875).
    float a[9] = {4, 2, 1, 2, 5, 1, 1, 1, 3};
    ASSERT_TRUE(choleskyDecompose3x3(a, r));
    expectVector(r, 0.25f, 0.25f, 1 / 2.6875f, 1e-7f);
    EXPECT_FLOAT_EQ(a[3], 2.0f); // L10 D0 = 0.5 * 4
    EXPECT_FLOAT_EQ(a[6], 1.0f); // L20 D0 = 0.25 * 4
    EXPECT_FLOAT_EQ(a[7], 0.5f); // L21 D1 = 0.125 * 4
}

TEST(smallSolvers, choleskySolveInPlaceAndApart)
{
    float a[9] = {4, 2, 1, 2, 5, 1, 1, 1, 3};
    float r[3];
    ASSERT_TRUE(choleskyDecompose3x3(a, r));
    // b = A (1, -2, 0.5)
    const float b[3] = {0.5f, -7.5f, 0.5f};
    float x[3];
    choleskySolve3x3(a, r, b, x);
    expectVector(x, 1, -2, 0.5f, 1e-6f);
    float same[3] = {b[0], b[1], b[2]};
    choleskySolve3x3(a, r, same, same);
    EXPECT_EQ(std::memcmp(same, x, sizeof(x)), 0);
}

namespace
{
// Residual and orthonormality of a decomposition of the symmetric matrix a.
void checkEigen(const float a[9], float tol, const char* name)
{
    float v[9], d[3];
    std::copy(a, a + 9, v);
    symmetricEigen3x3(v, d);
    EXPECT_LE(d[0], d[1]) << name;
    EXPECT_LE(d[1], d[2]) << name;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            double av = 0;
            for (int k = 0; k < 3; ++k)
                av += double(a[3 * r + k]) * v[3 * k + c];
            EXPECT_NEAR(av, double(d[c]) * v[3 * r + c], tol) << name << " column " << c;
        }
        for (int c2 = 0; c2 < 3; ++c2)
        {
            double dot = 0;
            for (int k = 0; k < 3; ++k)
                dot += double(v[3 * k + c]) * v[3 * k + c2];
            EXPECT_NEAR(dot, c == c2 ? 1.0 : 0.0, tol) << name;
        }
    }
}
} // namespace

TEST(smallSolvers, symmetricEigenOfDiagonalMatrices)
{
    float v[9] = {3, 0, 0, 0, 1, 0, 0, 0, 2};
    float d[3];
    symmetricEigen3x3(v, d);
    expectVector(d, 1, 2, 3, 0);
    const float columns[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(v[k], columns[k]) << k;

    float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    symmetricEigen3x3(identity, d);
    expectVector(d, 1, 1, 1, 0);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(std::fabs(identity[k]), k % 4 == 0 ? 1.0f : 0.0f) << k;
}

TEST(smallSolvers, symmetricEigenOfGeneralMatrices)
{
    struct Case
    {
        const char* name;
        float a[9];
    } cases[] = {
        {"dense", {1, 2, 3, 2, 4, 5, 3, 5, 6}},
        {"negative", {-3, 1, 2, 1, -1, 0.3f, 2, 0.3f, 0}},
        {"two equal", {2, 1, 1, 1, 2, 1, 1, 1, 2}},
        {"wide range", {1e4f, 1, 0, 1, 1e-3f, 0, 0, 0, 5}},
        {"near repeated", {1, 1e-6f, 0, 1e-6f, 1, 1e-6f, 0, 1e-6f, 1}},
    };
    for (const Case& c : cases)
        checkEigen(c.a, 2e-5f * std::max(1.0f, std::fabs(c.a[0])), c.name);

    // A flat neighbourhood: the eigenvector of the smallest eigenvalue is the plane normal.
    float scatter[9] = {};
    const float pts[][3] = {{1, 0, 0.5f}, {0, 1, 0}, {-1, 0, -0.5f}, {0, -1, 0}, {1, 1, 0.5f}};
    for (const auto& p : pts)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                scatter[3 * r + c] += p[r] * p[c];
    float d[3];
    symmetricEigen3x3(scatter, d);
    EXPECT_NEAR(d[0], 0.0f, 1e-5f);
    const float n = 1 / std::sqrt(1.25f);
    EXPECT_NEAR(std::fabs(scatter[0]), 0.5f * n, 1e-5f);
    EXPECT_NEAR(std::fabs(scatter[3]), 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(scatter[6]), n, 1e-5f);
}

TEST(smallSolvers, symmetricEigenEndsOnNonFiniteInput)
{
    const float inputs[][9] = {
        {1, notANumber, 0, notANumber, 2, 0, 0, 0, 3},
        {notANumber, 0, 0, 0, 1, 0, 0, 0, 2},
        {1, 0.5f, 0.25f, 0.5f, infinity, 0, 0.25f, 0, 3},
        {infinity, infinity, infinity, infinity, infinity, infinity, infinity, infinity, infinity},
    };
    for (const auto& input : inputs)
    {
        float v[9], d[3];
        std::copy(input, input + 9, v);
        symmetricEigen3x3(v, d);
        // It returns, and the bad value shows in the result.
        const bool anyNonFinite = !std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]);
        EXPECT_TRUE(anyNonFinite);
    }
}
