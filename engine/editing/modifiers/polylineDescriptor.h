// A polyline drawn on mesh surfaces: its control points in polyline order, each attached to a face
// of one of the meshes the polyline is drawn on. Whether the polyline is closed is not stored:
// every operation to which it matters takes a closed flag from its caller.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

struct polylineDescriptor
{
    struct polylineControlPoint
    {
        // The face of a point attached to no face.
        static constexpr unsigned NO_FACE = 0xFFFFFFFFu;

        polylineControlPoint() = default;
        polylineControlPoint(const MATH::point3<float>& p, unsigned f, unsigned mesh)
            : position(p), face(f), meshIndex(mesh)
        {
        }
        virtual ~polylineControlPoint() = default;
        polylineControlPoint(const polylineControlPoint&) = default;
        polylineControlPoint& operator=(const polylineControlPoint&) = default;

        // The point on the surface.
        MATH::point3<float> position{0, 0, 0};
        // The face of the mesh that holds the point.
        unsigned face = NO_FACE;
        // Which of the polyline's meshes the face belongs to.
        unsigned meshIndex = 0;
    };

    polylineDescriptor() = default;
    virtual ~polylineDescriptor() = default;
    polylineDescriptor(const polylineDescriptor&) = default;
    polylineDescriptor& operator=(const polylineDescriptor&) = default;

    // In polyline order.
    std::vector<polylineControlPoint> controlPoints;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
