// A font resource: a TrueType face of the program's fonts folder at a point size, drawn through the
// renderer's glyph renderer. The renderer writes the glyph-renderer object and the cached flag.
#pragma once

#include "engine/core/color.h"
#include "engine/math/point2.h"
#include "engine/math/point4.h"
#include "engine/renderer/glyphRenderer.h"
#include "engine/renderer/sharedResource.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace GUI
{

class font : public CORE::resourceBase
{
public:
    using text = std::basic_string<unsigned short>;
    enum TEXT_ALIGNMENT_HORIZONTAL : std::int32_t
    {
        TAH_LEFT = 0,
        TAH_CENTER = 1,
        TAH_RIGHT = 2,
    };
    enum TEXT_ALIGNMENT_VERTICAL : std::int32_t
    {
        TAV_TOP = 0,
        TAV_CENTER = 1,
        TAV_BOTTOM = 2,
    };
    // Where a caption wider than its rectangle is cut: 0 characters from the start (the append string in
    // front), 1 characters from the end (append string at the end), 2 and 3 the same in whole words.
    enum TEXT_CUT_TYPE : std::int32_t
    {
        TCT_START = 0,
        TCT_END = 1,
        TCT_START_WORDS = 2,
        TCT_END_WORDS = 3,
    };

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

    // Wide text (one code point per element) as UTF-16.
    static text toText(const std::wstring& wide);
    // UTF-16 text as wide text: pairs become one code point, a lone half becomes U+FFFD.
    static std::wstring toWide(const text& utf16);

    // Sets face and size; a loaded glyph renderer keeps the old face until cached again. True.
    bool createFont(const std::string& name, int size);
    const std::string& getFontName() const { return fontName; }
    int getFontSize() const { return fontSize; }
    void setFontName(const std::string& name) { fontName = name; }
    void setFontSize(int size) { fontSize = size; }

    // Measures of a cached font (false or 0 otherwise): every line is as high as the tallest glyph.
    int getFontMaxHeight() const;
    bool getTextWidth(const text& caption, int& width) const;
    bool getTextHeight(const text& caption, int& height) const;
    bool getTextWidthHeight(const text& caption, int& width, int& height) const;
    // Cuts caption in place to fit maxWidth: characters dropped at the side cutType names with append at
    // the cut, at least two kept, else nothing; the word types then end the kept head after its last
    // blank (3) or begin the kept tail at its first blank (2). False, unchanged, for a maxWidth below 1
    // (unless the caption is empty) or a failed measure.
    bool computeWidth(text& caption, int maxWidth, TEXT_CUT_TYPE cutType, const text& append) const;

    // The caption as drawn in rect (x, y lower-left, width, height): whole when it fits, else cut at the
    // side cutType names with append put at the cut, keeping at least two of its characters; empty when
    // even two do not fit, when rect is lower than the line height or narrower than 1 pixel, and when
    // the font is not cached. textWidth is the width of the result; offsetX and offsetY place its left
    // edge and base line relative to rect's corner by the alignments.
    text computeText(const text& caption, const MATH::point4<int>& rect, TEXT_ALIGNMENT_HORIZONTAL horizontal,
                     TEXT_ALIGNMENT_VERTICAL vertical, TEXT_CUT_TYPE cutType, const text& append, int& textWidth,
                     int& offsetX, int& offsetY);
    // The caption cut to width; empty when height is lower than a line or the cut fails (x and y are
    // not used).
    text computeText(const text& caption, int x, int y, int width, int height, TEXT_CUT_TYPE cutType,
                     const text& append) const;
    // Cuts a copy to the rectangle (drawn whole when the cut fails), aligns and draws it; nothing when
    // the rectangle is lower than a line.
    void renderText(const text& caption, int x, int y, int width, int height, int red, int green, int blue,
                    int alpha, TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical,
                    TEXT_CUT_TYPE cutType, const text& append);
    void renderText(const text& caption, int x, int y, int width, int height, const CORE::color& c,
                    TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical, TEXT_CUT_TYPE cutType,
                    const text& append);
    // Draws text at window position x, y (base line, y from the bottom) in that colour; caches the font
    // first when needed and draws nothing when that fails.
    void fastRenderText(const text& caption, int x, int y, int red, int green, int blue, int alpha);
    void fastRenderText(const text& caption, int x, int y, const CORE::color& c);

    // Written by the renderer.
    THIRD_PARTY::FONTS::glyphRenderer* glyphs = nullptr;
    bool cached = false;

private:
    // Characters cut alone, without the word rule.
    bool _computeWidth(text& caption, int maxWidth, TEXT_CUT_TYPE cutType, const text& append) const;
    // Where text textWidth wide starts in rect by the alignments; a value outside them gives 0.
    static MATH::point2<int> textOrigin(const MATH::point4<int>& rect, TEXT_ALIGNMENT_HORIZONTAL horizontal,
                                        TEXT_ALIGNMENT_VERTICAL vertical, int textWidth, int lineHeight);

    std::string fontName = "Comic Sans MS";
    int fontSize = 12;
};

} // namespace GUI
} // namespace RIR
