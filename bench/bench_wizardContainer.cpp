// Frames of a tool: a container filling a 1024 x 700 window (command column, Prev/Next/Cancel bar) with
// one step window drawing a mesh of 500,000 faces and its axis gizmo (and, as a baseline, the same tool
// with an empty step), each iteration one pass of the application's loop (update, draw, GUI, swap) drawn
// by Mesa (llvmpipe under Xvfb). The last run drags
// the command column's edge every frame (the column, the bar and the step laid out anew) to show what a
// resize adds to a frame. Needs a display; run under Xvfb.
#include "common/frame/applicationInterface.h"
#include "common/wizard/gAxis.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/gui/guiController.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/pathUtilities.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace RIR;

const int WIDTH = 1024, HEIGHT = 700;

class benchApplication : public applicationInterface
{
public:
    benchApplication() : applicationInterface("", L"Bench") { settings = &ownSettings; }
    ~benchApplication() override { settings = nullptr; }
    applicationSettingsInterface ownSettings;
};

// With withMesh: 500 x 500 cells of two triangles, 0.5 wide, about the origin.
class meshStep : public gwAppWindowInterface
{
public:
    meshStep(SYSTEM::winBase* parent, CAM::trackballNode* ball, bool withMesh)
        : gwAppWindowInterface(parent, ball, CAM_MODE_TRACKBALL), withMesh(withMesh)
    {
    }
    MESH::EDITING::editMeshNode mesh;
    bool withMesh;

protected:
    bool widgetsInit() override
    {
        if (!withMesh)
            return gwAppWindowInterface::widgetsInit();
        const unsigned side = 500;
        for (unsigned y = 0; y <= side; ++y)
            for (unsigned x = 0; x <= side; ++x)
                mesh.addVertex(0.5f * (float(x) / side - 0.5f), 0.5f * (float(y) / side - 0.5f),
                               0.05f * float((x * 7 + y * 3) % 11) / 11.0f);
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x)
            {
                const unsigned a = y * (side + 1) + x, b = a + 1, c = a + side + 2, d = a + side + 1;
                mesh.addTriFace(a, b, c);
                mesh.addTriFace(a, c, d);
            }
        mesh.checkState();
        mesh.setVertexColor(CORE::color(230, 180, 90, 255));
        mesh.connect(sceneController.getNode("cube"), false);
        return gwAppWindowInterface::widgetsInit();
    }
};

class oneStepTool : public gwWizardContainer
{
public:
    oneStepTool(SYSTEM::winBase* parent, bool withMesh)
        : gwWizardContainer(parent, "BENCH_", nullptr), withMesh(withMesh)
    {
    }
    meshStep* step = nullptr;
    bool withMesh;

protected:
    bool widgetsInit() override
    {
        step = new meshStep(static_cast<GUI::window*>(this), stepTrackball, withMesh);
        steps.push_back(step);
        if (!gwWizardContainer::widgetsInit())
            return false;
        showWizardPanel(true);
        setGuiLanguage();
        return true;
    }
};

void toolFrames(benchmark::State& state, bool withMesh, bool dragColumn)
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
    win.setRect2D(0, 0, WIDTH, HEIGHT);
    app.addWin(&win);
    for (int i = 0; i < 3; ++i)
        app.pass();
    auto* gui = dynamic_cast<GUI::guiController*>(win.getGuiController());
    win.getRenderingContext()->textureStorage->loadTextureResourceFromResourceFileZip("appimg.zip", "zip",
                                                                                      "res.zrc", false);
    benchApplication application;
    auto* made = new oneStepTool(&win, withMesh);
    made->appInterface = &application;
    made->setRect2D(0, 0, WIDTH, HEIGHT);
    auto* tool = gui ? static_cast<oneStepTool*>(gui->addWidget("TOOL", made)) : nullptr;
    if (!tool)
    {
        state.SkipWithError("the tool could not be built");
        return;
    }
    tool->show();
    tool->step->show();
    for (int i = 0; i < 3; ++i)
    {
        win.tick();
        app.pass();
    }
    float width = 256.0f;
    for (auto _ : state)
    {
        if (dragColumn)
        {
            width = width >= 400.0f ? 256.0f : width + 8.0f;
            tool->setCommandWidth(width);
        }
        win.tick();
        app.pass();
    }
    // The tool and its step stay shown; the mesh drawn; the dragged column at its width.
    if (!tool->visible.cV() || !tool->step->visible.cV() || (withMesh && !tool->step->mesh.wasDrawn()) ||
        (dragColumn && tool->getCommandWidth() != width))
        state.SkipWithError("the tool's frames did not show its step as asked");
    state.counters["faces"] = double(tool->step->mesh.fn());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    gui->erase("TOOL");
}

void BM_toolFrameStepWithoutMesh(benchmark::State& state)
{
    toolFrames(state, false, false);
}

void BM_toolFrameStepWithMeshAndGizmo(benchmark::State& state)
{
    toolFrames(state, true, false);
}

void BM_toolFrameWhileTheColumnIsDragged(benchmark::State& state)
{
    toolFrames(state, true, true);
}

BENCHMARK(BM_toolFrameStepWithoutMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_toolFrameStepWithMeshAndGizmo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_toolFrameWhileTheColumnIsDragged)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
