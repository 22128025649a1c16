#include "common/cadengine/cadEngine.h"

#include "bumpyArch.h"
#include "tests/engine/io/progressLog.h"
#include "tests/support/tempFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using roveze_test::bumpyArch;

namespace
{

// A 12 x 6 arch of 0.25 cells with bumps at (3, 3) and (9, 3); one outline of radius 1.5 round the first.
class cadTeethSegmentation : public testing::Test
{
protected:
    void SetUp() override
    {
        param.mesh = &arch.node;
        param.toothMesh = &tooth;
        param.archMesh = &rest;
        param.polylines.push_back(&outline);
        param.closedPolylines.push_back(true);
    }

    // Every face of out lies (by its centre) within, or beyond, the given distance of the bump.
    void expectFacesWithin(const editMeshNode& out, float radius, bool within) const
    {
        const editMesh& m = out.getEditMesh();
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            const float d = roveze_test::planeDistance(roveze_test::faceCentre(m, f), arch.centres[0]);
            if (within)
                EXPECT_LT(d, radius) << f;
            else
                EXPECT_GT(d, radius) << f;
        }
    }

    bumpyArch arch{48, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(9, 3, 0)}};
    polylineDescriptor outline = arch.outline(0, 1.5f, 24);
    editMeshNode tooth, rest;
    cadEngine::teethDijkstraSegmentationParam param;
};

} // namespace

TEST(cadTeethSegmentationParam, defaults)
{
    const cadEngine::teethDijkstraSegmentationParam p;
    EXPECT_EQ(p.mesh, nullptr);
    EXPECT_TRUE(p.restrictToPolylineSphere);
    EXPECT_TRUE(p.polylines.empty() && p.closedPolylines.empty() && p.polylinePaths.empty());
    EXPECT_EQ(p.seedVertex, 0xFFFFFFFFu);
    EXPECT_EQ(p.toothMesh, nullptr);
    EXPECT_EQ(p.archMesh, nullptr);
    EXPECT_EQ(p.progress, nullptr);
    EXPECT_FALSE(p.debugDump);
    EXPECT_EQ(p.debugPrefix, "teethDijkstraSegmentation_");
}

TEST_F(cadTeethSegmentation, outlineCutsTheCrownAndWritesTheSeedBack)
{
    const unsigned faces = arch.node.getEditMesh().fn(), vertices = arch.node.getEditMesh().vn();
    float distance = 0;
    point3<float> position;
    unsigned nearest = 0;
    ASSERT_TRUE(arch.node.getClosestVertex(outline.computeAxisAlignedBox3f().getCenter(), 1e30f, distance, position,
                                           nearest));
    cadEngine::teethDijkstraSegmentation(param);
    const editMesh& m = arch.node.getEditMesh();
    EXPECT_EQ(param.seedVertex, nearest);
    EXPECT_LT(roveze_test::planeDistance(m.vPos(nearest), arch.centres[0]), 1.0f);
    EXPECT_EQ(tooth.getEditMesh().fn() + rest.getEditMesh().fn(), faces);
    // The disc of radius 1.5 holds about pi * 1.5^2 / (0.25^2 / 2) = 226 triangles.
    EXPECT_GT(tooth.getEditMesh().fn(), 180u);
    EXPECT_LT(tooth.getEditMesh().fn(), 300u);
    expectFacesWithin(tooth, 1.5f + 0.3f, true);
    expectFacesWithin(rest, 1.5f - 0.3f, false);
    // The mesh keeps its elements and ends without selection.
    EXPECT_EQ(m.vn(), vertices);
    EXPECT_EQ(m.fn(), faces);
    for (unsigned v = 0; v < m.vn(); ++v)
        ASSERT_FALSE(m.isVertSelected(v));
    ASSERT_EQ(param.polylinePaths.size(), 1u);
    EXPECT_GT(param.polylinePaths[0].size(), 24u);
}

