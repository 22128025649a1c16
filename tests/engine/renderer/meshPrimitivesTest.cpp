#include "engine/renderer/mesh.h"
#include "meshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MATH::point4;
using RIR::MESH::mesh;
using D = RIR::RENDERING::vertexDeclaration;

namespace
{

struct primitiveCase
{
    std::string name;
    int mask;
    std::function<bool(mesh&)> build;
    unsigned positions;
    unsigned triangles;
    std::function<void(const mesh&)> check;
};

std::vector<unsigned> corners(const mesh& m, unsigned face, D::VERTEX_COMPONENTS c)
{
    return {m.getFaceData().get(face, 0, c), m.getFaceData().get(face, 1, c),
            m.getFaceData().get(face, 2, c)};
}

const point4<float> square[4] = {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
const color red(255, 0, 0, 255);

} // namespace

TEST(meshPrimitives, eachBuilderMakesItsShape)
{
    const std::vector<primitiveCase> cases = {
        {"cube with flat normals", D::VC_POS3F | D::VC_NOR3F | D::VC_TC02F,
         [](mesh& m) { return m.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), red); }, 8, 12,
         [](const mesh& m)
         {
             // Triangle 0 lies on the side z = 1; its normal points into the box.
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getNor3f(0), point3<float>(0, 0, -1)));
             EXPECT_EQ(corners(m, 0, D::VC_POS3F), (std::vector<unsigned>{4, 5, 7}));
             EXPECT_EQ(corners(m, 11, D::VC_TC02F), (std::vector<unsigned>{3, 0, 2}));
             EXPECT_EQ(corners(m, 7, D::VC_NOR3F), (std::vector<unsigned>{7, 7, 7}));
             EXPECT_EQ(m.getVertexData().getTc02fSize(), 4u);
         }},
        {"normal-mapped cube replaces the mask", D::VC_POS2F | D::VC_COL4B,
         [](mesh& m) { return m.makeNormalMappedCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1)); }, 8,
         12,
         [](const mesh& m)
         {
             EXPECT_EQ(m.getVertexDeclaration().getMaskComponent(), 0x3820800);
             EXPECT_EQ(m.getVertexData().getTc13fSize(), 12u);
             EXPECT_EQ(corners(m, 5, D::VC_TC33F), (std::vector<unsigned>{5, 5, 5}));
             const point3<float>& n = m.getVertexData().getTc33f(0);
             EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
         }},
        {"quad with null colours is white", D::VC_POS3F | D::VC_NOR3F | D::VC_COL4B | D::VC_TC02F,
         [](mesh& m) { return m.makeQuad(square, nullptr); }, 4, 2,
         [](const mesh& m)
         {
             for (unsigned i = 0; i < 4; ++i)
             {
                 const color& c = m.getVertexData().getCol4b(i);
                 EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 255, 255, 255}));
             }
             EXPECT_EQ(corners(m, 0, D::VC_COL4B), (std::vector<unsigned>{0, 2, 1}));
             EXPECT_EQ(corners(m, 1, D::VC_POS3F), (std::vector<unsigned>{0, 3, 2}));
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getNor3f(0), point3<float>(0, 0, 1)));
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getTc02f(1), RIR::MATH::point2<float>(0, 0)));
             EXPECT_TRUE(roveze_test::close(m.bBox().max, point3<float>(1, 1, 0)));
         }},
        {"quad keeps the caller's w and reads no colours without a colour component", D::VC_POS4F,
         [](mesh& m)
         {
             const point4<float> q[4] = {{0, 0, 0, 2}, {0, 1, 0, 2}, {1, 1, 0, 2}, {1, 0, 0, 2}};
             return m.makeQuad(q, reinterpret_cast<const color*>(1));
         },
         4, 2, [](const mesh& m) { EXPECT_EQ(m.getVertexData().getPos4f(3).w, 2.0f); }},
        {"sky plane of one division", D::VC_POS3F | D::VC_TC02F,
         [](mesh& m) { return m.makeSkyPlane(1, 3.0f, 5.0f, 1.0f, 1.0f, red); }, 4, 2,
         [](const mesh& m)
         {
             EXPECT_EQ(corners(m, 0, D::VC_POS3F), (std::vector<unsigned>{0, 1, 2}));
             EXPECT_EQ(corners(m, 1, D::VC_POS3F), (std::vector<unsigned>{1, 3, 2}));
             // half = sqrt(25 - 9) = 4: corners at (+-4, -(16 + 16) / 5, +-4).
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getPos3f(0), point3<float>(-4, -6.4f, -4)));
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getTc02f(3), RIR::MATH::point2<float>(0, 1)));
         }},
        {"sky plane of three divisions", D::VC_POS2F | D::VC_COL4B,
         [](mesh& m) { return m.makeSkyPlane(3, 0.0f, 1.0f, 1.0f, 1.0f, red); }, 16, 18,
         [](const mesh& m)
         {
             EXPECT_EQ(m.getVertexData().getCol4bSize(), 1u);
             EXPECT_EQ(corners(m, 17, D::VC_POS2F), (std::vector<unsigned>{11, 15, 14}));
         }},
        {"sky dome of one quad", D::VC_POS3F | D::VC_NOR3F | D::VC_TC02F,
         [](mesh& m) { return m.makeSkyDome(2.0f, 360.0f, 90.0f, 1.0f, 1.0f, red); }, 4, 2,
         [](const mesh& m)
         {
             EXPECT_TRUE(roveze_test::close(m.getVertexData().getPos3f(0), point3<float>(0, 2, 0)));
             EXPECT_NEAR(m.getVertexData().getPos3f(1).x, 2.0f, 1e-5f);
             EXPECT_NEAR(m.getVertexData().getPos3f(3).x, 2.0f, 1e-5f);
             EXPECT_EQ(corners(m, 1, D::VC_POS3F), (std::vector<unsigned>{1, 2, 3}));
         }},
        {"sky dome of whole steps", D::VC_POS3F | D::VC_TC02F,
         [](mesh& m) { return m.makeSkyDome(1.0f, 30.0f, 15.0f, 1.0f, 1.0f, red); }, 6 * 12 * 4,
         6 * 12 * 4 - 2,
         [](const mesh& m)
         {
             for (unsigned i = 0; i < m.getVertexData().getPos3fSize(); ++i)
                 EXPECT_GE(m.getVertexData().getPos3f(i).y, -1e-5f);
         }},
        {"sky dome whose steps do not divide the range", D::VC_POS3F | D::VC_TC02F,
         [](mesh& m) { return m.makeSkyDome(1.0f, 100.0f, 50.0f, 1.0f, 1.0f, red); }, 1 * 3 * 4, 10,
         [](const mesh& m) {
             EXPECT_EQ(corners(m, 9, D::VC_TC02F), (std::vector<unsigned>{9, 10, 11}));
         }},
    };
    for (const primitiveCase& c : cases)
    {
        roveze_test::clientRenderer gpu;
        mesh m(&gpu.render, c.mask);
        ASSERT_TRUE(c.build(m)) << c.name;
        EXPECT_EQ(
            m.getVertexData().getVertexComponentsSize(m.getVertexDeclaration().whichVertexComponentPOS()),
            c.positions)
            << c.name;
        EXPECT_EQ(m.getFaceData().fn(), c.triangles) << c.name;
        EXPECT_FALSE(m.bBox().isNull()) << c.name;
        SCOPED_TRACE(c.name);
        c.check(m);
        EXPECT_TRUE(m.cache()) << c.name;
    }
}

