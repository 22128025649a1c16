// Fixed-size 3x3 solvers on plain float arrays for the mesh algorithms: LU
// back substitution, square-root-free Cholesky, symmetric eigen-decomposition.
#pragma once

namespace RIR
{
namespace MATH
{

// Matrices are 9 floats, row-major (A[i][j] at 3i + j); vectors are 3 floats.

// Solves A x = b in place of b for LU factors stored in A (Crout with partial
// pivoting: L below the diagonal with its unit diagonal not stored, U on and
// above it) and the row exchanges index (index[i] >= i was swapped with row i).
// False, b untouched, when an exchange index lies outside 0..2. Pivots are not
// tested: a zero one gives non-finite components.
bool solveLU3x3(const float A[9], const int index[3], float b[3]);

// A = L D L^T for the symmetric matrix given by the diagonal and upper
// triangle of A: L D goes below the diagonal, 1 / D into inverseDiagonal.
// False at once, arrays partly written, when a pivot is not positive.
bool choleskyDecompose3x3(float A[9], float inverseDiagonal[3]);

// Solves A x = b with the factors of choleskyDecompose3x3; b and x may be one array.
void choleskySolve3x3(const float A[9], const float inverseDiagonal[3], const float b[3], float x[3]);

// V holds a symmetric matrix on entry and its unit eigenvectors as columns on
// return; d receives the eigenvalues in ascending order. The iteration per
// eigenvalue is capped, so non-finite input ends too (its results are not
// finite).
void symmetricEigen3x3(float V[9], float d[3]);

} // namespace MATH
} // namespace RIR
