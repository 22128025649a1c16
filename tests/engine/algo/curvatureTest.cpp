#include "algoFixtures.h"
#include "tests/engine/io/progressLog.h"

#include "engine/algo/curvature.h"

#include <gtest/gtest.h>

#include <functional>

using RIR::MESH::ALGO::SURFACE::curvatureDescriptor;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{

struct curvatureCase
{
    const char* name;
    std::function<void(editMeshNode&)> build;
    unsigned vertex;
    float k1, k2, tolerance;
};

// Normals p / |p| times sign, set on the node as its own.
void radialNormals(editMeshNode& n, float sign)
{
    for (unsigned v = 0; v < n.vn(); ++v)
        n.vNor(v) = n.vPos(v) * (sign / n.vPos(v).length());
    n.setVertexNormalsAreUpdated(true);
}

} // namespace

TEST(curvature, principalCurvaturesOfKnownSurfaces)
{
    const float a = 0.5f;
    const curvatureCase cases[] = {
        {"sphere r 2, outward normals",
         [](editMeshNode& n) {
             roveze_test::addShape(n, roveze_test::sphereShape(2.0f, 3));
             radialNormals(n, 1.0f);
         },
         0, 0.5f, 0.5f, 0.02f},
        {"sphere r 2, inward normals",
         [](editMeshNode& n) {
             roveze_test::addShape(n, roveze_test::sphereShape(2.0f, 3));
             radialNormals(n, -1.0f);
         },
         0, -0.5f, -0.5f, 0.02f},
        {"plane", [](editMeshNode& n) { roveze_test::addShape(n, roveze_test::gridShape(4, 4)); }, 12, 0.0f, 0.0f,
         1e-6f},
        {"cylinder r 1: around, then along",
         [](editMeshNode& n) { roveze_test::addShape(n, roveze_test::cylinderShape(1.0f, 2.0f, 48, 16)); }, 8 * 48 + 5,
         1.0f, 0.0f, 0.02f},
        {"saddle +a and -2a: -2a first",
         [a](editMeshNode& n) {
             roveze_test::shape s = roveze_test::gridShape(20, 20, 0.05f);
             for (P3& p : s.points)
             {
                 p.x -= 0.5f;
                 p.y -= 0.5f;
                 p.z = 0.5f * (-a * p.x * p.x + 2.0f * a * p.y * p.y);
             }
             roveze_test::addShape(n, s);
         },
         10 * 21 + 10, -2.0f * a, a, 0.03f},
    };
    for (const curvatureCase& c : cases)
    {
        editMeshNode n;
        c.build(n);
        curvatureDescriptor out;
        RIR::MESH::ALGO::computeCurvature(n, out, nullptr);
        ASSERT_EQ(out.principalCurvature1.size(), n.vn()) << c.name;
        EXPECT_NEAR(out.principalCurvature1[c.vertex], c.k1, c.tolerance) << c.name;
        EXPECT_NEAR(out.principalCurvature2[c.vertex], c.k2, c.tolerance) << c.name;
        const P3 d1 = out.principalDirection1[c.vertex];
        EXPECT_NEAR(d1.length(), 1.0f, 1e-4f) << c.name;
    }
}

TEST(curvature, sphereDirectionsAreTangentAndFacelessVerticesFlat)
{
    editMeshNode n;
    roveze_test::addShape(n, roveze_test::sphereShape(1.0f, 2));
    const unsigned lone = n.vn();
    n.addVertex(P3(5, 5, 5));
    n.checkState();
    curvatureDescriptor out;
    roveze_test::progressLog progress;
    RIR::MESH::ALGO::SURFACE::computeCurvature(n, out, &progress);
    EXPECT_EQ(progress.values, (std::vector<float>{1, 100}));
    for (unsigned v = 0; v < lone; v += 17)
    {
        const P3 normal = n.vPos(v);
        EXPECT_NEAR(out.principalDirection1[v] * normal, 0.0f, 1e-4f) << v;
        EXPECT_NEAR(out.principalDirection2[v] * normal, 0.0f, 1e-4f) << v;
        EXPECT_NEAR(out.principalCurvature1[v], 1.0f, 0.05f) << v;
    }
    EXPECT_EQ(out.principalCurvature1[lone], 0.0f);
    EXPECT_EQ(out.principalCurvature2[lone], 0.0f);
    curvatureDescriptor copy(out.principalDirection1, out.principalDirection2, out.principalCurvature1,
                             out.principalCurvature2);
    EXPECT_EQ(copy.principalCurvature2, out.principalCurvature2);
    copy.clear();
    EXPECT_TRUE(copy.principalDirection1.empty());
    copy.resize(3);
    EXPECT_EQ(copy.principalCurvature1, (std::vector<float>{0, 0, 0}));
}

TEST(curvature, cornerAreasSumToTheTriangleArea)
{
    struct triangleCase
    {
        const char* name;
        P3 p0, p1, p2;
    };
    const triangleCase cases[] = {
        {"equilateral", P3(0, 0, 0), P3(1, 0, 0), P3(0.5f, 0.8660254f, 0)},
        {"acute", P3(0, 0, 0), P3(2, 0, 0), P3(0.8f, 1.5f, 0)},
        {"obtuse at 0", P3(0, 0, 0), P3(1, 0.2f, 0), P3(-1, 0.3f, 0)},
        {"obtuse at 1", P3(-1, 0.3f, 0), P3(0, 0, 0), P3(1, 0.2f, 0)},
        {"obtuse at 2", P3(1, 0.2f, 0), P3(-1, 0.3f, 0), P3(0, 0, 0)},
        {"right", P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)},
    };
    for (const triangleCase& c : cases)
    {
        float areas[3];
        RIR::MESH::ALGO::SURFACE::cornerAreas(c.p0, c.p1, c.p2, areas);
        const float area = 0.5f * (c.p1 - c.p0).cross(c.p2 - c.p0).length();
        EXPECT_NEAR(areas[0] + areas[1] + areas[2], area, 1e-6f) << c.name;
        for (float part : areas)
            EXPECT_GT(part, 0.0f) << c.name;
    }
    float equal[3];
    RIR::MESH::ALGO::SURFACE::cornerAreas(cases[0].p0, cases[0].p1, cases[0].p2, equal);
    EXPECT_NEAR(equal[0], equal[1], 1e-6f);
    EXPECT_NEAR(equal[1], equal[2], 1e-6f);
}
