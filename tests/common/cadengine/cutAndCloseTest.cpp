#include "common/cadengine/cutAndClose.h"

#include "closingChecks.h"
#include "generatedArch.h"
#include "generatorScans.h"
#include "scanLikeShapes.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/archScans.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

// Signed volume of the live faces (fans from corner 0).
double volumeOf(const editMesh& m)
{
    double v = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const point3<float>& a = m.vPos(m.F2V(f, 0));
        for (unsigned k = 1; k + 1 < m.F2VNUM(f); ++k)
        {
            const point3<float>& b = m.vPos(m.F2V(f, k));
            const point3<float>& c = m.vPos(m.F2V(f, k + 1));
            v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                  double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                  double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                 6.0;
        }
    }
    return v;
}

std::vector<unsigned char> referenced(const editMesh& m)
{
    std::vector<unsigned char> used(m.vn(), 0);
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; !m.isFaceDeleted(f) && k < m.F2VNUM(f); ++k)
            used[m.F2V(f, k)] = 1;
    return used;
}

// Lowest height along d over the live faces' corners.
float lowestAlong(const editMesh& m, const point3<float>& d)
{
    float lowest = 1e9f;
    const std::vector<unsigned char> used = referenced(m);
    for (unsigned v = 0; v < m.vn(); ++v)
        if (used[v])
            lowest = std::min(lowest, m.vPos(v).dot(d));
    return lowest;
}

// A sphere of radius 10 with the faces reaching below the plane d.x = 0 deleted and their
// corners selected.
void makeCutSphere(editMeshNode& node, const point3<float>& d)
{
    roveze_test::makeSphere(node, 10.0f, 48, 24);
    roveze_test::cutFacesWhere(node.getEditMesh(), [&](const point3<float>& p) { return p.dot(d) < 0.0f; });
}

// Closed, oriented, outward, about the half sphere's volume, nothing below the cap's plane
// through the input's lowest point along d, and a cap of many vertices in it.
void expectClosedHalfSphere(const editMesh& in, const editMesh& m, const point3<float>& d)
{
    EXPECT_TRUE(roveze_test::isClosedAndOriented(m));
    EXPECT_EQ(roveze_test::eulerOfReferenced(m), 2);
    EXPECT_NEAR(volumeOf(m), 2094.0, 0.03 * 2094.0);
    const float level = lowestAlong(in, d);
    const std::vector<unsigned char> used = referenced(m);
    unsigned onCap = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        if (!used[v])
            continue;
        EXPECT_GE(m.vPos(v).dot(d), level - 1e-3f) << v;
        onCap += std::fabs(m.vPos(v).dot(d) - level) < 1e-3f ? 1 : 0;
    }
    EXPECT_GT(onCap, 500u);
}

} // namespace

TEST(cadCutAndClose, aCutHalfSphereIsClosedByAFlatBase)
{
    editMeshNode input, result;
    makeCutSphere(input, point3<float>(0, 1, 0));
    const editMesh& in = input.getEditMesh();
    const editMesh before = in;
    std::vector<unsigned char> flags;
    ASSERT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result, flags), HOLE_FILLING_OK);
    const editMesh& m = result.getEditMesh();
    ASSERT_EQ(flags.size(), m.vn());
    expectClosedHalfSphere(in, m, point3<float>(0, 1, 0));
    // Created vertices are flagged; the scan's own vertices stay where they were (the seam's smoothing
    // moves only the closing's vertices).
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        EXPECT_EQ(flags[v] == 1, v >= in.vn()) << v;
        if (v < in.vn())
        {
            EXPECT_LT((m.vPos(v) - in.vPos(v)).length(), 1e-4f) << v;
        }
    }
    for (unsigned v = 0; v < in.vn(); ++v)
        EXPECT_EQ(in.vPos(v), before.vPos(v)) << "input unchanged " << v;

    // A component of 1e-8 counts as 0.
    editMeshNode tilted;
    EXPECT_EQ(cutAndClose(input, point3<float>(1e-8f, 1, -1e-8f), tilted), HOLE_FILLING_OK);
    ASSERT_EQ(tilted.getEditMesh().vn(), m.vn());
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(tilted.getEditMesh().vPos(v), m.vPos(v)) << v;
}

