#include "engine/math/matrix4.h"

#include "engine/math/mathBase.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::mathBase;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using M4f = matrix4<float>;
using M4d = matrix4<double>;
using P3f = point3<float>;
using P3d = point3<double>;

namespace
{
// Only the listed elements are nonzero.
struct element
{
    int index;
    double value;
};
template <class T>
void expectElements(const matrix4<T>& m, std::initializer_list<element> nonzero, double tol)
{
    double expected[16] = {};
    for (const element& e : nonzero)
        expected[e.index] = e.value;
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m.getArray()[k], expected[k], tol) << "element " << k;
}
} // namespace

TEST(matrix4Projection, symmetricPerspective)
{
    const M4f p = M4f().getPerspectiveLHDeg(90, 1, 1, 100);
    expectElements(p, {{0, 1}, {5, 1}, {10, 100.0 / 99}, {11, 1}, {14, -100.0 / 99}}, 1e-6);
    EXPECT_EQ(p(3, 3), 0.0f);
    // Near plane to depth 0, far plane to depth 1, after the division by w.
    EXPECT_NEAR((P3f(0.5f, -0.25f, 1) * p).z, 0.0f, 1e-6f);
    EXPECT_NEAR((P3f(30, 70, 100) * p).z, 1.0f, 1e-6f);
    // The edges of the view volume go to -1 and 1.
    EXPECT_NEAR((P3f(40, -40, 40) * p).x, 1.0f, 1e-6f);
    EXPECT_NEAR((P3f(40, -40, 40) * p).y, -1.0f, 1e-6f);
    EXPECT_LT(maxDifference(M4f().getPerspectiveLHRad(mathBase<float>::HALF_PI(), 1, 1, 100), p), 1e-6);

    // 60 degrees, twice as wide as high: 1 / tan 30 = sqrt 3.
    const M4d q = M4d().getPerspectiveLHDeg(60, 2, 0.5, 50);
    const double s3 = std::sqrt(3.0);
    expectElements(q, {{0, s3 / 2}, {5, s3}, {10, 50 / 49.5}, {11, 1}, {14, -25 / 49.5}}, 1e-14);
    M4d set;
    set.setPerspectiveLHRad(mathBase<double>::PI() / 3, 2, 0.5, 50);
    EXPECT_LT(maxDifference(set, q), 1e-14);
}

TEST(matrix4Projection, orthographicBox)
{
    const M4f unit = M4f().getOrthoLH(-1, 1, -1, 1, 0, 1);
    EXPECT_FALSE(unit == M4f::IDENTITY());
    EXPECT_EQ(maxDifference(unit, M4f::IDENTITY()), 0.0);
    for (int k : {12, 13, 14})
        EXPECT_TRUE(std::signbit(unit.getArray()[k])) << k;

    const M4d box = M4d().getOrthoLH(-2, 6, -1, 3, 1, 5);
    expectElements(box, {{0, 0.25}, {5, 0.5}, {10, 0.25}, {12, -0.5}, {13, -0.5}, {14, -0.25}, {15, 1}}, 0);
    EXPECT_EQ(P3d(-2, -1, 1) * box, P3d(-1, -1, 0));
    EXPECT_EQ(P3d(6, 3, 5) * box, P3d(1, 1, 1));
    M4d set(true);
    set.setOrthoLH(-2, 6, -1, 3, 1, 5);
    EXPECT_EQ(set, box);
}

