// A recording renderer whose fonts have fixed metrics, for exact text layout: every glyph 10 pixels
// wide, every line 12 pixels high; faces named "Missing" cannot be cached. Each text drawn is listed
// as "<text>@<x>,<y>".
#pragma once

#include "engine/renderer/font.h"
#include "engine/renderer/fontStorage.h"
#include "tests/support/recordingRenderer.h"

#include <string>
#include <vector>

namespace roveze_test
{

struct fixedGlyphRenderer : recordingRenderer
{
    static const int GLYPH_WIDTH = 10;
    static const int LINE_HEIGHT = 12;

    bool createFont(RIR::GUI::font* f) override { return f && f->getFontName() != "Missing"; }
    bool cacheFont(RIR::GUI::font* f) override
    {
        f->cached = true;
        return true;
    }
    bool isCachedFont(const RIR::GUI::font* f) const override { return f && f->cached; }
    bool getFontBox(RIR::GUI::font* f, const RIR::GUI::font::text& t, int& w, int& h) override
    {
        if (!f->cached)
            return false;
        w = GLYPH_WIDTH * int(t.size());
        h = LINE_HEIGHT;
        return true;
    }
    int getFontMaxHeight(RIR::GUI::font* f) override { return f->cached ? LINE_HEIGHT : 0; }
    void renderText(RIR::GUI::font*, const RIR::GUI::font::text& t, int x, int y, int, int, int, int) const override
    {
        drawn.push_back(std::string(t.begin(), t.end()) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    mutable std::vector<std::string> drawn;
};

// A cached font of face "Fixed" (or face) under id in fonts.
inline RIR::GUI::font* addFixedFont(RIR::CORE::fontStorage& fonts, RIR::RENDERING::renderer& render,
                                    const std::string& id, const std::string& face = "Fixed")
{
    fonts.addEntry(id, RIR::SYSTEM::sharedPointer<RIR::CORE::fontServer>(
                           new RIR::CORE::fontServer(RIR::CORE::fontPointer(new RIR::GUI::font(&render)))));
    RIR::GUI::font* f = fonts.getFont(id).get();
    f->setFontName(face);
    f->cache();
    return f;
}

} // namespace roveze_test
