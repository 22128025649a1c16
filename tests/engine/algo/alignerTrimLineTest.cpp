// The trim line to start from on stage models (each crown a piece of its own beside the gum): a table of
// arches, ideal, with a tooth gone, as a scanner leaves them with 12 and 14 crowns, and cut and closed just
// under the lowest crown's foot (the gum a strip over a flat base), where the line runs on the gum round
// every crown, closes one region that holds them all, and the shell is made along it.
#include "engine/algo/alignerShell.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"
#include "common/cadengine/cutAndClose.h"
#include "tests/common/cadengine/generatorScans.h"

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
    // Above 0: the model cut this far under its lowest crown corner and closed by a flat base.
    float cutUnder = 0.0f;
};

void PrintTo(const stageCase& c, std::ostream* out)
{
    *out << c.name;
}

// The arch cut across the occlusal direction under mm below its lowest crown corner and closed into a solid
// by a flat base, as the program closes a scan; each face labelled as the arch's face it lies on (the
// base's and the seam's gum). Into baseLevel the base's height along the occlusal direction.
bool cutAndClosed(const aligner_test::generatedArch& arch, float under, aligner_test::generatedArch& out,
                  float& baseLevel)
{
    float lowest = 1e30f;
    for (std::size_t f = 0; f < arch.model.faces.size(); ++f)
        if (arch.labels[f] != 0)
            for (int k = 0; k < 3; ++k)
                lowest = std::min(lowest, arch.model.vertices[std::size_t(arch.model.faces[f][k])] * arch.occlusal);
    RIR::MESH::EDITING::editMeshNode node, closed;
    if (!arch.model.writeToMeshInterface(&node, 0xFFFFFFFFu))
        return false;
    roveze_test::cutAcross(node, arch.occlusal, lowest - under);
    if (RIR::CADENGINE::cutAndClose(node, arch.occlusal, closed) != RIR::CADENGINE::HOLE_FILLING_OK)
        return false;
    out.model = triangleWorkMesh();
    out.model.loadPositionsAndFaces(closed);
    out.occlusal = arch.occlusal;
    workMeshSurfaceTree before;
    if (!before.build(arch.model))
        return false;
    out.labels.assign(out.model.faces.size(), 0);
    std::vector<char> used(out.model.vertices.size(), 0);
    for (std::size_t f = 0; f < out.model.faces.size(); ++f)
    {
        P centre(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
        {
            centre = centre + out.model.vertices[std::size_t(out.model.faces[f][k])] / 3.0f;
            used[std::size_t(out.model.faces[f][k])] = 1;
        }
        P q;
        std::int32_t face = -1;
        float squared = 0.0f;
        if (before.closestPoint(centre, 0.0f, q, face, &squared) && face >= 0 && squared < 1e-8f)
            out.labels[f] = arch.labels[std::size_t(face)];
    }
    baseLevel = 1e30f;
    for (std::size_t v = 0; v < out.model.vertices.size(); ++v)
        if (used[v])
            baseLevel = std::min(baseLevel, out.model.vertices[v] * arch.occlusal);
    return true;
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
    float baseLevel = -1e30f;
    if (c.cutUnder > 0.0f)
    {
        ASSERT_TRUE(cutAndClosed(arch, c.cutUnder, staged, baseLevel));
    }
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
        // Off the base; nearer the crowns only where the gum's border comes near, or where the gum is a
        // strip over the base narrower than twice the offset, about halfway across it.
        const float overBase = p * arch.occlusal - baseLevel;
        EXPECT_GT(overBase, 0.001f) << "at " << p.x << " " << p.y << " " << p.z;
        if (d < 0.9f * OFFSET && overBase > 1.5f * d + 0.05f)
        {
            EXPECT_LT(distanceTo(border, p), 0.5f * OFFSET)
                << "at " << p.x << " " << p.y << " " << p.z << ", " << d << " mm from the crowns, " << overBase
                << " over the base";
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
                      stageCase{"scannedUpper14", "upper", 14, -1}, stageCase{"scannedLower12", "lower", 12, -1},
                      stageCase{"idealUpperCutUnderTheFeet", "upper", 0, -1, 0.05f},
                      stageCase{"idealLowerCutUnderTheFeet", "lower", 0, -1, 0.05f},
                      stageCase{"scannedUpper14CutUnderTheFeet", "upper", 14, -1, 0.05f}),
    [](const ::testing::TestParamInfo<stageCase>& info) { return std::string(info.param.name); });

} // namespace
