#include "algoFixtures.h"

#include "engine/algo/localSmoothing.h"
#include "engine/algo/measurementDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::REMESHING::localSmoothing;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

TEST(localSmoothing, symmetricNeighbourhoodStaysAndFarVerticesAreUntouched)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(6, 6));
    const editMesh before(m);
    std::vector<unsigned char> touched = {9};
    localSmoothing(m, {24}, 0.5f, touched);
    ASSERT_EQ(touched.size(), m.vn());
    EXPECT_EQ(touched[0], 9);
    EXPECT_EQ(touched[24], 1);
    EXPECT_EQ(m.vPos(24), before.vPos(24));
    // The neighbours lie at distance 1, beyond the radius.
    for (unsigned v : {23u, 25u, 17u, 31u})
    {
        EXPECT_EQ(touched[v], 0) << v;
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << v;
    }
}

TEST(localSmoothing, aVertexListedTwiceIsSmoothedTwice)
{
    editMesh once;
    roveze_test::addShape(once, roveze_test::gridShape(6, 6));
    once.vPos(24).z = 1.0f;
    editMesh twice(once);
    localSmoothing(once, {24}, 2.5f);
    localSmoothing(twice, {24, 24}, 2.5f);
    EXPECT_LT(once.vPos(24).z, 1.0f);
    EXPECT_GT(once.vPos(17).z, 0.0f);
    EXPECT_NE(once.vPos(17).z, twice.vPos(17).z);
    // A radius of 0, an empty list or a vertex that does not exist move nothing.
    const editMesh kept(twice);
    std::vector<unsigned char> touched;
    localSmoothing(twice, {24}, 0.0f, touched);
    localSmoothing(twice, {}, 1.0f, touched);
    localSmoothing(twice, {4000}, 1.0f, touched);
    EXPECT_EQ(touched, std::vector<unsigned char>(twice.vn(), 0));
    for (unsigned v = 0; v < twice.vn(); ++v)
        EXPECT_EQ(twice.vPos(v), kept.vPos(v));
}

namespace
{

// The smoothing written the plain way: each listed vertex's region walked on the mesh, its sweeps moving
// the mesh's own vertices one after the other.
void smoothOneRegionAfterAnother(editMesh& mesh, const std::vector<unsigned>& vertices, float radius,
                                 std::vector<unsigned char>& touched)
{
    touched.assign(mesh.vn(), 0);
    std::vector<P3> centres;
    for (unsigned v : vertices)
        centres.push_back(mesh.vPos(v));
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        std::vector<unsigned> region{vertices[i]};
        std::vector<bool> seen(mesh.vn(), false);
        seen[vertices[i]] = true;
        for (unsigned step = 0; step < 5; ++step)
            for (std::size_t j = 0, reached = region.size(); j < reached; ++j)
                for (unsigned k = 0; k < mesh.V2ENUM(region[j]); ++k)
                    for (unsigned end = 0; end < 2; ++end)
                    {
                        const unsigned w = mesh.E2V(mesh.V2E(region[j], k), end);
                        if (!seen[w])
                        {
                            seen[w] = true;
                            region.push_back(w);
                        }
                    }
        for (unsigned sweep = 0; sweep < 150; ++sweep)
            for (unsigned v : region)
            {
                const P3 d = mesh.vPos(v) - centres[i];
                if (!(d * d <= radius * radius))
                    continue;
                const float t = 1.0f - (d * d == 0.0f ? 0.0f : std::sqrt(d * d)) / radius;
                mesh.vPos(v) += (RIR::MESH::ALGO::REMESHING::halfStepAverage(mesh, v) - mesh.vPos(v)) * t;
                touched[v] = 1;
            }
    }
}

} // namespace

