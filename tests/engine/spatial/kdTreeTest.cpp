#include "engine/spatial/kdTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace RIR::MATH::SPATIAL;

namespace
{

template <class T> float sq(T d)
{
    return float(d * d);
}
template <class T> float pointDistance(const T* a, const T* b)
{
    return (sq(a[0] - b[0]) + sq(a[1] - b[1])) + sq(a[2] - b[2]);
}
template <class T> float lineDistance(const T* p, const T* o, const T* u)
{
    const T w[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    return ((sq(w[0]) + sq(w[1])) + sq(w[2])) - sq(w[0] * u[0] + w[1] * u[1] + w[2] * u[2]);
}

// Random points with clusters of coincident ones (more than seven each) mixed in.
template <class T> std::vector<T> cloud(unsigned n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-10, 10);
    std::vector<T> out;
    while (out.size() < 3 * n)
    {
        const T p[3] = {T(place(rng)), T(place(rng)), T(place(rng))};
        const unsigned copies = out.size() % 97 == 0 ? 12 : 1;
        for (unsigned c = 0; c < copies; ++c)
            out.insert(out.end(), p, p + 3);
    }
    return out;
}

template <class T> class kdTreeTyped : public ::testing::Test
{
};
using scalars = ::testing::Types<float, double>;
TYPED_TEST_SUITE(kdTreeTyped, scalars);

} // namespace

TYPED_TEST(kdTreeTyped, nearestPointsMatchBruteForce)
{
    using T = TypeParam;
    const std::vector<T> pts = cloud<T>(3000, 1);
    const int n = int(pts.size() / 3);
    kdTree<T> tree(pts.data(), n);
    ASSERT_FALSE(tree.isEmpty());
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> place(-12, 12), reach(0.01f, 4);
    for (int i = 0; i < 500; ++i)
    {
        const T q[3] = {T(place(rng)), T(place(rng)), T(place(rng))};
        const T radius2 = i % 3 == 0 ? T(3.4028235e38f) : T(reach(rng));
        float best = float(radius2);
        for (int k = 0; k < n; ++k)
            best = std::min(best, pointDistance(&pts[3 * k], q));
        const T* got = tree.closest_to_pt(q, radius2);
        if (best == float(radius2))
        {
            EXPECT_EQ(got, nullptr) << i;
            continue;
        }
        ASSERT_NE(got, nullptr) << i;
        EXPECT_EQ((got - pts.data()) % 3, 0);
        EXPECT_EQ(pointDistance(got, q), best) << i;
    }
}

TYPED_TEST(kdTreeTyped, pointsNearestToALineMatchBruteForce)
{
    using T = TypeParam;
    const std::vector<T> pts = cloud<T>(2000, 3);
    const int n = int(pts.size() / 3);
    kdTree<T> tree(pts.data(), n);
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> place(-12, 12), dir(-1, 1);
    for (int i = 0; i < 300; ++i)
    {
        const T o[3] = {T(place(rng)), T(place(rng)), T(place(rng))};
        T d[3] = {T(dir(rng)), T(dir(rng)), T(dir(rng))};
        const T* got = tree.closest_to_ray(o, d, T(3.4028235e38f));
        ASSERT_NE(got, nullptr);
        const double len = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
        T u[3] = {T(d[0] / len), T(d[1] / len), T(d[2] / len)};
        float best = std::numeric_limits<float>::max();
        for (int k = 0; k < n; ++k)
            best = std::min(best, lineDistance(&pts[3 * k], o, u));
        EXPECT_EQ(lineDistance(got, o, u), best) << i;
    }
}

