// Small teeth and templates for the editor tests: a flat tooth (a square grid on y = 0, facing +Y or
// -Y), a sphere tooth, a block template standing on y = 0 with its bottom selected, and an attachment
// editor whose library and tooth table are these.
#pragma once

#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/pointTriangleDistance.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace attachment_test
{

using RIR::MESH::EDITING::editMeshNode;
using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;

// An n x n grid of squares (two triangles each) of side 2 * half / n on y = 0, centred on the origin,
// its faces towards +Y (or -Y when flipped), normals computed.
inline void flatTooth(editMeshNode& node, float half, unsigned n, bool flipped = false)
{
    node.clear();
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
            node.addVertex(-half + 2.0f * half * float(i) / float(n), 0.0f, -half + 2.0f * half * float(j) / float(n));
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            const unsigned a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            if (flipped)
            {
                node.addTriFace(a, b, d);
                node.addTriFace(a, d, c);
            }
            else
            {
                node.addTriFace(a, d, b);
                node.addTriFace(a, c, d);
            }
        }
    node.computeNormals();
}

// A sphere of the radius about the origin (its vertices on it), normals computed; radial holds the
// exact normal of each vertex, as smoothing a sphere leaves them.
inline void sphereTooth(editMeshNode& node, float radius, unsigned around, unsigned along,
                        std::vector<point3>* radial = nullptr)
{
    node.clear();
    node.makeSphere(around, along);
    RIR::MESH::editMesh& mesh = node.getEditMesh();
    if (radial)
        radial->clear();
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        point3 d = mesh.vPos(v);
        d.normalize();
        mesh.vPos(v) = d * radius;
        if (radial)
            radial->push_back(d);
    }
    node.transform(matrix4());
    node.computeNormals();
}

// A block w x h x d standing on y = 0, centred on x = 0 and z = 0, each face split into a grid of
// cells so that its bottom has inner vertices; the bottom vertices selected.
inline void blockTemplate(editMeshNode& node, float w, float h, float d, unsigned cells = 4)
{
    node.clear();
    auto quadGrid = [&](point3 origin, point3 u, point3 v) {
        const unsigned first = node.vn();
        for (unsigned j = 0; j <= cells; ++j)
            for (unsigned i = 0; i <= cells; ++i)
                node.addVertex(origin + u * (float(i) / float(cells)) + v * (float(j) / float(cells)));
        for (unsigned j = 0; j < cells; ++j)
            for (unsigned i = 0; i < cells; ++i)
            {
                const unsigned a = first + j * (cells + 1) + i, b = a + 1, c = a + cells + 1, e = c + 1;
                node.addTriFace(a, b, e);
                node.addTriFace(a, e, c);
            }
    };
    const float x = w / 2, z = d / 2;
    quadGrid(point3(-x, 0, -z), point3(w, 0, 0), point3(0, 0, d));  // bottom
    quadGrid(point3(-x, h, -z), point3(0, 0, d), point3(w, 0, 0));  // top
    quadGrid(point3(-x, 0, -z), point3(0, h, 0), point3(w, 0, 0));  // back
    quadGrid(point3(-x, 0, z), point3(w, 0, 0), point3(0, h, 0));   // front
    quadGrid(point3(-x, 0, -z), point3(0, 0, d), point3(0, h, 0));  // left
    quadGrid(point3(x, 0, -z), point3(0, h, 0), point3(0, 0, d));   // right
    RIR::MESH::editMesh& mesh = node.getEditMesh();
    mesh.checkMeshState();
    mesh.deselectAllVertices();
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (std::fabs(mesh.vPos(v).y) < 0.01f)
            mesh.selectVert(v);
    node.computeNormals();
}

// An editor of the given kind whose library holds the named templates and whose tooth table is one
// tooth per entry of teeth (arch 0, position = index), with optional normals.
template <class Editor> struct editorOnTeeth
{
    editorOnTeeth()
    {
        editor.models = [this](int table, unsigned arch, unsigned index, editMeshNode*& mesh,
                               const std::vector<point3>*& normals) {
            std::vector<editMeshNode*>& list = table == 0 ? teeth : gingiva;
            if (arch != 0 || index >= list.size())
                return false;
            mesh = list[index];
            normals = table == 0 && index < toothNormals.size() && !toothNormals[index].empty() ? &toothNormals[index]
                                                                                            : nullptr;
            return true;
        };
    }
    ~editorOnTeeth()
    {
        editor.deselect();
    }
    // The template under name (the editor's library owns it).
    editMeshNode& addTemplate(const std::string& name) { return editor.library.add(name); }
    Editor editor;
    std::vector<editMeshNode*> teeth;
    std::vector<editMeshNode*> gingiva;
    std::vector<std::vector<point3>> toothNormals;
};

using roveze_test::pointTriangleDistance;

// The distance from p to the nearest face of the mesh (a polygon as the fan of its first corner).
inline float distanceToMesh(const point3& p, const editMeshNode& node)
{
    const RIR::MESH::editMesh& m = node.getEditMesh();
    float best = 1e30f;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 2; k < m.F2VNUM(f); ++k)
            best = std::min(best, pointTriangleDistance(p, m.vPos(m.F2V(f, 0)), m.vPos(m.F2V(f, k - 1)),
                                                        m.vPos(m.F2V(f, k))));
    return best;
}

// The item's vertex v where it is drawn (in the tooth's coordinates).
inline point3 placedVertex(const attachmentDescriptor& item, unsigned v)
{
    return item.mesh->getEditMesh().vPos(v) *
           (item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix * item.bestFitMatrix);
}

} // namespace attachment_test
