#include "engine/spatial/kdTree.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// A leaf (count > 0) or an inner node (count 0). Leaves of more than LEAF_POINTS points keep
// them in `more`.
template <class T> struct kdTree<T>::node
{
    struct innerData
    {
        T center[3];
        T radius;
        std::int32_t axis;
        node* left;
        node* right;
    };

    std::int32_t count = 0;
    union
    {
        const T* points[LEAF_POINTS];
        innerData inner;
    };
    std::unique_ptr<const T*[]> more;

    node() : inner{} {}
    ~node()
    {
        if (count == 0)
        {
            delete inner.left;
            delete inner.right;
        }
    }
    const T* const* leafPoints() const { return count > LEAF_POINTS ? more.get() : points; }
};

// The running best of one query.
template <class T> struct kdTree<T>::search
{
    const T* query;    // the point, or the line's origin
    T direction[3];    // the line's unit direction
    float bestSquared; // squared distance of the best point so far
    float best;        // its square root
    const T* found = nullptr;

    void offer(const T* p, float squared)
    {
        if (squared < bestSquared)
        {
            bestSquared = squared;
            best = float(std::sqrt(double(squared)));
            found = p;
        }
    }
};

namespace
{

// One squared term rounded to single precision.
template <class T> float squared(T d)
{
    return float(d * d);
}

template <class T> float squaredDistance(const T* a, const T* b)
{
    return (squared(a[0] - b[0]) + squared(a[1] - b[1])) + squared(a[2] - b[2]);
}

// Squared distance of p from the line through o with unit direction u: |w|² - (w·u)².
template <class T> float squaredLineDistance(const T* p, const T* o, const T* u)
{
    const T w[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    return ((squared(w[0]) + squared(w[1])) + squared(w[2])) -
           squared(w[0] * u[0] + w[1] * u[1] + w[2] * u[2]);
}

// Whether a node whose centre lies at this squared distance is beyond the reach (best distance
// plus node radius). A reach whose square overflows prunes nothing.
inline bool outOfReach(float squaredDistanceToCenter, float reach)
{
    const float r2 = reach * reach;
    return std::isfinite(r2) && squaredDistanceToCenter >= r2;
}

// The midpoint of two coordinates, without overflow.
template <class T> T middle(T a, T b)
{
    const T m = (a + b) * T(0.5);
    return std::isfinite(m) ? m : a * T(0.5) + b * T(0.5);
}

// Box of the points: centre, half the diagonal and the extents.
template <class T> void boxOf(const T* const* p, std::size_t n, T center[3], T& radius, T extent[3])
{
    T lo[3] = {p[0][0], p[0][1], p[0][2]}, hi[3] = {lo[0], lo[1], lo[2]};
    for (std::size_t i = 1; i < n; ++i)
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = std::min(lo[k], p[i][k]);
            hi[k] = std::max(hi[k], p[i][k]);
        }
    double diagonal = 0;
    for (int k = 0; k < 3; ++k)
    {
        center[k] = middle(lo[k], hi[k]);
        extent[k] = hi[k] - lo[k];
        const double e = double(hi[k]) - double(lo[k]);
        diagonal += e * e;
    }
    radius = T(0.5 * std::sqrt(diagonal));
}

// x when dx is the largest, y when dy is, z otherwise; ties go to z, then y.
template <class T> int splitAxis(const T e[3])
{
    if (e[0] > e[1] && e[0] > e[2])
        return 0;
    if (e[1] >= e[0] && e[1] > e[2])
        return 1;
    return 2;
}

// Points whose coordinate is below h (or at most h) move to the front; returns the front size.
template <class T> std::size_t partition(const T** p, std::size_t n, int axis, T h, bool keepEqualInFront)
{
    auto front = [&](const T* q) { return keepEqualInFront ? q[axis] <= h : q[axis] < h; };
    std::size_t i = 0, j = n;
    for (;;)
    {
        while (i < j && front(p[i]))
            ++i;
        while (i < j && !front(p[j - 1]))
            --j;
        if (i >= j)
            return i;
        std::swap(p[i], p[j - 1]);
        ++i;
        --j;
    }
}

} // namespace

template <class T> kdTree<T>::kdTree(const T* points, int count)
{
    build(points, count);
}

template <class T> kdTree<T>::~kdTree()
{
    destroy();
}

template <class T> void kdTree<T>::destroy()
{
    delete root; // depth is bounded by MAX_DEPTH
    root = nullptr;
    rootRadius = T(0);
}

