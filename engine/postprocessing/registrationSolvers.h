// Rigid-motion estimators of the scan registration: the closed-form absolute orientation of paired
// points (unit quaternion, largest eigenvector of a symmetric 4 x 4 matrix through its characteristic
// quartic) and one linearised point-to-plane least-squares step, with the conversions between
// motions, quaternions and row-vector matrices that their callers use. Stateless.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

// p' = R(q) p + t with p a column vector; q = (q0, q1, q2, q3), scalar first, not assumed unit.
struct rigidMotion
{
    double q[4] = {1.0, 0.0, 0.0, 0.0};
    double t[3] = {0.0, 0.0, 0.0};
};

// The motion mapping A onto B with least squared error. With n <= 2 a line goes to the standard
// error stream and out is not touched.
void horn_align(const MATH::point3<float>* A, const MATH::point3<float>* B, int n, rigidMotion& out);

// One linearised step moving the points P towards the tangent planes (Q, NQ) of their partners,
// rotating about the centroid of P. The identity when the 6 x 6 system is not positive definite.
void pointToPlaneStep(const MATH::point3<float>* P, const MATH::point3<float>* Q, const MATH::point3<float>* NQ,
                      int n, rigidMotion& out);

// Row-vector matrix of a motion: rotation block R(q) transposed, translation t; a zero quaternion
// gives the identity rotation. (Also known as quaternionTranslationToMatrix.)
MATH::matrix4<float> matrixFromQuaternionF(const rigidMotion& motion);
MATH::matrix4<double> matrixFromQuaternionD(const rigidMotion& motion);
// Quaternion of a row-vector rotation block (Shoemake), scaled by 1 / sqrt(m33) when the weight is
// not 1. (Also known as matrixToQuaternion.)
void quaternionFromMatrixF(const MATH::matrix4<float>& m, double q[4]);
void quaternionFromMatrixD(const MATH::matrix4<double>& m, double q[4]);

// M <- M * rotation(q), then M <- M * translation(t).
void applyMotion(MATH::matrix4<float>& M, const rigidMotion& motion);
// Transposed rotation block, translation -t R^T: exact for rigid matrices only.
MATH::matrix4<float> rigidInverse(const MATH::matrix4<float>& M);
// out = B * A: a point is mapped by B first, then by A.
void multiplyMatrix4f(MATH::matrix4<float>& out, const MATH::matrix4<float>& A, const MATH::matrix4<float>& B);

// Real roots in closed form; each returns how many it wrote.
int solveQuadratic(double u, double v, double roots[2]);
// One real root of y^3 + b2 y^2 + b1 y + b0.
double solveCubic(double b2, double b1, double b0);
// x^4 + a3 x^3 + a2 x^2 + a1 x + a0 (Ferrari); missing roots are simply not reported.
int solveQuartic(double a3, double a2, double a1, double a0, double roots[4]);

// Point through a row-vector matrix with division; direction through the rotation block, divided
// by its weight (1 for rigid matrices).
MATH::point3<float> transformPoint(const MATH::point3<float>& p, const MATH::matrix4<float>& M);
MATH::point3<float> transformNormal(const MATH::point3<float>& n, const MATH::matrix4<float>& M);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
