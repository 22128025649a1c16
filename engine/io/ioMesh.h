// Entry points of the engine's render-mesh file format, which has no reader yet.
#pragma once

#include <string>

namespace RIR
{
namespace MESH
{
class mesh;
}

namespace IO
{

// Each member only tells whether its source can be read and is not empty; the
// render mesh is never touched.
class ioMesh
{
public:
    static bool loadRIRMeshFromFile(const std::string& path, RIR::MESH::mesh* target);
    static bool loadRIRMeshFromMemory(void*& data, unsigned long size, RIR::MESH::mesh* target);
    static bool loadRIRMeshFromZipFile(const std::string& archivePath, const std::string& entryName,
                                       RIR::MESH::mesh* target);
};

} // namespace IO
} // namespace RIR