TEST(cadCutAndClose, anObliqueCutIsClosedAcrossItsDirection)
{
    const point3<float> d = point3<float>(1, 2, 0.5f) / point3<float>(1, 2, 0.5f).length();
    editMeshNode input, result;
    makeCutSphere(input, d);
    ASSERT_EQ(cutAndClose(input, d, result), HOLE_FILLING_OK);
    expectClosedHalfSphere(input.getEditMesh(), result.getEditMesh(), d);
}

TEST(cadCutAndClose, holesWithoutSelectedVerticesStayOpen)
{
    editMeshNode input, result;
    makeCutSphere(input, point3<float>(0, 1, 0));
    editMesh& in = input.getEditMesh();
    // Delete, without selecting, the fan round the upper pole.
    const unsigned pole = in.vn() - 2;
    for (unsigned f = 0; f < in.fn(); ++f)
        for (unsigned k = 0; !in.isFaceDeleted(f) && k < in.F2VNUM(f); ++k)
            if (in.F2V(f, k) == pole)
                in.deleteFace(f);
    ASSERT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result), HOLE_FILLING_OK);
    loopList loops;
    EXPECT_EQ(trivialHoleFilling(result, loops), HOLE_FILLING_OK);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 48u);
    for (unsigned v : loops[0])
        EXPECT_GT(result.getEditMesh().vPos(v).y, 9.0f);

    // Nothing selected: no cut to close, the input comes back.
    in.deselectAllVertices();
    std::vector<unsigned char> flags{1};
    EXPECT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result, flags), HOLE_FILLING_LOOP_INVALID);
    EXPECT_EQ(result.getEditMesh().vn(), in.vn());
    EXPECT_EQ(result.getEditMesh().fn(), in.fn());
    EXPECT_EQ(flags, std::vector<unsigned char>(in.vn(), 0));
    EXPECT_EQ(trivialHoleFilling(result, loops), HOLE_FILLING_OK);
    EXPECT_EQ(loops.size(), 2u);
}

TEST(cadCutAndClose, aCutThatCannotBeClosedSoundlyLeavesTheMeshAsItWas)
{
    // A sphere open at its top closed towards its bottom: the model hangs under its own border, so
    // every wall from the border to the plane under the sphere passes through it or wraps it from
    // outside. No solid; the input comes back with the reason.
    editMeshNode input, result;
    roveze_test::makeSphere(input, 10.0f, 48, 24);
    roveze_test::cutFacesWhere(input.getEditMesh(), [](const point3<float>& p) { return p.y > 9.0f; });
    const editMesh& in = input.getEditMesh();
    std::vector<unsigned char> flags{1};
    CUT_CLOSING why = CUT_CLOSING::CLOSED;
    EXPECT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result, flags, why), HOLE_FILLING_LOOP_INVALID);
    EXPECT_EQ(why, CUT_CLOSING::BORDER_UNDER_MODEL);
    const editMesh& m = result.getEditMesh();
    ASSERT_EQ(m.vn(), in.vn());
    ASSERT_EQ(m.fn(), in.fn());
    for (unsigned v = 0; v < in.vn(); ++v)
        EXPECT_EQ(m.vPos(v), in.vPos(v)) << v;
    EXPECT_EQ(flags, std::vector<unsigned char>(in.vn(), 0));

    // The list form gives the leader's reason and leaves every version as it was.
    editMeshNode leader, version;
    leader.clone(&input);
    version.clone(&input);
    std::vector<editMeshNode*> versions{&leader, &version};
    EXPECT_EQ(cutAndClose(versions, point3<float>(0, 1, 0), why), HOLE_FILLING_MESH_LIST_DONE);
    EXPECT_EQ(why, CUT_CLOSING::BORDER_UNDER_MODEL);
    for (const editMeshNode* n : versions)
    {
        ASSERT_EQ(n->getEditMesh().fn(), in.fn());
        EXPECT_EQ(n->getEditMesh().fn() - n->getEditMesh().getDelFn(), in.fn() - in.getDelFn());
    }

    // The same sphere closed the other way has its border at the bottom: a solid.
    EXPECT_EQ(cutAndClose(input, point3<float>(0, -1, 0), result, flags, why), HOLE_FILLING_OK);
    EXPECT_EQ(why, CUT_CLOSING::CLOSED);
    EXPECT_TRUE(roveze_test::isClosedAndOriented(result.getEditMesh()));
}

