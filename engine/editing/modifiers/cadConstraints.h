// One-pass corrections between the elements of a sketch: each exec moves positions (or a
// line's own points, or an arc's centre) so that its relation holds with its other elements
// taken as fixed. The owner calls exec once per constraint in list order; there is no solver,
// so a later constraint may undo an earlier one.
#pragma once

#include "engine/editing/modifiers/cadSketch.h"

#include <vector>

struct cadConstraint
{
    virtual ~cadConstraint() = default;
    virtual void exec() {}
};

struct lengthConstraint : cadConstraint
{
    lengthConstraint() = default;
    explicit lengthConstraint(float value) : length(value) {}
    float length;
};

struct distanceConstraint : cadConstraint
{
    distanceConstraint() = default;
    explicit distanceConstraint(float value) : distance(value) {}
    float distance;
};

struct angleConstraint : cadConstraint
{
    angleConstraint() = default;
    explicit angleConstraint(float degrees) : angle(degrees) {}
    float angle;
};

struct coincidentConstraint : cadConstraint
{
};
struct parallelConstraint : cadConstraint
{
};
struct perpendicularConstraint : cadConstraint
{
};
struct tangentConstraint : cadConstraint
{
};

// Moves the segment's end along the segment until it has the length.
struct segmentLengthConstraint : lengthConstraint
{
    segmentLengthConstraint() = default;
    segmentLengthConstraint(cadSegment* s, float value) : lengthConstraint(value), segment(s) {}
    void exec() override;
    cadSegment* segment;
};

// Turns the first segment about its end so that its direction towards its start makes the
// angle (degrees, counter-clockwise about +Z) with the second; with a guide the start slides
// along the guide instead of keeping the length.
struct segmentSegmentAngleConstraint : angleConstraint
{
    segmentSegmentAngleConstraint() = default;
    segmentSegmentAngleConstraint(cadSegment* a, cadSegment* b, float degrees)
        : angleConstraint(degrees), first(a), second(b), guide(nullptr)
    {
    }
    segmentSegmentAngleConstraint(cadSegment* a, cadSegment* b, cadSegment* g, float degrees)
        : angleConstraint(degrees), first(a), second(b), guide(g)
    {
    }
    void exec() override;
    cadSegment* first;
    cadSegment* second;
    cadSegment* guide;
};

// Translates the second segment across the first one's line until its start is at the distance.
struct segmentSegmentDistanceConstraint : distanceConstraint
{
    segmentSegmentDistanceConstraint() = default;
    segmentSegmentDistanceConstraint(cadSegment* a, cadSegment* b, float value)
        : distanceConstraint(value), first(a), second(b)
    {
    }
    void exec() override;
    cadSegment* first;
    cadSegment* second;
};

// Moves the point away from (or towards) its nearest point on the line's segment.
struct pointSketchLineDistanceConstraint : distanceConstraint
{
    pointSketchLineDistanceConstraint() = default;
    pointSketchLineDistanceConstraint(cadPoint* p, cadSketchLine* l, float value)
        : distanceConstraint(value), point(p), line(l)
    {
    }
    void exec() override;
    cadPoint* point;
    cadSketchLine* line;
};

// Places the mirror at the source reflected across the line's segment.
struct pointSketchLineSymmetricConstraint : cadConstraint
{
    pointSketchLineSymmetricConstraint() = default;
    pointSketchLineSymmetricConstraint(cadPoint* s, cadPoint* m, cadSketchLine* l) : line(l), source(s), mirror(m) {}
    void exec() override;
    cadSketchLine* line;
    cadPoint* source;
    cadPoint* mirror;
};

// Puts the point on the line: along the first sliding segment that shares it, else by
// projection.
struct pointSketchLineCoincidentConstraint : coincidentConstraint
{
    pointSketchLineCoincidentConstraint() = default;
    pointSketchLineCoincidentConstraint(cadPoint* p, cadSketchLine* l) : point(p), line(l) {}
    void exec() override;
    // The container's segments, in order, that start or end at the point's position.
    void findSharingSegments(const cadRep& rep, const cadPoint& p, std::vector<cadSegment*>& out) const;
    cadPoint* point;
    cadSketchLine* line;
};

// Turns the segment about its start parallel to the line, keeping its projected length.
struct parallelSegmentSketchLineConstraint : parallelConstraint
{
    parallelSegmentSketchLineConstraint() = default;
    parallelSegmentSketchLineConstraint(cadSegment* s, cadSketchLine* l) : segment(s), line(l) {}
    void exec() override;
    cadSegment* segment;
    cadSketchLine* line;
};

// Recomputes the arc's centre and radius so that it meets the first segment's normal through
// its start and the second's normal through its end; the ends do not move.
struct tangentArcSegmentSegmentConstraint : tangentConstraint
{
    tangentArcSegmentSegmentConstraint() = default;
    tangentArcSegmentSegmentConstraint(cadArc* a, cadSegment* f, cadSegment* s) : arc(a), first(f), second(s) {}
    void exec() override;
    cadArc* arc;
    cadSegment* first;
    cadSegment* second;
};
