#include "common/cadengine/cadEngine.h"
#include "common/cadengine/pointInsertion.h"

#include "engine/system/callBack.h"
#include "splitGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace RIR::CADENGINE;
using roveze_test::gridPolyline;
using roveze_test::bumpyArch;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using geodesicVert = cadEngine::geodesicVert;
using Lists = std::vector<std::vector<std::uint32_t>>;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

struct recordingProgress : RIR::SYSTEM::callBack
{
    bool setValue(float percent) override
    {
        values.push_back(int(percent));
        return callBack::setValue(percent);
    }
    std::vector<int> values;
};

// Consecutive entries of every list are joined by a selected edge, and the cut edges are exactly the
// selected ones, in ascending order.
void expectCutAlongLists(editMesh& m, const Lists& lists, const std::vector<std::uint32_t>& cut)
{
    EXPECT_TRUE(std::is_sorted(cut.begin(), cut.end()));
    std::vector<std::uint32_t> selected;
    for (unsigned e = 0; e < m.en(); ++e)
        if (m.isEdgeSelected(e))
            selected.push_back(e);
    EXPECT_EQ(selected, cut);
    for (const std::vector<std::uint32_t>& list : lists)
        for (std::size_t k = 1; k < list.size(); ++k)
        {
            const unsigned e = m.findSharedEdgeFromVertices(list[k - 1], list[k]);
            ASSERT_LT(e, m.en()) << list[k - 1] << " - " << list[k];
            EXPECT_TRUE(m.isEdgeSelected(e));
        }
}

// A closed four-point polyline on a 20 x 20 grid of step 0.1, and the outputs of a split along it.
struct squareSplit
{
    bumpyArch grid{20, 20, 0.1f, {}};
    editMeshNode& model = grid.node;
    editMeshNode result;
    const polylineDescriptor polyline =
        gridPolyline(grid, {{0.52f, 0.53f}, {1.48f, 0.51f}, {1.47f, 1.49f}, {0.51f, 1.46f}});
    Lists lists;
    std::vector<std::uint32_t> cut;
};

} // namespace

TEST(cadPolylineSplit, ordinarySplitMarksEdgesBetweenSnappedVertices)
{
    squareSplit s;
    const polylineDescriptor& polyline = s.polyline;
    Lists& lists = s.lists;
    recordingProgress progress;
    ASSERT_TRUE(cadEngine().splitMeshAlongPolyline(&s.model, polyline, &s.result, lists, s.cut, &progress));
    const editMeshNode& model = s.model;
    editMesh& m = s.result.getEditMesh();
    EXPECT_EQ(m.vn(), model.getEditMesh().vn());
    EXPECT_EQ(m.fn(), model.getEditMesh().fn());
    EXPECT_EQ(model.getEditMesh().getSelEn(), 0u);
    ASSERT_EQ(lists.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto& from = polyline.controlPoints[i];
        const auto& to = polyline.controlPoints[(i + 1) % 4];
        ASSERT_GE(lists[i].size(), 2u);
        EXPECT_EQ(lists[i].front(), m.getNearestVert(from.position, from.face));
        EXPECT_EQ(lists[i].back(), m.getNearestVert(to.position, to.face));
    }
    expectCutAlongLists(m, lists, s.cut);
    EXPECT_GE(s.cut.size(), 36u);
    EXPECT_EQ(progress.values, (std::vector<int>{16, 25, 36, 47, 58, 69, 71, 74, 83}));
}

// Sheets in millimetres with control points several millimetres apart, as an outline editor that
// keeps them 3 apart leaves them: every segment is traced, the cut closes round the square.
TEST(cadPolylineSplit, controlPointsSeveralMillimetresApartAreJoined)
{
    for (const roveze_test::millimetreSheet& c : roveze_test::millimetreSheets())
        for (const bool accurate : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.spacing) + (accurate ? " accurate" : " ordinary"));
            bumpyArch sheet(c.cells, c.cells, c.cell, {});
            const polylineDescriptor polyline = gridPolyline(sheet, roveze_test::squareRound(c.spacing, 1.3f));
            editMeshNode result;
            Lists lists;
            std::vector<std::uint32_t> cut;
            const cadEngine engine;
            ASSERT_TRUE(accurate ? engine.splitMeshAlongPolylineAccurate(&sheet.node, polyline, &result, lists, cut,
                                                                         nullptr)
                                 : engine.splitMeshAlongPolyline(&sheet.node, polyline, &result, lists, cut, nullptr));
            ASSERT_EQ(lists.size(), polyline.controlPoints.size());
            for (std::size_t i = 0; i < lists.size(); ++i)
            {
                ASSERT_GE(lists[i].size(), 2u) << i;
                EXPECT_EQ(lists[i].back(), lists[(i + 1) % lists.size()].front()) << i;
            }
            // The cut runs round the square of side 2 * spacing, at least one edge per cell side.
            EXPECT_GE(float(cut.size()), 8.0f * c.spacing / c.cell);
            if (!accurate)
                expectCutAlongLists(result.getEditMesh(), lists, cut);
        }
}

