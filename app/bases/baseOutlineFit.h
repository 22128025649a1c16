// Sizing a base outline to the arches: the outline offset along the corner bisectors, the test an
// outline must pass (proportions within the limits, and optionally every hull point inside the
// outline shrunk by 2), and the fit that grows the outline until it passes. Every style shares
// one form; the style only chooses the working descriptor's angles.
#pragma once

#include "app/bases/baseDescriptor.h"
#include "app/bases/baseLimits.h"
#include "app/bases/baseParameterSet.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// Which outline an offset rebuilds: the pointed seven corners or the rounded front of 14 points.
enum class baseOutlineShape
{
    pointed,
    rounded
};

// What the test and the fit read of the base step.
struct baseFitInput
{
    const baseLimits& limits;
    bool checkContainment;
    const std::vector<MATH::point3<float>>& upperHull;
    const std::vector<MATH::point3<float>>& lowerHull;
};

// out = the polygon's positions in polygon order.
void polygonPoints(const cadPolygon& polygon, std::vector<MATH::point3<float>>& out);

// out = the outline rebuilt from descriptor's profile with every corner moved by distance along its
// bisector (outwards for a positive distance at a convex corner); the new dimensions come from
// corners 1, 2 and 3, the angles stay.
void offsetBaseOutline(const baseDescriptor& descriptor, float distance, baseOutlineShape shape,
                       std::vector<MATH::point3<float>>& out);
// Whether descriptor's profile keeps the limits; with containment checked and points given, also
// whether every point lies inside the outline offset by -2 (the first point outside is traced).
bool isBaseOutlineAcceptable(const baseFitInput& input, const baseDescriptor& descriptor,
                             const std::vector<MATH::point3<float>>& points, baseOutlineShape shape);
// Grows working's rounded outline from lower's dimensions by 2, 1 and 1 (back width, heel, side,
// each capped at its maximum) until it passes or 250 iterations (3 without containment) have run,
// then writes the last dimensions into both sets through V(). Always true.
bool fitBaseOutline(const baseFitInput& input, baseDescriptor& working, baseParameterSet& upper,
                    baseParameterSet& lower);

// The set's four dimensions into descriptor, and planeOffset = sign x (half the overall height, or
// the descriptor's baseOffset when the set is in ABO mode); sign +1 upper, -1 lower. Reads through
// V(), notifies nobody; angles and profile stay.
void copyBaseParameters(baseParameterSet& set, float overallHeight, float sign, baseDescriptor& descriptor);

} // namespace ORTHOENGINE
} // namespace RIR
