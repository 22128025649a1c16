// The aligner shell over the generator's lower arch, trimmed along the gum round the crowns: a table of
// thicknesses and clearances, each shell judged from outside (closure, orientation, wall thickness at the
// crowns' tops and the incisors' fronts, its reach past the trim line), and trim lines that part nothing.
#include "engine/algo/alignerShell.h"
#include "engine/algo/selfIntersection.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace RIR::MESH::ALGO;
using aligner_test::P;

namespace
{

const unsigned ARCH_FACES = 60000;

struct shellCase
{
    float thickness;
    float clearance;
};

void PrintTo(const shellCase& c, std::ostream* out)
{
    *out << c.thickness << " mm, clearance " << c.clearance;
}

class alignerShellTable : public ::testing::TestWithParam<shellCase>
{
};

TEST_P(alignerShellTable, isOneClosedOrientedWallOfTheThicknessWithinTheTrimLine)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    alignerShellRequest request;
    request.trimLine = arch.trimLine;
    request.thickness = GetParam().thickness;
    request.clearance = GetParam().clearance;
    request.occlusal = arch.occlusal;
    triangleWorkMesh shell;
    alignerShellStatistics stats;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(arch.model, request, shell, &stats));
    ASSERT_GT(shell.faces.size(), 1000u);

    EXPECT_EQ("", aligner_test::closureFaults(shell));
    EXPECT_GT(aligner_test::signedVolume(shell), 0.0);
    RIR::MESH::EDITING::editMeshNode node;
    ASSERT_TRUE(shell.writeToMeshInterface(&node, 0xFFFFFFFFu));
    EXPECT_FALSE(RIR::MESH::ALGO::CLEANING::hasSelfIntersections(node));

    // The wall, measured along the inner surface's normals where the model is smooth.
    float worst = 0.0f;
    for (const P& p : arch.crownPoints)
    {
        const float wall = aligner_test::wallThicknessAt(shell, p);
        worst = std::max(worst, std::fabs(wall - request.thickness) / request.thickness);
        EXPECT_NEAR(request.thickness, wall, 0.05f * request.thickness)
            << "at " << p.x << " " << p.y << " " << p.z;
    }

    // Every point of the shell stands over the crowns' side of the line laid on the model, or within the
    // thickness of it.
    workMeshSurfaceTree tree;
    ASSERT_TRUE(tree.build(arch.model));
    std::vector<P> line;
    for (std::size_t i = 0; i < arch.trimLine.size(); ++i)
    {
        const P& a = arch.trimLine[i];
        const P ab = arch.trimLine[(i + 1) % arch.trimLine.size()] - a;
        const int pieces = int(std::ceil(std::sqrt(ab * ab) / 0.1f));
        for (int k = 0; k < pieces; ++k)
        {
            P q;
            std::int32_t face = -1;
            ASSERT_TRUE(tree.closestPoint(a + ab * (float(k) / float(pieces)), 0.0f, q, face));
            line.push_back(q);
        }
    }
    std::size_t beyond = 0;
    for (const P& x : shell.vertices)
    {
        P p;
        std::int32_t face = -1;
        ASSERT_TRUE(tree.closestPoint(x, 0.0f, p, face));
        if (!aligner_test::insideSeenAlongZ(line, p) && aligner_test::distanceToLoop(line, p) > request.thickness)
            ++beyond;
    }
    EXPECT_EQ(0u, beyond);
    std::cout << "step " << stats.gridStep << " grid " << stats.gridSize[0] << " x " << stats.gridSize[1] << " x "
              << stats.gridSize[2] << ", " << stats.nodesSampled << " nodes, " << shell.faces.size() << " faces, "
              << stats.piecesDropped << " pieces dropped, worst wall " << 100.0f * worst << " % off\n";
}

INSTANTIATE_TEST_SUITE_P(thicknessAndClearance, alignerShellTable,
                         ::testing::Values(shellCase{0.5f, 0.0f}, shellCase{0.5f, 0.05f}, shellCase{0.75f, 0.0f},
                                           shellCase{0.75f, 0.05f}, shellCase{1.0f, 0.0f},
                                           shellCase{1.0f, 0.05f}));

TEST(alignerShell, aLineThatGoesOutAndBackPartsNothingAndIsRefused)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    alignerShellRequest request;
    request.occlusal = arch.occlusal;
    // The buccal half there and back again.
    const std::vector<P> there(arch.trimLine.begin(), arch.trimLine.begin() + 14);
    request.trimLine = there;
    request.trimLine.insert(request.trimLine.end(), there.rbegin(), there.rend());
    triangleWorkMesh shell;
    EXPECT_EQ(ALIGNER_SHELL_TRIM_NOT_CLOSED, computeAlignerShell(arch.model, request, shell));
    EXPECT_TRUE(shell.faces.empty());
    std::vector<float> sides;
    EXPECT_EQ(ALIGNER_SHELL_TRIM_NOT_CLOSED, trimSides(arch.model, request, 1.0f, sides));
    EXPECT_TRUE(sides.empty());
}

