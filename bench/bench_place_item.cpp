// Placing an attachment on a tooth of 60,000 faces (a sphere of radius 5 with its smoothed normals): a
// new item snapped at a point, and one drag step of the gizmo that re-snaps it at the moved origin (the
// item rebuilt from its template and placed again). Target: below 10 ms a step, so the item follows the
// gizmo while it is dragged.
#include "app/attachments/attachmentModifier.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/app/attachments/attachmentFixtures.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace attachment_test;

// 300 x 200 = 60,000 faces.
const unsigned AROUND = 300, ALONG = 200;

struct placedOnSphere
{
    placedOnSphere()
    {
        on.toothNormals.resize(1);
        sphereTooth(tooth, 5.0f, AROUND, ALONG, &on.toothNormals[0]);
        blockTemplate(on.addTemplate("rect.am"), 3.0f, 1.0f, 2.0f, 8);
        on.teeth.push_back(&tooth);
        item.fileName = "rect.am";
    }
    editMeshNode tooth;
    attachmentDescriptor item;
    editorOnTeeth<attachmentModifier> on;
};

void placeNewItem(benchmark::State& state)
{
    placedOnSphere s;
    s.on.editor.placeNewItem(true, &s.item, 0, 0, point3(0.3f, 6.0f, 0.2f));
    bool placed = true;
    for (auto _ : state)
        placed = s.on.editor.placeNewItem(true, &s.item, 0, 0, point3(0.3f, 6.0f, 0.2f)) && placed;
    // Snapped onto the sphere's top: its plane faces up.
    if (!placed || !(s.item.plane.normal.y > 0.5f))
        state.SkipWithError("the item was not placed on the tooth");
    state.counters["faces"] = double(s.tooth.fn());
}
BENCHMARK(placeNewItem)->Unit(benchmark::kMillisecond);

void dragStep(benchmark::State& state)
{
    placedOnSphere s;
    s.on.editor.placeNewItem(true, &s.item, 0, 0, point3(0.0f, 6.0f, 0.0f));
    s.on.editor.selectItem(&s.item);
    float step = 0.05f;
    for (auto _ : state)
    {
        // A sideways drag of the gizmo, alternating so that the item stays near the top.
        s.item.placement.rigidTranslate(point3(step, 0.0f, 0.0f));
        step = -step;
        s.on.editor.onManipulatorMoved();
    }
    // Once more each way, looked at: the item is placed again where the gizmo went.
    const auto placedAt = [&](float by) {
        s.item.placement.rigidTranslate(point3(by, 0.0f, 0.0f));
        s.on.editor.onManipulatorMoved();
        return s.item.traMatrix;
    };
    if (placedAt(0.05f) == placedAt(-0.05f))
        state.SkipWithError("the drag did not place the item again");
    state.counters["faces"] = double(s.tooth.fn());
}
BENCHMARK(dragStep)->Unit(benchmark::kMillisecond);

} // namespace
