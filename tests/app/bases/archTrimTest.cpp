#include "app/bases/archTrim.h"
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/virtualBaseData.h"

#include "common/cadengine/cadEngine.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/common/cadengine/splitGrid.h"
#include "tests/engine/io/progressLog.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace RIR::ORTHOENGINE;
using RIR::CADENGINE::cadEngine;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using roveze_test::bumpyArch;
using roveze_test::gridPolyline;
using roveze_test::liveFaces;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

// A 20 x 20 grid of step 0.1, optionally with a copy of it shifted by 5 along x as a second piece.
struct trimScene
{
    explicit trimScene(bool twoPieces)
    {
        if (!twoPieces)
            return;
        secondFaces = grid.node.getEditMesh().fn();
        roveze_test::addShiftedPiece(grid.node.getEditMesh(), SHIFT);
    }

    // A square line round the grid's middle on the given piece (0 or 1).
    polylineDescriptor square(unsigned piece) const
    {
        polylineDescriptor line =
            gridPolyline(grid, {{0.52f, 0.53f}, {1.48f, 0.51f}, {1.47f, 1.49f}, {0.51f, 1.46f}});
        for (polylineDescriptor::polylineControlPoint& point : line.controlPoints)
        {
            point.position.x += SHIFT * float(piece);
            point.face += secondFaces * piece;
        }
        return line;
    }

    static constexpr float SHIFT = 5.0f;
    bumpyArch grid{20, 20, 0.1f, {}};
    unsigned secondFaces = 0;
};

// Consecutive loop vertices (the last to the first) share a border edge of the rebuilt mesh; no
// vertex comes twice.
void expectBorderLoop(editMesh& m, const std::vector<std::uint32_t>& loop)
{
    m.computeEdges(false);
    m.computeVE(true);
    ASSERT_GE(loop.size(), 8u);
    EXPECT_EQ(std::set<std::uint32_t>(loop.begin(), loop.end()).size(), loop.size());
    for (std::size_t k = 0; k < loop.size(); ++k)
    {
        const unsigned e = m.findSharedEdgeFromVertices(loop[k], loop[(k + 1) % loop.size()]);
        ASSERT_LT(e, m.en()) << loop[k];
        EXPECT_EQ(m.E2FNUM(e), 1u);
    }
}

} // namespace

