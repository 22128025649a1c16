#include "nodeFixtures.h"

#include "engine/geometry/sphere3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::triangleGrid;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;
using RIR::RENDERING::cameraState;
using RIR::RENDERING::transformState;
using RIR::RENDERING::RENDERSTATE::viewportstate;

namespace
{

// A 100 x 100 pixel view. With the orthographic camera grid point (i, j) lands on pixel
// (25 i, 25 j); with the perspective one the eye sits at the origin looking along +z.
struct view
{
    explicit view(bool perspective = false)
    {
        vp.computeSize(vp);
        const M4 I = M4::IDENTITY();
        camera.proj().setValue(perspective ? I.getPerspectiveLHDeg(90.0f, 1.0f, 0.1f, 100.0f)
                                           : I.getOrthoLH(0, 4, 0, 4, -10, 10));
    }
    viewportstate vp{0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED};
    cameraState camera;
    transformState transform;
};

std::vector<unsigned> selectedFaces(const editMeshNode& n)
{
    std::vector<unsigned> out;
    for (unsigned f = 0; f < n.fn(); ++f)
        if (n.isFaceSelected(f))
            out.push_back(f);
    return out;
}

std::vector<unsigned> selectedVertices(const editMeshNode& n)
{
    std::vector<unsigned> out;
    for (unsigned v = 0; v < n.vn(); ++v)
        if (n.isVertexSelected(v))
            out.push_back(v);
    return out;
}

// The faces that use vertex v.
std::vector<unsigned> facesOf(const editMeshNode& n, unsigned v)
{
    std::vector<unsigned> out;
    for (unsigned f = 0; f < n.fn(); ++f)
        for (unsigned k = 0; k < n.f2vNum(f); ++k)
            if (n.fV(f, k) == v)
                out.push_back(f);
    return out;
}

// Vertex tree and adjacency that every screen form but the face rectangle expects.
void prepare(editMeshNode& n)
{
    n.computeVABBTree(40);
    editMesh& m = n.getEditMesh();
    m.computeEVEF();
    m.computeVE(true);
}

// The same grid of (w + 1)^2 vertices again at z, its faces wound the other way (facing away).
void reversedGrid(editMeshNode& n, unsigned w, float z)
{
    const unsigned base = n.vn();
    for (unsigned y = 0; y <= w; ++y)
        for (unsigned x = 0; x <= w; ++x)
            n.addVertex(float(x), float(y), z);
    for (unsigned y = 0; y < w; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = base + y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            n.addTriFace(a, c, b);
            n.addTriFace(a, d, c);
        }
    n.checkState();
}

} // namespace

// One rectangle given from each of its four corners: the same faces, the same count.
TEST(editMeshNodeSelection, aRectangleFromAnyCornerSelectsTheSame)
{
    struct rect
    {
        float x, y, w, h;
    } const cases[] = {{20, 20, 35, 35}, {55, 55, -35, -35}, {55, 20, -35, 35}, {20, 55, 35, -35}};
    std::vector<unsigned> first;
    unsigned firstCount = 0;
    for (const rect& r : cases)
    {
        view s;
        editMeshNode n;
        triangleGrid(n, 4, 4);
        std::vector<unsigned> list;
        const unsigned count = n.selectFaceWithRect2D(r.x, r.y, r.w, r.h, s.vp, s.camera, s.transform, list, false,
                                                      false);
        EXPECT_TRUE(list.empty()) << "nothing recorded";
        EXPECT_EQ(count, n.getSelFn());
        if (first.empty())
        {
            first = selectedFaces(n);
            firstCount = count;
            // Vertices (1,1), (2,1), (1,2), (2,2) are inside: every face touching one of them.
            std::vector<unsigned> expected;
            for (unsigned v : {6u, 7u, 11u, 12u})
                for (unsigned f : facesOf(n, v))
                    expected.push_back(f);
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            EXPECT_EQ(first, expected);
            continue;
        }
        EXPECT_EQ(selectedFaces(n), first) << r.x << " " << r.y << " " << r.w << " " << r.h;
        EXPECT_EQ(count, firstCount);
    }
}

