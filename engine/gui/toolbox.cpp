#include "engine/gui/toolbox.h"

#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/xmlNode.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const float GLYPH_U_CLOSE = 64.0f, GLYPH_V_CLOSE = 64.0f;
const float GLYPH_U_OPEN = 64.0f, GLYPH_U_COLLAPSED = 48.0f, GLYPH_V_MINIMIZE = 80.0f;
const WIDGET_ORIENTATION VERTICAL = static_cast<WIDGET_ORIENTATION>(1);

// A position inside [0, room - extent]; the lower edge wins when the widget is larger than the room.
float clampInto(float v, float extent, float room)
{
    v = std::max(v, 0.0f);
    return v + extent > room ? room - extent : v;
}

} // namespace

toolbox::toolbox(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_TOOLBOX;
    caption = L"Toolbox";
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    size = MATH::point3<float>(200.0f, 200.0f, 1.0f);
}

bool toolbox::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setjustColor(WCC_BUTTON);
    captionBar = hold(gui->addButton(gui->getUniqueId()));
    if (!captionBar)
        return false;
    captionBar->setFlag(WFLAGS_PRIVATE, true);
    setIdFont("ID_FONT1", true);
    captionBar->setCaptionAutosize(caption, true);
    captionBar->setTextHorizontalAlign(getTextHorizontalAlign());
    captionBar->setTextVerticalAlign(getTextVerticalAlign());
    setTextHorizontalAlign(font::TAH_LEFT);
    captionBar->setPressOffset(0.0f, 0.0f);
    captionBar->setRedirect(this);
    captionBar->connect(this, true);
    for (button** part : {&closeButton, &minimizeButton})
    {
        button* b = gui->addButton(gui->getUniqueId());
        if (!b)
            return false;
        b->setFlag(WFLAGS_PRIVATE, true);
        b->setCaptionAutosize(std::wstring(), true);
        // The small window-button body: resting, hovered and pressed cells, 16 x 16, with a glyph layer.
        b->setSkinAsWinButtonClose();
        if (part == &closeButton)
            b->setLayer(GLYPH_U_CLOSE, GLYPH_V_CLOSE, WCC_CUSTOM_WIDGET);
        else
        {
            b->setjustColor(WCC_BUTTON_ARROW);
            b->setLayer(GLYPH_U_OPEN, GLYPH_V_MINIMIZE, WCC_CUSTOM_WIDGET);
        }
        b->setRedirect(this);
        b->connect(this, true);
        *part = hold(b);
    }
    contentGroup = hold(gui->addWidgetgroup(gui->getUniqueId()));
    if (!contentGroup)
        return false;
    contentGroup->setFlag(WFLAGS_PRIVATE, true);
    contentGroup->setRedirect(this);
    contentGroup->connect(this, true);
    contentGroup->gradient.connect(&gradient, true);
    listOwner = hold(contentGroup->getSlavePanel());
    setCaption(caption, true);
    setOrientation(VERTICAL);
    registerOwnHandler<&toolbox::onToolboxCaption>(this, EVENT_CAPTION_CHANGE, this);
    registerOwnHandler<&toolbox::onToolboxCaption>(this, EVENT_FONT_CHANGE, this);
    setCaption(caption, true);
    registerOwnHandler<&toolbox::onMouseDrag>(this, EVENT_MOUSE_LEFT_DRAG, this);
    registerOwnHandler<&toolbox::onMouseLeftClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    computeOrientation();
    return true;
}

void toolbox::forgetReferencesTo(widget* gone)
{
    widget::forgetReferencesTo(gone);
    for (button** part : {&captionBar, &closeButton, &minimizeButton})
        if (*part == gone)
            *part = nullptr;
    if (contentGroup == gone)
        contentGroup = nullptr;
    forgetListOwner(gone);
}

bool toolbox::addWidget(widget* w)
{
    return contentGroup && contentGroup->addWidget(w);
}

bool toolbox::addWidget(const std::string& name)
{
    return contentGroup && contentGroup->addWidget(name);
}

bool toolbox::addSeparator(const std::string& name)
{
    return contentGroup && contentGroup->addSeparator(name);
}

float toolbox::autosize()
{
    if (!contentGroup || !captionBar)
        return getHeight();
    captionBar->setCaptionAutosize(caption, true);
    const float bar = captionBar->visible.cV() ? captionBar->getHeight() : -5.0f;
    const float h = contentGroup->autosize() + 5.0f + bar;
    setHeight(h);
    refresh();
    return h;
}

