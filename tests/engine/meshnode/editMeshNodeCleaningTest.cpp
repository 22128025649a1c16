#include "nodeFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;

namespace
{

// A strip of n triangles along x from (x0, 0), faces joined through their diagonals; returns
// its first face.
unsigned strip(editMeshNode& n, unsigned faces, float x0)
{
    const unsigned first = n.fn();
    const unsigned base = n.vn();
    const unsigned columns = faces / 2 + 1 + faces % 2;
    for (unsigned i = 0; i < columns; ++i)
    {
        n.addVertex(x0 + float(i), 0, 0);
        n.addVertex(x0 + float(i), 1, 0);
    }
    for (unsigned t = 0; t < faces; ++t)
    {
        const unsigned i = t / 2, a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        if (t % 2 == 0)
            n.addTriFace(a, c, b);
        else
            n.addTriFace(b, c, d);
    }
    n.checkState();
    return first;
}

struct pieceCase
{
    const char* name;
    std::vector<unsigned> pieces; // face counts, built apart from each other
    unsigned maxFaces;
    unsigned expectedFound, expectedMarked;
};

} // namespace

TEST(editMeshNodeCleaning, isolatedPiecesAreCountedAndRemovedBySize)
{
    const pieceCase cases[] = {
        {"10 and 5, up to 4", {10, 5}, 4, 0, 0},
        {"10 and 5, up to 5", {10, 5}, 5, 1, 5},
        {"10 and 5, up to 10", {10, 5}, 10, 2, 15},
        {"5, 10 and 1, up to 9", {5, 10, 1}, 9, 2, 6},
    };
    for (const pieceCase& c : cases)
    {
        editMeshNode n;
        float x = 0;
        for (unsigned p : c.pieces)
        {
            strip(n, p, x);
            x += float(p) + 10.0f;
        }
        std::vector<unsigned> sizes{3};
        EXPECT_EQ(n.countIsolatePieces(sizes), c.pieces.size()) << c.name;
        std::vector<unsigned> expectedSizes = c.pieces;
        expectedSizes.push_back(3);
        std::sort(expectedSizes.rbegin(), expectedSizes.rend());
        EXPECT_EQ(sizes, expectedSizes) << c.name << ": earlier contents sorted in";
        std::vector<bool> marks{true};
        unsigned marked = 99;
        EXPECT_EQ(n.getIsolatePieces(c.maxFaces, marks, marked), c.expectedFound) << c.name;
        EXPECT_EQ(marked, c.expectedMarked) << c.name;
        EXPECT_EQ(marks.size(), n.fn());
        const unsigned faces = n.fn();
        EXPECT_EQ(n.removeIsolatePieces(c.maxFaces), c.expectedFound) << c.name;
        EXPECT_EQ(n.fn(), faces - c.expectedMarked) << c.name << ": compacted";
        EXPECT_EQ(n.getEditMesh().getDelFn(), 0u);
    }
}

TEST(editMeshNodeCleaning, piecesTouchingAtOneVertexAreTwoAndAreasCountInclusively)
{
    editMeshNode n;
    n.addVertex(0, 0, 0);
    n.addVertex(1, 0, 0);
    n.addVertex(0, 1, 0);
    n.addVertex(-1, 0, 0);
    n.addVertex(0, -2, 0);
    n.addTriFace(0, 1, 2); // area 0.5
    n.addTriFace(0, 3, 4); // area 1, only vertex 0 shared
    n.checkState();
    std::vector<unsigned> sizes;
    EXPECT_EQ(n.countIsolatePieces(sizes), 2u);
    std::vector<bool> marks;
    unsigned marked = 0;
    EXPECT_EQ(n.getIsolatePiecesArea(0.5f, marks, marked), 1u);
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    EXPECT_EQ(n.getIsolatePiecesArea(0.49f, marks, marked), 0u);
    EXPECT_EQ(marked, 0u);
    EXPECT_EQ(n.removeIsolatePiecesArea(1.0f), 2u);
    EXPECT_EQ(n.fn(), 0u);
}

