#include "engine/gui/checkbox.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const float BOX = 16.0f;

} // namespace

checkbox::checkbox(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_CHECKBOX;
    setjustColor(WCC_CUSTOM_WIDGET);
    checked.V() = false;
    orientation = static_cast<WIDGET_ORIENTATION>(2);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    size = MATH::point3<float>(100.0f, 20.0f, 1.0f);
}

bool checkbox::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setFlag(WFLAGS_STATE_TO_CHILDREN, true);
    boxPanel = gui->addPanel(gui->getUniqueId());
    if (!boxPanel)
        return false;
    boxPanel->setjustColor(WCC_CHECK_RADIO);
    boxPanel->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE | WFLAGS_FIXED_WIDTH |
                          WFLAGS_FIXED_HEIGHT,
                      true);
    boxPanel->setFlag(WFLAGS_SHADOW_ENABLED, false);
    boxPanel->connect(this, true);
    boxPanel->setRedirect(this);
    boxPanel->setSizeBounds(MATH::point3<float>(BOX, BOX, 0.0f), MATH::point3<float>(BOX, BOX, 0.0f));
    boxPanel->setSize(BOX, BOX);
    captionLabel = gui->addLabel(gui->getUniqueId());
    if (!captionLabel)
        return false;
    captionWidget = hold(captionLabel);
    captionLabel->connect(this, true);
    captionLabel->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE, true);
    captionLabel->setRedirect(this);
    showCell(false);
    setIdFont("ID_FONT1", true);
    setCaption(std::wstring(L"checkbox"), true);
    setTextHorizontalAlign(font::TAH_LEFT);
    setTextVerticalAlign(font::TAV_CENTER);
    setTextColorNormal(textColorNormal);
    setTextColorHighlighted(textColorHighlighted);
    setTextColorDisabled(textColorDisabled);
    setTextColorDown(textColorDown);
    setOrientation(static_cast<WIDGET_ORIENTATION>(2));
    registerOwnHandler<&checkbox::onMouseEnter>(this, EVENT_MOUSE_MOVE_ENTER, this);
    registerOwnHandler<&checkbox::onMouseLeave>(this, EVENT_MOUSE_MOVE_LEAVE, this);
    registerOwnHandler<&checkbox::onMouseLeftButtonClick>(this, EVENT_MOUSE_LEFT_DOWN, this);
    return true;
}

const checkbox::cells& checkbox::boxCells() const
{
    static const cells box{{0, 16}, {16, 16}, {32, 16}, {48, 16}};
    return box;
}

void checkbox::showCell(bool over)
{
    if (!boxPanel)
        return;
    const cells& c = boxCells();
    const float* cell = checked.cV() ? (over ? c.onOver : c.on) : (over ? c.uncheckedOver : c.unchecked);
    boxPanel->adjustUV(cell[0], cell[1]);
}

void checkbox::onMouseEnter(const inputEvent*)
{
    showCell(true);
}

void checkbox::onMouseLeave(const inputEvent*)
{
    showCell(false);
}

void checkbox::onMouseLeftButtonClick(const inputEvent* e)
{
    checked.setValue(!checked.cV());
    onMouseEnter(e);
}

void checkbox::onCheckedChange()
{
    showCell(false);
    widget::onCheckedChange();
}

void checkbox::doRefresh()
{
    widget::doRefresh();
    showCell(false);
}

void checkbox::setCaptionAutosize(const std::wstring& s, bool notify)
{
    setCaption(s, notify);
    const CORE::fontPointer f = text.getSharedResource();
    int width = 0;
    if (f && f->getTextWidth(text.getCaption(), width))
        setSize(static_cast<float>(width) + margin.x + margin.y + 5.0f + BOX,
                static_cast<float>(f->getFontMaxHeight()) + margin.z + margin.w);
}

void checkbox::computeOrientation()
{
    widget::computeOrientation();
    if (!boxPanel || !captionLabel)
        return;
    const bool boxLeft = orientation == 2;
    boxPanel->layout.setHorizontalAlignment(boxLeft ? GUI::layout::HA_LEFT : GUI::layout::HA_RIGHT, 0.0f, false);
    boxPanel->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0.0f, false);
    setTextHorizontalAlign(boxLeft ? font::TAH_LEFT : font::TAH_RIGHT);
    setTextVerticalAlign(font::TAV_CENTER);
    captionLabel->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, -(BOX + 5.0f), false);
    captionLabel->layout.setHeightSizeLayout(GUI::layout::HSL_FILL, 0.0f, false);
    captionLabel->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0.0f, false);
    captionLabel->layout.setHorizontalAlignment(boxLeft ? GUI::layout::HA_RIGHT : GUI::layout::HA_LEFT, 0.0f, false);
}

// Radio button ----------------------------------------------------------------------------------------

radiobutton::radiobutton(SYSTEM::winBase* window) : checkbox(window)
{
    widgetClass = WC_RADIOBUTTON;
}

bool radiobutton::config()
{
    if (!checkbox::config())
        return false;
    showCell(false);
    boxPanel->refresh();
    refresh();
    return true;
}

const checkbox::cells& radiobutton::boxCells() const
{
    static const cells box{{64, 16}, {80, 16}, {96, 16}, {112, 16}};
    return box;
}

void radiobutton::onMouseLeftButtonClick(const inputEvent* e)
{
    if (checked.cV())
        return;
    checked.setValue(true);
    onMouseEnter(e);
}

void radiobutton::onCheckedChange()
{
    showCell(false);
    if (checked.cV())
        if (widget* parent = getParent())
        {
            std::vector<widget*> group;
            parent->getChild(WC_RADIOBUTTON, group);
            for (widget* other : group)
                if (other != this)
                {
                    other->checked.V() = false;
                    other->checked.touch();
                }
        }
    widget::onCheckedChange();
}

} // namespace GUI
} // namespace RIR
