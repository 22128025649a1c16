#include "engine/math/matrix4.h"

#include "engine/math/mathBase.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

using RIR::MATH::mathBase;
using RIR::MATH::matrix3;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MATH::point4;
using M4f = matrix4<float>;
using M4d = matrix4<double>;
using P3f = point3<float>;
using P3d = point3<double>;
using P4f = point4<float>;

static_assert(sizeof(M4f) == 16 * sizeof(float), "matrix4 is exactly sixteen elements");

TEST(matrix4, constructionAndAccess)
{
    EXPECT_EQ(M4f(), M4f::IDENTITY());
    EXPECT_EQ(M4f(false), M4f::IDENTITY());
    EXPECT_EQ(M4f(true), M4f::ZERO());
    const M4f a(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(a(1, 2), 6.0f);
    EXPECT_EQ(a[3][1], 13.0f);
    EXPECT_EQ(a.getRow(2), P4f(8, 9, 10, 11));
    EXPECT_EQ(a.getColumn(1), P4f(1, 5, 9, 13));
    EXPECT_EQ(a.getTranslateVector(), P3f(12, 13, 14));
    EXPECT_EQ(a.getScaleVector(), P3f(0, 5, 10));
    EXPECT_EQ(a.toMatrix3(), matrix3<float>(0, 1, 2, 4, 5, 6, 8, 9, 10));
    float cm[16];
    a.getColumnMajor(cm);
    EXPECT_EQ(M4f(cm), a.getTranspose());
    EXPECT_EQ(a.getRowsNumber(), 4u);
    M4f b;
    b.setRow(0, P4f(1, 2, 3, 4));
    b.setColumn(3, P4f(9, 9, 9, 9));
    EXPECT_EQ(b.getRow(0), P4f(1, 2, 3, 9));

    const matrix4<int> mi;
    EXPECT_EQ(mi(2, 2), 1);
    EXPECT_EQ(mi[0][1], 0);
    matrix4<int> zi(true);
    EXPECT_EQ(zi.getArray()[15], 0);
    EXPECT_EQ(zi.setIdentity()(3, 3), 1);
}

TEST(matrix4, sharedConstantsFromManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<const M4d*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = (i % 2 ? &M4d::IDENTITY() : &M4d::ZERO()); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(*seen[i], i % 2 ? M4d() : M4d(true));
    EXPECT_EQ(&M4d::IDENTITY(), &M4d::IDENTITY());
}

TEST(matrix4, rowVectorConvention)
{
    const M4f t = M4f().getTranslate(1, 2, 3);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(t.getArray()[k], M4f::IDENTITY().getArray()[k]);
    EXPECT_EQ(t.getArray()[14], 3.0f);
    EXPECT_EQ(P3f(0, 0, 0) * t, P3f(1, 2, 3));

    // Translate first, then rotate by 90 degrees about z, and the other way round.
    const M4d translate = M4d().getTranslate(1, 0, 0);
    const M4d rotate = M4d().getRotateDeg(90, 0, 0, 1);
    const P3d moved = P3d(1, 0, 0) * (translate * rotate);
    EXPECT_NEAR(moved.x, 0.0, 1e-15);
    EXPECT_NEAR(moved.y, 2.0, 1e-15);
    const P3d turned = P3d(1, 0, 0) * (rotate * translate);
    EXPECT_NEAR(turned.x, 1.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15);

    // The column form reads its translation from elements 3, 7 and 11.
    const M4d columnForm = translate.getTranspose();
    EXPECT_EQ(columnForm * P3d(1, 0, 0), P3d(2, 0, 0));
    EXPECT_EQ(translate * point4<double>(1, 0, 0, 1), point4<double>(1, 0, 0, 1 + 1.0));
}

TEST(matrix4, rotationBuilders)
{
    const M4f r = M4f().getRotateRad(mathBase<float>::HALF_PI(), P3f(0, 0, 1));
    const P3f p = P3f(1, 0, 0) * r;
    EXPECT_NEAR(p.x, 0.0f, 1e-7f);
    EXPECT_NEAR(p.y, 1.0f, 1e-7f);
    EXPECT_EQ(M4f().getRotateDeg(90, 0, 0, 2), M4f().getRotateDeg(90, 0, 0, 1));
    const float a = 0.7f;
    const M4f zeroAxis = M4f().getRotateRad(a, 0, 0, 0);
    const float c = static_cast<float>(std::cos(double(a)));
    EXPECT_EQ(zeroAxis, M4f(c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1));
    // The 4x4 rotation is the transpose of the column-vector 3x3 one.
    const matrix3<double> r3(0.4, P3d(0, 0.6, 0.8));
    EXPECT_LT(maxDifference(M4d().getRotateRad(0.4, P3d(0, 0.6, 0.8)).toMatrix3(), r3.getTranspose()), 1e-16);
    EXPECT_EQ(r3.toMatrix4().toMatrix3(), r3);
}

TEST(matrix4, matrix3ToMatrix4)
{
    matrix3<float> a;
    a(0, 1) = 5;
    const M4f b = a.toMatrix4();
    EXPECT_EQ(b(0, 1), 5.0f);
    for (int k : {3, 7, 11, 12, 13, 14})
        EXPECT_EQ(b.getArray()[k], 0.0f);
    EXPECT_EQ(b.getArray()[15], 1.0f);
}

TEST(matrix4, productsAndInPlaceProductWithItself)
{
    const M4d a(1, 2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 1, 0, 1, 0, 2);
    const M4d b(2, 0, 1, 0, 1, 1, 0, 0, 0, 2, 1, 1, 1, 0, 0, 3);
    const M4d ab = a * b;
    EXPECT_EQ(ab(0, 0), 1 * 2 + 2 * 1 + 0 * 0 + 1 * 1.0);
    EXPECT_EQ(ab(3, 3), 0 * 0 + 1 * 0 + 0 * 1 + 2 * 3.0);
    EXPECT_EQ(a.transposeTimes(b), a.getTranspose() * b);
    EXPECT_EQ(a.timesTranspose(b), a * b.getTranspose());
    M4d c = a;
    c *= c;
    EXPECT_EQ(c, a * a);
    M4d d = a;
    d *= b;
    EXPECT_EQ(d, ab);
    const point4<double> u(1, 2, 3, 4), v(0, 1, 0, 1);
    EXPECT_EQ(a.qForm(u, v), u.dot(a * v));
    EXPECT_EQ(M4d(-3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 9).getNorm(), 3.0);
    EXPECT_EQ(matrix4<int>().getNorm(), 1);
    EXPECT_EQ((a + b - b), a);
    EXPECT_EQ((-M4d(true)).getArray()[5], -0.0);
    EXPECT_TRUE(std::signbit((-M4d(true)).getArray()[5]));
}

TEST(matrix4, pointProducts)
{
    // Last column zero: w = 0, the row-vector product is not divided.
    M4f m;
    m(3, 3) = 0;
    m(3, 0) = 4;
    EXPECT_EQ(P3f(1, 2, 3) * m, P3f(5, 2, 3));
    // Last row zero: the column product is not divided either.
    M4f n;
    n(3, 3) = 0;
    n(0, 3) = 4;
    EXPECT_EQ(n * P3f(1, 2, 3), P3f(5, 2, 3));
    // w = 2 divides.
    M4f s;
    s(3, 3) = 2;
    EXPECT_EQ(P3f(2, 4, 6) * s, P3f(1, 2, 3));

    const M4f t = M4f().getTranslate(10, 20, 30);
    EXPECT_EQ(P4f(1, 2, 3, 1) * M4f(), P4f(1, 2, 3, 1));
    EXPECT_EQ(P4f(1, 2, 3, 1) * t, P4f(11, 22, 33, 1));
    EXPECT_EQ(P4f(1, 2, 3, 0) * t, P4f(1, 2, 3, 0));
    P4f q(1, 2, 3, 1);
    q *= t;
    EXPECT_EQ(q, P4f(11, 22, 33, 1));
}

TEST(matrix4, inverseAndDeterminant)
{
    M4d zeroRow(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 1, 0);
    EXPECT_EQ(zeroRow.getInverse(), M4d::ZERO());
    zeroRow.setInverse();
    EXPECT_EQ(zeroRow, M4d(true));

    const M4d rt = M4d().getRotateDeg(33, 1, 2, 3) * M4d().getTranslate(4, -5, 6);
    EXPECT_LT(maxDifference(rt * rt.getInverse(), M4d()), 1e-14);
    EXPECT_NEAR(rt.determinant(), 1.0, 1e-14);
    const M4d a(2, 0, 1, 0, 1, 3, 0, 0, 0, 2, 1, 1, 1, 0, 0, 3);
    EXPECT_LT(maxDifference(a.adjoint() * (1.0 / a.determinant()), a.getInverse()), 1e-15);
    EXPECT_LT(maxDifference(a * a.getInverse(), M4d()), 1e-14);
    EXPECT_EQ(M4d(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5).determinant(), 120.0);
}

TEST(matrix4, divisionByZeroAndByteComparison)
{
    const float fmax = std::numeric_limits<float>::max();
    const M4f q = M4f() / 0.0f;
    const M4f r = M4f() / -0.0f;
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(q.getArray()[k], fmax);
        EXPECT_EQ(r.getArray()[k], fmax);
    }
    M4f negZero;
    negZero(2, 1) = -0.0f;
    EXPECT_FALSE(negZero == M4f());
    EXPECT_TRUE(negZero != M4f());
    M4f n;
    n(0, 0) = std::numeric_limits<float>::quiet_NaN();
    const M4f copy = n;
    EXPECT_TRUE(n == copy);
}