// A vertex exactly on the border is inside; recording lists each face once per edge of the
// vertex leading to it; deselecting counts the faces that changed.
TEST(editMeshNodeSelection, aVertexOnTheBorderIsInsideAndRecordingListsFacesPerEdge)
{
    view s;
    editMeshNode n;
    triangleGrid(n, 4, 4);
    std::vector<unsigned> list;
    const unsigned count = n.selectFaceWithRect2D(25, 25, 0, 0, s.vp, s.camera, s.transform, list, false, true);
    const std::vector<unsigned> around = facesOf(n, 6);
    EXPECT_EQ(count, around.size());
    EXPECT_EQ(selectedFaces(n), around);
    ASSERT_EQ(list.size(), 2 * around.size());
    for (unsigned f : around)
        EXPECT_EQ(std::count(list.begin(), list.end(), f), 2) << f;
    EXPECT_EQ(n.selectFaceWithRect2D(25, 25, 0, 0, s.vp, s.camera, s.transform, list, false, false), 0u);
    EXPECT_EQ(n.deselectFaceWithRect2D(24, 24, 2, 2, s.vp, s.camera, s.transform, list, false, false),
              unsigned(around.size()));
    EXPECT_EQ(n.getSelFn(), 0u);
    EXPECT_EQ(n.getSelVn(), 0u);
    EXPECT_EQ(n.selectFaceWithRect2D(30, 30, 10, 10, s.vp, s.camera, s.transform, list, false, false), 0u)
        << "no vertex inside";
}

// Two layers over each other, the far one facing away: both are met without the back-face rule;
// with it only the facing layer changes, in face, vertex and edge forms.
TEST(editMeshNodeSelection, skipBackFacesLeavesFacesTurnedAway)
{
    for (bool skip : {false, true})
    {
        view s;
        editMeshNode n;
        triangleGrid(n, 2, 2);          // faces 0..7, vertices 0..8, facing the eye
        reversedGrid(n, 2, 1.0f);        // faces 8..15, vertices 9..17, turned away
        std::vector<unsigned> list;
        n.selectFaceWithRect2D(20, 20, 10, 10, s.vp, s.camera, s.transform, list, skip, false);
        const std::vector<unsigned> got = selectedFaces(n);
        const bool anyFar = std::any_of(got.begin(), got.end(), [](unsigned f) { return f >= 8; });
        const bool anyNear = std::any_of(got.begin(), got.end(), [](unsigned f) { return f < 8; });
        EXPECT_TRUE(anyNear) << skip;
        EXPECT_EQ(anyFar, !skip);
        EXPECT_EQ(n.getSelFn(), unsigned(got.size()));

        n.deselectAllVertices();
        n.selectVertWithRect2D(20, 20, 10, 10, s.vp, s.camera, s.transform, list, skip);
        const std::vector<unsigned> verts = selectedVertices(n);
        EXPECT_EQ(verts, (skip ? std::vector<unsigned>{4} : std::vector<unsigned>{4, 13})) << skip;
        EXPECT_EQ(n.getSelVn(), unsigned(verts.size()));

        n.deselectAllVertices();
        std::vector<unsigned> edges;
        n.selectEdgeWithRect2D(20, 20, 10, 10, s.vp, s.camera, s.transform, edges, skip);
        const editMesh& m = n.getEditMesh();
        EXPECT_EQ(edges.size(), m.V2ENUM(4) + (skip ? 0 : m.V2ENUM(13)));
        for (unsigned e : edges)
            EXPECT_TRUE(m.isEdgeSelected(e));
        EXPECT_EQ(m.getSelEn(), unsigned(edges.size()));
        n.deselectEdgeWithRect2D(20, 20, 10, 10, s.vp, s.camera, s.transform, edges, skip);
        EXPECT_EQ(m.getSelEn(), 0u);
    }
}

