#include "app/bases/polygonizer2d/hgrid.h"
#include "app/bases/polygonizer2d/hpolygon.h"
#include "tests/app/bases/polygonizer2d/polygonFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace RIR::POLYGONIZER2D;
using roveze_test::closedContour;
using roveze_test::squareContour;

namespace
{

// Whether d lies strictly inside the circle through a, b, c (counter-clockwise), measured by the
// in-circle determinant rather than by a stored centre.
bool strictlyInCircle(const HGrdPnt& a, const HGrdPnt& b, const HGrdPnt& c, const HGrdPnt& d)
{
    const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x,
                 cy = c.y - d.y;
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    return det > 1e-9;
}

void loadGrid(HGrid& grid, HPolygon& polygon, const std::vector<std::vector<HPoint>>& contours)
{
    roveze_test::setPolygon(polygon, contours);
    grid.LoadContours(polygon);
}

} // namespace

TEST(polygonizer2dGrid, contoursBecomeNodesAndSegments)
{
    struct contourCase
    {
        const char* name;
        std::vector<std::vector<HPoint>> contours;
        std::size_t nodes;
        std::vector<std::size_t> segments;
        std::vector<int> indices;
    };
    const contourCase cases[] = {
        {"closed square", {squareContour(0, 0, 1)}, 4, {4}, {0, 1, 2, 3}},
        {"open contour", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0, {}, {}},
        {"repeated points",
         {closedContour({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}})},
         4,
         {4},
         {0, 2, 3, 5}},
        // The second square shares the first's right side: its two points keep the first indices.
        {"shared side", {squareContour(0, 0, 1), squareContour(1, 0, 1)}, 6, {4, 4}, {0, 1, 2, 3, 6, 7}},
        {"open contour skipped, later indices kept",
         {{{0, 0}, {1, 0}, {1, 1}}, squareContour(2, 0, 1)},
         4,
         {4},
         {3, 4, 5, 6}},
    };
    for (const contourCase& c : cases)
    {
        HGrid grid;
        HPolygon polygon;
        loadGrid(grid, polygon, c.contours);
        EXPECT_EQ(grid.Nodes().size(), c.nodes) << c.name;
        std::vector<std::size_t> segments;
        for (const auto& contour : grid.Contours())
            segments.push_back(contour.size());
        EXPECT_EQ(segments, c.segments) << c.name;
        std::vector<int> indices;
        for (const auto& node : grid.Nodes())
            indices.push_back(node->index);
        EXPECT_EQ(indices, c.indices) << c.name;
    }
}

TEST(polygonizer2dGrid, insertedSquareCornersLeaveADelaunayGrid)
{
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {squareContour(0, 0, 1)});
    grid.InitGrid();
    // Eight nodes, four of them on the box: 2 * 8 - 2 - 4 cells.
    ASSERT_EQ(grid.Nodes().size(), 8u);
    ASSERT_EQ(grid.Cells().size(), 10u);
    bool consistent = false;
    try
    {
        consistent = grid.CheckCells();
    }
    catch (Except* failure)
    {
        ReportAndDestroy(failure, stderr);
    }
    EXPECT_TRUE(consistent);
    for (const auto& cell : grid.Cells())
    {
        EXPECT_GT(cell->TwiceArea(), 0.0);
        for (int i = 0; i < 3; ++i)
        {
            if (!cell->HasNeighbour(i))
                continue;
            // The neighbour runs the shared edge the other way round and links back across it.
            const HGrdTri& other = **cell->C[i];
            bool back = false;
            for (int j = 0; j < 3; ++j)
                back = back || (other.HasNeighbour(j) && other.C[j]->get() == cell.get() &&
                                other.N[j] == cell->N[(i + 1) % 3] && other.N[(j + 1) % 3] == cell->N[i]);
            EXPECT_TRUE(back);
        }
        for (const auto& node : grid.Nodes())
            EXPECT_FALSE(strictlyInCircle(cell->Node(0), cell->Node(1), cell->Node(2), *node));
    }
}