// Every answer of the trim, with the piece count printed once the arguments pass and the source
// left as it was, byte for byte.
TEST(archTrim, answersEachCaseAndLeavesTheSourceUnchanged)
{
    enum lineKind
    {
        firstPiece,
        bothPieces,
        secondPiece,
        noPoints,
        pointWithoutFace
    };
    struct trimCase
    {
        const char* name;
        bool twoPieces;
        lineKind line;
        bool sourceMissing, outputMissing;
        std::uint32_t seed;
        std::uint32_t result;
        const char* trace;
    };
    const trimCase cases[] = {
        {"no source", false, firstPiece, true, false, 0, TRIM_BAD_INPUT, ""},
        {"no output", false, firstPiece, false, true, 0, TRIM_BAD_INPUT, ""},
        {"no control points", false, noPoints, false, false, 0, TRIM_BAD_INPUT, ""},
        {"seed past the faces", false, firstPiece, false, false, 800, TRIM_BAD_INPUT, ""},
        {"points on two pieces", true, bothPieces, false, false, 0, TRIM_SEVERAL_PIECES,
         "computeConnectedComponents 2\n"},
        {"points all on the second piece", true, secondPiece, false, false, 800, TRIM_DONE,
         "computeConnectedComponents 2\n"},
        {"one piece, a point without a face", false, pointWithoutFace, false, false, 0, TRIM_FAILED,
         "computeConnectedComponents 1\n"},
        {"one piece", false, firstPiece, false, false, 0, TRIM_DONE, "computeConnectedComponents 1\n"},
    };
    for (const trimCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        trimScene scene(c.twoPieces);
        polylineDescriptor line = scene.square(c.line == secondPiece ? 1 : 0);
        if (c.line == bothPieces)
            line.controlPoints[2] = scene.square(1).controlPoints[2];
        if (c.line == noPoints)
            line.controlPoints.clear();
        if (c.line == pointWithoutFace)
            line.controlPoints[1].face = NONE;
        editMeshNode& source = scene.grid.node;
        const editMesh before = source.getEditMesh();
        editMeshNode output;
        std::vector<std::uint32_t> loop{7};
        testing::internal::CaptureStdout();
        const std::uint32_t result =
            trimModelAlongPolyline(cadEngine(), c.sourceMissing ? nullptr : &source, line, c.seed, false,
                                   c.outputMissing ? nullptr : &output, loop, nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(roveze_test::sameMesh(source.getEditMesh(), before));
        if (result != TRIM_DONE)
        {
            EXPECT_EQ(loop, (std::vector<std::uint32_t>{7}));
            continue;
        }
        editMesh& kept = output.getEditMesh();
        // The seed lies outside the square: the outside goes, the square stays.
        EXPECT_TRUE(kept.isFaceDeleted(c.seed));
        // The other piece, untouched by the fill, stays whole beside the square.
        EXPECT_LT(liveFaces(kept), c.twoPieces ? 1200u : 400u);
        EXPECT_GT(liveFaces(kept), c.twoPieces ? 800u : 0u);
        expectBorderLoop(kept, loop);
    }
}

// The seed's side goes, or with invert it stays and the other side goes; progress runs from 1 to 100.
TEST(archTrim, invertKeepsTheSeedsSide)
{
    for (const bool invert : {false, true})
    {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        trimScene scene(false);
        const std::uint32_t inside = roveze_test::gridFaceAt(scene.grid, 1.0f, 1.0f);
        const std::uint32_t outside = roveze_test::gridFaceAt(scene.grid, 0.15f, 0.15f);
        editMeshNode output;
        std::vector<std::uint32_t> loop;
        roveze_test::progressLog progress;
        testing::internal::CaptureStdout();
        ASSERT_EQ(trimModelAlongPolyline(cadEngine(), &scene.grid.node, scene.square(0), inside, invert,
                                         &output, loop, &progress),
                  TRIM_DONE);
        testing::internal::GetCapturedStdout();
        editMesh& kept = output.getEditMesh();
        EXPECT_EQ(kept.isFaceDeleted(inside), !invert);
        EXPECT_EQ(kept.isFaceDeleted(outside), invert);
        expectBorderLoop(kept, loop);
        ASSERT_GE(progress.values.size(), 6u);
        EXPECT_EQ(std::vector<float>(progress.values.begin(), progress.values.begin() + 3),
                  (std::vector<float>{1, 6, 15}));
        EXPECT_EQ(std::vector<float>(progress.values.end() - 3, progress.values.end()),
                  (std::vector<float>{88, 96, 100}));
    }
}

// Sheets in millimetres with trim lines whose points lie as far apart as the outline editor puts
// them at the least and beyond: the square they enclose stays, its new border a loop.
TEST(archTrim, trimsAMillimetreSheetAlongPointsSeveralMillimetresApart)
{
    for (const roveze_test::millimetreSheet& c : roveze_test::millimetreSheets())
    {
        SCOPED_TRACE(c.spacing);
        bumpyArch sheet(c.cells, c.cells, c.cell, {});
        const polylineDescriptor line = gridPolyline(sheet, roveze_test::squareRound(c.spacing, 1.3f));
        editMeshNode output;
        std::vector<std::uint32_t> loop;
        testing::internal::CaptureStdout();
        const std::uint32_t result = trimModelAlongPolyline(cadEngine(), &sheet.node, line, 0, false, &output, loop,
                                                            nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, TRIM_DONE);
        editMesh& kept = output.getEditMesh();
        // Two faces per cell of the square of side 2 * spacing, give or take its snapped border.
        const float square = 2.0f * (2.0f * c.spacing / c.cell) * (2.0f * c.spacing / c.cell);
        EXPECT_GT(float(liveFaces(kept)), 0.85f * square);
        EXPECT_LT(float(liveFaces(kept)), 1.15f * square);
        expectBorderLoop(kept, loop);
    }
}

// The step's job cuts the upper arch on a thread of its own beside the lower: both trimmed arches and
// loops are those of each arch cut alone, and the reporter and the trace get the lower arch's values
// and line first, then the upper's.
TEST(trimArchesSideBySide, bothArchesAreCutAsEachAloneAndReportInTurn)
{
    bumpyArch upper(40, 40, 0.25f, {}), lower(36, 36, 0.25f, {});
    virtualBaseData data;
    data.outline[virtualBaseData::UPPER] = gridPolyline(upper, roveze_test::squareRound(1.5f, 5.0f));
    data.outline[virtualBaseData::LOWER] = gridPolyline(lower, roveze_test::squareRound(1.5f, 4.5f));
    const cadEngine engine;

    roveze_test::progressLog alone;
    editMeshNode aloneArch[2];
    std::vector<std::uint32_t> aloneLoop[2];
    testing::internal::CaptureStdout();
    for (const unsigned k : {virtualBaseData::LOWER, virtualBaseData::UPPER})
    {
        editMeshNode& arch = k == virtualBaseData::UPPER ? upper.node : lower.node;
        ASSERT_EQ(trimModelAlongPolyline(engine, &arch, data.outline[k],
                                         gwDefinePolylineMain::seedFace(arch, k == virtualBaseData::LOWER), false,
                                         &aloneArch[k], aloneLoop[k], &alone),
                  TRIM_DONE);
    }
    const std::string aloneTrace = testing::internal::GetCapturedStdout();

    roveze_test::progressLog both;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(gwDefinePolylineMain::trimArches(engine, &upper.node, &lower.node, data, &both));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), aloneTrace);
    EXPECT_EQ(aloneTrace, "computeConnectedComponents 1\ncomputeConnectedComponents 1\n");
    EXPECT_EQ(both.values, alone.values);
    for (const unsigned k : {virtualBaseData::LOWER, virtualBaseData::UPPER})
    {
        EXPECT_TRUE(roveze_test::sameMesh(data.trimmedArch[k].getEditMesh(), aloneArch[k].getEditMesh())) << k;
        EXPECT_EQ(data.outlineVertices[k], aloneLoop[k]) << k;
        EXPECT_GT(liveFaces(data.trimmedArch[k].getEditMesh()), 200u) << k;
    }
}
