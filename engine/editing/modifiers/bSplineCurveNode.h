// Point-list algorithms shared by the polylines: reduction within a tolerance (with forced points
// and an old-to-new index map), subdivision and thinning of point lists.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

class bSplineCurveNode
{
public:
    // Vertex reduction followed by Douglas-Peucker. Writes the kept points in input order and
    // each one's input index; both outputs need room for n. n must be at least 1. Returns the
    // number kept.
    static int simplify(float tolerance, const MATH::point3<float>* in, int n, MATH::point3<float>* out,
                        unsigned* indices);
    // The reduction with forced points (keep[i] non-zero) and map[i] the new index of input point
    // i, 0xFFFFFFFF when it was removed. Returns the reduction's own count, forced points left out.
    static int simplify(float tolerance, const std::vector<MATH::point3<float>>& in,
                        const std::vector<unsigned char>& keep, std::vector<MATH::point3<float>>& out,
                        std::vector<unsigned>& map);
    static int simplify(float tolerance, const std::vector<MATH::point3<float>>& in,
                        std::vector<MATH::point3<float>>& out);
    static int simplify(float tolerance, const std::vector<MATH::point3<float>>& in,
                        std::vector<MATH::point3<float>>& out, std::vector<unsigned>& map);
    // Splits every segment longer than step into equal pieces about step long; the last input
    // point is not appended.
    static void refine(float step, const std::vector<MATH::point3<float>>& in, std::vector<MATH::point3<float>>& out);
    // Thins spline samples (25 per segment): every block of 25 starts with its control point
    // (flag 1), then every stride-th sample farther than minDistance from the last one kept.
    static void discretize(const std::vector<MATH::point3<float>>& in, std::vector<MATH::point3<float>>& out,
                           std::vector<unsigned char>& flags, int stride, float minDistance);
};

} // namespace EDITING
} // namespace MESH
} // namespace RIR
