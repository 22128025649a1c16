#include "engine/gui/button.h"

#include "engine/gui/guiController.h"
#include "engine/gui/widgetLook.h"
#include "engine/io/xmlNode.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const char* const NULL_ICON = "GUI_NULL_ICON";

} // namespace

button::button(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_BUTTON;
    classColor = WCC_BUTTON;
    size = MATH::point3<float>(100.0f, 24.0f, 1.0f);
    setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE | WFLAGS_CONFIG_PENDING, true);
}

bool button::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    adjustUV(uvNormal[0], uvNormal[1]);
    setFlag(WFLAGS_STATE_TO_CHILDREN, true);
    captionLabel = gui->add(WC_WIDGET, id + "_CAPTION");
    if (!captionLabel)
        return false;
    captionLabel->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE, true);
    captionWidget = captionLabel;
    captionLabel->connect(this, true);
    captionLabel->setRedirect(this);
    iconBox = gui->add(WC_WIDGET, id + "_ICON");
    if (!iconBox)
        return false;
    iconBox->connect(this, true);
    iconBox->setRedirect(this);
    iconBox->setFlag(WFLAGS_PRIVATE | WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
    iconBox->setSize(16.0f, 16.0f);
    setIcon(NULL_ICON);

    registerOwnHandler<&button::onMouseEnter>(this, EVENT_MOUSE_MOVE_ENTER, this);
    registerOwnHandler<&button::onMouseLeave>(this, EVENT_MOUSE_MOVE_LEAVE, this);
    registerOwnHandler<&button::onMouseLeftButtonDown>(this, EVENT_MOUSE_LEFT_DOWN, this);
    registerOwnHandler<&button::onMouseLeftButtonUp>(this, EVENT_MOUSE_LEFT_UP, this);
    registerOwnHandler<&button::onMouseLeftButtonClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&button::onMouseLeftButtonUp>(this, EVENT_MOUSE_LEFT_DRAG_END, this);
    setButtonStyle(BS_TEXT_ONLY);
    return true;
}

void button::setButtonStyle(BUTTON_STYLE style)
{
    buttonStyle = style;
    if (style < BS_ICON_LEFT || style > BS_TEXT_ONLY)
        return;
    if (iconBox)
        iconBox->visible.setValue(style != BS_TEXT_ONLY);
    if (captionLabel)
        captionLabel->visible.setValue(style != BS_ICON_ONLY);
}

void button::setCheckable(bool on)
{
    checkable = on;
    onCheckedChange();
    if (window)
        window->refresh();
}

void button::setFlat(bool on)
{
    flat = on;
    if (window)
        window->refresh();
}

const std::string& button::getIcon() const
{
    return iconTexture;
}

bool button::setIcon(const std::string& textureId)
{
    if (textureId.empty())
        return false;
    iconTexture = textureId;
    return true;
}

int button::getSizeIcon()
{
    return iconBox ? static_cast<int>(iconBox->getWidth()) : 0;
}

bool button::setSizeIcon(int n)
{
    if (!iconBox)
        return false;
    iconBox->setSize(static_cast<float>(n), static_cast<float>(n));
    setButtonStyle(buttonStyle);
    return true;
}

float button::getWidth()
{
    const float w = widget::getWidth();
    return checkable && checked.cV() ? w + pressOffset[0] : w;
}

void button::shiftContent(float x, float y)
{
    for (widget* w : {static_cast<widget*>(this), iconBox, captionLabel})
        if (w)
            w->setContentOffset(x, y);
}

void button::onMouseEnter(const inputEvent*)
{
    if (!checkable)
        adjustUV(uvHighlighted[0], uvHighlighted[1]);
    mouseOver = true;
}

void button::onMouseLeave(const inputEvent*)
{
    if (!checkable)
        adjustUV(uvNormal[0], uvNormal[1]);
    mouseOver = false;
}

void button::onMouseLeftButtonDown(const inputEvent*)
{
    adjustUV(uvDown[0], uvDown[1]);
    shiftContent(pressOffset[0], pressOffset[1]);
}

