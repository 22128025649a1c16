// The seam of the gum's surface-editing plug-in "ile": the engine object that the plug-in's one
// export makes. The program reaches the engine only through these virtual calls, in this order.
#pragma once

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
class meshInterface;
}
namespace THIRD_PARTY
{
namespace ILE
{

using vertexList = std::vector<std::uint32_t>;

class ileEngine
{
public:
    // Deleting through this releases the engine inside the library that made it.
    virtual ~ileEngine() = default;
    // Called once after creation; the engine then holds no mesh.
    virtual void initialise() = 0;
    // The mesh whose vertices the engine moves (not owned; null lets go). Drops a prepared solve.
    // True when a mesh is held.
    virtual bool setMesh(MESH::meshInterface* mesh) = 0;
    // Takes the mesh's current shape as the rest shape and prepares the solve in which the handle
    // and fixed vertices are given and every other vertex follows them smoothly. A vertex may be
    // listed more than once. False, nothing prepared, without a mesh, for an index beyond its
    // vertices or when the system cannot be factorised.
    virtual bool run(const vertexList& handles, const vertexList& fixed) = 0;
    // Mode 0: the free vertices follow the handles' current positions; only they are written.
    // Answers how many vertices were written, -1 (nothing written) without a prepared solve, for
    // another mode or when the mesh's vertex count changed since run.
    virtual int update(int mode) = 0;
};

// The plug-in's export "createClassInstance": a new engine, or null.
extern "C" typedef ileEngine* (*createEngineFunction)();

} // namespace ILE
} // namespace THIRD_PARTY
} // namespace RIR
