#include "engine/gui/layout.h"

#include "engine/gui/button.h"

#include "engine/gui/widget.h"
#include "engine/io/xmlNode.h"

#include <tuple>

namespace RIR
{
namespace GUI
{

layout::layout()
{
    locked.V() = false;
}

layout::layout(widget* owner) : ownerWidget(owner)
{
    locked.V() = false;
    locked.touch();
}

float layout::bounded(float v, float low, float high)
{
    if (low > v)
        v = low;
    return v > high ? high : v;
}

float layout::perc2Pixel(bool percent, float value, float reference)
{
    return percent ? reference / 100.0f * value : value;
}

layout::innerArea layout::parentInnerArea() const
{
    const MATH::point3<float> parentSize = ownerWidget->getParentSize();
    const widget* parent = ownerWidget->getParent();
    const MATH::point4<float> m = parent ? parent->getMargin() : MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    return {parentSize.x - (m.x + m.y), parentSize.y - (m.z + m.w), m.x, m.w};
}

void layout::update()
{
    if (!ownerWidget || locked.cV())
        return;
    if (widthSizeLayout != WSL_FIXED || heightSizeLayout != HSL_FIXED)
        updateSizeLayout();
    if (horizontalAlignment != HA_FREE || verticalAlignment != VA_FREE)
        updatePositionLayout();
}

void layout::updatePositionLayout()
{
    if (!ownerWidget || locked.cV())
        return;
    const innerArea inner = parentInnerArea();
    MATH::point3<float>& at = ownerWidget->position;
    float w = ownerWidget->size.x;
    const float h = ownerWidget->size.y;
    // A checked checkable button is placed with the width it reports.
    if (ownerWidget->getClass() == WC_BUTTON)
        w += static_cast<const button*>(ownerWidget)->getCheckedExtraWidth();
    const float dx = perc2Pixel(horizontalPercent, horizontalOffset, inner.width);
    const float dy = perc2Pixel(verticalPercent, verticalOffset, inner.height);
    switch (horizontalAlignment)
    {
    case HA_LEFT:
        at.x = inner.left + dx;
        break;
    case HA_RIGHT:
        at.x = inner.width + inner.left - w + dx;
        break;
    case HA_CENTER:
        at.x = inner.width * 0.5f + inner.left - w * 0.5f + dx;
        break;
    case HA_FREE:
        break;
    }
    switch (verticalAlignment)
    {
    case VA_TOP:
        at.y = inner.height + inner.bottom - h + dy;
        break;
    case VA_BOTTOM:
        at.y = inner.bottom + dy;
        break;
    case VA_CENTER:
        at.y = inner.height * 0.5f + inner.bottom - h * 0.5f + dy;
        break;
    case VA_FREE:
        break;
    }
}

void layout::updateSizeLayout()
{
    if (!ownerWidget || locked.cV())
        return;
    const innerArea inner = parentInnerArea();
    MATH::point3<float>& size = ownerWidget->size;
    if (!ownerWidget->hasFlag(WFLAGS_FIXED_WIDTH))
    {
        const float o = perc2Pixel(widthPercent, widthOffset, inner.width);
        if (widthSizeLayout == WSL_FILL)
            size.x = inner.width + o;
        else if (widthSizeLayout == WSL_HALF)
            size.x = inner.width * 0.5f + o;
    }
    if (!ownerWidget->hasFlag(WFLAGS_FIXED_HEIGHT))
    {
        const float o = perc2Pixel(heightPercent, heightOffset, inner.height);
        if (heightSizeLayout == HSL_FILL)
            size.y = inner.height + o;
        else if (heightSizeLayout == HSL_HALF)
            size.y = inner.height * 0.5f + o;
    }
    size.x = bounded(size.x, ownerWidget->minSize.x, ownerWidget->maxSize.x);
    size.y = bounded(size.y, ownerWidget->minSize.y, ownerWidget->maxSize.y);
}

void layout::setHorizontalAlignment(HORIZONTAL_ALIGNMENT mode, float offset, bool percent)
{
    if (horizontalAlignment == HA_FREE)
        rememberedPosition.x = ownerWidget->position.x;
    else if (mode == HA_FREE)
        ownerWidget->position.x = rememberedPosition.x;
    horizontalOffset = offset;
    horizontalAlignment = mode;
    horizontalPercent = percent;
    update();
    ownerWidget->sizePositionChanged();
}

void layout::setVerticalAlignment(VERTICAL_ALIGNMENT mode, float offset, bool percent)
{
    if (verticalAlignment == VA_FREE)
        rememberedPosition.y = ownerWidget->position.y;
    else if (mode == VA_FREE)
        ownerWidget->position.y = rememberedPosition.y;
    verticalOffset = offset;
    verticalAlignment = mode;
    verticalPercent = percent;
    update();
    ownerWidget->sizePositionChanged();
}

void layout::setWidthSizeLayout(WIDTH_SIZE_LAYOUT mode, float offset, bool percent)
{
    if (widthSizeLayout == WSL_FIXED)
        rememberedSize.x = ownerWidget->size.x;
    else if (mode == WSL_FIXED)
        ownerWidget->setWidth(rememberedSize.x);
    widthOffset = offset;
    widthSizeLayout = mode;
    widthPercent = percent;
    update();
    ownerWidget->sizePositionChanged();
}

void layout::place(HORIZONTAL_ALIGNMENT h, float hOffset, VERTICAL_ALIGNMENT v, float vOffset)
{
    setHorizontalAlignment(h, hOffset, false);
    setVerticalAlignment(v, vOffset, false);
}

void layout::sizeBy(WIDTH_SIZE_LAYOUT w, float wOffset, HEIGHT_SIZE_LAYOUT h, float hOffset)
{
    setWidthSizeLayout(w, wOffset, false);
    setHeightSizeLayout(h, hOffset, false);
}

void layout::setHeightSizeLayout(HEIGHT_SIZE_LAYOUT mode, float offset, bool percent)
{
    if (heightSizeLayout == HSL_FIXED)
        rememberedSize.y = ownerWidget->size.y;
    else if (mode == HSL_FIXED)
        ownerWidget->setHeight(rememberedSize.y);
    heightOffset = offset;
    heightSizeLayout = mode;
    heightPercent = percent;
    update();
    ownerWidget->sizePositionChanged();
}

void layout::getHorizontalAlignment(HORIZONTAL_ALIGNMENT& mode, float& offset, bool& percent) const
{
    mode = horizontalAlignment;
    offset = horizontalOffset;
    percent = horizontalPercent;
}

void layout::getVerticalAlignment(VERTICAL_ALIGNMENT& mode, float& offset, bool& percent) const
{
    mode = verticalAlignment;
    offset = verticalOffset;
    percent = verticalPercent;
}

void layout::getWidthSizeLayout(WIDTH_SIZE_LAYOUT& mode, float& offset, bool& percent) const
{
    mode = widthSizeLayout;
    offset = widthOffset;
    percent = widthPercent;
}

void layout::getHeightSizeLayout(HEIGHT_SIZE_LAYOUT& mode, float& offset, bool& percent) const
{
    mode = heightSizeLayout;
    offset = heightOffset;
    percent = heightPercent;
}

namespace
{

template <class Mode> void readTriple(const IO::XML::xmlElement& e, const layout::xmlTriple<Mode>& t)
{
    int v = 0;
    if (e.queryIntValue(t.modeName, v))
        *t.mode = static_cast<Mode>(v);
    if (e.queryIntValue(t.offsetName, v))
        *t.offset = static_cast<float>(v);
    if (e.queryIntValue(t.percentName, v))
        *t.percent = v != 0;
}

template <class Mode> void writeTriple(IO::XML::xmlElement& e, const layout::xmlTriple<Mode>& t)
{
    e.setAttribute(t.modeName, static_cast<int>(*t.mode));
    e.setAttribute(t.offsetName, static_cast<int>(*t.offset));
    e.setAttribute(t.percentName, *t.percent ? 1 : 0);
}

} // namespace

// The four triples of the XML form, in attribute order.
auto layout::xmlTriples() const
    -> std::tuple<xmlTriple<HORIZONTAL_ALIGNMENT>, xmlTriple<VERTICAL_ALIGNMENT>, xmlTriple<WIDTH_SIZE_LAYOUT>,
                  xmlTriple<HEIGHT_SIZE_LAYOUT>>
{
    layout* self = const_cast<layout*>(this);
    return {{"HORIZONTAL", "HORIZONTAL_OFFSET", "HORIZONTAL_PERC", &self->horizontalAlignment,
             &self->horizontalOffset, &self->horizontalPercent},
            {"VERTICAL", "VERTICAL_OFFSET", "VERTICAL_PERC", &self->verticalAlignment, &self->verticalOffset,
             &self->verticalPercent},
            {"WIDTH", "WIDTH_OFFSET", "WIDTH_PERC", &self->widthSizeLayout, &self->widthOffset, &self->widthPercent},
            {"HEIGHT", "HEIGHT_OFFSET", "HEIGHT_PERC", &self->heightSizeLayout, &self->heightOffset,
             &self->heightPercent}};
}

bool layout::openFromXML(const IO::XML::xmlElement& element)
{
    std::apply([&element](const auto&... t) { (readTriple(element, t), ...); }, xmlTriples());
    return true;
}

bool layout::saveToXML(IO::XML::xmlNode* parent) const
{
    if (!parent)
        return false;
    IO::XML::xmlElement e("LAYOUT");
    std::apply([&e](const auto&... t) { (writeTriple(e, t), ...); }, xmlTriples());
    e.connect(parent, true);
    return true;
}

} // namespace GUI
} // namespace RIR
