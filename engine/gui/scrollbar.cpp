#include "engine/gui/scrollbar.h"

#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const WIDGET_ORIENTATION VERTICAL = static_cast<WIDGET_ORIENTATION>(1);

// A button whose skin cells and press offset its owner sets.
class partButton : public button
{
public:
    explicit partButton(SYSTEM::winBase* window) : button(window) {}
    void setCells(float nu, float nv, float hu, float hv, float du, float dv)
    {
        uvNormal[0] = nu, uvNormal[1] = nv, uvHighlighted[0] = hu, uvHighlighted[1] = hv;
        uvDown[0] = du, uvDown[1] = dv;
    }
    void setPressOffset(float x, float y) { pressOffset[0] = x, pressOffset[1] = y; }
    void showNormalCell() { adjustUV(uvNormal[0], uvNormal[1]); }

protected:
    const std::type_info& holdingClass() const override { return typeid(partButton); }
};

partButton* addPart(guiController* gui, widget* parent, widget* owner)
{
    partButton* b = static_cast<partButton*>(gui->addWidget(new partButton(owner->getWindow())));
    if (!b)
        return nullptr;
    b->setFlag(WFLAGS_PRIVATE, true);
    b->setCaption(std::wstring(), true);
    b->connect(parent, true);
    b->setRedirect(owner);
    return b;
}

panel* addBody(guiController* gui, widget* owner, WIDGET_CLASS_COLOR cls)
{
    panel* p = gui->addPanel(gui->getUniqueId());
    if (!p)
        return nullptr;
    p->setFlag(WFLAGS_PRIVATE, true);
    p->setjustColor(cls);
    p->connect(owner, true);
    p->setRedirect(owner);
    p->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_RAISABLE, false);
    p->setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, true);
    return p;
}

partButton* part(button* b)
{
    return static_cast<partButton*>(b);
}

} // namespace

// Shared -------------------------------------------------------------------------------------------------

bool valueControl::float2int(float& v)
{
    const float r = std::trunc(v);
    if (v == r)
        return false;
    v = v >= r + 0.5f ? r + 1.0f : r;
    return true;
}

bool valueControl::roundValues()
{
    if (valueType == WVT_DEFAULT)
        return false;
    for (SYSTEM::field<float>* f : {&valueMax, &valueMin, &value})
    {
        float v = f->cV();
        if (float2int(v))
        {
            *f = v;
            vChange();
            return true;
        }
    }
    return false;
}

void valueControl::computePercent()
{
    const float span = valueMax.cV() - valueMin.cV();
    percent = span > 0.0f ? (value.cV() - valueMin.cV()) * 100.0f / span : 0.0f;
}

void valueControl::setClamped(float v)
{
    value = std::min(std::max(v, valueMin.cV()), valueMax.cV());
}

void valueControl::registerHandlers()
{
    registerOwnHandler<&valueControl::onMouseLeftButtonClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&valueControl::onMouseDrag>(this, EVENT_MOUSE_LEFT_DRAG, this);
    registerOwnHandler<&valueControl::onKeyDown>(this, EVENT_KEY_DOWN, this);
    registerOwnHandler<&valueControl::onMouseWheel>(this, EVENT_MOUSE_WHEEL, this);
}

void valueControl::onKeyDown(const inputEvent* e)
{
    if (!e)
        return;
    int step = 0;
    if (orientation == WO_DEFAULT)
        step = e->key == 39 ? 1 : e->key == 37 ? -1 : 0;
    else if (orientation == VERTICAL)
        step = e->key == 38 ? 1 : e->key == 40 ? -1 : 0;
    if (step == 0)
        return;
    inputEvent wheel(EVENT_MOUSE_WHEEL, this, nullptr, 0.0f, 0.0f, 0.0f, 0.0f, float(step));
    onMouseWheel(&wheel);
}

inputEvent valueControl::inCanvasPixels(const inputEvent& e) const
{
    inputEvent moved(e);
    for (widget* w = getParent(); w; w = w->getParent())
        if (w->getClass() == WC_CANVAS)
        {
            transformMouseEvent t(w, e.x, e.y);
            static_cast<canvas*>(w)->mouseTransform.invoke(&t);
            moved.x = t.x;
            moved.y = t.y;
            break;
        }
    return moved;
}

