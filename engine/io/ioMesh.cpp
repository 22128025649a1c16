#include "engine/io/ioMesh.h"

#include "engine/io/ioFile.h"

#include <cstdlib>

namespace RIR
{
namespace IO
{

namespace
{

// Frees what a reader handed out; true when it read a non-empty block.
bool isReadable(bool read, void* data, unsigned long size)
{
    const bool readable = read && data && size != 0;
    if (read)
        std::free(data);
    return readable;
}

} // namespace

bool ioMesh::loadRIRMeshFromFile(const std::string& path, RIR::MESH::mesh*)
{
    void* data = nullptr;
    unsigned long size = 0;
    const bool read = ioFile::readFromFile(path, data, size, true);
    return isReadable(read, data, size);
}

bool ioMesh::loadRIRMeshFromMemory(void*& data, unsigned long size, RIR::MESH::mesh*)
{
    return data && size != 0;
}

bool ioMesh::loadRIRMeshFromZipFile(const std::string& archivePath, const std::string& entryName,
                                    RIR::MESH::mesh*)
{
    void* data = nullptr;
    unsigned long size = 0;
    const bool read = ioFile::readFromZipFile(archivePath, entryName, data, size);
    return isReadable(read, data, size);
}

} // namespace IO
} // namespace RIR