TEST(editMeshNodeCleaning, anEmptyMeshAnswersZeroAndLeavesTheMarks)
{
    editMeshNode n;
    std::vector<bool> marks{true, true};
    unsigned marked = 7;
    EXPECT_EQ(n.getIsolatePieces(10, marks, marked), 0u);
    EXPECT_EQ(n.getIsolatePiecesArea(10, marks, marked), 0u);
    EXPECT_EQ(marks.size(), 2u);
    EXPECT_EQ(marked, 7u);
    std::vector<unsigned> sizes;
    EXPECT_EQ(n.countIsolatePieces(sizes), 0u);
    EXPECT_EQ(n.removeIsolatePieces(10), 0u);
    EXPECT_EQ(n.removeDegenerateFace(), 0u);
    EXPECT_EQ(n.removeZeroAreaFace(), 0u);
    EXPECT_EQ(n.removeDuplicateFaces(), 0u);
    EXPECT_EQ(n.removeNotManifoldFlagFaces(), 0u);
    EXPECT_EQ(n.removeNotManifoldVertices(), 0u);
    EXPECT_EQ(n.eraseSelectedFaces(), 0u);
}

TEST(editMeshNodeCleaning, removeFaceNeedsAMarkPerFace)
{
    editMeshNode n;
    strip(n, 4, 0);
    EXPECT_EQ(n.removeFace({true, true}, 0, true), 0u);
    EXPECT_EQ(n.fn(), 4u);
    EXPECT_EQ(n.removeFace({true, false, true, false}, 0, false), 2u);
    EXPECT_EQ(n.fn(), 4u) << "not compacted";
    EXPECT_EQ(n.getEditMesh().getDelFn(), 2u);
    EXPECT_TRUE(n.isFaceDeleted(0));
    EXPECT_TRUE(n.isFaceDeleted(2));
}

// Duplicates in any order or orientation: all but one of each group go.
TEST(editMeshNodeCleaning, duplicateFacesInAnyOrientationLeaveOneCopy)
{
    struct dupCase
    {
        const char* name;
        std::vector<std::vector<unsigned>> faces;
        unsigned removed;
    } const cases[] = {
        {"reversed", {{0, 1, 2}, {2, 1, 0}}, 1},
        {"three copies", {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}, 2},
        {"a quad and a triangle on the same vertices", {{0, 1, 2, 3}, {0, 1, 2}}, 0},
        {"two quads", {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 1, 3}}, 1},
        {"distinct", {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}}, 0},
    };
    for (const dupCase& c : cases)
    {
        editMeshNode n;
        n.addVertex(0, 0, 0);
        n.addVertex(1, 0, 0);
        n.addVertex(1, 1, 0);
        n.addVertex(0, 1, 0);
        for (const auto& f : c.faces)
            if (f.size() == 3)
                n.addTriFace(f[0], f[1], f[2]);
            else
                n.addQuadFace(f[0], f[1], f[2], f[3]);
        n.checkState();
        EXPECT_EQ(n.removeDuplicateFaces(), c.removed) << c.name;
        EXPECT_EQ(n.getEditMesh().getDelFn(), c.removed) << c.name;
        EXPECT_EQ(n.fn(), c.faces.size()) << c.name << ": only flagged";
    }
}

// Of a face and its reversed copy, the one whose winding agrees with the neighbour stays.
TEST(editMeshNodeCleaning, duplicateFacesKeepTheWindingOfTheirNeighbours)
{
    struct windingCase
    {
        roveze_test::Faces faces, kept;
    } const cases[] = {
        {{{0, 1, 2}, {2, 1, 3}, {0, 2, 1}}, {{0, 1, 2}, {2, 1, 3}}},
        {{{0, 2, 1}, {2, 1, 3}, {0, 1, 2}}, {{2, 1, 3}, {0, 1, 2}}},
    };
    for (const windingCase& c : cases)
    {
        editMeshNode n;
        roveze_test::build(n.getEditMesh(), 4, c.faces);
        n.checkState();
        EXPECT_EQ(n.removeDuplicateFaces(), 1u);
        roveze_test::Faces live;
        for (unsigned f = 0; f < n.fn(); ++f)
            if (!n.isFaceDeleted(f))
                live.push_back(roveze_test::cornersOf(n.getEditMesh(), f));
        EXPECT_EQ(live, c.kept);
    }
}

