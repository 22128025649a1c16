// The decimator's pieces: the work model's collapse steps and packing, the quadric algebra, the
// weighting modes and the candidate heap.
#include "triMeshFixtures.h"

#include "engine/postprocessing/decimationSlim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

using namespace RIR::MESH::POSTPROCESSING::DECI;
using roveze_test::P3;

namespace
{

// The model of a scan mesh, as the decimation driver builds it.
void load(MxStdModel& m, const roveze_test::triMesh& mesh)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        m.vertexAppended(m.appendVertex(mesh.vPos(v).x, mesh.vPos(v).y, mesh.vPos(v).z));
    for (unsigned f = 0; f < mesh.fn(); ++f)
        m.faceAppended(m.appendFace(mesh.fV0(f), mesh.fV1(f), mesh.fV2(f)));
}

// The octahedron (closed, every edge interior).
void octahedron(MxStdModel& m)
{
    load(m, roveze_test::soup({P3(1, 0, 0), P3(-1, 0, 0), P3(0, 1, 0), P3(0, -1, 0), P3(0, 0, 1), P3(0, 0, -1)},
                              {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}}));
}

bool uses(const MxStdModel& m, unsigned f, unsigned v)
{
    const auto& t = m.face(f);
    return t[0] == v || t[1] == v || t[2] == v;
}

TEST(decimationModel, planContractionSortsChangedKeptFirstAndDeadFaces)
{
    struct row
    {
        const char* name;
        std::function<void(MxStdModel&)> build;
        unsigned kept, removed;
        std::size_t dead;
    };
    const row rows[] = {{"interior edge of a closed mesh", octahedron, 0, 2, 2},
                        {"border edge", [](MxStdModel& m) { load(m, roveze_test::flatGrid(2)); }, 0, 1, 1}};
    for (const row& r : rows)
    {
        MxStdModel m(100, 100);
        r.build(m);
        pairContraction rec;
        m.planContraction(r.kept, r.removed, rec, nullptr);
        EXPECT_EQ(rec.deadFaces.size(), r.dead) << r.name;
        std::set<unsigned> expected;
        for (unsigned v : {r.kept, r.removed})
            for (unsigned f : m.facesOf(v))
                if (!(uses(m, f, r.kept) && uses(m, f, r.removed)))
                    expected.insert(f);
        EXPECT_EQ(std::set<unsigned>(rec.changedFaces.begin(), rec.changedFaces.end()), expected) << r.name;
        for (std::size_t i = 0; i < rec.changedFaces.size(); ++i)
            EXPECT_EQ(uses(m, rec.changedFaces[i], r.kept), i < rec.pivot) << r.name << " entry " << i;
        for (unsigned f : rec.deadFaces)
            EXPECT_TRUE(uses(m, f, r.kept) && uses(m, f, r.removed)) << r.name;
    }
}

TEST(decimationModel, contractMovesRemovedFacesOntoKept)
{
    for (bool withTarget : {false, true})
    {
        MxStdModel m(100, 100);
        octahedron(m);
        const P3 target(0.5f, 0.5f, 0.0f), before = m.vertex(0);
        pairContraction rec;
        m.planContraction(0, 2, rec, withTarget ? &target : nullptr);
        m.contract(rec);
        EXPECT_EQ(m.vertex(0), withTarget ? target : before);
        EXPECT_FALSE(m.isVertexValid(2));
        EXPECT_TRUE(m.facesOf(2).empty());
        for (unsigned f : rec.deadFaces)
            EXPECT_FALSE(m.isFaceValid(f));
        for (std::size_t i = rec.pivot; i < rec.changedFaces.size(); ++i)
        {
            const unsigned f = rec.changedFaces[i];
            EXPECT_TRUE(uses(m, f, 0) && !uses(m, f, 2)) << "face " << f;
            EXPECT_NE(std::count(m.facesOf(0).begin(), m.facesOf(0).end(), f), 0);
        }
        EXPECT_EQ(m.facesOf(0).size(), rec.changedFaces.size());
    }
}

TEST(decimationModel, packVerticesKeepsTheOrderAndRemapsFaces)
{
    MxStdModel m(2, 2);
    load(m, roveze_test::soup({P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0)}, {{0, 2, 4}, {4, 3, 0}}));
    m.packVertices();
    EXPECT_EQ(m.vertexCount(), 5u);
    EXPECT_EQ(m.face(1), (MxBlockModel::triangle{4, 3, 0}));

    m.vertexStatus(1).flags = 0;
    m.packVertices();
    ASSERT_EQ(m.vertexCount(), 4u);
    for (unsigned v = 0; v < 4; ++v)
        EXPECT_EQ(m.vertex(v).x, float(v == 0 ? 0 : v + 1));
    EXPECT_EQ(m.face(0), (MxBlockModel::triangle{0, 1, 3}));
    EXPECT_EQ(m.face(1), (MxBlockModel::triangle{3, 2, 0}));
    EXPECT_EQ(m.facesOf(3), (vertexFaceList{0, 1}));
}

