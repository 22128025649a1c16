// The ready-made tools' work: the cut-and-close job (cut, keep the largest piece, close, compact, write
// PLY) on the generator's two arches of 180,000 faces each as a scanner leaves them, at the plane the tool
// starts with, one sculpt stroke of 100 samples on a 500,000-face grid with its undo record, one
// face-selection rectangle on that grid and one polyline cut on a 180,000-face grid.
#include "bench/peakMemory.h"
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
#include "tests/common/cadengine/generatorScans.h"
#include "tests/engine/renderer/sceneWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The generator's real pair of 180,000 faces a scan, as the program imports it, both arches turned so that
// their crowns point to -y (the side the tool's plane keeps) and side by side, their lowest crown faces at
// one height; false when the generator or the reading failed.
bool generatedArches(editMeshNode (&arches)[2])
{
    const std::string folder = "bench-scans-tools";
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0 ||
        !roveze_test::writeGeneratedPair(folder, "--variant real --faces 180000 --seed 1"))
        return false;
    roveze_test::generatedScan scans[2];
    const char* names[2] = {"lower", "upper"};
    for (int i = 0; i < 2; ++i)
        if (!roveze_test::readGeneratedScan(folder, names[i], scans[i]))
            return false;
    for (int i = 0; i < 2; ++i)
    {
        // Occlusal +z (lower) or -z (upper) onto -y; the upper moved beside the lower, its crowns level.
        MATH::matrix4<float> turn = MATH::matrix4<float>::IDENTITY();
        turn(1, 1) = turn(2, 2) = 0.0f;
        turn(1, 2) = i == 0 ? 1.0f : -1.0f;
        turn(2, 1) = -turn(1, 2);
        if (i == 1)
        {
            turn(3, 0) = 100.0f;
            turn(3, 1) = scans[1].lowestCrown - scans[0].lowestCrown;
        }
        scans[i].mesh.transform(turn);
        arches[i].clone(&scans[i].mesh);
        arches[i].getEditMesh().computeBBox();
    }
    return true;
}

// A closed, consistently oriented solid of one piece's Euler characteristic, with faces other than the scan's.
bool closedSolid(editMeshNode& node, unsigned facesBefore)
{
    const MESH::editMesh& m = node.getEditMesh();
    return m.fn() != facesBefore && roveze_test::isClosedAndOriented(m) && roveze_test::eulerOfReferenced(m) == 2;
}

void BM_cutAndCloseJobTwoArches(benchmark::State& state)
{
    if (!PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    editMeshNode arches[2];
    if (!generatedArches(arches))
    {
        state.SkipWithError("the generator's scans could not be written or read");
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
    const std::string files[2] = {"/tmp/roveze_bench_arch0.ply", "/tmp/roveze_bench_arch1.ply"};
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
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
    }
    const unsigned faces = tool->getModel(0, 0)->fn() + tool->getModel(1, 0)->fn();
    bool closed = true;
    for (int i = 0; i < 2; ++i)
        closed = closedSolid(*tool->getModel(std::size_t(i), 0), arches[i].fn()) && closed;
    if (!closed)
        state.SkipWithError("the job did not cut and close both arches into solids");
    state.counters["faces in"] = double(arches[0].fn() + arches[1].fn());
    state.counters["faces out"] = double(faces);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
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
    unsigned moved = 0;
    for (unsigned v = 0; v < node.vn(); ++v)
        moved += node.vPos(v).z != 0.0f;
    if (moved == 0 || descriptor.stack.undoSize.cV() == 0)
        state.SkipWithError("the stroke moved nothing or recorded no undo");
    state.counters["moved"] = double(moved);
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
    std::size_t recorded = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        node.deselectAllFaces();
        state.ResumeTiming();
        selected = node.selectFacesWithRect(50.0f, 50.0f, 150.0f, 150.0f, false);
        MESH::EDITING::undoRedoRecordEditMeshFaceFlags record;
        record.getRecord().buildFromEditMesh(models);
        recorded = record.getNumBytes();
    }
    // The middle quarter of the view holds about a quarter of the grid.
    if (!(selected > node.fn() / 8 && selected < node.fn() / 2) || recorded == 0)
        state.SkipWithError("the rectangle did not select the middle of the grid into a record");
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
    if (tooth.fn() == 0 || rest.fn() == 0 || tooth.fn() + rest.fn() < grid.node.fn())
        state.SkipWithError("the outline did not cut the crown from the grid");
    state.counters["faces"] = double(grid.node.fn());
    state.counters["kept"] = double(rest.fn());
}
BENCHMARK(BM_polylineToolCut)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