TEST(editMeshNodeCleaning, degenerateAndZeroAreaFaces)
{
    editMeshNode n;
    for (unsigned i = 0; i < 4; ++i)
        n.addVertex(float(i), float(i * i), 0);
    n.addVertex(5, 5, 5); // 4, 5, 6 on one spot
    n.addVertex(5, 5, 5);
    n.addVertex(5, 5, 5);
    n.addTriFace(0, 1, 2);     // sound
    n.addQuadFace(0, 1, 1, 2); // repeated corner
    n.addTriFace(0, 1, 0);     // first and last the same
    n.addTriFace(4, 5, 6);     // distinct vertices, zero area
    n.checkState();
    EXPECT_EQ(n.removeDegenerateFace(), 2u);
    ASSERT_EQ(n.fn(), 2u);
    EXPECT_EQ(n.removeDegenerateFace(), 0u);
    EXPECT_EQ(n.removeZeroAreaFace(), 1u);
    EXPECT_EQ(n.fn(), 1u);
    EXPECT_EQ(n.fV(0, 2), 2u);
}

TEST(editMeshNodeCleaning, outOfRangeAreaAddsThePendingDeletions)
{
    editMeshNode n;
    strip(n, 8, 0); // faces of area 0.5
    n.addVertex(20, 0, 0);
    n.addVertex(30, 0, 0);
    n.addVertex(20, 10, 0);
    n.addTriFace(n.vn() - 3, n.vn() - 2, n.vn() - 1); // area 50
    n.checkState();
    n.deleteFace(0);
    n.deleteFace(1);
    EXPECT_EQ(n.removeFaceOutOfRangeArea(0.0f, 100.0f), 0u) << "nothing removed, pending deletions aside";
    EXPECT_EQ(n.getEditMesh().getDelFn(), 2u);
    EXPECT_EQ(n.removeFaceOutOfRangeArea(0.5f, 100.0f), 6u + 2u) << "the bounds are inclusive";
    EXPECT_EQ(n.fn(), 1u);
}

// Edge (0, 1) carries three triangles: a fin whose two other sides are free, and two that go on
// into further triangles.
TEST(editMeshNodeCleaning, nonManifoldFacesAndVertices)
{
    auto build = [](editMeshNode& n) {
        const P3 p[] = {{0, 0, 0},     {1, 0, 0},     {0.5f, 1, 0},  {1.5f, 1, 0},
                        {0.5f, -1, 0}, {-0.5f, -1, 0}, {0.5f, 0, 1}};
        for (const P3& q : p)
            n.addVertex(q);
        n.addTriFace(0, 1, 2); // 0
        n.addTriFace(1, 3, 2); // 1
        n.addTriFace(1, 0, 4); // 2
        n.addTriFace(4, 0, 5); // 3
        n.addTriFace(0, 1, 6); // 4: the fin
        n.checkState();
    };
    editMeshNode a;
    build(a);
    EXPECT_EQ(a.removeNotManifoldFlagFaces(), 1u);
    for (unsigned f = 0; f < a.fn(); ++f)
        EXPECT_EQ(a.isFaceDeleted(f), f == 4) << f;
    EXPECT_EQ(a.removeNotManifoldFlagFaces(), 0u) << "the edge is manifold now";

    editMeshNode b;
    build(b);
    b.selectVert(0);
    EXPECT_EQ(b.removeNotManifoldVertices(), 5u);
    EXPECT_TRUE(b.isVertexDeleted(0));
    EXPECT_TRUE(b.isVertexDeleted(1));
    EXPECT_FALSE(b.isVertexDeleted(2));
    EXPECT_EQ(b.getEditMesh().getDelVn(), 2u);
    EXPECT_EQ(b.getSelVn(), 0u) << "the deleted vertex leaves the selection count";
}

TEST(editMeshNodeCleaning, erasingTheSelectionAndVertexCleaning)
{
    editMeshNode n;
    strip(n, 4, 0);
    n.deleteFace(3);
    n.selectFace(0);
    n.selectFace(1);
    EXPECT_EQ(n.eraseSelectedFaces(), 3u) << "pending deletions included";
    EXPECT_EQ(n.getSelFn(), 0u);
    n.addVertex(0, 0, 0); // a copy of vertex 0, unused
    n.addVertex(9, 9, 9); // unused
    n.checkState();
    EXPECT_EQ(n.removeDuplicateVertices(), 1u);
    EXPECT_EQ(n.vn(), 3u) << "unused vertices go with the merge: the live face uses 3";
    n.addVertex(7, 7, 7);
    n.checkState();
    EXPECT_EQ(n.removeUnReferenceVertex(), 1u);
    EXPECT_EQ(n.vn(), 3u);
}