TEST(matrix4Projection, frustumCornersMapToTheUnitBox)
{
    const double l = -1, r = 3, b = -2, t = 2, n = 2, f = 10;
    const M4d m = M4d().getFrustumLH(l, r, b, t, n, f);
    expectElements(m, {{0, 1}, {5, 1}, {8, -0.5}, {9, 0}, {10, 1.25}, {11, 1}, {14, -2.5}}, 1e-15);
    struct Corner
    {
        P3d point, expected;
    } corners[] = {
        {P3d(l, b, n), P3d(-1, -1, 0)},
        {P3d(r, b, n), P3d(1, -1, 0)},
        {P3d(l, t, n), P3d(-1, 1, 0)},
        {P3d(r, t, n), P3d(1, 1, 0)},
        // The far corners lie on the rays from the eye through the near ones.
        {P3d(l * f / n, b * f / n, f), P3d(-1, -1, 1)},
        {P3d(r * f / n, t * f / n, f), P3d(1, 1, 1)},
    };
    for (const Corner& c : corners)
        EXPECT_LT((c.point * m - c.expected).length(), 1e-15)
            << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(matrix4Projection, cameraProjection)
{
    // Orthographic: h = tan(45 degrees) * 1, bounds +-100 h aspect and +-100 h.
    const M4f o = M4f().getProjectionMatrix(false, 45, 2, 1, 100);
    expectElements(o, {{0, 0.005}, {5, 0.01}, {10, 1.0 / 99}, {14, -1.0 / 99}, {15, 1}}, 1e-8);
    EXPECT_EQ(M4f().getProjectionMatrix(true, 50, 1.5f, 0.1f, 20),
              M4f().getPerspectiveLHDeg(50, 1.5f, 0.1f, 20));
    M4f set;
    const M4f copy = set.setProjectionMatrix(false, 45, 2, 1, 100);
    EXPECT_EQ(copy, set);
    EXPECT_EQ(copy, o);

    // The double matrix takes float arguments and forms the box bounds in float.
    const M4d od = M4d().getProjectionMatrix(false, 45, 2, 1, 100);
    const float h = static_cast<float>(std::tan(static_cast<double>(mathBase<float>::PI() / 180.0f * 45.0f)));
    EXPECT_EQ(od(0, 0), 2.0 / (double(h * 2 * 100.0f) - double(h * 2 * -100.0f)));
    EXPECT_LT(maxDifference(M4d().getProjectionMatrix(true, 50, 1.5f, 0.1f, 20),
                            M4d().getPerspectiveLHDeg(50, 1.5f, 0.1f, 20)),
              1e-15);
}

TEST(matrix4Projection, lookAt)
{
    const M4f v = M4f().getLookAtLH(P3f(0, 0, -5), P3f(0, 0, 0), P3f(0, 1, 0));
    EXPECT_EQ(maxDifference(v, M4f().getTranslate(0, 0, 5)), 0.0);
    EXPECT_EQ(P3f(0, 0, 0) * v, P3f(0, 0, 5));
    EXPECT_EQ(M4f().getLookAtLH(0, 0, -5, 0, 0, 0, 0, 1, 0), v);

    // Looking along +x with y up: +x is forward, -z to the right.
    const M4d side = M4d().getLookAtLH(P3d(1, 2, 3), P3d(4, 2, 3), P3d(0, 7, 0));
    EXPECT_LT((P3d(6, 2, 3) * side - P3d(0, 0, 5)).length(), 1e-15);
    EXPECT_LT((P3d(1, 2, 2) * side - P3d(1, 0, 0)).length(), 1e-15);
    EXPECT_LT((P3d(1, 3, 3) * side - P3d(0, 1, 0)).length(), 1e-15);

    // An up vector along the line of sight leaves no x and y axes.
    const M4d flat = M4d().getLookAtLH(P3d(0, 0, 0), P3d(0, 0, 3), P3d(0, 0, 1));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(flat(r, c), 0.0) << r << " " << c;
}

TEST(matrix4Projection, planarMapsInColumnForm)
{
    M4d reflect;
    reflect.setReflection(P3d(0, 1, 0), P3d(0, 2, 0));
    EXPECT_EQ(reflect * P3d(1, 3, 0), P3d(1, 1, 0));

    // Along D = (1, 0, -1) onto z = 1.
    M4d oblique;
    oblique.setObliqueProjection(P3d(0, 0, 1), P3d(0, 0, 1), P3d(1, 0, -1));
    EXPECT_LT((oblique * P3d(0, 0, 3) - P3d(2, 0, 1)).length(), 1e-15);
    EXPECT_LT((oblique * P3d(5, -1, 1) - P3d(5, -1, 1)).length(), 1e-15);

    // From the eye (0, 0, 10) onto z = 0.
    M4d central;
    central.setPerspectiveProjection(P3d(0, 0, 1), P3d(0, 0, 0), P3d(0, 0, 10));
    EXPECT_LT((central * P3d(1, 2, 5) - P3d(2, 4, 0)).length(), 1e-15);
    EXPECT_LT((central * P3d(-3, 1, 0) - P3d(-3, 1, 0)).length(), 1e-15);
    M4f centralF;
    centralF.setPerspectiveProjection(P3f(0, 0, 1), P3f(0, 0, -1), P3f(1, 1, 4));
    EXPECT_LT((centralF * P3f(1, 1, 0) - P3f(1, 1, -1)).length(), 1e-6f);
}
