#include "engine/gui/widget.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"

#include <algorithm>
#include <vector>

namespace RIR
{
namespace GUI
{

std::vector<widget*> widget::getChildrenNow()
{
    std::vector<widget*> out;
    forEachSlaveListedNow([&out](SYSTEM::linker* l) {
        if (widget* c = dynamic_cast<widget*>(l))
            out.push_back(c);
        return true;
    });
    return out;
}

void widget::refresh()
{
    setFlag(WFLAGS_REFRESH, true);
    widget* group = isChildOfClassId(WC_WIDGETGROUP);
    if (group && !isChildOfClassId(WC_TREEVIEW) && widgetClass != WC_TREEVIEW)
        group->refresh();
}

void widget::invalidate()
{
    setFlag(WFLAGS_ALL_DIRTY, true);
    text.markLayoutOutOfDate();
    forEachChildListedNow([](widget* child) { child->invalidate(); });
    if (window)
        window->refresh();
}

void widget::sizePositionChanged()
{
    setFlag(WFLAGS_SIZE_POSITION_DIRTY, true);
    forEachChildListedNow([](widget* child) { child->sizePositionChanged(); });
}

void widget::computeSizePositionChanged()
{
    setFlag(WFLAGS_SIZE_POSITION_DIRTY, false);
    layout.update();
    absolutePosition = getAbsolutePos();
    adjustVertex();
    const int left = static_cast<int>(margin.x), right = static_cast<int>(margin.y);
    const int top = static_cast<int>(margin.z), bottom = static_cast<int>(margin.w);
    text.setTextRect(left + static_cast<int>(absolutePosition.x), static_cast<int>(absolutePosition.y) + bottom,
                     static_cast<int>(getWidth()) - static_cast<int>(right + margin.x),
                     static_cast<int>(getHeight()) - top - bottom);
}

void widget::setWidth(float width)
{
    size.x = layout::bounded(width, minSize.x, maxSize.x);
    layout.rememberedSize.x = size.x;
    sizePositionChanged();
}

void widget::setHeight(float height)
{
    size.y = layout::bounded(height, minSize.y, maxSize.y);
    layout.rememberedSize.y = size.y;
    sizePositionChanged();
}

void widget::setSize(float width, float height)
{
    setWidth(width);
    setHeight(height);
    layout.rememberedSize = size;
    sizePositionChanged();
}

void widget::setRect2D(float x, float y, float width, float height)
{
    position = MATH::point3<float>(x, y, 0.0f);
    size = MATH::point3<float>(width, height, 1.0f);
    if (minSize.x > getWidth())
        setWidth(minSize.x);
    if (getWidth() > maxSize.x)
        setWidth(maxSize.x);
    if (minSize.y > getHeight())
        setHeight(minSize.y);
    if (getHeight() > maxSize.y)
        setHeight(maxSize.y);
    layout.rememberedPosition = position;
    layout.rememberedSize = size;
    sizePositionChanged();
}

void widget::setPosition(float x, float y)
{
    position.x = x;
    position.y = y;
    layout.rememberedPosition = position;
    sizePositionChanged();
}

void widget::setPositionX(float x)
{
    position.x = x;
    layout.rememberedPosition.x = x;
    sizePositionChanged();
}

void widget::setPositionY(float y)
{
    position.y = y;
    layout.rememberedPosition.y = y;
    sizePositionChanged();
}

float widget::getPositionX()
{
    settle();
    return position.x;
}

float widget::getPositionY()
{
    settle();
    return position.y;
}

float widget::getWidth()
{
    settle();
    return size.x;
}

float widget::getHeight()
{
    settle();
    return size.y;
}

MATH::point3<float> widget::getAbsolutePos()
{
    widget* parent = getParent();
    if (!parent)
        return position;
    MATH::point3<float> at = parent->getAbsolutePos();
    return MATH::point3<float>(getPositionX() + at.x, getPositionY() + at.y, at.z);
}

bool widget::hitRectangle(float& left, float& bottom, float& right, float& top)
{
    MATH::point3<float> at = getAbsolutePos();
    left = at.x, bottom = at.y, right = at.x + size.x, top = at.y + size.y;
    if (widget* parent = getParent())
    {
        MATH::point3<float> p = parent->getAbsolutePos();
        left = std::max(left, p.x);
        bottom = std::max(bottom, p.y);
        right = std::min(right, p.x + parent->size.x);
        top = std::min(top, p.y + parent->size.y);
        if (left > right || bottom > top)
            return false;
    }
    return true;
}

bool widget::isInRect(float x, float y)
{
    float left = 0, bottom = 0, right = 0, top = 0;
    return hitRectangle(left, bottom, right, top) && left <= x && x <= right && bottom <= y && y <= top;
}

void widget::settle()
{
    if (hasFlag(WFLAGS_REFRESH))
        doRefresh();
    if (hasFlag(WFLAGS_SIZE_POSITION_DIRTY))
        computeSizePositionChanged();
}

void widget::doRefresh()
{
    setFlag(WFLAGS_REFRESH, false);
    setOrientation(orientation);
    setValues(valueType, value.cV(), valueMin.cV(), valueMax.cV());
}

void widget::postUpdate(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update)
{
    forEachChildListedNow([ctx, update](widget* child) {
        if (child->preUpdate(ctx, update))
        {
            child->updateWidget(ctx, update);
            child->postUpdate(ctx, update);
        }
    });
    widgetUpdate();
}

bool widget::preRender(RENDERING::renderingContext*)
{
    return visible.cV();
}

void widget::render(RENDERING::renderingContext*)
{
    settle();
    if (hasFlag(WFLAGS_ORIENTATION_DIRTY))
        computeOrientation();
    if (hasFlag(WFLAGS_VALUE_DIRTY))
        computeVChange();
    if (hasFlag(WFLAGS_VERTEX_DIRTY))
        _adjustVertex();
    if (hasFlag(WFLAGS_COLOR_DIRTY))
        adjustColor(currentColor);
    if (hasFlag(WFLAGS_UV_DIRTY))
        _adjustUV();
}

void widget::postRender(RENDERING::renderingContext* ctx)
{
    if (isLeaf())
        return;
    clipPosition = getAbsolutePos();
    clipSize = size;
    RENDERING::renderer* render = ctx ? ctx->renderer : nullptr;
    if (render && render->getRenderType() == 1)
    {
        clipPosition.x -= 0.5f;
        clipPosition.y -= 0.5f;
        clipSize.x += 1.0f;
        clipSize.y += 1.0f;
    }
    clipPosition.x -= clipOutset.x;
    clipPosition.y -= clipOutset.w;
    clipSize.x += clipOutset.x + clipOutset.y;
    clipSize.y += clipOutset.z + clipOutset.w;
    float x = std::max(0.0f, clipPosition.x + margin.x);
    float y = std::max(0.0f, clipPosition.y + margin.w);
    float w = std::max(0.0f, clipSize.x - (margin.y + margin.x));
    float h = std::max(0.0f, clipSize.y - (margin.z + margin.w));
    scissor.set(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), true, true);
    RENDERING::RENDERSTATE::renderStateStack* states = ctx ? ctx->renderStateStack.get() : nullptr;
    if (!states || states->pushState(RENDERING::RENDERSTATE::renderstate::RS_SCISSOR, &scissor, true))
        forEachChildListedNow([ctx](widget* child) {
            if (child->preRender(ctx))
            {
                child->render(ctx);
                child->postRender(ctx);
            }
        });
    if (states)
        states->popState(RENDERING::RENDERSTATE::renderstate::RS_SCISSOR, true);
    if (postRenderDelegate.get())
        postRenderDelegate->invoke();
}

} // namespace GUI
} // namespace RIR
