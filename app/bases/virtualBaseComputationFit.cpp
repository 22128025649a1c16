// The step object's parameter copy and outline sizing: every style shares one form, so the named
// members only choose the outline shape.
#include "app/bases/virtualBaseComputation.h"

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

void virtualBaseComputation::copyUpperParameters(baseParameterSet& set, baseDescriptor& descriptor)
{
    copyBaseParameters(set, overallHeight.V(), 1, descriptor);
}

void virtualBaseComputation::copyLowerParameters(baseParameterSet& set, baseDescriptor& descriptor)
{
    copyBaseParameters(set, overallHeight.V(), -1, descriptor);
}

void virtualBaseComputation::offsetUpperOutline(const baseDescriptor& d, float distance,
                                                std::vector<P3>& out) const
{
    offsetBaseOutline(d, distance, baseOutlineShape::pointed, out);
}

void virtualBaseComputation::offsetLowerOutline(const baseDescriptor& d, float distance,
                                                std::vector<P3>& out) const
{
    offsetBaseOutline(d, distance, baseOutlineShape::rounded, out);
}

void virtualBaseComputation::offsetTweedOutline(const baseDescriptor& d, float distance,
                                                std::vector<P3>& out) const
{
    offsetLowerOutline(d, distance, out);
}

void virtualBaseComputation::offsetRickettsOutline(const baseDescriptor& d, float distance,
                                                   std::vector<P3>& out) const
{
    offsetLowerOutline(d, distance, out);
}

void virtualBaseComputation::offsetABOOutline(const baseDescriptor& d, float distance,
                                              std::vector<P3>& out) const
{
    offsetLowerOutline(d, distance, out);
}

void virtualBaseComputation::offsetParallelOutline(const baseDescriptor& d, float distance,
                                                   std::vector<P3>& out) const
{
    offsetLowerOutline(d, distance, out);
}

bool virtualBaseComputation::isUpperOutlineAcceptable(const baseDescriptor& d,
                                                      const std::vector<P3>& points) const
{
    return isBaseOutlineAcceptable(fitInput(), d, points, baseOutlineShape::pointed);
}

bool virtualBaseComputation::isLowerOutlineAcceptable(const baseDescriptor& d,
                                                      const std::vector<P3>& points) const
{
    return isBaseOutlineAcceptable(fitInput(), d, points, baseOutlineShape::rounded);
}

bool virtualBaseComputation::isTweedOutlineAcceptable(const baseDescriptor& d,
                                                      const std::vector<P3>& points) const
{
    return isLowerOutlineAcceptable(d, points);
}

bool virtualBaseComputation::isRickettsOutlineAcceptable(const baseDescriptor& d,
                                                         const std::vector<P3>& points) const
{
    return isLowerOutlineAcceptable(d, points);
}

bool virtualBaseComputation::isABOOutlineAcceptable(const baseDescriptor& d,
                                                    const std::vector<P3>& points) const
{
    return isLowerOutlineAcceptable(d, points);
}

bool virtualBaseComputation::isParallelOutlineAcceptable(const baseDescriptor& d,
                                                         const std::vector<P3>& points) const
{
    return isLowerOutlineAcceptable(d, points);
}

bool virtualBaseComputation::fitTweedOutline(baseDescriptor& working, baseParameterSet& upper,
                                             baseParameterSet& lower) const
{
    return fitBaseOutline(fitInput(), working, upper, lower);
}

bool virtualBaseComputation::fitRickettsOutline(baseDescriptor& working, baseParameterSet& upper,
                                                baseParameterSet& lower) const
{
    return fitBaseOutline(fitInput(), working, upper, lower);
}

bool virtualBaseComputation::fitABOOutline(baseDescriptor& working, baseParameterSet& upper,
                                           baseParameterSet& lower) const
{
    return fitBaseOutline(fitInput(), working, upper, lower);
}

bool virtualBaseComputation::fitParallelOutline(baseDescriptor& working, baseParameterSet& upper,
                                                baseParameterSet& lower) const
{
    return fitBaseOutline(fitInput(), working, upper, lower);
}

} // namespace ORTHOENGINE
} // namespace RIR