TEST(cadCutAndClose, stageVersionsTakeTheLeadersClosure)
{
    editMeshNode leader, stage1, stage2, shortStage;
    makeCutSphere(leader, point3<float>(0, 1, 0));
    const editMesh original = leader.getEditMesh();
    stage1.clone(&leader);
    stage2.clone(&leader);
    for (unsigned v = 0; v < original.vn(); ++v)
    {
        stage1.getEditMesh().vPos(v) += point3<float>(0.01f * float(v % 5), 0, 0);
        stage2.getEditMesh().vPos(v) += point3<float>(0, 0, 0.02f * float(v % 3));
    }
    roveze_test::makeSphere(shortStage, 3.0f, 8, 4);
    const editMesh shortBefore = shortStage.getEditMesh();
    const editMesh own1 = stage1.getEditMesh(), own2 = stage2.getEditMesh();

    editMeshNode single;
    std::vector<unsigned char> flags;
    EXPECT_EQ(cutAndClose(leader, point3<float>(0, 1, 0), single, flags), HOLE_FILLING_OK);

    std::vector<editMeshNode*> list{nullptr, nullptr, &leader, &stage1, &shortStage, &stage2};
    EXPECT_EQ(cutAndClose(list, point3<float>(0, 1, 0)), HOLE_FILLING_MESH_LIST_DONE);
    const editMesh& lead = leader.getEditMesh();
    ASSERT_EQ(lead.vn(), single.getEditMesh().vn());
    for (unsigned v = 0; v < lead.vn(); ++v)
        EXPECT_EQ(lead.vPos(v), single.getEditMesh().vPos(v)) << v;
    for (const auto& stage : {std::make_pair(&stage1, &own1), std::make_pair(&stage2, &own2)})
    {
        const editMesh& m = stage.first->getEditMesh();
        ASSERT_EQ(m.vn(), lead.vn());
        ASSERT_EQ(m.fn(), lead.fn());
        for (unsigned v = 0; v < m.vn(); ++v)
            EXPECT_EQ(m.vPos(v), v < original.vn() && flags[v] == 0 ? stage.second->vPos(v) : lead.vPos(v))
                << v;
    }
    ASSERT_EQ(shortStage.getEditMesh().vn(), shortBefore.vn());
    for (unsigned v = 0; v < shortBefore.vn(); ++v)
        EXPECT_EQ(shortStage.getEditMesh().vPos(v), shortBefore.vPos(v));
    std::vector<editMeshNode*> nulls{nullptr};
    EXPECT_EQ(cutAndClose(nulls, point3<float>(0, 1, 0)), HOLE_FILLING_MESH_LIST_DONE);

    // The copying form: same length, nulls kept, new nodes owned by the caller.
    const std::vector<editMeshNode*> input{nullptr, &shortStage};
    std::vector<editMeshNode*> copies{&leader};
    EXPECT_EQ(cutAndClose(input, point3<float>(0, 1, 0), copies), HOLE_FILLING_MESH_LIST_DONE);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0], nullptr);
    std::unique_ptr<editMeshNode> owned(copies[1]);
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned.get(), &shortStage);
    EXPECT_EQ(owned->getEditMesh().vn(), shortBefore.vn());
}

