// Connected pieces, shape and screen selections and erasing of the scan triangle mesh.
#include "triMeshFixtures.h"

#include "engine/geometry/capsule3.h"
#include "engine/geometry/sphere3.h"
#include "engine/renderer/viewportStates.h"
#include "tests/support/mathPrinters.h"

#include <functional>

using RIR::MATH::axisAlignedBox3;
using RIR::MATH::capsule3;
using RIR::MATH::sphere3;
using namespace roveze_test;

namespace
{

// Strips of n unit squares (2 n faces) side by side along x, each a piece, one strip per entry
// (2 faces per square), strips 10 apart along y.
triMesh strips(const std::vector<unsigned>& faces)
{
    triMesh m;
    for (std::size_t s = 0; s < faces.size(); ++s)
    {
        const unsigned squares = faces[s] / 2, first = m.vn();
        for (unsigned x = 0; x <= squares; ++x)
        {
            m.addVertex(float(x), 10.0f * float(s), 0.0f);
            m.addVertex(float(x), 10.0f * float(s) + 1.0f, 0.0f);
        }
        for (unsigned x = 0; x < squares; ++x)
        {
            const unsigned a = first + 2 * x;
            m.addQuadFace(a, a + 2, a + 3, a + 1);
        }
    }
    return m;
}

TEST(triMeshPieces, removeIsolatePiecesByLimit)
{
    struct row
    {
        unsigned limit, pieces, facesLeft;
    };
    for (const row& r :
         {row{0, 0, 40}, row{9, 0, 40}, row{10, 2, 20}, row{19, 2, 20}, row{20, 3, 0}, row{1000, 3, 0}})
    {
        triMesh m = strips({10, 10, 20});
        EXPECT_EQ(m.removeIsolatePieces(r.limit), r.pieces) << r.limit;
        EXPECT_EQ(m.fn(), r.facesLeft) << r.limit;
        EXPECT_EQ(m.vn(), 46u) << "vertices stay until they are compacted";
    }
    triMesh empty;
    EXPECT_EQ(empty.removeIsolatePieces(10), 0u);
}

TEST(triMeshPieces, removeMinorIsolatePiecesKeepsTheFirstLargest)
{
    triMesh one = flatGrid(3);
    EXPECT_EQ(one.removeMinorIsolatePieces(), 1u);
    EXPECT_EQ(one.fn(), 18u);

    triMesh m = strips({10, 30, 30});
    const std::vector<unsigned> before = faceList(m);
    EXPECT_EQ(m.removeMinorIsolatePieces(), 3u);
    EXPECT_EQ(faceList(m), std::vector<unsigned>(before.begin() + 30, before.begin() + 120));

    triMesh empty;
    EXPECT_EQ(empty.removeMinorIsolatePieces(), 0u);
}

TEST(triMeshPieces, trianglesSharingOnlyAVertexAreTwoPieces)
{
    triMesh m =
        soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(-1, 0, 0), P3(0, -1, 0)}, {{0, 1, 2}, {0, 3, 4}});
    EXPECT_EQ(m.selectIsolatePieces(1), 2u);
    EXPECT_EQ(m.removeMinorIsolatePieces(), 2u);
    EXPECT_EQ(m.fn(), 1u);
}

TEST(triMeshPieces, selectIsolatePiecesCreatesFlagsAndSelectsOnlySmallPieces)
{
    triMesh m = strips({4, 20, 6});
    ASSERT_FALSE(m.hasFaceFlags());
    EXPECT_EQ(m.selectIsolatePieces(3), 0u);
    EXPECT_FALSE(m.hasFaceFlags()) << "nothing found, nothing changed";
    EXPECT_EQ(m.selectIsolatePieces(6), 2u);
    ASSERT_TRUE(m.hasFaceFlags());
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(m.isFaceSelected(f), f < 4 || f >= 24) << f;
}

TEST(triMeshPieces, shapeSelectionsCountWhatTheyFind)
{
    // A face is in the box when a corner is: the 8 faces of the four cells round (0..1, 0..1).
    const axisAlignedBox3<float> box(P3(-0.5f, -0.5f, -1), P3(1.5f, 1.5f, 1));
    const sphere3<float> sphere(P3(1, 1, 0), 1.2f);
    const capsule3<float> capsule(RIR::MATH::segment3<float>(P3(0, 0.5f, 0), P3(4, 0.5f, 0)), 0.6f);
    struct row
    {
        const char* shape;
        std::function<unsigned(triMesh&)> select;
    };
    const std::vector<row> rows = {
        {"box", [&](triMesh& m) { return m.selectFacesWithAxisAlignedBox(box, false); }},
        {"sphere", [&](triMesh& m) { return m.selectFacesWithSphere(sphere, false); }},
        {"capsule", [&](triMesh& m) { return m.selectFacesWithCapsule(capsule, false); }},
    };
    for (const row& r : rows)
    {
        triMesh m = flatGrid(4);
        const unsigned first = r.select(m);
        EXPECT_GT(first, 0u) << r.shape;
        EXPECT_LT(first, m.fn()) << r.shape;
        EXPECT_TRUE(m.hasFaceSpatial()) << r.shape;
        EXPECT_EQ(r.select(m), first) << r.shape << ": already selected faces count again";
        unsigned selected = 0;
        for (unsigned f = 0; f < m.fn(); ++f)
            selected += m.isFaceSelected(f) ? 1u : 0u;
        EXPECT_EQ(selected, first) << r.shape;
    }
    triMesh m = flatGrid(4);
    EXPECT_EQ(m.selectFacesWithAxisAlignedBox(box, false), 8u);
}

