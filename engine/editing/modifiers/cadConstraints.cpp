#include "engine/editing/modifiers/cadConstraints.h"

#include "engine/geometry/intersection.h"

#include <algorithm>
#include <cmath>

using P3 = RIR::MATH::point3<float>;

namespace
{
constexpr float DEGREES_PER_RADIAN = 57.2957763671875f;

// p moved by the unit of direction times amount; nothing moves for a zero direction.
void moveAlong(P3& p, const P3& direction, float amount)
{
    p += cadUnit(direction) * amount;
}
} // namespace

void segmentLengthConstraint::exec()
{
    const float e = length - segment->getDir().length();
    if (e != 0)
        moveAlong(segment->getPos1(), segment->getDir(), e);
}

void segmentSegmentDistanceConstraint::exec()
{
    const P3& a0 = first->getPos0();
    const P3 u = cadUnit(first->getPos1() - a0);
    const P3 w = second->getPos0() - (a0 + u * (second->getPos0() - a0).dot(u));
    const float e = distance - w.length();
    if (e == 0)
        return;
    const P3 shift = cadUnit(w) * e;
    second->getPos0() += shift;
    if (second->index1 != second->index0)
        second->getPos1() += shift;
}

void pointSketchLineDistanceConstraint::exec()
{
    P3& p = point->getPos();
    const P3 f = RIR::MATH::intersection<float>::closestPoint3OnLine3(line->V0, line->V1, p);
    const float e = distance - (p - f).length();
    if (e != 0)
        moveAlong(p, p - f, e);
}

void pointSketchLineSymmetricConstraint::exec()
{
    const P3 s = source->getPos();
    const P3 f = RIR::MATH::intersection<float>::closestPoint3OnLine3(line->V0, line->V1, s);
    mirror->setPos(f * 2.0f - s);
}

void pointSketchLineCoincidentConstraint::findSharingSegments(const cadRep& rep, const cadPoint& p,
                                                              std::vector<cadSegment*>& out) const
{
    out.clear();
    for (cadSegment* s : rep.segments)
        if (s->index0 == p.index || s->index1 == p.index)
            out.push_back(s);
}

void pointSketchLineCoincidentConstraint::exec()
{
    P3& p = point->getPos();
    std::vector<cadSegment*> sharing;
    findSharingSegments(*point->rep, *point, sharing);
    const auto sliding = std::find_if(sharing.begin(), sharing.end(), [](const cadSegment* s) { return s->slide; });
    if (sliding != sharing.end())
    {
        P3 crossing;
        if (RIR::MATH::ray3Ray3Intersection<float>((*sliding)->getPos1(), (*sliding)->getDir(), line->V0,
                                                   line->getDir(), crossing))
            p = crossing;
        return;
    }
    const P3 u = cadUnit(line->getDir());
    p = line->V0 + u * (p - line->V0).dot(u);
}

void parallelSegmentSketchLineConstraint::exec()
{
    const P3 u = cadUnit(line->getDir());
    const float t = u.dot(segment->getDir());
    segment->setPos1(segment->getPos0() + u * t);
}

void segmentSegmentAngleConstraint::exec()
{
    const P3& a1 = first->getPos1();
    const float l = first->getDir().length();
    const P3 a = cadUnit(first->getPos0() - a1), b = cadUnit(second->getDir());
    // Rounding may carry the cosine of unit vectors past 1; that is an angle of 0, not a NaN.
    const float current = std::acos(std::clamp(a.dot(b), -1.0f, 1.0f)) * DEGREES_PER_RADIAN;
    const float e = current - angle;
    if (std::fabs(e) <= 0.0001f)
        return;
    const float r = e / DEGREES_PER_RADIAN, c = std::cos(r), s = std::sin(r);
    const P3 n = P3(c * a.x - s * a.y, s * a.x + c * a.y, 0) * l;
    if (guide == nullptr)
    {
        first->setPos0(a1 + n);
        return;
    }
    P3 crossing;
    if (RIR::MATH::ray3Ray3Intersection<float>(guide->getPos0(), cadUnit(guide->getDir()), a1, cadUnit(n) * -1.0f,
                                               crossing))
        first->setPos0(crossing);
}

namespace
{
// The in-plane normal (-v.y, v.x) of v, of unit length in x and y, or zero.
P3 planeNormal(const P3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0 ? P3(-v.y / length, v.x / length, 0) : P3(0, 0, 0);
}
} // namespace

void tangentArcSegmentSegmentConstraint::exec()
{
    const P3 p0 = arc->getPos0(), p1 = arc->getPos1();
    const P3 &a0 = first->getPos0(), &b0 = second->getPos0(), &b1 = second->getPos1();
    const P3 d = cadUnit(second->getDir());
    const float o = (p0 - b1).dot(b0 - b1);
    const P3 f = cadUnit(first->getDir());
    const float g = (p1 - a0).dot(first->getDir());
    const P3 directions[2][2] = {{cadUnit(b1 - d * o - p0), cadUnit(a0 + f * g - p1)},
                                 {planeNormal(f), planeNormal(d) * -1.0f}};
    for (const auto& step : directions)
    {
        P3 crossing;
        if (RIR::MATH::ray3Ray3Intersection<float>(p0, step[0], p1, step[1], crossing))
            arc->center = crossing;
        arc->radius = (p0 - arc->center).length();
    }
}
