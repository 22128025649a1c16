#include "engine/math/quaternion.h"

#include "engine/math/mathBase.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

using RIR::MATH::mathBase;
using RIR::MATH::matrix3;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MATH::quaternion;
using Qf = quaternion<float>;
using Qd = quaternion<double>;
using P3f = point3<float>;
using P3d = point3<double>;
using M3d = matrix3<double>;
using M4d = matrix4<double>;

static_assert(sizeof(Qf) == 4 * sizeof(float), "quaternion is exactly four components");
static_assert(std::is_trivially_copyable<Qd>::value, "quaternion copies as raw memory");

namespace
{
// Component values equal (so -0 matches 0).
template <class T> void expectValues(const quaternion<T>& q, T w, T x, T y, T z, double tolerance = 0)
{
    EXPECT_NEAR(q.w, w, tolerance);
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
}

Qd unitAbout(double angle, P3d axis)
{
    axis.normalize();
    return Qd(axis, angle);
}
} // namespace

TEST(quaternion, layoutAndProducts)
{
    const Qf q(1, 2, 3, 4);
    EXPECT_EQ(q[0], 1.0f);
    EXPECT_EQ(q.Z(), 4.0f);
    EXPECT_EQ(static_cast<const float*>(q)[2], 3.0f);
    // i * j = k
    EXPECT_EQ(Qf(0, 1, 0, 0) * Qf(0, 0, 1, 0), Qf(0, 0, 0, 1));
    expectValues(Qf(0, 0, 1, 0) * Qf(0, 1, 0, 0), 0.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_EQ(q.conjugate(), Qf(1, -2, -3, -4));
    EXPECT_EQ(q.dot(Qf(1, 1, 1, 1)), 10.0f);
    EXPECT_EQ(Qf(1, 2, 2, 4).length(), 5.0f);
    EXPECT_EQ(q + q, q * 2.0f);
    EXPECT_EQ(-q, Qf(0, 0, 0, 0) - q);
    const float fmax = std::numeric_limits<float>::max();
    EXPECT_EQ(q / 0.0f, Qf(fmax, fmax, fmax, fmax));
    EXPECT_EQ(q / -0.0f, Qf(fmax, fmax, fmax, fmax));
    EXPECT_EQ(Qf(2, 4, 6, 8) / 2.0f, q);
    EXPECT_FALSE(Qf(0, 0, 0, 0) == Qf(-0.0f, 0, 0, 0));
    const Qf n(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    const Qf copy = n;
    EXPECT_TRUE(n == copy);
}

TEST(quaternion, sharedConstantsFromManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<const Qf*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = (i % 2 ? &Qf::IDENTITY() : &Qf::ZERO()); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(*seen[i], i % 2 ? Qf(1, 0, 0, 0) : Qf(0, 0, 0, 0));
    EXPECT_EQ(&Qd::IDENTITY(), &Qd::IDENTITY());
}

TEST(quaternion, productAppliesTheRightFactorFirst)
{
    const Qd p = unitAbout(mathBase<double>::HALF_PI(), P3d(0, 0, 1));
    const Qd q = unitAbout(mathBase<double>::HALF_PI(), P3d(1, 0, 0));
    const P3d v(0, 1, 0);
    // q takes y to z, then p leaves z where it is.
    const P3d r = (p * q).rotate(v);
    EXPECT_LT((r - P3d(0, 0, 1)).length(), 1e-15);
    EXPECT_LT((r - p.rotate(q.rotate(v))).length(), 1e-15);
    // The other order: p takes y to -x, q leaves x on its axis.
    EXPECT_LT(((q * p).rotate(v) - P3d(-1, 0, 0)).length(), 1e-15);
}

TEST(quaternion, rotationAndMatrixForms)
{
    const Qf q(P3f(0, 0, 1), mathBase<float>::HALF_PI());
    const P3f r = q.rotate(P3f(1, 0, 0));
    EXPECT_NEAR(r.x, 0.0f, 1e-7f);
    EXPECT_NEAR(r.y, 1.0f, 1e-7f);
    matrix3<float> row3;
    q.ToMatrix(row3);
    EXPECT_LT(maxDifference(P3f(1, 0, 0) * row3, r), 1e-7);
    matrix4<float> row4;
    q.ToMatrix(row4);
    EXPECT_LT(maxDifference(P3f(1, 0, 0) * row4, r), 1e-7);

    // ToMatrix is exactly the transpose of toRotationMatrix, also for a non-unit quaternion.
    const Qd general(0.3, -1.2, 0.7, 2.0);
    M3d column, row;
    general.toRotationMatrix(column);
    general.ToMatrix(row);
    EXPECT_EQ(row, column.getTranspose());
    P3d columns[3];
    general.toRotationMatrix(columns);
    EXPECT_EQ(M3d(columns, true), column);
    M4d row4d;
    general.ToMatrix(row4d);
    EXPECT_EQ(row4d, row.toMatrix4());
    const P3d v(1, -2, 0.5);
    EXPECT_LT(maxDifference(general.rotate(v), column * v), 1e-15);
    // The matrix formula, not a rotation scaled by the norm: (2, 0, 0, 0) leaves v as it is.
    EXPECT_EQ(Qd(2, 0, 0, 0).rotate(v), v);
}

TEST(quaternion, fromRotationMatrixBranches)
{
    // Diagonal half turns take the trace <= 0 branch with the largest diagonal element.
    struct Case
    {
        const char* name;
        M3d rotation;
        Qd expected;
    } cases[] = {
        {"half turn about x", M3d(1, -1, -1), Qd(0, 1, 0, 0)},
        {"half turn about y", M3d(-1, 1, -1), Qd(0, 0, 1, 0)},
        {"half turn about z", M3d(-1, -1, 1), Qd(0, 0, 0, 1)},
        {"identity", M3d(), Qd(1, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qd(c.rotation), c.expected) << c.name;

    // Round trips give q or -q, in both branches.
    const Qd rotations[] = {unitAbout(0.4, P3d(1, 2, 3)), unitAbout(2.9, P3d(0, 1, 0)),
                            unitAbout(3.1, P3d(1, 1, 0)), unitAbout(3.0, P3d(-1, 0.2, 2))};
    for (const Qd& q : rotations)
    {
        M3d r;
        q.toRotationMatrix(r);
        const Qd back(r);
        const double d = std::min(maxDifference(back, q), maxDifference(back, -q));
        EXPECT_LT(d, 1e-14) << q.w;
        P3d columns[3];
        q.toRotationMatrix(columns);
        EXPECT_EQ(Qd(columns), back);
    }
}

TEST(quaternion, axisAngle)
{
    P3f axis;
    float angle;
    Qf::IDENTITY().toAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, P3f(1, 0, 0));
    Qf(-1, 0, 0, 0).toAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, P3f(1, 0, 0));

    P3d unit(2, -1, 2);
    unit.normalize();
    P3d a;
    double ang;
    Qd(unit, 2.5).toAxisAngle(a, ang);
    EXPECT_NEAR(ang, 2.5, 1e-14);
    EXPECT_LT((a - unit).length(), 1e-15);
    // A non-unit axis is used as given.
    expectValues(Qd(P3d(0, 0, 2), mathBase<double>::PI()), 0.0, 0.0, 0.0, 2.0, 1e-15);
}

TEST(quaternion, alignDirections)
{
    // Opposite vectors: a half turn about an axis perpendicular to the first.
    EXPECT_EQ(Qf().align(P3f(1, 0, 0), P3f(-1, 0, 0)), Qf(0, -0.0f, 0, 1));
    EXPECT_EQ(Qf().align(P3f(0, 1, 0), P3f(0, -1, 0)), Qf(0, 0, 0, -1));
    EXPECT_EQ(Qf().align(P3f(0, 0, 1), P3f(0, 0, 1)), Qf(1, 0, 0, 0));
    P3d d1(1, 2, -1), d2(-3, 0.5, 1);
    d1.normalize();
    d2.normalize();
    Qd q;
    q.align(d1, d2);
    EXPECT_NEAR(q.length(), 1.0, 1e-15);
    EXPECT_LT((q.rotate(d1) - d2).length(), 1e-15);
    const Qd half = Qd().align(d1, -d1);
    EXPECT_EQ(half.w, 0.0);
    EXPECT_LT((half.rotate(d1) + d1).length(), 1e-15);
}

TEST(quaternion, slerp)
{
    // p . p is exactly 1 here, so the angle is exactly 0.
    const Qd p(0.5, 0.5, -0.5, 0.5);
    for (double t : {0.0, 0.25, 1.0, 2.0})
        EXPECT_EQ(Qd().slerp(t, p, p), p) << t;
    const Qf half = Qf().slerp(0.5f, Qf::IDENTITY(), Qf(0, 0, 0, 1));
    expectValues(half, 0.70710678f, 0.0f, 0.0f, 0.70710678f, 1e-7);

    // No shortest-arc correction: with p . q < 0 the way leads over the longer arc.
    const Qd q = -unitAbout(0.2, P3d(0, 0, 1));
    const Qd longWay = Qd().slerp(0.5, Qd::IDENTITY(), q);
    const double a = std::acos(-std::cos(0.1));
    const double c = std::sin(0.5 * a) / std::sin(a);
    expectValues(longWay, c * (1 + q.w), 0.0, 0.0, c * q.z, 1e-14);
    EXPECT_LT(longWay.w, 0.1);

    // The receiver may be one of the inputs.
    Qd r = Qd::IDENTITY();
    r.slerp(0.5, r, q);
    EXPECT_EQ(r, longWay);
    const Qd a0 = unitAbout(1.0, P3d(0, 1, 0));
    Qd s = a0;
    s.slerp(0.3, p, s);
    EXPECT_EQ(s, Qd().slerp(0.3, p, a0));
}

TEST(quaternion, slerpExtraSpins)
{
    const Qd p = unitAbout(0.5, P3d(0, 0, 1));
    const Qd q = unitAbout(1.5, P3d(0, 0, 1));
    EXPECT_LT(maxDifference(Qd().slerpExtraSpins(0.4, p, q, 0), Qd().slerp(0.4, p, q)), 1e-15);
    // One extra turn ends at -q, the same rotation, after passing round once more.
    EXPECT_LT(maxDifference(Qd().slerpExtraSpins(1.0, p, q, 1), -q), 1e-14);
    const Qd exact(0.5, 0.5, -0.5, 0.5);
    EXPECT_EQ(Qd().slerpExtraSpins(0.5, exact, exact, 3), exact);
}

TEST(quaternion, expLogIntermediateAndSquad)
{
    const Qd q = unitAbout(1.2, P3d(1, -2, 2));
    const Qd l = q.log();
    EXPECT_EQ(l.w, 0.0);
    EXPECT_NEAR(P3d(l.x, l.y, l.z).length(), 0.6, 1e-15);
    EXPECT_LT(maxDifference(l.exp(), q), 1e-14);
    // Nothing to scale: the vector part is copied.
    EXPECT_EQ(Qd(5, 0, 0, 0).exp(), Qd(1, 0, 0, 0));
    EXPECT_EQ(Qd(1, 0, 0, 0).log(), Qd(0, 0, 0, 0));

    // Three rotations evenly spaced about one axis: the control point is the middle one.
    const P3d axis(0, 0, 1);
    const Qd q0 = unitAbout(0.2, axis), q1 = unitAbout(0.6, axis), q2 = unitAbout(1.0, axis);
    EXPECT_LT(maxDifference(Qd().intermediate(q0, q1, q2), q1), 1e-15);

    const Qd a = unitAbout(0.7, P3d(1, 0, 0)), b = unitAbout(1.3, P3d(0, 1, 1));
    EXPECT_LT(maxDifference(Qd().squad(0.0, q0, a, b, q2), q0), 1e-15);
    EXPECT_LT(maxDifference(Qd().squad(1.0, q0, a, b, q2), q2), 1e-15);
    EXPECT_LT(maxDifference(Qd().squad(0.3, q0, q0, q2, q2), Qd().slerp(0.3, q0, q2)), 1e-15);
    // The receiver may be one of the inputs.
    Qd r = q0;
    r.squad(0.4, r, a, b, q2);
    EXPECT_EQ(r, Qd().squad(0.4, q0, a, b, q2));
}

TEST(quaternion, inverseAndNormalize)
{
    EXPECT_EQ(Qf(0, 0, 0, 0).inverse(), Qf(0, 0, 0, 0));
    expectValues(Qf(2, 0, 0, 0).inverse(), 0.5f, 0.0f, 0.0f, 0.0f);
    const Qd q(1, 2, -1, 3);
    EXPECT_LT(maxDifference(q * q.inverse(), Qd::IDENTITY()), 1e-15);
    Qf z(0, 0, 0, 0);
    EXPECT_EQ(&z.normalize(), &z);
    EXPECT_EQ(z, Qf(0, 0, 0, 0));
    Qf n(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    EXPECT_EQ(n.normalize(), Qf(0, 0, 0, 0));
    EXPECT_EQ(Qf(0, 0, 0, 2).normalize(), Qf(0, 0, 0, 1));
}

TEST(quaternion, swingAndTwist)
{
    const Qd aboutZ = unitAbout(0.8, P3d(0, 0, 1));
    const Qd before = aboutZ;
    Qd twist, swing;
    aboutZ.decomposeTwistTimesSwing(P3d(0, 0, 1), twist, swing);
    EXPECT_EQ(swing, Qd(1, 0, 0, 0));
    EXPECT_LT(maxDifference(twist, aboutZ), 1e-15);
    EXPECT_EQ(aboutZ, before);

    const Qd q = unitAbout(1.1, P3d(1, 2, 0.5));
    P3d d1(0.2, -1, 0.4);
    d1.normalize();
    q.decomposeTwistTimesSwing(d1, twist, swing);
    EXPECT_LT(maxDifference(twist * swing, q), 1e-15);
    // swing takes d1 where q takes it; the twist turns about that image.
    EXPECT_LT((swing.rotate(d1) - q.rotate(d1)).length(), 1e-15);
    EXPECT_LT((twist.rotate(q.rotate(d1)) - q.rotate(d1)).length(), 1e-15);

    q.decomposeSwingTimesTwist(d1, swing, twist);
    EXPECT_LT(maxDifference(swing * twist, q), 1e-15);
    EXPECT_LT((twist.rotate(d1) - d1).length(), 1e-15);
}

TEST(quaternion, matrix4OfAQuaternion)
{
    EXPECT_EQ(M4d(Qd(1, 0, 0, 0)), M4d());
    EXPECT_EQ(M4d(Qd(0, 0, 0, 0)), M4d());
    EXPECT_EQ(M4d(Qd(2, 0, 0, 0)), M4d());
    P3d axis(1, -1, 2);
    axis.normalize();
    const Qd q(axis, 0.9);
    const M4d expected = M4d().getRotateRad(0.9, axis);
    EXPECT_LT(maxDifference(M4d(q), expected), 1e-15);
    // The quaternion need not be normalised.
    EXPECT_LT(maxDifference(M4d(q * 3.0), expected), 1e-15);
    M4d row;
    q.ToMatrix(row);
    EXPECT_LT(maxDifference(M4d(q), row), 1e-15);
}

TEST(quaternion, intSubset)
{
    using Qi = quaternion<int>;
    EXPECT_EQ(Qi::IDENTITY()[0], 1);
    EXPECT_EQ(Qi::ZERO().dot(Qi(1, 2, 3, 4)), 0);
    const Qi q = Qi(0, 1, 0, 0) + Qi(0, 0, 0, 0);
    EXPECT_EQ((-q)[1], -1);
    matrix3<int> r;
    q.toRotationMatrix(r);
    EXPECT_EQ(r(0, 0), 1);
    EXPECT_EQ(r(1, 1), -1);
    EXPECT_EQ(r(2, 2), -1);
    EXPECT_EQ(r(0, 1), 0);
    point3<int> columns[3];
    q.toRotationMatrix(columns);
    EXPECT_EQ(columns[1].y, -1);
    // The halves 0.5 s and 0.5 / s are 0 in integer arithmetic.
    Qi back(9, 9, 9, 9);
    back.fromRotationMatrix(r);
    EXPECT_EQ(back.dot(back), 0);
    back = Qi(9, 9, 9, 9);
    back.fromRotationMatrix(matrix3<int>());
    EXPECT_EQ(back.dot(back), 0);
}
