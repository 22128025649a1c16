// Undercut removal: a regular grid laid over a model on the side a direction points to, every grid
// vertex dropped against the direction onto the first surface it meets, the vertices that miss
// lowered to the model's lowest level as a one-cell skirt. The node forms live with the other node
// forms of the algorithms (engine/meshnode/editMeshNodeAlgorithms.cpp).
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// Forwards to REMESHING::projectGridOnMesh. The output node must be empty.
void computeUndercutRemoval(const EDITING::editMeshNode& model, const MATH::point3<float>& direction, float step,
                            EDITING::editMeshNode& output, SYSTEM::callBack* progress);

namespace REMESHING
{

// The grid's layout for a model box: side s (a power-of-two multiple of the step, at least 2 times
// it, or the step itself when that covers the box), half side A and the number of quad refinements
// (at most 11), and the height the grid starts at, above the model.
struct undercutGridLayout
{
    double side = 0.0;
    float halfSide = 0.0f;
    unsigned refinements = 0;
    float top = 0.0f;
};

// False for a step that is not a positive finite number or a box that is empty or not finite.
bool undercutGridSizing(const MATH::axisAlignedBox3<float>& box, float step, undercutGridLayout& layout);

// Turns a copy of the model so that the direction is +Y, runs projectGridOnMeshDirY, turns the grid
// back. False, output untouched, for a zero or non-finite direction or a step that is not positive
// and finite; true otherwise (a model without faces leaves the output empty).
bool projectGridOnMesh(const EDITING::editMeshNode& model, const MATH::point3<float>& direction, float step,
                       EDITING::editMeshNode& output, SYSTEM::callBack* progress);
// The grid over a copy whose direction already is +Y; the copy itself is not changed.
void projectGridOnMeshDirY(const EDITING::editMeshNode& copy, float step, EDITING::editMeshNode& output,
                           SYSTEM::callBack* progress);
// The editable-mesh work of projectGridOnMeshDirY: target (its edges and trees are rebuilt) is the
// model, box its reference box; output receives the grid.
void projectGridOnEditMesh(editMesh& target, const MATH::axisAlignedBox3<float>& box, float step, editMesh& output,
                           SYSTEM::callBack* progress);

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
