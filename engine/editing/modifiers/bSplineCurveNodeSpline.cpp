// The spline node: control points to curve samples and back.
#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/splineInterpolator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{

using P3 = MATH::point3<float>;

bSplineCurveNode::bSplineCurveNode()
{
    color = CORE::color(0, 0, 255, 255);
}

void bSplineCurveNode::initAsPolylineNode(const std::vector<P3>& p, const std::vector<unsigned char>& vm,
                                          const std::vector<unsigned char>& sm, bool c)
{
    polylineNode::init(p, vm, sm, c);
}

void bSplineCurveNode::init(const std::vector<P3>& controlPoints, const std::vector<unsigned char>& vm,
                            const std::vector<unsigned char>& sm, bool c)
{
    std::vector<P3> samples;
    std::vector<unsigned char> sampleSegments, sampleVisible;
    if (getSplinePoints(controlPoints, vm, sm, samples, sampleSegments, sampleVisible, sampleOfControlPoint))
        polylineNode::init(samples, sampleVisible, sampleSegments, c);
    else
        polylineNode::init(controlPoints, vm, sm, c);
}

void bSplineCurveNode::computeControlPoints(const std::vector<P3>& samples, std::vector<unsigned>& map)
{
    map.clear();
    for (unsigned s = 0; s < samples.size(); s += SAMPLES_PER_SEGMENT)
        map.push_back(s);
}

bool bSplineCurveNode::getSplinePoints(const std::vector<P3>& controlPoints, const std::vector<unsigned char>& vm,
                                       const std::vector<unsigned char>& sm, std::vector<P3>& samples,
                                       std::vector<unsigned char>& sampleSegmentMask,
                                       std::vector<unsigned char>& sampleVmask, std::vector<unsigned>& map)
{
    if (controlPoints.size() <= 2)
        return false;
    splineInterpolator spline;
    spline.setPoints(controlPoints);
    samples.clear();
    spline.sample(samples);
    computeControlPoints(samples, map);
    const std::size_t count = samples.size();
    sampleSegmentMask.assign(count, 0);
    for (std::size_t k = 0; k + 1 < sm.size() && k + 1 < map.size(); ++k)
        for (unsigned s = map[k]; s < map[k + 1]; ++s)
            sampleSegmentMask[s] = sm[k];
    if (!sm.empty())
        sampleSegmentMask.back() = sm.back();
    sampleVmask.assign(count, 0);
    for (std::size_t k = 0; k + 1 < vm.size() && k + 1 < map.size(); ++k)
        for (unsigned s = map[k] + 1; s < map[k + 1]; ++s)
            sampleVmask[s] = (vm[k] || vm[k + 1]) ? 1 : 0;
    if (!vm.empty())
        sampleVmask.back() = vm.back();
    return true;
}

bool bSplineCurveNode::getSplinePoints(const std::vector<P3>& controlPoints, std::vector<P3>& samples)
{
    std::vector<unsigned char> segments, visible;
    std::vector<unsigned> map;
    return getSplinePoints(controlPoints, std::vector<unsigned char>(controlPoints.size(), 0),
                           std::vector<unsigned char>(controlPoints.size(), 0), samples, segments, visible, map);
}

unsigned bSplineCurveNode::splineVertex2Polyline(unsigned v) const
{
    for (unsigned i = 0; i < sampleOfControlPoint.size(); ++i)
    {
        if (sampleOfControlPoint[i] == v)
            return i;
        if (sampleOfControlPoint[i] > v)
            return i == 0 ? 0 : i - 1;
    }
    return 0;
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
