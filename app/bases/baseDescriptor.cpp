#include "app/bases/baseDescriptor.h"

#include "engine/math/mathBase.h"

#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

void baseDescriptor::setDimensions(float width, float heel, float side)
{
    backWidth = width;
    heelLength = heel;
    sideLength = side;
}

void baseDescriptor::setAngles(float front, float side, float heel)
{
    frontAngle = front;
    sideAngle = side;
    heelAngle = heel;
}

void baseDescriptor::makeDefaultProfile(std::vector<P3>& out) const
{
    if (profile.size() != 7)
    {
        static const float fallback[7][2] = {{0, 120}, {30, 80},  {60, 60}, {50, 0},
                                             {-50, 0}, {-60, 60}, {-30, 80}};
        out.clear();
        for (const auto& corner : fallback)
            out.emplace_back(corner[0], backY + corner[1], 0.0f);
        return;
    }
    const float shift = backY - profile[3].y;
    out = profile;
    for (P3& p : out)
        p.y += shift;
}

bool baseDescriptor::computeProfile(std::vector<P3>& out) const
{
    // Worked in single precision in a frame mirrored through the origin, then turned back, so
    // that every style gives the same rounding wherever its corners are compared.
    const float toRad = MATH::mathBase<float>::DEG_TO_RAD();
    const float heelTurn = (180.0f - heelAngle) * toRad, side = sideAngle * toRad, front = frontAngle * toRad;
    out.assign(7, P3(0, 0, 0));
    out[3] = P3(-backWidth / 2, -backY, 0);
    out[4] = P3(backWidth / 2, -backY, 0);
    out[2].y = out[3].y - heelLength;
    out[2].x = out[3].x - (heelLength / std::sin(heelTurn)) * std::cos(heelTurn);
    out[5] = P3(-out[2].x, out[2].y, 0);
    out[1].y = out[2].y - sideLength;
    out[1].x = out[2].x + (sideLength / std::sin(side)) * std::cos(side);
    out[6] = P3(-out[1].x, out[1].y, 0);
    out[0].x = 0;
    out[0].y = out[1].y - (std::fabs(out[1].x) / std::cos(front)) * std::sin(front);
    for (P3& p : out)
        p = P3(-p.x, -p.y, 0);
    return out[1].x > 0;
}

upBaseDescriptor::upBaseDescriptor()
{
    setDimensions(100, 20, 60);
}

downBaseDescriptor::downBaseDescriptor()
{
    setDimensions(100, 20, 60);
}

ParallelUpDescriptor::ParallelUpDescriptor()
{
    setAngles(25, 65, 115);
}
ABOUpDescriptor::ABOUpDescriptor()
{
    setAngles(30, 70, 120);
}
ABO2013UpDescriptor::ABO2013UpDescriptor()
{
    setDimensions(90, 11.78f, 30);
    setAngles(25, 65, 115);
}
RickettsUpDescriptor::RickettsUpDescriptor()
{
    setAngles(35, 70, 125);
}
TweedUpDescriptor::TweedUpDescriptor()
{
    setAngles(30, 65, 125);
}

ParallelDownDescriptor::ParallelDownDescriptor()
{
    setAngles(25, 65, 115);
}
ABODownDescriptor::ABODownDescriptor()
{
    setAngles(30, 65, 120);
}
ABO2013DownDescriptor::ABO2013DownDescriptor()
{
    setDimensions(90, 11.78f, 30);
    setAngles(25, 55, 115);
}
RickettsDownDescriptor::RickettsDownDescriptor()
{
    setAngles(25, 55, 125);
}
TweedDownDescriptor::TweedDownDescriptor()
{
    setAngles(30, 60, 125);
}

} // namespace ORTHOENGINE
} // namespace RIR