// A triangle behind the eye projects, mirrored, onto the same pixels as one in front; only the
// one in front is selected, although the tree's box reaches behind the eye.
TEST(editMeshNodeSelection, verticesBehindTheEyeAreNeverSelected)
{
    view s(true);
    editMeshNode n;
    n.addVertex(-1, -1, 5);
    n.addVertex(-0.9f, -1, 5);
    n.addVertex(-1, -0.9f, 5);
    n.addVertex(1, 1, -5);
    n.addVertex(1, 0.9f, -5);
    n.addVertex(0.9f, 1, -5);
    n.addTriFace(0, 1, 2);
    n.addTriFace(3, 4, 5);
    n.checkState();
    std::vector<unsigned> list;
    EXPECT_EQ(n.selectFaceWithRect2D(39, 39, 3, 3, s.vp, s.camera, s.transform, list, false, false), 1u);
    EXPECT_EQ(selectedFaces(n), std::vector<unsigned>{0});
    n.deselectAllVertices();
    n.selectVertWithRect2D(39, 39, 3, 3, s.vp, s.camera, s.transform, list, false);
    EXPECT_EQ(selectedVertices(n), (std::vector<unsigned>{0, 1, 2}));
    n.deselectAllVertices();
    n.selectFaceWithCircle(40, 40, 2, s.vp, s.camera, s.transform, false);
    EXPECT_EQ(selectedFaces(n), std::vector<unsigned>{0});
}

// The circle passes over a deleted face still listed on the edges, so the counter stays a
// count of the selected flags.
TEST(editMeshNodeSelection, theCircleSkipsDeletedFaces)
{
    view s;
    editMeshNode n;
    triangleGrid(n, 4, 4);
    prepare(n);
    const std::vector<unsigned> around = facesOf(n, 6);
    n.deleteFace(around[0]);
    n.selectFaceWithCircle(25, 25, 1, s.vp, s.camera, s.transform, false);
    EXPECT_FALSE(n.isFaceSelected(around[0]));
    const std::vector<unsigned> got = selectedFaces(n);
    EXPECT_EQ(got, std::vector<unsigned>(around.begin() + 1, around.end()));
    EXPECT_EQ(n.getSelFn(), unsigned(got.size()));
    n.deselectFaceWithCircle(25, 25, 1, s.vp, s.camera, s.transform, false);
    EXPECT_EQ(n.getSelFn(), 0u);
    EXPECT_TRUE(selectedFaces(n).empty());
}

TEST(editMeshNodeSelection, withoutAVertexTreeTheOtherFormsChangeNothing)
{
    view s;
    editMeshNode n;
    triangleGrid(n, 2, 2);
    std::vector<unsigned> list;
    n.selectVertWithRect2D(0, 0, 100, 100, s.vp, s.camera, s.transform, list, false);
    n.selectFaceWithCircle(25, 25, 50, s.vp, s.camera, s.transform, false);
    n.selectObjectWithRect2D(0, 0, 100, 100, s.vp, s.camera, s.transform);
    EXPECT_EQ(n.getSelVn(), 0u);
    EXPECT_EQ(n.getSelFn(), 0u);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(n.isSelected());
}

TEST(editMeshNodeSelection, theObjectIsSelectedByAnyInsideVertex)
{
    view s;
    editMeshNode n;
    triangleGrid(n, 2, 2);
    prepare(n);
    n.selectObjectWithRect2D(60, 60, 10, 10, s.vp, s.camera, s.transform);
    EXPECT_FALSE(n.isSelected()) << "no vertex inside";
    n.selectObjectWithRect2D(49, 49, 2, 2, s.vp, s.camera, s.transform);
    EXPECT_TRUE(n.isSelected());
    testing::internal::CaptureStdout();
    n.deselectObjectWithRect2D(60, 60, 10, 10, s.vp, s.camera, s.transform);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("intersected ", 0), 0u);
    EXPECT_TRUE(n.isSelected());
    n.deselectObjectWithRect2D(0, 0, 5, 5, s.vp, s.camera, s.transform);
    EXPECT_FALSE(n.isSelected());
    testing::internal::CaptureStdout();
    n.deselectObjectWithRect2D(0, 0, 5, 5, s.vp, s.camera, s.transform);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a node not selected prints nothing";
}