void button::onMouseLeftButtonUp(const inputEvent*)
{
    if (checkable && checked.cV())
        return;
    adjustUV(uvHighlighted[0], uvHighlighted[1]);
    shiftContent(0.0f, 0.0f);
}

void button::onMouseLeftButtonClick(const inputEvent*)
{
    if (checkable)
        checked.setValue(!checked.cV());
}

void button::doCheckedChange()
{
    if (!checkable)
    {
        adjustUV(uvNormal[0], uvNormal[1]);
        return;
    }
    setFlag(WFLAGS_SIZE_POSITION_DIRTY, true);
    const bool on = checked.cV();
    adjustUV(on ? uvDown[0] : uvNormal[0], on ? uvDown[1] : uvNormal[1]);
    shiftContent(on ? pressOffset[0] : 0.0f, on ? pressOffset[1] : 0.0f);
    for (widget* w : {static_cast<widget*>(this), captionLabel})
    {
        if (!w)
            continue;
        w->setFlag(WFLAGS_FORCE_HIGHLIGHTED, on);
        if (on)
            w->doHighlighted();
        else
            w->doNormal();
    }
}

void button::onCheckedChange()
{
    widget::onCheckedChange();
    doCheckedChange();
}

void button::doRefresh()
{
    widget::doRefresh();
    doCheckedChange();
}

void button::render(RENDERING::renderingContext* ctx)
{
    widget::render(ctx);
    if (flat && !mouseOver && !(checkable && checked.cV()))
        return;
    const MATH::point3<float> at = getAbsolutePos();
    drawSkinCell(ctx, at.x + contentOffset.x, at.y + contentOffset.y, size.x, size.y, getUVOriginU(), getUVOriginV());
}

bool button::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    int v = 0;
    if (e.queryIntValue("BUTTON_CHECKABLE", v))
        setCheckable(v != 0);
    if (e.queryIntValue("BUTTON_FLAT", v))
        setFlat(v != 0);
    setIcon(e.getAttributeValue("ICON_TEXTURE"));
    if (e.queryIntValue("ICON_TEXTURE_SQUARE_SIZE", v))
        setSizeIcon(v);
    if (e.queryIntValue("BUTTON_STYLE", v))
        setButtonStyle(static_cast<BUTTON_STYLE>(v));
    onCheckedChange();
    return true;
}

bool button::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    e->setAttribute("BUTTON_CHECKABLE", checkable ? 1 : 0);
    e->setAttribute("BUTTON_FLAT", flat ? 1 : 0);
    e->setAttribute("ICON_TEXTURE", iconTexture);
    e->setAttribute("ICON_TEXTURE_SQUARE_SIZE", iconBox ? static_cast<int>(iconBox->getWidth()) : 0);
    e->setAttribute("BUTTON_STYLE", static_cast<int>(buttonStyle));
    return true;
}

void button::setSkinAsWinButtonClose()
{
    classColor = WCC_BUTTON_CLOSE;
    uvNormal[0] = 0.0f, uvNormal[1] = 48.0f;
    uvHighlighted[0] = 0.0f, uvHighlighted[1] = 64.0f;
    uvDown[0] = 0.0f, uvDown[1] = 80.0f;
    adjustUV(0.0f, 48.0f);
    setSize(16.0f, 16.0f);
    refresh();
}

void button::setSkinAsToolTip()
{
    for (float* cell : {uvNormal, uvHighlighted, uvDown})
        cell[0] = 32.0f, cell[1] = 0.0f;
    adjustUV(32.0f, 0.0f);
    classColor = WCC_TOOLTIP;
    setFlag(WFLAGS_STATE_TO_CHILDREN | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, false);
    if (captionLabel)
        captionLabel->setFlag(WFLAGS_HIGHLIGHTABLE, false);
    pressOffset[0] = pressOffset[1] = 0.0f;
    refresh();
}

} // namespace GUI
} // namespace RIR
