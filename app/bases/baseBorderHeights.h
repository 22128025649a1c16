// The heights of a mesh's open border evened out without moving the border in plan.
#pragma once

#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace ORTHOENGINE
{

// target becomes a copy of source in which every end of an open-border edge has the z one pass of
// smoothMarkedVertices gave it, keeping its x and y; every other vertex keeps its position. A mesh
// without an open border gives a plain copy. Either node null, or both the same node, does nothing.
void smoothBorderHeights(const MESH::EDITING::editMeshNode* source, MESH::EDITING::editMeshNode* target);

} // namespace ORTHOENGINE
} // namespace RIR