// Enough listed vertices that the regions are shared out between threads: two rows far apart listed in
// turn (two independent runs of overlapping regions) and a vertex listed twice. Every vertex ends where the
// regions smoothed one after the other in list order put it, to the bit.
TEST(localSmoothing, regionsSharedOutBetweenThreadsMoveAsOneAfterAnother)
{
    editMesh start;
    roveze_test::addShape(start, roveze_test::gridShape(80, 40, 0.1f));
    for (unsigned v = 0; v < start.vn(); ++v)
        start.vPos(v).z = 0.02f * float((v * 7) % 5) + 0.01f * float((v * 3) % 4);
    std::vector<unsigned> listed;
    for (unsigned x = 2; x < 78; ++x)
    {
        listed.push_back(5 * 81 + x);
        listed.push_back(35 * 81 + x);
    }
    listed.push_back(5 * 81 + 40);
    ASSERT_GE(listed.size(), 64u);
    editMesh shared(start), byHand(start);
    std::vector<unsigned char> touched, touchedByHand;
    localSmoothing(shared, listed, 0.35f, touched);
    smoothOneRegionAfterAnother(byHand, listed, 0.35f, touchedByHand);
    EXPECT_EQ(touched, touchedByHand);
    unsigned moved = 0;
    for (unsigned v = 0; v < start.vn(); ++v)
    {
        EXPECT_EQ(shared.vPos(v), byHand.vPos(v)) << v;
        moved += shared.vPos(v) == start.vPos(v) ? 0 : 1;
    }
    EXPECT_GT(moved, 500u);
}

TEST(intersectionsRemoval, onlyVerticesClearlyOutsideMoveOntoTheSurface)
{
    editMeshNode other;
    roveze_test::addShape(other, roveze_test::sphereShape(5.0f, 2));
    const P3 dir = other.vPos(3) * (1.0f / 5.0f);
    editMeshNode reference;
    for (float radius : {5.0004f, 5.001f, 4.0f})
        reference.addVertex(dir * radius);
    reference.checkState();
    editMeshNode output;
    EXPECT_EQ(RIR::MESH::ALGO::REMESHING::intersectionsRemoval(reference, other, output), 0u);
    ASSERT_EQ(output.vn(), 3u);
    EXPECT_EQ(output.vPos(0), reference.vPos(0));
    EXPECT_NEAR((output.vPos(1) - other.vPos(3)).length(), 0.0f, 1e-5f);
    EXPECT_EQ(output.vPos(2), reference.vPos(2));
    // The other node's normals were missing; it is left as it was.
    EXPECT_FALSE(other.hasVN());
}

// Into another node, in place and on the positions alone, the removal moves the vertices as the signed
// measurement onto a copy of the other node first did: the same positions bit for bit, with the other's
// normals and without them; the other node is left as it was.
TEST(intersectionsRemoval, inPlaceAndOnPositionsAsOnACopyOfTheOther)
{
    for (bool normals : {true, false})
    {
        editMeshNode other;
        roveze_test::addShape(other, roveze_test::sphereShape(5.0f, 2));
        if (normals)
            other.computeVertexFaceNormalizedNormals(true);
        editMeshNode reference;
        for (unsigned k = 0; k < 240; ++k)
        {
            const P3 dir = other.vPos(k % other.vn()) * (1.0f / 5.0f);
            reference.addVertex(dir * (4.99f + 0.0001f * float(k % 200)) + P3(0.001f * float(k % 7), 0, 0));
        }
        reference.checkState();
        editMeshNode copy(other);
        std::vector<float> distances;
        std::vector<P3> closest;
        std::vector<std::uint32_t> faces;
        ASSERT_TRUE(RIR::MESH::ALGO::MEASUREMENT::distance::computeSignedDistance(
            &reference, &copy, false, std::numeric_limits<float>::max(), distances, closest, faces, nullptr));
        std::vector<P3> expected = roveze_test::positionsOf(reference);
        unsigned moved = 0;
        for (std::size_t v = 0; v < expected.size(); ++v)
            if (distances[v] >= 0.0005f)
            {
                expected[v] = closest[v];
                ++moved;
            }
        EXPECT_GT(moved, 20u);
        EXPECT_LT(moved, 220u);

        editMeshNode output, inPlace;
        EXPECT_EQ(RIR::MESH::ALGO::REMESHING::intersectionsRemoval(reference, other, output), 0u);
        inPlace.clone(&reference);
        EXPECT_EQ(RIR::MESH::ALGO::REMESHING::intersectionsRemoval(inPlace, other, inPlace), 0u);
        std::vector<P3> points = roveze_test::positionsOf(reference);
        EXPECT_TRUE(RIR::MESH::ALGO::REMESHING::removeIntersections(points, other));
        for (const std::vector<P3>& got : {roveze_test::positionsOf(output), roveze_test::positionsOf(inPlace), points})
        {
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), expected.size() * sizeof(P3)), 0) << normals;
        }
        EXPECT_EQ(other.hasVN(), normals);
    }
}