TYPED_TEST(kdTreeTyped, smallTreesTiesAndTheDefaultRadius)
{
    using T = TypeParam;
    const T pts[] = {0, 0, 0, 2, 0, 0, 4, 0, 0};
    kdTree<T> tree(pts, 3);
    const T mid[3] = {1, 0, 0};
    EXPECT_EQ(tree.closest_to_pt(mid, T(100)), pts) << "two at the same distance: the first found";
    // A radius of 0 stands for the root's (2 here): a query beyond it from every point finds none.
    const T near[3] = {4, 1.5, 0}, far[3] = {4, 3, 0};
    EXPECT_EQ(tree.closest_to_pt(near, T(0)), pts + 6);
    EXPECT_EQ(tree.closest_to_pt(far, T(0)), nullptr);
    EXPECT_EQ(tree.closest_to_pt(far, T(-1)), nullptr);
    // Exactly at the search radius is not within it.
    EXPECT_EQ(tree.closest_to_pt(far, T(9)), nullptr);
    EXPECT_EQ(tree.closest_to_pt(far, T(9.001)), pts + 6);
}

TYPED_TEST(kdTreeTyped, aPointBehindTheLineOriginCounts)
{
    using T = TypeParam;
    std::vector<T> pts;
    for (int i = 0; i < 50; ++i)
    {
        const T p[3] = {T(i), T(5 + i % 3), T(0)};
        pts.insert(pts.end(), p, p + 3);
    }
    pts.insert(pts.end(), {T(-30), T(0.25), T(0)}); // behind the origin, nearest to the line
    kdTree<T> tree(pts.data(), int(pts.size() / 3));
    const T o[3] = {0, 0, 0}, d[3] = {2, 0, 0};
    EXPECT_EQ(tree.closest_to_ray(o, d, T(1000)), pts.data() + pts.size() - 3);
}

TYPED_TEST(kdTreeTyped, coincidentFarAndDeepPointsEndTheBuild)
{
    using T = TypeParam;
    const T big = T(3e38f);
    struct Case
    {
        const char* name;
        std::vector<T> pts;
    } cases[] = {{"coincident", {}}, {"far apart", {}}, {"halving sequence", {}}};
    for (int i = 0; i < 5000; ++i)
        cases[0].pts.insert(cases[0].pts.end(), {T(1), T(2), T(3)});
    for (int i = 0; i < 40; ++i)
        cases[1].pts.insert(cases[1].pts.end(), {i % 2 ? big : -big, T(0), i % 3 ? big : -big});
    for (int k = 0; k < 140; ++k) // each split peels off one point: deeper than the depth limit
        cases[2].pts.insert(cases[2].pts.end(), {T(std::pow(0.49, k)), T(0), T(0)});
    for (const Case& c : cases)
    {
        kdTree<T> tree;
        ASSERT_TRUE(tree.build(c.pts.data(), int(c.pts.size() / 3))) << c.name;
        const T* q = c.pts.data() + c.pts.size() - 3;
        const T* got = tree.closest_to_pt(q, T(3.4028235e38f));
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_EQ(pointDistance(got, q), 0.0f) << c.name;
    }
}

TYPED_TEST(kdTreeTyped, badInputIsRefusedAndTheOldTreeStays)
{
    using T = TypeParam;
    const T good[] = {0, 0, 0, 1, 1, 1};
    const T inf = std::numeric_limits<T>::infinity();
    const T bad[] = {0, 0, 0, 1, std::numeric_limits<T>::quiet_NaN(), 1, inf, 0, 0};
    kdTree<T> tree(good, 2);
    EXPECT_FALSE(tree.build(bad, 3));
    EXPECT_FALSE(tree.build(good, -1));
    EXPECT_FALSE(tree.build(nullptr, 2));
    const T q[3] = {1, 1, 0.9};
    EXPECT_EQ(tree.closest_to_pt(q, T(10)), good + 3);
    EXPECT_TRUE(tree.build(nullptr, 0));
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.closest_to_pt(q, T(10)), nullptr);
    const T d[3] = {0, 0, 1};
    EXPECT_EQ(tree.closest_to_ray(q, d, T(10)), nullptr);
}
