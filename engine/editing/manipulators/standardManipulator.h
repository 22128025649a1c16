// The transform gizmo as a move-and-turn tool of constant size: red, green and blue axis arrows and rings
// with grey discs, without the box, its corner and scale handles and the centre sphere.
#pragma once

#include "engine/editing/manipulators/globalManipulator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

// The stored sizes and disc colour take effect at the next change of the box (reset, setState, a
// transform or a scaling step). Hidden handles keep their visible and pickable flags.
class standardManipulator : public globalManipulator
{
public:
    standardManipulator();
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
