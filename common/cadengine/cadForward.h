// The mesh classes the CAD engine's headers name.
#pragma once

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
struct polylineDescriptor;
}
} // namespace EDITING
} // namespace MESH
} // namespace RIR
