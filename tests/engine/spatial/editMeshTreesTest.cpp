#include "engine/mesh/editMeshIntersectOpt.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using RIR::MESH::editMesh;
using RIR::MESH::emiost;

namespace
{

using P3 = point3<float>;
using R = ray3<float>;

// A triangle, a quad, a face of one corner, a face of no corner and a pentagon.
void mixedFaces(editMesh& m)
{
    for (const P3& p :
         {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(2, 0, 1), P3(3, 1, 1), P3(2, 2, 1)})
        m.addVertex(p);
    m.addPolyFace({0, 1, 2}, true);
    m.addPolyFace({0, 1, 2, 3}, true);
    m.addPolyFace({4}, true);
    m.addFace(nullptr, 0, true);
    m.addPolyFace({0, 1, 4, 5, 6}, true);
}

// A wavy surface of w x h quads, each cut into two triangles, with a few quads left whole.
void wavy(editMesh& m, unsigned w, unsigned h)
{
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(float(x) * 0.5f, float(y) * 0.5f,
                        std::sin(float(x) * 0.7f) * std::cos(float(y) * 0.4f));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            if ((x + y) % 7 == 0)
                m.addQuadFace(a, b, c, d, true);
            else
            {
                m.addTriFace(a, b, c, true);
                m.addTriFace(a, c, d, true);
            }
        }
}

