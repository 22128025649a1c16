#include "algoFixtures.h"

#include "engine/algo/meshCutting.h"
#include "engine/algo/selfIntersection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using roveze_test::positionsOf;

namespace
{

// Two lone triangles crossing each other.
void crossingPair(editMeshNode& n)
{
    roveze_test::addTriangles(
        n, {P3(-2, -1, 0), P3(2, -1, 0), P3(0, 2, 0), P3(0, 0, -1), P3(0, 0.5f, 1), P3(0, -0.5f, 1)},
        {{0, 1, 2}, {3, 4, 5}});
}

// Every face of the mesh, in order.
std::vector<unsigned> allFaces(const editMeshNode& n)
{
    std::vector<unsigned> faces(n.fn());
    std::iota(faces.begin(), faces.end(), 0u);
    return faces;
}

// The answer of the work mesh's search on the mesh made of the listed faces.
bool subsetCrosses(const editMeshNode& n, const std::vector<unsigned>& faces)
{
    editMeshNode part;
    computeSubset(&n, faces, &part);
    return hasSelfIntersections(part);
}

// count triangles of about size across in the cube [0, 4]^3; every fifth reuses a corner of the
// one before.
void triangleSoup(editMeshNode& n, std::uint32_t seed, unsigned count, float size)
{
    std::uint32_t state = seed;
    const auto next = [&]
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (unsigned t = 0; t < count; ++t)
    {
        const P3 centre(4 * next(), 4 * next(), 4 * next());
        unsigned ids[3];
        for (unsigned& id : ids)
            id = n.addVertex(centre + P3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * size);
        if (t % 5 == 4)
            ids[0] = n.fV(n.fn() - 1, 1);
        n.addTriFace(ids[0], ids[1], ids[2]);
    }
}

} // namespace