namespace
{

// The area of the input's live faces, and of the same faces (the same corners) in the result.
std::pair<double, double> keptArea(const editMesh& in, const editMesh& out)
{
    auto area = [](const editMesh& m, unsigned f)
    {
        double a = 0;
        for (unsigned k = 1; k + 1 < m.F2VNUM(f); ++k)
            a += 0.5 * double((m.vPos(m.F2V(f, k)) - m.vPos(m.F2V(f, 0)))
                                  .cross(m.vPos(m.F2V(f, k + 1)) - m.vPos(m.F2V(f, 0)))
                                  .length());
        return a;
    };
    auto key = [](const editMesh& m, unsigned f)
    {
        std::vector<unsigned> corners;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            corners.push_back(m.F2V(f, k));
        std::sort(corners.begin(), corners.end());
        return corners;
    };
    std::map<std::vector<unsigned>, unsigned> faces;
    for (unsigned f = 0; f < out.fn(); ++f)
        if (!out.isFaceDeleted(f))
            faces[key(out, f)] = f;
    std::pair<double, double> areas(0, 0);
    for (unsigned f = 0; f < in.fn(); ++f)
    {
        if (in.isFaceDeleted(f))
            continue;
        areas.first += area(in, f);
        const auto found = faces.find(key(in, f));
        if (found != faces.end())
            areas.second += area(out, found->second);
    }
    return areas;
}

// A sound closing of a cut scan: closed, oriented, one handle-free solid turned outward, every face of the
// scan kept where it was, nothing crossing that did not cross in the input.
void expectSoundClosing(editMeshNode& input, const point3<float>& d, const std::string& name)
{
    SCOPED_TRACE(name);
    editMeshNode result;
    std::vector<unsigned char> flags;
    CUT_CLOSING why = CUT_CLOSING::NOT_SOUND;
    ASSERT_EQ(cutAndClose(input, d, result, flags, why), HOLE_FILLING_OK);
    EXPECT_EQ(why, CUT_CLOSING::CLOSED);
    const editMesh& m = result.getEditMesh();
    EXPECT_TRUE(roveze_test::isClosedAndOriented(m));
    EXPECT_EQ(roveze_test::eulerOfReferenced(m), 2);
    EXPECT_GT(volumeOf(m), 0.0);
    const std::pair<double, double> areas = keptArea(input.getEditMesh(), m);
    EXPECT_GE(areas.second, 0.995 * areas.first);
    // Crossings asked of every face: none, or no more than the scan had.
    auto allFaces = [](const editMesh& mesh)
    {
        std::vector<unsigned> faces;
        for (unsigned f = 0; f < mesh.fn(); ++f)
            if (!mesh.isFaceDeleted(f))
                faces.push_back(f);
        return faces;
    };
    if (!RIR::MESH::ALGO::listedFacesCross(input, allFaces(input.getEditMesh())))
        EXPECT_FALSE(RIR::MESH::ALGO::listedFacesCross(result, allFaces(m)));
    else
        EXPECT_EQ(roveze_test::selfIntersectingFaces(result), roveze_test::selfIntersectingFaces(input));
}

} // namespace

// The generated arches with gum and a jagged cut border: 8 seeds, three sizes, cut at 15% and 30% of their
// height; each seed a test of its own.
class cutArchScans : public testing::TestWithParam<unsigned>
{
};

TEST_P(cutArchScans, closeIntoSolids)
{
    const point3<float> up(0, 1, 0);
    const unsigned seed = GetParam();
    for (unsigned faces : {20000u, 60000u, 120000u})
        for (float height : {0.15f, 0.30f})
        {
            editMeshNode input;
            roveze_test::makeGeneratedArch(input, seed, faces);
            roveze_test::cutGeneratedArch(input, height);
            expectSoundClosing(
                input, up, std::to_string(seed) + " " + std::to_string(faces) + " " + std::to_string(height));
        }
}

INSTANTIATE_TEST_SUITE_P(seeds, cutArchScans, testing::Range(1u, 9u));

TEST(cadCutAndClose, scansAsAScannerLeavesThemCloseIntoSolids)
{
    // A border rising to the crowns behind the legs and along the outside, jagged; a lip curling out and
    // back in over the wall under it; long thin faces along an arch tube cut through its middle.
    const point3<float> up(0, 1, 0);
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (float height : {0.15f, 0.30f})
        {
            editMeshNode input;
            roveze_test::makeGeneratedArch(input, seed, 60000, roveze_test::scanLikeBorder());
            roveze_test::cutGeneratedArch(input, height);
            expectSoundClosing(input, up,
                               "rising border " + std::to_string(seed) + " " + std::to_string(height));
        }
    {
        editMeshNode input;
        roveze_test::makeCurledDome(input, 120, 360, 1);
        expectSoundClosing(input, up, "curled lip");
    }
    for (const auto& cells :
         {std::make_pair(500u, 60u), std::make_pair(1500u, 60u), std::make_pair(1000u, 250u)})
    {
        editMeshNode input;
        roveze_test::makeArch(input, cells.first, cells.second);
        roveze_test::cutFacesWhere(input.getEditMesh(), [](const point3<float>& p) { return p.y >= 0.0f; });
        input.keepLargestPiece();
        expectSoundClosing(input, point3<float>(0, -1, 0), "tube " + std::to_string(cells.first));
    }
}

using roveze_test::generatorKind;

// Each kind of scan the generator makes, alone and all together, with 12 and 16 crowns, both arches, cut at
// 15% and 30% of the height off the open side and just under the lowest crown's foot; each kind a test of its
// own.
class generatedScansOfEveryKind : public testing::TestWithParam<generatorKind>
{
};

