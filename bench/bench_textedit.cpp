// Keystroke-to-redraw latency of a text edit holding 10,000 characters in edit mode: one keystroke is
// queued, the GUI update applies it (the text measured through fixed-metric fonts of the recording
// renderer, no GL) and one drawing pass follows. Typing at the end, Backspace at the end (which lays
// the visible window out again from the start), an arrow step, and Home followed by End. Each row looks at
// the text and the cursor after its keystrokes.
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

// The working text has length characters and the cursor stands after its last, shown at the window's end.
bool atTheEnd(const longEdit& e, std::size_t length)
{
    const std::wstring text = e.edit->getWorkingText();
    const std::wstring& shown = e.edit->getVisibleText();
    return text.size() == length && std::size_t(e.edit->getCursorPos()) == shown.size() && shown.size() <= length &&
           text.compare(length - shown.size(), shown.size(), shown) == 0;
}

// A character typed at the end, then removed with Backspace: two keystrokes per iteration.
void BM_TypeThenBackspaceAtTheEnd(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
    {
        e.character(L'x');
        e.key(8);
    }
    // Each x typed at the end and taken away again.
    if (!atTheEnd(e, std::size_t(LENGTH)))
        state.SkipWithError("the keystrokes did not type and remove their character at the end");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeThenBackspaceAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_TypeAtTheEnd(benchmark::State& state)
{
    longEdit e(LENGTH);
    for (auto _ : state)
        e.character(L'x');
    if (!atTheEnd(e, std::size_t(LENGTH) + state.iterations()) || e.edit->getWorkingText().back() != L'x')
        state.SkipWithError("the characters were not typed at the end");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMicrosecond);

// Left then Right inside the visible window: two keystrokes per iteration.
void BM_ArrowSteps(benchmark::State& state)
{
    longEdit e(LENGTH);
    const int start = e.edit->getCursorPos();
    e.key(37);
    const int left = e.edit->getCursorPos();
    e.key(39);
    for (auto _ : state)
    {
        e.key(37);
        e.key(39);
    }
    if (left != start - 1 || e.edit->getCursorPos() != start)
        state.SkipWithError("the arrows did not step the cursor");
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
    e.key(36);
    const std::wstring& shown = e.edit->getVisibleText();
    const bool home = e.edit->getCursorPos() == 0 && e.edit->getWorkingText().compare(0, shown.size(), shown) == 0;
    e.key(35);
    if (!home || !atTheEnd(e, std::size_t(LENGTH)))
        state.SkipWithError("Home and End did not take the cursor to the ends");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_HomeThenEnd)->Unit(benchmark::kMillisecond);

} // namespace
