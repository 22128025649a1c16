#include "triMeshFixtures.h"

#include "tests/support/mathPrinters.h"

using RIR::CORE::color;
using RIR::MATH::matrix4;
using namespace roveze_test;

namespace
{

matrix4<float> translation(float x, float y, float z)
{
    matrix4<float> m;
    m.setTranslate(x, y, z);
    return m;
}

TEST(triMeshAssembly, buildFromConcatenatesAndReportsProgress)
{
    triMesh a = indexed(3, {{0, 1, 2}});
    triMesh b = indexed(4, {{0, 1, 2}, {2, 1, 3}});
    b.setVertexColor(color(1, 2, 3, 4));
    triMesh out;
    out.addVertex(9, 9, 9);
    progressLog progress;
    ASSERT_TRUE(
        out.buildFrom(std::vector<triMesh*>{&a, &b}, {matrix4<float>(), translation(0, 0, 5)}, &progress));
    EXPECT_EQ(out.vn(), 7u);
    EXPECT_FALSE(out.hasVC());
    EXPECT_EQ(faceList(out), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 5, 4, 6}));
    EXPECT_EQ(out.vPos(3), b.vPos(0) + P3(0, 0, 5));
    EXPECT_EQ(out.getBoxVert().max.z, 7.0f);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.front(), 1.0f);
    EXPECT_EQ(progress.values.back(), 100.0f);
    for (std::size_t i = 1; i < progress.values.size(); ++i)
        EXPECT_LE(progress.values[i - 1], progress.values[i]);

    progressLog empty;
    out.buildFrom(std::vector<triMesh*>{}, &empty);
    EXPECT_EQ(out.vn(), 0u);
    EXPECT_EQ(empty.values, (std::vector<float>{1.0f, 100.0f}));
    // A matrix list shorter than the meshes merges nothing.
    triMesh kept = indexed(3, {{0, 1, 2}});
    EXPECT_FALSE(kept.buildFrom(std::vector<triMesh*>{&a, &b}, {matrix4<float>()}, nullptr));
    EXPECT_EQ(kept.vn(), 3u);
}

TEST(triMeshAssembly, addPutsThisMeshLastAndTurnsNormals)
{
    triMesh target = indexed(5, {{0, 1, 2}, {2, 3, 4}});
    target.computeVertexFaceNormalizedNormals(true);
    triMesh source = indexed(3, {{0, 1, 2}});
    source.computeVertexFaceNormalizedNormals(true);
    const P3 old0 = target.vPos(0);
    matrix4<float> turn;
    turn(0, 0) = 0;
    turn(0, 1) = 1;
    turn(1, 0) = -1;
    turn(1, 1) = 0; // a quarter turn about z, then a move
    turn(3, 0) = 10;
    ASSERT_TRUE(target.add(&source, turn));
    EXPECT_EQ(target.vn(), 8u);
    EXPECT_EQ(target.vPos(3), old0);
    EXPECT_EQ(target.vPos(1), source.vPos(1) * turn);
    const P3 n = source.vNor(1);
    EXPECT_FLOAT_EQ(target.vNor(1).x, -n.y);
    EXPECT_FLOAT_EQ(target.vNor(1).y, n.x);
    EXPECT_FLOAT_EQ(target.vNor(1).z, n.z);
    EXPECT_EQ(faceList(target), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 5, 6, 7}));
    EXPECT_EQ(target.world(), matrix4<float>());

    // Onto an empty mesh with the identity: a copy, the source's world matrix not applied.
    triMesh copy;
    source.world().setTranslate(4, 4, 4);
    ASSERT_TRUE(copy.add(&source, matrix4<float>()));
    EXPECT_EQ(copy.getVertexPositionVector(), source.getVertexPositionVector());
    EXPECT_EQ(faceList(copy), faceList(source));
}

TEST(triMeshAssembly, subsets)
{
    triMesh source = indexed(6, {{0, 1, 2}, {1, 3, 2}, {3, 4, 5}});
    source.setVertexColor(color(7, 7, 7, 7));
    triMesh target;
    ASSERT_TRUE(triMesh::subset(source, {2, 2}, target, true));
    EXPECT_EQ(target.getVertexPositionVector(),
              (std::vector<P3>{source.vPos(3), source.vPos(4), source.vPos(5)}));
    EXPECT_EQ(faceList(target), (std::vector<unsigned>{0, 1, 2, 0, 1, 2}));
    EXPECT_TRUE(target.hasVC());
    EXPECT_TRUE(target.hasBBRef());
    EXPECT_FALSE(target.hasBBVert() || target.hasVN());

    // Nothing selected, an empty list, or a face past the source: the target is left as it was.
    source.computeFaceFlags();
    EXPECT_TRUE(triMesh::subsetFromSelectedFace(source, target, false));
    EXPECT_TRUE(triMesh::subset(source, {}, target, false));
    EXPECT_FALSE(triMesh::subset(source, {1, 3}, target, false));
    EXPECT_EQ(target.vn(), 3u);
    EXPECT_EQ(target.fn(), 2u);

    source.selectFace(1);
    EXPECT_TRUE(triMesh::subsetFromSelectedFace(source, target, false));
    EXPECT_EQ(faceList(target), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_FALSE(target.hasVC());
}

TEST(triMeshAssembly, importFromTakesTheGivenArrays)
{
    const float xyz[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const unsigned indices[] = {0, 1, 2};
    const unsigned char rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    triMesh m = tetrahedron();
    m.importFrom(xyz, 3, nullptr, 3, nullptr, 3);
    EXPECT_EQ(m.vn(), 3u);
    EXPECT_EQ(m.vPos(1), P3(1, 0, 0));
    EXPECT_EQ(m.fn(), 0u);
    EXPECT_TRUE(m.getVertexColorVector().empty());
    m.importFrom(xyz, 3, indices, 3, rgba, 3);
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(m.vCol(2), color(9, 10, 11, 12));
}

TEST(triMeshAssembly, filesAndPlaneSections)
{
    triMesh cube;
    cube.makeCube();
    triMesh::segmentList segments;
    EXPECT_FALSE(cube.getPlaneIntersect(RIR::MATH::plane3<float>(P3(0, 0, 1), 5.0f), segments));
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(cube.getPlaneIntersect(RIR::MATH::plane3<float>(P3(0, 0, 1), 0.1f), segments));
    EXPECT_EQ(segments.size(), 8u); // two triangles on each of the four sides
    for (const auto& s : segments)
        EXPECT_FLOAT_EQ(s.first.z, 0.1f);
    EXPECT_TRUE(cube.getPlaneIntersect(RIR::MATH::plane3<float>(P3(1, 0, 0), 0.2f), segments));
    EXPECT_EQ(segments.size(), 16u);
    EXPECT_TRUE(cube.hasFaceSpatial());
}

} // namespace
