#include "engine/gui/fullscreentitlebar.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widgetLook.h"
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
    bar = gui->add(WC_WIDGET, id + "_BAR");
    if (!bar)
        return false;
    bar->setFlag(WFLAGS_PRIVATE, true);
    bar->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    bar->connect(this, true);
    bar->setRedirect(this);
    struct part
    {
        button** field;
        const char* suffix;
    };
    for (part p : {part{&bCloseComponent, "_BCLOSE_COMPONENT"}, part{&bMinComponent, "_BMIN_COMPONENT"},
                   part{&bMaxComponent, "_BMAX_COMPONENT"}, part{&pinComponent, "_PIN_COMPONENT"}})
    {
        button* b = gui->addButton(id + p.suffix);
        if (!b)
            return false;
        b->setFlag(WFLAGS_PRIVATE, true);
        b->setSkinAsWinButtonClose();
        b->setRedirect(this);
        b->connect(bar, true);
        *p.field = b;
    }
    pinComponent->setCheckable(true);
    captionComponent = gui->add(WC_WIDGET, id + "_CAPTION_COMPONENT");
    if (!captionComponent)
        return false;
    captionComponent->setFlag(WFLAGS_PRIVATE, true);
    // A caption label's size until captions are measured.
    captionComponent->setSize(100.0f, 24.0f);
    captionComponent->setRedirect(this);
    captionComponent->connect(bar, true);
    for (widget* w : {static_cast<widget*>(this), bar, static_cast<widget*>(bCloseComponent),
                      static_cast<widget*>(bMaxComponent), static_cast<widget*>(bMinComponent), captionComponent,
                      static_cast<widget*>(pinComponent)})
    {
        registerOwnHandler<&fullscreentitlebar::onMouseMoveEnter>(w, EVENT_MOUSE_MOVE_ENTER, this);
        registerOwnHandler<&fullscreentitlebar::onMouseMove>(w, EVENT_MOUSE_MOVE, this);
        registerOwnHandler<&fullscreentitlebar::onMouseMoveLeave>(w, EVENT_MOUSE_MOVE_LEAVE, this);
    }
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
    if (window)
    {
        bCloseComponent->visible.setValue(window->isButtonClose());
        bMaxComponent->visible.setValue(window->isButtonRestore());
        bMinComponent->visible.setValue(window->isButtonMinimized());
    }
    int shown = 0;
    for (button* b : {bCloseComponent, bMaxComponent, bMinComponent})
        shown += b->visible.cV() ? 1 : 0;
    const float w = captionComponent->getWidth(), h = captionComponent->getHeight();
    setSize(w + 33.0f + 18.0f * static_cast<float>(shown) + 5.0f, h + 10.0f);
    const float width = size.x, height = size.y;
    bar->setRect2D(0.0f, 0.0f, width, height);
    // Buttons from the right edge, 2 pixels in, 18 pixels apart; hidden ones take no room.
    float right = -2.0f;
    for (button* b : {bCloseComponent, bMaxComponent, bMinComponent})
        if (b->visible.cV())
        {
            b->setPosition(width + right - BUTTON, (height - BUTTON) / 2.0f);
            right -= 18.0f;
        }
    pinComponent->setPosition(2.0f, (height - BUTTON) / 2.0f);
    captionComponent->setPosition(23.0f, (height - h) / 2.0f);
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

void fullscreentitlebar::render(RENDERING::renderingContext* ctx)
{
    widget::render(ctx);
    if (bar && bar->visible.cV())
    {
        const MATH::point3<float> at = getAbsolutePos();
        drawSkinCell(ctx, at.x, at.y, size.x, size.y, bar->getUVOriginU(), bar->getUVOriginV());
    }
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
