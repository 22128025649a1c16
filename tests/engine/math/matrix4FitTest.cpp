#include "engine/math/matrix4.h"

#include "engine/math/quaternion.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using RIR::MATH::matrix3;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MATH::point4;
using RIR::MATH::quaternion;
using M4d = matrix4<double>;
using M4f = matrix4<float>;
using P3d = point3<double>;
using P3f = point3<float>;
using P4d = point4<double>;

TEST(matrix4Fit, jacobiOfADiagonalMatrixReturnsAtOnce)
{
    M4d a(2, 0, 0, 0, 0, -1, 0, 0, 0, 0, 7, 0, 0, 0, 0, 3);
    P4d d;
    M4d v(true);
    int nrot = -1;
    M4d::jacobi(a, d, v, nrot);
    EXPECT_EQ(d, P4d(2, -1, 7, 3));
    EXPECT_EQ(v, M4d());
    EXPECT_EQ(nrot, 0);
}

TEST(matrix4Fit, jacobiWorkedExample)
{
    M4d a(2, 1, 0, 0, 1, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2);
    P4d d;
    M4d v;
    int nrot;
    M4d::jacobi(a, d, v, nrot);
    EXPECT_EQ(nrot, 1);
    EXPECT_LT(maxDifference(d, P4d(1, 3, 2, 2)), 1e-15);
    const double r = 1 / std::sqrt(2.0);
    EXPECT_LT(maxDifference(v.getColumn(0), P4d(r, -r, 0, 0)), 1e-15);
    EXPECT_LT(maxDifference(v.getColumn(1), P4d(r, r, 0, 0)), 1e-15);
    EXPECT_EQ(v.getColumn(2), P4d(0, 0, 1, 0));
    EXPECT_EQ(v.getColumn(3), P4d(0, 0, 0, 1));
    EXPECT_EQ(a(1, 0), 1.0);
    EXPECT_EQ(a(0, 1), 0.0);
    EXPECT_EQ(a(0, 0), 2.0);

    // The int matrix runs the same steps in integer arithmetic: t = 1, c = s = 1, tau = 0.
    matrix4<int> ai(true);
    for (int k = 0; k < 4; ++k)
        ai[k][k] = 2;
    ai[0][1] = ai[1][0] = 1;
    point4<int> di;
    matrix4<int> vi;
    matrix4<int>::jacobi(ai, di, vi, nrot);
    EXPECT_EQ(nrot, 1);
    EXPECT_EQ(di, point4<int>(1, 3, 2, 2));
    EXPECT_EQ(vi[0][0], 1);
    EXPECT_EQ(vi[0][1], 1);
    EXPECT_EQ(vi[1][0], -1);
    EXPECT_EQ(vi[1][1], 1);
}

TEST(matrix4Fit, jacobiOfAGeneralSymmetricMatrix)
{
    const M4d input(4, 1, -2, 0.5, 1, 3, 0.25, 1, -2, 0.25, -1, 2, 0.5, 1, 2, 5);
    M4d a = input;
    P4d d;
    M4d v;
    int nrot;
    M4d::jacobi(a, d, v, nrot);
    EXPECT_GT(nrot, 0);
    EXPECT_LT(maxDifference(v.transposeTimes(v), M4d()), 1e-14);
    for (int k = 0; k < 4; ++k)
    {
        const P4d column = v.getColumn(k);
        EXPECT_LT(maxDifference(input * column, column * d[k]), 1e-13) << k;
    }
    // Only the strict upper triangle is changed.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_EQ(a(r, c), input(r, c)) << r << " " << c;
    M4d rotated = input;
    M4d::jacobiRotate(rotated, 0.6, 0.5, 0, 1, 2, 3);
    EXPECT_DOUBLE_EQ(rotated(0, 1), 1 - 0.6 * (2 + 1 * 0.5));
    EXPECT_DOUBLE_EQ(rotated(2, 3), 2 + 0.6 * (1 - 2 * 0.5));
}