// A closed line with a point on a separate piece has a gap: no cut, nothing touched.
TEST(cadPolylineSplit, aClosedLineWithOneGapIsRefused)
{
    for (const bool accurate : {false, true})
    {
        SCOPED_TRACE(accurate ? "accurate" : "ordinary");
        bumpyArch grid(20, 20, 0.1f, {});
        editMeshNode& model = grid.node;
        const unsigned firstPieceFaces = model.getEditMesh().fn();
        roveze_test::addShiftedPiece(model.getEditMesh(), 5.0f);
        const editMesh before = model.getEditMesh();
        editMeshNode result;
        result.getEditMesh().addVertex(1, 2, 3);
        polylineDescriptor polyline = gridPolyline(grid, {{0.52f, 0.53f}, {1.32f, 0.51f}, {1.31f, 1.49f}});
        polyline.controlPoints[2].position.x += 5.0f;
        polyline.controlPoints[2].face += firstPieceFaces;
        Lists lists{{7}};
        std::vector<std::uint32_t> cut{9};
        cadEngine engine;
        EXPECT_FALSE(accurate ? engine.splitMeshAlongPolylineAccurate(&model, polyline, &result, lists, cut, nullptr)
                              : engine.splitMeshAlongPolyline(&model, polyline, &result, lists, cut, nullptr));
        EXPECT_EQ(result.getEditMesh().vn(), 1u);
        EXPECT_EQ(lists, (Lists{{7}}));
        EXPECT_EQ(cut, (std::vector<std::uint32_t>{9}));
        EXPECT_EQ(model.getEditMesh().vn(), before.vn());
        EXPECT_EQ(model.getEditMesh().fn(), before.fn());
    }
}

TEST(cadPolylineSplit, oneControlPointJoinsItsVertexToItself)
{
    bumpyArch grid(10, 10, 0.1f, {});
    editMeshNode& model = grid.node;
    editMeshNode result;
    const polylineDescriptor polyline = gridPolyline(grid, {{0.52f, 0.53f}});
    Lists lists;
    std::vector<std::uint32_t> cut;
    ASSERT_TRUE(cadEngine().splitMeshAlongPolyline(&model, polyline, &result, lists, cut, nullptr));
    const unsigned v = model.getEditMesh().getNearestVert(polyline.controlPoints[0].position,
                                                          polyline.controlPoints[0].face);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_FALSE(lists[0].empty());
    EXPECT_EQ(lists[0].front(), v);
    EXPECT_EQ(lists[0].back(), v);
    EXPECT_TRUE(cut.empty());
    EXPECT_EQ(result.getEditMesh().getSelEn(), 0u);
}

TEST(cadPolylineSplit, missingNodesAndFacesLeaveEverythingAsItWas)
{
    bumpyArch grid(10, 10, 0.1f, {});
    editMeshNode& model = grid.node;
    editMeshNode result;
    const polylineDescriptor good = gridPolyline(grid, {{0.22f, 0.23f}, {0.72f, 0.23f}, {0.5f, 0.7f}});
    polylineDescriptor noFace = good, beyond = good, deletedFace = good;
    noFace.controlPoints[1].face = NONE;
    beyond.controlPoints[2].face = model.getEditMesh().fn();
    editMeshNode withDeleted;
    withDeleted.getEditMesh().clone(model.getEditMesh());
    withDeleted.getEditMesh().deleteFace(good.controlPoints[0].face);
    struct row
    {
        editMeshNode* model;
        const polylineDescriptor* polyline;
        editMeshNode* result;
    };
    for (const row& r : {row{nullptr, &good, &result}, row{&model, &good, nullptr}, row{&model, &noFace, &result},
                         row{&model, &beyond, &result}, row{&withDeleted, &deletedFace, &result}})
        for (bool accurate : {false, true})
        {
            Lists lists{{7, 8}};
            std::vector<std::uint32_t> cut{9};
            const cadEngine engine;
            const bool done =
                accurate ? engine.splitMeshAlongPolylineAccurate(r.model, *r.polyline, r.result, lists, cut, nullptr)
                         : engine.splitMeshAlongPolyline(r.model, *r.polyline, r.result, lists, cut, nullptr);
            EXPECT_FALSE(done);
            EXPECT_EQ(lists, (Lists{{7, 8}}));
            EXPECT_EQ(cut, (std::vector<std::uint32_t>{9}));
            EXPECT_EQ(result.getEditMesh().vn(), 0u);
        }
    EXPECT_EQ(model.getEditMesh().fn(), 200u);
}

