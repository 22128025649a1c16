#include "engine/math/smallSolvers.h"

#include "engine/math/mathEval.h"

#include <cmath>
#include <utility>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalSqrt;

bool solveLU3x3(const float A[9], const int index[3], float b[3])
{
    for (int i = 0; i < 3; ++i)
        if (index[i] < 0 || index[i] > 2)
            return false;
    // Forward: leading zeros of the permuted right-hand side start no sums.
    int first = -1;
    for (int i = 0; i < 3; ++i)
    {
        const int p = index[i];
        float sum = b[p];
        b[p] = b[i];
        if (first >= 0)
        {
            for (int j = first; j < i; ++j)
                sum -= A[3 * i + j] * b[j];
        }
        else if (sum != 0.0f)
        {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = 2; i >= 0; --i)
    {
        float sum = b[i];
        for (int j = i + 1; j < 3; ++j)
            sum -= A[3 * i + j] * b[j];
        b[i] = sum / A[3 * i + i];
    }
    return true;
}

bool choleskyDecompose3x3(float A[9], float inverseDiagonal[3])
{
    for (int i = 0; i < 3; ++i)
    {
        float t[3];
        for (int k = 0; k < i; ++k)
            t[k] = A[3 * i + k] * inverseDiagonal[k];
        for (int j = i; j < 3; ++j)
        {
            float sum = A[3 * i + j];
            for (int k = 0; k < i; ++k)
                sum -= t[k] * A[3 * j + k];
            if (j == i)
            {
                // A not-a-number pivot is not refused.
                if (sum <= 0.0f)
                    return false;
                inverseDiagonal[i] = 1.0f / sum;
            }
            else
            {
                A[3 * j + i] = sum;
            }
        }
    }
    return true;
}

void choleskySolve3x3(const float A[9], const float inverseDiagonal[3], const float b[3], float x[3])
{
    for (int i = 0; i < 3; ++i)
    {
        float sum = b[i];
        for (int k = 0; k < i; ++k)
            sum -= A[3 * i + k] * x[k];
        x[i] = sum * inverseDiagonal[i];
    }
    for (int i = 2; i >= 0; --i)
    {
        float sum = 0.0f;
        for (int k = i + 1; k < 3; ++k)
            sum += A[3 * k + i] * x[k];
        x[i] -= inverseDiagonal[i] * sum;
    }
}

namespace
{
// Enough for every finite input by a wide margin (the QL step converges
// cubically); it only ends iterations that cannot converge.
const int maxQLIterations = 64;

float hypotOf(float a, float b)
{
    return static_cast<float>(std::hypot(static_cast<double>(a), static_cast<double>(b)));
}

struct symmetric3
{
    float* V;
    float& operator()(int r, int c) { return V[3 * r + c]; }
};

// Householder reduction of V to tridiagonal form: diagonal in d,
// off-diagonal in e[1], e[2]; V becomes the accumulated transformation.
void tridiagonalize(symmetric3 V, float d[3], float e[3])
{
    for (int j = 0; j < 3; ++j)
        d[j] = V(2, j);
    for (int i = 2; i > 0; --i)
    {
        float scale = 0.0f;
        float h = 0.0f;
        for (int k = 0; k < i; ++k)
            scale += evalAbs(d[k]);
        if (scale == 0.0f)
        {
            e[i] = d[i - 1];
            for (int j = 0; j < i; ++j)
            {
                d[j] = V(i - 1, j);
                V(i, j) = 0.0f;
                V(j, i) = 0.0f;
            }
        }
        else
        {
            const float invScale = 1.0f / scale;
            for (int k = 0; k < i; ++k)
            {
                d[k] *= invScale;
                h += d[k] * d[k];
            }
            float f = d[i - 1];
            float g = evalSqrt(h);
            if (f > 0.0f)
                g = -g;
            e[i] = scale * g;
            h = h - f * g;
            d[i - 1] = f - g;
            for (int j = 0; j < i; ++j)
                e[j] = 0.0f;
            for (int j = 0; j < i; ++j)
            {
                f = d[j];
                V(j, i) = f;
                g = e[j] + V(j, j) * f;
                for (int k = j + 1; k <= i - 1; ++k)
                {
                    g += V(k, j) * d[k];
                    e[k] += V(k, j) * f;
                }
                e[j] = g;
            }
            f = 0.0f;
            const float invH = 1.0f / h;
            for (int j = 0; j < i; ++j)
            {
                e[j] = e[j] * invH;
                f += e[j] * d[j];
            }
            const float hh = f / (h + h);
            for (int j = 0; j < i; ++j)
                e[j] -= hh * d[j];
            for (int j = 0; j < i; ++j)
            {
                f = d[j];
                g = e[j];
                for (int k = j; k <= i - 1; ++k)
                    V(k, j) -= f * e[k] + g * d[k];
                d[j] = V(i - 1, j);
                V(i, j) = 0.0f;
            }
        }
        d[i] = h;
    }

    // Accumulate the transformations.
    for (int i = 0; i < 2; ++i)
    {
        V(2, i) = V(i, i);
        V(i, i) = 1.0f;
        const float h = d[i + 1];
        if (h != 0.0f)
        {
            const float invH = 1.0f / h;
            for (int k = 0; k <= i; ++k)
                d[k] = V(k, i + 1) * invH;
            for (int j = 0; j <= i; ++j)
            {
                float g = 0.0f;
                for (int k = 0; k <= i; ++k)
                    g += V(k, i + 1) * V(k, j);
                for (int k = 0; k <= i; ++k)
                    V(k, j) -= g * d[k];
            }
        }
        for (int k = 0; k <= i; ++k)
            V(k, i + 1) = 0.0f;
    }
    for (int j = 0; j < 3; ++j)
    {
        d[j] = V(2, j);
        V(2, j) = 0.0f;
    }
    V(2, 2) = 1.0f;
    e[0] = e[1];
    e[1] = e[2];
    e[2] = 0.0f;
}

// One implicit QL step on the block l..m, rotations accumulated into V.
void qlStep(symmetric3 V, float d[3], float e[3], int l, int m, float& f)
{
    float g = d[l];
    float p = (d[l + 1] - g) / (e[l] + e[l]);
    float r = hypotOf(p, 1.0f);
    if (p < 0.0f)
        r = -r;
    d[l] = e[l] / (p + r);
    d[l + 1] = e[l] * (p + r);
    const float dl1 = d[l + 1];
    float h = g - d[l];
    for (int i = l + 2; i < 3; ++i)
        d[i] -= h;
    f += h;

    p = d[m];
    float c = 1.0f, c2 = 1.0f, c3 = 1.0f;
    const float el1 = e[l + 1];
    float s = 0.0f, s2 = 0.0f;
    for (int i = m - 1; i >= l; --i)
    {
        c3 = c2;
        c2 = c;
        s2 = s;
        g = c * e[i];
        h = c * p;
        r = hypotOf(p, e[i]);
        e[i + 1] = s * r;
        s = e[i] / r;
        c = p / r;
        p = c * d[i] - s * g;
        d[i + 1] = h + s * (c * g + s * d[i]);
        for (int k = 0; k < 3; ++k)
        {
            const float a = V(k, i), b = V(k, i + 1);
            V(k, i) = c * a - s * b;
            V(k, i + 1) = s * a + c * b;
        }
    }
    p = -s * s2 * c3 * el1 * e[l] / dl1;
    e[l] = s * p;
    d[l] = c * p;
}

// Diagonalises the tridiagonal form. The off-diagonal element counts as 0
// when at most eps times the largest |d| + |e| seen; with non-finite values
// that test never passes, so the search stops at the last index and the
// iteration at its cap.
void qlIterate(symmetric3 V, float d[3], float e[3])
{
    const float eps = static_cast<float>(std::pow(2.0, -52.0));
    float f = 0.0f;
    float tst = 0.0f;
    for (int l = 0; l < 3; ++l)
    {
        // The larger of the two; a not-a-number is kept.
        const float here = evalAbs(d[l]) + evalAbs(e[l]);
        if (std::isnan(here) || here > tst)
            tst = here;
        int m = l;
        while (m < 2 && !(evalAbs(e[m]) <= eps * tst))
            ++m;
        if (m > l)
        {
            int iteration = 0;
            do
            {
                qlStep(V, d, e, l, m, f);
            } while (!(evalAbs(e[l]) <= eps * tst) && ++iteration < maxQLIterations);
        }
        d[l] = d[l] + f;
        e[l] = 0.0f;
    }
}

// Selection sort of the eigenvalues, columns of V following; equal values
// keep their order.
void sortAscending(symmetric3 V, float d[3])
{
    for (int i = 0; i < 2; ++i)
    {
        int k = i;
        float p = d[i];
        for (int j = i + 1; j < 3; ++j)
        {
            if (d[j] < p)
            {
                k = j;
                p = d[j];
            }
        }
        if (k != i)
        {
            std::swap(d[i], d[k]);
            for (int r = 0; r < 3; ++r)
                std::swap(V(r, i), V(r, k));
        }
    }
}
} // namespace

void symmetricEigen3x3(float V[9], float d[3])
{
    float e[3] = {0.0f, 0.0f, 0.0f};
    symmetric3 v{V};
    tridiagonalize(v, d, e);
    qlIterate(v, d, e);
    sortAscending(v, d);
}

} // namespace MATH
} // namespace RIR
