#include "engine/gui/richtextbox.h"

#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"

#include <algorithm>
#include <limits>

namespace RIR
{
namespace GUI
{

namespace
{

float lineHeightOf(const richtextRun& run)
{
    const CORE::fontPointer f = run.getSharedResource();
    return f ? float(f->getFontMaxHeight()) : 0.0f;
}

} // namespace

// Line measures ---------------------------------------------------------------------------------------

float richtextLine::getHeight(const std::list<richtextRun>& runs)
{
    float h = 0.0f;
    for (const richtextRun& r : runs)
        h = std::max(h, lineHeightOf(r));
    return h;
}

float richtextLine::getWidth(const std::list<richtextRun>& runs)
{
    float w = 0.0f;
    for (const richtextRun& r : runs)
        w += float(r.getTextWidth());
    return w;
}

float richtextLine::getMaxWidth(const std::list<richtextRun>& runs)
{
    float w = 0.0f;
    for (const richtextRun& r : runs)
    {
        const CORE::fontPointer f = r.getSharedResource();
        int width = 0;
        if (f && !r.getCaption().empty() && f->getTextWidth(r.getCaption(), width))
            w += float(width);
    }
    return w;
}

float richtextLine::getMinYOffset(const std::list<richtextRun>& runs)
{
    float m = std::numeric_limits<float>::max();
    for (const richtextRun& r : runs)
        m = std::min(m, float(r.getTextOffsetY()));
    return m;
}

// Box --------------------------------------------------------------------------------------------------

richtextbox::richtextbox(SYSTEM::winBase* window) : widget(window)
{
    maxLines.V() = 256;
    widgetClass = WC_RICHTEXTBOX;
    setjustColor(WCC_CUSTOM_WIDGET);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    text.setCutTextType(font::TCT_END_WORDS);
    setTextHorizontalAlign(font::TAH_LEFT);
    setTextVerticalAlign(font::TAV_TOP);
    text.setAppendString(font::text());
    setIdFont("ID_FONT1", false);
    setCaption(std::wstring(L"richtextbox"), false);
    onCaptionChange();
    setRect2D(0.0f, 0.0f, 100.0f, 24.0f);
}

bool richtextbox::config()
{
    setCaptionAutosize(getCaption(), true);
    invalidate();
    return true;
}

void richtextbox::markLayout()
{
    layoutMarked = true;
    refreshWindow();
}

void richtextbox::onCaptionChange()
{
    markLayout();
    widget::onCaptionChange();
}

void richtextbox::sizePositionChanged()
{
    widget::sizePositionChanged();
    markLayout();
}

bool richtextbox::makeRun(const std::wstring& s, const CORE::color& colour, const std::string& fontName,
                          std::list<richtextRun>& into)
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    if (!ctx)
        return false;
    into.emplace_back(ctx->fontStorage.get());
    richtextRun& out = into.back();
    out.setCaption(font::toText(s));
    if (!out.connectToResourceStorage(fontName))
        return false;
    out.setCutTextType(font::TCT_END_WORDS);
    out.color = colour;
    return true;
}

bool richtextbox::append(const std::wstring& s, const CORE::color& colour, const std::string& fontName)
{
    std::list<richtextRun> run;
    if (s.empty() || !makeRun(s, colour, fontName, run))
        return false;
    if (lines.empty() || lines.back().breakLine)
        lines.emplace_back();
    lines.back().runs.splice(lines.back().runs.end(), run);
    markLayout();
    verifyLineNumber();
    return true;
}

bool richtextbox::appendLine(font::TEXT_ALIGNMENT_HORIZONTAL alignment)
{
    lines.emplace_back();
    lines.back().alignment = alignment;
    markLayout();
    verifyLineNumber();
    return true;
}

bool richtextbox::appendBreakLine(const std::string& fontName)
{
    std::list<richtextRun> run;
    if (!makeRun(std::wstring(), CORE::color(0, 0, 0, 255), fontName, run))
        return false;
    lines.emplace_back();
    lines.back().runs.splice(lines.back().runs.end(), run);
    lines.back().breakLine = true;
    markLayout();
    verifyLineNumber();
    return true;
}

void richtextbox::clearCaption()
{
    lines.clear();
    setCaption(std::wstring(), true);
    markLayout();
}

void richtextbox::setInterline(float gap)
{
    interline = gap;
    markLayout();
}

void richtextbox::getVirtualSize(float& width, float& height) const
{
    width = height = 0.0f;
    for (const richtextLine& l : lines)
    {
        width = std::max(width, l.getMaxWidth());
        height += l.getHeight() + interline;
    }
}

void richtextbox::verifyLineNumber()
{
    while (lines.size() > static_cast<unsigned>(maxLines.cV()))
        lines.pop_front();
}

void richtextbox::render(RENDERING::renderingContext* ctx)
{
    widget::render(ctx);
    if (layoutMarked)
        line2lineToRender();
    for (richtextRun& r : renderList)
        r.render(ctx);
}

void richtextbox::line2lineToRender()
{
    layoutMarked = false;
    renderList.clear();
    contentHeight = 0.0f;
    if (lines.empty())
        return;
    widget::getWidth(); // brings the text rectangle up to date
    rect = text.getTextRect();
    const int W = rect.z, H = rect.w, Y0 = rect.y;
    float y = float(H);
    for (richtextLine& line : lines)
    {
        std::list<richtextRun> row;
        float w = float(W);
        for (const richtextRun& run : line.runs)
        {
            font::text rest = run.getCaption();
            for (;;)
            {
                richtextRun copy(run);
                copy.setTextRect(0, Y0, int(w), H);
                copy.setHorizontalAlign(font::TAH_LEFT);
                copy.setVerticalAlign(font::TAV_TOP);
                copy.setAppendString(font::text());
                copy.setCaption(rest);
                copy.layOut();
                const font::text cut = copy.getCutCaption();
                if (cut.empty())
                {
                    w -= float(copy.getTextWidth());
                    row.push_back(copy);
                    break;
                }
                if (cut == rest)
                {
                    copy.setCaption(font::text());
                    copy.layOut();
                    row.push_back(copy);
                    break;
                }
                copy.setCaption(copy.getRenderCaption());
                copy.layOut();
                row.push_back(copy);
                computeSingleLine(y, line.alignment, row);
                row.clear();
                rest = cut;
                w = float(W);
            }
        }
        computeSingleLine(y, line.alignment, row);
    }
    // Each row took its height and the gap below it.
    if (!renderList.empty())
        contentHeight = float(H) - y - interline;
    if (layoutDelegate)
        layoutDelegate->invoke();
}

void richtextbox::computeSingleLine(float& y, font::TEXT_ALIGNMENT_HORIZONTAL alignment, std::list<richtextRun>& row)
{
    if (row.empty())
        return;
    const float m = richtextLine::getMinYOffset(row);
    const float free = float(rect.z) - richtextLine::getWidth(row);
    const float start = alignment == font::TAH_RIGHT ? free : alignment == font::TAH_CENTER ? free / 2.0f : 0.0f;
    float s = 0.0f;
    for (richtextRun& r : row)
    {
        const MATH::point4<int> at = r.getTextRect();
        const int width = r.getTextWidth();
        r.setTextRect(int(start) + int(s) + rect.x, at.y + int(m) - r.getTextOffsetY(), at.z, int(y));
        s += float(width);
    }
    y -= richtextLine::getHeight(row) + interline;
    attachToRender(row);
}

void richtextbox::attachToRender(std::list<richtextRun>& row)
{
    for (const richtextRun& r : row)
        renderList.push_back(r);
}

} // namespace GUI
} // namespace RIR
