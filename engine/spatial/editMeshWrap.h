// Element wrappers of the editable mesh: what the trees read of its vertices and of its faces
// (polygons of any number of corners, deleted ones included).
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/mesh/editMesh.h"
#include "engine/spatial/missingElement.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Element indices from a tree built before the mesh shrank may name elements that are gone;
// they read as missing instead of past the mesh's arrays.
struct editMeshVertWrap
{
    static constexpr bool isFaceElement = false;
    MESH::editMesh* mesh = nullptr; // not owned

    editMeshVertWrap() = default;
    explicit editMeshVertWrap(MESH::editMesh* m) : mesh(m) {}

    unsigned vn() const { return mesh->vn(); }
    unsigned fn() const { return 0; }
    const point3<float>& getPosition(unsigned v) const
    {
        return v < mesh->vn() ? mesh->vPos(v) : missingPosition();
    }
    void getPosition(unsigned v, point3<float>& out) const { out = getPosition(v); }
    void addToBBox(unsigned v, axisAlignedBox3<float>& box) const
    {
        if (v < mesh->vn())
            box.add(mesh->vPos(v));
    }
    void getBBox(unsigned v, axisAlignedBox3<float>& box) const
    {
        box.setNull();
        addToBBox(v, box);
    }
};

// Faces are triangulated as fans: triangle t of a face has its corners 0, t + 1 and t + 2.
struct editMeshFaceWrap
{
    static constexpr bool isFaceElement = true;
    MESH::editMesh* mesh = nullptr; // not owned

    editMeshFaceWrap() = default;
    explicit editMeshFaceWrap(MESH::editMesh* m) : mesh(m) {}

    unsigned vn() const { return mesh->vn(); }
    unsigned fn() const { return mesh->fn(); }
    // The barycentre (3.4028235e38 on every axis for a face without corners).
    point3<float> getPosition(unsigned f) const { return mesh->getFaceBarycenter(f); }
    void getPosition(unsigned f, point3<float>& out) const { out = mesh->getFaceBarycenter(f); }
    // Adds the box of the face's corners (nothing for a face without corners).
    void addToBBox(unsigned f, axisAlignedBox3<float>& box) const { box.add(mesh->getFaceBBox(f)); }
    void getBBox(unsigned f, axisAlignedBox3<float>& box) const { box = mesh->getFaceBBox(f); }
    unsigned f2vNum(unsigned f) const { return f < mesh->fn() ? mesh->F2VNUM(f) : 0u; }
    // Corners minus 2; 0 for fewer than three corners.
    unsigned getTriangleNumFace(unsigned f) const
    {
        const unsigned n = f2vNum(f);
        return n < 3 ? 0u : n - 2;
    }
    void getTriangle(unsigned f, unsigned t, unsigned& a, unsigned& b, unsigned& c) const
    {
        a = mesh->F2V(f, 0);
        b = mesh->F2V(f, t + 1);
        c = mesh->F2V(f, t + 2);
    }
    void getTriangle(unsigned f, unsigned t, point3<float>& a, point3<float>& b, point3<float>& c) const
    {
        a = corner(f, 0);
        b = corner(f, t + 1);
        c = corner(f, t + 2);
    }
    bool isFaceDeleted(unsigned f) const { return mesh->isFaceDeleted(f); }
    const point3<float>& vertexPosition(unsigned v) const
    {
        return v < mesh->vn() ? mesh->vPos(v) : missingPosition();
    }

private:
    const point3<float>& corner(unsigned f, unsigned k) const { return vertexPosition(mesh->F2V(f, k)); }
};

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