TEST(decimationQuadrics, minimisersAndMeasures)
{
    vec3d out(7, 7, 7);
    EXPECT_FALSE(quadricOptimize(errorQuadric(0, 0, 1, -1), out));
    EXPECT_EQ(out, vec3d(7, 7, 7));
    errorQuadric corner = errorQuadric(1, 0, 0, -1) + errorQuadric(0, 1, 0, -2) + errorQuadric(0, 0, 1, -3);
    ASSERT_TRUE(quadricOptimize(corner, out));
    EXPECT_NEAR((out - vec3d(1, 2, 3)).length(), 0.0, 1e-12);

    const errorQuadric plane(1, 0, 0, -5); // least error at x = 5
    EXPECT_FALSE(segmentOptimize(plane, out, vec3d(1, 1, 1), vec3d(1, 1, 1)));
    ASSERT_TRUE(segmentOptimize(plane, out, vec3d(3, 0, 0), vec3d(0, 0, 0)));
    EXPECT_EQ(out, vec3d(3, 0, 0)); // the minimiser lies beyond pA
    ASSERT_TRUE(segmentOptimize(plane, out, vec3d(8, 0, 0), vec3d(0, 0, 0)));
    EXPECT_NEAR(out.x, 5.0, 1e-12);

    const double h = std::sqrt(3.0) / 2.0;
    EXPECT_NEAR(triangleCompactness(vec3d(0, 0, 0), vec3d(1, 0, 0), vec3d(0.5, h, 0)), 1.0, 1e-12);
    EXPECT_LT(triangleCompactness(vec3d(0, 0, 0), vec3d(1, 0, 0), vec3d(0.5, 0.01, 0)), 0.05);
    EXPECT_NEAR(triangleArea(vec3d(0, 0, 0), vec3d(2, 0, 0), vec3d(0, 3, 0)), 3.0, 1e-12);

    matrix3d inverse{};
    EXPECT_EQ(invertMatrix3d(matrix3d{{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}, inverse), 0.0);
    EXPECT_EQ(invertMatrix3d(matrix3d{{{2, 0, 0}, {0, 4, 0}, {1, 0, 1}}}, inverse), 8.0);
    EXPECT_DOUBLE_EQ(inverse[0][0], 0.5);
    EXPECT_DOUBLE_EQ(inverse[2][0], -0.5);
}

// The quadric of vertex 0 of the right triangle (0,0,0), (2,0,0), (0,2,0) (area 2, right angle at
// vertex 0) under each weighting, borders off; and a transform applied to it.
TEST(decimationQuadrics, weightingModesAndTransform)
{
    const double pi = std::acos(-1.0);
    matrix4d scale{};
    scale[0][0] = scale[1][1] = scale[2][2] = 2.0;
    scale[3][3] = 1.0;
    struct row
    {
        int mode;
        const matrix4d* transform;
        double c2, cd, d2;
    };
    // The plane is z = 0; the transform's adjoint diag(4, 4, 4, 8) scales c² by 16.
    const row rows[] = {{0, nullptr, 1, 0, 0},      {1, nullptr, 2, 0, 0}, {2, nullptr, pi / 2, 0, 0},
                        {4, nullptr, 2, 0, 0},      {5, nullptr, 16, 0, 0}, {0, &scale, 16, 0, 0}};
    for (const row& r : rows)
    {
        MxStdModel m(3, 1);
        load(m, roveze_test::soup({P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0)}, {{0, 1, 2}}));
        MxEdgeQSlim slim(m);
        slim.weightingMode = r.mode;
        slim.boundaryPenalty = 0.0;
        slim.quadricTransform = r.transform;
        slim.prepare();
        const errorQuadric& q = slim.vertexQuadrics[0];
        EXPECT_NEAR(q.c2, r.c2, 1e-12) << "mode " << r.mode;
        EXPECT_NEAR(q.a2 + q.b2 + std::fabs(q.ab) + std::fabs(q.cd) + q.d2, 0.0, 1e-12) << "mode " << r.mode;
        EXPECT_DOUBLE_EQ(q.weight, 2.0) << "mode " << r.mode;
    }

    errorQuadric shifted(0, 0, 1, -1); // z = 1
    shifted.weight = 3.0;
    transformQuadric(shifted, scale);
    EXPECT_DOUBLE_EQ(shifted.c2, 16.0);
    EXPECT_DOUBLE_EQ(shifted.cd, -32.0);
    EXPECT_DOUBLE_EQ(shifted.d2, 64.0);
    EXPECT_DOUBLE_EQ(shifted.weight, 3.0);
}

