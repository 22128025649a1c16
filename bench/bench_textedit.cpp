// Keystroke-to-redraw latency of a text edit holding 10,000 characters in edit mode: one keystroke is
// queued, the GUI update applies it (the text measured through fixed-metric fonts of the recording
// renderer, no GL) and one drawing pass follows. Typing at the end, Backspace at the end (which lays
// the visible window out again from the start), an arrow step, and Home followed by End.
#include "engine/gui/guiController.h"
#include "engine/gui/textedit.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "tests/support/fixedGlyphRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace RIR;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct longEdit
{
    explicit longEdit(int length)
    {
        win.getRenderingContext()->width.setValue(800);
        win.getRenderingContext()->height.setValue(200);
        roveze_test::addFixedFont(*win.getRenderingContext()->fontStorage, render, "ID_FONT1");
        gui().init();
        edit = gui().addTextedit("EDIT");
        edit->setRect2D(10, 10, 400, 22);
        std::wstring text;
        for (int i = 0; i < length; ++i)
            text.push_back(wchar_t(L'a' + i % 26));
        edit->setCaption(text, false);
        queue(new inputEvent(EVENT_MOUSE_LEFT_DOWN, edit, nullptr, 500, 20, 0, 0, 0));
        frame();
    }
    GUI::guiController& gui() { return *static_cast<GUI::guiController*>(win.getGuiController()); }
    void queue(inputEvent* e) { win.getInputContext()->events.emplace_back(e->type, SYSTEM::sharedPointer<inputEvent>(e)); }
    void frame()
    {
        gui().update();
        gui().render();
        render.calls().clear();
        render.drawn.clear();
    }
    void key(int k)
    {
        queue(new inputEvent(EVENT_KEY_DOWN, edit, nullptr, k, 0));
        frame();
    }
    void character(wchar_t c)
    {
        queue(new inputEvent(EVENT_KEY_CHAR, edit, nullptr, 0, int(c)));
        frame();
    }

    roveze_test::fixedGlyphRenderer render;
    RENDERING::audioRenderer audio;
    SYSTEM::winMain win{&render, &audio, false, false, ""};
    GUI::textedit* edit = nullptr;
};

const int LENGTH = 10000;

// A character typed at the end, then removed with Backspace: two keystrokes per iteration.
void BM_TypeThenBackspaceAtTheEnd(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
    {
        e.character(L'x');
        e.key(8);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeThenBackspaceAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_TypeAtTheEnd(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
        e.character(L'x');
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMicrosecond);

// Left then Right inside the visible window: two keystrokes per iteration.
void BM_ArrowSteps(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
    {
        e.key(37);
        e.key(39);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ArrowSteps)->Unit(benchmark::kMicrosecond);

void BM_HomeThenEnd(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
    {
        e.key(36);
        e.key(35);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_HomeThenEnd)->Unit(benchmark::kMillisecond);

} // namespace