void valueControl::sizePositionChanged()
{
    widget::sizePositionChanged();
    setOrientation(orientation);
}

// Scroll bar -----------------------------------------------------------------------------------------------

scrollbar::scrollbar(SYSTEM::winBase* window) : valueControl(window)
{
    widgetClass = WC_SCROLLBAR;
    setjustColor(WCC_CUSTOM_WIDGET);
    size = MATH::point3<float>(200.0f, 20.0f, 1.0f);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

bool scrollbar::config()
{
    guiController* gui = getGuiController();
    if (!gui || !(track = addBody(gui, this, WCC_PANEL)))
        return false;
    track->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    for (button** arrow : {&firstArrow, &secondArrow})
    {
        partButton* b = addPart(gui, this, this);
        if (!b)
            return false;
        b->setCells(0, 48, 0, 64, 0, 80);
        b->addLayer(64.0f, 64.0f, WCC_CUSTOM_WIDGET);
        b->showNormalCell();
        b->setjustColor(WCC_BUTTON_ARROW);
        b->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_RAISABLE, false);
        b->onEnabledChange();
        *arrow = b;
    }
    partButton* t = addPart(gui, track, this);
    if (!t)
        return false;
    t->setjustColor(WCC_BUTTON_ARROW);
    t->addLayer(0.0f, 0.0f, WCC_CUSTOM_WIDGET);
    t->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_RAISABLE, false);
    t->setPressOffset(0.0f, 0.0f);
    t->setSize(16.0f, 16.0f);
    t->onEnabledChange();
    thumb = t;
    registerHandlers();
    value = 50.0f;
    valueMin = 0.0f;
    valueMax = 100.0f;
    setSize(200.0f, 20.0f);
    setOrientation(WO_DEFAULT);
    return true;
}

void scrollbar::setScrollbarRatio(float ratio)
{
    scrollbarRatio = ratio;
    setOrientation(orientation);
}

void scrollbar::relayOut()
{
    setFlag(WFLAGS_VALUE_DIRTY, true);
    setOrientation(orientation);
}

void scrollbar::onValueChange()
{
    widget::onValueChange();
    setOrientation(orientation);
}

float scrollbar::trackLength()
{
    return vertical() ? track->getHeight() : track->getWidth();
}

float scrollbar::thumbLength()
{
    return vertical() ? thumb->getHeight() : thumb->getWidth();
}

void scrollbar::computeOrientation()
{
    setFlag(WFLAGS_ORIENTATION_DIRTY, false);
    refreshWindow();
    if (!track)
        return;
    const bool v = orientation == VERTICAL;
    setSizeBounds(v ? MATH::point3<float>(20, 48, 0) : MATH::point3<float>(48, 20, 0),
                  v ? MATH::point3<float>(20, 65536, 0) : MATH::point3<float>(65536, 20, 0));
    track->adjustUV(48.0f, v ? 112.0f : 128.0f);
    track->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
    track->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    track->layout.setWidthSizeLayout(layout::WSL_FILL, v ? -4.0f : -32.0f, false);
    track->layout.setHeightSizeLayout(layout::HSL_FILL, v ? -32.0f : -4.0f, false);
    struct arrowLook
    {
        float layerU, pressX, pressY, offset;
    };
    // Left or top, then right or bottom.
    const arrowLook looks[2] = {v ? arrowLook{64, 0, 2, -2} : arrowLook{16, -2, 0, 2},
                                v ? arrowLook{48, 0, -2, 2} : arrowLook{32, 2, 0, -2}};
    button* arrows[2] = {firstArrow, secondArrow};
    for (int i = 0; i < 2; ++i)
    {
        partButton* a = part(arrows[i]);
        a->setLayer(looks[i].layerU, 80.0f, WCC_CUSTOM_WIDGET);
        a->setPressOffset(looks[i].pressX, looks[i].pressY);
        if (v)
        {
            a->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
            a->layout.setVerticalAlignment(i == 0 ? layout::VA_TOP : layout::VA_BOTTOM, looks[i].offset, false);
            a->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
            a->setHeight(16.0f);
            a->layout.setWidthSizeLayout(layout::WSL_FILL, -4.0f, false);
        }
        else
        {
            a->layout.setHorizontalAlignment(i == 0 ? layout::HA_LEFT : layout::HA_RIGHT, looks[i].offset, false);
            a->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
            a->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
            a->setWidth(16.0f);
            a->layout.setHeightSizeLayout(layout::HSL_FILL, -4.0f, false);
        }
        a->showNormalCell();
    }
    partButton* t = part(thumb);
    t->setCells(0, 48, 0, 64, 0, 80);
    t->setLayer(64.0f, 128.0f, WCC_CUSTOM_WIDGET);
    t->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    t->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    if (v)
    {
        t->setSize(16.0f, track->getHeight() * scrollbarRatio);
        t->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
        t->layout.setVerticalAlignment(layout::VA_FREE, 0.0f, false);
    }
    else
    {
        t->setSize(track->getWidth() * scrollbarRatio, 16.0f);
        t->layout.setHorizontalAlignment(layout::HA_FREE, 0.0f, false);
        t->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    }
    setSize(getWidth(), getHeight());
    vChange();
}