// Mode 4 divides an edge's cost by the summed area weight of its two ends.
TEST(decimationQuadrics, areaModeDividesTheCostByTheWeight)
{
    auto keyOf = [](int mode, double& weight)
    {
        MxStdModel m(4, 4);
        load(m, roveze_test::soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0.2f, 0.3f, 1)},
                                  {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}));
        MxEdgeQSlim slim(m);
        slim.weightingMode = mode;
        slim.placementMode = 0;
        slim.prepare();
        collapseCandidate edge;
        edge.first = 0;
        edge.second = 3;
        slim.placeTarget(edge);
        weight = (slim.vertexQuadrics[0] + slim.vertexQuadrics[3]).weight;
        return edge.heapKey;
    };
    double w1 = 0, w4 = 0;
    const float key1 = keyOf(1, w1), key4 = keyOf(4, w4);
    ASSERT_LT(key1, 0.0f);
    EXPECT_DOUBLE_EQ(w1, w4);
    EXPECT_NEAR(key4, key1 / w1, 1e-6);
}

// On a flat patch every collapse between interior vertices costs 0 and keeps the second end.
TEST(decimationSlim, flatInteriorEdgesCostNothingAndTakeTheSecondEnd)
{
    MxStdModel m(16, 18);
    load(m, roveze_test::flatGrid(3));
    MxEdgeQSlim slim(m);
    slim.weightingMode = 0;
    slim.prepare();
    const unsigned interior[] = {5, 6, 9, 10};
    unsigned seen = 0;
    for (unsigned v : interior)
        for (const collapseCandidate* e : slim.edgesOf(v))
            if (std::count(std::begin(interior), std::end(interior), e->first) &&
                std::count(std::begin(interior), std::end(interior), e->second))
            {
                EXPECT_EQ(e->heapKey, 0.0f);
                EXPECT_EQ(e->target, m.vertex(e->second));
                ++seen;
            }
    EXPECT_EQ(seen, 2u * 5u); // five interior edges, each seen from both ends
}

bool heapIsValid(const candidateHeap& h)
{
    for (std::size_t i = 0; i < h.size(); ++i)
    {
        if (h.at(i)->heapIndex != int(i))
            return false;
        if (i > 0 && h.at(i)->heapKey > h.at((i - 1) / 2)->heapKey)
            return false;
    }
    return true;
}

TEST(decimationSlim, heapFollowsAReferenceOrdering)
{
    std::mt19937 rng(7);
    std::vector<collapseCandidate> pool(200);
    std::vector<collapseCandidate*> inside;
    candidateHeap heap;
    for (int step = 0; step < 4000; ++step)
    {
        const int op = int(rng() % 4);
        collapseCandidate* e = &pool[rng() % pool.size()];
        e->heapKey = e->heapIndex == NOT_IN_HEAP ? float(rng() % 4) : e->heapKey;
        if (op == 0 && e->heapIndex == NOT_IN_HEAP)
        {
            heap.heapInsert(e);
            inside.push_back(e);
        }
        else if (op == 1 && e->heapIndex != NOT_IN_HEAP)
        {
            e->heapKey = float(rng() % 4) - 1.0f;
            heap.heapUpdate(e);
        }
        else if (op == 2)
        {
            const bool was = e->heapIndex != NOT_IN_HEAP;
            EXPECT_EQ(heap.heapRemove(e), was ? e : nullptr);
            if (was)
                inside.erase(std::find(inside.begin(), inside.end(), e));
        }
        else if (op == 3 && !inside.empty())
        {
            float best = inside.front()->heapKey;
            for (const collapseCandidate* c : inside)
                best = std::max(best, c->heapKey);
            collapseCandidate* top = heap.heapExtract();
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->heapKey, best);
            EXPECT_EQ(top->heapIndex, NOT_IN_HEAP);
            EXPECT_EQ(heap.heapRemove(top), nullptr); // a popped entry is not in the heap
            inside.erase(std::find(inside.begin(), inside.end(), top));
        }
        ASSERT_TRUE(heapIsValid(heap)) << "step " << step;
        ASSERT_EQ(heap.size(), inside.size());
    }

    // Equal keys never swap: the entry nearer the root stays on top, so after the first pop the last
    // entry, moved to the root, comes before its equal child.
    candidateHeap ties;
    collapseCandidate a, b, c;
    a.heapKey = b.heapKey = c.heapKey = 1.0f;
    ties.heapInsert(&a);
    ties.heapInsert(&b);
    ties.heapInsert(&c);
    EXPECT_EQ(ties.heapExtract(), &a);
    EXPECT_EQ(ties.heapExtract(), &c);
    EXPECT_EQ(ties.heapExtract(), &b);
    EXPECT_EQ(ties.heapExtract(), nullptr);
}

} // namespace