// One control point on a triangle apart from the arch: no edge path reaches it, the wall would have
// a gap the flood leaks through, so nothing is cut.
TEST_F(cadTeethSegmentation, aPointNoPathReachesCutsNothing)
{
    editMesh& m = arch.node.getEditMesh();
    const unsigned first = m.vn();
    m.addVertex(20, 3, 0);
    m.addVertex(21, 3, 0);
    m.addVertex(20, 4, 0);
    m.addTriFace(first, first + 1, first + 2, true);
    outline.controlPoints[12].position = point3<float>(20.2f, 3.2f, 0);
    outline.controlPoints[12].face = m.fn() - 1;
    param.restrictToPolylineSphere = false;
    param.seedVertex = arch.vertexAt(12, 12);
    cadEngine::teethDijkstraSegmentation(param);
    EXPECT_EQ(tooth.getEditMesh().fn(), 0u);
    EXPECT_EQ(rest.getEditMesh().fn(), 0u);
    for (unsigned v = 0; v < m.vn(); ++v)
        ASSERT_FALSE(m.isVertSelected(v));
}

TEST_F(cadTeethSegmentation, seedOutsideFloodsTheOutside)
{
    param.seedVertex = arch.vertexAt(0, 0);
    cadEngine::teethDijkstraSegmentation(param);
    EXPECT_EQ(param.seedVertex, arch.vertexAt(0, 0));
    expectFacesWithin(rest, 1.5f + 0.3f, true);
    expectFacesWithin(tooth, 1.5f - 0.3f, false);
    EXPECT_GT(tooth.getEditMesh().fn(), rest.getEditMesh().fn());
}

// An open line across the arch at y = 1.5, on mesh numbering: consecutive path vertices share an
// edge, so k vertices give k - 1 wall edges, and the seed's side is cut off along them.
TEST_F(cadTeethSegmentation, openLineWallsOffOneSide)
{
    polylineDescriptor line;
    line.meshes.push_back(&arch.node);
    for (float x : {0.0f, 4.0f, 8.0f, 12.0f})
        line.controlPoints.emplace_back(point3<float>(x, 1.5f, arch.height(x, 1.5f)), arch.faceNear(x, 1.5f), 0);
    param.polylines.assign(1, &line);
    param.closedPolylines.assign(1, false);
    param.restrictToPolylineSphere = false;
    param.seedVertex = arch.vertexAt(0, 0);
    cadEngine::teethDijkstraSegmentation(param);
    editMesh& m = arch.node.getEditMesh();
    ASSERT_EQ(param.polylinePaths.size(), 1u);
    const std::vector<std::uint32_t>& path = param.polylinePaths[0];
    ASSERT_GE(path.size(), 49u);
    for (std::size_t k = 1; k < path.size(); ++k)
        ASSERT_LT(m.findSharedEdgeFromVertices(path[k - 1], path[k]), m.en());
    const editMesh& below = tooth.getEditMesh();
    ASSERT_GT(below.fn(), 0u);
    for (unsigned f = 0; f < below.fn(); ++f)
        EXPECT_LT(roveze_test::faceCentre(below, f).y, 1.5f + 0.3f);
    EXPECT_EQ(below.fn() + rest.getEditMesh().fn(), m.fn());
    // The strip below the line: 6 rows of 96 triangles, give or take the wall's own faces.
    EXPECT_NEAR(double(below.fn()), 6.0 * 96.0, 96.0);
}

TEST_F(cadTeethSegmentation, sphereRestrictionNumbersPathsOnTheCopy)
{
    cadEngine::teethDijkstraSegmentation(param);
    const std::vector<std::uint32_t> restricted = param.polylinePaths[0];
    param.restrictToPolylineSphere = false;
    cadEngine::teethDijkstraSegmentation(param);
    const std::vector<std::uint32_t>& whole = param.polylinePaths[0];
    ASSERT_EQ(restricted.size(), whole.size());
    EXPECT_NE(restricted, whole);
    const editMesh& m = arch.node.getEditMesh();
    for (std::uint32_t v : whole)
        EXPECT_NEAR(roveze_test::planeDistance(m.vPos(v), arch.centres[0]), 1.5f, 0.3f);
}

TEST_F(cadTeethSegmentation, progressOverFourPolylines)
{
    roveze_test::progressLog progress;
    param.progress = &progress;
    param.polylines.assign(4, &outline);
    param.closedPolylines.assign(4, true);
    cadEngine::teethDijkstraSegmentation(param);
    EXPECT_EQ(progress.values, (std::vector<float>{1, 12.5f, 25, 37.5f, 50, 60, 80, 90, 99, 100}));
}

