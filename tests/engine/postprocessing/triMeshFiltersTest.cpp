// Scanner filters of the scan triangle mesh.
#include "triMeshFixtures.h"

#include "engine/math/matrix4.h"
#include "tests/support/mathPrinters.h"

using RIR::MATH::matrix4;
using namespace roveze_test;

namespace
{

struct rangeMapResult
{
    unsigned removed, edge, area, pieces;
    bool operator==(const rangeMapResult& o) const
    {
        return removed == o.removed && edge == o.edge && area == o.area && pieces == o.pieces;
    }
};

std::ostream& operator<<(std::ostream& os, const rangeMapResult& r)
{
    return os << "{" << r.removed << ", " << r.edge << ", " << r.area << ", " << r.pieces << "}";
}

rangeMapResult filter(triMesh& m, unsigned areaLevel, unsigned pieceFaces, float maxEdgeLength)
{
    rangeMapResult r{0, 9, 9, 9};
    r.removed = m.filterRangeMap(r.edge, r.area, r.pieces, areaLevel, pieceFaces, maxEdgeLength);
    return r;
}

// The 2 x 2 grid (8 faces of area 0.5), a far triangle of area 8 and a far triangle whose first two
// corners coincide (distinct vertices at one position).
triMesh rangeMap()
{
    triMesh m = flatGrid(2);
    const unsigned a = m.addVertex(10, 0, 0), b = m.addVertex(14, 0, 0), c = m.addVertex(10, 4, 0);
    m.addTriFace(a, b, c);
    const unsigned d = m.addVertex(20, 0, 0), e = m.addVertex(20, 0, 0), f = m.addVertex(20, 1, 0);
    m.addTriFace(d, e, f);
    return m;
}

TEST(triMeshFilters, rangeMapEdgeAreaAndPieceTests)
{
    struct row
    {
        const char* what;
        unsigned areaLevel, pieceFaces;
        float maxEdgeLength;
        rangeMapResult expected;
        unsigned facesLeft, verticesLeft;
    };
    const std::vector<row> rows = {
        {"edge limit 0 takes every face", 256, 0, 0.0f, {10, 10, 0, 0}, 0, 0},
        {"coincident corners go whatever the limit", 256, 0, 1e9f, {1, 1, 0, 0}, 9, 12},
        {"edge limit between the cell and the big triangle", 256, 0, 2.0f, {2, 2, 0, 0}, 8, 9},
        {"level 255: the largest area", 255, 0, 1e9f, {2, 1, 1, 0}, 8, 9},
        {"level 0: every face left", 0, 0, 1e9f, {10, 1, 9, 0}, 0, 0},
        {"pieces of at most one face", 256, 1, 1e9f, {1, 1, 0, 1}, 8, 9},
    };
    for (const row& r : rows)
    {
        triMesh m = rangeMap();
        EXPECT_EQ(filter(m, r.areaLevel, r.pieceFaces, r.maxEdgeLength), r.expected) << r.what;
        EXPECT_EQ(m.fn(), r.facesLeft) << r.what;
        EXPECT_EQ(m.vn(), r.verticesLeft) << r.what;
    }
    triMesh empty;
    EXPECT_EQ(filter(empty, 0, 1, 0.0f), (rangeMapResult{0, 0, 0, 0}));
}

TEST(triMeshFilters, cropKeepsFacesStrictlyAbove)
{
    // Face 0 above z = 0, face 1 with a corner on the plane, face 2 below.
    triMesh m =
        soup({P3(0, 0, 1), P3(1, 0, 1), P3(0, 1, 2), P3(0, 0, 0), P3(0, 0, -1), P3(1, 0, -1), P3(0, 1, -1)},
             {{0, 1, 2}, {3, 1, 2}, {4, 5, 6}});
    m.computeVertexFaceNormals(false);
    m.computeFaceFlags();
    for (int axis : {3, -1})
    {
        triMesh same = m;
        same.crop(axis, 0.0f);
        EXPECT_EQ(faceList(same), faceList(m)) << axis;
        EXPECT_EQ(same.vn(), 7u) << axis;
        EXPECT_TRUE(same.hasFaceFlags()) << axis;
    }
    const P3 normal = m.fNor(0);
    m.crop(2, 0.0f);
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(m.vn(), 3u);
    ASSERT_TRUE(m.hasFN());
    EXPECT_EQ(m.fNor(0), normal);
    EXPECT_FALSE(m.hasFaceFlags());
    EXPECT_EQ(m.getBoxVert().min, P3(0, 0, 1));
}

TEST(triMeshFilters, rotaryTableKeepsCentroidsInsideTheCylinder)
{
    // Centroids (5, 0, 0), (0, 0, 10.5) and (1, 1, 5).
    triMesh m = soup({P3(4, -1, 0), P3(6, -1, 0), P3(5, 2, 0), P3(0, 0, 10), P3(1, 0, 11), P3(-1, 0, 10.5f),
                      P3(1, 1, 4), P3(2, 1, 5), P3(0, 1, 6)},
                     {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    const std::vector<unsigned> faces = faceList(m);
    triMesh moved = m;
    EXPECT_EQ(m.removeFacesOutsideRotaryTable(P3(0, 0, 0), P3(0, 0, 10), 5.0f, matrix4<float>()), 1u);
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 2, 6, 7, 8}));
    EXPECT_EQ(m.vn(), 9u) << "vertices stay";

    // The matrix moves the mesh first, and the mesh stays moved.
    matrix4<float> up;
    up(3, 2) = 100.0f;
    EXPECT_EQ(moved.removeFacesOutsideRotaryTable(P3(0, 0, 100), P3(0, 0, 110), 5.0f, up), 1u);
    EXPECT_EQ(moved.vPos(0), P3(4, -1, 100));
    EXPECT_EQ(moved.removeFacesOutsideRotaryTable(P3(0, 0, 100), P3(0, 0, 110), 5.0f, matrix4<float>()), 0u);
}

TEST(triMeshFilters, confidenceByViewingAngle)
{
    struct row
    {
        float maxAngle;
        unsigned removed;
        std::vector<unsigned> facesLeft;
    };
    for (const row& r : {row{90.0f, 1, {0, 1, 2, 3, 4, 5}}, row{180.0f, 0, {0, 1, 2, 3, 4, 5, 0, 2, 1}},
                         row{30.0f, 2, {0, 1, 2}}})
    {
        // Face 0 points up, face 1 at 45 degrees, face 2 down.
        triMesh m = soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 1)},
                         {{0, 1, 2}, {3, 4, 5}, {0, 2, 1}});
        EXPECT_EQ(m.removeFacesByConfidence(P3(0, 0, 1), r.maxAngle), r.removed) << r.maxAngle;
        EXPECT_EQ(faceList(m), r.facesLeft) << r.maxAngle;
        ASSERT_TRUE(m.hasFN());
        EXPECT_NEAR(m.fNor(0).length(), 1.0f, 1e-6f);
    }
}

} // namespace
