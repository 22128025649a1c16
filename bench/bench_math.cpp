// Kernels of the math layer that mesh, picking and rendering code run per vertex or per frame.
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/quaternion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using RIR::MATH::matrix3;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MATH::quaternion;

namespace
{
std::vector<point3<float>> somePoints(size_t count)
{
    std::vector<point3<float>> points(count);
    for (size_t k = 0; k < count; ++k)
        points[k] = point3<float>(float(k % 17) - 8.0f, float(k % 29) * 0.5f, float(k % 7) + 0.25f);
    return points;
}

// A rotation, a scale and a translation: the usual node transform.
matrix4<float> someTransform()
{
    return matrix4<float>().getRotateDeg(33, 1, 2, 3) * matrix4<float>().getScale(1.5f, 1, 0.5f) *
           matrix4<float>().getTranslate(4, -2, 7);
}

// Whether a times b is the identity within tolerance, entry by entry.
template <class M> bool undoes(const M& a, const M& b, int size)
{
    const M product = a * b;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            if (!(std::fabs(product(i, j) - (i == j ? 1.0f : 0.0f)) < 1e-4f))
                return false;
    return true;
}
} // namespace

static void pointTimesMatrix4(benchmark::State& state)
{
    const std::vector<point3<float>> points = somePoints(1024);
    const matrix4<float> m = someTransform();
    for (auto _ : state)
    {
        for (const point3<float>& p : points)
            benchmark::DoNotOptimize(p * m);
    }
    // The origin goes to the translation, and the transform undone brings a point back.
    const point3<float> moved = points[5] * m, back = moved * m.getInverse();
    if (!(point3<float>(0, 0, 0) * m == point3<float>(4, -2, 7)) || !((back - points[5]).length() < 1e-4f))
        state.SkipWithError("the points were not transformed");
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK(pointTimesMatrix4);

static void normalizePoint3(benchmark::State& state)
{
    std::vector<point3<float>> points = somePoints(1024);
    for (auto _ : state)
    {
        for (point3<float>& p : points)
        {
            point3<float> n = p;
            benchmark::DoNotOptimize(n.normalize());
        }
    }
    point3<float> unit = points[3];
    unit.normalize();
    if (!(std::fabs(unit.length() - 1.0f) < 1e-6f))
        state.SkipWithError("the normalised point is not of unit length");
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK(normalizePoint3);

static void matrix3Inverse(benchmark::State& state)
{
    matrix3<float> m(0.7f, point3<float>(0, 0.6f, 0.8f));
    m = m * matrix3<float>(2, 3, 0.5f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m.inverse());
    }
    if (!undoes(m, m.inverse(), 3))
        state.SkipWithError("the inverse does not undo the matrix");
}
BENCHMARK(matrix3Inverse);

static void matrix4Inverse(benchmark::State& state)
{
    matrix4<float> m = someTransform();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m.getInverse());
    }
    if (!undoes(m, m.getInverse(), 4))
        state.SkipWithError("the inverse does not undo the matrix");
}
BENCHMARK(matrix4Inverse);

static void quaternionSlerp(benchmark::State& state)
{
    point3<float> axis(1, 2, 2);
    axis.normalize();
    const quaternion<float> p(axis, 0.3f), q(point3<float>(0, 0, 1), 2.1f);
    quaternion<float> r;
    float t = 0;
    for (auto _ : state)
    {
        t = t < 1.0f ? t + 0.001f : 0.0f;
        benchmark::DoNotOptimize(r.slerp(t, p, q));
    }
    // Between two unit rotations lies a unit rotation.
    if (!(std::fabs(r.slerp(0.5f, p, q).length() - 1.0f) < 1e-5f))
        state.SkipWithError("the interpolation left the unit rotations");
}
BENCHMARK(quaternionSlerp);
