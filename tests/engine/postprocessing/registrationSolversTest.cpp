#include "engine/postprocessing/registrationSolvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

// Column-vector rotation about z by angle, then about x by angle2, plus t.
P3 move(const P3& p, float a, float b, const P3& t)
{
    const P3 r(std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y, p.z);
    return P3(r.x, std::cos(b) * r.y - std::sin(b) * r.z, std::sin(b) * r.y + std::cos(b) * r.z) + t;
}

P3 applyColumn(const rigidMotion& m, const P3& p)
{
    return p * matrixFromQuaternionF(m);
}

} // namespace

TEST(RegistrationSolvers, QuarticFindsFourRealRootsAndTheCubicOne)
{
    double roots[4];
    ASSERT_EQ(solveQuartic(-10, 35, -50, 24, roots), 4);
    std::vector<double> sorted(roots, roots + 4);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sorted[std::size_t(i)], i + 1, 1e-9);
    const double y = solveCubic(-6, 11, -6); // roots 1, 2, 3
    EXPECT_NEAR(std::fabs((y - 1) * (y - 2) * (y - 3)), 0.0, 1e-9);
    EXPECT_EQ(solveQuartic(0, 0, 0, 1, roots), 0); // x^4 + 1 has no real root
}

TEST(RegistrationSolvers, HornAlignRecoversAKnownMotion)
{
    const std::vector<P3> A{P3(0, 0, 0), P3(1, 0, 0), P3(0, 2, 0.5f)};
    const P3 t(0.3f, -1.0f, 2.0f);
    std::vector<P3> B;
    for (const P3& p : A)
        B.push_back(move(p, 0.7f, -0.4f, t));
    rigidMotion out;
    horn_align(A.data(), B.data(), 3, out);
    for (std::size_t i = 0; i < A.size(); ++i)
        EXPECT_LT((applyColumn(out, A[i]) - B[i]).length(), 1e-4f);

    rigidMotion same;
    horn_align(A.data(), A.data(), 3, same);
    EXPECT_NEAR(std::fabs(same.q[0]), 1.0, 1e-6);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(same.q[k + 1], 0.0, 1e-6);
        EXPECT_NEAR(same.t[k], 0.0, 1e-6);
    }
}

TEST(RegistrationSolvers, HornAlignWithTwoPairsReportsAndKeepsTheOutput)
{
    const std::vector<P3> A{P3(0, 0, 0), P3(1, 0, 0)};
    rigidMotion out;
    out.q[0] = 0.25;
    out.t[1] = 7.0;
    testing::internal::CaptureStderr();
    horn_align(A.data(), A.data(), 2, out);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "horn_align() was given 2 pairs, while at least 3 are required\n");
    EXPECT_EQ(out.q[0], 0.25);
    EXPECT_EQ(out.t[1], 7.0);
}

TEST(RegistrationSolvers, PointToPlaneStep)
{
    // Coplanar pairs with parallel normals: the system is singular, the step is the identity.
    const std::vector<P3> flat{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)};
    const std::vector<P3> up(4, P3(0, 0, 1));
    rigidMotion none;
    none.q[0] = 3.0;
    pointToPlaneStep(flat.data(), flat.data(), up.data(), 4, none);
    EXPECT_EQ(none.q[0], 1.0);
    EXPECT_EQ(none.t[0], 0.0);

    // Points of three faces of a box moved by a small known motion come back close to their partners.
    std::vector<P3> P, Q, N;
    const P3 t(0.01f, -0.02f, 0.015f);
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
            {
                P3 p, n(0, 0, 0);
                p[axis] = 1.0f;
                p[(axis + 1) % 3] = 0.4f * float(i) - 0.8f;
                p[(axis + 2) % 3] = 0.3f * float(j) - 0.6f;
                n[axis] = 1.0f;
                P.push_back(p);
                Q.push_back(move(p, 0.01f, 0.005f, t));
                N.push_back(move(n, 0.01f, 0.005f, P3(0, 0, 0)));
            }
    rigidMotion step;
    pointToPlaneStep(P.data(), Q.data(), N.data(), int(P.size()), step);
    float worst = 0.0f;
    for (std::size_t i = 0; i < P.size(); ++i)
        worst = std::max(worst, (applyColumn(step, P[i]) - Q[i]).length());
    EXPECT_LT(worst, 5e-4f);
}

TEST(RegistrationSolvers, QuaternionMatrixRoundTrip)
{
    rigidMotion m;
    const double q[4] = {0.8, 0.2, -0.4, 0.3}; // not unit length
    std::copy(q, q + 4, m.q);
    m.t[0] = 1.5;
    const M4 matrix = matrixFromQuaternionF(m);
    EXPECT_FLOAT_EQ(matrix(3, 0), 1.5f);
    double back[4];
    quaternionFromMatrixF(matrix, back);
    const double len = std::sqrt(0.8 * 0.8 + 0.2 * 0.2 + 0.4 * 0.4 + 0.3 * 0.3);
    const double sign = back[0] < 0 ? -1.0 : 1.0;
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(sign * back[k], q[k] / len, 1e-6);

    rigidMotion zero;
    zero.q[0] = 0.0;
    EXPECT_EQ(matrixFromQuaternionF(zero), M4());

    M4 weighted;
    weighted(3, 3) = 4.0f;
    double w[4];
    quaternionFromMatrixF(weighted, w);
    EXPECT_NEAR(w[0], std::sqrt(7.0) / 2.0 / 2.0, 1e-9);
    EXPECT_EQ(w[1], 0.0);
}

TEST(RegistrationSolvers, MatrixHelpers)
{
    M4 rot;
    rot.setRotateRad(0.6f, P3(1, 2, 3));
    M4 shift;
    shift.setTranslate(1, -2, 0.5f);
    const M4 pose = rot * shift;
    const M4 inv = rigidInverse(pose);
    const P3 p(0.3f, 0.7f, -1.1f);
    EXPECT_LT((p * pose * inv - p).length(), 1e-5f);
    M4 both;
    multiplyMatrix4f(both, shift, rot); // rot first, then shift
    EXPECT_EQ(both, rot * shift);
    M4 applied;
    rigidMotion m;
    m.t[2] = 2.0;
    applyMotion(applied, m);
    EXPECT_FLOAT_EQ(applied(3, 2), 2.0f);
}
