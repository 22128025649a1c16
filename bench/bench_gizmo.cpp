// The transform gizmo's placement arithmetic and its drag: the shape transform of random states; one
// scripted scaling drag (the press with the hit test of every handle, one accepted scaling step with the
// re-placing of all handles, the reset that rebases the box); and the drag step alone, as each mouse
// motion runs it. The aim: a drag step well below 200 us, so the gizmo follows the mouse at any frame
// rate.
#include "engine/editing/manipulators/globalManipulator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;

namespace
{

// The gizmo with its box's shape transform readable, to look at what a drag did.
struct gizmoUnderTest : MANIP::globalManipulator
{
    using MANIP::globalManipulator::getShapeTransform;
};

void BM_shapeTransformOfRandomStates(benchmark::State& state)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f), factor(0.5f, 2.0f), shift(-20.0f, 20.0f);
    std::vector<MANIP::globalManipulatorState> states(256);
    for (MANIP::globalManipulatorState& s : states)
    {
        s.rotateAboutXLocalAxis(angle(rng), false);
        s.rotateAboutZLocalAxis(angle(rng), false);
        s.scaleWrtLocalAxis(P3(factor(rng), factor(rng), factor(rng)));
        s.rigidTranslate(P3(shift(rng), shift(rng), shift(rng)));
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(states[i++ % states.size()].getShapeTransform());
    const RIR::MATH::matrix4<float> placed = states[0].getShapeTransform();
    if (placed == RIR::MATH::matrix4<float>::IDENTITY() || !(placed(3, 0) == placed(3, 0)))
        state.SkipWithError("the states give no placement");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_shapeTransformOfRandomStates);

void BM_scalingDragStep(benchmark::State& state)
{
    gizmoUnderTest gizmo;
    const P3 down(0, 0, -1);
    // The outward +X scale arrow of corner 1, pressed from +z and pulled 0.1 along +X.
    RIR::MATH::ray3<float> press(P3(0.55f, -0.5f, 10.5f), down), pull(P3(0.65f, -0.5f, 10.5f), down), none;
    for (auto _ : state)
    {
        gizmo.onMouseDragEnter(0, 0, press);
        gizmo.onMouseDrag(0, 0, pull);
        gizmo.onMouseDragLeave(0, 0, none);
        gizmo.reset();
    }
    // Once more without the reset, looked at: the pull widened the box along x.
    P3 before, after;
    gizmo.getShapeTransform(before);
    gizmo.onMouseDragEnter(0, 0, press);
    gizmo.onMouseDrag(0, 0, pull);
    gizmo.onMouseDragLeave(0, 0, none);
    gizmo.getShapeTransform(after);
    if (!gizmo.scaleArrowPicked || !(after.x > before.x))
        state.SkipWithError("the press missed the arrow or the pull scaled nothing");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_scalingDragStep)->Unit(benchmark::kMicrosecond);

// The step alone, as every mouse motion of a drag runs it: the arrow held, the box pulled out and back
// by 0.1 in turn (each step accepted, the handles re-placed).
void BM_scalingDragMotionOnly(benchmark::State& state)
{
    gizmoUnderTest gizmo;
    const P3 down(0, 0, -1);
    RIR::MATH::ray3<float> press(P3(0.55f, -0.5f, 10.5f), down), out(P3(0.65f, -0.5f, 10.5f), down),
        back(P3(0.55f, -0.5f, 10.5f), down);
    gizmo.onMouseDragEnter(0, 0, press);
    bool pullOut = true;
    for (auto _ : state)
    {
        gizmo.onMouseDrag(0, 0, pullOut ? out : back);
        pullOut = !pullOut;
    }
    // Out and back once more, looked at: the box is wider out than back.
    P3 wide, narrow;
    gizmo.onMouseDrag(0, 0, out);
    gizmo.getShapeTransform(wide);
    gizmo.onMouseDrag(0, 0, back);
    gizmo.getShapeTransform(narrow);
    if (!gizmo.scaleArrowPicked || !(wide.x > narrow.x))
        state.SkipWithError("the press missed the arrow or the drag scaled nothing");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_scalingDragMotionOnly)->Unit(benchmark::kMicrosecond);

} // namespace