namespace
{

float liveArea(const editMesh& m)
{
    float area = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
        {
            const point3<float> a = m.vPos(m.F2V(f, 0)), b = m.vPos(m.F2V(f, 1)), c = m.vPos(m.F2V(f, 2));
            area += 0.5f * (b - a).cross(c - a).length();
        }
    return area;
}

// Only triangles, no edge in more than two of them, the border and the area of the 4 x 4 unit grid.
void expectWholeUnitGrid(editMesh& m)
{
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(m.F2VNUM(f), 3u);
    EXPECT_EQ(roveze_test::countBorderEdges(m), 16u);
    for (unsigned e = 0; e < m.en(); ++e)
        EXPECT_LE(m.E2FNUM(e), 2u);
    EXPECT_NEAR(liveArea(m), 16.0f, 1e-4f);
}

} // namespace

TEST(cadPolylineSplit, insertedControlPointsKeepTheSurfaceWhole)
{
    struct row
    {
        std::vector<std::vector<float>> points;
        unsigned valenceOfLast;
    };
    // Two points in one face; a point on the shared diagonal of a cell, then one in the triangle
    // across it; the same two the other way round.
    for (const row& r : {row{{{0.6f, 0.2f}, {0.8f, 0.5f}}, 3}, row{{{0.505f, 0.5f}, {0.2f, 0.6f}}, 3},
                         row{{{0.2f, 0.6f}, {0.505f, 0.5f}}, 4}})
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMeshNode& node = grid.node;
        const polylineDescriptor polyline = gridPolyline(grid, r.points);
        std::vector<std::uint32_t> vertices;
        cadEngine().addPolylineVertsToMesh(&node, polyline, vertices);
        editMesh& m = node.getEditMesh();
        EXPECT_EQ(vertices, (std::vector<std::uint32_t>{25, 26}));
        ASSERT_EQ(m.vn(), 27u);
        EXPECT_LT((m.vPos(25) - point3<float>(r.points[0][0], r.points[0][1], 0)).length(), 0.006f);
        EXPECT_LT((m.vPos(26) - point3<float>(r.points[1][0], r.points[1][1], 0)).length(), 0.006f);
        expectWholeUnitGrid(m);
        std::vector<std::uint32_t> star;
        cadEngine().getVertFaceStar(&node, 26, star);
        EXPECT_EQ(star.size(), r.valenceOfLast);
    }
}

TEST(cadPolylineSplit, vertexFaceStarListsEachFaceOnce)
{
    bumpyArch grid(4, 4, 1.0f, {});
    editMeshNode& node = grid.node;
    std::vector<std::uint32_t> star{99};
    cadEngine().getVertFaceStar(&node, 6, star);
    ASSERT_EQ(star.size(), 7u);
    EXPECT_EQ(star[0], 99u);
    EXPECT_EQ(std::set<std::uint32_t>(star.begin() + 1, star.end()), (std::set<std::uint32_t>{0, 1, 3, 8, 10, 11}));
    const editMesh& m = node.getEditMesh();
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_FALSE(m.getFaceFlag(f, editMesh::FACE_MARK));
}

TEST(cadPolylineSplit, splitMeshSplitsAnEdgeOncePerPointFarthestFirst)
{
    bumpyArch grid(1, 1, 1.0f, {});
    editMeshNode& node = grid.node;
    editMesh& m = node.getEditMesh();
    // The bottom side 0 -> 1 of the lower-right triangle, and its diagonal 0 -> 3.
    const unsigned bottom = m.findSharedEdgeFromVertices(0, 1), diagonal = m.findSharedEdgeFromVertices(0, 3);
    ASSERT_EQ(m.E2V(bottom, 0), 0u);
    const std::vector<std::vector<geodesicVert>> paths = {
        {{0, 2, {0, 1, 0}}, {2, bottom, {0.5f, 0, 0}}, {2, bottom, {0.2f, 0, 0}}, {2, bottom, {0.8f, 0, 0}}},
        {{1, 0, {0.6f, 0.3f, 0}}, {2, 16000000u, {0.1f, 0.1f, 0}}}};
    Lists lists;
    cadEngine().splitMesh(&node, paths, lists);
    EXPECT_EQ(lists, (Lists{{2, 5, 6, 4}, {NONE, NONE}}));
    ASSERT_EQ(m.vn(), 7u);
    for (unsigned v : {4u, 5u, 6u})
        EXPECT_EQ(m.vPos(v), paths[0][v == 4 ? 3 : v == 5 ? 1 : 2].position);
    // Along the side: 0, 0.2, 0.5, 0.8, 1.
    m.computeEdges(false);
    m.computeVE(true);
    const std::vector<unsigned> chain = {0, 6, 5, 4, 1};
    for (std::size_t k = 1; k < chain.size(); ++k)
        EXPECT_LT(m.findSharedEdgeFromVertices(chain[k - 1], chain[k]), m.en());
    EXPECT_GE(m.findSharedEdgeFromVertices(0, 1), m.en());
    EXPECT_LT(diagonal, m.en());
}

