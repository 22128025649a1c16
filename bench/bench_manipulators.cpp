// Picking of a manipulator that holds as many handles as the transform gizmo (48 scale arrows, 6
// translation arrows, 3 rings and 3 cubes): one pick ray per simulated mouse move through the states of
// the last draw, then the hit test of all 60 widgets, nearest first. Dragging must never wait on
// picking: a hit test well under a millisecond (below 100 us) is the aim. Also the rebuild of one arrow,
// and one scripted drag step of the arrow manipulator, the TRS gizmo and the plane manipulator (below
// 100 us each).
#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/editing/manipulators/planeManipulator.h"
#include "engine/editing/manipulators/trsManipulator.h"

#include <cmath>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

const int viewportWidth = 800, viewportHeight = 600;

// A gizmo-sized manipulator seen from 12 units away; pick exposes the move's ray and hit test.
class gizmoLike : public MANIP::manipulator
{
public:
    gizmoLike()
    {
        currentViewportState.set(0, 0, viewportWidth, viewportHeight, false,
                                 RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
        currentCameraState.initViewMatrix(M4().setTranslate(0, 0, 12));
        currentCameraState.initProjectionMatrix(
            M4().getPerspectiveLHDeg(45.0f, float(viewportWidth) / float(viewportHeight), 0.5f, 100.0f));
        const RIR::CORE::color grey(200, 200, 200, 255);
        // Scale arrows at the eight corners of a box, six directions each; translation arrows along the axes.
        const P3 axes[6] = {P3(1, 0, 0), P3(-1, 0, 0), P3(0, 1, 0), P3(0, -1, 0), P3(0, 0, 1), P3(0, 0, -1)};
        for (int corner = 0; corner < 8; ++corner)
        {
            const P3 at(corner & 1 ? 2.0f : -2.0f, corner & 2 ? 2.0f : -2.0f, corner & 4 ? 2.0f : -2.0f);
            for (const P3& d : axes)
                add(std::make_unique<MANIP::globalManipulatorArrow>(at, d, 0.5f, grey));
        }
        for (const P3& d : axes)
            add(std::make_unique<MANIP::globalManipulatorArrow>(P3(0, 0, 0), d, 1.5f, grey));
        for (int axis = 0; axis < 3; ++axis)
        {
            add(std::make_unique<MANIP::manipulatorArc>(axis));
            add(std::make_unique<MANIP::manipulatorCube>(axis, axis));
        }
        for (auto& w : widgets)
            w->updateGeom();
        enabled.setValue(true);
    }
    // The hits of a mouse move at (x, y).
    std::size_t pick(int x, int y)
    {
        RIR::MATH::ray3<float> ray;
        manipPickRay(x, y, currentViewportState, currentCameraState, currentTransformState, ray.origin,
                     ray.direction);
        hits.clear();
        intersectRay(ray, hits);
        return hits.size();
    }
    std::size_t widgetCount() const { return widgets.size(); }

private:
    void add(std::unique_ptr<MANIP::manipulatorWidget> w)
    {
        addManipulatorWidget(w.get());
        widgets.push_back(std::move(w));
    }

    std::vector<std::unique_ptr<MANIP::manipulatorWidget>> widgets;
    std::vector<MANIP::hitPoint> hits;
};

void BM_pickRayAndHitTestPerMouseMove(benchmark::State& state)
{
    gizmoLike gizmo;
    // The pointer sweeps a row through the middle of the view, over handles and between them.
    int x = 0;
    std::size_t hitsSeen = 0;
    for (auto _ : state)
    {
        hitsSeen += gizmo.pick(x, viewportHeight / 2 + 20);
        x = (x + 7) % viewportWidth;
    }
    benchmark::DoNotOptimize(hitsSeen);
    // Over the arrow along -y from the centre the pointer meets handles.
    if (gizmo.pick(viewportWidth / 2, viewportHeight / 2 + 20) == 0)
        state.SkipWithError("the pick over a handle hit nothing");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(gizmo.widgetCount()) + " widgets, items are mouse moves");
}
BENCHMARK(BM_pickRayAndHitTestPerMouseMove)->Unit(benchmark::kMicrosecond);

