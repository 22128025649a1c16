// The expression driver of the boolean library and the conversions between editable meshes and
// the kit's polyhedra.
#pragma once

#include "kits/carve/carve.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
class editMesh;
namespace EDITING
{
class editMeshNode;
namespace MODIFIER
{
namespace carveLib
{

// Evaluates one expression over left's and right's meshes ("left.em", "right.em"); the result goes
// to out's mesh (--em) or as a file to output. False, with nothing written, when the options stop
// (a bad option, "--help" with its listing on standard output, arguments after "--file"), the
// expression does not parse or the kit fails; each but "--help" leaves a line on the error stream.
bool runExpression(const std::vector<std::string>& arguments, const editMeshNode& left, const editMeshNode& right,
                   editMeshNode& out, std::ostream& output);
// The kit's op of left's and right's meshes as they are (no transform, no hook), appended to out's
// mesh: what runExpression gives for "--em" and "left.em <op> right.em", without the polyhedra between.
// False, with the same line on the error stream and out unchanged, when the kit fails.
bool combine(carve::csg::CSG::OP op, const editMeshNode& left, const editMeshNode& right, editMeshNode& out);
enum class intersectionPath
{
    failed,
    whole,
    cropped
};
// combine's intersection, each mesh first cropped to the faces that can meet the other when a sound
// crop exists (CSG::intersectNear): the same solid, and failed exactly where combine fails, but for a
// fault of a mesh outside the other's slab, which the crop leaves out.
intersectionPath intersectNear(const editMeshNode& left, const editMeshNode& right, editMeshNode& out);
// The mesh as the kit's record: vertex k of the record is vertex k of the mesh (deleted slots
// included), deleted faces are left out.
void editMeshToRecord(const editMesh& mesh, const carve::math::Matrix& transform, carve::input::PolyhedronData& data);
// Null for a null mesh; vertex k of the polyhedron is vertex k of the mesh (deleted slots included),
// deleted faces are left out. Throws carve::exception when a face cannot enter the polyhedron.
carve::poly::Polyhedron* editMeshToPolyhedron(const editMesh* mesh, const carve::math::Matrix& transform);
// Appends p to mesh; false when either is null.
bool polyhedronToEditMesh(editMesh* mesh, const carve::poly::Polyhedron* p);

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