TEST(triMeshPieces, shapeHoldingNothingStillSizesTheFlags)
{
    triMesh m = flatGrid(2);
    m.resizeFaceFlags(3);
    EXPECT_EQ(m.selectFacesWithSphere(sphere3<float>(P3(50, 50, 50), 1.0f), false), 0u);
    EXPECT_TRUE(m.hasFaceFlags());
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_FALSE(m.isFaceSelected(f));
    triMesh empty;
    EXPECT_EQ(empty.selectFacesWithSphere(sphere3<float>(P3(0, 0, 0), 10.0f), false), 0u);
}

TEST(triMeshPieces, frontOnlyAndRectangleUseTheSnapshotStates)
{
    // Face 0 faces the default camera (looking down -z), face 1 turns its back.
    triMesh m = soup({P3(-0.5f, -0.5f, 0), P3(0.5f, -0.5f, 0), P3(0, 0.5f, 0)}, {{0, 1, 2}, {0, 2, 1}});
    m.getViewportState().set(0, 0, 100, 100, false,
                             RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    const sphere3<float> all(P3(0, 0, 0), 5.0f);
    EXPECT_EQ(m.selectFacesWithSphere(all, true), 1u);
    EXPECT_TRUE(m.isFaceSelected(0));
    EXPECT_FALSE(m.isFaceSelected(1));

    triMesh r = soup({P3(-0.5f, -0.5f, 0), P3(0.5f, -0.5f, 0), P3(0, 0.5f, 0)}, {{0, 1, 2}, {0, 2, 1}});
    r.getViewportState().set(0, 0, 100, 100, false,
                             RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_EQ(r.selectFacesWithRect(0, 0, 100, 100, false), 2u);
    EXPECT_EQ(r.selectFacesWithRect(0, 0, 100, 100, true), 1u);
    triMesh outside = r;
    outside.deselectAllFaces();
    EXPECT_EQ(outside.selectFacesWithRect(80, 80, 100, 100, false), 0u);
}

TEST(triMeshPieces, eraseSelectedFaces)
{
    triMesh none = flatGrid(2);
    EXPECT_EQ(none.eraseSelectedFaces(), 0u) << "no flags";
    none.computeFaceFlags();
    const std::vector<unsigned> faces = faceList(none);
    EXPECT_EQ(none.eraseSelectedFaces(), 0u) << "nothing selected";
    EXPECT_EQ(faceList(none), faces);
    EXPECT_EQ(none.vn(), 9u);

    triMesh m = flatGrid(2);
    m.computeVertexFaceNormalizedNormals(false);
    m.computeFaceFlags();
    m.fFlags(2).setFlag(0x04);
    for (unsigned f : {0u, 1u})
        m.selectFace(f);
    EXPECT_EQ(m.eraseSelectedFaces(), 2u);
    EXPECT_EQ(m.fn(), 6u);
    EXPECT_EQ(m.vn(), 8u) << "the corner only the erased faces used is gone";
    ASSERT_TRUE(m.hasFN() && m.hasFaceFlags());
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        EXPECT_FALSE(m.isFaceSelected(f));
        EXPECT_EQ(m.fNor(f).z, 1.0f) << f << ": " << m.fNor(f).x << " " << m.fNor(f).y;
    }
    EXPECT_TRUE(m.fFlags(0).isFlagSet(0x04));
    EXPECT_FALSE(m.hasFF() || m.hasFaceSpatial());
}

TEST(triMeshPieces, selectAllFacesOverFlagsOfTheWrongLength)
{
    triMesh m = flatGrid(2);
    m.resizeFaceFlags(3);
    m.fFlags(0).setFlag(0x04);
    m.selectAllFaces();
    ASSERT_TRUE(m.hasFaceFlags());
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(m.fFlags(f).getMask(), char(0x01)) << f;

    m.fFlags(1).setFlag(0x04);
    m.selectAllFaces();
    EXPECT_EQ(m.fFlags(1).getMask(), char(0x05)) << "matching flags keep their other bits";
}

} // namespace
