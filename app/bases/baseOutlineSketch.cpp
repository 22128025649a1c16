#include "app/bases/baseDescriptor.h"
#include "app/bases/virtualBaseModel.h"

#include "engine/editing/modifiers/cadConstraints.h"

#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

namespace
{

// Appends the axis lines, the seven corners as positions and points, the seven edges and the two
// cross segments (1, 6) and (2, 5); element indices count from the positions already there.
void appendCorners(cadRep& sketch, const std::vector<P3>& corners)
{
    const unsigned base = unsigned(sketch.positions.size());
    for (float sign : {0.0f, 1.0f})
    {
        auto* axis = new cadSketchLine(&sketch);
        axis->V0 = P3(-1000 * (1 - sign), -1000 * sign, 0);
        axis->V1 = P3(1000 * (1 - sign), 1000 * sign, 0);
        sketch.sketchLines.push_back(axis);
    }
    const std::size_t firstSegment = sketch.segments.size();
    for (unsigned k = 0; k < 7; ++k)
    {
        sketch.positions.push_back(new P3(corners[k]));
        sketch.points.push_back(new cadPoint(base + k, &sketch));
        sketch.segments.push_back(new cadSegment(base + k, base + (k + 1) % 7, &sketch));
    }
    sketch.segments.push_back(new cadSegment(base + 1, base + 6, &sketch));
    sketch.segments.push_back(new cadSegment(base + 2, base + 5, &sketch));
    sketch.segments[firstSegment]->flag = true;
}

virtualBaseModel* appendPointedOutline(cadRep& sketch, unsigned base)
{
    auto* outline = new virtualBaseModel(&sketch);
    for (unsigned k = 0; k < 7; ++k)
        outline->indices.push_back(base + k);
    sketch.polygons.push_back(outline);
    return outline;
}

void runConstraints(cadRep& sketch)
{
    for (cadConstraint* constraint : sketch.constraints)
        constraint->exec();
}

// Parallel front edges leave the tangent arc without a centre; the front is then the straight
// line from corner 1 to corner 6, sampled evenly.
bool frontEdgesParallel(const cadSegment& toCorner1, const cadSegment& fromCorner6)
{
    const P3 a = toCorner1.getDir(), b = fromCorner6.getDir();
    return std::fabs(a.x * b.y - a.y * b.x) <= 1e-6f * a.length() * b.length();
}

void sampleFront(const cadArc& arc, bool straight, unsigned count, std::vector<P3>& out)
{
    if (!straight)
    {
        arc.getPoints(count, out);
        return;
    }
    out.clear();
    const P3 from = arc.getPos0(), to = arc.getPos1();
    for (unsigned k = 1; k <= count; ++k)
        out.push_back(from + (to - from) * (float(k) / float(count + 1)));
}

void appendPrism(const cadRep& sketch, const P3& offset, std::vector<P3>& points,
                 std::vector<std::vector<unsigned>>& faces)
{
    const cadPolygon& outline = *sketch.polygons.back();
    extrudeOutline(outline, points, faces, std::vector<P3>(outline.indices.size(), offset), 1, 0);
}

} // namespace

int baseDescriptor::buildUpperSketch(cadRep& sketch) const
{
    std::vector<P3> corners;
    const bool valid = computeProfile(corners);
    const unsigned base = unsigned(sketch.positions.size());
    sketch.sketchLines.reserve(sketch.sketchLines.size() + 2);
    sketch.positions.reserve(base + 7);
    sketch.points.reserve(sketch.points.size() + 7);
    sketch.segments.reserve(sketch.segments.size() + 9);
    appendCorners(sketch, corners);
    sketch.constraints.reserve(sketch.constraints.size() + 18);
    appendPointedOutline(sketch, base);
    runConstraints(sketch);
    return valid ? 1 : 0;
}

