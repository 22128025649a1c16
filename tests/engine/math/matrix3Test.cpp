#include "engine/math/matrix3.h"

#include "engine/math/mathBase.h"

#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RIR::MATH::mathBase;
using RIR::MATH::matrix3;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using M3f = matrix3<float>;
using M3d = matrix3<double>;
using P3f = point3<float>;
using P3d = point3<double>;

static_assert(sizeof(M3f) == 9 * sizeof(float), "matrix3 is exactly nine elements");

TEST(matrix3, constructionAndAccess)
{
    EXPECT_EQ(M3f(), M3f::IDENTITY());
    EXPECT_EQ(M3d(), M3d::IDENTITY());
    const matrix3<int> mi;
    EXPECT_EQ(mi(0, 0), 1);
    EXPECT_EQ(mi(0, 1), 0);
    EXPECT_EQ(mi(2, 2), 1);
    matrix3<int> zi(true);
    EXPECT_EQ(zi.getArray()[4], 0);
    zi.setIdentity();
    EXPECT_EQ(zi(1, 1), 1);
    EXPECT_EQ(matrix3<int>(0, 1, 2, 3, 4, 5, 6, 7, 8)(2, 1), 7);
    EXPECT_EQ(M3f(true), M3f::ZERO());
    const M3f a(0, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(a(1, 2), 5.0f);
    EXPECT_EQ(a[2][0], 6.0f);
    EXPECT_EQ(a.getRow(1), P3f(3, 4, 5));
    EXPECT_EQ(a.getColumn(1), P3f(1, 4, 7));
    EXPECT_EQ(a.getTrace(), 12.0f);
    float cm[9];
    a.getColumnMajor(cm);
    EXPECT_EQ(M3f(cm), a.getTranspose());

    const P3f u(1, 2, 3), v(4, 5, 6), w(7, 8, 9);
    const M3f cols(u, v, w, true), rows(u, v, w, false);
    EXPECT_EQ(cols.getColumn(2), w);
    EXPECT_EQ(rows.getRow(2), w);
    EXPECT_EQ(cols, rows.getTranspose());
    EXPECT_EQ(M3f(u, v)(2, 0), 12.0f);
    EXPECT_EQ(M3f(2, 3, 4), M3f(2, 0, 0, 0, 3, 0, 0, 0, 4));
}

TEST(matrix3, arithmeticAndProducts)
{
    const M3d a(1, 2, 3, 4, 5, 6, 7, 8, 10), b(2, 0, 1, 1, 3, 0, 0, 1, 4);
    const M3d ab = a * b;
    EXPECT_EQ(ab(0, 0), 1 * 2 + 2 * 1 + 3 * 0.0);
    EXPECT_EQ(ab(2, 2), 7 * 1 + 8 * 0 + 10 * 4.0);
    EXPECT_EQ(a.transposeTimes(b), a.getTranspose() * b);
    EXPECT_EQ(a.timesTranspose(b), a * b.getTranspose());
    const P3d p(1, -1, 2);
    EXPECT_EQ(a * p, P3d(1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 20));
    EXPECT_EQ(a.timesDiagonal(p), a * M3d(1, -1, 2));
    EXPECT_EQ(a.diagonalTimes(p), M3d(1, -1, 2) * a);
    EXPECT_EQ(a.qForm(p, P3d(0, 1, 0)), p.dot(a.getColumn(1)));
    EXPECT_EQ(a.determinant(), -3.0);
    EXPECT_EQ(-M3d(true), M3d(-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0));
    EXPECT_LT(maxDifference(a * a.inverse(), M3d()), 1e-14);
    EXPECT_EQ(a.adjoint() * (1.0 / a.determinant()), a.inverse());
    M3d c = a;
    c += b;
    c -= b;
    EXPECT_EQ(c, a);
    EXPECT_EQ((a + b)(0, 2), 4.0);
    EXPECT_EQ((a * 2.0)(2, 2), 20.0);
}

TEST(matrix3, singularInverseAndDivisionByZero)
{
    const M3f twoEqualRows(1, 2, 3, 1, 2, 3, 0, 1, 5);
    EXPECT_EQ(twoEqualRows.inverse(), M3f::ZERO());
    const float fmax = std::numeric_limits<float>::max();
    const M3f allMax(fmax, fmax, fmax, fmax, fmax, fmax, fmax, fmax, fmax);
    EXPECT_EQ(M3f() / 0.0f, allMax);
    EXPECT_EQ(M3f() / -0.0f, allMax);
    M3f a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    a /= 2.0f;
    EXPECT_EQ(a(0, 0), 0.5f);
}

TEST(matrix3, byteWiseComparison)
{
    M3f a, b;
    b(0, 1) = -0.0f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // -0.0 has its sign bit in the last byte of the element: larger in byte order.
    EXPECT_TRUE(a < b);
    M3f n;
    n(1, 1) = std::numeric_limits<float>::quiet_NaN();
    const M3f copy = n;
    EXPECT_TRUE(n == copy);
}

TEST(matrix3, rotationDirections)
{
    const M3f r(mathBase<float>::HALF_PI(), P3f(0, 0, 1));
    const P3f column = r * P3f(1, 0, 0);
    EXPECT_NEAR(column.x, 0.0f, 1e-7f);
    EXPECT_NEAR(column.y, 1.0f, 1e-7f);
    // The row-vector product applies the inverse rotation.
    const P3f row = P3f(1, 0, 0) * r;
    EXPECT_NEAR(row.x, 0.0f, 1e-7f);
    EXPECT_NEAR(row.y, -1.0f, 1e-7f);
    M3d rx;
    rx.setRotateRad(0.3, 1, 0, 0);
    EXPECT_LT(maxDifference(rx, M3d().fromEulerAnglesXYZ(0.3, 0, 0)), 1e-16);

    M3f t;
    t.setTranslate(2, 3);
    EXPECT_EQ(P3f(5, 7, 1) * t, P3f(7, 10, 1));
    M3f s;
    s.setScale(2, 3);
    EXPECT_EQ(P3f(5, 7, 1) * s, P3f(10, 21, 1));
}

namespace
{
template <class T> struct eulerOrder
{
    const char* name;
    matrix3<T>& (matrix3<T>::*build)(T, T, T);
    bool (matrix3<T>::*read)(T&, T&, T&) const;
};

template <class T> void checkEulerRoundTrips(double tolerance)
{
    using M = matrix3<T>;
    const eulerOrder<T> orders[] = {
        {"XYZ", &M::fromEulerAnglesXYZ, &M::toEulerAnglesXYZ},
        {"XZY", &M::fromEulerAnglesXZY, &M::toEulerAnglesXZY},
        {"YXZ", &M::fromEulerAnglesYXZ, &M::toEulerAnglesYXZ},
        {"YZX", &M::fromEulerAnglesYZX, &M::toEulerAnglesYZX},
        {"ZXY", &M::fromEulerAnglesZXY, &M::toEulerAnglesZXY},
        {"ZYX", &M::fromEulerAnglesZYX, &M::toEulerAnglesZYX},
    };
    const T h = mathBase<T>::HALF_PI();
    struct Angles
    {
        T a1, a2, a3;
        bool unique;
    } cases[] = {{T(0.3), T(0.2), T(-0.5), true}, {T(-2.0), T(1.1), T(2.5), true},
                 {T(0.3), h, T(0.5), false},      {T(0.3), -h, T(0.5), false},
                 {T(-1.2), h, T(2.9), false},     {T(2.0), -h, T(-0.7), false},
                 {T(0), T(0), T(0), true}};
    for (const eulerOrder<T>& o : orders)
    {
        for (const Angles& c : cases)
        {
            M input;
            (input.*o.build)(c.a1, c.a2, c.a3);
            T b1, b2, b3;
            const bool unique = (input.*o.read)(b1, b2, b3);
            EXPECT_EQ(unique, c.unique) << o.name << " " << c.a1 << " " << c.a2 << " " << c.a3;
            if (c.unique)
            {
                EXPECT_NEAR(b1, c.a1, tolerance) << o.name;
                EXPECT_NEAR(b2, c.a2, tolerance) << o.name;
                EXPECT_NEAR(b3, c.a3, tolerance) << o.name;
            }
            else
            {
                EXPECT_EQ(b2, c.a2) << o.name;
                EXPECT_EQ(b3, T(0)) << o.name;
            }
            M rebuilt;
            (rebuilt.*o.build)(b1, b2, b3);
            EXPECT_LT(maxDifference(rebuilt, input), tolerance) << o.name << " " << c.a1 << " " << c.a2;
        }
    }
}
} // namespace

TEST(matrix3, eulerAnglesRoundTripInEveryOrder)
{
    checkEulerRoundTrips<double>(1e-12);
    checkEulerRoundTrips<float>(2e-6);
}

TEST(matrix3, eulerGimbalWithNotANumberKeyTakesTheUpperSide)
{
    M3f m;
    m(0, 2) = std::numeric_limits<float>::quiet_NaN();
    float x, y, z;
    EXPECT_FALSE(m.toEulerAnglesXYZ(x, y, z));
    EXPECT_EQ(y, mathBase<float>::HALF_PI());
    EXPECT_EQ(z, 0.0f);
}

TEST(matrix3, axisAngle)
{
    P3f axis;
    float angle;
    M3f().toAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, P3f(1, 0, 0));

    M3f halfTurn(mathBase<float>::PI(), P3f(0, 1, 0));
    halfTurn.toAxisAngle(axis, angle);
    EXPECT_EQ(angle, mathBase<float>::PI());
    EXPECT_NEAR(axis.y, 1.0f, 1e-7f);
    EXPECT_NEAR(axis.x, 0.0f, 1e-7f);

    P3d dAxis(1, 2, 2);
    dAxis.normalize();
    const M3d r(0.7, dAxis);
    P3d a;
    double ang;
    r.toAxisAngle(a, ang);
    EXPECT_NEAR(ang, 0.7, 1e-14);
    EXPECT_NEAR((a - dAxis).length(), 0.0, 1e-14);
}

