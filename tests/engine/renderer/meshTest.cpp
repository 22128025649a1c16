#include "engine/renderer/mesh.h"
#include "meshTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::MATH::point2;
using RIR::MATH::point3;
using RIR::MATH::point4;
using RIR::MESH::mesh;
using D = RIR::RENDERING::vertexDeclaration;

namespace
{

// Four positions of a unit square, two triangles over the diagonal 1-2, and per triangle the normal
// index of each corner.
struct twoTriangles
{
    std::string name;
    unsigned second[3];
    unsigned normals[2][3];
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;
};

void fill(mesh& m, const unsigned second[3], const unsigned normals[2][3])
{
    auto& v = m.getVertexData();
    for (const point3<float>& p :
         {point3<float>(0, 0, 0), point3<float>(1, 0, 0), point3<float>(0, 1, 0), point3<float>(1, 1, 0)})
        v.addPos3f(p);
    v.addNor3f(point3<float>(0, 0, 1));
    v.addNor3f(point3<float>(0, 0, -1));
    auto& f = m.getFaceData();
    f.addFace(2);
    f.set(0, D::VC_POS3F, 0, 1, 2);
    f.set(1, D::VC_POS3F, second[0], second[1], second[2]);
    for (unsigned t = 0; t < 2; ++t)
        f.set(t, D::VC_NOR3F, normals[t][0], normals[t][1], normals[t][2]);
}

} // namespace

// Corners with equal index tuples share one vertex, numbered by first appearance triangle by triangle.
TEST(renderMesh, cachingUnifiesCornersByFirstAppearance)
{
    const std::vector<twoTriangles> cases = {
        {"shared edge, same normal",
         {2, 1, 3},
         {{0, 0, 0}, {0, 0, 0}},
         {0, 1, 2, 2, 1, 3},
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}},
        {"shared edge, own normal",
         {2, 1, 3},
         {{0, 0, 0}, {1, 1, 1}},
         {0, 1, 2, 3, 4, 5},
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}},
        {"earlier corners in another order",
         {3, 0, 2},
         {{0, 0, 0}, {0, 0, 0}},
         {0, 1, 2, 3, 0, 2},
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}},
    };
    for (const twoTriangles& c : cases)
    {
        roveze_test::clientRenderer gpu;
        mesh m(&gpu.render, D::VC_POS3F | D::VC_NOR3F);
        fill(m, c.second, c.normals);
        ASSERT_TRUE(m.cache()) << c.name;
        EXPECT_EQ(roveze_test::cachedIndices(m.getLod(0)->listBuffer), c.indices) << c.name;
        EXPECT_EQ(roveze_test::cachedArray<float>(m.getVertexBuffer(), D::VC_POS3F), c.positions) << c.name;
        EXPECT_EQ(roveze_test::cachedArray<float>(m.getVertexBuffer(), D::VC_NOR3F).size(),
                  c.positions.size())
            << c.name;
        EXPECT_TRUE(m.isCached()) << c.name;
    }
}

TEST(renderMesh, aCubeCachesToOneVertexPerDistinctCorner)
{
    const struct
    {
        int mask;
        unsigned vertices;
    } cases[] = {{D::VC_POS3F | D::VC_NOR3F, 36}, {D::VC_POS3F, 8}, {D::VC_POS3F | D::VC_COL4B, 8}};
    for (const auto& c : cases)
    {
        roveze_test::clientRenderer gpu;
        mesh m(&gpu.render, c.mask);
        ASSERT_TRUE(m.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), RIR::CORE::color(9, 8, 7, 6)));
        ASSERT_TRUE(m.cache());
        EXPECT_EQ(m.getVertexBuffer().getNum(D::VC_POS3F), c.vertices) << std::hex << c.mask;
        EXPECT_EQ(m.getLod(0)->listBuffer.getIndexNumber(), 36u);
        EXPECT_EQ(m.getLod(0)->faceCount, 12u);
        if (c.mask & D::VC_COL4B)
        {
            const std::vector<std::uint8_t> colours =
                roveze_test::cachedArray<std::uint8_t>(m.getVertexBuffer(), D::VC_COL4B);
            ASSERT_EQ(colours.size(), std::size_t(c.vertices) * 4);
            for (std::size_t i = 0; i < colours.size(); i += 4)
                EXPECT_EQ(std::vector<std::uint8_t>(colours.begin() + long(i), colours.begin() + long(i) + 4),
                          (std::vector<std::uint8_t>{9, 8, 7, 6}));
        }
        // Caching again replaces the level geometry's contents, never adds a level.
        ASSERT_TRUE(m.cache());
        EXPECT_EQ(m.lodCount(), 1u);
    }
}

