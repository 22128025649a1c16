// The four boolean operations: each evaluates "left.em <operator> right.em" into out's mesh; the
// intersection also serves the engine's solid-intersection test.
#include "csg/Velkar.h"

#include "csg/carveDriver.h"
#include "engine/algo/solidIntersection.h"
#include "engine/meshnode/editMeshNode.h"

#include <sstream>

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
bool evaluate(const char* op, const editMeshNode& a, const editMeshNode& b, editMeshNode& out)
{
    std::ostringstream expression;
    expression << "left.em" << op << "right.em";
    std::ostringstream discarded;
    return carveLib::runExpression({"--em", expression.str()}, a, b, out, discarded);
}

bool intersectForSolidTest(const editMeshNode& a, const editMeshNode& b, editMeshNode& out)
{
    return Velkar().and_(a, b, out);
}
} // namespace

bool Velkar::or_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return evaluate(" | ", a, b, out);
}

bool Velkar::and_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return evaluate(" & ", a, b, out);
}

bool Velkar::diff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return evaluate(" A_MINUS_B ", a, b, out);
}

bool Velkar::symmetricDiff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const
{
    return evaluate(" SYMMETRIC_DIFFERENCE ", a, b, out);
}

void Velkar::installSolidIntersectionBoolean()
{
    ALGO::MEASUREMENT::solidIntersection::setBooleanOperation(intersectForSolidTest);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
