#include "common/cadengine/outlineCycles.h"

#include "bumpyArch.h"
#include "engine/io/xmlDocument.h"
#include "tests/support/tempFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace RIR::CADENGINE;
using RIR::IO::XML::xmlElement;
using RIR::MATH::point3;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using cycle = mergeMutiplePolylineDescriptor::cycle;

namespace
{

const xmlElement* childAt(const xmlElement& parent, int index)
{
    return static_cast<const xmlElement*>(parent.getChildNode(index));
}

std::vector<point3<float>> positionsOf(const polylineDescriptor& p)
{
    std::vector<point3<float>> out;
    for (const auto& c : p.controlPoints)
        out.push_back(c.position);
    return out;
}

// Pieces on a flat 4 x 4 sheet: a free arc and a shared straight run, and the open spline of each.
class cadCycleOutlines : public testing::Test
{
protected:
    void SetUp() override
    {
        for (float x : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
            add(free, x, 1.0f + 0.3f * (x - 2.0f) * (x - 2.0f));
        for (float x : {3.0f, 2.5f, 2.0f, 1.5f, 1.0f})
            add(shared, x, 3.0f);
        pieces = {&free, &shared, &free};
    }
    void add(polylineDescriptor& p, float x, float y)
    {
        p.controlPoints.emplace_back(point3<float>(x, y, 0), sheet.faceNear(x, y), 0);
    }
    std::vector<point3<float>> spline(const polylineDescriptor& p, bool closed)
    {
        polylineDescriptor copy = p, out;
        copy.meshes.push_back(&sheet.node);
        copy.exportToSpline(out, 0.1f, closed);
        return positionsOf(out);
    }

    roveze_test::bumpyArch sheet{16, 16, 0.25f, {}};
    polylineDescriptor free, shared;
    std::vector<polylineDescriptor*> pieces;
};

} // namespace

TEST(cadCycleXml, emptyListsRoundTripAsTwoBareElements)
{
    xmlElement root("ToothCycle");
    const cycle empty;
    EXPECT_TRUE(empty.saveToXML(&root));
    ASSERT_NE(childAt(root, 1), nullptr);
    EXPECT_EQ(childAt(root, 0)->getValue(), "PolylineIndex");
    EXPECT_EQ(childAt(root, 1)->getValue(), "EdgeIndex");
    EXPECT_EQ(childAt(root, 0)->getAttributesCount() + childAt(root, 1)->getAttributesCount(), 0);
    cycle back;
    back.polylineIndex = {4};
    ASSERT_TRUE(back.openFromXML(root));
    EXPECT_TRUE(back.polylineIndex.empty() && back.edgeIndex.empty());
}

TEST(cadCycleXml, listsEndAtTheFirstGapAndMissingChildrenFail)
{
    xmlElement root("Cycle");
    cycle full;
    full.polylineIndex = {3, 1, 4};
    full.edgeIndex = {1, 5};
    full.saveToXML(&root);
    cycle back;
    ASSERT_TRUE(back.openFromXML(root));
    EXPECT_EQ(back.polylineIndex, full.polylineIndex);
    EXPECT_EQ(back.edgeIndex, full.edgeIndex);

    xmlElement gap("Cycle");
    xmlElement pieces("PolylineIndex");
    pieces.setAttribute("index0", 7u);
    pieces.setAttribute("index2", 9u);
    pieces.connect(&gap, true);
    EXPECT_FALSE(back.openFromXML(gap));
    EXPECT_EQ(back.polylineIndex, (std::vector<std::uint32_t>{7}));
    xmlElement("EdgeIndex").connect(&gap, true);
    EXPECT_TRUE(back.openFromXML(gap));
    EXPECT_EQ(back.polylineIndex, (std::vector<std::uint32_t>{7}));
    EXPECT_TRUE(back.edgeIndex.empty());
}

TEST_F(cadCycleOutlines, cycleWithoutEdgesIsTheClosedSplineLessItsLastPoint)
{
    cycle alone;
    alone.polylineIndex = {1};
    std::vector<polylineDescriptor> out;
    computePolylineFromCycle(&sheet.node, {alone}, pieces, {}, out, 0.1f);
    ASSERT_EQ(out.size(), 1u);
    std::vector<point3<float>> expected = spline(shared, true);
    ASSERT_GE(expected.size(), 2u);
    expected.pop_back();
    EXPECT_EQ(positionsOf(out[0]), expected);
}

TEST_F(cadCycleOutlines, walkFollowsTheEnteringEdges)
{
    // The free piece's last point joins the shared run's first, its first the run's last.
    const std::vector<editorEdge> edges{editorEdge(0, 1, 1, 0), editorEdge(0, 0, 1, 1)};
    cycle tooth;
    tooth.polylineIndex = {0, 1};
    tooth.edgeIndex = {0, 1};
    std::vector<polylineDescriptor> out;
    computePolylineFromCycle(&sheet.node, {tooth}, pieces, edges, out, 0.1f);
    ASSERT_EQ(out.size(), 1u);
    std::vector<point3<float>> expected = spline(shared, false);
    const std::vector<point3<float>> second = spline(free, false);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(positionsOf(out[0]), expected);
    EXPECT_EQ(free.meshes.size(), 1u);
    EXPECT_EQ(shared.meshes.size(), 1u);

    // Entering the shared run by its last point reverses it.
    tooth.edgeIndex = {1, 0};
    computePolylineFromCycle(&sheet.node, {tooth}, pieces, edges, out, 0.1f);
    std::vector<point3<float>> reversed = spline(shared, false);
    std::reverse(reversed.begin(), reversed.end());
    const std::vector<point3<float>> got = positionsOf(out[0]);
    ASSERT_GE(got.size(), reversed.size());
    EXPECT_EQ(std::vector<point3<float>>(got.begin(), got.begin() + std::ptrdiff_t(reversed.size())), reversed);
}

// Indices that name nothing shorten or empty the outline and are never read past.
TEST_F(cadCycleOutlines, craftedIndicesGiveShortOrEmptyOutlines)
{
    const std::vector<editorEdge> edges{editorEdge(0, 1, 1, 0), editorEdge(0, 0, 10, 1)};
    struct caseRow
    {
        std::vector<std::uint32_t> pieceList, edgeList;
        std::size_t points;
    };
    const std::size_t sharedPoints = spline(shared, false).size();
    const std::vector<caseRow> rows{
        {{10}, {}, 0},
        {{}, {}, 0},
        {{0}, {0xFFFFFFFEu}, 0},
        // From the shared run no further edge: the second one joins the free piece to piece 10.
        {{0, 1}, {0xFFFFFFFEu, 0, 1}, sharedPoints},
        // Entering through the second edge leads to piece 10 at once.
        {{0, 1}, {1, 0}, 0},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        SCOPED_TRACE(r);
        cycle c;
        c.polylineIndex = rows[r].pieceList;
        c.edgeIndex = rows[r].edgeList;
        std::vector<polylineDescriptor> out;
        computePolylineFromCycle(&sheet.node, {c}, pieces, edges, out, 0.1f);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].controlPoints.size(), rows[r].points);
    }
}

