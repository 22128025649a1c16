// Frames of the 3-D windows in a real 640 x 480 engine window under the application's loop, drawn by
// Mesa (llvmpipe under Xvfb): a step window showing a mesh of 500,000 faces with its axis gizmo in the
// corner, and a six-view window of two such meshes (each mesh drawn six times per frame). Each
// iteration is one pass of the loop: update, draw, GUI and buffer swap.
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/gwView.h"
#include "engine/gui/guiController.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/pathUtilities.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/panelApplication.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace RIR;
using RIR::MESH::EDITING::editMeshNode;

const int WIDTH = 640, HEIGHT = 480;

// 500 x 500 cells of two triangles over a wavy patch of side 2 centred at (cx, 0, 0): 500,000 faces.
void wavyPatch(editMeshNode& n, float cx)
{
    const unsigned cells = 500;
    for (unsigned y = 0; y <= cells; ++y)
        for (unsigned x = 0; x <= cells; ++x)
        {
            const float u = -1.0f + 2.0f * float(x) / cells, v = -1.0f + 2.0f * float(y) / cells;
            n.addVertex(cx + u, v, 0.1f * std::sin(6 * u) * std::cos(6 * v));
        }
    for (unsigned y = 0; y < cells; ++y)
        for (unsigned x = 0; x < cells; ++x)
        {
            const unsigned a = y * (cells + 1) + x, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            n.addTriFace(a, b, c);
            n.addTriFace(a, c, d);
        }
}

// A step that draws one mesh under its camera.
class meshStep : public gwAppWindowInterface
{
public:
    explicit meshStep(SYSTEM::winBase* parent) : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL) {}
    editMeshNode mesh;

protected:
    void onLastMileRender() override { mesh.render(GUI::window::getRenderingContext()); }
};

// The engine window and its loop; run(state) passes once per iteration after the window was set up
// by the caller and drawn a few times (the meshes' buffers uploaded).
struct windowPasses
{
    windowPasses()
    {
        std::string folder;
        SYSTEM::getApplicationPath(folder);
        render.setGlyphRendererLibrary(folder + "../bin/fonts.so");
        win.setRect2D(0, 0, WIDTH, HEIGHT);
        app.addWin(&win);
        for (int i = 0; i < 3; ++i)
            app.pass();
    }
    GUI::guiController& gui() { return *dynamic_cast<GUI::guiController*>(win.getGuiController()); }
    void pass()
    {
        win.tick();
        app.pass();
    }
    void run(benchmark::State& state, const std::function<bool()>& drawn)
    {
        for (int i = 0; i < 3; ++i)
            pass();
        glFinish();
        if (!drawn())
        {
            state.SkipWithError("the meshes were not drawn");
            return;
        }
        for (auto _ : state)
        {
            pass();
            glFinish();
        }
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }

    roveze_test::passApplication app;
    RENDERING::renderGL render;
    // Outlives the windows, which listen to its settings.
    roveze_test::panelApplication application;
    roveze_test::sceneWindow win{&render};
};

void BM_stepWindowWithGizmo(benchmark::State& state)
{
    if (!PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    windowPasses w;
    auto* step = new meshStep(&w.win);
    step->appInterface = &w.application;
    step->setRect2D(0, 0, WIDTH, HEIGHT);
    if (w.gui().addWidget("STEP", step) != step || !step->axisGizmo)
    {
        state.SkipWithError("the step window cannot be made");
        return;
    }
    wavyPatch(step->mesh, 0);
    step->mesh.setRender(&w.render);
    step->show();
    w.run(state, [step] { return step->mesh.wasDrawn(); });
    state.counters["faces"] = double(step->mesh.fn());
}
BENCHMARK(BM_stepWindowWithGizmo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_sixViewsOfTwoMeshes(benchmark::State& state)
{
    if (!PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    windowPasses w;
    auto* six = new gw6View(&w.win, 30);
    six->appInterface = &w.application;
    six->setRect2D(0, 0, WIDTH, HEIGHT);
    if (w.gui().addWidget("SIX", six) != six)
    {
        state.SkipWithError("the six-view window cannot be made");
        return;
    }
    editMeshNode first, second;
    wavyPatch(first, -1.2f);
    wavyPatch(second, 1.2f);
    for (editMeshNode* m : {&first, &second})
    {
        m->setRender(&w.render);
        six->addModelFromMesh(m, &w.application, 0, 0, 0, true);
    }
    w.application.states.currentState.setValue(30ul);
    w.run(state, [&] { return first.wasDrawn() && second.wasDrawn(); });
    state.counters["faces"] = double(first.fn() + second.fn());
    six->clearModelsData();
}
BENCHMARK(BM_sixViewsOfTwoMeshes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
