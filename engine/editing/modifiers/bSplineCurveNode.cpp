#include "engine/editing/modifiers/bSplineCurveNode.h"

#include <cstddef>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

using P3 = MATH::point3<float>;
constexpr unsigned NONE = 0xFFFFFFFFu;

double dot(const P3& a, const P3& b)
{
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

double squaredLength(const P3& a)
{
    return dot(a, a);
}

// Squared distance of p to the segment a-b, in double.
double squaredToSegment(const P3& p, const P3& a, const P3& b)
{
    const P3 u = b - a;
    const P3 w = p - a;
    const double uw = dot(u, w);
    if (uw <= 0.0)
        return squaredLength(w);
    const double uu = dot(u, u);
    if (uu <= uw)
        return squaredLength(p - b);
    const double s = uw / uu;
    const double ex = p.x - (a.x + u.x * s), ey = p.y - (a.y + u.y * s), ez = p.z - (a.z + u.z * s);
    return ex * ex + ey * ey + ez * ez;
}

// Marks the points of v that the Douglas-Peucker step keeps between the marked ends j and m.
void douglasPeucker(double t2, const std::vector<P3>& v, std::vector<unsigned char>& marked, std::size_t j,
                    std::size_t m)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{j, m}};
    while (!ranges.empty())
    {
        auto [from, to] = ranges.back();
        ranges.pop_back();
        while (to > from + 1)
        {
            double best = -1.0;
            std::size_t farthest = from;
            for (std::size_t i = from + 1; i < to; ++i)
            {
                const double d2 = squaredToSegment(v[i], v[from], v[to]);
                if (d2 > best)
                {
                    best = d2;
                    farthest = i;
                }
            }
            if (!(best > t2))
                break;
            marked[farthest] = 1;
            ranges.emplace_back(farthest, to);
            to = farthest;
        }
    }
}

} // namespace

int bSplineCurveNode::simplify(float tolerance, const P3* in, int n, P3* out, unsigned* indices)
{
    if (n < 1)
        return 0;
    const float t2 = tolerance * tolerance;
    std::vector<P3> v;
    std::vector<unsigned> source;
    v.reserve(std::size_t(n));
    source.reserve(std::size_t(n));
    v.push_back(in[0]);
    source.push_back(0);
    int last = 0;
    for (int i = 1; i < n; ++i)
    {
        if ((in[i] - in[last]).squaredNorm() < t2)
            continue;
        v.push_back(in[i]);
        source.push_back(unsigned(i));
        last = i;
    }
    if (last != n - 1)
    {
        v.push_back(in[n - 1]);
        source.push_back(unsigned(n - 1));
    }
    std::vector<unsigned char> marked(v.size(), 0);
    marked.front() = marked.back() = 1;
    douglasPeucker(double(t2), v, marked, 0, v.size() - 1);
    int kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (marked[i])
        {
            out[kept] = v[i];
            indices[kept] = source[i];
            ++kept;
        }
    return kept;
}

int bSplineCurveNode::simplify(float tolerance, const std::vector<P3>& in, const std::vector<unsigned char>& keep,
                               std::vector<P3>& out, std::vector<unsigned>& map)
{
    out.clear();
    const std::size_t n = in.size();
    map.assign(n, NONE);
    if (n == 0)
        return 0;
    std::vector<P3> reduced(n);
    std::vector<unsigned> indices(n);
    const int r = simplify(tolerance, in.data(), int(n), reduced.data(), indices.data());
    unsigned position = 0;
    std::size_t next = 0; // the first input index not yet decided
    auto forcedUpTo = [&](std::size_t end) {
        for (; next < end; ++next)
            if (next < keep.size() && keep[next])
                map[next] = position++;
    };
    for (int k = 0; k < r; ++k)
    {
        forcedUpTo(indices[std::size_t(k)]);
        map[indices[std::size_t(k)]] = position++;
        next = indices[std::size_t(k)] + 1;
    }
    forcedUpTo(n);
    out.reserve(position);
    for (std::size_t i = 0; i < n; ++i)
        if (map[i] != NONE)
            out.push_back(in[i]);
    return r;
}

int bSplineCurveNode::simplify(float tolerance, const std::vector<P3>& in, std::vector<P3>& out)
{
    std::vector<unsigned> map;
    return simplify(tolerance, in, out, map);
}

int bSplineCurveNode::simplify(float tolerance, const std::vector<P3>& in, std::vector<P3>& out,
                               std::vector<unsigned>& map)
{
    return simplify(tolerance, in, std::vector<unsigned char>(in.size(), 0), out, map);
}

void bSplineCurveNode::refine(float step, const std::vector<P3>& in, std::vector<P3>& out)
{
    out.clear();
    out.reserve(2048);
    for (std::size_t i = 0; i + 1 < in.size(); ++i)
    {
        const P3& a = in[i];
        const P3& b = in[i + 1];
        const float length = (b - a).norm();
        if (!(length > step))
        {
            out.push_back(a);
            continue;
        }
        const int k = int(length / step + 0.5f);
        for (int j = 0; j < k; ++j)
        {
            const float t = float(j) / float(k);
            out.push_back(a * (1.0f - t) + b * t);
        }
    }
}

void bSplineCurveNode::discretize(const std::vector<P3>& in, std::vector<P3>& out, std::vector<unsigned char>& flags,
                                  int stride, float minDistance)
{
    out.clear();
    flags.clear();
    out.reserve(in.size());
    flags.reserve(in.size());
    for (std::size_t s = 0; s < in.size(); s += 25)
    {
        out.push_back(in[s]);
        flags.push_back(1);
        int counter = 0;
        for (std::size_t q = s + 1; q <= s + 24 && q < in.size(); ++q)
        {
            if (counter < stride)
            {
                ++counter;
                continue;
            }
            if ((in[q] - out.back()).norm() > minDistance)
            {
                out.push_back(in[q]);
                flags.push_back(0);
                counter = 0;
            }
        }
    }
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