TEST_F(cadTeethSegmentation, noPolylinesGiveEmptyOutputs)
{
    tooth.getEditMesh().addVertex(0, 0, 0);
    param.polylines.clear();
    param.closedPolylines.clear();
    cadEngine::teethDijkstraSegmentation(param);
    EXPECT_EQ(tooth.getEditMesh().vn(), 0u);
    EXPECT_EQ(rest.getEditMesh().fn(), 0u);
    EXPECT_TRUE(param.polylinePaths.empty());
}

TEST_F(cadTeethSegmentation, debugFilesOnlyWhenAsked)
{
    roveze_test::tempFolder folder;
    param.debugPrefix = folder.file("cut_");
    cadEngine::teethDijkstraSegmentation(param);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    param.debugDump = true;
    param.seedVertex = 0xFFFFFFFFu;
    cadEngine::teethDijkstraSegmentation(param);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cut__in.ply", "cut_arch.ply", "cut_edge.ply", "cut_seed.ply",
                                               "cut_tooth.ply"}));
}

// Each side of a cut of an arch whose normals were computed gets from renewCutSideNormals the normals a
// pass over the side gives, bit for bit, though the vertices round the cut had the arch's.
TEST_F(cadTeethSegmentation, aCutSideGetsTheNormalsOfAPassFromTheArchs)
{
    arch.node.computeVertexFaceNormalizedNormals(true);
    cadEngine::teethDijkstraSegmentation(param);
    ASSERT_GT(tooth.fn(), 0u);
    ASSERT_GT(rest.fn(), 0u);
    auto same = [](const point3<float>& a, const point3<float>& b)
    { return std::memcmp(&a, &b, sizeof a) == 0; };
    const std::pair<editMeshNode*, bool> sides[] = {{&tooth, true}, {&rest, false}};
    for (const auto& [side, isTooth] : sides)
    {
        editMeshNode passed;
        passed.clone(side);
        passed.computeVertexFaceNormalizedNormals(true);
        const editMesh &p = passed.getEditMesh(), &m = side->getEditMesh();
        unsigned stale = 0;
        for (unsigned v = 0; v < m.vn(); ++v)
            stale += same(m.vNor(v), p.vNor(v)) ? 0 : 1;
        EXPECT_GT(stale, 0u) << isTooth;
        ASSERT_TRUE(renewCutSideNormals(*side, arch.node, isTooth ? param.toothFaces : param.archFaces,
                                        isTooth ? param.archFaces : param.toothFaces));
        ASSERT_EQ(m.vn(), p.vn());
        for (unsigned v = 0; v < m.vn(); ++v)
            EXPECT_TRUE(same(m.vNor(v), p.vNor(v))) << isTooth << " vertex " << v;
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_TRUE(same(m.fNor(f), p.fNor(f))) << isTooth << " face " << f;
        EXPECT_TRUE(same(m.getSelNormalSum(), p.getSelNormalSum())) << isTooth;
    }
}

// An arch with a deleted face, or lists naming faces it lacks: the side is left as it is.
TEST_F(cadTeethSegmentation, aCutSideOfAnArchWithDeletedFacesIsLeftAsItIs)
{
    arch.node.computeVertexFaceNormalizedNormals(true);
    cadEngine::teethDijkstraSegmentation(param);
    ASSERT_GT(rest.fn(), 0u);
    const point3<float> before = rest.getEditMesh().vNor(0);
    EXPECT_FALSE(renewCutSideNormals(rest, arch.node, param.archFaces, {arch.node.fn()}));
    std::vector<unsigned> fewer(param.archFaces.begin() + 1, param.archFaces.end());
    EXPECT_FALSE(renewCutSideNormals(rest, arch.node, fewer, param.toothFaces));
    arch.node.getEditMesh().deleteFace(param.toothFaces.front());
    EXPECT_FALSE(renewCutSideNormals(rest, arch.node, param.archFaces, param.toothFaces));
    EXPECT_EQ(std::memcmp(&before, &rest.getEditMesh().vNor(0), sizeof before), 0);
}