TEST_F(cadCycleOutlines, dumpWritesOneFilePerCycle)
{
    roveze_test::tempFolder folder;
    cycle tooth;
    tooth.polylineIndex = {0, 1, 10};
    tooth.edgeIndex = {0, 7};
    debugOutCycle({tooth, cycle()}, pieces, {editorEdge(0, 1, 1, 0)}, folder.file("cycle"));
    EXPECT_GT(std::filesystem::file_size(folder.file("cycle_0.ply")), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.file("cycle_1.ply")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("cycle_2.ply")));
}

TEST_F(cadCycleOutlines, mergeDumpDrawsPiecesAndTheEdgesThatNamePoints)
{
    roveze_test::tempFolder folder;
    const std::vector<polylineDescriptor> merged{free, shared};
    const edge joined(4, 0, 0, 1);
    const std::vector<std::pair<std::string, std::vector<edge>>> rows{
        {"none", {}}, {"joined", {joined}}, {"unknown", {joined, edge(), edge(9, 0, 0, 1), edge(0, 0, 0, 7)}}};
    for (const auto& row : rows)
        debugOutMergeMutiplePolyline(merged, row.second, folder.file(row.first + ".ply"));
    const auto size = [&](const std::string& name) { return std::filesystem::file_size(folder.file(name + ".ply")); };
    EXPECT_GT(size("none"), 0u);
    EXPECT_GT(size("joined"), size("none"));
    EXPECT_EQ(size("unknown"), size("joined"));
}