TEST(selfIntersection, listedFacesGiveTheSearchsAnswerOnTheirSubset)
{
    struct meshCase
    {
        std::string what;
        editMeshNode mesh;
        std::vector<unsigned> faces;
        int expected = -1; // 1 crossing, 0 none, -1 whatever the search says
    };
    std::vector<meshCase> cases(16);
    cases[0].what = "closed sphere";
    roveze_test::addShape(cases[0].mesh, roveze_test::sphereShape(1.0f, 3));
    cases[0].expected = 0;
    cases[1].what = "sphere pierced by a triangle";
    roveze_test::addShape(cases[1].mesh, roveze_test::sphereShape(1.0f, 3));
    roveze_test::addTriangles(
        cases[1].mesh, {P3(0.7f, -0.1f, -0.1f), P3(1.5f, 0.1f, -0.1f), P3(1.1f, 0, 0.2f)}, {{0, 1, 2}});
    cases[1].expected = 1;
    cases[2].what = "two overlapping spheres";
    roveze_test::addShape(cases[2].mesh, roveze_test::sphereShape(1.0f, 2));
    roveze_test::addShape(cases[2].mesh, roveze_test::sphereShape(1.0f, 2), P3(1.2f, 0.3f, 0.1f));
    cases[2].expected = 1;
    cases[3].what = "the first of two overlapping spheres";
    roveze_test::addShape(cases[3].mesh, roveze_test::sphereShape(1.0f, 2));
    const unsigned firstSphere = cases[3].mesh.fn();
    roveze_test::addShape(cases[3].mesh, roveze_test::sphereShape(1.0f, 2), P3(1.2f, 0.3f, 0.1f));
    cases[3].faces.resize(firstSphere);
    std::iota(cases[3].faces.begin(), cases[3].faces.end(), 0u);
    cases[3].expected = 0;
    cases[4].what = "cubes sharing a corner vertex";
    roveze_test::twoCubes(cases[4].mesh);
    cases[4].expected = 0;
    cases[5].what = "cubes touching at a corner of their own each";
    roveze_test::addCube(cases[5].mesh, 0, 0, 0);
    roveze_test::addCube(cases[5].mesh, 1, 1, 1);
    cases[5].expected = 1;
    cases[6].what = "crossing pair";
    crossingPair(cases[6].mesh);
    cases[6].expected = 1;
    cases[7].what = "one of a crossing pair";
    crossingPair(cases[7].mesh);
    cases[7].faces = {1};
    cases[7].expected = 0;
    cases[8].what = "a triangle lying on a grid";
    roveze_test::addShape(cases[8].mesh, roveze_test::gridShape(30, 30, 0.5f));
    roveze_test::addTriangles(cases[8].mesh, {P3(3.1f, 3.2f, 0), P3(5.3f, 3.4f, 0), P3(4.2f, 6.1f, 0)},
                              {{0, 1, 2}});
    cases[8].expected = 1;
    cases[9].what = "a huge face over a grid";
    roveze_test::addShape(cases[9].mesh, roveze_test::gridShape(30, 30, 0.5f));
    roveze_test::addTriangles(cases[9].mesh, {P3(-5, -5, 0.25f), P3(40, -5, 0.25f), P3(-5, 40, 0.25f)},
                              {{0, 1, 2}});
    cases[9].expected = 0;
    cases[10].what = "a huge face through a bent grid";
    roveze_test::addShape(cases[10].mesh, roveze_test::gridShape(30, 30, 0.5f));
    for (unsigned v = 0; v < cases[10].mesh.vn(); ++v)
        cases[10].mesh.vPos(v).z =
            0.05f * (cases[10].mesh.vPos(v).x - 7.0f) * (cases[10].mesh.vPos(v).x - 7.0f);
    roveze_test::addTriangles(cases[10].mesh, {P3(-5, -5, 0.5f), P3(40, -5, 0.5f), P3(-5, 40, 0.5f)},
                              {{0, 1, 2}});
    cases[10].expected = 1;
    cases[11].what = "a crossing pair with a coordinate not a number";
    crossingPair(cases[11].mesh);
    roveze_test::addTriangles(cases[11].mesh,
                              {P3(std::numeric_limits<float>::quiet_NaN(), 0, 0), P3(5, 0, 0), P3(5, 1, 0)},
                              {{0, 1, 2}});
    cases[12].what = "a face of four corners counts by its first three";
    cases[12].mesh.addVertex(P3(0, 0, 0));
    cases[12].mesh.addVertex(P3(2, 0, 0));
    cases[12].mesh.addVertex(P3(2, 2, 0));
    cases[12].mesh.addVertex(P3(0, 2, 0));
    cases[12].mesh.addQuadFace(0, 1, 2, 3);
    roveze_test::addTriangles(cases[12].mesh, {P3(0.2f, 1.5f, -1), P3(0.4f, 1.5f, 1), P3(0.3f, 1.9f, 1)},
                              {{0, 1, 2}});
    cases[12].expected = 0;
    cases[13].what = "a face past the last";
    crossingPair(cases[13].mesh);
    cases[13].faces = {0, 1, 2};
    cases[13].expected = 0;
    // Huge faces among small ones link to every cell: the cells grow until the links are few again.
    for (int i = 14; i < 16; ++i)
    {
        roveze_test::addShape(cases[size_t(i)].mesh, roveze_test::gridShape(100, 100, 0.1f));
        for (int layer = 0; layer < 100; ++layer)
        {
            const float z = 0.25f + 0.005f * float(layer);
            roveze_test::addTriangles(cases[size_t(i)].mesh, {P3(-5, -5, z), P3(40, -5, z), P3(-5, 40, z)},
                                      {{0, 1, 2}});
        }
    }
    cases[14].what = "a stack of huge faces over a grid";
    cases[14].expected = 0;
    cases[15].what = "a stack of huge faces over a grid and a face through them";
    roveze_test::addTriangles(cases[15].mesh, {P3(3, 3, -1), P3(3.5f, 3, 1), P3(3, 3.5f, 1)}, {{0, 1, 2}});
    cases[15].expected = 1;
    for (meshCase& c : cases)
    {
        if (c.faces.empty())
            c.faces = allFaces(c.mesh);
        const bool reference = subsetCrosses(c.mesh, c.faces);
        EXPECT_EQ(listedFacesCross(c.mesh, c.faces), reference) << c.what;
        if (c.expected >= 0)
        {
            EXPECT_EQ(reference, c.expected == 1) << c.what;
        }
    }
    EXPECT_FALSE(listedFacesCross(cases[6].mesh, {}));
}