void toolbox::setAutoResizeWidget(bool on)
{
    if (contentGroup)
        contentGroup->setAutoResizeWidget(on);
}

bool toolbox::getAutoResizeWidget() const
{
    return contentGroup && contentGroup->getAutoResizeWidget();
}

void toolbox::setEnabledScrollbar(bool on)
{
    if (contentGroup)
        contentGroup->setEnabledScrollbar(on);
}

bool toolbox::getEnabledScrollbar() const
{
    return contentGroup && contentGroup->getEnabledScrollbar();
}

bool toolbox::isOpen() const
{
    return contentGroup && contentGroup->visible.cV();
}

void toolbox::open()
{
    if (!isOpen())
        toggle();
}

void toolbox::setToolboxMinimized()
{
    if (isOpen())
        toggle();
}

void toolbox::setToolboxRestore()
{
    open();
}

void toolbox::close()
{
    setToolboxMinimized();
}

bool toolbox::isInRect(float x, float y)
{
    if (!widget::isInRect(x, y))
        return false;
    // The caption bar runs across the top; y counts from the bottom.
    return isOpen() || y >= getAbsolutePos().y + getHeight() - getRealHeight();
}

float toolbox::getRealHeight()
{
    return isOpen() || !captionBar ? getHeight() : captionBar->getHeight();
}

void toolbox::showPart(widget* part, bool on)
{
    if (!part)
        return;
    part->visible.setValue(on);
    computeOrientation();
}

void toolbox::showButtonClose(bool on)
{
    showPart(closeButton, on);
}

bool toolbox::isButtonClose() const
{
    return closeButton && closeButton->visible.cV();
}

void toolbox::showCaptionBar(bool on)
{
    showPart(captionBar, on);
}

void toolbox::showButtonMinimized(bool on)
{
    showPart(minimizeButton, on);
}

bool toolbox::isButtonMinimized() const
{
    return minimizeButton && minimizeButton->visible.cV();
}

void toolbox::setShadow(WIDGET_SHADOW s)
{
    widget::setShadow(s);
    refreshWindow();
    if (contentGroup)
        contentGroup->setShadow(s);
}

void toolbox::doRefresh()
{
    widget::doRefresh();
    if (contentGroup)
        contentGroup->doRefresh();
}

void toolbox::dressCaptionBar(bool notifyFont)
{
    captionBar->setIdFont(getIdFont(), notifyFont);
    captionBar->setTextHorizontalAlign(getTextHorizontalAlign());
    captionBar->setTextVerticalAlign(getTextVerticalAlign());
    captionBar->setCaptionAutosize(caption, true);
    captionBar->setTextColorNormal(textColorNormal);
    captionBar->setTextColorHighlighted(textColorHighlighted);
    captionBar->setTextColorDisabled(textColorDisabled);
    captionBar->setTextColorDown(textColorDown);
}

void toolbox::render(RENDERING::renderingContext* ctx)
{
    if (hasFlag(WFLAGS_CLASS_DIRTY) && captionBar)
    {
        dressCaptionBar(false);
        computeOrientation();
        setFlag(WFLAGS_CLASS_DIRTY, false);
    }
    widget::render(ctx);
}

void toolbox::computeOrientation()
{
    if (!captionBar || !closeButton || !minimizeButton || !contentGroup)
    {
        widget::computeOrientation();
        return;
    }
    const float h = captionBar->visible.cV() ? captionBar->getHeight() : -5.0f;
    if (orientation == VERTICAL)
        minSize = MATH::point3<float>(84.0f, h + 63.0f, 0.0f);
    else
        minSize = MATH::point3<float>(58.0f, h + 31.0f, 0.0f);
    maxSize = MATH::point3<float>(65536.0f, 65536.0f, 0.0f);
    setSize(layout::bounded(size.x, minSize.x, maxSize.x), layout::bounded(size.y, minSize.y, maxSize.y));
    widget::computeOrientation();

    contentGroup->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    contentGroup->layout.setHeightSizeLayout(layout::HSL_FILL, -h - 5.0f, false);
    contentGroup->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
    contentGroup->layout.setVerticalAlignment(layout::VA_BOTTOM, 0.0f, false);
    contentGroup->setOrientation(orientation);

    const int shown = (closeButton->visible.cV() ? 1 : 0) + (minimizeButton->visible.cV() ? 1 : 0);
    const float barWidthOffset[] = {-10.0f, -33.0f, -49.0f};
    captionBar->layout.setWidthSizeLayout(layout::WSL_FILL, barWidthOffset[shown], false);
    captionBar->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    captionBar->layout.setHorizontalAlignment(layout::HA_LEFT, 5.0f, false);
    captionBar->layout.setVerticalAlignment(layout::VA_TOP, 0.0f, false);

    // The small buttons are centred on the caption bar.
    const float buttonTop = -(captionBar->getHeight() - 16.0f) / 2.0f;
    for (button* b : {closeButton, minimizeButton})
    {
        b->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
        b->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
        b->layout.setVerticalAlignment(layout::VA_TOP, buttonTop, false);
    }
    closeButton->layout.setHorizontalAlignment(layout::HA_RIGHT, -7.0f, false);
    minimizeButton->layout.setHorizontalAlignment(layout::HA_RIGHT, closeButton->visible.cV() ? -25.0f : -7.0f,
                                                  false);
}