TEST(polygonizer2dGrid, brokenLinksAreFoundByTheChecks)
{
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {squareContour(0, 0, 1)});
    grid.InitGrid();
    const CellHandle first = grid.FirstCell();
    ASSERT_NE(first, grid.NullCell());
    int neighbour = 0;
    while (!(*first)->HasNeighbour(neighbour))
        ++neighbour;
    const CellHandle other = (*first)->C[neighbour];
    (*other)->Unlink(first);
    std::string reports;
    for (int check = 0; check < 2; ++check)
        try
        {
            if (check == 0)
                grid.CheckCells();
            else
                grid.CheckNeighbours(first, other);
        }
        catch (Except* failure)
        {
            reports += failure->Message() + ";";
            delete failure;
        }
    EXPECT_EQ(reports, "Cells pointers are not consistent !;Not neighbours found;");
}

TEST(polygonizer2dGrid, thinContourSegmentsAreRecoveredAndCounted)
{
    // The point near the bottom side's middle and the box corners below it see that side under angles
    // that sum beyond 180 degrees: the side is no Delaunay edge and needs swaps.
    const std::vector<HPoint> contour = closedContour({{0, 0}, {10, 0}, {10, 1}, {5, 0.02}, {0, 1}});
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {contour});
    grid.InitGrid();
    const int missing = roveze_test::missingSegments(grid);
    ASSERT_GT(missing, 0);
    testing::internal::CaptureStdout();
    bool recovered = false;
    try
    {
        grid.CheckBoundIntegr();
        recovered = true;
    }
    catch (Except* failure)
    {
        ReportAndDestroy(failure, stderr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(missing) + " edges recovered\n");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(grid.RecoveredEdges(), missing);
    EXPECT_EQ(roveze_test::missingSegments(grid), 0);
    EXPECT_TRUE(grid.CheckCells());
    int flagged = 0;
    for (const auto& seg : grid.Contours().front())
        flagged += seg->recovered;
    EXPECT_EQ(flagged, missing);
}

TEST(polygonizer2dGrid, flatCellIsReportedAndDebugFilesGoOnlyToTheDebugFolder)
{
    // Collinear points: the start box is flat and the first insertion makes a flat cell.
    const std::vector<HPoint> collinear = closedContour({{-1, 0}, {0, 0}, {1, 0}});
    const std::string report = "FILE:polygonizer2d/hgrid - LINE:913;\n    INTERNAL: Flat triangle !!!\n";
    for (const bool withFolder : {true, false})
    {
        roveze_test::tempFolder debug;
        roveze_test::tempFolder work;
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(work.path());
        HPolygon polygon;
        roveze_test::setPolygon(polygon, {collinear});
        if (withFolder)
            polygon.SetDebugFolder(debug.path());
        testing::internal::CaptureStderr();
        polygon.Triangulate();
        const std::string errors = testing::internal::GetCapturedStderr();
        std::filesystem::current_path(before);
        EXPECT_EQ(errors, report) << withFolder;
        EXPECT_TRUE(polygon.Triangles().empty()) << withFolder;
        EXPECT_TRUE(std::filesystem::is_empty(work.path())) << withFolder;
        EXPECT_EQ(std::filesystem::exists(debug.file("cavity.plt")), withFolder);
        const std::string front = roveze_test::readBytes(debug.file("cavity_front.plt"));
        EXPECT_EQ(front.rfind("VARIABLES = \"X\", \"Y\"\nZONE I=5 F=POINT\n", 0) == 0, withFolder) << front;
    }
}

TEST(polygonizer2dGrid, generateWithoutClosedContourLeavesNoCell)
{
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {{{0, 0}, {1, 0}, {1, 1}}});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(grid.Generate());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CheckBoundIntegr()\n0 edges recovered\n");
    EXPECT_TRUE(grid.Cells().empty());
    EXPECT_TRUE(grid.Nodes().empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid.Corner(i), grid.NullNode());
}

