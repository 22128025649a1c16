// A font resource: a TrueType face of the program's fonts folder at a point size, drawn through the
// renderer's glyph renderer. The renderer writes the glyph-renderer object and the cached flag.
#pragma once

#include "engine/renderer/glyphRenderer.h"
#include "engine/renderer/sharedResource.h"

#include <string>

namespace RIR
{
namespace GUI
{

class font : public CORE::resourceBase
{
public:
    // Face "Comic Sans MS", size 12, not cached.
    explicit font(RENDERING::renderer* render);
    // Queues the glyph renderer for release.
    ~font() override;
    font(const font&) = delete;
    font& operator=(const font&) = delete;

    // The renderer's createFont, then its cacheFont.
    bool cache() override;
    bool isCached() const override { return cached; }
    // Queues the glyph-renderer object on the renderer's font discard list; false without a renderer.
    bool discard() override;
    bool clear() override { return discard(); }

    const std::string& getFontName() const { return fontName; }
    int getFontSize() const { return fontSize; }
    void setFontName(const std::string& name) { fontName = name; }
    void setFontSize(int size) { fontSize = size; }

    // Written by the renderer.
    THIRD_PARTY::FONTS::glyphRenderer* glyphs = nullptr;
    bool cached = false;

private:
    std::string fontName = "Comic Sans MS";
    int fontSize = 12;
};

} // namespace GUI
} // namespace RIR
