// The vertex and face trees of the mesh, and the ray picks through the face tree.
#include "engine/geometry/intersection.h"
#include "engine/mesh/editMesh.h"
#include "engine/mesh/editMeshIntersectOpt.h"
#include "engine/spatial/aabbtreeEditMesh.h"
#include "engine/spatial/missingElement.h"

#include <cstdint>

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

bool usesVertex(const editMesh& m, unsigned f, unsigned v)
{
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        if (m.F2V(f, k) == v)
            return true;
    return false;
}

// The nearest pick so far; the candidates' order decides between equally near hits.
struct nearestPick
{
    const editMesh& mesh;
    const editMeshFaceWrap faces;
    const MATH::ray3<float>& ray;
    unsigned excludedVertex;
    MATH::SPATIAL::nearestHit best;
    unsigned face = 0;

    nearestPick(const editMesh& m, const MATH::ray3<float>& r, unsigned excluded)
        : mesh(m), faces(const_cast<editMesh*>(&m)), ray(r), excludedVertex(excluded) // read only
    {
    }

    // Both sides of the triangle; true when its hit becomes the best.
    bool offer(const MATH::point3<float>& a, const MATH::point3<float>& b, const MATH::point3<float>& c,
               unsigned order)
    {
        MATH::point3<float> h;
        return (MATH::intersection<float>::ray3Triangle(ray, a, b, c, h) ||
                MATH::intersection<float>::ray3Triangle(ray, c, b, a, h)) &&
               best.offer(h, ray.origin, order);
    }

    // Every fan triangle of a live face; the first triangle keeps a tie.
    void test(unsigned f, unsigned order)
    {
        if (f >= mesh.fn() || mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3 ||
            (excludedVertex != 0xFFFFFFFFu && usesVertex(mesh, f, excludedVertex)))
            return;
        MATH::point3<float> a, b, c;
        for (unsigned t = 0; t < faces.getTriangleNumFace(f); ++t)
        {
            faces.getTriangle(f, t, a, b, c);
            if (offer(a, b, c, order))
                face = f;
        }
    }

    // A triangle of the pick layout by its corners; other faces by the face test.
    void testEntry(const MATH::SPATIAL::pickEntry& e, unsigned f)
    {
        if (e.corner[0] == MATH::SPATIAL::pickEntry::NO_CORNER)
        {
            test(f, e.position);
            return;
        }
        if (f >= mesh.fn() || mesh.isFaceDeleted(f))
            return;
        const unsigned* c = e.corner;
        if (excludedVertex != 0xFFFFFFFFu &&
            (c[0] == excludedVertex || c[1] == excludedVertex || c[2] == excludedVertex))
            return;
        const unsigned vn = mesh.vn();
        if (c[0] < vn && c[1] < vn && c[2] < vn &&
            offer(mesh.vPos(c[0]), mesh.vPos(c[1]), mesh.vPos(c[2]), e.position))
            face = f;
    }

    // Every face in turn, without a tree. A face's record, its corners and their positions lie in
    // three arrays far apart; each is read for a run of faces before the next, so that the reads
    // of different faces overlap instead of each face waiting for its own three in turn. Polygons
    // take the plain test.
    static constexpr unsigned RUN = 128;
    unsigned orders[RUN];
    unsigned pending = 0;

    void add(unsigned order)
    {
        orders[pending++] = order;
        if (pending == RUN)
            testPending();
    }
    void testPending()
    {
        unsigned id[RUN], corner[RUN][3];
        bool triangle[RUN];
        MATH::point3<float> p[RUN][3];
        const unsigned n = pending;
        pending = 0;
        for (unsigned j = 0; j < n; ++j)
        {
            id[j] = orders[j];
            triangle[j] = id[j] < mesh.fn() && mesh.F2VNUM(id[j]) == 3 && !mesh.isFaceDeleted(id[j]);
            if (triangle[j])
            {
                __builtin_prefetch(&mesh.F2V(id[j], 0));
                __builtin_prefetch(&mesh.F2V(id[j], 2));
            }
        }
        for (unsigned j = 0; j < n; ++j)
            for (unsigned k = 0; triangle[j] && k < 3; ++k)
            {
                corner[j][k] = mesh.F2V(id[j], k);
                if (corner[j][k] < mesh.vn())
                    __builtin_prefetch(&mesh.vPos(corner[j][k]));
            }
        for (unsigned j = 0; j < n; ++j)
            for (unsigned k = 0; triangle[j] && k < 3; ++k)
                p[j][k] =
                    corner[j][k] < mesh.vn() ? mesh.vPos(corner[j][k]) : MATH::SPATIAL::missingPosition();
        for (unsigned j = 0; j < n; ++j)
        {
            if (!triangle[j])
                test(id[j], orders[j]);
            else if ((excludedVertex == 0xFFFFFFFFu ||
                      (corner[j][0] != excludedVertex && corner[j][1] != excludedVertex &&
                       corner[j][2] != excludedVertex)) &&
                     offer(p[j][0], p[j][1], p[j][2], orders[j]))
                face = id[j];
        }
    }
};

} // namespace

bool editMeshIntersectOptFAABBTNoTim(const editMesh& mesh, emiost&, const MATH::ray3<float>& ray,
                                     unsigned excludedVertex, MATH::point3<float>& hit, unsigned& face)
{
    nearestPick pick(mesh, ray, excludedVertex);
    const aabbtreeEditMeshFaceWrap<float>* tree = mesh.getFaceTree();
    if (tree && !mesh.isFaceTreeStale())
        tree->tree.visitPickEntriesNearestFirst(ray,
                                                [&](const MATH::SPATIAL::pickEntry* e, unsigned count)
                                                {
                                                    for (unsigned i = 0; i < count; ++i)
                                                        pick.testEntry(e[i],
                                                                       tree->tree.indices[e[i].position]);
                                                    return pick.best.squaredDistance;
                                                });
    else
    {
        for (unsigned f = 0; f < mesh.fn(); ++f)
            pick.add(f);
        pick.testPending();
    }
    if (!pick.best.found())
        return false;
    hit = pick.best.point;
    face = pick.face;
    return true;
}

} // namespace MESH
} // namespace RIR