TEST(cadPolylineSplit, splitMeshFacesJoinsPointsOnTwoSidesOfATriangle)
{
    bumpyArch grid(1, 1, 1.0f, {});
    editMeshNode& node = grid.node;
    editMesh& m = node.getEditMesh();
    const unsigned bottom = m.findSharedEdgeFromVertices(0, 1), right = m.findSharedEdgeFromVertices(1, 3);
    const std::vector<std::vector<geodesicVert>> paths = {{{2, bottom, {0.5f, 0, 0}}, {2, right, {1, 0.5f, 0}}}};
    Lists lists;
    const cadEngine engine;
    engine.splitMeshAccurate(&node, paths, lists);
    ASSERT_EQ(lists, (Lists{{4, 5}}));
    const unsigned cut = m.findSharedEdgeFromVertices(4, 5);
    ASSERT_LT(cut, m.en());
    EXPECT_EQ(m.fn(), 3u);
    EXPECT_EQ(m.E2FNUM(cut), 2u);
    // Already joined: nothing changes.
    const unsigned faces = m.fn(), edges = m.en();
    engine.splitMeshFaces(&node, paths[0], lists[0]);
    EXPECT_EQ(m.fn(), faces);
    EXPECT_EQ(m.en(), edges);
}

TEST(cadPolylineSplit, accurateSplitCutsStraightThroughTheControlPoints)
{
    squareSplit s;
    const polylineDescriptor& polyline = s.polyline;
    const Lists& lists = s.lists;
    ASSERT_TRUE(cadEngine().splitMeshAlongPolylineAccurate(&s.model, polyline, &s.result, s.lists, s.cut, nullptr));
    editMesh& m = s.result.getEditMesh();
    EXPECT_EQ(s.model.getEditMesh().vn(), 441u);
    ASSERT_EQ(lists.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        ASSERT_GE(lists[i].size(), 3u);
        const point3<float> a = m.vPos(lists[i].front()), b = m.vPos(lists[i].back());
        // Inserted at the control point, or on a side within 0.01 of it.
        EXPECT_LT((a - polyline.controlPoints[i].position).length(), 0.01f);
        EXPECT_EQ(lists[i].front(), 441u + i);
        EXPECT_EQ(lists[i].back(), 441u + (i + 1) % 4);
        // On a flat grid the exact path is the straight segment between the inserted vertices.
        for (std::uint32_t v : lists[i])
        {
            ASSERT_LT(v, m.vn());
            const point3<float> d = b - a, q = m.vPos(v) - a;
            EXPECT_LT(std::abs(d.cross(q).z) / d.length(), 1e-4f) << "segment " << i << " vertex " << v;
        }
    }
    expectCutAlongLists(m, lists, s.cut);
}

TEST(cadPolylineSplit, bothSplitsGiveTheirRecordedCounts)
{
    // Counts of the splits as first landed: edits that only make them faster keep them.
    const struct
    {
        bool accurate;
        unsigned vertices, faces, edges;
        std::size_t cutEdges, points, inside;
    } cases[] = {{false, 441, 800, 1240, 40, 44, 200}, {true, 518, 885, 1402, 77, 81, 201}};
    for (const auto& c : cases)
    {
        squareSplit s;
        const cadEngine engine;
        ASSERT_TRUE(c.accurate ? engine.splitMeshAlongPolylineAccurate(&s.model, s.polyline, &s.result, s.lists, s.cut,
                                                                       nullptr)
                               : engine.splitMeshAlongPolyline(&s.model, s.polyline, &s.result, s.lists, s.cut,
                                                               nullptr));
        const editMesh& m = s.result.getEditMesh();
        EXPECT_EQ(m.vn(), c.vertices) << c.accurate;
        EXPECT_EQ(m.fn(), c.faces) << c.accurate;
        EXPECT_EQ(m.en(), c.edges) << c.accurate;
        EXPECT_EQ(s.cut.size(), c.cutEdges) << c.accurate;
        std::size_t points = 0;
        for (const std::vector<std::uint32_t>& list : s.lists)
            points += list.size();
        EXPECT_EQ(points, c.points) << c.accurate;
        std::vector<std::uint32_t> faces;
        engine.constrainedFloodFill(&s.result, 2 * (10 * 20 + 10), faces);
        EXPECT_EQ(faces.size(), c.inside) << c.accurate;
    }
}
