#include "engine/renderer/font.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace GUI
{

font::font(RENDERING::renderer* render) : CORE::resourceBase(render) {}

font::~font()
{
    font::discard();
}

bool font::cache()
{
    return render && render->createFont(this) && render->cacheFont(this);
}

bool font::discard()
{
    if (!render)
        return false;
    if (glyphs)
        render->addFontToDiscardList(this);
    glyphs = nullptr;
    cached = false;
    return true;
}

namespace
{

const unsigned short blank = ' ';

// Cut types 2 and 3: the kept part of the caption moved to a word boundary. kept is the number of
// characters kept at the start (fromStart false) or at the end (fromStart true); without a blank the
// character cut stays.
std::size_t toWordBoundary(const font::text& caption, std::size_t kept, bool fromStart)
{
    const std::size_t n = caption.size();
    if (!fromStart)
    {
        if (kept < n && caption[kept] == blank)
            return kept;
        const std::size_t p = caption.rfind(blank, kept == 0 ? 0 : kept - 1);
        return p == font::text::npos || p >= kept ? kept : p;
    }
    const std::size_t start = n - kept;
    if (start > 0 && caption[start - 1] == blank)
        return kept;
    const std::size_t p = caption.find(blank, start);
    return p == font::text::npos ? kept : n - p - 1;
}

} // namespace

int font::textWidth(const text& caption)
{
    int width = 0, height = 0;
    if (!render || caption.empty() || !render->getFontBox(this, caption, width, height))
        return 0;
    return width;
}

font::text font::computeText(const text& caption, const MATH::point4<int>& rect,
                             TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical,
                             TEXT_CUT_TYPE cutType, const text& append, int& outWidth, int& offsetX, int& offsetY)
{
    text result;
    outWidth = 0;
    const int lineHeight = render && isCached() ? render->getFontMaxHeight(this) : 0;
    if (lineHeight > 0 && rect.w >= lineHeight && rect.z >= 1)
    {
        if (textWidth(caption) <= rect.z)
            result = caption;
        else
        {
            const bool fromStart = cutType == TCT_START || cutType == TCT_START_WORDS;
            const bool words = cutType == TCT_START_WORDS || cutType == TCT_END_WORDS;
            const std::size_t n = caption.size();
            auto withCut = [&](std::size_t kept) {
                return fromStart ? append + caption.substr(n - kept) : caption.substr(0, kept) + append;
            };
            // The most characters that fit with the append string, at least two: widths are sums of
            // advances, so they grow with the characters kept and a binary search finds it.
            std::size_t fits = 1, tooWide = n;
            while (tooWide - fits > 1)
            {
                const std::size_t kept = fits + (tooWide - fits) / 2;
                (textWidth(withCut(kept)) <= rect.z ? fits : tooWide) = kept;
            }
            if (fits >= 2)
                result = withCut(words ? toWordBoundary(caption, fits, fromStart) : fits);
        }
        outWidth = textWidth(result);
    }
    const int x = horizontal == TAH_LEFT     ? rect.x
                  : horizontal == TAH_CENTER ? rect.x + rect.z / 2 - outWidth / 2
                                             : rect.x + rect.z - outWidth;
    const int y = vertical == TAV_TOP      ? rect.y + rect.w - lineHeight
                  : vertical == TAV_CENTER ? rect.y + rect.w / 2 - lineHeight / 2
                                           : rect.y;
    offsetX = x - rect.x;
    offsetY = y - rect.y;
    return result;
}

void font::fastRenderText(const text& caption, int x, int y, int red, int green, int blue, int alpha)
{
    if (!render || (!isCached() && !cache()))
        return;
    render->renderText(this, caption, x, y, red, green, blue, alpha);
}

} // namespace GUI
} // namespace RIR