TEST(alignerShell, theClosedLineKeepsTheCrownsOnItsSide)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    alignerShellRequest request;
    request.trimLine = arch.trimLine;
    request.occlusal = arch.occlusal;
    std::vector<float> sides;
    ASSERT_EQ(ALIGNER_SHELL_DONE, trimSides(arch.model, request, 1.0f, sides));
    ASSERT_EQ(arch.model.vertices.size(), sides.size());
    std::size_t crownCorners = 0, crownCornersOutside = 0;
    for (std::size_t f = 0; f < arch.model.faces.size(); ++f)
        if (arch.labels[f] != 0)
            for (int k = 0; k < 3; ++k)
            {
                ++crownCorners;
                crownCornersOutside += sides[std::size_t(arch.model.faces[f][k])] <= 0.0f ? 1 : 0;
            }
    EXPECT_GT(crownCorners, 0u);
    EXPECT_EQ(0u, crownCornersOutside);
    // The gum far below the line is on the other side.
    std::size_t low = 0;
    for (std::size_t v = 0; v < arch.model.vertices.size(); ++v)
        if (arch.model.vertices[v].z < 8.0f)
        {
            ++low;
            EXPECT_LT(sides[v], 0.0f);
        }
    EXPECT_GT(low, 0u);
}

// On a stage model whose crowns stand apart from the gum the line to start from runs round all of them on
// the gum, at the offset from the nearest crown, and closes a region that holds every crown.
TEST(alignerShell, theStartingLineRunsOnTheGumRoundTheCrowns)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    const triangleWorkMesh stage = aligner_test::crownsApart(arch);
    std::vector<P> line;
    ASSERT_TRUE(startingTrimLine(stage, 1.0f, 2.5f, line));
    EXPECT_GE(line.size(), 8u);
    // About 200 mm round the arch.
    EXPECT_GT(line.size(), 40u);
    // The crowns alone (the tree takes corners without faces as points).
    const triangleWorkMesh crowns = aligner_test::crownFacesOf(stage, arch.labels);
    workMeshSurfaceTree nearCrowns;
    ASSERT_TRUE(nearCrowns.build(crowns));
    for (const P& p : line)
    {
        P q;
        std::int32_t face = -1;
        float squared = 0.0f;
        ASSERT_TRUE(nearCrowns.closestPoint(p, 0.0f, q, face, &squared));
        EXPECT_NEAR(1.0f, std::sqrt(squared), 0.1f);
    }
    alignerShellRequest request;
    request.trimLine = line;
    request.occlusal = arch.occlusal;
    std::vector<float> sides;
    ASSERT_EQ(ALIGNER_SHELL_DONE, trimSides(stage, request, 1.0f, sides));
    std::size_t crownCornersLeftOut = 0;
    for (std::size_t f = 0; f < stage.faces.size(); ++f)
        if (arch.labels[f] != 0)
            for (int k = 0; k < 3; ++k)
                crownCornersLeftOut += sides[std::size_t(stage.faces[f][k])] > 0.0f ? 0 : 1;
    EXPECT_EQ(0u, crownCornersLeftOut);
    triangleWorkMesh shell;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(stage, request, shell));
    EXPECT_EQ("", aligner_test::closureFaults(shell));
}

TEST(alignerShell, aModelWithoutCrownsOfTheirOwnGivesNoStartingLine)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    std::vector<P> line{P(1.0f, 2.0f, 3.0f)};
    EXPECT_FALSE(startingTrimLine(arch.model, 1.0f, 2.5f, line));
    EXPECT_TRUE(line.empty());
}

TEST(alignerShell, badRequestsAreRefusedWithTheShellEmpty)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    struct bad
    {
        float thickness, clearance;
        std::size_t points;
    };
    for (const bad& b : {bad{0.0f, 0.05f, 30}, bad{-1.0f, 0.05f, 30}, bad{0.75f, -0.01f, 30}, bad{0.75f, 0.05f, 2},
                         bad{std::nanf(""), 0.05f, 30}})
    {
        alignerShellRequest request;
        request.trimLine.assign(arch.trimLine.begin(), arch.trimLine.begin() + std::ptrdiff_t(std::min(b.points, arch.trimLine.size())));
        request.thickness = b.thickness;
        request.clearance = b.clearance;
        triangleWorkMesh shell;
        shell.vertices.push_back(P(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(ALIGNER_SHELL_BAD_INPUT, computeAlignerShell(arch.model, request, shell));
        EXPECT_TRUE(shell.vertices.empty());
    }
    alignerShellRequest request;
    request.trimLine = arch.trimLine;
    triangleWorkMesh empty, shell;
    EXPECT_EQ(ALIGNER_SHELL_BAD_INPUT, computeAlignerShell(empty, request, shell));
}

} // namespace

