// The main window's frame time with every tool panel built and the plane panel shown (update and GUI
// drawing of a real window under Xvfb, one frame per iteration), and the value box's text-to-value
// round trip.
#include "common/wizard/gSetValue.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "engine/gui/guiController.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"
#include "platform/sdlWindow.h"
#include "tests/support/hostMainWindow.h"

#include <benchmark/benchmark.h>

namespace
{

const unsigned long planeState = 1000;

// One more frame, captured this time: whether the window finished and showed it.
bool drawsAFrame(roveze_test::hostMainWindow& main, roveze_test::frameApplication& app)
{
    main.capture = true;
    main.captured = false;
    main.tick();
    app.pass();
    main.capture = false;
    return main.captured;
}

void mainWindowFrames(benchmark::State& state, bool withPanels)
{
    if (!RIR::PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main(&app, {90, 110, 130});
    main.capture = false;
    // The glyph renderer of the test programs' folder, which the benchmarks' folder lacks.
    std::string folder;
    RIR::SYSTEM::getApplicationPath(folder);
    if (auto* gl = dynamic_cast<RIR::RENDERING::renderGL*>(main.getRenderingContext()->renderer))
        gl->setGlyphRendererLibrary(folder + "../bin/fonts.so");
    app.main = &main;
    main.openIn(app, 1280, 800);
    auto* gui = static_cast<RIR::GUI::guiController*>(main.getGuiController());
    main.toolboxColorRamp->application = &app;
    if (!main.built)
    {
        state.SkipWithError("the main window could not be built");
        return;
    }
    if (!withPanels)
    {
        for (auto _ : state)
        {
            main.tick();
            app.pass();
        }
        if (!drawsAFrame(main, app))
            state.SkipWithError("the main window drew no frame");
        return;
    }
    const bool panels = main.toolboxHelp->widgetInit(gui, &app) &&
                        main.toolboxTeeth->widgetInit(gui, &app, nullptr) &&
                        main.toolboxWorkflow->widgetInit(gui, &app) && main.toolboxColorRamp->init() &&
                        main.toolboxPlane->widgetInit(gui, &app);
    if (!panels)
    {
        state.SkipWithError("a panel could not be built");
        return;
    }
    main.toolboxPlane->addVisibleState(planeState, gui, main.getRenderingContext(), "no-such-folder/");
    app.states.currentState.setValue(planeState);
    main.tick();
    app.pass();
    if (!main.toolboxPlane->toolbox->isVisible())
    {
        state.SkipWithError("the plane panel is not shown");
        return;
    }
    for (auto _ : state)
    {
        main.tick();
        app.pass();
    }
    if (!main.toolboxPlane->toolbox->isVisible() || !drawsAFrame(main, app))
        state.SkipWithError("the frames lost the plane panel or drew none");
}

void BM_mainWindowFrameWithPanels(benchmark::State& state)
{
    mainWindowFrames(state, true);
}

// The same window with only its own GUI, for comparison.
void BM_mainWindowFrameBare(benchmark::State& state)
{
    mainWindowFrames(state, false);
}

void BM_valueBoxTextToValue(benchmark::State& state)
{
    roveze_test::panelHost host;
    gSetValue box;
    if (!box.widgetInit("V_", &host.gui(), &host.app))
    {
        state.SkipWithError("the value box could not be built");
        return;
    }
    box.enabled.setValue(true);
    box.valueMin.setValue(0);
    box.valueMax.setValue(1000);
    const std::wstring typed[] = {L"123.4567", L"42", L"999.5"};
    std::size_t k = 0;
    for (auto _ : state)
    {
        box.textedit->setCaption(typed[k++ % 3], true);
        benchmark::DoNotOptimize(box.getValue());
    }
    box.textedit->setCaption(L"999.5", true);
    if (box.getValue() != 999.5f)
        state.SkipWithError("the typed text did not give its value");
}

} // namespace

BENCHMARK(BM_mainWindowFrameWithPanels)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mainWindowFrameBare)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_valueBoxTextToValue)->Unit(benchmark::kMicrosecond);