TEST(matrix3, slerpQuirkAtTheEnds)
{
    const M3d r0(0.4, P3d(1, 0, 0)), r1(1.0, P3d(0, 0, 1));
    EXPECT_LT(maxDifference(M3d::slerp(1.0, r0, r1), r0.transposeTimes(r1)), 1e-14);
    EXPECT_LT(maxDifference(M3d::slerp(0.0, r0, r1), M3d()), 1e-15);
    EXPECT_LT(maxDifference(M3d::slerp(0.25, M3d(), r1), M3d(0.25, P3d(0, 0, 1))), 1e-14);
}

TEST(matrix3, orthonormalizeColumns)
{
    M3d a(2, 1, 0, 0, 1, 1, 0, 0, 3);
    a.orthonormalize();
    EXPECT_LT(maxDifference(a.transposeTimes(a), M3d()), 1e-15);
    EXPECT_EQ(a.getColumn(0), P3d(1, 0, 0));
}

TEST(matrix3, crossCovariance)
{
    const std::vector<P3f> P = {P3f(1, 0, 0), P3f(-1, 0, 0)};
    M3f m;
    P3f cP, cQ;
    m.setCrossCovariance(P, P, cP, cQ);
    EXPECT_EQ(cP, P3f(0, 0, 0));
    EXPECT_EQ(cQ, P3f(0, 0, 0));
    EXPECT_EQ(m, M3f(1, 0, 0));

    const std::vector<P3d> A = {P3d(1, 2, 3), P3d(3, 2, 1), P3d(0, 0, 6)};
    const std::vector<P3d> B = {P3d(0, 1, 0), P3d(2, 0, 0), P3d(1, 1, 1)};
    M3d s;
    P3d cA, cB;
    s.setCrossCovariance(A, B, cA, cB);
    EXPECT_NEAR((cA - P3d(4.0 / 3, 4.0 / 3, 10.0 / 3)).length(), 0.0, 1e-15);
    // Entry (0, 1): mean of A.x * B.y minus the centroid product.
    EXPECT_NEAR(s(0, 1), (1.0 * 1 + 3.0 * 0 + 0.0 * 1) / 3 - cA.x * cB.y, 1e-15);

    // An empty list leaves MAX_T in the matrix and both centroids.
    const float fmax = std::numeric_limits<float>::max();
    m.setCrossCovariance({}, {}, cP, cQ);
    EXPECT_EQ(cP, P3f(fmax, fmax, fmax));
    EXPECT_EQ(m(2, 2), fmax - fmax * fmax);

    // A second list shorter than the first is read only as far as it goes.
    const std::vector<P3f> shortQ = {P3f(1, 0, 0)};
    m.setCrossCovariance(P, shortQ, cP, cQ);
    EXPECT_EQ(cQ, P3f(1, 0, 0));
    EXPECT_EQ(cP, P3f(0.5f, 0, 0));
}

TEST(matrix3, toRowVectorAgreesWithTransposedColumnProduct)
{
    const M3d r(1.1, P3d(0, 0, 1));
    const P3d v(0.3, -2, 5);
    EXPECT_LT(((v * r) - (r.getTranspose() * v)).length(), 1e-15);
}
