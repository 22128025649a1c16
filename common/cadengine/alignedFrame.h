// The frame in which operations along a direction build: the mesh turned about the centre of
// its bounding box so that the direction becomes +Y, and turned back afterwards.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"
#include "engine/math/quaternion.h"

namespace RIR
{
namespace CADENGINE
{

struct alignedFrame
{
    MATH::quaternion<float> toFrame; // the direction onto +Y
    MATH::quaternion<float> back;    // +Y onto the direction
    MATH::point3<float> centre;

    MATH::point3<float> into(const MATH::point3<float>& p) const { return toFrame.rotate(p - centre); }
    MATH::point3<float> out(const MATH::point3<float>& p) const { return back.rotate(p) + centre; }
};

// Components below the float epsilon in size become 0, then the direction is normalised; a
// direction with nothing left is taken as +Y.
MATH::point3<float> cleanDirection(const MATH::point3<float>& direction);

// The frame of the cleaned direction about the centre of node's bounding box.
alignedFrame makeAlignedFrame(const MATH::point3<float>& direction, MESH::EDITING::editMeshNode& node);

void moveIntoFrame(MESH::editMesh& mesh, const alignedFrame& frame);
void moveOutOfFrame(MESH::editMesh& mesh, const alignedFrame& frame);

} // namespace CADENGINE
} // namespace RIR