int baseDescriptor::buildLowerSketch(cadRep& sketch, unsigned arcPoints) const
{
    std::vector<P3> corners;
    const bool valid = computeProfile(corners);
    const unsigned base = unsigned(sketch.positions.size());
    const std::size_t firstSegment = sketch.segments.size();
    appendCorners(sketch, corners);
    auto* arc = new cadArc(&sketch);
    arc->index0 = base + 1;
    arc->index1 = base + 6;
    sketch.arcs.push_back(arc);
    const cadSegment& toCorner1 = *sketch.segments[firstSegment];
    const cadSegment& fromCorner6 = *sketch.segments[firstSegment + 6];
    sketch.constraints.push_back(new tangentArcSegmentSegmentConstraint(arc, sketch.segments[firstSegment],
                                                                        sketch.segments[firstSegment + 6]));
    appendPointedOutline(sketch, base);
    auto* rounded = new virtualBaseModel(&sketch);
    sketch.polygons.push_back(rounded);
    runConstraints(sketch);

    std::vector<P3> front;
    sampleFront(*arc, frontEdgesParallel(toCorner1, fromCorner6), arcPoints, front);
    const unsigned firstArcPoint = unsigned(sketch.positions.size());
    for (const P3& p : front)
    {
        sketch.points.push_back(new cadPoint(unsigned(sketch.positions.size()), &sketch));
        sketch.positions.push_back(new P3(p));
    }
    rounded->indices.reserve(front.size() + 6);
    for (unsigned k = unsigned(front.size()); k > 0; --k)
        rounded->indices.push_back(firstArcPoint + k - 1);
    for (unsigned k = 1; k < 7; ++k)
        rounded->indices.push_back(base + k);
    return valid ? 1 : 0;
}

int baseDescriptor::buildUpperOutlineSolid(cadRep& sketch, std::vector<P3>& points,
                                           std::vector<std::vector<unsigned>>& faces) const
{
    const int valid = buildUpperSketch(sketch);
    appendPrism(sketch, P3(0, 0, -200), points, faces);
    return valid;
}

int baseDescriptor::buildLowerOutlineSolid(cadRep& sketch, std::vector<P3>& points,
                                           std::vector<std::vector<unsigned>>& faces,
                                           unsigned arcPoints) const
{
    const int valid = buildLowerSketch(sketch, arcPoints);
    appendPrism(sketch, P3(0, 0, 200), points, faces);
    return valid;
}

void extrudeOutline(const cadPolygon& outline, std::vector<P3>& points,
                    std::vector<std::vector<unsigned>>& faces, const std::vector<P3>& offsets, unsigned steps,
                    float yShift)
{
    const std::size_t n = outline.indices.size();
    if (offsets.size() != n)
        return;
    points.clear();
    points.reserve((steps + 1) * n);
    const P3 shift(0, yShift, 0);
    for (unsigned index : outline.indices)
        points.push_back(*outline.rep->positions[index] + shift);
    std::vector<P3> increment, running;
    for (const P3& offset : offsets)
        increment.push_back(
            steps > 0 ? P3(offset.x / float(steps), offset.y / float(steps), offset.z / float(steps))
                      : P3(0, 0, 0));
    running = increment;
    faces.reserve(faces.size() + n * steps + 1);
    for (unsigned t = 0; t < steps; ++t)
    {
        const unsigned base = unsigned(t * n);
        for (std::size_t i = 0; i < n; ++i)
        {
            points.push_back(points[i] + running[i]);
            running[i] += increment[i];
        }
        for (unsigned i = 0; i < n; ++i)
        {
            const unsigned next = unsigned((i + 1) % n);
            faces.push_back({base + i, base + next, base + unsigned(n) + next, base + unsigned(n) + i});
        }
    }
    std::vector<unsigned> cap;
    for (std::size_t i = n; i > 0; --i)
        cap.push_back(unsigned(i - 1));
    faces.push_back(cap);
}

} // namespace ORTHOENGINE
} // namespace RIR
