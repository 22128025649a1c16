// The time line on an arch of 14 box teeth with 5 stored layers and 28 brackets (the last two layers carry
// one bracket per tooth), in a real window under Xvfb beside the teeth-position step whose bracket editor it
// uses: the show job (stores loaded and cleaned, the gum editor prepared, reductions and items, the 28
// derived brackets without undercuts, the tree with its stage models), target below 5 s; and a frame of the
// window with both previews of a transition drawn, target below 16 ms, beside the same frame with a layer
// stage shown and the previews hidden; each frame also drawn as before (mipmap levels built at every bind)
// after checking that both ways give the same picture.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwTimeLine.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/setupDescriptor.h"
#include "bench/peakMemory.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/app/attachments/attachmentFixtures.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/setup/stagingFixture.h"
#include "tests/app/setup/timeLineFixture.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/framePixels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace
{

const unsigned TEETH = 14;
const unsigned LAYERS = 5;
const unsigned BRACKET_LAYERS = 2;

// A flat gum at spacing 0.5 under the whole arch.
void wideGum(RIR::MESH::EDITING::editMeshNode& gum)
{
    gum.clear();
    const unsigned columns = 2 * (4 * TEETH + 30) + 1, rows = 13;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
            gum.addVertex(0.5f * float(c) - 15.0f, 0.5f * float(r) - 3.0f, 0.0f);
    for (unsigned r = 0; r + 1 < rows; ++r)
        for (unsigned c = 0; c + 1 < columns; ++c)
        {
            const unsigned v = r * columns + c;
            gum.addTriFace(v, v + 1, v + columns + 1);
            gum.addTriFace(v, v + columns + 1, v + columns);
        }
}

struct showBench
{
    showBench()
    {
        orthoModelSet& set = *sheet.getOrthoModelSet(0);
        setupDescriptor& setup = set.setups[0];
        authoring.reset(new staging_test::boxArch(0, &setup.segmentation, 0));
        documents_test::segment(setup.segmentation, TEETH, 2, 2, 0.0f);
        setup.segmentation.toothIds.clear();
        for (unsigned p = 0; p < TEETH; ++p)
            authoring->addTooth(4.0f * float(p));
        staging_test::gumAroundBoxTeeth(setup.segmentation);
        wideGum(*setup.segmentation.gingiva.getModel(0));
        staging_test::gumStrip(*set.getMesh(0, false));
        set.getFlags().setFlag(modelSet::MODELS_LOADED);
        std::vector<std::string> files;
        virtualSetupDescriptor& w = authoring->working;
        for (unsigned n = 1; n <= LAYERS; ++n)
        {
            w.layers.emplace_back();
            vsLayerDescriptor& layer = w.layers.back();
            layer.caption = L"L" + std::to_wstring(n);
            for (unsigned p = 0; p < n && p < TEETH; ++p)
                layer.toothManipulatorState[p] =
                    authoring->placed(p, {{staging_test::toothStep::MOVE, 0, 0.2f * float(n - p)}});
            if (n + BRACKET_LAYERS > LAYERS)
                for (unsigned p = 0; p < TEETH; ++p)
                {
                    layer.brackets.emplace_back();
                    bracketDescriptor& b = layer.brackets.back();
                    b.fileName = "b.bm";
                    b.brand = "BrandA";
                    b.model = "ModelA";
                    b.index = p;
                    b.group = 0;
                    b.mesh = new RIR::MESH::EDITING::editMeshNode();
                    attachment_test::blockTemplate(*b.mesh, 2.0f, 1.0f, 1.5f);
                    b.placement.transform(RIR::MATH::matrix4<float>().setTranslate(4.0f * float(p), 2.0f, 0.0f));
                }
        }
        w.copyTo(setup.virtualSetup, files);

        f.app.openCase = &sheet;
        if (!f.opened)
            return;
        c = time_line_test::placeTimeLine(f, wizard);
        if (!c)
            return;
        time_line_test::chooseListEntry(wizard->bracketEditor.brandList, L"BrandA");
        time_line_test::chooseListEntry(wizard->bracketEditor.modelList, L"ModelA");
        f.shoot(c, gwWizardContainerTimeLine::TOOL_STATE);
        // The model's one template, which the editor's preparation rebuilds every bracket from (after the
        // frames, whose list events load the chosen model's folder).
        attachment_test::blockTemplate(wizard->bracketEditor.library.add("b.bm"), 2.0f, 1.0f, 1.5f);
    }
    ~showBench()
    {
        if (c)
            c->waitForWorker();
        sheet.setRender(nullptr);
    }
    // False, the benchmark told why, without a display or a time line.
    bool ready(benchmark::State& state)
    {
        const char* missing = !RIR::PLATFORM::isVideoAvailable() ? "no display" : !c ? "the time line cannot be made" : nullptr;
        if (missing)
            state.SkipWithError(missing);
        return !missing;
    }
    std::size_t derivedBrackets()
    {
        std::size_t made = 0;
        virtualSetupModifier* m = c->getTimeLine()->getModifier();
        for (std::uint64_t k = 0; m && k < m->getLayerCount(); ++k)
            for (const bracketDescriptor& b : m->getLayer(k)->derivedBrackets)
                made += b.mesh && b.mesh->vn() > 0 ? 1 : 0;
        return made;
    }

    orthoWorkSheet sheet;
    std::unique_ptr<staging_test::boxArch> authoring;
    roveze_test::toolFrame f;
    gwWizardContainerTeethPosition* wizard = nullptr;
    gwWizardContainerTimeLine* c = nullptr;
};

void BM_timeLineShowJob(benchmark::State& state)
{
    showBench b;
    if (!b.ready(state))
        return;
    for (auto _ : state)
    {
        b.c->show();
        b.c->waitForWorker();
    }
    if (b.derivedBrackets() != BRACKET_LAYERS * TEETH)
        state.SkipWithError("the derived brackets were not built");
    state.counters["derivedBrackets"] = double(b.derivedBrackets());
    state.counters["stages"] = double(b.c->getTimeLine()->timeLine.stages.size());
}
BENCHMARK(BM_timeLineShowJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same window with a layer stage selected (the previews hidden): what the previews add to a frame.
// asBefore draws with the mipmap levels built at every bind.
void timeLineFrame(benchmark::State& state, bool transition, bool asBefore = false)
{
    showBench b;
    if (!b.ready(state))
        return;
    gwTimeLine& w = *b.c->getTimeLine();
    RIR::GUI::treeview* view = w.tree.treeviews[0];
    view->deSelectAll();
    // The transition into layer 1, or layer 1 itself.
    view->setItemSelect(w.tree.rootItems[0]->getChildItemAtIndex(transition ? 1 : 2));
    b.f.draw(b.c);
    auto* gl = dynamic_cast<RIR::RENDERING::renderGL*>(b.f.main.getRenderingContext()->renderer);
    if (!w.getShownStage(0) || (transition && !w.getShownStage(1)) || !gl)
    {
        state.SkipWithError("no transition shown");
        return;
    }
    auto frame = [&]
    {
        b.f.main.tick();
        b.f.app.pass();
        return b.f.main.rgba(roveze_test::toolFrame::width, roveze_test::toolFrame::height);
    };
    // Until the widgets' timed colour changes have settled (at most five seconds).
    std::vector<std::uint8_t> last = frame();
    for (int i = 0; i < 500; ++i)
    {
        std::vector<std::uint8_t> next = frame();
        const bool settled = roveze_test::differingPixels(last, next) == 0;
        last.swap(next);
        if (settled)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    gl->mipmapsAtEveryBind = true;
    const std::vector<std::uint8_t> before = frame();
    gl->mipmapsAtEveryBind = false;
    const int differing = roveze_test::differingPixels(before, frame());
    state.counters["differingPixels"] = double(differing);
    if (differing != 0)
    {
        state.SkipWithError("the frame's picture changed");
        return;
    }
    gl->mipmapsAtEveryBind = asBefore;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        b.f.main.tick();
        b.f.app.pass();
    }
    state.counters["peak_MiB"] = std::max(0.0, roveze_bench::peakMiB() - start);
    // The frames keep the stage (and the transition's previews) shown.
    if (!w.getShownStage(0) || (transition && (w.getPreviewModel(0).fn() == 0 || w.getPreviewModel(1).fn() == 0)))
        state.SkipWithError("the frames lost the stage shown");
    state.counters["previewFaces"] = double(w.getPreviewModel(0).fn() + w.getPreviewModel(1).fn());
    state.counters["gumFaces"] = double(w.getModifier()->workMesh.fn());
    state.counters["stages"] = double(w.timeLine.stages.size());
}
void BM_timeLineFrameWithBothPreviews(benchmark::State& state)
{
    timeLineFrame(state, true);
}
void BM_timeLineFrameWithBothPreviewsAsBefore(benchmark::State& state)
{
    timeLineFrame(state, true, true);
}
void BM_timeLineFrameWithoutPreviews(benchmark::State& state)
{
    timeLineFrame(state, false);
}
BENCHMARK(BM_timeLineFrameWithBothPreviews)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_timeLineFrameWithBothPreviewsAsBefore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_timeLineFrameWithoutPreviews)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