void BM_arrowRebuild(benchmark::State& state)
{
    MANIP::globalManipulatorArrow arrow(P3(0, 0, 0), P3(0, 0, 1), 1.0f, RIR::CORE::color(255, 0, 0, 255));
    for (auto _ : state)
    {
        arrow.updateGeom();
        benchmark::ClobberMemory();
    }
    if (arrow.getHead().fn() == 0 || arrow.getBody().fn() == 0)
        state.SkipWithError("the arrow has no shape");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_arrowRebuild)->Unit(benchmark::kMicrosecond);

// Straight down onto z = 0 at (x, y).
RIR::MATH::ray3<float> downAt(float x, float y)
{
    RIR::MATH::ray3<float> r;
    r.origin = P3(x, y, 10);
    r.direction = P3(0, 0, -1);
    return r;
}

// Runs step with the two rays in turn, one drag step an iteration.
template <class Step> void alternate(benchmark::State& state, RIR::MATH::ray3<float> (&rays)[2], Step step)
{
    int i = 0;
    for (auto _ : state)
    {
        step(rays[i]);
        i ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// The arrow along +X grabbed on its head, then dragged half a unit back and forth.
void BM_arrowManipulatorDragStep(benchmark::State& state)
{
    MANIP::arrowManipulator manip(P3(0, 0, 0), P3(1, 0, 0));
    manip.arrows[0]->updateGeom();
    RIR::MATH::ray3<float> rays[2] = {downAt(1.05f, 0), downAt(0.55f, 0)};
    manip.onMouseDragEnter(0, 0, rays[1]);
    if (!manip.dragging)
        state.SkipWithError("the press missed the arrow");
    alternate(state, rays, [&manip](RIR::MATH::ray3<float>& r) { manip.onMouseDrag(0, 0, r); });
    // Each step moves the arrow: the two rays leave it in two places.
    manip.onMouseDrag(0, 0, rays[0]);
    const P3 there = manip.getOrigin();
    manip.onMouseDrag(0, 0, rays[1]);
    if (there == manip.getOrigin())
        state.SkipWithError("the drag did not move the arrow");
}
BENCHMARK(BM_arrowManipulatorDragStep)->Unit(benchmark::kMicrosecond);

// The whole gizmo built; its X arrow pressed and slid two units back and forth.
void BM_trsManipulatorDragStep(benchmark::State& state)
{
    MANIP::trsManipulator trs;
    trs.init();
    trs.enabled.setValue(true);
    RIR::MATH::ray3<float> rays[2] = {downAt(3.6f, -0.09f), downAt(1.6f, -0.09f)};
    trs.mouseDown(rays[1]);
    if (trs.currentOperation != MANIP::TRANSL_X)
        state.SkipWithError("the press missed the X arrow");
    alternate(state, rays, [&trs](RIR::MATH::ray3<float>& r) { trs.mouseDrag(r); });
    trs.mouseDrag(rays[0]);
    const M4 there = trs.transformMatrix;
    trs.mouseDrag(rays[1]);
    if (there == trs.transformMatrix)
        state.SkipWithError("the drag did not move the gizmo");
}
BENCHMARK(BM_trsManipulatorDragStep)->Unit(benchmark::kMicrosecond);

// The circle about Z grabbed and turned 20 degrees back and forth: box, sphere, the other circles,
// planes and arrows follow at every step.
void BM_planeManipulatorDragStep(benchmark::State& state)
{
    MANIP::planeManipulator manip;
    const float r = 0.866f;
    auto onCircle = [r](float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        return downAt(r * std::cos(a), r * std::sin(a));
    };
    RIR::MATH::ray3<float> rays[2] = {onCircle(65.0f), onCircle(45.0f)};
    manip.onMouseDragEnter(0, 0, rays[1]);
    if (!manip.rotatingCircle)
        state.SkipWithError("the press missed the circle");
    alternate(state, rays, [&manip](RIR::MATH::ray3<float>& r) { manip.onMouseDrag(0, 0, r); });
    manip.onMouseDrag(0, 0, rays[0]);
    const M4 there = manip.transform.cV();
    manip.onMouseDrag(0, 0, rays[1]);
    if (there == manip.transform.cV())
        state.SkipWithError("the drag did not turn the plane");
}
BENCHMARK(BM_planeManipulatorDragStep)->Unit(benchmark::kMicrosecond);

} // namespace
