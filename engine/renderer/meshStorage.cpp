#include "engine/renderer/meshStorage.h"

#include "engine/io/ioMesh.h"

namespace RIR
{
namespace CORE
{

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

bool meshStorage::loadStlFromFile(const std::string&, const std::string& id, int)
{
    return addBuilt(id, [](MESH::mesh&) { return true; });
}

bool meshStorage::loadPlyFromFile(const std::string&, const std::string& id, int)
{
    return addBuilt(id, [](MESH::mesh&) { return true; });
}

bool meshStorage::load3DSFromFile(const std::string&, const std::string& id)
{
    return addBuilt(id, [](MESH::mesh&) { return true; });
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
