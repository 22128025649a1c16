#include "kits/vcg/vcgClean.h"
#include "kits/vcg/vcgMesh.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RIR::THIRD_PARTY::VCG;

namespace
{

// n vertices at (i, i*i mod 7, 0) and the given triangles.
void build(vcgMesh& m, unsigned n, const std::vector<std::vector<unsigned>>& faces)
{
    m.AddVertices(n);
    for (unsigned i = 0; i < n; ++i)
        m.vert[i].P() = coord(float(i), float((i * i) % 7), 0.0f);
    m.AddFaces(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            m.face[f].V(k) = &m.vert[faces[f][std::size_t(k)]];
    updateFaceFaceTopology(m);
}

// Length of the ring round edge j of f.
int ringSize(CFaceO& f, int j)
{
    int size = 1;
    for (facePos p(&f, j); p.f->FFp(p.z) != &f; ++size)
        p.FlipF();
    return size;
}

} // namespace

TEST(vcgMesh, ringsBorderManifoldAndDetach)
{
    vcgMesh m;
    build(m, 6, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {2, 1, 5}});
    EXPECT_EQ(ringSize(m.face[0], 0), 3);
    EXPECT_FALSE(isManifold(m.face[0], 0));
    EXPECT_TRUE(isBorder(m.face[0], 2));
    EXPECT_TRUE(isManifold(m.face[0], 1)) << "edge 1-2 with face 3";
    EXPECT_EQ(m.face[0].FFp(1), &m.face[3]);
    ffDetach(m.face[2], 0);
    EXPECT_TRUE(isBorder(m.face[2], 0));
    EXPECT_EQ(ringSize(m.face[0], 0), 2);
    EXPECT_TRUE(isManifold(m.face[0], 0));
    EXPECT_TRUE(isManifold(m.face[1], 0));
}

TEST(vcgMesh, fanWalkCountsFacesRoundAVertex)
{
    vcgMesh m;
    // Vertex 6 inside a closed fan of six, vertex 0 on the border of three of them.
    build(m, 7, {{6, 0, 1}, {6, 1, 2}, {6, 2, 3}, {6, 3, 4}, {6, 4, 5}, {6, 5, 0}});
    EXPECT_EQ(facePos(&m.face[0], 0).NumberOfIncidentFaces(), 6);
    EXPECT_EQ(facePos(&m.face[0], 1).NumberOfIncidentFaces(), 2) << "vertex 0: two faces, border";
    EXPECT_EQ(vcgClean::countNonManifoldVertexFF(m, false), 0);
}

TEST(vcgMesh, bowtieVertexIsNonManifoldAndSelected)
{
    vcgMesh m;
    build(m, 5, {{0, 1, 2}, {0, 3, 4}});
    m.vert[4].SetS();
    EXPECT_EQ(vcgClean::countNonManifoldVertexFF(m, true), 1);
    for (const CVertexO& v : m.vert)
        EXPECT_EQ(v.IsS(), v.Index() == 0);
    selectionStack stack(m);
    stack.push();
    vcgClean::vertexClearSelection(m);
    EXPECT_TRUE(stack.pop());
    EXPECT_TRUE(m.vert[0].IsS());
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(vcgClean::removeNonManifoldVertex(m), 1);
    EXPECT_EQ(m.fn, 0u);
    EXPECT_EQ(m.vn, 4u);
    EXPECT_EQ(vcgClean::removeUnreferencedVertex(m), 4);
    EXPECT_EQ(m.vn, 0u);
}

TEST(vcgMesh, referencesStayValidAsTheArraysGrow)
{
    vcgMesh m;
    CVertexO* first = m.AddVertices(3);
    first->P() = coord(1, 2, 3);
    CFaceO* face = m.AddFaces(1);
    face->V(0) = first;
    m.AddVertices(100000);
    m.AddFaces(100000);
    EXPECT_EQ(&m.vert[0], first);
    EXPECT_EQ(&m.face[0], face);
    EXPECT_EQ(face->V(0)->cP().y, 2.0f);
    EXPECT_EQ(m.vert[100002].Index(), 100002u);
    m.DeleteVertex(m.vert[1]);
    m.DeleteVertex(m.vert[1]);
    EXPECT_EQ(m.vn, 100002u) << "deleting twice counts once";
}

TEST(vcgMesh, userBitsBelongToTheMesh)
{
    vcgMesh a, b;
    const int bitA = a.NewUserBit();
    EXPECT_NE(bitA, 0);
    EXPECT_EQ(b.NewUserBit(), bitA) << "another mesh hands out the same bit";
    const int second = a.NewUserBit();
    EXPECT_NE(second, bitA);
    a.DeleteUserBit(bitA);
    EXPECT_EQ(a.NewUserBit(), bitA);
    int taken = 0;
    while (a.NewUserBit() != 0)
        ++taken;
    EXPECT_GT(taken, 10);
    a.AddVertices(1);
    a.vert[0].SetUserBit(second);
    EXPECT_TRUE(a.vert[0].IsUserBit(second));
    EXPECT_FALSE(a.vert[0].IsD() || a.vert[0].IsS() || a.vert[0].IsV());
}

TEST(vcgMesh, temporaryDataPerElement)
{
    vcgMesh m;
    build(m, 4, {{0, 1, 2}, {0, 2, 3}});
    SimpleTempData<CVertexO, int> uses(m.vert, 0);
    for (const CFaceO& f : m.face)
        for (int k = 0; k < 3; ++k)
            ++uses[*f.V(k)];
    EXPECT_EQ(uses[m.vert[0]], 2);
    EXPECT_EQ(uses[m.vert[1]], 1);
    SimpleTempData<CFaceO, float> area(m.face, 0.0f);
    area[m.face[1]] = vcgClean::doubleArea(m.face[1]);
    EXPECT_GT(area[m.face[1]], 0.0f);
    EXPECT_EQ(area[m.face[0]], 0.0f);
}

// The ring round an edge runs through its live faces in face order and back to the first, each link naming
// the next face's own index of the edge; a deleted face among them is left out.
TEST(vcgMesh, ringsRunInFaceOrderPastDeletedFaces)
{
    vcgMesh m;
    m.AddVertices(6);
    for (unsigned i = 0; i < 6; ++i)
        m.vert[i].P() = coord(float(i), float((i * i) % 7), 0.0f);
    const std::vector<std::vector<unsigned>> faces = {{0, 1, 2}, {1, 0, 3}, {3, 1, 0}, {4, 0, 1}, {1, 5, 0}};
    m.AddFaces(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            m.face[f].V(k) = &m.vert[faces[f][std::size_t(k)]];
    m.DeleteFace(m.face[1]);
    updateFaceFaceTopology(m);
    // Edge 0-1 is edge 0 of face 0, 1 of face 2, 1 of face 3 and 2 of face 4.
    const struct
    {
        int face, edge, next, nextEdge;
    } links[] = {{0, 0, 2, 1}, {2, 1, 3, 1}, {3, 1, 4, 2}, {4, 2, 0, 0}};
    for (const auto& l : links)
    {
        EXPECT_EQ(m.face[std::size_t(l.face)].FFp(l.edge), &m.face[std::size_t(l.next)]) << l.face;
        EXPECT_EQ(m.face[std::size_t(l.face)].FFi(l.edge), l.nextEdge) << l.face;
    }
    EXPECT_TRUE(isBorder(m.face[0], 1)) << "edge 1-2";
}