namespace
{

// The request along the arch's trim line, its crowns along its occlusal direction.
alignerShellRequest alongTheTrimLine(const aligner_test::generatedArch& arch)
{
    alignerShellRequest request;
    request.trimLine = arch.trimLine;
    request.occlusal = arch.occlusal;
    return request;
}

// One closed, oriented solid without crossings.
void expectSoundSolid(const triangleWorkMesh& shell)
{
    EXPECT_EQ("", aligner_test::closureFaults(shell));
    EXPECT_GT(aligner_test::signedVolume(shell), 0.0);
    RIR::MESH::EDITING::editMeshNode node;
    ASSERT_TRUE(shell.writeToMeshInterface(&node, 0xFFFFFFFFu));
    EXPECT_FALSE(RIR::MESH::ALGO::CLEANING::hasSelfIntersections(node));
}

// Points of a stage model's crowns, at least 1.5 mm from the line, sorted by where an aligner is hardest
// to make: between crowns (another crown within 1 mm), at the gum line (the gum within 0.5 mm) and the
// rest; at most 40 of each, spread over the arch.
struct wallSamples
{
    const char* name;
    std::vector<P> points;
};

std::vector<wallSamples> stagedSamples(const triangleWorkMesh& stage, const std::vector<int>& labels,
                                       const alignerShellRequest& request)
{
    std::vector<wallSamples> out = {{"between crowns", {}}, {"gum line", {}}, {"elsewhere", {}}};
    std::vector<float> sides;
    if (trimSides(stage, request, 3.0f, sides) != ALIGNER_SHELL_DONE)
        return out;
    std::vector<int> label(stage.vertices.size(), -1);
    for (std::size_t f = 0; f < stage.faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            label[std::size_t(stage.faces[f][k])] = labels[f];
    // Vertices by 1 mm cells.
    const auto cellOf = [](const P& p) {
        return std::make_tuple(int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z)));
    };
    std::map<std::tuple<int, int, int>, std::vector<std::size_t>> cells;
    for (std::size_t v = 0; v < stage.vertices.size(); ++v)
        if (label[v] >= 0)
            cells[cellOf(stage.vertices[v])].push_back(v);
    const auto nearOther = [&](std::size_t v, float radius, bool crown) {
        const auto [x, y, z] = cellOf(stage.vertices[v]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    const auto found = cells.find(std::make_tuple(x + dx, y + dy, z + dz));
                    if (found == cells.end())
                        continue;
                    for (std::size_t w : found->second)
                    {
                        const bool wanted = crown ? label[w] != 0 && label[w] != label[v] : label[w] == 0;
                        const P d = stage.vertices[w] - stage.vertices[v];
                        if (wanted && d * d < radius * radius)
                            return true;
                    }
                }
        return false;
    };
    std::vector<std::vector<std::size_t>> found(out.size());
    for (std::size_t v = 0; v < stage.vertices.size(); ++v)
    {
        if (label[v] <= 0 || sides[v] < 1.5f)
            continue;
        const std::size_t kind = nearOther(v, 1.0f, true) ? 0 : nearOther(v, 0.5f, false) ? 1 : 2;
        found[kind].push_back(v);
    }
    for (std::size_t k = 0; k < out.size(); ++k)
    {
        const std::size_t stride = std::max<std::size_t>(1, found[k].size() / 40);
        for (std::size_t i = 0; i < found[k].size(); i += stride)
            out[k].points.push_back(stage.vertices[found[k][i]]);
    }
    return out;
}