template <class T> bool kdTree<T>::build(const T* points, int count)
{
    if (count < 0 || (count > 0 && !points))
        return false;
    for (long i = 0; i < 3L * count; ++i)
        if (!std::isfinite(points[i]))
            return false;
    destroy();
    if (count == 0)
        return true;

    std::vector<const T*> all(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        all[std::size_t(i)] = points + 3L * i;

    struct pending
    {
        node* n;
        std::size_t begin, end;
        int depth;
    };
    root = new node();
    std::vector<pending> work{{root, 0, all.size(), 0}};
    while (!work.empty())
    {
        const pending w = work.back();
        work.pop_back();
        const T** p = all.data() + w.begin;
        const std::size_t n = w.end - w.begin;
        T center[3], radius, extent[3];
        boxOf(p, n, center, radius, extent);
        if (w.n == root)
            rootRadius = radius;

        std::size_t front = 0;
        int axis = 0;
        bool split = n > std::size_t(LEAF_POINTS) && w.depth < MAX_DEPTH;
        if (split)
        {
            axis = splitAxis(extent);
            front = partition(p, n, axis, center[axis], false);
            // Nothing below the centre: the centre rounded onto the smallest coordinate. Putting
            // the points on it in front keeps both sides closed half-spaces of the centre.
            if (front == 0)
                front = partition(p, n, axis, center[axis], true);
            split = front > 0 && front < n; // coincident points cannot be separated
        }
        if (!split)
        {
            w.n->count = std::int32_t(n);
            const T** slots = w.n->points;
            if (n > std::size_t(LEAF_POINTS))
            {
                w.n->more.reset(new const T*[n]);
                slots = w.n->more.get();
            }
            std::copy(p, p + n, slots);
            continue;
        }
        auto& in = w.n->inner;
        std::copy(center, center + 3, in.center);
        in.radius = radius;
        in.axis = axis;
        in.left = new node();
        in.right = new node();
        work.push_back({in.right, w.begin + front, w.end, w.depth + 1});
        work.push_back({in.left, w.begin, w.begin + front, w.depth + 1});
    }
    return true;
}

template <class T> float kdTree<T>::searchBound(T squaredRadius) const
{
    return squaredRadius > T(0) ? float(squaredRadius) : squared(rootRadius);
}

template <class T> const T* kdTree<T>::closest_to_pt(const T* query, T squaredRadius) const
{
    if (!root || !query)
        return nullptr;
    search s{query, {0, 0, 0}, searchBound(squaredRadius), 0};
    s.best = float(std::sqrt(double(s.bestSquared)));
    searchPoint(root, s);
    return s.found;
}

template <class T> void kdTree<T>::searchPoint(const node* n, search& s) const
{
    if (n->count > 0)
    {
        const T* const* p = n->leafPoints();
        for (std::int32_t i = 0; i < n->count; ++i)
            s.offer(p[i], squaredDistance(p[i], s.query));
        return;
    }
    const auto& in = n->inner;
    if (outOfReach(squaredDistance(s.query, in.center), s.best + float(in.radius)))
        return;
    const T d = in.center[in.axis] - s.query[in.axis];
    if (d >= T(0))
    {
        searchPoint(in.left, s);
        if (d < T(s.best))
            searchPoint(in.right, s);
    }
    else
    {
        searchPoint(in.right, s);
        if (T(s.best) > -d)
            searchPoint(in.left, s);
    }
}

template <class T>
const T* kdTree<T>::closest_to_ray(const T* origin, const T* direction, T squaredRadius) const
{
    if (!root || !origin || !direction)
        return nullptr;
    search s{origin, {direction[0], direction[1], direction[2]}, searchBound(squaredRadius), 0};
    s.best = float(std::sqrt(double(s.bestSquared)));
    const double length =
        std::sqrt(double(direction[0]) * direction[0] + double(direction[1]) * direction[1] +
                  double(direction[2]) * direction[2]);
    if (length > 0)
        for (T& c : s.direction)
            c = T(double(c) / length);
    searchLine(root, s);
    return s.found;
}

template <class T> void kdTree<T>::searchLine(const node* n, search& s) const
{
    if (n->count > 0)
    {
        const T* const* p = n->leafPoints();
        for (std::int32_t i = 0; i < n->count; ++i)
            s.offer(p[i], squaredLineDistance(p[i], s.query, s.direction));
        return;
    }
    const auto& in = n->inner;
    if (outOfReach(squaredLineDistance(in.center, s.query, s.direction), float(in.radius) + s.best))
        return;
    const bool leftFirst = in.center[in.axis] > s.query[in.axis];
    searchLine(leftFirst ? in.left : in.right, s);
    searchLine(leftFirst ? in.right : in.left, s);
}

template class kdTree<float>;
template class kdTree<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