TEST(matrix4, randomTransforms)
{
    EXPECT_EQ(M4f::getRandomTransform(7), M4f::getRandomTransform(7));
    EXPECT_EQ(M4d::getRandomTransform(7), M4d::getRandomTransform(7));
    EXPECT_NE(M4f::getRandomTransform(7), M4f::getRandomTransform(8));

    // The explicit form: translation, then scale, then rotation.
    const double a = 90, b = 1, c = 2, d = 3;
    const M4d expected =
        M4d().getTranslate(c, d, a + b) * M4d().getScale(a + d, c, c) * M4d().getRotateDeg(a, P3d(b, c, d));
    EXPECT_LT(maxDifference(M4d::getRandomTransform(a, b, c, d), expected), 1e-12);
}

TEST(matrix4, seededRandomTransformDrawsFourValuesAfterReseeding)
{
    using RIR::MATH::detail::runtimeRand;
    std::srand(7);
    int r[5];
    for (int& v : r)
        v = runtimeRand();
    const float a = float(r[0] + 1) / 32767.0f * 360.0f;
    const float b = 1.0f + float(r[1] + 1) / 32767.0f;
    const float c = 1.0f + float(r[2] + 1) / 32767.0f;
    const float d = 1.0f + float(r[3] + 1) / 32767.0f;
    // Whatever the generator did before, the seed restarts it.
    std::srand(123);
    runtimeRand();
    EXPECT_EQ(M4f::getRandomTransform(7), M4f::getRandomTransform(a, b, c, d));
    // The process-wide sequence goes on from the reseeded state.
    EXPECT_EQ(runtimeRand(), r[4]);
}