// On a stage model (each crown a piece of its own beside the gum, its corners copied off the gum's) the
// gaps between the crowns and the undercuts at the gum line fill: the shell stays one closed oriented
// solid without crossings, and its wall along the inner surface's normals keeps the thickness there as
// elsewhere.
TEST(alignerShell, onAStageModelTheUndercutsFillAndTheWallKeepsItsThickness)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    const triangleWorkMesh stage = aligner_test::crownsApart(arch);
    const alignerShellRequest request = alongTheTrimLine(arch);
    triangleWorkMesh shell;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(stage, request, shell));
    ASSERT_NO_FATAL_FAILURE(expectSoundSolid(shell));
    for (const wallSamples& kind : stagedSamples(stage, arch.labels, request))
    {
        SCOPED_TRACE(kind.name);
        EXPECT_GE(kind.points.size(), 10u);
        std::size_t off = 0;
        float worst = 0.0f;
        for (const P& p : kind.points)
        {
            const float wall = aligner_test::wallThicknessAt(shell, p);
            const float error = wall < 0.0f ? 1.0f : std::fabs(wall - request.thickness) / request.thickness;
            worst = std::max(worst, error);
            off += error > 0.05f ? 1 : 0;
        }
        std::cout << kind.name << ": " << kind.points.size() << " points, " << off << " off by more than 5 %, worst "
                  << 100.0f * worst << " %\n";
        EXPECT_EQ(0u, off);
    }
}

} // namespace

namespace
{

// Reduced to the stage model's face count, the shell stays one closed oriented solid without crossings,
// its wall still the thickness at the crowns' tops, the incisors' fronts and the staged arch's gaps.
class alignerShellReduced : public ::testing::TestWithParam<float>
{
};

TEST_P(alignerShellReduced, keepsItsClosureAndItsWall)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", ARCH_FACES);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    const triangleWorkMesh stage = aligner_test::crownsApart(arch);
    alignerShellRequest request = alongTheTrimLine(arch);
    request.thickness = GetParam();
    request.faceTarget = stage.faces.size();
    triangleWorkMesh shell;
    alignerShellStatistics stats;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(stage, request, shell, &stats));
    EXPECT_LT(shell.faces.size(), stats.facesSampled / 2);
    ASSERT_NO_FATAL_FAILURE(expectSoundSolid(shell));
    std::vector<P> points = arch.crownPoints;
    const std::vector<wallSamples> kinds = stagedSamples(stage, arch.labels, request);
    points.insert(points.end(), kinds[0].points.begin(), kinds[0].points.end());
    float worst = 0.0f;
    for (const P& p : points)
    {
        const float wall = aligner_test::wallThicknessAt(shell, p);
        worst = std::max(worst, std::fabs(wall - request.thickness) / request.thickness);
        EXPECT_NEAR(request.thickness, wall, 0.05f * request.thickness) << "at " << p.x << " " << p.y << " " << p.z;
    }
    std::cout << stats.facesSampled << " faces reduced to " << shell.faces.size() << " (the model " << stage.faces.size()
              << "), worst wall " << 100.0f * worst << " % off\n";
}

INSTANTIATE_TEST_SUITE_P(thickness, alignerShellReduced, ::testing::Values(0.5f, 0.75f, 1.0f));

} // namespace

namespace
{

// The reduction by slabs at once, then the whole, against the whole alone on the staged arch's shell: both
// closed and oriented, about as many faces, and each within twice the tolerance of the other's surface.
TEST(alignerShellReduced, bySlabsAtOnceKeepsToTheReductionOfTheWhole)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", 20000);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    const triangleWorkMesh stage = aligner_test::crownsApart(arch);
    triangleWorkMesh shell;
    ASSERT_EQ(ALIGNER_SHELL_DONE, computeAlignerShell(stage, alongTheTrimLine(arch), shell));
    const float tolerance = REDUCTION_TOLERANCE * 0.75f;
    triangleWorkMesh whole = shell, slabs = shell;
    ASSERT_TRUE(reduceShell(whole, stage.faces.size(), tolerance, 1));
    ASSERT_TRUE(reduceShell(slabs, stage.faces.size(), tolerance, 8));
    ASSERT_NO_FATAL_FAILURE(expectSoundSolid(slabs));
    EXPECT_EQ("", aligner_test::closureFaults(whole));
    EXPECT_LT(slabs.faces.size(), shell.faces.size() / 2);
    EXPECT_NEAR(double(slabs.faces.size()), double(whole.faces.size()), 0.05 * double(whole.faces.size()));
    for (const auto& [from, to] : {std::make_pair(&slabs, &whole), std::make_pair(&whole, &slabs)})
    {
        workMeshSurfaceTree tree;
        ASSERT_TRUE(tree.build(*to));
        float farthest = 0.0f;
        for (const P& p : from->vertices)
        {
            P q;
            std::int32_t face = -1;
            float squared = 0.0f;
            ASSERT_TRUE(tree.closestPoint(p, 0.0f, q, face, &squared));
            farthest = std::max(farthest, std::sqrt(squared));
        }
        EXPECT_LT(farthest, 2.0f * tolerance);
    }
    std::cout << shell.faces.size() << " faces: by slabs " << slabs.faces.size() << ", whole " << whole.faces.size()
              << "\n";
}

} // namespace