TEST(selfIntersection, listedFacesAgreeWithTheSearchOnTriangleSoups)
{
    // Sparse soups rarely cross, dense ones always do; both answers must come up.
    unsigned crossing = 0, clear = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        editMeshNode soup;
        triangleSoup(soup, seed, seed % 2 ? 60 : 400, seed % 3 ? 0.3f : 0.05f);
        const std::vector<unsigned> faces = allFaces(soup);
        const bool reference = subsetCrosses(soup, faces);
        EXPECT_EQ(listedFacesCross(soup, faces), reference) << seed;
        // Every other face only, from the back.
        std::vector<unsigned> some;
        for (unsigned f = 0; f < soup.fn(); f += 2)
            some.push_back(f);
        EXPECT_EQ(listedFacesCross(soup, some), subsetCrosses(soup, some)) << seed;
        (reference ? crossing : clear) += 1;
    }
    EXPECT_GT(crossing, 5u);
    EXPECT_GT(clear, 5u);
}

TEST(selfIntersection, aListedFaceSetAnswersForTheMeshAsItWasTaken)
{
    editMeshNode pair;
    crossingPair(pair);
    const listedFaceSet taken(pair, allFaces(pair));
    for (unsigned v = 3; v < pair.vn(); ++v)
        pair.vPos(v).z += 5.0f;
    EXPECT_FALSE(listedFacesCross(pair, allFaces(pair)));
    EXPECT_TRUE(taken.cross());
}

TEST(selfIntersection, closedSphereIsLeftAsItIs)
{
    editMeshNode in, out;
    roveze_test::addShape(in, roveze_test::sphereShape(1.0f, 2));
    roveze_test::progressLog log;
    EXPECT_EQ(CLEANING::computeRemoveSelfIntersaction(in, out, 5, 2, &log), 0u);
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    EXPECT_EQ(positionsOf(out), positionsOf(in));
    EXPECT_EQ(out.fn(), in.fn());
}

TEST(selfIntersection, lonePairsAndRingCounts)
{
    struct
    {
        unsigned passes, rings, result;
    } cases[] = {{1, 1, 2}, {4, 1, 2}, {3, 0, 2}, {0, 1, 0}};
    for (const auto& c : cases)
    {
        editMeshNode in, out;
        crossingPair(in);
        EXPECT_EQ(computeRemoveSelfIntersaction(in, out, c.passes, c.rings, nullptr), c.result) << c.passes;
        // Every vertex of a lone triangle is on the border: nothing moves.
        EXPECT_EQ(positionsOf(out), positionsOf(in));
        EXPECT_EQ(out.fn(), 2u);
    }
}

TEST(selfIntersection, relaxesTheSurfaceRoundACrossing)
{
    // A lone triangle pierces the sphere: with one ring the sphere's vertices on the crossing faces move
    // (inwards: the sphere is convex), far ones and the triangle's stay.
    editMeshNode in;
    roveze_test::addShape(in, roveze_test::sphereShape(1.0f, 2));
    const unsigned sphereVertices = in.vn();
    roveze_test::addTriangles(in, {P3(0.7f, -0.1f, -0.1f), P3(1.5f, 0.1f, -0.1f), P3(1.1f, 0, 0.2f)},
                              {{0, 1, 2}});
    editMeshNode out;
    const unsigned entries = computeRemoveSelfIntersaction(in, out, 1, 1, nullptr);
    EXPECT_GE(entries, 2u);
    ASSERT_EQ(out.vn(), in.vn());
    unsigned moved = 0;
    for (unsigned v = 0; v < sphereVertices; ++v)
        if (!(out.vPos(v) == in.vPos(v)))
        {
            ++moved;
            EXPECT_LT(out.vPos(v).length(), in.vPos(v).length());
            EXPECT_GT(in.vPos(v).x, 0.3f);
        }
    EXPECT_GT(moved, 0u);
    for (unsigned v = sphereVertices; v < in.vn(); ++v)
        EXPECT_EQ(out.vPos(v), in.vPos(v));
    // Without rings nothing moves and every pass finds the same entries.
    editMeshNode still;
    EXPECT_EQ(computeRemoveSelfIntersaction(in, still, 3, 0, nullptr), entries);
    EXPECT_EQ(positionsOf(still), positionsOf(in));
}
