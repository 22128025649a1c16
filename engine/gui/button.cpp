#include "engine/gui/button.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/font.h"
#include "engine/io/xmlNode.h"
#include "engine/system/winBase.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

// Room between the icon and the caption.
const float ICON_GAP = 5.0f;

void place(widget* w, layout::HORIZONTAL_ALIGNMENT h, float hOffset, layout::VERTICAL_ALIGNMENT v, float vOffset)
{
    w->layout.place(h, hOffset, v, vOffset);
}

void sizeBy(widget* w, layout::WIDTH_SIZE_LAYOUT wl, float wOffset, layout::HEIGHT_SIZE_LAYOUT hl, float hOffset)
{
    w->layout.sizeBy(wl, wOffset, hl, hOffset);
}

} // namespace

button::button(SYSTEM::winBase* window) : panel(window)
{
    widgetClass = WC_BUTTON;
    size = MATH::point3<float>(100.0f, 24.0f, 1.0f);
    setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, true);
    setjustColor(WCC_BUTTON);
}

bool button::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setShadow(shadow);
    adjustUV(uvNormal[0], uvNormal[1]);
    setFlag(WFLAGS_STATE_TO_CHILDREN, true);
    captionLabel = gui->addLabel(id + "_CAPTION");
    if (!captionLabel)
        return false;
    captionLabel->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE, true);
    captionWidget = hold(captionLabel);
    captionLabel->connect(this, true);
    captionLabel->setRedirect(this);
    iconBox = gui->addPicturebox(id + "_ICON");
    if (!iconBox)
        return false;
    iconBox->setjustColor(WCC_ICON);
    iconBox->texture.applyMode = RENDERING::INSTANCING::textureInstance::AM_MODULATE;
    iconBox->connect(this, true);
    iconBox->setRedirect(this);
    iconBox->setFlag(WFLAGS_PRIVATE | WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
    iconBox->setSize(16.0f, 16.0f);
    setIdFont("ID_FONT1", true);
    setCaption(std::wstring(L"button"), true);
    setIcon(GUI_NULL_ICON);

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
    if (style < BS_ICON_LEFT || style > BS_TEXT_ONLY || !iconBox || !captionLabel)
        return;
    iconBox->visible.setValue(style != BS_TEXT_ONLY);
    captionLabel->visible.setValue(style != BS_ICON_ONLY);
    const float iw = iconBox->getWidth() + ICON_GAP, ih = iconBox->getHeight() + ICON_GAP;
    using L = GUI::layout;
    switch (style)
    {
    case BS_ICON_LEFT:
        place(iconBox, L::HA_LEFT, 0.0f, L::VA_CENTER, 0.0f);
        captionLabel->setTextHorizontalAlign(font::TAH_LEFT);
        captionLabel->setTextVerticalAlign(font::TAV_CENTER);
        sizeBy(captionLabel, L::WSL_FILL, -iw, L::HSL_FILL, 0.0f);
        place(captionLabel, L::HA_LEFT, iw, L::VA_CENTER, 0.0f);
        break;
    case BS_ICON_RIGHT:
        place(iconBox, L::HA_RIGHT, 0.0f, L::VA_CENTER, 0.0f);
        captionLabel->setTextHorizontalAlign(font::TAH_RIGHT);
        captionLabel->setTextVerticalAlign(font::TAV_CENTER);
        sizeBy(captionLabel, L::WSL_FILL, -iw, L::HSL_FILL, 0.0f);
        place(captionLabel, L::HA_RIGHT, -iw, L::VA_CENTER, 0.0f);
        break;
    case BS_ICON_TOP:
        place(iconBox, L::HA_CENTER, 0.0f, L::VA_TOP, 0.0f);
        captionLabel->setTextHorizontalAlign(font::TAH_CENTER);
        captionLabel->setTextVerticalAlign(font::TAV_TOP);
        sizeBy(captionLabel, L::WSL_FILL, 0.0f, L::HSL_FILL, -ih);
        place(captionLabel, L::HA_CENTER, 0.0f, L::VA_TOP, -ih);
        break;
    case BS_ICON_ONLY:
        place(iconBox, L::HA_CENTER, 0.0f, L::VA_CENTER, 0.0f);
        break;
    case BS_TEXT_ONLY:
        captionLabel->setTextHorizontalAlign(font::TAH_CENTER);
        captionLabel->setTextVerticalAlign(font::TAV_CENTER);
        sizeBy(captionLabel, L::WSL_FILL, 0.0f, L::HSL_FILL, 0.0f);
        place(captionLabel, L::HA_CENTER, 0.0f, L::VA_CENTER, 0.0f);
        break;
    }
}

