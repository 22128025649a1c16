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

font::text font::toText(const std::wstring& wide)
{
    text out;
    for (wchar_t c : wide)
    {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF)
        {
            out.push_back(static_cast<unsigned short>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            out.push_back(static_cast<unsigned short>(code <= 0xFFFF ? code : 0xFFFD));
    }
    return out;
}

std::wstring font::toWide(const text& utf16)
{
    std::wstring out;
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const std::uint32_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u)));
            ++i;
        }
        else
            out.push_back(static_cast<wchar_t>(high || low ? 0xFFFD : unit));
    }
    return out;
}

bool font::createFont(const std::string& name, int size)
{
    fontName = name;
    fontSize = size;
    return true;
}

int font::getFontMaxHeight() const
{
    return render && isCached() ? render->getFontMaxHeight(const_cast<font*>(this)) : 0;
}

bool font::getTextWidth(const text& caption, int& width) const
{
    int height = 0;
    return getTextWidthHeight(caption, width, height);
}

bool font::getTextHeight(const text& caption, int& height) const
{
    int width = 0;
    return getTextWidthHeight(caption, width, height);
}

bool font::getTextWidthHeight(const text& caption, int& width, int& height) const
{
    int boxHeight = 0;
    if (!render || !isCached() || !render->getFontBox(const_cast<font*>(this), caption, width, boxHeight))
        return false;
    height = getFontMaxHeight();
    return true;
}

bool font::_computeWidth(text& caption, int maxWidth, TEXT_CUT_TYPE cutType, const text& append) const
{
    if (caption.empty())
        return true;
    int width = 0;
    if (maxWidth < 1 || !getTextWidth(caption, width))
        return false;
    if (width <= maxWidth)
        return true;
    const bool fromEnd = cutType == TCT_END || cutType == TCT_END_WORDS;
    const std::size_t n = caption.size();
    auto withCut = [&](std::size_t kept) {
        return fromEnd ? caption.substr(0, kept) + append : append + caption.substr(n - kept);
    };
    // The most characters that fit with the append string, between n - 1 and 2: widths are sums of
    // advances, so they grow with the characters kept and halving finds what dropping one at a time would.
    std::size_t fits = 1, tooWide = n;
    while (tooWide - fits > 1)
    {
        const std::size_t kept = fits + (tooWide - fits) / 2;
        if (!getTextWidth(withCut(kept), width))
            return false;
        (width <= maxWidth ? fits : tooWide) = kept;
    }
    caption = fits >= 2 ? withCut(fits) : text();
    return true;
}

bool font::computeWidth(text& caption, int maxWidth, TEXT_CUT_TYPE cutType, const text& append) const
{
    const unsigned short blank = ' ';
    text cut = caption;
    if (!_computeWidth(cut, maxWidth, cutType, append))
        return false;
    if (cut == caption || cut.empty())
    {
        caption = cut;
        return true;
    }
    if (cutType == TCT_END_WORDS)
    {
        const text head = cut.substr(0, cut.size() - append.size());
        const std::size_t lastBlank = head.rfind(blank);
        if (caption[head.size()] == blank || lastBlank == text::npos)
            caption = head + append;
        else
            caption = head.substr(0, lastBlank + 1) + append;
    }
    else if (cutType == TCT_START_WORDS)
    {
        const text tail = cut.substr(append.size());
        const std::size_t firstBlank = tail.find(blank);
        caption = append + (firstBlank == text::npos ? tail : tail.substr(firstBlank));
    }
    else
        caption = cut;
    return true;
}

MATH::point2<int> font::textOrigin(const MATH::point4<int>& rect, TEXT_ALIGNMENT_HORIZONTAL horizontal,
                                   TEXT_ALIGNMENT_VERTICAL vertical, int textWidth, int lineHeight)
{
    MATH::point2<int> at(0, 0);
    if (horizontal == TAH_LEFT)
        at.x = rect.x;
    else if (horizontal == TAH_CENTER)
        at.x = rect.x + rect.z / 2 - textWidth / 2;
    else if (horizontal == TAH_RIGHT)
        at.x = rect.x + rect.z - textWidth;
    if (vertical == TAV_TOP)
        at.y = rect.y + rect.w - lineHeight;
    else if (vertical == TAV_CENTER)
        at.y = rect.y + rect.w / 2 - lineHeight / 2;
    else if (vertical == TAV_BOTTOM)
        at.y = rect.y;
    return at;
}

font::text font::computeText(const text& caption, const MATH::point4<int>& rect,
                             TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical,
                             TEXT_CUT_TYPE cutType, const text& append, int& outWidth, int& offsetX, int& offsetY)
{
    text result;
    outWidth = 0;
    const int lineHeight = getFontMaxHeight();
    if (lineHeight > 0 && !caption.empty() && rect.w >= lineHeight)
    {
        result = caption;
        if (!computeWidth(result, rect.z, cutType, append) || !getTextWidth(result, outWidth))
        {
            result.clear();
            outWidth = 0;
        }
    }
    const MATH::point2<int> at = textOrigin(rect, horizontal, vertical, outWidth, lineHeight);
    offsetX = at.x - rect.x;
    offsetY = at.y - rect.y;
    return result;
}

font::text font::computeText(const text& caption, int, int, int width, int height, TEXT_CUT_TYPE cutType,
                             const text& append) const
{
    text result = caption;
    if (height < getFontMaxHeight() || !computeWidth(result, width, cutType, append))
        return text();
    return result;
}

void font::renderText(const text& caption, int x, int y, int width, int height, int red, int green, int blue,
                      int alpha, TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical,
                      TEXT_CUT_TYPE cutType, const text& append)
{
    if (!render || (!isCached() && !cache()))
        return;
    const int lineHeight = getFontMaxHeight();
    if (height < lineHeight)
        return;
    text shown = caption;
    computeWidth(shown, width, cutType, append);
    int shownWidth = 0;
    getTextWidth(shown, shownWidth);
    const MATH::point2<int> at =
        textOrigin(MATH::point4<int>(x, y, width, height), horizontal, vertical, shownWidth, lineHeight);
    if (!shown.empty())
        render->renderText(this, shown, at.x, at.y, red, green, blue, alpha);
}

void font::renderText(const text& caption, int x, int y, int width, int height, const CORE::color& c,
                      TEXT_ALIGNMENT_HORIZONTAL horizontal, TEXT_ALIGNMENT_VERTICAL vertical, TEXT_CUT_TYPE cutType,
                      const text& append)
{
    renderText(caption, x, y, width, height, c.r, c.g, c.b, c.a, horizontal, vertical, cutType, append);
}

void font::fastRenderText(const text& caption, int x, int y, const CORE::color& c)
{
    fastRenderText(caption, x, y, c.r, c.g, c.b, c.a);
}

void font::fastRenderText(const text& caption, int x, int y, int red, int green, int blue, int alpha)
{
    if (!render || caption.empty() || (!isCached() && !cache()))
        return;
    render->renderText(this, caption, x, y, red, green, blue, alpha);
}

} // namespace GUI
} // namespace RIR
