// A polyline node that draws the smooth interpolating spline through its control points, with the
// map from control points to curve samples; and the point-list algorithms the polylines share:
// reduction within a tolerance (with forced points and an old-to-new index map), subdivision and
// thinning of point lists.
#pragma once

#include "engine/editing/modifiers/polylineNode.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

class bSplineCurveNode : public polylineNode
{
public:
    // Samples per spline segment.
    static constexpr unsigned SAMPLES_PER_SEGMENT = 25;

    bSplineCurveNode();
    ~bSplineCurveNode() override = default;

    // The spline through the control points with masks carried over to the samples; with fewer
    // than 3 control points the control points themselves.
    void init(const std::vector<MATH::point3<float>>& controlPoints, const std::vector<unsigned char>& vmask,
              const std::vector<unsigned char>& segmentMask, bool closed) override;
    // The plain polyline node's init.
    void initAsPolylineNode(const std::vector<MATH::point3<float>>& points, const std::vector<unsigned char>& vmask,
                            const std::vector<unsigned char>& segmentMask, bool closed);

    // False for 2 or fewer control points. Each mask has at most one entry per control point.
    static bool getSplinePoints(const std::vector<MATH::point3<float>>& controlPoints,
                                const std::vector<unsigned char>& vmask, const std::vector<unsigned char>& segmentMask,
                                std::vector<MATH::point3<float>>& samples, std::vector<unsigned char>& sampleSegmentMask,
                                std::vector<unsigned char>& sampleVmask, std::vector<unsigned>& sampleOfControlPoint);
    static bool getSplinePoints(const std::vector<MATH::point3<float>>& controlPoints,
                                std::vector<MATH::point3<float>>& samples);
    // 0, 25, 50 ... below the sample count.
    static void computeControlPoints(const std::vector<MATH::point3<float>>& samples, std::vector<unsigned>& map);
    // i must be below the map's length.
    unsigned polyline2SplineVertex(unsigned i) const { return sampleOfControlPoint[i]; }
    // The control point a sample belongs to: the one it lies on or the one before it.
    unsigned splineVertex2Polyline(unsigned v) const;

    std::vector<unsigned> sampleOfControlPoint;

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
