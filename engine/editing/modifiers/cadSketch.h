// A small parametric sketch in the XY plane: the container cadRep owns a list of positions and
// the elements that refer to them by index (points, segments, arcs, construction lines,
// polygons) plus the constraints applied to them, so moving a position moves every element
// that uses it.
#pragma once

#include "engine/math/point3.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct cadRep;
struct cadConstraint;

// v divided by its length, or the zero vector when the length is not above 0.
inline RIR::MATH::point3<float> cadUnit(const RIR::MATH::point3<float>& v)
{
    const float length = v.length();
    return length > 0 ? RIR::MATH::point3<float>(v.x / length, v.y / length, v.z / length)
                      : RIR::MATH::point3<float>(0, 0, 0);
}

struct cadElement
{
    cadElement() = default;
    explicit cadElement(cadRep* container) : rep(container) {}
    virtual ~cadElement() = default;
    cadElement(const cadElement&) = default;
    cadElement& operator=(const cadElement&) = default;

    // The container whose positions the element indexes (not owned).
    cadRep* rep = nullptr;
    bool flag = false;
};

struct cadPoint : cadElement
{
    cadPoint() = default;
    cadPoint(unsigned position, cadRep* container) : cadElement(container), index(position) {}

    RIR::MATH::point3<float>& getPos() const;
    void setPos(const RIR::MATH::point3<float>& p) const { getPos() = p; }

    unsigned index = 0;
};

struct cadSegment : cadElement
{
    cadSegment() = default;
    cadSegment(unsigned start, unsigned end, cadRep* container) : cadElement(container), index0(start), index1(end) {}

    RIR::MATH::point3<float>& getPos0() const;
    RIR::MATH::point3<float>& getPos1() const;
    void setPos0(const RIR::MATH::point3<float>& p) const { getPos0() = p; }
    void setPos1(const RIR::MATH::point3<float>& p) const { getPos1() = p; }
    // getPos1 - getPos0, not normalised.
    RIR::MATH::point3<float> getDir() const { return getPos1() - getPos0(); }

    unsigned index0 = 0, index1 = 0;
    // A point held on a sketch line by a coincident constraint slides along this segment.
    bool slide = false;
};

struct cadArc : cadElement
{
    cadArc() = default;
    explicit cadArc(cadRep* container) : cadElement(container) {}

    RIR::MATH::point3<float>& getPos0() const;
    RIR::MATH::point3<float>& getPos1() const;
    // count interior points: the start direction turned counter-clockwise about +Z in count + 1
    // equal steps of the unsigned angle between start and end; the ends are not included.
    void getPoints(unsigned count, std::vector<RIR::MATH::point3<float>>& out) const;

    unsigned index0 = 0, index1 = 0;
    RIR::MATH::point3<float> center{0, 0, 0};
    float radius = 0;
};

// A construction line through two points of its own.
struct cadSketchLine : cadElement
{
    cadSketchLine() = default;
    explicit cadSketchLine(cadRep* container) : cadElement(container) {}

    const RIR::MATH::point3<float>& getV0() const { return V0; }
    const RIR::MATH::point3<float>& getV1() const { return V1; }
    const RIR::MATH::point3<float>& getPos0() const { return V0; }
    const RIR::MATH::point3<float>& getPos1() const { return V1; }
    RIR::MATH::point3<float> getDir() const { return V1 - V0; }

    RIR::MATH::point3<float> V0{0, 0, 0}, V1{0, 0, 0};
};

struct cadCircle : cadElement
{
    cadCircle() = default;
    explicit cadCircle(cadRep* container) : cadElement(container) {}
    std::uint32_t values[4] = {0, 0, 0, 0};
};

struct cadPlane : cadElement
{
    cadPlane() = default;
    explicit cadPlane(cadRep* container) : cadElement(container) {}
    std::uint32_t values[4] = {0, 0, 0, 0};
};

// A closed polygon over positions of the container.
struct cadPolygon : cadElement
{
    cadPolygon() = default;
    explicit cadPolygon(cadRep* container) : cadElement(container) {}

    // The corners in order as an OBJ prism: the corners, the corners raised by 100 along +Z, the
    // side faces and one cap over the lower ring. The path form saves safely and returns false
    // when the file could not be written.
    virtual bool saveObj(const char* path) const;
    virtual bool saveObj(std::ostream& out) const;
    // The corners, each moved by distance along the bisector of its two sides (inwards at a
    // convex corner).
    void inset(float distance, std::vector<RIR::MATH::point3<float>>& out) const;

    std::vector<unsigned> indices;
};

// A plain record listed by the container; the sketch itself never reads one.
struct cadRecord
{
    std::uint32_t values[4] = {0, 0, 0, 0};
};

// Owns every listed object and deletes them all on destruction; whoever adds an entry
// allocates it and hands it over. Not copyable, since a copy would delete the objects twice.
struct cadRep
{
    cadRep() = default;
    virtual ~cadRep();
    cadRep(const cadRep&) = delete;
    cadRep& operator=(const cadRep&) = delete;

    std::vector<RIR::MATH::point3<float>*> positions;
    std::vector<cadRecord*> extraRecords;
    std::vector<cadPoint*> points;
    std::vector<cadSegment*> segments;
    std::vector<cadElement*> extraElements;
    std::vector<cadSketchLine*> sketchLines;
    std::vector<cadArc*> arcs;
    // Applied once each, in this order.
    std::vector<cadConstraint*> constraints;
    std::vector<cadPolygon*> polygons;
};
