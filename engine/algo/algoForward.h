// The classes the mesh algorithm headers name by pointer or reference only.
#pragma once

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
namespace MESH
{
class editMesh;
class meshInterface;
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR
