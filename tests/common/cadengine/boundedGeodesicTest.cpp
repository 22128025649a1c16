#include "common/cadengine/boundedGeodesic.h"

#include "bumpyArch.h"
#include "engine/algo/geodesicPath.h"
#include "kits/geodesic/geodesicAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RIR::CADENGINE;
using RIR::GEODESIC::SurfacePoint;

namespace
{

std::vector<SurfacePoint> wholeSurfacePath(const RIR::GEODESIC::Mesh& mesh, unsigned source, unsigned target)
{
    RIR::GEODESIC::GeodesicAlgorithmExact algorithm(mesh);
    const SurfacePoint from(mesh, source), to(mesh, target);
    algorithm.propagate({from}, 0, {to});
    std::vector<SurfacePoint> points;
    algorithm.traceBack(to, points);
    return points;
}

void expectSamePath(const std::vector<SurfacePoint>& bounded, const std::vector<SurfacePoint>& whole)
{
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(bounded.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k)
    {
        EXPECT_NEAR(bounded[k].x, whole[k].x, 1e-6) << k;
        EXPECT_NEAR(bounded[k].y, whole[k].y, 1e-6) << k;
        EXPECT_NEAR(bounded[k].z, whole[k].z, 1e-6) << k;
        EXPECT_EQ(bounded[k].kind, whole[k].kind) << k;
        EXPECT_EQ(bounded[k].id, whole[k].id) << k;
    }
}

double distanceBetween(const RIR::GEODESIC::Mesh& mesh, unsigned a, unsigned b)
{
    const double* p = mesh.vertexPoint(a);
    const double* q = mesh.vertexPoint(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// A flat 20 x 20 grid of 0.1 cells with the cells of column 10, rows 5 to 13, left out: a slot
// from y = 0.5 to 1.4 that paths across it have to go round (nearer its upper end from y = 1).
// With fin, a third triangle stands on the side from (0.9, 1.0) to (1.0, 1.0).
RIR::GEODESIC::Mesh slottedGrid(bool fin = false)
{
    const unsigned n = 20;
    std::vector<double> points;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            points.insert(points.end(), {0.1 * x, 0.1 * y, 0.0});
    std::vector<unsigned> triangles;
    if (fin)
    {
        points.insert(points.end(), {0.95, 1.0, 0.1});
        triangles.insert(triangles.end(), {10 * (n + 1) + 9, 10 * (n + 1) + 10, (n + 1) * (n + 1)});
    }
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            if (x == 10 && y >= 5 && y < 14)
                continue;
            const unsigned a = y * (n + 1) + x;
            triangles.insert(triangles.end(), {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1});
        }
    RIR::GEODESIC::Mesh mesh;
    mesh.initializeMeshData(unsigned(points.size() / 3), points.data(), unsigned(triangles.size() / 3), triangles.data());
    return mesh;
}

} // namespace

TEST(cadBoundedGeodesic, equalsTheWholeSurfacePath)
{
    roveze_test::bumpyArch arch(24, 16, 0.1f, {RIR::MATH::point3<float>(0.8f, 0.8f, 0), {1.7f, 0.8f, 0}});
    RIR::GEODESIC::Mesh mesh;
    std::vector<unsigned> faceMap;
    ASSERT_TRUE(RIR::MESH::ALGO::PATH::buildGeodesicMesh(arch.node.getEditMesh(), mesh, faceMap));
    // Source and target grid corners, and whether a patch short of the whole mesh holds the path.
    const unsigned ends[][5] = {{2, 8, 14, 8, 1}, {12, 8, 12, 8, 1}, {3, 14, 4, 2, 1}, {9, 4, 13, 12, 1},
                                {0, 0, 24, 16, 0}, {5, 3, 19, 13, 0}};
    for (const auto& e : ends)
    {
        const unsigned source = arch.vertexAt(e[0], e[1]), target = arch.vertexAt(e[2], e[3]);
        std::vector<SurfacePoint> bounded;
        const double radius = exactGeodesicPath(mesh, source, target, bounded);
        EXPECT_EQ(radius > 0, e[4] == 1) << source << " " << target;
        expectSamePath(bounded, wholeSurfacePath(mesh, source, target));
    }
}

TEST(cadBoundedGeodesic, widensTheRadiusUntilThePathFits)
{
    const RIR::GEODESIC::Mesh mesh = slottedGrid();
    // (0.9, 1.0) and (1.2, 1.0), on either side of the slot.
    const unsigned source = 10 * 21 + 9, target = 10 * 21 + 12;
    const double start = 1.25 * distanceBetween(mesh, source, target);
    std::vector<SurfacePoint> points(3);
    const char* fault = "unset";
    EXPECT_FALSE(traceWithinRadius(mesh, RIR::MESH::ALGO::PATH::GEODESIC_EXACT, source, target, start, points, fault));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(fault, nullptr);

    std::vector<SurfacePoint> bounded;
    const double radius = exactGeodesicPath(mesh, source, target, bounded);
    EXPECT_DOUBLE_EQ(radius, 4 * start);
    const std::vector<SurfacePoint> whole = wholeSurfacePath(mesh, source, target);
    expectSamePath(bounded, whole);
    bool roundTheSlot = false;
    for (const SurfacePoint& p : whole)
        roundTheSlot = roundTheSlot || std::abs(p.y - 1.0) > 0.35;
    EXPECT_TRUE(roundTheSlot);
}

TEST(cadBoundedGeodesic, endsBeyondTheMeshOrUnreached)
{
    const RIR::GEODESIC::Mesh mesh = slottedGrid();
    std::vector<SurfacePoint> points(2);
    EXPECT_EQ(exactGeodesicPath(mesh, 0, mesh.vertexCount(), points), 0);
    EXPECT_TRUE(points.empty());
    const char* fault = nullptr;
    points.resize(2);
    EXPECT_FALSE(traceWithinRadius(mesh, RIR::MESH::ALGO::PATH::GEODESIC_EXACT, mesh.vertexCount(), 0, 10, points,
                                   fault));
    EXPECT_TRUE(points.empty());
    // A short radius does not reach the far corner.
    EXPECT_FALSE(traceWithinRadius(mesh, RIR::MESH::ALGO::PATH::GEODESIC_EXACT, 0, mesh.vertexCount() - 1, 0.5,
                                   points, fault));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(fault, nullptr);
}

TEST(cadBoundedGeodesic, aPatchTheExactAlgorithmCannotTakeFallsBackToTheWholeSurface)
{
    const RIR::GEODESIC::Mesh mesh = slottedGrid(true);
    const unsigned source = 10 * 21 + 9, target = 4 * 21 + 7;
    std::vector<SurfacePoint> points;
    const char* fault = nullptr;
    EXPECT_FALSE(traceWithinRadius(mesh, RIR::MESH::ALGO::PATH::GEODESIC_EXACT, source, target, 2, points, fault));
    EXPECT_STREQ(fault, "non-manifold triangles");
    EXPECT_EQ(exactGeodesicPath(mesh, source, target, points), 0);
    expectSamePath(points, wholeSurfacePath(mesh, source, target));
}
