// The trim line to start from on stage models (each crown a piece of its own beside the gum): a table of
// arches, ideal, with a tooth gone and as a scanner leaves them with 12 and 14 crowns, where the line runs
// on the gum round every crown, closes one region that holds them all, and the shell is made along it.
#include "engine/algo/alignerShell.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace RIR::MESH::ALGO;
using aligner_test::P;

namespace
{

const float OFFSET = 1.0f, SPACING = 2.5f;
// The variants of a scan but its own frame and its defects, which the program's steps before the set-up
// have undone and cleaned.
const char* const SCANNED = "palate,tongue,border,crowns,noise,holes";

struct stageCase
{
    const char* name;
    const char* arch;
    // 0: the ideal arch; else the crowns of the scanned one.
    int crowns;
    // A crown (FDI number) that the gum takes over, as when a tooth is gone and its place left.
    int gone;
};

void PrintTo(const stageCase& c, std::ostream* out)
{
    *out << c.name;
}

// The gum's open border, as points 0.1 mm apart, but where it meets a crown.
std::vector<P> scanBorder(const triangleWorkMesh& stage, const std::vector<int>& labels,
                          const std::function<float(const P&)>& fromCrowns)
{
    std::map<std::pair<std::int32_t, std::int32_t>, int> uses;
    for (std::size_t f = 0; f < stage.faces.size(); ++f)
        if (labels[f] == 0)
            for (int k = 0; k < 3; ++k)
            {
                const std::int32_t a = stage.faces[f][k], b = stage.faces[f][(k + 1) % 3];
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
    std::vector<P> points;
    for (const auto& [side, count] : uses)
    {
        const P& a = stage.vertices[std::size_t(side.first)];
        const P& b = stage.vertices[std::size_t(side.second)];
        if (count != 1 || (fromCrowns(a) < 0.01f && fromCrowns(b) < 0.01f))
            continue;
        const int pieces = 1 + int(std::sqrt((b - a) * (b - a)) / 0.1f);
        for (int k = 0; k <= pieces; ++k)
            points.push_back(a + (b - a) * (float(k) / float(pieces)));
    }
    return points;
}

float distanceTo(const std::vector<P>& points, const P& p)
{
    float best = 1e9f;
    for (const P& q : points)
        best = std::min(best, (q - p) * (q - p));
    return std::sqrt(best);
}

class alignerStartingLine : public ::testing::TestWithParam<stageCase>
{
};

TEST_P(alignerStartingLine, closesOneRegionOnTheGumHoldingEveryCrown)
{
    const stageCase& c = GetParam();
    const aligner_test::generatedArch& arch = c.crowns == 0 ? aligner_test::sharedArch(c.arch, 60000)
                                                             : aligner_test::sharedScannedArch(c.arch, SCANNED, c.crowns, 40000);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    aligner_test::generatedArch staged;
    staged.model = arch.model;
    staged.labels = arch.labels;
    for (int& label : staged.labels)
        if (label == c.gone)
            label = 0;
    const triangleWorkMesh stage = aligner_test::crownsApart(staged);
    std::set<int> crownNumbers(staged.labels.begin(), staged.labels.end());
    crownNumbers.erase(0);
    ASSERT_GE(crownNumbers.size(), 11u);

    std::vector<P> line;
    ASSERT_TRUE(startingTrimLine(stage, OFFSET, SPACING, line));
    EXPECT_GT(line.size(), 40u);

    // On the gum, never nearer a crown than the offset but where the scan's border comes closer to it.
    const triangleWorkMesh crowns = aligner_test::crownFacesOf(stage, staged.labels);
    workMeshSurfaceTree nearCrowns, onModel;
    ASSERT_TRUE(nearCrowns.build(crowns));
    ASSERT_TRUE(onModel.build(stage));
    const auto fromCrowns = [&](const P& p) {
        P q;
        std::int32_t face = -1;
        float squared = 0.0f;
        return nearCrowns.closestPoint(p, 0.0f, q, face, &squared) ? std::sqrt(squared) : 0.0f;
    };
    const std::vector<P> border = scanBorder(stage, staged.labels, fromCrowns);
    float nearest = 1e9f, farthest = 0.0f;
    for (const P& p : line)
    {
        const float d = fromCrowns(p);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
        if (d < 0.9f * OFFSET)
        {
            EXPECT_LT(distanceTo(border, p), 0.5f * OFFSET) << "at " << p.x << " " << p.y << " " << p.z;
        }
        P q;
        std::int32_t face = -1;
        float squared = 0.0f;
        ASSERT_TRUE(onModel.closestPoint(p, 0.0f, q, face, &squared));
        EXPECT_LT(std::sqrt(squared), 0.05f);
    }

    // Every crown on the crowns' side: on a coarse scan a stray corner at a crown's foot, whose sides are
    // longer than its distance from the line, may be judged by the surface's turn there instead.
    alignerShellRequest request;
    request.trimLine = line;
    request.occlusal = arch.occlusal;
    std::vector<float> sides;
    ASSERT_EQ(ALIGNER_SHELL_DONE, trimSides(stage, request, 1.0f, sides));
    std::map<int, std::size_t> outside, corners;
    for (std::size_t f = 0; f < stage.faces.size(); ++f)
        if (staged.labels[f] != 0)
            for (int k = 0; k < 3; ++k)
            {
                ++corners[staged.labels[f]];
                outside[staged.labels[f]] += sides[std::size_t(stage.faces[f][k])] <= 0.0f ? 1 : 0;
            }
    for (const auto& [crown, count] : corners)
        EXPECT_LT(outside[crown] * 100, count) << "crown " << crown << " lies outside the line";
    triangleWorkMesh shell;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(stage, request, shell));
    EXPECT_EQ("", aligner_test::closureFaults(shell));
    std::cout << line.size() << " points, " << nearest << " to " << farthest << " mm from the crowns\n";
}

INSTANTIATE_TEST_SUITE_P(
    arches, alignerStartingLine,
    ::testing::Values(stageCase{"idealUpper", "upper", 0, -1}, stageCase{"idealLower", "lower", 0, -1},
                      stageCase{"idealLowerPremolarGone", "lower", 0, 35},
                      stageCase{"idealUpperIncisorGone", "upper", 0, 12},
                      stageCase{"scannedUpper12", "upper", 12, -1}, stageCase{"scannedLower14", "lower", 14, -1},
                      stageCase{"scannedUpper14", "upper", 14, -1}, stageCase{"scannedLower12", "lower", 12, -1}),
    [](const ::testing::TestParamInfo<stageCase>& info) { return std::string(info.param.name); });

} // namespace
