// The rendering context's render meshes by id: ready-made shapes built on registration, or meshes
// registered empty under an id by the file loaders (which only check their source).
#pragma once

#include "engine/renderer/mesh.h"
#include "engine/renderer/resourceStorage.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace CORE
{

using meshPointer = SYSTEM::sharedPointer<MESH::mesh>;
using meshServer = sharedResourceServer<meshPointer>;
using meshClient = sharedResourceClient<meshPointer>;

class meshStorage : public resourceStorage<SYSTEM::sharedPointer<meshServer>>
{
public:
    // Meshes made here are bound to the renderer (not owned).
    explicit meshStorage(RENDERING::renderer* render);
    ~meshStorage() override;

    // Each answers false, adding nothing, for an empty id or one already held, and when its source
    // check fails; otherwise it registers the new mesh and answers true. mask is the vertex-component
    // mask declared before the shape is built; the shape builders' own results are not checked.
    bool loadQuad(int mask, const std::string& id, const MATH::point4<float>* corners, const color* colours);
    bool loadBox3(int mask, const std::string& id, const MATH::point3<float>& minimum,
                  const MATH::point3<float>& maximum, const color& colour);
    bool loadNormalMappedBox3(const std::string& id, const MATH::point3<float>& minimum,
                              const MATH::point3<float>& maximum);
    bool makeSkyPlane(int mask, const std::string& id, std::uint8_t divisions, float radiusA, float radiusB,
                      float tileU, float tileV, const color& colour);
    bool makeSkyDome(int mask, const std::string& id, float radius, float thetaStep, float phiStep, float tileU,
                     float tileV, const color& colour);
    // The own mesh format: the source must be readable and not empty; its bytes are not parsed, the
    // mesh stays empty.
    bool loadRIRMeshFromFile(const std::string& path, const std::string& id);
    bool loadRIRMeshFromMemory(void*& data, unsigned long size, const std::string& id);
    bool loadRIRMeshFromZipFile(const std::string& archivePath, const std::string& entryName,
                                const std::string& id);
    // An empty mesh under id once the source checks out: an STL whose facets read (at least one), a PLY
    // whose header reads and declares a face, a 3DS whose main chunk fits the file. A missing or
    // unreadable file, or one without a face, adds nothing (false).
    // The int is not used.
    bool loadStlFromFile(const std::string& path, const std::string& id, int unused);
    bool loadPlyFromFile(const std::string& path, const std::string& id, int unused);
    bool load3DSFromFile(const std::string& path, const std::string& id);
    // Does nothing; false.
    bool loadRIRMeshFromMesh(const MESH::mesh& source, const std::string& id);

    // The mesh of an entry; empty for an id not held.
    meshPointer getMesh(const std::string& id) const;

private:
    meshStorage() = default;

    // Creates a mesh, runs build(mesh) and registers it when build answers true.
    template <class Build> bool addBuilt(const std::string& id, Build build);
};

} // namespace CORE
} // namespace RIR