// Refused input leaves the mesh as it was (a cube built before); 0 divisions clear it.
TEST(meshPrimitives, refusedInputLeavesTheMesh)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const std::vector<std::pair<std::string, std::function<bool(mesh&)>>> refused = {
        {"dome step below 1", [](mesh& m) { return m.makeSkyDome(1, 0.5f, 10, 1, 1, red); }},
        {"dome phi step 0", [](mesh& m) { return m.makeSkyDome(1, 10, 0, 1, 1, red); }},
        {"dome negative step", [](mesh& m) { return m.makeSkyDome(1, -10, 10, 1, 1, red); }},
        {"dome NaN step", [=](mesh& m) { return m.makeSkyDome(1, nan, 10, 1, 1, red); }},
        {"dome infinite step", [=](mesh& m) { return m.makeSkyDome(1, 10, inf, 1, 1, red); }},
        {"dome phi step past 90", [](mesh& m) { return m.makeSkyDome(1, 10, 91, 1, 1, red); }},
        {"dome radius 0", [](mesh& m) { return m.makeSkyDome(0, 10, 10, 1, 1, red); }},
        {"plane radius b below a", [](mesh& m) { return m.makeSkyPlane(2, 5, 3, 1, 1, red); }},
        {"plane NaN radius", [=](mesh& m) { return m.makeSkyPlane(2, nan, 3, 1, 1, red); }},
        {"quad without corners", [](mesh& m) { return m.makeQuad(nullptr, nullptr); }},
    };
    for (const auto& r : refused)
    {
        mesh m(nullptr, D::VC_POS3F);
        ASSERT_TRUE(m.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), red));
        EXPECT_FALSE(r.second(m)) << r.first;
        EXPECT_EQ(m.getVertexData().getPos3fSize(), 8u) << r.first;
        EXPECT_EQ(m.getFaceData().fn(), 12u) << r.first;
    }
    mesh m(nullptr, D::VC_POS3F);
    ASSERT_TRUE(m.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), red));
    EXPECT_FALSE(m.makeSkyPlane(0, 1, 2, 1, 1, red));
    EXPECT_EQ(m.getFaceData().fn(), 0u);

    mesh noPosition(nullptr, D::VC_NOR3F);
    EXPECT_FALSE(noPosition.makeCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1), red));
    EXPECT_FALSE(noPosition.makeQuad(square, nullptr));
    EXPECT_FALSE(noPosition.makeSkyPlane(1, 1, 2, 1, 1, red));
    EXPECT_FALSE(noPosition.makeSkyDome(1, 90, 90, 1, 1, red));
    EXPECT_TRUE(noPosition.makeNormalMappedCube(point3<float>(0, 0, 0), point3<float>(1, 1, 1)));
}
