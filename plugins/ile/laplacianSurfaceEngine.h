// The plug-in's surface editor: the free vertices of a mesh follow its handles so that the cotangent
// Laplacian of the rest shape is kept, i.e. the displacement field is harmonic over the free vertices
// (minimal Dirichlet energy), with handle and fixed vertices as its boundary values.
//
// run factorises the free-by-free block of the Laplacian once (sparse LDLT); each update then costs
// one product with the free-by-constrained block and three back-substitutions. A connected piece of
// the mesh (over non-degenerate triangles) without any handle or fixed vertex would leave the system
// singular: its vertices are pinned to their rest place, as is a vertex in no such triangle.
#pragma once

#include "app/setup/ileEngine.h"

#include <memory>

namespace RIR
{
namespace THIRD_PARTY
{
namespace ILE
{

class laplacianSurfaceEngine : public ileEngine
{
public:
    laplacianSurfaceEngine();
    ~laplacianSurfaceEngine() override;
    laplacianSurfaceEngine(const laplacianSurfaceEngine&) = delete;
    laplacianSurfaceEngine& operator=(const laplacianSurfaceEngine&) = delete;

    void initialise() override;
    bool setMesh(MESH::meshInterface* target) override;
    bool run(const vertexList& handles, const vertexList& fixed) override;
    int update(int mode) override;

    // Vertices the solve moves (0 before a successful run).
    unsigned freeVertexCount() const;

private:
    struct solve;

    MESH::meshInterface* mesh = nullptr;
    std::unique_ptr<solve> prepared;
};

} // namespace ILE
} // namespace THIRD_PARTY
} // namespace RIR