TEST(renderMesh, cacheRefusesWhatCannotBeDrawn)
{
    roveze_test::clientRenderer gpu;
    mesh noRenderer(nullptr, D::VC_POS3F);
    ASSERT_TRUE(noRenderer.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), RIR::CORE::color()));
    EXPECT_FALSE(noRenderer.cache());
    EXPECT_FALSE(noRenderer.isCached());
    EXPECT_FALSE(noRenderer.discard());
    EXPECT_FALSE(noRenderer.render());

    mesh empty(&gpu.render, D::VC_POS3F);
    EXPECT_FALSE(empty.cache());
    EXPECT_FALSE(empty.isCached());

    // A corner naming a position past the array is refused, not read.
    mesh pastEnd(&gpu.render, D::VC_POS3F);
    pastEnd.getVertexData().addPos3f(point3<float>(0, 0, 0));
    pastEnd.getFaceData().addFace(1);
    pastEnd.getFaceData().set(0, D::VC_POS3F, 0, 0, 1);
    EXPECT_FALSE(pastEnd.cache());
    EXPECT_FALSE(pastEnd.isCached());
}

TEST(renderMesh, declarationsWithoutPositionAreRefused)
{
    mesh m(nullptr, D::VC_POS3F);
    ASSERT_TRUE(m.makeCube(point3<float>(0, 0, 0), point3<float>(2, 2, 2), RIR::CORE::color()));
    EXPECT_FALSE(m.setVertexDeclarationMaskComponent(D::VC_NOR3F));
    EXPECT_FALSE(m.setVertexDeclarationMaskComponent(D::VC_POS3F | D::VC_POS2F));
    EXPECT_FALSE(m.setVertexDeclaration(D(D::VC_TC02F)));
    EXPECT_EQ(m.getVertexDeclaration().getMaskComponent(), int(D::VC_POS3F));
    EXPECT_EQ(m.getVertexData().getPos3fSize(), 8u);
    EXPECT_EQ(m.getFaceData().fn(), 12u);

    mesh none(nullptr, D::VC_NOR3F);
    EXPECT_EQ(none.getVertexDeclaration().getMaskComponent(), 0);
    // Taking a declaration empties the mesh and keeps the mask.
    EXPECT_TRUE(m.setVertexDeclarationMaskComponent(D::VC_POS2F | D::VC_COL4B));
    EXPECT_EQ(m.getVertexData().getPos3fSize(), 0u);
    EXPECT_EQ(m.getFaceData().fn(), 0u);
    EXPECT_TRUE(m.bBox().isNull());
}

TEST(renderMesh, containersActOnlyOnDeclaredComponents)
{
    mesh m(nullptr, D::VC_POS4F | D::VC_TC12F);
    auto& v = m.getVertexData();
    EXPECT_FALSE(v.addPos3f(point3<float>(1, 2, 3)));
    EXPECT_FALSE(v.addNor3f(point3<float>(1, 2, 3)));
    EXPECT_FALSE(v.nor3fReserve(4));
    EXPECT_FALSE(v.addTc2f(0, point2<float>(1, 2)));
    EXPECT_FALSE(v.addTc2f(5, point2<float>(1, 2)));
    EXPECT_FALSE(v.addTc(D::VC_COL4B, point4<float>(1, 2, 3, 4)));
    EXPECT_FALSE(v.vertexComponentsReseve(D::VC_NONE, 3));
    EXPECT_TRUE(v.vertexComponentsReseve(D::VC_POS4F, 3));
    // addPos goes to the declared position whatever component it is given.
    EXPECT_TRUE(v.addPos(D::VC_POS2F, point4<float>(1, 2, 3, 4)));
    EXPECT_TRUE(v.addTc2f(1, point2<float>(5, 6)));
    EXPECT_TRUE(v.addTc(D::VC_TC12F, point4<float>(7, 8, 9, 10)));
    EXPECT_EQ(v.getPos4fSize(), 1u);
    EXPECT_TRUE(roveze_test::close(v.getPos4f(0), point4<float>(1, 2, 3, 4)));
    EXPECT_TRUE(roveze_test::close(v.getTc12f(1), point2<float>(7, 8)));
    EXPECT_EQ(v.getVertexComponentsSize(D::VC_TC12F), 2u);
    EXPECT_EQ(v.getVertexComponentsSize(D::VC_POS3F), 0u);
    for (D::VERTEX_COMPONENTS odd :
         {D::VERTEX_COMPONENTS(D::VC_POS4F | D::VC_TC12F), D::VC_NONE, D::VERTEX_COMPONENTS(0)})
        EXPECT_EQ(v.getVertexComponentsSize(odd), 0u);

    auto& f = m.getFaceData();
    f.addFace(1);
    f.set(0, 1, D::VC_NOR3F, 7);
    f.set(0, 1, D::VC_TC12F, 4);
    f.set(5, 1, D::VC_TC12F, 4);
    EXPECT_EQ(f.get(0, 1, D::VC_TC12F), 4u);
    EXPECT_EQ(f.get(0, 1, D::VC_NOR3F), 0u);
    EXPECT_EQ(f.get(5, 1, D::VC_TC12F), 0u);
}

