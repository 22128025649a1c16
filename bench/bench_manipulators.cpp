// Picking of a manipulator that holds as many handles as the transform gizmo (48 scale arrows, 6
// translation arrows, 3 rings and 3 cubes): one pick ray per simulated mouse move through the states of
// the last draw, then the hit test of all 60 widgets, nearest first. Dragging must never wait on
// picking: a hit test well under a millisecond (below 100 us) is the aim. Also the rebuild of one arrow.
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorShapes.h"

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
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_arrowRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
