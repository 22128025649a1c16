#include "engine/gui/fullscreentitlebar.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/winMain.h"
#include "engine/system/updateContext.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const float BUTTON = 16.0f;
// Pixels per millisecond of sliding.
const float SPEED = 0.05f;

} // namespace

fullscreentitlebar::fullscreentitlebar(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_WIDGET;
    size = MATH::point3<float>(200.0f, 100.0f, 1.0f);
    minSize = MATH::point3<float>(320.0f, 24.0f, 0.0f);
    classColor = WCC_PANEL;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

bool fullscreentitlebar::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    bar = gui->addPanel(id + "_BAR");
    if (!bar)
        return false;
    bar->setFlag(WFLAGS_PRIVATE, true);
    bar->layout.setHorizontalAlignment(GUI::layout::HA_CENTER, 0.0f, false);
    bar->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0.0f, false);
    bar->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0.0f, false);
    bar->layout.setHeightSizeLayout(GUI::layout::HSL_FILL, 0.0f, false);
    bar->connect(this, true);
    bar->setRedirect(this);
    struct part
    {
        button** field;
        const char* suffix;
        WIDGET_CLASS_COLOR colors;
        float layerU, layerV;
    };
    for (part p : {part{&bCloseComponent, "_BCLOSE_COMPONENT", WCC_BUTTON_CLOSE, 64.0f, 64.0f},
                   part{&bMinComponent, "_BMIN_COMPONENT", WCC_BUTTON_ARROW, 48.0f, 80.0f},
                   part{&bMaxComponent, "_BMAX_COMPONENT", WCC_BUTTON_RESTORE, 32.0f, 64.0f},
                   part{&pinComponent, "_PIN_COMPONENT", WCC_BUTTON_ARROW, 0.0f, 96.0f}})
    {
        button* b = gui->addButton(id + p.suffix);
        if (!b)
            return false;
        b->setFlag(WFLAGS_PRIVATE, true);
        b->setCaptionAutosize(std::wstring(), true);
        b->setSkinAsWinButtonClose();
        b->setjustColor(p.colors);
        b->setLayer(p.layerU, p.layerV, WCC_CUSTOM_WIDGET);
        b->setRedirect(this);
        b->connect(bar, true);
        *p.field = b;
    }
    pinComponent->setCheckable(true);
    captionComponent = gui->addLabel(id + "_CAPTION_COMPONENT");
    if (!captionComponent)
        return false;
    captionComponent->setFlag(WFLAGS_PRIVATE, true);
    captionComponent->setCaptionAutosize(std::wstring(), true);
    captionComponent->setTextHorizontalAlign(font::TAH_CENTER);
    captionComponent->setTextVerticalAlign(font::TAV_CENTER);
    captionComponent->setRedirect(this);
    captionComponent->connect(bar, true);
    const std::vector<widget*> parts{this, bar, bCloseComponent, bMaxComponent, bMinComponent, captionComponent,
                                     pinComponent};
    for (widget* w : parts)
    {
        registerOwnHandler<&fullscreentitlebar::onMouseMoveEnter>(w, EVENT_MOUSE_MOVE_ENTER, this);
        registerOwnHandler<&fullscreentitlebar::onMouseMove>(w, EVENT_MOUSE_MOVE, this);
        registerOwnHandler<&fullscreentitlebar::onMouseMoveLeave>(w, EVENT_MOUSE_MOVE_LEAVE, this);
    }
    registerOwnHandler<&fullscreentitlebar::onPin>(pinComponent, EVENT_CHECKED, this);
    registerOwnHandler<&fullscreentitlebar::onPin>(pinComponent, EVENT_UNCHECKED, this);
    registerOwnHandler<&fullscreentitlebar::onClose>(bCloseComponent, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&fullscreentitlebar::onMinimized>(bMinComponent, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&fullscreentitlebar::onRestore>(bMaxComponent, EVENT_MOUSE_LEFT_CLICK, this);
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refresh();
    off();
    return true;
}

void fullscreentitlebar::doRefresh()
{
    widget::doRefresh();
    if (!bar)
        return;
    auto fixedAt = [](widget* w, GUI::layout::HORIZONTAL_ALIGNMENT h, float offset) {
        w->layout.setWidthSizeLayout(GUI::layout::WSL_FIXED, 0.0f, false);
        w->layout.setHeightSizeLayout(GUI::layout::HSL_FIXED, 0.0f, false);
        w->layout.setHorizontalAlignment(h, offset, false);
        w->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0.0f, false);
    };
    fixedAt(captionComponent, GUI::layout::HA_CENTER, 0.0f);
    if (window)
    {
        bCloseComponent->visible.setValue(window->isButtonClose());
        bMaxComponent->visible.setValue(window->isButtonRestore());
        bMinComponent->visible.setValue(window->isButtonMinimized());
    }
    guiController* gui = getGuiController();
    if (SYSTEM::winMain* win = gui ? gui->getEngineWindow() : nullptr)
        captionComponent->setCaptionAutosize(win->getCaption(), true);
    // Buttons from the right edge, 2 pixels in, 18 pixels apart; hidden ones take no room.
    float x = 0.0f;
    int shown = 0;
    for (button* b : {bCloseComponent, bMaxComponent, bMinComponent})
        if (b->visible.cV())
        {
            fixedAt(b, GUI::layout::HA_RIGHT, x - 2.0f);
            x -= 18.0f;
            ++shown;
        }
    fixedAt(pinComponent, GUI::layout::HA_LEFT, 2.0f);
    const float w = captionComponent->getWidth(), h = captionComponent->getHeight();
    fixedAt(captionComponent, GUI::layout::HA_LEFT, 23.0f);
    setSize(w + 33.0f + 18.0f * static_cast<float>(shown) + 5.0f, h + 10.0f);
    place();
}