// The nearest hit over the listed faces in their order (all in face order when none are listed),
// both windings, fan triangles; ties keep the first.
bool bruteForcePick(const editMesh& m, const R& ray, unsigned excluded, P3& hit, unsigned& face,
                    const std::vector<unsigned>* order = nullptr)
{
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    const std::size_t count = order ? order->size() : m.fn();
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned f = order ? (*order)[i] : unsigned(i);
        if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
            continue;
        bool uses = false;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            uses = uses || m.F2V(f, k) == excluded;
        if (uses)
            continue;
        for (unsigned t = 0; t + 2 < m.F2VNUM(f); ++t)
        {
            const P3 &a = m.vPos(m.F2V(f, 0)), &b = m.vPos(m.F2V(f, t + 1)), &c = m.vPos(m.F2V(f, t + 2));
            P3 h;
            if (!intersection<float>::ray3Triangle(ray, a, b, c, h) &&
                !intersection<float>::ray3Triangle(ray, c, b, a, h))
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

} // namespace

TEST(editMeshWrappers, fanTrianglesBoxesAndBarycentres)
{
    editMesh m;
    mixedFaces(m);
    const editMeshFaceWrap fw(&m);
    const editMeshVertWrap vw(&m);
    EXPECT_EQ(vw.fn(), 0u);
    EXPECT_EQ(vw.vn(), 7u);
    EXPECT_EQ(fw.fn(), 5u);
    struct Case
    {
        unsigned face, corners, triangles;
    } cases[] = {{0, 3, 1}, {1, 4, 2}, {2, 1, 0}, {3, 0, 0}, {4, 5, 3}};
    for (const auto& k : cases)
    {
        EXPECT_EQ(fw.f2vNum(k.face), k.corners);
        EXPECT_EQ(fw.getTriangleNumFace(k.face), k.triangles);
    }
    unsigned a, b, c;
    fw.getTriangle(1, 1, a, b, c);
    EXPECT_EQ((std::vector<unsigned>{a, b, c}), (std::vector<unsigned>{0, 2, 3})) << "quads are fans too";
    fw.getTriangle(4, 2, a, b, c);
    EXPECT_EQ((std::vector<unsigned>{a, b, c}), (std::vector<unsigned>{0, 5, 6}));
    P3 p0, p1, p2;
    fw.getTriangle(4, 2, p0, p1, p2);
    EXPECT_EQ(p2, P3(2, 2, 1));

    axisAlignedBox3<float> box;
    vw.getBBox(5, box);
    EXPECT_EQ(box.min, P3(3, 1, 1));
    EXPECT_EQ(box.max, P3(3, 1, 1));
    fw.getBBox(3, box);
    EXPECT_TRUE(box.isNull()) << "a face without corners has an empty box";
    fw.getBBox(1, box);
    EXPECT_EQ(box.max, P3(1, 1, 0));
    fw.addToBBox(3, box);
    EXPECT_EQ(box.max, P3(1, 1, 0));
    EXPECT_EQ(fw.getPosition(1), P3(0.5f, 0.5f, 0));
    const float big = 3.4028235e38f;
    EXPECT_EQ(fw.getPosition(3), P3(big, big, big));

    // A deleted face keeps its barycentre and box; only the flag tells it apart.
    m.deleteFace(1);
    EXPECT_TRUE(fw.isFaceDeleted(1));
    EXPECT_FALSE(fw.isFaceDeleted(0));
    EXPECT_EQ(fw.getPosition(1), P3(0.5f, 0.5f, 0));
    fw.getBBox(1, box);
    EXPECT_EQ(box.min, P3(0, 0, 0));
}

TEST(editMeshTrees, buildGetClearAndTheSpatialMode)
{
    editMesh m;
    mixedFaces(m);
    EXPECT_EQ(m.getVertexSpatial(), nullptr);
    EXPECT_FALSE(m.isSpatialIndexingValid());
    m.computeVABBTree(40);
    ASSERT_NE(m.getVertexSpatial(), nullptr);
    EXPECT_TRUE(m.isSpatialIndexingValid());
    EXPECT_EQ(&m.getVABBTree(), &m.getVertexTree()->tree);
    EXPECT_NE(m.getVABBTree().root, nullptr);
    m.setSpatialMode(1);
    EXPECT_FALSE(m.isSpatialIndexingValid()) << "no face tree yet";
    m.computeFABBTree(1);
    EXPECT_TRUE(m.isSpatialIndexingValid());
    std::vector<unsigned> ids, faces;
    for (unsigned id = 0, n = m.getFaceSpatial()->getLeaves(ids); id < n; ++id)
        m.getFaceSpatial()->getLeafElements(ids[id], faces);
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<unsigned>{0, 1, 2, 3, 4})) << "every face, the cornerless ones included";
    m.setSpatialIndexingStale();
    EXPECT_FALSE(m.isSpatialIndexingValid());
    m.clearSpatialIndexing(true);
    EXPECT_EQ(m.getVertexSpatial(), nullptr);
    EXPECT_EQ(m.getFaceSpatial(), nullptr);
    // Asking for the storage makes an empty tree.
    EXPECT_EQ(m.getFABBTree().root, nullptr);
    EXPECT_NE(m.getFaceSpatial(), nullptr);
    EXPECT_TRUE(m.isFaceTreeStale());

    editMesh empty;
    empty.computeVABBTree(40);
    ASSERT_NE(empty.getVertexSpatial(), nullptr);
    EXPECT_EQ(empty.getVABBTree().root, nullptr) << "nothing to build over";
    EXPECT_FALSE(empty.isVertexTreeStale());
    EXPECT_EQ(empty.getVertexSpatial()->getNumElementsInSphere(0, 0, 0, 100), 0u);

    // A copy has no trees.
    editMesh copy(m);
    EXPECT_EQ(copy.getFaceSpatial(), nullptr);
}

TEST(editMeshTrees, aNonFinitePositionLeavesAnEmptyStaleTree)
{
    editMesh m;
    mixedFaces(m);
    m.vPos(2).y = std::numeric_limits<float>::infinity();
    m.computeVABBTree(40);
    m.computeFABBTree(40);
    EXPECT_TRUE(m.isVertexTreeStale());
    EXPECT_TRUE(m.isFaceTreeStale());
    EXPECT_EQ(m.getVABBTree().root, nullptr);
    EXPECT_EQ(m.getFaceSpatial()->getNumElementsInSphere(0, 0, 0, 100), 0u);
}

