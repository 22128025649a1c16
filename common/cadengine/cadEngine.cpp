#include "common/cadengine/cadEngine.h"

#include "common/cadengine/interproximalReduction.h"

namespace RIR
{
namespace CADENGINE
{

bool cadEngine::computeIPR(const MESH::EDITING::editMeshNode& tooth, const MATH::plane3<float>& plane,
                           MESH::EDITING::editMeshNode& out, const std::string& debugFolder)
{
    return makeIPR(tooth, plane, out, false, debugFolder);
}

} // namespace CADENGINE
} // namespace RIR