TEST(matrix4Fit, jacobiStopsOnNotANumber)
{
    M4f a(1, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    point4<float> d;
    M4f v;
    int nrot;
    M4f::jacobi(a, d, v, nrot);
    // Every comparison with the not-a-number fails: no rotation, and the sweeps run out.
    EXPECT_EQ(nrot, 0);
    EXPECT_EQ(d, point4<float>(1, 1, 1, 1));
    EXPECT_EQ(v, M4f());
}

namespace
{
const std::vector<P3d> cloud = {P3d(0, 0, 0), P3d(4, 0, 0), P3d(0, 3, 0), P3d(1, 1, 2), P3d(-2, 5, 1)};

std::vector<P3d> transformed(const std::vector<P3d>& points, const M4d& m, double noise = 0)
{
    std::vector<P3d> out;
    int k = 0;
    for (const P3d& p : points)
    {
        // Deterministic noise of the given size.
        ++k;
        const P3d jitter(std::sin(1.7 * k), std::cos(2.3 * k), std::sin(0.9 * k + 1));
        out.push_back(p * m + jitter * noise);
    }
    return out;
}
} // namespace

TEST(matrix4Fit, rigidFitOfEqualListsIsTheIdentity)
{
    M4d result;
    quaternion<double> q;
    P3d t;
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, cloud, cloud, q, t));
    EXPECT_LT(maxDifference(result, M4d()), 1e-14);
    EXPECT_LT(t.length(), 1e-14);
    EXPECT_NEAR(std::fabs(q.w), 1.0, 1e-14);
}

TEST(matrix4Fit, rigidFitRecoversTranslationAndRotation)
{
    const std::vector<P3d> moved = transformed(cloud, M4d().getTranslate(1, 2, 3));
    M4d result;
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, moved, cloud));
    EXPECT_LT(maxDifference(result.getTranslateVector(), P3d(1, 2, 3)), 1e-14);
    EXPECT_LT(maxDifference(result.toMatrix3(), matrix3<double>()), 1e-14);

    // A quarter turn about z: the fit turns B's points back onto A's.
    const std::vector<P3d> turned = transformed(cloud, M4d().getRotateDeg(90, 0, 0, 1));
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, cloud, turned));
    for (size_t k = 0; k < cloud.size(); ++k)
        EXPECT_LT((turned[k] * result - cloud[k]).length(), 1e-13) << k;

    // A general rotation and translation, also with noise.
    const M4d known = M4d().getRotateDeg(37, 1, 2, 3) * M4d().getTranslate(5, -2, 1);
    quaternion<double> q;
    P3d t;
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, transformed(cloud, known), cloud, q, t));
    EXPECT_LT(maxDifference(result, known), 1e-13);
    EXPECT_LT(maxDifference(t, known.getTranslateVector()), 1e-13);
    EXPECT_LT(maxDifference(M4d(q), known.toMatrix3().toMatrix4()), 1e-13);
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, transformed(cloud, known, 1e-3), cloud));
    EXPECT_LT(maxDifference(result.toMatrix3(), known.toMatrix3()), 2e-3);
    EXPECT_LT(maxDifference(result.getTranslateVector(), known.getTranslateVector()), 5e-3);

    // Float fit of the same case.
    std::vector<P3f> fa, fb;
    const std::vector<P3d> target = transformed(cloud, known);
    for (size_t k = 0; k < cloud.size(); ++k)
    {
        fa.push_back(P3f(float(target[k].x), float(target[k].y), float(target[k].z)));
        fb.push_back(P3f(float(cloud[k].x), float(cloud[k].y), float(cloud[k].z)));
    }
    M4f fr;
    ASSERT_TRUE(M4f::computeRigidMatchMatrix(fr, fa, fb));
    for (size_t k = 0; k < fb.size(); ++k)
        EXPECT_LT((fb[k] * fr - fa[k]).length(), 1e-4f) << k;
}