TEST(editMeshNodeSelection, interfaceFormsUseTheSnapshotsAndTheSphere)
{
    editMeshNode n;
    triangleGrid(n, 4, 4);
    view s;
    s.vp.clone(n.getViewportState());
    n.getViewportState().computeSize(n.getViewportState());
    n.getCameraState().proj().setValue(s.camera.proj().cV());
    // From corner (55, 55) back to (20, 20): the same as the rectangle of the first test.
    const unsigned count = n.selectFacesWithRect(55, 55, 20, 20, false);
    EXPECT_GT(count, 0u);
    EXPECT_EQ(count, n.getSelFn());
    n.deselectAllFaces();
    const unsigned once = n.selectFacesWithSphere(RIR::MATH::sphere3<float>(P3(1, 1, 0), 0.1f), false);
    EXPECT_GT(once, 0u);
    EXPECT_EQ(n.selectFacesWithSphere(RIR::MATH::sphere3<float>(P3(1, 1, 0), 0.1f), false), once)
        << "faces selected already count too";
    EXPECT_EQ(n.getSelFn(), once);
    EXPECT_EQ(n.selectFacesWithSphere(RIR::MATH::sphere3<float>(P3(30, 30, 0), 0.1f), false), 0u);
}

TEST(editMeshNodeSelection, singleElementsAndSwitchesKeepTheCounters)
{
    editMeshNode n;
    triangleGrid(n, 2, 1);
    n.selectFace(1);
    EXPECT_TRUE(n.isFaceSelected(1));
    EXPECT_EQ(n.getSelVn(), 3u);
    n.invertSelectedFaces();
    EXPECT_EQ(n.getSelFn(), 3u);
    EXPECT_FALSE(n.isFaceSelected(1));
    n.selectAllFaces();
    EXPECT_EQ(n.getSelFn(), 4u);
    n.deselectAllFaces();
    EXPECT_EQ(n.getSelFn(), 0u);
    n.selectVert(2);
    n.selectVert(2);
    EXPECT_EQ(n.getSelVn(), 1u);
    EXPECT_NEAR(n.getEditMesh().getSelPositionSum().x, 2.0f, 1e-6f);
    n.deselectVert(2);
    n.deselectVert(2);
    EXPECT_EQ(n.getSelVn(), 0u);
    n.invertVertexSelection();
    EXPECT_EQ(n.getSelVn(), n.vn());
    n.select(true);
    EXPECT_TRUE(n.isSelected());
    n.deselect();
    EXPECT_FALSE(n.isSelected());
}

TEST(editMeshNodeSelection, theFaceSelectionColourReachesTheMeshBothWays)
{
    editMeshNode n;
    const RIR::CORE::color red(255, 0, 0, 128), blue(0, 0, 255, 64);
    n.setFaceSelectionColor(red);
    EXPECT_EQ(n.getEditMesh().selectedFaceColor(), red);
    EXPECT_EQ(n.faceSelectionColor.cV(), red);
    n.faceSelectionColor.setValue(blue);
    EXPECT_EQ(n.getEditMesh().selectedFaceColor(), blue);
    editMeshNode copy(n);
    copy.faceSelectionColor.setValue(red);
    EXPECT_EQ(copy.getEditMesh().selectedFaceColor(), red) << "a copy listens to its own property";
    EXPECT_EQ(n.getEditMesh().selectedFaceColor(), blue);
}
