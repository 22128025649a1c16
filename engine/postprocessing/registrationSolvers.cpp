#include "engine/postprocessing/registrationSolvers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

using float3 = MATH::point3<float>;

namespace
{

// Row-vector rotation block of a quaternion into r[i][j] (element (i, j) holds R_ji).
void rotationRows(const double q[4], double r[3][3])
{
    const double n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    const double s = n2 == 0.0 ? 0.0 : 2.0 / n2;
    r[0][0] = 1.0 - s * (q[2] * q[2] + q[3] * q[3]);
    r[0][1] = s * (q[1] * q[2] + q[0] * q[3]);
    r[0][2] = s * (q[1] * q[3] - q[0] * q[2]);
    r[1][0] = s * (q[1] * q[2] - q[0] * q[3]);
    r[1][1] = 1.0 - s * (q[1] * q[1] + q[3] * q[3]);
    r[1][2] = s * (q[2] * q[3] + q[0] * q[1]);
    r[2][0] = s * (q[1] * q[3] + q[0] * q[2]);
    r[2][1] = s * (q[2] * q[3] - q[0] * q[1]);
    r[2][2] = 1.0 - s * (q[1] * q[1] + q[2] * q[2]);
}

template <class M> void quaternionFromRows(const M& m, double q[4])
{
    const double w = double(m(3, 3));
    const double T = double(m(0, 0)) + double(m(1, 1)) + double(m(2, 2));
    if (T >= 0.0)
    {
        const double s = std::sqrt(T + w);
        q[0] = s * 0.5;
        const double f = 0.5 / s;
        q[1] = (double(m(1, 2)) - double(m(2, 1))) * f;
        q[2] = (double(m(2, 0)) - double(m(0, 2))) * f;
        q[3] = (double(m(0, 1)) - double(m(1, 0))) * f;
    }
    else
    {
        int i = 0;
        if (m(1, 1) > m(0, 0))
            i = 1;
        if (m(2, 2) > std::max(m(0, 0), m(1, 1)))
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        const double h = std::sqrt(double(m(i, i)) - double(m(j, j)) - double(m(k, k)) + w);
        const double f = 0.5 / h;
        q[i + 1] = h * 0.5;
        q[j + 1] = (double(m(i, j)) + double(m(j, i))) * f;
        q[k + 1] = (double(m(k, i)) + double(m(i, k))) * f;
        q[0] = (double(m(j, k)) - double(m(k, j))) * f;
    }
    if (w != 1.0)
    {
        const double f = 1.0 / std::sqrt(w);
        for (int c = 0; c < 4; ++c)
            q[c] *= f;
    }
}

// LU with partial pivoting (first row of largest magnitude on ties); false when a pivot is 0.
bool luDecompose(double a[4][4], int pivot[4])
{
    for (int c = 0; c < 4; ++c)
    {
        int best = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c]))
                best = r;
        if (a[best][c] == 0.0)
            return false;
        pivot[c] = best;
        if (best != c)
            for (int k = 0; k < 4; ++k)
                std::swap(a[best][k], a[c][k]);
        for (int r = c + 1; r < 4; ++r)
        {
            a[r][c] /= a[c][c];
            for (int k = c + 1; k < 4; ++k)
                a[r][k] -= a[r][c] * a[c][k];
        }
    }
    return true;
}

void luSolve(const double a[4][4], const int pivot[4], double b[4])
{
    for (int c = 0; c < 4; ++c)
        std::swap(b[c], b[pivot[c]]);
    int first = -1;
    for (int r = 0; r < 4; ++r)
    {
        double sum = b[r];
        if (first >= 0)
            for (int k = first; k < r; ++k)
                sum -= a[r][k] * b[k];
        else if (sum != 0.0)
            first = r;
        b[r] = sum;
    }
    for (int r = 3; r >= 0; --r)
    {
        double sum = b[r];
        for (int k = r + 1; k < 4; ++k)
            sum -= a[r][k] * b[k];
        b[r] = sum / a[r][r];
    }
}

