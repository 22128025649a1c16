// The CAD engine's object: stateless operations on meshes the caller owns.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/geometry/plane3.h"

#include <string>

namespace RIR
{
namespace CADENGINE
{

class cadEngine
{
public:
    // The reduced copy of tooth against the blade plane (makeIPR without plane estimation).
    static bool computeIPR(const MESH::EDITING::editMeshNode& tooth, const MATH::plane3<float>& plane,
                           MESH::EDITING::editMeshNode& out, const std::string& debugFolder);
};

} // namespace CADENGINE
} // namespace RIR
