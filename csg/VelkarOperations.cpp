// The four boolean operations: the kit's operation on the two meshes into out's mesh; the intersection
// also serves the engine's solid-intersection test.
#include "csg/Velkar.h"

#include "csg/carveDriver.h"
#include "engine/algo/solidIntersection.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{
bool intersectForSolidTest(const editMeshNode& a, const editMeshNode& b, editMeshNode& out)
{
    return carveLib::intersectNear(a, b, out) != carveLib::intersectionPath::failed;
}
} // namespace

bool Velkar::or_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return carveLib::combine(carve::csg::CSG::UNION, a, b, out);
}

bool Velkar::and_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return carveLib::combine(carve::csg::CSG::INTERSECTION, a, b, out);
}

bool Velkar::diff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return carveLib::combine(carve::csg::CSG::A_MINUS_B, a, b, out);
}

bool Velkar::symmetricDiff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return carveLib::combine(carve::csg::CSG::SYMMETRIC_DIFFERENCE, a, b, out);
}

void Velkar::installSolidIntersectionBoolean()
{
    ALGO::MEASUREMENT::solidIntersection::setBooleanOperation(intersectForSolidTest);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
