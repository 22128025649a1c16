// The double-precision algebra of the edge-collapse decimator: error quadrics and their
// minimisers, the small matrix helpers they need and two triangle measures. Matrices are row-major.
#pragma once

#include "engine/math/point3.h"

#include <array>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

using vec3d = MATH::point3<double>;
using vec4d = std::array<double, 4>;
using matrix3d = std::array<std::array<double, 3>, 3>;
using matrix4d = std::array<vec4d, 4>;

// A sum of squared plane distances: the upper triangle of the symmetric 4 x 4 form H of the planes
// (a, b, c, d) and a weight accumulated beside it (face areas or constraint weights). Its 3 x 3
// part A and linear part b = (ad, bd, cd) give the error E(x) = xᵀAx + 2 b·x + d².
struct errorQuadric
{
    double a2 = 0, ab = 0, ac = 0, ad = 0, b2 = 0, bc = 0, bd = 0, c2 = 0, cd = 0, d2 = 0, weight = 0;

    errorQuadric() = default;
    // The quadric of the plane a x + b y + c z + d = 0, with weight 0.
    errorQuadric(double a, double b, double c, double d);

    // All eleven fields add up (inline: the reduction sums two quadrics per candidate it rates).
    errorQuadric& operator+=(const errorQuadric& q)
    {
        a2 += q.a2;
        ab += q.ab;
        ac += q.ac;
        ad += q.ad;
        b2 += q.b2;
        bc += q.bc;
        bd += q.bd;
        c2 += q.c2;
        cd += q.cd;
        d2 += q.d2;
        weight += q.weight;
        return *this;
    }
    errorQuadric operator+(const errorQuadric& q) const
    {
        errorQuadric sum(*this);
        return sum += q;
    }
    // The ten coefficients times s; the weight stays.
    errorQuadric& operator*=(double s);

    matrix3d tensor() const;
    vec3d vector() const { return vec3d(ad, bd, cd); }
    matrix4d homogeneous() const;
    double evaluate(const vec3d& p) const;
};

// out = -A⁻¹ b; false, out untouched, when |det A| < 1e-12.
bool quadricOptimize(const errorQuadric& q, vec3d& out);
// The least error on the segment pB + t (pA - pB), t clamped to [0, 1]; false, out untouched, when
// the error does not vary along it (|2 dᵀAd| < 1e-12).
bool segmentOptimize(const errorQuadric& q, vec3d& out, const vec3d& pA, const vec3d& pB);
// H becomes C H C with C the adjoint of t; the weight stays.
void transformQuadric(errorQuadric& q, const matrix4d& t);

// The determinant; out = adj(m) / det unless it is exactly 0 (then out is untouched).
double invertMatrix3d(const matrix3d& m, matrix3d& out);
// The signed cofactors.
matrix3d cofactorMatrix3d(const matrix3d& m);
// Every element divided by x; x = 0 gives an unscaled copy.
matrix3d scaleMatrix3d(const matrix3d& m, double x);
matrix4d multiplyMatrix4d(const matrix4d& p, const matrix4d& q);
// The 4-D cross product of three vectors (orthogonal to all three).
vec4d cross4d(const vec4d& a, const vec4d& b, const vec4d& c);
matrix4d adjointMatrix4d(const matrix4d& m);

double triangleArea(const vec3d& p0, const vec3d& p1, const vec3d& p2);
// 4√3 area / (sum of squared sides): 1 for an equilateral triangle, towards 0 for slivers.
double triangleCompactness(const vec3d& p0, const vec3d& p1, const vec3d& p2);

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