void scrollbar::vChange()
{
    if (roundValues())
        return;
    computePercent();
    if (percent > 100.0f)
    {
        percent = 100.0f;
        value = valueMax.cV();
    }
    else if (percent < 0.0f)
    {
        percent = 0.0f;
        value = valueMin.cV();
    }
    if (!thumb)
        return;
    const float offset = (trackLength() - thumbLength() - 4.0f) * (percent - 50.0f) / 100.0f;
    if (vertical())
        thumb->layout.setVerticalAlignment(layout::VA_CENTER, offset, false);
    else
        thumb->layout.setHorizontalAlignment(layout::HA_CENTER, offset, false);
}

void scrollbar::onMouseWheel(const inputEvent* e)
{
    if (!e)
        return;
    const float n = std::trunc(e->wheel);
    if (scrollbarRatio <= 0.5f)
        setClamped(value.cV() + (valueMax.cV() - valueMin.cV()) * scrollbarRatio * n);
    else
        value = n < 0.0f ? valueMin.cV() : valueMax.cV();
}

void scrollbar::onMouseLeftButtonClick(const inputEvent* e)
{
    if (!e)
        return;
    const widget* source = e->secondWidget;
    inputEvent step(*e);
    if (source && source == firstArrow)
        step.wheel = vertical() ? 1.0f : -1.0f;
    else if (source && source == secondArrow)
        step.wheel = vertical() ? -1.0f : 1.0f;
    else if (source && source == thumb)
        return;
    else if (source && source == track && orientation == VERTICAL)
    {
        const float y = thumb->getAbsolutePos().y, mouseY = inCanvasPixels(*e).y;
        if (mouseY < y)
            step.wheel = -1.0f;
        else if (mouseY > y + thumb->getHeight())
            step.wheel = 1.0f;
        else
            return vChange();
    }
    else
        return vChange();
    onMouseWheel(&step);
}

void scrollbar::onMouseDrag(const inputEvent* e)
{
    if (!e)
        return;
    if (e->secondWidget != thumb)
    {
        inputEvent copy(*e);
        return onMouseLeftButtonClick(&copy);
    }
    if (orientation != WO_DEFAULT && orientation != VERTICAL)
        return;
    layout::HORIZONTAL_ALIGNMENT h;
    layout::VERTICAL_ALIGNMENT v;
    float offset = 0.0f;
    bool inPercent = false;
    if (vertical())
        thumb->layout.getVerticalAlignment(v, offset, inPercent);
    else
        thumb->layout.getHorizontalAlignment(h, offset, inPercent);
    const float moved = offset + (vertical() ? e->dy : e->dx);
    const float unit = (trackLength() - thumbLength() - 4.0f) / 100.0f;
    // A thumb as long as the track leaves no travel: the value stays, only announced.
    if (!(unit > 0.0f))
    {
        value.touch();
        return;
    }
    const float f = (moved + 50.0f * unit) / unit / 100.0f;
    value = valueMin.cV() + f * (valueMax.cV() - valueMin.cV());
    vChange();
}

// Slider ---------------------------------------------------------------------------------------------------