TEST(polygonizer2dGrid, squareWithHoleKeepsOnlyTheCellsBetween)
{
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {squareContour(0, 0, 4), squareContour(1, 1, 2)});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(grid.Generate());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(grid.Cells().size(), 8u);
    EXPECT_EQ(grid.Nodes().size(), 8u);
    for (const auto& cell : grid.Cells())
    {
        double cx = 0, cy = 0;
        cell->Centroid(cx, cy);
        EXPECT_FALSE(cx > 1 && cx < 3 && cy > 1 && cy < 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(cell->Node(i).index, 0);
    }
}

TEST(polygonizer2dGrid, crossingSegmentsEndInAReportedRecoveryFailure)
{
    // A bow tie: its two diagonals cross, and making the second one an edge swaps the first one away.
    const std::vector<HPoint> bowTie = closedContour({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    roveze_test::tempFolder debug;
    HPolygon polygon;
    roveze_test::setPolygon(polygon, {bowTie});
    polygon.SetDebugFolder(debug.path());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    polygon.Triangulate();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(polygon.Triangles().empty());
    EXPECT_EQ(errors, "FILE:polygonizer2d/hgrid - LINE:1703;\n    INTERNAL: Recovery problem !!!\n");
    EXPECT_NE(trace.find("recovery problem with seg (0, 0) (2, 2)\nrecovery lstCell.size = "),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("edges recovered"), std::string::npos) << trace;
    EXPECT_EQ(roveze_test::readBytes(debug.file("recovery.plt")).rfind("TITLE = \"surface\"\n", 0), 0u);
    EXPECT_EQ(roveze_test::readBytes(debug.file("lstcell.plt")).rfind("VARIABLES = \"X\", \"Y\"\n", 0), 0u);
}

TEST(polygonizer2dGrid, pointsAreClassifiedByCellsAndContours)
{
    HGrid grid;
    HPolygon polygon;
    loadGrid(grid, polygon, {squareContour(0, 0, 4), squareContour(1, 1, 2)});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(grid.Generate());
    testing::internal::GetCapturedStdout();
    struct pointCase
    {
        HPoint p;
        bool outside;
        int cellsHolding;
        double outerAngle; // in turns
    };
    const pointCase cases[] = {
        {{0.6, 0.3}, false, 1, 1.0}, {{2, 2}, true, 0, 1.0},   {{5, 2}, true, 0, 0.0},
        {{3.5, 2.1}, false, 1, 1.0}, {{-1, -1}, true, 0, 0.0}, {{2, 0.25}, false, 1, 1.0},
    };
    const double turn = 2.0 * 3.14159265358979323846;
    double area = 0.0;
    for (const auto& cell : grid.Cells())
    {
        EXPECT_TRUE(cell->HasArea());
        area += cell->Area();
    }
    EXPECT_NEAR(area, 16.0 - 4.0, 1e-12);
    for (const pointCase& c : cases)
    {
        EXPECT_EQ(grid.IsOutside(c.p.x, c.p.y), c.outside) << c.p.x << " " << c.p.y;
        int holding = 0;
        for (const auto& cell : grid.Cells())
            holding += cell->ContainsPoint(c.p.x, c.p.y) ? 1 : 0;
        EXPECT_EQ(holding, c.cellsHolding) << c.p.x << " " << c.p.y;
        EXPECT_NEAR(grid.ContourAngle(grid.Contours().front(), c.p.x, c.p.y) / turn, c.outerAngle, 1e-9);
    }
    std::string message;
    try
    {
        grid.Placeholder();
    }
    catch (Except* failure)
    {
        message = failure->Message();
        delete failure;
    }
    EXPECT_EQ(message, "Should not be used !!!");
}