TEST(editMeshTrees, deletedFacesAreIndexedAndTested)
{
    editMesh m;
    mixedFaces(m);
    m.deleteFace(0);
    m.computeFABBTree(40);
    std::vector<unsigned> got;
    EXPECT_EQ(m.getFaceSpatial()->getElementsInSphere(0.1f, 0.1f, 0, 0.2f, got), 3u);
    EXPECT_EQ(got, (std::vector<unsigned>{0, 1, 4}));
    // A quad passes when any of its corners lies inside (here corner 3 only).
    EXPECT_EQ(m.getFaceSpatial()->getElementsInSphere(0, 1.1f, 0, 0.2f, got), 1u);
    EXPECT_EQ(got, std::vector<unsigned>{1});
}

TEST(editMeshTrees, moveRefitsTheVertexTree)
{
    editMesh m;
    wavy(m, 30, 30);
    m.computeVABBTree(40);
    std::vector<unsigned> moved;
    for (unsigned v = 0; v < m.vn(); v += 37)
    {
        m.vPos(v) = m.vPos(v) + P3(0, 0, 5);
        moved.push_back(v);
    }
    m.updateVABBTree(moved);
    std::vector<unsigned> got;
    m.getVertexSpatial()->getElementsInBox(axisAlignedBox3<float>(P3(-1, -1, 3), P3(100, 100, 10)), got);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, moved);
    editMesh none;
    none.updateVABBTree({0, 1}); // no tree: nothing happens
    EXPECT_EQ(none.getVertexSpatial(), nullptr);
}

TEST(editMeshTrees, aTreeOfAShrunkMeshSkipsTheMissingElements)
{
    editMesh m;
    wavy(m, 10, 10);
    m.computeVABBTree(8);
    m.computeFABBTree(8);
    for (unsigned f = 0; f < m.fn(); f += 2)
        m.deleteFace(f);
    ASSERT_TRUE(m.compactFaces());
    m.resizeVertexData(m.vn() / 2);
    const axisAlignedBox3<float> all(P3(-10, -10, -10), P3(10, 10, 10));
    std::vector<unsigned> got;
    m.getFaceSpatial()->getElementsInBox(all, got);
    for (unsigned f : got)
        EXPECT_LT(f, m.fn());
    m.getVertexSpatial()->getElementsInBox(all, got);
    EXPECT_EQ(got.size(), m.vn());
    std::vector<P3> points;
    m.getFaceSpatial()->getElementsIntersectedFromRay(R(P3(2, 2, -5), P3(0, 0, 1)), points, got);
    for (const P3& p : points)
        EXPECT_TRUE(std::isfinite(p.x));
    m.getFaceSpatial()->getElementsIntersectedFromPlane(plane3<float>(P3(0, 0, 1), 0.2f), got);
    for (unsigned f : got)
        EXPECT_LT(f, m.fn());
    m.updateVABBTree({0, 1, 200});
}

TEST(editMeshPick, intersectOptMatchesBruteForceInEveryMode)
{
    editMesh m;
    wavy(m, 40, 30);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-2, 22), dir(-1, 1);
    unsigned hits = 0;
    for (int i = 0; i < 300; ++i)
    {
        P3 d(dir(rng), dir(rng), dir(rng));
        d.normalize();
        const R ray(P3(place(rng), place(rng), place(rng) / 4), d);
        P3 want(0, 0, 0);
        unsigned wantFace = 0;
        const bool hit = bruteForcePick(m, ray, 0xFFFFFFFFu, want, wantFace);
        hits += hit ? 1u : 0u;
        for (unsigned mode : {0u, 1u})
        {
            m.setSpatialMode(mode);
            if (mode == 0 && i % 2)
                m.setSpatialIndexingStale(); // mode 0 tests every face when the tree is stale
            P3 got(0, 0, 0);
            unsigned face = 0;
            ASSERT_EQ(m.intersectOpt(ray, got, face), hit) << i << " mode " << mode;
            if (hit)
            {
                EXPECT_EQ(got, want) << i;
                EXPECT_EQ(face, wantFace) << i;
            }
        }
        EXPECT_TRUE(m.getFaceSpatial()) << "mode 1 built the face tree";
    }
    EXPECT_GT(hits, 100u);
}

