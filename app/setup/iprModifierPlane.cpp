#include "app/setup/iprModifier.h"

#include "engine/spatial/kdTree.h"

#include <algorithm>
#include <limits>
#include <vector>

using RIR::MATH::matrix4;
using RIR::MATH::plane3;
using RIR::MATH::point3;

namespace
{

// A point of outline A, its distance to the nearest point of outline B, and that point.
struct pointPair
{
    point3<float> a;
    float distance;
    point3<float> b;
};

// The outline's points placed by its tooth's matrix, in order.
std::vector<point3<float>> placedPoints(const iprWorkRecord::polylineDescriptor& outline,
                                        const matrix4<float>& matrix)
{
    iprWorkRecord::polylineDescriptor placed(outline);
    placed.transform(matrix);
    std::vector<point3<float>> points;
    points.reserve(placed.controlPoints.size());
    for (const auto& p : placed.controlPoints)
        points.push_back(p.position);
    return points;
}

point3<float> meanOf(const std::vector<point3<float>>& points)
{
    point3<float> sum(0.0f, 0.0f, 0.0f);
    for (const point3<float>& p : points)
        sum += p;
    return sum / float(points.size());
}

// Each point of a with its nearest point of b, nearest first.
std::vector<pointPair> nearestPairs(const std::vector<point3<float>>& a, const std::vector<point3<float>>& b)
{
    RIR::MATH::SPATIAL::kdTree<float> tree;
    const bool built = tree.build(&b[0].x, int(b.size()));
    std::vector<pointPair> pairs;
    pairs.reserve(a.size());
    const float far = std::numeric_limits<float>::max();
    for (const point3<float>& p : a)
    {
        const float* q = built ? tree.closest_to_pt(&p.x, far) : nullptr;
        if (q)
        {
            const point3<float> nearest(q[0], q[1], q[2]);
            pairs.push_back({p, (p - nearest).length(), nearest});
        }
        else
            pairs.push_back({p, far, p});
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const pointPair& x, const pointPair& y) { return x.distance < y.distance; });
    return pairs;
}

// The mean of both points of the closest tenth of the pairs; an outline of fewer than ten points still
// uses its closest pair.
point3<float> contactPoint(const std::vector<pointPair>& pairs)
{
    const std::size_t used =
        std::max<std::size_t>(1, std::size_t(float(pairs.size()) / 100.0f * 10.0f));
    point3<float> sum(0.0f, 0.0f, 0.0f);
    for (std::size_t k = 0; k < used && k < pairs.size(); ++k)
        sum += pairs[k].a + pairs[k].b;
    return sum / (2.0f * float(used));
}

void loadBlade(iprWorkRecord& work)
{
    work.blade.readEm2FromFile(work.bladeFile, nullptr);
    work.blade.setVertexColor(RIR::CORE::color(RIR::CORE::COLOR_CODE(0x404040FFu)));
    work.blade.computeVertexFaceNormalizedNormals(true);
    work.blade.computedBoundingBoxRef(true);
}

} // namespace

bool computePlaneFrame(const point3<float>& origin, const point3<float>& centreA, const point3<float>& centreB,
                       float s, float t, plane3<float>& plane, matrix4<float>& matrix)
{
    point3<float> n = centreA - centreB;
    if (!(n.length() > 0.0f))
        return false;
    n.normalize();
    const point3<float> z(0.0f, 0.0f, 1.0f);
    point3<float> u = n.cross(z);
    // Along z the cross product vanishes (and its direction is noise near it): a fixed in-plane axis.
    if (u.length() < 1e-6f)
        u = point3<float>(1.0f, 0.0f, 0.0f);
    u.normalize();
    point3<float> v = n.cross(u);
    v.normalize();
    const matrix4<float> rotation(u.x, u.y, u.z, 0.0f, v.x, v.y, v.z, 0.0f, n.x, n.y, n.z, 0.0f, 0.0f, 0.0f, 0.0f,
                                  1.0f);
    matrix4<float> scale, move;
    scale.setScale(s, s, t);
    move.setTranslate(origin);
    plane.set(n, origin);
    matrix = scale * rotation * move;
    return true;
}

bool computeToothPairPlane(iprWorkRecord& work)
{
    const std::vector<point3<float>> a = placedPoints(work.outlineA, work.matrixA);
    const std::vector<point3<float>> b = placedPoints(work.outlineB, work.matrixB);
    plane3<float> plane;
    matrix4<float> frame;
    if (a.empty() || b.empty() ||
        !computePlaneFrame(contactPoint(nearestPairs(a, b)), meanOf(a), meanOf(b), IPR_BLADE_SIZE,
                           work.thickness, plane, frame))
    {
        work.plane = plane3<float>();
        return false;
    }
    work.plane = plane;
    work.bladeMatrix = frame;
    loadBlade(work);
    return true;
}