double largestEigenvalue(const double N[4][4])
{
    const auto& n = N;
    const double k3 = -(n[0][0] + n[1][1] + n[2][2] + n[3][3]);
    double k2 = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            k2 += n[i][i] * n[j][j] - n[i][j] * n[j][i];
    double k1 = 0.0;
    for (int skip = 0; skip < 4; ++skip)
    {
        int id[3];
        for (int i = 0, c = 0; i < 4; ++i)
            if (i != skip)
                id[c++] = i;
        const auto e = [&](int r, int c) { return n[id[r]][id[c]]; };
        k1 += e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
              e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
    }
    k1 = -k1;
    MATH::matrix4<double> m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = n[r][c];
    const double k0 = m.determinant();
    double roots[4];
    const int count = solveQuartic(k3, k2, k1, k0, roots);
    if (count > 0)
        return *std::max_element(roots, roots + count);
    MATH::point4<double> d;
    MATH::matrix4<double> v;
    int rotations = 0;
    MATH::matrix4<double>::jacobi(m, d, v, rotations);
    return std::max(std::max(d.x, d.y), std::max(d.z, d.w));
}

void largestEigenvector(const double N[4][4], double q[4])
{
    const double lambda = largestEigenvalue(N);
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = N[r][c] - (r == c ? lambda : 0.0);
    int pivot[4];
    if (!luDecompose(a, pivot))
    {
        q[0] = 1.0;
        q[1] = q[2] = q[3] = 0.0;
        return;
    }
    double best[4] = {0, 0, 0, 0};
    double bestNorm = -1.0;
    for (int i = 0; i < 4; ++i)
    {
        double x[4] = {0, 0, 0, 0};
        x[i] = 1.0;
        luSolve(a, pivot, x);
        const double norm = x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3];
        if (norm > bestNorm)
        {
            bestNorm = norm;
            std::copy(x, x + 4, best);
        }
    }
    const double len = std::sqrt(bestNorm);
    for (int c = 0; c < 4; ++c)
        q[c] = best[c] / len;
}

// Lower-triangular Cholesky of a 6 x 6 system and the two solves; false at a diagonal below 1e-7.
bool choleskySolve(double a[6][6], double b[6], double x[6])
{
    double l[6][6] = {};
    for (int j = 0; j < 6; ++j)
    {
        double d = a[j][j];
        for (int k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (d < 1e-7)
            return false;
        l[j][j] = std::sqrt(d);
        for (int i = j + 1; i < 6; ++i)
        {
            double s = a[i][j];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            l[i][j] = s / l[j][j];
        }
    }
    double y[6];
    for (int i = 0; i < 6; ++i)
    {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= l[i][k] * y[k];
        y[i] = s / l[i][i];
    }
    for (int i = 5; i >= 0; --i)
    {
        double s = y[i];
        for (int k = i + 1; k < 6; ++k)
            s -= l[k][i] * x[k];
        x[i] = s / l[i][i];
    }
    return true;
}

} // namespace