void toolbox::onToolboxCaption(const inputEvent*)
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
}

void toolbox::toggle()
{
    if (!contentGroup || !minimizeButton)
        return;
    const bool opening = !isOpen();
    contentGroup->visible.setValue(opening);
    minimizeButton->setLayer(opening ? GLYPH_U_OPEN : GLYPH_U_COLLAPSED, GLYPH_V_MINIMIZE, WCC_CUSTOM_WIDGET);
    // A group or toolbox holding this one lays its entries out again.
    widget* parent = getParent();
    widget* holder = parent && parent->getParent() ? parent->getParent()->getParent() : nullptr;
    if (holder && (holder->getClass() == WC_WIDGETGROUP || holder->getClass() == WC_TOOLBOX))
        holder->refresh();
    notify(EVENT_TOOLBOX_TOGGLE);
}

void toolbox::onMouseLeftClick(const inputEvent* e)
{
    const widget* source = e ? e->secondWidget : nullptr;
    if (!source)
        return;
    if (source == closeButton)
        visible.setValue(false);
    else if (source == minimizeButton)
        toggle();
}

void toolbox::onMouseDrag(const inputEvent* e)
{
    if (fixed || !e || (e->dx == 0.0f && e->dy == 0.0f) || !captionBar || e->secondWidget != captionBar)
        return;
    widget* parent = getParent();
    widget* found = parent && parent->getClass() == WC_CANVAS ? parent
                                                               : (parent ? parent->isChildOfClassId(WC_CANVAS) : nullptr);
    canvas* c = static_cast<canvas*>(found);
    if (!c)
        return;
    const float W = static_cast<float>(c->renderTarget.width.cV());
    const float H = static_cast<float>(c->renderTarget.height.cV());
    const float x = getPositionX(), y = getPositionY();
    const float width = getWidth(), height = getHeight();
    const float nx = clampInto(x + e->dx, width, W);
    float ny;
    if (isOpen())
        ny = clampInto(y + e->dy, height, H);
    else
    {
        // Only the caption part is on screen: the hidden content below it may stick out.
        const float g = contentGroup->getHeight();
        ny = clampInto(y + g + e->dy, height - g, H) - g;
    }
    if (nx != x || ny != y)
        setPosition(nx, ny);
}

bool toolbox::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    if (contentGroup)
        contentGroup->openGroupAttrib(e);
    int v = 0;
    if (e.queryIntValue("FIXED", v))
        setFixed(v != 0);
    if (e.queryIntValue("BUTTON_CLOSE", v))
        showButtonClose(v != 0);
    if (e.queryIntValue("BUTTON_MINIMIZED", v))
        showButtonMinimized(v != 0);
    return true;
}

bool toolbox::saveChilds(IO::XML::xmlNode* parent) const
{
    return listwidget::saveChilds(parent);
}

void toolbox::attachDescriptorChild(widget* child, bool nested)
{
    if (!addWidget(child))
        widget::attachDescriptorChild(child, nested);
}

bool toolbox::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    if (contentGroup)
        contentGroup->saveGroupAttrib(e);
    e->setAttribute("FIXED", fixed ? 1 : 0);
    e->setAttribute("BUTTON_CLOSE", isButtonClose() ? 1 : 0);
    e->setAttribute("BUTTON_MINIMIZED", isButtonMinimized() ? 1 : 0);
    return true;
}

} // namespace GUI
} // namespace RIR
