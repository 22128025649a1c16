// Element wrappers of the scan triangle mesh: what the trees read of its vertices and of its
// faces (always triangles). Written over the mesh type so that they work with any mesh offering
// vn, fn, vPos (vertex), vPos (face, corner) and fV0 to fV2.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"
#include "engine/spatial/missingElement.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
class triMesh;
}
} // namespace MESH

namespace MATH
{
namespace SPATIAL
{

// Elements beyond the mesh's counts (from a tree built before the mesh shrank) read as missing.
template <class Mesh> struct triMeshVertWrapOf
{
    static constexpr bool isFaceElement = false;
    Mesh* mesh = nullptr; // not owned

    triMeshVertWrapOf() = default;
    explicit triMeshVertWrapOf(Mesh* m) : mesh(m) {}

    unsigned vn() const { return mesh->vn(); }
    unsigned fn() const { return 0; }
    const point3<float>& getPosition(unsigned v) const
    {
        return v < unsigned(mesh->vn()) ? mesh->vPos(v) : missingPosition();
    }
    void getPosition(unsigned v, point3<float>& out) const { out = getPosition(v); }
    void addToBBox(unsigned v, axisAlignedBox3<float>& box) const
    {
        if (v < unsigned(mesh->vn()))
            box.add(mesh->vPos(v));
    }
    void getBBox(unsigned v, axisAlignedBox3<float>& box) const
    {
        box.setNull();
        addToBBox(v, box);
    }
};

template <class Mesh> struct triMeshFaceWrapOf
{
    static constexpr bool isFaceElement = true;
    Mesh* mesh = nullptr; // not owned

    triMeshFaceWrapOf() = default;
    explicit triMeshFaceWrapOf(Mesh* m) : mesh(m) {}

    unsigned vn() const { return mesh->vn(); }
    unsigned fn() const { return mesh->fn(); }
    // The mean of the three corners.
    point3<float> getPosition(unsigned f) const
    {
        if (!has(f))
            return missingPosition();
        return (mesh->vPos(f, 0) + mesh->vPos(f, 1) + mesh->vPos(f, 2)) * 0.33333334f;
    }
    void getPosition(unsigned f, point3<float>& out) const { out = getPosition(f); }
    void addToBBox(unsigned f, axisAlignedBox3<float>& box) const
    {
        for (unsigned k = 0; has(f) && k < 3; ++k)
            box.add(mesh->vPos(f, k));
    }
    void getBBox(unsigned f, axisAlignedBox3<float>& box) const
    {
        box.setNull();
        addToBBox(f, box);
    }
    unsigned f2vNum(unsigned) const { return 3; }
    unsigned getTriangleNumFace(unsigned f) const { return has(f) ? 1u : 0u; }
    // The face itself, whatever the triangle number.
    void getTriangle(unsigned f, unsigned, unsigned& a, unsigned& b, unsigned& c) const
    {
        a = mesh->fV0(f);
        b = mesh->fV1(f);
        c = mesh->fV2(f);
    }
    void getTriangle(unsigned f, unsigned, point3<float>& a, point3<float>& b, point3<float>& c) const
    {
        a = mesh->vPos(f, 0);
        b = mesh->vPos(f, 1);
        c = mesh->vPos(f, 2);
    }
    bool isFaceDeleted(unsigned) const { return false; }
    const point3<float>& vertexPosition(unsigned v) const
    {
        return v < unsigned(mesh->vn()) ? mesh->vPos(v) : missingPosition();
    }

private:
    bool has(unsigned f) const { return f < unsigned(mesh->fn()); }
};

using triMeshVertWrap = triMeshVertWrapOf<MESH::POSTPROCESSING::triMesh>;
using triMeshFaceWrap = triMeshFaceWrapOf<MESH::POSTPROCESSING::triMesh>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
