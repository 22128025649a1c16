// The vertex and face trees of the mesh, and the ray picks through the face tree.
#include "engine/geometry/intersection.h"
#include "engine/mesh/editMesh.h"
#include "engine/mesh/editMeshIntersectOpt.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <limits>

namespace RIR
{
namespace MESH
{

using MATH::SPATIAL::aabbtreeEditMeshFaceWrap;
using MATH::SPATIAL::aabbtreeEditMeshVertWrap;
using MATH::SPATIAL::editMeshFaceWrap;

void editMesh::computeVABBTree(unsigned maxLeaf)
{
    delete vertexTree;
    vertexTree = new aabbtreeEditMeshVertWrap<float>(this);
    vertexTreeStale = vn() > 0 && !vertexTree->construct(maxLeaf);
}

void editMesh::computeFABBTree(unsigned maxLeaf)
{
    delete faceTree;
    faceTree = new aabbtreeEditMeshFaceWrap<float>(this);
    faceTreeStale = fn() > 0 && !faceTree->constructUsingBBox(maxLeaf);
}

MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshVertWrap>& editMesh::getVABBTree()
{
    if (!vertexTree)
        vertexTree = new aabbtreeEditMeshVertWrap<float>(this);
    return vertexTree->tree;
}

MATH::SPATIAL::bbtree<editMeshFaceWrap>& editMesh::getFABBTree()
{
    if (!faceTree)
        faceTree = new aabbtreeEditMeshFaceWrap<float>(this);
    return faceTree->tree;
}

MATH::SPATIAL::spatialIndexingInterface<float>* editMesh::getVertexSpatial()
{
    return vertexTree;
}

MATH::SPATIAL::spatialIndexingInterface<float>* editMesh::getFaceSpatial()
{
    return faceTree;
}

void editMesh::updateVABBTree(const std::vector<unsigned>& moved)
{
    if (vertexTree)
        vertexTree->tree.refitElements(moved);
}

void editMesh::updateFABBTree(const std::vector<unsigned>& moved)
{
    if (faceTree)
        faceTree->tree.refitElements(moved);
}

void editMesh::clearSpatialIndexing(bool)
{
    delete vertexTree;
    delete faceTree;
    vertexTree = nullptr;
    faceTree = nullptr;
    vertexTreeStale = faceTreeStale = true;
}

bool editMesh::isSpatialIndexingValid() const
{
    if (spatialMode == 0)
        return vertexTree && !vertexTreeStale;
    if (spatialMode == 1)
        return faceTree && !faceTreeStale;
    return false;
}

bool editMesh::intersectOpt(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& faceId)
{
    if (spatialMode == 1 && (!faceTree || faceTreeStale))
        computeFABBTree(40);
    emiost workspace;
    return editMeshIntersectOptFAABBTNoTim(*this, workspace, ray, 0xFFFFFFFFu, hit, faceId);
}

namespace
{

// The candidate faces: those of the leaves the ray's line passes when the face tree is valid,
// every face otherwise. Each face once, in tree order.
void gatherFaces(const editMesh& m, emiost& ws, const MATH::ray3<float>& ray)
{
    ws.faces.clear();
    const aabbtreeEditMeshFaceWrap<float>* tree = m.getFaceTree();
    if (!tree || m.isFaceTreeStale())
    {
        for (unsigned f = 0; f < m.fn(); ++f)
            ws.faces.push_back(f);
        return;
    }
    ws.leaves.clear();
    const MATH::point3<float>& o = ray.origin;
    const MATH::point3<float>& d = ray.direction;
    tree->tree.intersectRayFromRoot(o.x, o.y, o.z, d.x, d.y, d.z, ws.leaves);
    if (ws.marks.size() < m.fn())
        ws.marks.resize(m.fn(), 0);
    for (const auto* leaf : ws.leaves)
        for (std::int32_t k = leaf->first; k <= leaf->last; ++k)
        {
            const unsigned f = tree->tree.indices[k];
            if (f < m.fn() && !ws.marks[f])
            {
                ws.marks[f] = 1;
                ws.faces.push_back(f);
            }
        }
    for (unsigned f : ws.faces)
        ws.marks[f] = 0;
}

bool usesVertex(const editMesh& m, unsigned f, unsigned v)
{
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        if (m.F2V(f, k) == v)
            return true;
    return false;
}

} // namespace

bool editMeshIntersectOptFAABBTNoTim(const editMesh& mesh, emiost& workspace, const MATH::ray3<float>& ray,
                                     unsigned excludedVertex, MATH::point3<float>& hit, unsigned& face)
{
    gatherFaces(mesh, workspace, ray);
    const editMeshFaceWrap faces(const_cast<editMesh*>(&mesh)); // read only
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (unsigned f : workspace.faces)
    {
        if (mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3 ||
            (excludedVertex != 0xFFFFFFFFu && usesVertex(mesh, f, excludedVertex)))
            continue;
        MATH::point3<float> a, b, c, h;
        for (unsigned t = 0; t < faces.getTriangleNumFace(f); ++t)
        {
            faces.getTriangle(f, t, a, b, c);
            if (!MATH::intersection<float>::ray3Triangle(ray, a, b, c, h) &&
                !MATH::intersection<float>::ray3Triangle(ray, c, b, a, h))
                continue;
            const float d = (h - ray.origin).squaredLength();
            if (d < best)
            {
                best = d;
                hit = h;
                face = f;
                found = true;
            }
        }
    }
    return found;
}

} // namespace MESH
} // namespace RIR
