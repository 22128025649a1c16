// Loading a GUI descriptor of 1,000 widgets (the program has none of its own yet): ten top-level
// widgets, each holding 33 buttons, 33 check boxes and 33 radio buttons with position, size and
// attributes (every button, check box and radio button also makes its two private parts), read from a
// string and from a file; and writing the loaded desktop back. Headless, through the recording renderer.
#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using namespace RIR;

namespace
{

std::string widgetElement(int cls, const std::string& id, int x, int y, const std::string& extra, const std::string& inner)
{
    std::ostringstream s;
    s << "<WIDGET WIDGET_CLASS=\"" << cls << "\" WIDGET_ID=\"" << id << "\" WIDGET_ENABLED=\"1\" WIDGET_VISIBLE=\"1\""
      << extra << ">"
      << "<WIDGET_POSITION X=\"" << x << ".000000\" Y=\"" << y << ".000000\" Z=\"0.000000\"/>"
      << "<WIDGET_SIZE X=\"90.000000\" Y=\"22.000000\" Z=\"1.000000\"/>" << inner << "</WIDGET>\n";
    return s.str();
}

const std::string& descriptorOf1000()
{
    static const std::string text = [] {
        std::string body;
        for (int group = 0; group < 10; ++group)
        {
            std::string inner;
            for (int i = 0; i < 99; ++i)
            {
                const int cls = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 7;
                const std::string extra = cls == 0 ? " BUTTON_CHECKABLE=\"1\" BUTTON_STYLE=\"4\" ICON_TEXTURE=\"GUI_NULL_ICON\"" : "";
                inner += widgetElement(cls, "G" + std::to_string(group) + "_W" + std::to_string(i), (i % 9) * 100,
                                       (i / 9) * 25, extra, "");
            }
            body += widgetElement(14, "GROUP" + std::to_string(group), group * 10, 0, "", inner);
        }
        return "<!-- benchmark -->\n<!--RIR - gui descriptor-->\n<?xml version=\"1.0\" ?>\n<RIR_GUI_PROJECT>\n" + body +
               "</RIR_GUI_PROJECT>\n";
    }();
    return text;
}

struct window
{
    window()
    {
        win.getRenderingContext()->width.setValue(1000);
        win.getRenderingContext()->height.setValue(1000);
        gui().init();
    }
    GUI::guiController& gui() { return *static_cast<GUI::guiController*>(win.getGuiController()); }
    roveze_test::recordingRenderer render;
    RENDERING::audioRenderer audio;
    SYSTEM::winMain win{&render, &audio, false, false, ""};
};

std::string tempPath(const char* name)
{
    return std::string(P_tmpdir) + "/roveze_bench_" + name + ".zui";
}

void loadDescriptor(benchmark::State& state, bool fromFile)
{
    const std::string path = tempPath("load");
    if (fromFile)
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f || std::fputs(descriptorOf1000().c_str(), f) < 0)
            state.SkipWithError("cannot write the descriptor file");
        if (f)
            std::fclose(f);
    }
    int widgets = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto w = std::make_unique<window>();
        state.ResumeTiming();
        const bool loaded = fromFile ? w->gui().openFromFile(path, nullptr, "B_", true)
                                     : w->gui().openFromString(descriptorOf1000(), nullptr, "B_", true);
        state.PauseTiming();
        if (!loaded)
            state.SkipWithError("load failed");
        widgets = w->gui().getWidgetsCount();
        w.reset();
        state.ResumeTiming();
    }
    // Each group, button, check box and radio button, with their private parts.
    if (widgets < 1000)
        state.SkipWithError("the descriptor's widgets were not all made");
    state.counters["registered"] = widgets;
    if (fromFile)
        std::remove(path.c_str());
}

void BM_loadDescriptor1000FromString(benchmark::State& state)
{
    loadDescriptor(state, false);
}
BENCHMARK(BM_loadDescriptor1000FromString)->Unit(benchmark::kMillisecond);

void BM_loadDescriptor1000FromFile(benchmark::State& state)
{
    loadDescriptor(state, true);
}
BENCHMARK(BM_loadDescriptor1000FromFile)->Unit(benchmark::kMillisecond);

void BM_saveDesktopOf1000(benchmark::State& state)
{
    window w;
    if (!w.gui().openFromString(descriptorOf1000(), nullptr, "", true))
        state.SkipWithError("load failed");
    const std::string path = tempPath("save");
    for (auto _ : state)
        if (!w.gui().saveToFile(path))
            state.SkipWithError("save failed");
    std::ifstream saved(path);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    std::size_t written = 0;
    for (std::size_t at = text.find("<WIDGET "); at != std::string::npos; at = text.find("<WIDGET ", at + 1))
        ++written;
    if (written < 1000)
        state.SkipWithError("the saved descriptor lacks widgets");
    state.counters["written"] = double(written);
    std::remove(path.c_str());
}
BENCHMARK(BM_saveDesktopOf1000)->Unit(benchmark::kMillisecond);

} // namespace
