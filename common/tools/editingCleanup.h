// The clean-up a scan gets before a tool edits it by hand.
#pragma once

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class applicationInterface;

// Loose pieces of at most 100 faces, duplicate, degenerate, zero-area and non-manifold elements
// removed; the arrays compacted, the flags cleared and the adjacency rebuilt; shading and render
// flags following the settings', box and normals recomputed and the normal look applied. The
// progress (when given) reads 10, 15, 20, 25, 30, 40, 45, 50, 60, 80 and 90 along the way.
void prepareMeshForEditing(RIR::MESH::EDITING::editMeshNode* node, applicationInterface* application,
                           RIR::SYSTEM::callBack* progress);