// After a refit and deletions the tree is not rebuilt for, the picks still follow the mesh: the
// walk over the tree's pick groups against the walk over every face.
TEST(editMeshPick, aRefittedTreePicksWhereTheFacesNowAre)
{
    editMesh m;
    wavy(m, 40, 30);
    m.setSpatialMode(1);
    m.computeFABBTree(40);
    std::vector<unsigned> moved;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        bool lifted = true;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            lifted = lifted && m.vPos(m.F2V(f, k)).x < 8.0f;
        if (lifted)
            moved.push_back(f);
    }
    for (unsigned v = 0; v < m.vn(); ++v)
        if (m.vPos(v).x < 8.0f)
            m.vPos(v) += P3(0.3f, -0.2f, 0.9f);
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        bool touched = false;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            touched = touched || m.vPos(m.F2V(f, k)).x < 8.5f;
        if (touched && std::find(moved.begin(), moved.end(), f) == moved.end())
            moved.push_back(f);
    }
    m.updateFABBTree(moved);
    for (unsigned f = 5; f < m.fn(); f += 11)
        m.deleteFace(f);
    ASSERT_FALSE(m.isFaceTreeStale());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-2, 22), dir(-1, 1);
    unsigned hits = 0, onMoved = 0;
    for (int i = 0; i < 400; ++i)
    {
        P3 d(dir(rng), dir(rng), dir(rng));
        d.normalize();
        const R ray(P3(place(rng), place(rng), place(rng) / 4), d);
        P3 want(0, 0, 0), got(0, 0, 0);
        unsigned wantFace = 0, face = 0;
        const bool hit = bruteForcePick(m, ray, 0xFFFFFFFFu, want, wantFace);
        ASSERT_EQ(m.intersectOpt(ray, got, face), hit) << i;
        if (!hit)
            continue;
        ++hits;
        onMoved += std::find(moved.begin(), moved.end(), wantFace) != moved.end();
        EXPECT_EQ(got, want) << i;
        EXPECT_EQ(face, wantFace) << i;
    }
    EXPECT_GT(hits, 100u);
    EXPECT_GT(onMoved, 20u);
}

TEST(editMeshPick, bothSidesBehindTheOriginAndTheExcludedVertex)
{
    editMesh m;
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 2), P3(1, 0, 2), P3(0, 1, 2)})
        m.addVertex(p);
    m.addTriFace(0, 1, 2, true); // z = 0, facing +z
    m.addTriFace(3, 5, 4, true); // z = 2, facing -z
    m.deleteFace(0);
    m.addTriFace(0, 1, 2, true); // face 2: the same triangle again, live
    m.computeFABBTree(1);
    emiost ws;
    P3 hit;
    unsigned face = 99;
    struct Case
    {
        R ray;
        unsigned excluded;
        bool found;
        unsigned face;
        float z;
    } cases[] = {
        {R(P3(0.2f, 0.2f, -1), P3(0, 0, 1)), 0xFFFFFFFFu, true, 2, 0},   // from below: the back of face 2
        {R(P3(0.2f, 0.2f, 1.5f), P3(0, 0, 1)), 0xFFFFFFFFu, true, 1, 2}, // nearest is the upper one
        {R(P3(0.2f, 0.2f, 0.4f), P3(0, 0, 1)), 0xFFFFFFFFu, true, 2, 0}, // behind the origin, nearer
        {R(P3(0.2f, 0.2f, 0.4f), P3(0, 0, 1)), 0u, true, 1, 2},          // face 2 uses vertex 0
        {R(P3(0.2f, 0.2f, 0.4f), P3(0, 0, 1)), 4u, true, 2, 0},
        {R(P3(5, 5, 0), P3(0, 0, 1)), 0xFFFFFFFFu, false, 99, 0},
    };
    for (const auto& k : cases)
    {
        face = 99;
        EXPECT_EQ(RIR::MESH::editMeshIntersectOptFAABBTNoTim(m, ws, k.ray, k.excluded, hit, face), k.found);
        EXPECT_EQ(face, k.face);
        if (k.found)
        {
            EXPECT_FLOAT_EQ(hit.z, k.z);
        }
    }
    // Without any face tree every face is tested.
    m.clearSpatialIndexing(true);
    EXPECT_TRUE(RIR::MESH::editMeshIntersectOptFAABBTNoTim(m, ws, cases[1].ray, 0xFFFFFFFFu, hit, face));
    EXPECT_EQ(face, 1u);
}