TEST(matrix4Fit, rigidFitRefusesListsItCannotPair)
{
    const M4d before = M4d().getTranslate(9, 9, 9);
    const quaternion<double> qBefore(0.5, 0.5, 0.5, 0.5);
    const P3d tBefore(7, 7, 7);
    struct Case
    {
        const char* name;
        std::vector<P3d> A, B;
    } cases[] = {
        {"both empty", {}, {}},
        {"B empty", cloud, {}},
        {"A shorter", {P3d(1, 0, 0)}, cloud},
    };
    for (const Case& c : cases)
    {
        M4d result = before;
        quaternion<double> q = qBefore;
        P3d t = tBefore;
        EXPECT_FALSE(M4d::computeRigidMatchMatrix(result, c.A, c.B, q, t)) << c.name;
        EXPECT_EQ(result, before) << c.name;
        EXPECT_EQ(q, qBefore) << c.name;
        EXPECT_EQ(t, tBefore) << c.name;
        EXPECT_FALSE(M4d::computeRigidMatchMatrix(result, c.A, c.B)) << c.name;
        EXPECT_EQ(result, before) << c.name;
    }
    // A longer A is paired as far as B goes.
    std::vector<P3d> longer = transformed(cloud, M4d().getTranslate(0, 0, 4));
    longer.push_back(P3d(100, 100, 100));
    M4d result;
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, longer, cloud));
    EXPECT_LT(maxDifference(result, M4d().getTranslate(0, 0, 4)), 1e-14);
}

TEST(matrix4Fit, rigidFitWithoutSpreadUsesTheIdentityRotation)
{
    // Four copies keep the sums exact, so the covariance is exactly 0.
    const std::vector<P3d> A(4, P3d(1, 2, 3)), B(4, P3d(-1, 0, 1));
    M4d result;
    quaternion<double> q(0, 0, 0, 0);
    P3d t;
    ASSERT_TRUE(M4d::computeRigidMatchMatrix(result, A, B, q, t));
    EXPECT_EQ(q, quaternion<double>(1, 0, 0, 0));
    EXPECT_EQ(t, P3d(2, 2, 2));
    EXPECT_LT(maxDifference(result, M4d().getTranslate(2, 2, 2)), 1e-15);
}

TEST(matrix4Fit, rotationBlending)
{
    const M4d quarter = M4d().getRotateDeg(90, 0, 0, 1);
    const matrix3<double> half = M4d::interpolateRotationMatricex(M4d(), quarter, 0.5f);
    EXPECT_LT(maxDifference(half, M4d().getRotateDeg(45, 0, 0, 1).toMatrix3()), 1e-14);
    const M4d a = M4d().getRotateDeg(20, 1, 1, 0), b = M4d().getRotateDeg(-50, 0, 1, 2);
    EXPECT_LT(maxDifference(M4d::interpolateRotationMatricex(a, b, 0), a.toMatrix3()), 1e-14);
    EXPECT_LT(maxDifference(M4d::interpolateRotationMatricex(a, b, 1), b.toMatrix3()), 1e-14);

    // Translations are ignored.
    M4d moved = a;
    moved(3, 0) = 5;
    moved(3, 2) = -7;
    EXPECT_LT(maxDifference(M4d::interpolateRotationMatricex(a, moved, 0.3f), a.toMatrix3()), 1e-14);

    // Two neighbouring rotations whose quaternions come out with opposite
    // signs still blend along the short way.
    const P3d axis(1, -0.2, -0.1);
    const M4d r119 = M4d().getRotateDeg(119, axis), r121 = M4d().getRotateDeg(121, axis);
    ASSERT_LT(quaternion<double>(r119.toMatrix3()).dot(quaternion<double>(r121.toMatrix3())), 0.0);
    EXPECT_LT(maxDifference(M4d::interpolateRotationMatricex(r119, r121, 0.5f),
                            M4d().getRotateDeg(120, axis).toMatrix3()),
              1e-14);
    const matrix3<float> f = M4f::interpolateRotationMatricex(M4f(), M4f().getRotateDeg(90, 0, 0, 1), 0.5f);
    EXPECT_LT(maxDifference(f, M4f().getRotateDeg(45, 0, 0, 1).toMatrix3()), 1e-6);
}