void fullscreentitlebar::place()
{
    widget* parent = getParent();
    if (!parent)
        return;
    const float w = parent->getWidth(), h = parent->getHeight();
    const MATH::point4<float>& m = parent->getMargin();
    setPosition((w - size.x) / 2.0f, h - m.z - size.y + slideOffset);
}

bool fullscreentitlebar::preUpdate(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update)
{
    widget::preUpdate(ctx, update);
    const float step = update ? static_cast<float>(update->updateElapsedTime.cV()) * SPEED : 0.0f;
    const float height = getHeight();
    bool moved = false;
    if (isSlidingOut())
    {
        moved = true;
        slideOffset += step;
        if (slideOffset >= height)
        {
            setFlag(WFLAGS_CLASS_DIRTY, false);
            if (bar)
                bar->visible.setValue(false);
            slideOffset = height - 4.0f;
        }
    }
    else if (isSlidingIn())
    {
        moved = true;
        slideOffset -= step;
        if (slideOffset <= 0.0f)
        {
            setFlag(WFLAGS_TREEVIEWITEM_OPEN, false);
            slideOffset = 0.0f;
        }
    }
    if (moved)
    {
        place();
        if (window)
            window->refresh();
    }
    return true;
}

void fullscreentitlebar::onPin(const inputEvent*)
{
    if (pinComponent)
        pinComponent->setLayer(pinComponent->checked.cV() ? 16.0f : 0.0f, 96.0f, WCC_CUSTOM_WIDGET);
}

void fullscreentitlebar::on()
{
    setFlag(WFLAGS_TREEVIEWITEM_OPEN, true);
    visible.setValue(true);
    if (bar)
        bar->visible.setValue(true);
    refresh();
}

void fullscreentitlebar::off()
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
    visible.setValue(false);
    refresh();
}

void fullscreentitlebar::onMouseMoveEnter(const inputEvent*)
{
    if (pinComponent && pinComponent->checked.cV())
        return;
    setFlag(WFLAGS_CLASS_DIRTY, false);
    setFlag(WFLAGS_TREEVIEWITEM_OPEN, true);
    if (bar)
        bar->visible.setValue(true);
}

void fullscreentitlebar::onMouseMoveLeave(const inputEvent*)
{
    if (pinComponent && pinComponent->checked.cV())
        return;
    setFlag(WFLAGS_TREEVIEWITEM_OPEN, false);
    setFlag(WFLAGS_CLASS_DIRTY, true);
}

void fullscreentitlebar::onClose(const inputEvent*)
{
    if (window && window->getHWnd())
        PLATFORM::postMessage(window->getHWnd(), PLATFORM::WM_CLOSE, 0, 0);
}

void fullscreentitlebar::onMinimized(const inputEvent*)
{
    if (window && window->getHWnd())
        PLATFORM::showWindow(window->getHWnd(), PLATFORM::SW_MINIMIZE);
}

void fullscreentitlebar::onRestore(const inputEvent*)
{
    guiController* gui = getGuiController();
    SYSTEM::winMain* win = gui ? gui->getEngineWindow() : nullptr;
    if (win && win->isFullScreen() && win->getHWnd())
        win->setFullScreen(false, false);
}

} // namespace GUI
} // namespace RIR