// The faces of the leaves the ray's line meets, in the order of the leaf collection.
std::vector<unsigned> collectedFaces(const editMesh& m, const R& ray)
{
    const auto& tree = m.getFaceTree()->tree;
    bbtree<editMeshFaceWrap>::nodeList leaves;
    tree.intersectRayFromRoot(ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y,
                              ray.direction.z, leaves);
    std::vector<unsigned> out;
    for (const auto* l : leaves)
        for (std::int32_t k = l->first; k <= l->last; ++k)
            out.push_back(tree.indices[k]);
    return out;
}

// The nearest-first walk through the tree against the test of every face of the collected leaves
// in their order: the same hit point and face for rays from outside and inside a closed mesh, rays
// that miss, rays at corners and edge midpoints (equally near faces), rays along edges, and with
// a corner of the hit face excluded.
TEST(editMeshPick, theNearestFirstWalkMatchesTheTestOfEveryFace)
{
    editMesh sphere, sheet;
    sphere.makeSphere(24, 13);
    wavy(sheet, 12, 9);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-1.2f, 1.2f), dir(-1, 1);
    emiost ws;
    for (editMesh* m : {&sphere, &sheet})
    {
        const P3 centre = m == &sphere ? P3(0, 0, 0) : P3(3, 2.25f, 0);
        const float spread = m == &sphere ? 1.0f : 5.0f;
        std::uniform_int_distribution<unsigned> anyFace(0, m->fn() - 1);
        for (unsigned leaf : {1u, 4u, 40u})
        {
            m->computeFABBTree(leaf);
            unsigned hits = 0, misses = 0, excludedHits = 0;
            for (unsigned i = 0; i < 1500; ++i)
            {
                const unsigned f = anyFace(rng);
                const unsigned n = m->F2VNUM(f), k = i % n;
                const P3 a = m->vPos(m->F2V(f, k)), b = m->vPos(m->F2V(f, (k + 1) % n));
                const P3 from = centre + P3(place(rng), place(rng), place(rng)) * spread;
                P3 d(dir(rng), dir(rng), dir(rng));
                R ray(from, d);
                switch (i % 4)
                {
                case 1: // at a corner
                    ray = R(from, a - from);
                    break;
                case 2: // at an edge midpoint
                    ray = R(from, (a + b) * 0.5f - from);
                    break;
                case 3: // along an edge
                    ray = R(a - (b - a) * 0.5f, b - a);
                    break;
                default:
                    break;
                }
                ray.direction.normalize();
                const unsigned excluded = i % 3 == 0 ? m->F2V(f, 0) : 0xFFFFFFFFu;
                P3 want(9, 9, 9), got(9, 9, 9);
                unsigned wantFace = 424242, gotFace = 424242;
                const std::vector<unsigned> candidates = collectedFaces(*m, ray);
                const bool found = bruteForcePick(*m, ray, excluded, want, wantFace, &candidates);
                ASSERT_EQ(RIR::MESH::editMeshIntersectOptFAABBTNoTim(*m, ws, ray, excluded, got, gotFace),
                          found)
                    << "leaf " << leaf << " ray " << i;
                EXPECT_EQ(gotFace, wantFace) << "leaf " << leaf << " ray " << i;
                EXPECT_EQ(got, want) << "leaf " << leaf << " ray " << i;
                (found ? hits : misses) += 1;
                excludedHits += found && excluded != 0xFFFFFFFFu ? 1u : 0u;
            }
            EXPECT_GT(hits, 700u) << "leaf " << leaf;
            EXPECT_GT(misses, 50u) << "leaf " << leaf;
            EXPECT_GT(excludedHits, 200u) << "leaf " << leaf;
        }
    }
}
