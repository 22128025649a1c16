// The operands of an intersection reduced to the faces that can meet the other operand: along one
// axis each operand keeps the faces that reach into the slab of the other's box, and each border loop
// of the kept faces is closed by a wall down to a plane beyond every kept vertex and a flat floor
// there. All of a cap lies beyond the other's box, so the intersection of the cropped operands is the
// intersection of the operands themselves.
#pragma once

#include "kits/carve/carve.h"

namespace carve
{
namespace csg
{

struct intersectionCrop
{
    input::PolyhedronData first, second;
    // An operand that loses no face is not copied: its cropped record stays empty.
    bool firstWhole = false, secondWhole = false;
};

// False, with crop unspecified, when no sound crop exists or it would not pay: an operand with a
// face of more than three corners or a malformed record, an operand that is not closed (every edge
// used once in each direction), boxes apart along the chosen axis, no kept face, a floor whose
// shadow crosses itself. What the crop cannot see (caps that cross the kept faces) the kit's checks
// of the cropped operands refuse.
bool cropForIntersection(const input::PolyhedronData& a, const input::PolyhedronData& b, intersectionCrop& crop);

} // namespace csg
} // namespace carve