void button::onCaptionAutosize(bool)
{
    const CORE::fontPointer f = text.getSharedResource();
    int tw = 0;
    if (!f || !iconBox || !f->getTextWidth(text.getCaption(), tw))
        return;
    const float w = static_cast<float>(tw), th = static_cast<float>(f->getFontMaxHeight()) + 4.0f;
    const float iw = iconBox->getWidth(), ih = iconBox->getHeight();
    const float across = margin.x + margin.y, down = margin.z + margin.w;
    switch (buttonStyle)
    {
    case BS_ICON_LEFT:
    case BS_ICON_RIGHT:
        setSize(across + iw + ICON_GAP + w, down + std::max(ih, th));
        break;
    case BS_ICON_TOP:
        setSize(across + std::max(iw, w), down + ih + ICON_GAP + th);
        break;
    case BS_TEXT_ONLY:
        setSize(across + w, down + th);
        break;
    default:
        break;
    }
    setButtonStyle(buttonStyle);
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
    if (iconBox)
    {
        iconBox->textured = true;
        iconBox->texture.enable = true;
        iconBox->texture.applyMode = RENDERING::INSTANCING::textureInstance::AM_MODULATE;
        iconBox->texture.connectToResourceStorage(textureId);
    }
    return true;
}

bool button::setIcon(GUI_ICON icon)
{
    return setIcon(iconToIdTexture(icon));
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
    return widget::getWidth() + getCheckedExtraWidth();
}

void button::shiftContent(float x, float y)
{
    for (widget* w : {static_cast<widget*>(this), static_cast<widget*>(layerBox), static_cast<widget*>(iconBox),
                      static_cast<widget*>(captionLabel)})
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
    for (widget* w : {static_cast<widget*>(this), static_cast<widget*>(captionLabel)})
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
    if (!flat || mouseOver || (checkable && checked.cV()))
        return panel::render(ctx);
    adjustConfig(ctx);
    widget::render(ctx);
}

bool button::addLayer(float u, float v, WIDGET_CLASS_COLOR c)
{
    guiController* gui = getGuiController();
    picturebox* layer = gui ? gui->addPicturebox() : nullptr;
    if (!layer)
        return false;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    layer->setFlag(WFLAGS_PRIVATE | WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
    layer->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, false);
    layer->setjustColor(c);
    layer->connect(this, true);
    layer->setRedirect(this);
    layer->setSizeBounds(MATH::point3<float>(16.0f, 16.0f, 0.0f), MATH::point3<float>(16.0f, 16.0f, 0.0f));
    layer->setSize(16.0f, 16.0f);
    place(layer, GUI::layout::HA_CENTER, 0.0f, GUI::layout::VA_CENTER, 0.0f);
    layer->textured = false;
    layer->skinMode = true;
    layer->adjustUV(u, v);
    layerBox = layer;
    return true;
}

bool button::setLayer(float u, float v, WIDGET_CLASS_COLOR c)
{
    if (!layerBox)
        return false;
    layerBox->setjustColor(c);
    layerBox->adjustUV(u, v);
    return true;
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
    setjustColor(WCC_BUTTON_CLOSE);
    uvNormal[0] = 0.0f, uvNormal[1] = 48.0f;
    uvHighlighted[0] = 0.0f, uvHighlighted[1] = 64.0f;
    uvDown[0] = 0.0f, uvDown[1] = 80.0f;
    adjustUV(0.0f, 48.0f);
    addLayer(64.0f, 64.0f, WCC_CUSTOM_WIDGET);
    setSize(16.0f, 16.0f);
    refresh();
}

void button::setSkinAsToolTip()
{
    for (float* cell : {uvNormal, uvHighlighted, uvDown})
        cell[0] = 32.0f, cell[1] = 0.0f;
    adjustUV(32.0f, 0.0f);
    setjustColor(WCC_TOOLTIP);
    setFlag(WFLAGS_STATE_TO_CHILDREN | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, false);
    if (captionLabel)
        captionLabel->setFlag(WFLAGS_HIGHLIGHTABLE, false);
    pressOffset[0] = pressOffset[1] = 0.0f;
    refresh();
}

void button::setStateCells(const float (&normal)[2], const float (&highlighted)[2], const float (&down)[2])
{
    std::copy(normal, normal + 2, uvNormal);
    std::copy(highlighted, highlighted + 2, uvHighlighted);
    std::copy(down, down + 2, uvDown);
    adjustUV(uvNormal[0], uvNormal[1]);
}

} // namespace GUI
} // namespace RIR
