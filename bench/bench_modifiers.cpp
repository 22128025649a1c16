// The mesh-editing helpers on a million faces and the convex hull of 100k points, beside
// Boost.Geometry's convex_hull on the same points; one sculpt brush step on a million faces.
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/editing/modifiers/sculptModifier.h"
#include "engine/meshnode/editMeshNode.h"
#include "millionFaces.h"
#include "peakMemory.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <random>
#include <vector>

using RIR::MESH::editMesh;
namespace UTILS = RIR::MESH::EDITING::UTILS;
using P3 = RIR::MATH::point3<float>;

namespace
{

// The million-face grid with a block of 224 x 224 cells (100,352 faces) selected and the edges
// around the block selected too.
struct selectedBlock
{
    selectedBlock()
    {
        roveze_bench::buildMillionFaces(mesh);
        mesh.checkMeshState();
        const unsigned w = 708;
        for (unsigned y = 200; y < 424; ++y)
            for (unsigned x = 200; x < 424; ++x)
            {
                mesh.selectFace(2 * (y * w + x));
                mesh.selectFace(2 * (y * w + x) + 1);
            }
        for (unsigned e = 0; e < mesh.en(); ++e)
            if (mesh.E2FNUM(e) == 2 &&
                mesh.isFaceSelected(mesh.E2F(e, 0).faceId()) != mesh.isFaceSelected(mesh.E2F(e, 1).faceId()))
                mesh.selectEdge(e);
        seed = 2 * (300 * w + 300);
    }
    editMesh mesh;
    unsigned seed = 0;
};

selectedBlock& block()
{
    static selectedBlock b;
    return b;
}

std::vector<P3> squarePoints()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<P3> points(100000);
    for (P3& p : points)
        p = P3(coordinate(random), coordinate(random), 0);
    return points;
}

void BM_boundaryLoopOfSelection(benchmark::State& state)
{
    selectedBlock& b = block();
    std::vector<unsigned> loop;
    bool found = true;
    for (auto _ : state)
    {
        loop.clear();
        found = UTILS::getVertLoopBoundary(b.mesh, loop) && found;
        benchmark::DoNotOptimize(loop.data());
    }
    // Round the block of 224 x 224 cells.
    if (!found || loop.size() != 4 * 224)
        state.SkipWithError("the loop round the selection was not found");
}
BENCHMARK(BM_boundaryLoopOfSelection)->Unit(benchmark::kMillisecond);

void BM_floodFillInsideSelectedEdges(benchmark::State& state)
{
    selectedBlock& b = block();
    std::vector<unsigned> faces;
    for (auto _ : state)
    {
        faces.clear();
        UTILS::constrainedFloodFill(b.mesh, b.seed, faces);
        benchmark::DoNotOptimize(faces.data());
    }
    if (faces.size() != 2 * 224 * 224)
        state.SkipWithError("the fill did not stop at the selected edges");
}
BENCHMARK(BM_floodFillInsideSelectedEdges)->Unit(benchmark::kMillisecond);

void BM_convexHullGiftWrapping(benchmark::State& state)
{
    const std::vector<P3> points = squarePoints();
    std::vector<unsigned> hull;
    for (auto _ : state)
    {
        computeConvexHull2D(points, hull);
        benchmark::DoNotOptimize(hull.data());
    }
    // The same corners as Boost.Geometry's hull of the same points (its ring closes on its first point).
    namespace bg = boost::geometry;
    using point = bg::model::d2::point_xy<double>;
    bg::model::multi_point<point> peerPoints;
    for (const P3& p : points)
        peerPoints.emplace_back(p.x, p.y);
    bg::model::polygon<point> peer;
    bg::convex_hull(peerPoints, peer);
    if (hull.size() < 3 || hull.size() + 1 != peer.outer().size())
        state.SkipWithError("the hull's corners are not those of the points");
    state.counters["points"] = double(points.size());
    state.counters["hull"] = double(hull.size());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_convexHullGiftWrapping)->Unit(benchmark::kMillisecond);

void BM_convexHullBoostGeometry(benchmark::State& state)
{
    namespace bg = boost::geometry;
    using point = bg::model::d2::point_xy<double>;
    bg::model::multi_point<point> points;
    for (const P3& p : squarePoints())
        points.emplace_back(p.x, p.y);
    bg::model::polygon<point> hull;
    for (auto _ : state)
    {
        hull.clear();
        bg::convex_hull(points, hull);
        benchmark::DoNotOptimize(hull.outer().data());
    }
    if (hull.outer().size() < 4 || !bg::equals(hull.outer().front(), hull.outer().back()))
        state.SkipWithError("no closed hull");
    state.counters["points"] = double(points.size());
    state.counters["hull"] = double(hull.outer().size()); // the first point closes the ring again
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_convexHullBoostGeometry)->Unit(benchmark::kMillisecond);

// The million-face grid stretched to cells of one unit (708 x 707 units), seen straight on through a
// 200 x 200 viewport; every iteration is one drag step of radius 2 at the centre, recorded for undo.
void BM_sculptDragStep(benchmark::State& state)
{
    using M4 = RIR::MATH::matrix4<float>;
    namespace MODIFIER = RIR::MESH::EDITING::MODIFIER;
    RIR::MESH::EDITING::editMeshNode node;
    roveze_bench::buildMillionFaces(node.getEditMesh());
    node.transform(M4().setScale(354.0f, 353.5f, 1.0f));
    node.computeFABBTree(40);
    node.getViewportState().set(0, 0, 200, 200, false,
                                RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    node.getCameraState().initViewMatrix(M4().setTranslate(0.0f, 0.0f, 10.0f));
    node.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 100.0f);
    MODIFIER::sculptDescriptor descriptor;
    descriptor.targets = {&node};
    MODIFIER::sculptModifier brush;
    brush.setSculptDescriptor(&descriptor);
    brush.brushRadius = 2.0f;
    brush.brushStep = 0.001f;
    RIR::MATH::ray3<float> unused;
    brush.onMouseDragEnter(100, 100, unused);
    for (auto _ : state)
    {
        brush.onMouseDrag(100, 100, unused);
        benchmark::DoNotOptimize(brush.getOutParam().center);
    }
    brush.onMouseDragLeave(100, 100, unused);
    unsigned touched = 0;
    for (unsigned char t : brush.getOutParam().touchedVertices)
        touched += t;
    if (touched == 0)
        state.SkipWithError("the step touched no vertex");
    state.counters["vertices"] = double(touched);
}
BENCHMARK(BM_sculptDragStep)->Unit(benchmark::kMillisecond);

} // namespace