slider::slider(SYSTEM::winBase* window) : valueControl(window)
{
    widgetClass = WC_SLIDER;
    size = MATH::point3<float>(200.0f, 16.0f, 1.0f);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

bool slider::config()
{
    guiController* gui = getGuiController();
    if (!gui || !(bar = addBody(gui, this, WCC_SEPARATOR)))
        return false;
    partButton* c = addPart(gui, this, this);
    if (!c)
        return false;
    c->setjustColor(WCC_CURSOR_SLIDER);
    c->addLayer(0.0f, 0.0f, WCC_CUSTOM_WIDGET);
    c->setPressOffset(0.0f, 0.0f);
    c->setFlag(WFLAGS_PRESSABLE | WFLAGS_HIGHLIGHTABLE, true);
    c->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_RAISABLE, false);
    sliderCursor = c;
    setOrientation(WO_DEFAULT);
    registerHandlers();
    vChange();
    return true;
}

void slider::onValueChange()
{
    vChange();
    widget::onValueChange();
}

void slider::onValueMinChange()
{
    vChange();
    setFlag(WFLAGS_VALUE_DIRTY, true);
}

void slider::computeOrientation()
{
    setFlag(WFLAGS_ORIENTATION_DIRTY, false);
    if (!bar)
        return;
    const bool v = orientation != WO_DEFAULT;
    partButton* c = part(sliderCursor);
    const float cell = v ? 16.0f : 0.0f;
    bar->adjustUV(v ? 48.0f : 32.0f, 32.0f);
    bar->setFlag(WFLAGS_FIXED_HEIGHT, !v);
    bar->setFlag(WFLAGS_FIXED_WIDTH, v);
    bar->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    bar->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    bar->setSize(v ? 16.0f : getWidth() - 16.0f, v ? getHeight() - 16.0f : 16.0f);
    bar->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
    bar->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    c->setCells(cell, 32, cell, 32, cell, 32);
    c->showNormalCell();
    c->setLayer(v ? 112.0f : 96.0f, 32.0f, WCC_CUSTOM_WIDGET);
    c->setFlag(WFLAGS_FIXED_HEIGHT, false);
    c->setFlag(WFLAGS_FIXED_WIDTH, true);
    c->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    c->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    if (v)
    {
        c->setSize(getWidth() - margin.x - margin.y, 16.0f);
        c->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
    }
    else
    {
        c->setSize(16.0f, getHeight());
        c->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    }
    vChange();
}

void slider::vChange()
{
    if (roundValues())
        return;
    computePercent();
    if (percent > 100.0f)
    {
        percent = 100.0f;
        value.V() = valueMax.cV();
    }
    else if (percent <= 0.0f)
    {
        percent = 0.0f;
        value.V() = valueMin.cV();
    }
    if (!sliderCursor || !bar)
        return;
    const bool v = orientation != WO_DEFAULT;
    const float length = v ? bar->getHeight() : bar->getWidth();
    const float offset = length * (percent - 50.0f) / 100.0f;
    if (v)
        sliderCursor->layout.setVerticalAlignment(layout::VA_CENTER, offset, false);
    else
        sliderCursor->layout.setHorizontalAlignment(layout::HA_CENTER, offset, false);
}

void slider::onMouseWheel(const inputEvent* e)
{
    if (e)
        setClamped(value.cV() + (valueMax.cV() - valueMin.cV()) / 10.0f * std::trunc(e->wheel));
}

void slider::onMouseLeftButtonClick(const inputEvent* e)
{
    if (!e || !bar)
        return;
    const MATH::point3<float> at = bar->getAbsolutePos();
    const inputEvent mouse = inCanvasPixels(*e);
    float f = 0.0f;
    // A bar of no length has no place to measure from: the low end.
    if (orientation == WO_DEFAULT && bar->getWidth() > 0.0f)
        f = (mouse.x - at.x) / bar->getWidth();
    else if (orientation == VERTICAL && bar->getHeight() > 0.0f)
        f = (mouse.y - at.y) / bar->getHeight();
    setClamped(f * (valueMax.cV() - valueMin.cV()) + valueMin.cV());
}

void slider::onMouseDrag(const inputEvent* e)
{
    onMouseLeftButtonClick(e);
}

} // namespace GUI
} // namespace RIR
