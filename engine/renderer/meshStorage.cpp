#include "engine/renderer/meshStorage.h"

#include "engine/io/ioFile.h"
#include "engine/io/ioMesh.h"
#include "engine/io/ioPly.h"
#include "engine/io/ioStl.h"

#include <cstdlib>

namespace RIR
{
namespace CORE
{

namespace
{

// A 3DS file opens with its main chunk: id 0x4D4D and a length (both little-endian) that covers at
// least the chunk's own six-byte header and no more than the file.
bool isReadable3ds(const std::string& path)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromFile(path, data, size, true))
        return false;
    const unsigned char* b = static_cast<const unsigned char*>(data);
    bool readable = false;
    if (b && size >= 6 && b[0] == 0x4D && b[1] == 0x4D)
    {
        unsigned long length = 0;
        for (int i = 5; i >= 2; --i)
            length = length << 8 | b[i];
        readable = length >= 6 && length <= size;
    }
    std::free(data);
    return readable;
}

} // namespace

meshStorage::meshStorage(RENDERING::renderer* render) : resourceStorage(render) {}

meshStorage::~meshStorage()
{
    clear();
}

template <class Build> bool meshStorage::addBuilt(const std::string& id, Build build)
{
    if (id.empty() || isValid(id))
        return false;
    meshPointer m(new MESH::mesh(render));
    if (!build(*m))
        return false;
    addEntry(id, SYSTEM::sharedPointer<meshServer>(new meshServer(m)));
    return true;
}

bool meshStorage::loadQuad(int mask, const std::string& id, const MATH::point4<float>* corners,
                           const color* colours)
{
    return addBuilt(id, [&](MESH::mesh& m) {
        m.setVertexDeclarationMaskComponent(mask);
        m.makeQuad(corners, colours);
        return true;
    });
}

bool meshStorage::loadBox3(int mask, const std::string& id, const MATH::point3<float>& minimum,
                           const MATH::point3<float>& maximum, const color& colour)
{
    return addBuilt(id, [&](MESH::mesh& m) {
        m.setVertexDeclarationMaskComponent(mask);
        m.makeCube(minimum, maximum, colour);
        return true;
    });
}

bool meshStorage::loadNormalMappedBox3(const std::string& id, const MATH::point3<float>& minimum,
                                       const MATH::point3<float>& maximum)
{
    return addBuilt(id, [&](MESH::mesh& m) {
        m.makeNormalMappedCube(minimum, maximum);
        return true;
    });
}

bool meshStorage::makeSkyPlane(int mask, const std::string& id, std::uint8_t divisions, float radiusA,
                               float radiusB, float tileU, float tileV, const color& colour)
{
    return addBuilt(id, [&](MESH::mesh& m) {
        m.setVertexDeclarationMaskComponent(mask);
        m.makeSkyPlane(divisions, radiusA, radiusB, tileU, tileV, colour);
        return true;
    });
}

bool meshStorage::makeSkyDome(int mask, const std::string& id, float radius, float thetaStep, float phiStep,
                              float tileU, float tileV, const color& colour)
{
    return addBuilt(id, [&](MESH::mesh& m) {
        m.setVertexDeclarationMaskComponent(mask);
        m.makeSkyDome(radius, thetaStep, phiStep, tileU, tileV, colour);
        return true;
    });
}

bool meshStorage::loadRIRMeshFromFile(const std::string& path, const std::string& id)
{
    return addBuilt(id, [&](MESH::mesh& m) { return IO::ioMesh::loadRIRMeshFromFile(path, &m); });
}

bool meshStorage::loadRIRMeshFromMemory(void*& data, unsigned long size, const std::string& id)
{
    return addBuilt(id, [&](MESH::mesh& m) { return IO::ioMesh::loadRIRMeshFromMemory(data, size, &m); });
}

bool meshStorage::loadRIRMeshFromZipFile(const std::string& archivePath, const std::string& entryName,
                                         const std::string& id)
{
    return addBuilt(id,
                    [&](MESH::mesh& m) { return IO::ioMesh::loadRIRMeshFromZipFile(archivePath, entryName, &m); });
}

bool meshStorage::loadStlFromFile(const std::string& path, const std::string& id, int)
{
    return addBuilt(id, [&](MESH::mesh&) {
        unsigned vertices = 0, facets = 0;
        return IO::STL::ioStl::readStlInfoFromFile(path, vertices, facets) && facets != 0;
    });
}

bool meshStorage::loadPlyFromFile(const std::string& path, const std::string& id, int)
{
    return addBuilt(id, [&](MESH::mesh&) {
        unsigned positions = 0, indices = 0;
        bool normals = false, colours = false, coordinates = false, textureMissing = false;
        return IO::PLY::ioPly::readPlyInfoFromFile(path, positions, indices, normals, colours, coordinates,
                                              textureMissing) &&
               indices != 0;
    });
}

bool meshStorage::load3DSFromFile(const std::string& path, const std::string& id)
{
    return addBuilt(id, [&](MESH::mesh&) { return isReadable3ds(path); });
}

bool meshStorage::loadRIRMeshFromMesh(const MESH::mesh&, const std::string&)
{
    return false;
}

meshPointer meshStorage::getMesh(const std::string& id) const
{
    const auto& server = getEntry(id);
    return server ? server->getSharedResource() : meshPointer();
}

} // namespace CORE
} // namespace RIR