void horn_align(const float3* A, const float3* B, int n, rigidMotion& out)
{
    if (n <= 2)
    {
        std::cerr << "horn_align() was given " << n << " pairs," << " while at least 3 are required" << std::endl;
        return;
    }
    float sa[3] = {0, 0, 0};
    float sb[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
        {
            sa[c] += A[i][c];
            sb[c] += B[i][c];
        }
    const float inv = 1.0f / float(n);
    float ma[3];
    float mb[3];
    for (int c = 0; c < 3; ++c)
    {
        ma[c] = sa[c] * inv;
        mb[c] = sb[c] * inv;
    }
    double S[3][3] = {};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                S[j][k] += double(A[i][j]) * double(B[i][k]);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            S[j][k] = S[j][k] / n - double(ma[j]) * double(mb[k]);
    const double xx = S[0][0], xy = S[0][1], xz = S[0][2], yx = S[1][0], yy = S[1][1], yz = S[1][2], zx = S[2][0],
                 zy = S[2][1], zz = S[2][2];
    const double N[4][4] = {{xx + yy + zz, yz - zy, zx - xz, xy - yx},
                            {yz - zy, xx - yy - zz, xy + yx, zx + xz},
                            {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
                            {xy - yx, zx + xz, yz + zy, -xx - yy + zz}};
    double q[4];
    largestEigenvector(N, q);
    double r[3][3];
    rotationRows(q, r); // r[i][j] = R_ji
    for (int c = 0; c < 4; ++c)
        out.q[c] = q[c];
    for (int k = 0; k < 3; ++k)
        out.t[k] = double(mb[k]) - (r[0][k] * ma[0] + r[1][k] * ma[1] + r[2][k] * ma[2]);
}

void pointToPlaneStep(const float3* P, const float3* Q, const float3* NQ, int n, rigidMotion& out)
{
    out = rigidMotion();
    float3 sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
        sum += P[i];
    const float3 m = n > 0 ? sum * (1.0f / float(n)) : sum;
    double ata[6][6] = {};
    double atb[6] = {};
    for (int i = 0; i < n; ++i)
    {
        const float3 r = P[i] - m;
        const float3& nq = NQ[i];
        const float3 c = r.cross(nq);
        const double row[6] = {c.x, c.y, c.z, nq.x, nq.y, nq.z};
        const double beta = double(nq * (Q[i] - P[i]));
        for (int a = 0; a < 6; ++a)
        {
            for (int b = 0; b <= a; ++b)
                ata[a][b] += row[a] * row[b];
            atb[a] += row[a] * beta;
        }
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            ata[a][b] = ata[b][a];
    double x[6];
    if (!choleskySolve(ata, atb, x))
        return;
    double s[3];
    double c[3];
    for (int k = 0; k < 3; ++k)
    {
        s[k] = std::sin(x[k]);
        c[k] = std::sqrt(1.0 - s[k] * s[k]);
    }
    // R = Rx * Ry * Rz (column vectors).
    const double R[3][3] = {{c[1] * c[2], -c[1] * s[2], s[1]},
                            {s[0] * s[1] * c[2] + c[0] * s[2], -s[0] * s[1] * s[2] + c[0] * c[2], -s[0] * c[1]},
                            {-c[0] * s[1] * c[2] + s[0] * s[2], c[0] * s[1] * s[2] + s[0] * c[2], c[0] * c[1]}};
    MATH::matrix4<double> rows;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rows(i, j) = R[j][i];
    quaternionFromMatrixD(rows, out.q);
    const double md[3] = {m.x, m.y, m.z};
    for (int i = 0; i < 3; ++i)
        out.t[i] = md[i] + x[3 + i] - (R[i][0] * md[0] + R[i][1] * md[1] + R[i][2] * md[2]);
}

MATH::matrix4<float> matrixFromQuaternionF(const rigidMotion& motion)
{
    const MATH::matrix4<double> d = matrixFromQuaternionD(motion);
    MATH::matrix4<float> f;
    for (int i = 0; i < 16; ++i)
        f[i / 4][i % 4] = float(d[i / 4][i % 4]);
    return f;
}

MATH::matrix4<double> matrixFromQuaternionD(const rigidMotion& motion)
{
    double r[3][3];
    rotationRows(motion.q, r);
    MATH::matrix4<double> m;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            m(i, j) = r[i][j];
        m(3, i) = motion.t[i];
    }
    return m;
}

void quaternionFromMatrixF(const MATH::matrix4<float>& m, double q[4])
{
    quaternionFromRows(m, q);
}

void quaternionFromMatrixD(const MATH::matrix4<double>& m, double q[4])
{
    quaternionFromRows(m, q);
}

void applyMotion(MATH::matrix4<float>& M, const rigidMotion& motion)
{
    rigidMotion turn = motion;
    turn.t[0] = turn.t[1] = turn.t[2] = 0.0;
    M = M * matrixFromQuaternionF(turn);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            M(i, k) += float(motion.t[k]) * M(i, 3);
}

MATH::matrix4<float> rigidInverse(const MATH::matrix4<float>& M)
{
    MATH::matrix4<float> inv;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inv(i, j) = M(j, i);
    for (int j = 0; j < 3; ++j)
        inv(3, j) = -(M(3, 0) * inv(0, j) + M(3, 1) * inv(1, j) + M(3, 2) * inv(2, j));
    return inv;
}

void multiplyMatrix4f(MATH::matrix4<float>& out, const MATH::matrix4<float>& A, const MATH::matrix4<float>& B)
{
    out = B * A;
}

int solveQuadratic(double u, double v, double roots[2])
{
    const double D = u * u - 4.0 * v;
    if (D < 0.0)
        return 0;
    const double sq = std::sqrt(D);
    const double r1 = u > 0.0 ? (-u - sq) / 2.0 : (sq - u) / 2.0;
    roots[0] = r1;
    roots[1] = r1 == 0.0 ? -u : v / r1;
    return 2;
}

double solveCubic(double b2, double b1, double b0)
{
    const double S = std::sqrt(DBL_MAX);
    if (std::fabs(b2) > S)
        return -b2;
    if (std::fabs(b1) > S)
        return b1 > 0.0 ? -b0 / b1 : -std::sqrt(-b1);
    if (std::fabs(b0) > S)
        return -std::cbrt(b0);
    const double g = b2 / 3.0;
    if (g * g > S)
        return -b2;
    const double p3 = b1 / 3.0 - g * g;
    const double q = (2.0 * g * g - b1) * g + b0;
    if (std::fabs(q) > S)
        return -b2;
    const double D = 4.0 * p3 * p3 * p3 + q * q;
    if (D >= 0.0)
    {
        const double sq = std::sqrt(D);
        const double u = q <= 0.0 ? std::cbrt((sq - q) / 2.0) : std::cbrt((-q - sq) / 2.0);
        return u == 0.0 ? u - g : u - p3 / u - g;
    }
    const double sp = std::sqrt(-p3);
    const double phi = std::acos(std::max(-1.0, std::min(1.0, -q / (2.0 * (-p3) * sp))));
    const double k = std::cos(phi / 3.0);
    if (g < 0.0)
        return 2.0 * sp * k - g;
    return (-k - std::sqrt(3.0 * std::max(0.0, 1.0 - k * k))) * sp - g;
}

int solveQuartic(double a3, double a2, double a1, double a0, double roots[4])
{
    const double e = solveCubic(a2, a3 * a1 - 4.0 * a0, (a3 * a3 - 4.0 * a2) * a0 + a1 * a1);
    const double f = a3 * a3 / 4.0 - a2 - e;
    const double g = e * e / 4.0 - a0;
    if (f < 0.0 || g < 0.0)
        return 0;
    const double h = -(a3 * e / 4.0 + a1 / 2.0);
    double m = std::sqrt(f);
    double l = std::copysign(std::sqrt(g), h);
    const bool allNonZero = a3 != 0.0 && e != 0.0 && a1 != 0.0;
    if (!allNonZero || a3 * e * a1 >= 0.0)
    {
        if (a2 < 0.0 && e < 0.0 && f > 0.0)
            l = h / m;
        else if (a0 < 0.0 && g > 0.0)
        {
            l = std::sqrt(g);
            m = h / l;
        }
    }
    double o = a3 / 2.0 + m;
    double r = a3 / 2.0 - m;
    if (((a2 > 0.0 && e > 0.0) || (a2 < 0.0 && e < 0.0)) && m != 0.0)
    {
        if (a3 > 0.0)
            r = (e + a2) / o;
        else
            o = (e + a2) / r;
    }
    double l2 = 0.0;
    double s = 0.0;
    if (!(e == 0.0 && l == 0.0))
    {
        if ((l > 0.0 && e < 0.0) || (l < 0.0 && e > 0.0))
        {
            l2 = l - e / 2.0;
            s = a0 / l2;
        }
        else
        {
            s = -e / 2.0 - l;
            l2 = a0 / s;
        }
    }
    int count = solveQuadratic(o, l2, roots);
    count += solveQuadratic(r, s, roots + count);
    return count;
}

float3 transformPoint(const float3& p, const MATH::matrix4<float>& M)
{
    return p * M;
}

float3 transformNormal(const float3& n, const MATH::matrix4<float>& M)
{
    const float w = n.x * M(0, 3) + n.y * M(1, 3) + n.z * M(2, 3) + M(3, 3);
    float3 out(n.x * M(0, 0) + n.y * M(1, 0) + n.z * M(2, 0), n.x * M(0, 1) + n.y * M(1, 1) + n.z * M(2, 1),
               n.x * M(0, 2) + n.y * M(1, 2) + n.z * M(2, 2));
    if (w != 0.0f && w != 1.0f)
        out *= 1.0f / w;
    return out;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