TEST(renderMesh, maskIndexNamesEveryDeclaredComponentInItsSlot)
{
    mesh m(nullptr, D::VC_POS3F | D::VC_NOR3F | D::VC_COL4B | D::VC_TC02F);
    auto& f = m.getFaceData();
    f.addFace(1);
    f.set(0, 2, D::VC_POS3F, 11);
    f.set(0, 2, D::VC_NOR3F, 12);
    f.set(0, 2, D::VC_TC02F, 13);
    f.set(0, 2, D::VC_COL4B, 14);
    std::vector<int> key;
    f.getMaskIndex(0, 2, key);
    EXPECT_EQ(key, (std::vector<int>{11, 12, -1, -1, 13, -1, -1, -1, -1, 14}));
}

TEST(renderMesh, vertexNormalsSumFaceNormalsWeightedByArea)
{
    mesh m(nullptr, D::VC_POS3F | D::VC_NOR3F);
    const unsigned second[3] = {1, 3, 2};
    const unsigned shared[2][3] = {{0, 0, 0}, {0, 0, 0}};
    fill(m, second, shared);
    m.getVertexData().getPos3f(3) = point3<float>(2, 2, 0);
    m.computeFaceVertexNormal(false, false);
    // Twice the areas: 1 for the first triangle, 3 for the second ((1, 0), (2, 2), (0, 1)); all six
    // corners name element 0, so it sums 3 x 1 + 3 x 3.
    EXPECT_TRUE(roveze_test::close(m.getVertexData().getNor3f(0), point3<float>(0, 0, 12)));
    EXPECT_TRUE(roveze_test::close(m.getVertexData().getNor3f(1), point3<float>(0, 0, 0)));
    EXPECT_TRUE(roveze_test::close(m.getFaceData().getNormal(1), point3<float>(0, 0, 3)));
    m.computeFaceVertexNormal(true, true);
    EXPECT_TRUE(roveze_test::close(m.getVertexData().getNor3f(0), point3<float>(0, 0, -1)));

    mesh noNormals(nullptr, D::VC_POS3F);
    fill(noNormals, second, shared);
    noNormals.computeFaceVertexNormal(true, false);
    EXPECT_TRUE(roveze_test::close(noNormals.getFaceData().getNormal(0), point3<float>(0, 0, 0)));
}

TEST(renderMesh, staticFaceNormalAndTangentFrame)
{
    point3<float> n(5, 5, 5);
    mesh::computeFaceNormal(n, point3<float>(1, 1, 1), point3<float>(2, 2, 2), point3<float>(3, 3, 3), true,
                            true);
    EXPECT_TRUE(roveze_test::close(n, point3<float>(0, 0, 0)));
    mesh::computeFaceNormal(n, point2<float>(0, 0), point2<float>(2, 0), point2<float>(0, 3), false, false);
    EXPECT_TRUE(roveze_test::close(n, point3<float>(0, 0, 6)));
    mesh::computeFaceNormal(n, point4<float>(0, 0, 0, 9), point4<float>(1, 0, 0, 9),
                            point4<float>(0, 1, 0, 9), true, true);
    EXPECT_TRUE(roveze_test::close(n, point3<float>(0, 0, -1)));

    point3<float> t, b;
    const point3<float> p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const point2<float> collinear[3] = {{0, 0}, {1, 1}, {2, 2}};
    mesh::computeTBNMatrix(p, collinear, t, b, n);
    EXPECT_TRUE(roveze_test::close(t, point3<float>(1, 0, 0)));
    EXPECT_TRUE(roveze_test::close(b, point3<float>(0, 1, 0)));
    EXPECT_TRUE(roveze_test::close(n, point3<float>(0, 0, 1)));
    const point2<float> aligned[3] = {{0, 0}, {2, 0}, {0, 2}};
    mesh::computeTBNMatrix(p[0], p[1], p[2], aligned[0], aligned[1], aligned[2], t, b, n);
    EXPECT_TRUE(roveze_test::close(t, point3<float>(1, 0, 0)));
    EXPECT_TRUE(roveze_test::close(b, point3<float>(0, 1, 0)));
    EXPECT_TRUE(roveze_test::close(n, point3<float>(0, 0, 1)));
}

TEST(renderMesh, clearKeepsDeclarationAndEmptiesData)
{
    roveze_test::clientRenderer gpu;
    mesh m(&gpu.render, D::VC_POS3F);
    EXPECT_TRUE(m.bBox().isNull());
    ASSERT_TRUE(m.makeCube(point3<float>(-1, -2, -3), point3<float>(1, 2, 3), RIR::CORE::color()));
    EXPECT_TRUE(roveze_test::close(m.bBox().min, point3<float>(-1, -2, -3)));
    EXPECT_TRUE(roveze_test::close(m.bBox().max, point3<float>(1, 2, 3)));
    ASSERT_TRUE(m.cache());
    EXPECT_TRUE(m.clear());
    EXPECT_FALSE(m.isCached());
    EXPECT_TRUE(m.bBox().isNull());
    EXPECT_EQ(m.getVertexData().getPos3fSize(), 0u);
    EXPECT_EQ(m.getFaceData().fn(), 0u);
    EXPECT_EQ(m.getVertexDeclaration().getMaskComponent(), int(D::VC_POS3F));
}
