// Error quadrics and the small matrix algebra of the edge-collapse decimator.
#include "engine/postprocessing/decimationQuadrics.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

namespace
{

constexpr double SINGULAR = 1e-12;

vec3d times(const matrix3d& m, const vec3d& v)
{
    return vec3d(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                 m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

vec4d negated(const vec4d& v)
{
    return {-v[0], -v[1], -v[2], -v[3]};
}

} // namespace

errorQuadric::errorQuadric(double a, double b, double c, double d)
    : a2(a * a), ab(a * b), ac(a * c), ad(a * d), b2(b * b), bc(b * c), bd(b * d), c2(c * c), cd(c * d), d2(d * d)
{
}

errorQuadric& errorQuadric::operator*=(double s)
{
    for (double* c : {&a2, &ab, &ac, &ad, &b2, &bc, &bd, &c2, &cd, &d2})
        *c *= s;
    return *this;
}

matrix3d errorQuadric::tensor() const
{
    return {{{a2, ab, ac}, {ab, b2, bc}, {ac, bc, c2}}};
}

matrix4d errorQuadric::homogeneous() const
{
    return {{{a2, ab, ac, ad}, {ab, b2, bc, bd}, {ac, bc, c2, cd}, {ad, bd, cd, d2}}};
}

double errorQuadric::evaluate(const vec3d& p) const
{
    const double x = p.x, y = p.y, z = p.z;
    return a2 * x * x + 2 * ab * x * y + 2 * ac * x * z + 2 * ad * x + b2 * y * y + 2 * bc * y * z + 2 * bd * y +
           c2 * z * z + 2 * cd * z + d2;
}

bool quadricOptimize(const errorQuadric& q, vec3d& out)
{
    matrix3d inverse{};
    if (std::fabs(invertMatrix3d(q.tensor(), inverse)) < SINGULAR)
        return false;
    out = -times(inverse, q.vector());
    return true;
}

bool segmentOptimize(const errorQuadric& q, vec3d& out, const vec3d& pA, const vec3d& pB)
{
    const matrix3d a = q.tensor();
    const vec3d d = pA - pB;
    const vec3d ad = times(a, d);
    const double denominator = 2.0 * d.dot(ad);
    if (std::fabs(denominator) < SINGULAR)
        return false;
    const double t = (-2.0 * q.vector().dot(d) - times(a, pB).dot(d) - pB.dot(ad)) / denominator;
    out = pB + d * std::min(1.0, std::max(0.0, t));
    return true;
}

void transformQuadric(errorQuadric& q, const matrix4d& t)
{
    const matrix4d c = adjointMatrix4d(t);
    const matrix4d h = multiplyMatrix4d(multiplyMatrix4d(c, q.homogeneous()), c);
    const double weight = q.weight;
    q.a2 = h[0][0];
    q.ab = h[0][1];
    q.ac = h[0][2];
    q.ad = h[0][3];
    q.b2 = h[1][1];
    q.bc = h[1][2];
    q.bd = h[1][3];
    q.c2 = h[2][2];
    q.cd = h[2][3];
    q.d2 = h[3][3];
    q.weight = weight;
}

matrix3d cofactorMatrix3d(const matrix3d& m)
{
    matrix3d c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cyclic minor carries the cofactor's sign itself.
            c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    return c;
}

double invertMatrix3d(const matrix3d& m, matrix3d& out)
{
    const matrix3d c = cofactorMatrix3d(m);
    const double det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    if (det == 0.0)
        return 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = c[j][i] / det;
    return det;
}

matrix3d scaleMatrix3d(const matrix3d& m, double x)
{
    if (x == 0.0)
        return m;
    matrix3d out = m;
    for (auto& row : out)
        for (double& e : row)
            e /= x;
    return out;
}

matrix4d multiplyMatrix4d(const matrix4d& p, const matrix4d& q)
{
    matrix4d out{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                out[i][j] += p[i][k] * q[k][j];
    return out;
}

vec4d cross4d(const vec4d& a, const vec4d& b, const vec4d& c)
{
    const double t = b[1] * c[3] - c[1] * b[3], u = b[2] * c[3] - c[2] * b[3], v = b[1] * c[2] - c[1] * b[2];
    const double d = b[0] * c[3] - c[0] * b[3], e = b[0] * c[2] - c[0] * b[2], f = b[0] * c[1] - c[0] * b[1];
    return {a[2] * t - a[1] * u - a[3] * v, a[0] * u - a[2] * d + a[3] * e, a[1] * d - a[0] * t - a[3] * f,
            a[0] * v - a[1] * e + a[2] * f};
}

matrix4d adjointMatrix4d(const matrix4d& m)
{
    return {cross4d(m[1], m[2], m[3]), cross4d(negated(m[0]), m[2], m[3]), cross4d(m[0], m[1], m[3]),
            cross4d(negated(m[0]), m[1], m[2])};
}

double triangleArea(const vec3d& p0, const vec3d& p1, const vec3d& p2)
{
    return 0.5 * (p1 - p0).cross(p2 - p0).length();
}

double triangleCompactness(const vec3d& p0, const vec3d& p1, const vec3d& p2)
{
    const double sides = (p2 - p1).squaredLength() + (p1 - p0).squaredLength() + (p0 - p2).squaredLength();
    return triangleArea(p0, p1, p2) * 6.928203230275509 / sides;
}

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
