// The ready-made tools' work: the cut-and-close job (cut, keep the largest piece, close, compact, write
// PLY) on two arches of 180,000 faces each, one sculpt stroke of 100 samples on a 500,000-face grid
// with its undo record, one face-selection rectangle on that grid and one polyline cut on a
// 180,000-face grid.
#include "common/cadengine/cadEngine.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwCutClose.h"
#include "engine/editing/modifiers/sculptModifier.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/renderGL.h"
#include "engine/system/pathUtilities.h"
#include "platform/sdlWindow.h"
#include "engine/meshnode/editMeshFaceFlagsRecord.h"
#include "tests/common/cadengine/bumpyArch.h"
#include "tests/common/tools/archMesh.h"
#include "tests/engine/renderer/sceneWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;

class benchApplication : public applicationInterface
{
public:
    benchApplication() : applicationInterface("", L"Bench")
    {
        settings = &ownSettings;
        stateManager = &ownStates;
    }
    ~benchApplication() override
    {
        settings = nullptr;
        stateManager = nullptr;
    }
    applicationSettingsInterface ownSettings;
    applicationStateManagerInterface ownStates;
};

void BM_cutAndCloseJobTwoArches(benchmark::State& state)
{
    if (!PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    roveze_test::passApplication app;
    RENDERING::renderGL render;
    std::string folder;
    SYSTEM::getApplicationPath(folder);
    render.setGlyphRendererLibrary(folder + "../bin/fonts.so");
    roveze_test::sceneWindow win(&render);
    win.setRect2D(0, 0, 1024, 700);
    app.addWin(&win);
    for (int i = 0; i < 3; ++i)
        app.pass();
    auto* gui = dynamic_cast<GUI::guiController*>(win.getGuiController());
    benchApplication application;
    auto* made = new gwWizardContainerCutClose(&win, nullptr);
    made->appInterface = &application;
    made->setRect2D(0, 0, 1024, 700);
    auto* tool = gui ? static_cast<gwWizardContainerCutClose*>(gui->addWidget("TOOL", made)) : nullptr;
    if (!tool)
    {
        state.SkipWithError("the tool could not be built");
        return;
    }
    editMeshNode arches[2];
    roveze_test::makeArch(arches[0], 1500, 60, 0.0f);
    roveze_test::makeArch(arches[1], 1500, 60, 40.0f);
    const std::string files[2] = {"/tmp/roveze_bench_arch0.ply", "/tmp/roveze_bench_arch1.ply"};
    unsigned faces = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        tool->onNew();
        for (int i = 0; i < 2; ++i)
        {
            tool->addModelFromMesh(&arches[i], &application, 0, 0, 0, false);
            tool->getModelData(std::size_t(i), 0)->fileName = files[i];
        }
        application.ownStates.currentState.setValue(gwWizardContainerCutClose::TOOL_STATE);
        tool->visible.cV();
        tool->waitForWorker();
        state.ResumeTiming();
        tool->getStep()->onNext(nullptr);
        tool->waitForWorker();
        faces = tool->getModel(0, 0)->fn() + tool->getModel(1, 0)->fn();
    }
    state.counters["faces in"] = double(arches[0].fn() + arches[1].fn());
    state.counters["faces out"] = double(faces);
    for (const std::string& f : files)
        std::remove(f.c_str());
    gui->erase("TOOL");
}
BENCHMARK(BM_cutAndCloseJobTwoArches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 500 x 500 cells of two triangles (500,000 faces), one unit wide, seen straight on through a 200 x 200
// viewport.
void makeViewedGrid(editMeshNode& node)
{
    using M4 = MATH::matrix4<float>;
    const unsigned side = 500;
    for (unsigned y = 0; y <= side; ++y)
        for (unsigned x = 0; x <= side; ++x)
            node.addVertex(float(x) - 250.0f, float(y) - 250.0f, 0.0f);
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
        {
            const unsigned a = y * (side + 1) + x;
            node.addTriFace(a, a + 1, a + side + 2);
            node.addTriFace(a, a + side + 2, a + side + 1);
        }
    node.computeNormals();
    node.computeFABBTree(40);
    node.getViewportState().set(0, 0, 200, 200, false, RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    node.getCameraState().initViewMatrix(M4().setTranslate(0.0f, 0.0f, 10.0f));
    node.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 100.0f);
}

// Each iteration is one stroke of 100 samples across the centre of the viewed grid, recorded for undo.
void BM_sculptStroke100Samples(benchmark::State& state)
{
    namespace MODIFIER = MESH::EDITING::MODIFIER;
    editMeshNode node;
    makeViewedGrid(node);
    MODIFIER::sculptDescriptor descriptor;
    descriptor.targets = {&node};
    descriptor.references = {nullptr};
    descriptor.mirrors = {nullptr};
    descriptor.directions = {nullptr};
    descriptor.lockedVertices = {nullptr};
    MODIFIER::sculptModifier brush;
    brush.setSculptDescriptor(&descriptor);
    brush.brushRadius = 2.0f;
    brush.brushStep = 0.001f;
    MATH::ray3<float> unused;
    for (auto _ : state)
    {
        brush.onMouseDragEnter(50, 100, unused);
        for (int i = 0; i < 100; ++i)
            brush.onMouseDrag(50 + i, 100, unused);
        brush.onMouseDragLeave(149, 100, unused);
    }
    state.counters["faces"] = double(node.fn());
    state.counters["undo records"] = double(descriptor.stack.undoSize.cV());
}
BENCHMARK(BM_sculptStroke100Samples)->Unit(benchmark::kMillisecond);

// The face selection tool's release of a rectangle over the middle quarter of the view, with the whole
// grid in view: the faces selected, then the face-flag record of the change.
void BM_faceSelectionRectangle(benchmark::State& state)
{
    using M4 = MATH::matrix4<float>;
    editMeshNode node;
    makeViewedGrid(node);
    node.getCameraState().initViewMatrix(M4().setTranslate(0.0f, 0.0f, 300.0f));
    node.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 1000.0f);
    std::vector<editMeshNode*> models{&node};
    unsigned selected = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        node.deselectAllFaces();
        state.ResumeTiming();
        selected = node.selectFacesWithRect(50.0f, 50.0f, 150.0f, 150.0f, false);
        MESH::EDITING::undoRedoRecordEditMeshFaceFlags record;
        record.getRecord().buildFromEditMesh(models);
        benchmark::DoNotOptimize(record.getNumBytes());
    }
    state.counters["faces"] = double(node.fn());
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_faceSelectionRectangle)->Unit(benchmark::kMillisecond);

// The polyline edit tool's cut on a 180,000-face grid with a crown: the whole mesh searched (no crop),
// one closed outline of 32 points, the seed inside it.
void BM_polylineToolCut(benchmark::State& state)
{
    roveze_test::bumpyArch grid{300, 300, 0.05f, {MATH::point3<float>(7.5f, 7.5f, 0.0f)}};
    MESH::EDITING::MODIFIER::polylineDescriptor outline = grid.outline(0, 1.0f, 32);
    editMeshNode tooth, rest;
    for (auto _ : state)
    {
        CADENGINE::cadEngine::teethDijkstraSegmentationParam param;
        param.mesh = &grid.node;
        param.restrictToPolylineSphere = false;
        param.polylines = {&outline};
        param.closedPolylines = {true};
        param.seedVertex = grid.vertexAt(150, 150);
        param.toothMesh = &tooth;
        param.archMesh = &rest;
        CADENGINE::cadEngine::teethDijkstraSegmentation(param);
    }
    state.counters["faces"] = double(grid.node.fn());
    state.counters["kept"] = double(rest.fn());
}
BENCHMARK(BM_polylineToolCut)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
