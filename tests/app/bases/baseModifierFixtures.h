// The smallest scenes the base modifiers act in: a four-wall box whose walls run in order round the
// y axis with a cap as its last face, a border with one point per wall, and rays straight at a point.
#pragma once

#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/ray3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"

#include <vector>

namespace roveze_test
{

using P3 = RIR::MATH::point3<float>;

// Walls 0 (z = +10), 1 (x = +10), 2 (z = -10), 3 (x = -10), each 20 x 20 about the origin, then the
// bottom cap at y = -10.
inline void addFourWallBox(RIR::MESH::EDITING::editMeshNode& box)
{
    const float s = 10;
    const P3 corners[8] = {P3(-s, -s, s), P3(s, -s, s),   P3(s, -s, -s), P3(-s, -s, -s),
                           P3(-s, s, s),  P3(s, s, s),    P3(s, s, -s),  P3(-s, s, -s)};
    for (const P3& c : corners)
        box.addVertex(c);
    box.addQuadFace(0, 1, 5, 4);
    box.addQuadFace(1, 2, 6, 5);
    box.addQuadFace(2, 3, 7, 6);
    box.addQuadFace(3, 0, 4, 7);
    box.addQuadFace(3, 2, 1, 0);
}

// One point per wall at height y, in the middle of the wall, in wall order.
inline void setOnePointPerWall(RIR::MESH::EDITING::MODIFIER::polylineDescriptor& border,
                               RIR::MESH::EDITING::editMeshNode& box, float y)
{
    border.clear();
    border.meshes = {&box};
    const P3 points[4] = {P3(0, y, 10), P3(10, y, 0), P3(0, y, -10), P3(-10, y, 0)};
    for (unsigned wall = 0; wall < 4; ++wall)
        border.controlPoints.emplace_back(points[wall], wall, 0u);
}

// A ray from far along +axis straight back at the point.
inline RIR::MATH::ray3<float> rayAt(const P3& point, const P3& axis)
{
    return RIR::MATH::ray3<float>(point + axis * 100.0f, axis * -1.0f);
}

inline std::vector<P3> borderPositions(const RIR::MESH::EDITING::MODIFIER::polylineDescriptor& d)
{
    std::vector<P3> out;
    for (const auto& cp : d.controlPoints)
        out.push_back(cp.position);
    return out;
}

// An arrow's shapes are built when it is first drawn; a test that presses it without drawing builds them.
inline void shapeArrowsAsDrawn(RIR::MESH::EDITING::MANIPULATOR::arrowManipulator& a)
{
    for (auto* shape : a.arrows)
        shape->updateGeom();
}

// Counts the change notifications of one field while it lives.
template <class T> struct baseFieldWatch
{
    explicit baseFieldWatch(RIR::SYSTEM::field<T>& f) : watched(f), told(RIR::SYSTEM::makeSharedDelegate<&baseFieldWatch::tell>(this))
    {
        watched.registerEventOnChangeValue(told);
    }
    ~baseFieldWatch() { watched.removeEventOnChangeValue(told); }
    baseFieldWatch(const baseFieldWatch&) = delete;
    baseFieldWatch& operator=(const baseFieldWatch&) = delete;
    void tell() { ++count; }

    RIR::SYSTEM::field<T>& watched;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> told;
    int count = 0;
};

} // namespace roveze_test