TEST_P(generatedScansOfEveryKind, closeIntoSolids)
{
    const generatorKind kind = GetParam();
    roveze_test::tempFolder folder;
    ASSERT_TRUE(
        roveze_test::writeGeneratedPair(folder.path(), std::string(kind.options) + " --faces 30000 --seed 3"))
        << kind.options;
    for (const char* arch : {"upper", "lower"})
        for (float share : {0.15f, 0.30f, -1.0f})
        {
            roveze_test::generatedScan scan;
            ASSERT_TRUE(roveze_test::readGeneratedScan(folder.path(), arch, scan))
                << kind.options << " " << arch;
            const float level =
                share > 0 ? scan.bottom + share * (scan.top - scan.bottom) : scan.lowestCrown - 0.5f;
            roveze_test::cutAcross(scan.mesh, scan.occlusal, level);
            expectSoundClosing(scan.mesh, scan.occlusal,
                               std::string(kind.options) + " " + arch + " " + std::to_string(share));
        }
}

INSTANTIATE_TEST_SUITE_P(
    kinds, generatedScansOfEveryKind,
    testing::Values(generatorKind{"palate", "--variant palate"}, generatorKind{"tongue", "--variant tongue"},
                    generatorKind{"border", "--variant border"}, generatorKind{"crowns", "--variant crowns"},
                    generatorKind{"noise", "--variant noise"}, generatorKind{"holes", "--variant holes"},
                    generatorKind{"defects", "--variant defects"}, generatorKind{"frame", "--variant frame"},
                    generatorKind{"real", "--variant real"}, generatorKind{"crowns_12_16", "--crowns 12,16"},
                    generatorKind{"real_16_12", "--variant real --crowns 16,12"}),
    [](const testing::TestParamInfo<generatorKind>& info) { return std::string(info.param.name); });

TEST(cadCutAndClose, theCutHalfSphereGivesItsRecordedCounts)
{
    // Counts of the closing that keeps the scan whole: edits that only make it faster keep them.
    editMeshNode input, result;
    makeCutSphere(input, point3<float>(0, 1, 0));
    std::vector<unsigned char> flags;
    ASSERT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result, flags), HOLE_FILLING_OK);
    const editMesh& m = result.getEditMesh();
    EXPECT_EQ(m.vn(), 10367u);
    EXPECT_EQ(m.fn(), 20248u);
    EXPECT_EQ(m.fn() - m.getDelFn(), 19672u);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 9261);
}

TEST(cadCutAndClose, aCutArchScanGivesItsRecordedCounts)
{
    // An arch scan of triangles with a jagged cut border, closed with every face kept: edits that only
    // make the closing faster keep its counts, its flags and its volume.
    editMeshNode input, result;
    roveze_test::makeGeneratedArch(input, 1, 24000);
    roveze_test::cutGeneratedArch(input, 0.15f);
    std::vector<unsigned char> flags;
    ASSERT_EQ(cutAndClose(input, point3<float>(0, 1, 0), result, flags), HOLE_FILLING_OK);
    const editMesh& m = result.getEditMesh();
    EXPECT_EQ(m.vn(), 14434u);
    EXPECT_EQ(m.fn(), 28878u);
    EXPECT_EQ(m.fn() - m.getDelFn(), 26786u);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 5605);
    EXPECT_NEAR(volumeOf(m), 13043.4238, 1e-3);
}

TEST(cadCutAndClose, aNodeClosedIntoItselfGetsWhatACopyGets)
{
    const point3<float> up(0, 1, 0);
    editMeshNode node, copy, result;
    makeCutSphere(node, up);
    copy.clone(&node);
    std::vector<unsigned char> flags, own;
    ASSERT_EQ(cutAndClose(copy, up, result, flags), HOLE_FILLING_OK);
    ASSERT_EQ(cutAndClose(node, up, node, own), HOLE_FILLING_OK);
    const editMesh& m = node.getEditMesh();
    const editMesh& r = result.getEditMesh();
    ASSERT_EQ(m.vn(), r.vn());
    ASSERT_EQ(m.fn(), r.fn());
    EXPECT_EQ(own, flags);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v), r.vPos(v)) << v;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            EXPECT_EQ(m.F2V(f, k), r.F2V(f, k)) << f;
}
