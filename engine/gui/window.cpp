#include "engine/gui/window.h"

#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/winMain.h"
#include "engine/io/xmlNode.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/transformStack.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;
using SYSTEM::WINDOW_SHOW_MODE;

namespace
{

typedef layout L;

struct borderSpec
{
    L::WIDTH_SIZE_LAYOUT widthMode;
    float width;
    L::HEIGHT_SIZE_LAYOUT heightMode;
    float height;
    L::HORIZONTAL_ALIGNMENT horizontal;
    float x;
    L::VERTICAL_ALIGNMENT vertical;
    float y;
    float u, v;
};

// In the order of window::BORDER_PIECE. Fixed sides are 16 pixels; fill offsets and alignments put the
// frame 12 pixels beyond the left and top edges and 11 beyond the right and bottom ones.
const borderSpec BORDERS[window::BORDER_COUNT] = {
    {L::WSL_FIXED, 16, L::HSL_FILL, -9, L::HA_LEFT, -12, L::VA_BOTTOM, 5, 0, 160},
    {L::WSL_FIXED, 16, L::HSL_FILL, -9, L::HA_RIGHT, 11, L::VA_BOTTOM, 5, 32, 160},
    {L::WSL_FIXED, 16, L::HSL_FIXED, 16, L::HA_RIGHT, 11, L::VA_BOTTOM, -11, 32, 144},
    {L::WSL_FIXED, 16, L::HSL_FIXED, 16, L::HA_LEFT, -12, L::VA_BOTTOM, -11, 0, 144},
    {L::WSL_FILL, -9, L::HSL_FIXED, 16, L::HA_LEFT, 4, L::VA_BOTTOM, -11, 16, 144},
    {L::WSL_FIXED, 16, L::HSL_FIXED, 16, L::HA_RIGHT, 11, L::VA_TOP, 12, 32, 176},
    {L::WSL_FIXED, 16, L::HSL_FIXED, 16, L::HA_LEFT, -12, L::VA_TOP, 12, 0, 176},
    {L::WSL_FILL, -9, L::HSL_FIXED, 16, L::HA_LEFT, 4, L::VA_TOP, 12, 16, 176},
};

// System cursor ids of the pieces, in the same order.
const int BORDER_CURSORS[window::BORDER_COUNT] = {
    PLATFORM::IDC_SIZEWE,   PLATFORM::IDC_SIZEWE,   PLATFORM::IDC_SIZENWSE, PLATFORM::IDC_SIZENESW,
    PLATFORM::IDC_SIZENS,   PLATFORM::IDC_SIZENESW, PLATFORM::IDC_SIZENWSE, PLATFORM::IDC_SIZENS,
};

// A corner's two straight halves: horizontal first, then vertical.
const int CORNER_HALVES[window::BORDER_COUNT][2] = {
    {-1, -1},
    {-1, -1},
    {window::BORDER_RIGHT, window::BORDER_BOTTOM},
    {window::BORDER_LEFT, window::BORDER_BOTTOM},
    {-1, -1},
    {window::BORDER_RIGHT, window::BORDER_TOP},
    {window::BORDER_LEFT, window::BORDER_TOP},
    {-1, -1},
};

// Icon layers of the caption buttons.
const float ICON_CLOSE[2] = {64, 64};
const float ICON_RESTORE[2] = {48, 64};
const float ICON_MAXIMIZED[2] = {32, 64};
const float ICON_MINIMIZE[2] = {64, 80};
const float ICON_MINIMIZED[2] = {48, 80};

void place(widget* w, L::WIDTH_SIZE_LAYOUT wm, float wo, L::HEIGHT_SIZE_LAYOUT hm, float ho,
           L::HORIZONTAL_ALIGNMENT ha, float x, L::VERTICAL_ALIGNMENT va, float y)
{
    w->layout.setWidthSizeLayout(wm, wo, false);
    w->layout.setHeightSizeLayout(hm, ho, false);
    w->layout.setHorizontalAlignment(ha, x, false);
    w->layout.setVerticalAlignment(va, y, false);
}

// On the window's own lists: its registerInputEventCallBack forwards to the client area.
template <auto M> void registerOnWindow(window* w, EVENT_TYPE type)
{
    inputEventDelegate d = inputEventDelegate::create<M>(w, nullptr);
    w->widget::registerInputEventCallBack(type, d);
}

} // namespace

window::window(SYSTEM::winBase* host)
    : widget(host), SYSTEM::winBase(host && host->getRenderingContext() ? host->getRenderingContext()->renderer
                                                                        : nullptr,
                                    nullptr)
{
    widgetClass = WC_WINDOW;
    caption = L"Window";
    position = MATH::point3<float>(0, 0, 0);
    size = MATH::point3<float>(120, 100, 1);
    minSize = MATH::point3<float>(120, 100, 1);
    margin = MATH::point4<float>(0, 0, 0, 0);
    // The frame stands 12 pixels out on the left and top, 11 on the right and bottom.
    clipOutset = MATH::point4<float>(12, 11, 12, 11);
    savedSize = MATH::point3<float>(120, 100, 1);
    savedPosition = MATH::point3<float>(0, 0, 0);
    showMode = SYSTEM::WINDOW_SHOW_NORMAL;
    windowCamera.initViewMatrix(MATH::matrix4<float>());
    windowCamera.initProjectionMatrix(MATH::matrix4<float>());
    visibleButtonClose.setValue(true);
}

window::window() = default;

window::~window()
{
    if (guiController* controller = widget::getGuiController())
        controller->rehost(this, widget::window);
}

void window::attachToGui(guiControllerInterface* controller, std::unique_ptr<RENDERING::renderingContext> context)
{
    gui = controller;
    ownContext = std::move(context);
    renderCtx = ownContext.get();
    if (SYSTEM::winBase* h = widget::window)
        inputCtx = h->getInputContext();
}

bool window::config()
{
    guiController* controller = widget::getGuiController();
    if (!controller)
        return false;
    desktopLevel1 = hold(controller->addPicturebox(controller->getUniqueId()));
    if (!desktopLevel1)
        return false;
    desktopLevel1->setFlag(WFLAGS_LOCAL_EVENT_COORDS, true);
    desktopLevel0 = hold(controller->addPicturebox(controller->getUniqueId()));
    if (!desktopLevel0)
        return false;

    for (int i = 0; i < BORDER_COUNT; i++)
    {
        panel* p = controller->addPanel(controller->getUniqueId());
        if (!p)
            return false;
        const borderSpec& s = BORDERS[i];
        p->setFlag(WFLAGS_PRIVATE, true);
        p->setjustColor(WCC_WINDOW_BORDER);
        p->connect(this, true);
        p->setRedirect(this);
        p->setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, true);
        p->setFlag(WFLAGS_SHADOW_ENABLED, false);
        p->setSize(s.widthMode == L::WSL_FIXED ? s.width : p->getWidth(),
                   s.heightMode == L::HSL_FIXED ? s.height : p->getHeight());
        place(p, s.widthMode, s.widthMode == L::WSL_FILL ? s.width : 0, s.heightMode,
              s.heightMode == L::HSL_FILL ? s.height : 0, s.horizontal, s.x, s.vertical, s.y);
        p->adjustUV(s.u, s.v);
        border[i] = hold(p);
    }

    captionBar = hold(controller->addButton(controller->getUniqueId()));
    if (!captionBar)
        return false;
    captionBar->setFlag(WFLAGS_PRIVATE, true);
    captionBar->setCaptionAutosize(caption, true);
    captionBar->setTextHorizontalAlign(font::TAH_LEFT);
    captionBar->setTextVerticalAlign(font::TAV_CENTER);
    place(captionBar, L::WSL_FILL, -65, L::HSL_FIXED, 0, L::HA_LEFT, 5, L::VA_TOP, -4);
    captionBar->setPressOffset(0, 0);
    captionBar->setRedirect(this);
    captionBar->connect(this, true);

    const WIDGET_CLASS_COLOR colors[3] = {WCC_BUTTON_CLOSE, WCC_BUTTON_RESTORE, WCC_BUTTON_ARROW};
    const float* icons[3] = {ICON_CLOSE, ICON_RESTORE, ICON_MINIMIZE};
    const float right[3] = {-7, -25, -43};
    button** parts[3] = {&buttonClose, &buttonRestore, &buttonMinimized};
    for (int i = 0; i < 3; i++)
    {
        button* b = controller->addButton(controller->getUniqueId());
        if (!b)
            return false;
        b->setFlag(WFLAGS_PRIVATE, true);
        b->setCaptionAutosize(std::wstring(), true);
        // The small window-button body (resting, hovered and pressed cells, 16 x 16) with its icon layer.
        b->setSkinAsWinButtonClose();
        b->setjustColor(colors[i]);
        b->setLayer(icons[i][0], icons[i][1], WCC_CUSTOM_WIDGET);
        place(b, L::WSL_FIXED, 0, L::HSL_FIXED, 0, L::HA_RIGHT, right[i], L::VA_TOP,
              -4 - (captionHeight() - 16) * 0.5f);
        b->setRedirect(this);
        b->connect(this, true);
        *parts[i] = hold(b);
        if (i == 0)
        {
            visibleButtonClose.setValue(true);
            visibleButtonClose.registerEventOnChangeValue(
                SYSTEM::makeSharedDelegate<&window::visibleButtonCloseChange>(this));
        }
    }

    desktopLevel0->setFlag(WFLAGS_PRIVATE, true);
    desktopLevel0->setjustColor(WCC_WINDOW_CLIENT_AREA);
    place(desktopLevel0, L::WSL_FILL, -9, L::HSL_FILL, 1 - (captionHeight() + 9), L::HA_LEFT, 4, L::VA_BOTTOM, 4);
    desktopLevel0->setRedirect(this);
    desktopLevel0->connect(this, true);

    desktopLevel1->setFlag(WFLAGS_PRIVATE, true);
    desktopLevel1->setjustColor(WCC_WINDOW_CLIENT_AREA);
    desktopLevel1->setRedirect(this);
    desktopLevel1->connect(desktopLevel0, true);
    place(desktopLevel1, L::WSL_FILL, 0, L::HSL_FILL, 0, L::HA_LEFT, 0, L::VA_BOTTOM, 0);
    desktopLevel1->drawDelegate = SYSTEM::makeSharedDelegate<&window::windowDraw>(this);

    arrangeStyle();

    registerOnWindow<&window::onMouseDrag>(this, EVENT_MOUSE_LEFT_DRAG);
    registerOnWindow<&window::onMouseDragLeave>(this, EVENT_MOUSE_LEFT_DRAG_END);
    registerOnWindow<&window::onMouseLeftClick>(this, EVENT_MOUSE_LEFT_CLICK);
    registerOnWindow<&window::onBorderMouseMoveEnter>(this, EVENT_MOUSE_MOVE_ENTER);
    registerOnWindow<&window::onBorderMouseMoveEnter>(this, EVENT_MOUSE_MOVE);
    registerOnWindow<&window::onBorderMouseMoveLeave>(this, EVENT_MOUSE_MOVE_LEAVE);
    registerOnWindow<&window::onWindowCaption>(this, EVENT_CAPTION_CHANGE);
    registerOnWindow<&window::onWindowCaption>(this, EVENT_FONT_CHANGE);

    setIdFont("ID_FONT1", true);
    setCaption(std::wstring(caption), true);
    setTextHorizontalAlign(font::TAH_LEFT);
    setResizable(resizable);
    sizePositionChanged();
    return init();
}

// Delegates and host --------------------------------------------------------------------------------

void window::registerInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    if (desktopLevel1)
        desktopLevel1->registerInputEventCallBack(type, d);
}

void window::unRegisterInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    if (desktopLevel1)
        desktopLevel1->unRegisterInputEventCallBack(type, d);
}

void window::registerDropFileEventCallBack(dropFileEventDelegate& d)
{
    if (desktopLevel1)
        desktopLevel1->registerDropFileEventCallBack(d);
}

void window::unRegisterDropFileEventCallBack(dropFileEventDelegate& d)
{
    if (desktopLevel1)
        desktopLevel1->unRegisterDropFileEventCallBack(d);
}

void window::registerAbsoluteInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    guiController* controller = widget::getGuiController();
    if (controller && controller->getEngineWindow())
        controller->getEngineWindow()->registerAbsoluteInputEventCallBack(type, d);
}

void window::unRegisterAbsoluteInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    guiController* controller = widget::getGuiController();
    if (controller && controller->getEngineWindow())
        controller->getEngineWindow()->unRegisterAbsoluteInputEventCallBack(type, d);
}

void window::refresh()
{
    widget::refresh();
    guiController* controller = widget::getGuiController();
    if (controller && controller->getEngineWindow())
        controller->getEngineWindow()->refresh();
}

void window::setOnFocusOnClick()
{
    if (desktopLevel1)
        desktopLevel1->setOnFocusOnClick();
}

void window::setMouseCursor(PLATFORM::HCURSOR c)
{
    if (widget::window)
        widget::window->setMouseCursor(c);
}

void window::setPreviousMouseCursor()
{
    if (widget::window)
        widget::window->setPreviousMouseCursor();
}

const PLATFORM::HCURSOR& window::getMouseCursor() const
{
    static const PLATFORM::HCURSOR none = nullptr;
    return widget::window ? widget::window->getMouseCursor() : none;
}

const PLATFORM::HCURSOR& window::getPreviousMouseCursor() const
{
    static const PLATFORM::HCURSOR none = nullptr;
    return widget::window ? widget::window->getPreviousMouseCursor() : none;
}

MATH::point2<float> window::getAbsoluteBaricenter()
{
    guiController* controller = widget::getGuiController();
    SYSTEM::winMain* native = controller ? controller->getEngineWindow() : nullptr;
    const MATH::point3<float> at = getAbsolutePos();
    const float nx = native ? native->getPositionX() : 0, ny = native ? native->getPositionY() : 0;
    return MATH::point2<float>(nx + at.x + getWidth() * 0.5f, ny + at.y + getHeight() * 0.5f);
}

void window::setMousePosition(float x, float y)
{
    guiController* controller = widget::getGuiController();
    if (!controller || !controller->getEngineWindow())
        return;
    const MATH::point3<float> at = getAbsolutePos();
    controller->getEngineWindow()->setMousePosition(at.x + x, at.y + y);
}

void window::setMousePosition(const MATH::point2<float>& p)
{
    setMousePosition(p.x, p.y);
}

// Client area ---------------------------------------------------------------------------------------

bool window::addWidget(const std::string& name)
{
    guiController* controller = widget::getGuiController();
    widget* w = controller ? controller->getWidget(name) : nullptr;
    if (!w || !desktopLevel1)
        return false;
    w->invalidate();
    w->refresh();
    return w->connect(desktopLevel1, true) != nullptr;
}

bool window::removeWidget(const std::string& name)
{
    guiController* controller = widget::getGuiController();
    widget* w = controller ? controller->getWidget(name) : nullptr;
    if (!w)
        return false;
    w->disconnectFromAllMaster();
    return true;
}

bool window::removeAndDeleteWidget(const std::string& name)
{
    guiController* controller = widget::getGuiController();
    const bool done = controller && controller->eraseAfter(name);
    refresh();
    return done;
}

void window::forgetReferencesTo(widget* gone)
{
    widget::forgetReferencesTo(gone);
    forgetAmong(gone, captionBar, buttonClose, buttonMinimized, buttonRestore, desktopLevel0, desktopLevel1);
    for (panel*& p : border)
        forgetAmong(gone, p);
}

std::array<widget*, 12> window::frameParts() const
{
    return {border[0], border[1], border[2],  border[3],     border[4],     border[5],
            border[6], border[7], captionBar, buttonClose, buttonRestore, buttonMinimized};
}

void window::showOnlyClientArea(bool on)
{
    for (widget* part : frameParts())
        if (part)
            part->visible.setValue(!on);
    arrangeStyle();
}

bool window::isOnlyClientArea() const
{
    for (widget* part : frameParts())
        if (part && part->visible.cV())
            return false;
    return true;
}

const RENDERING::INSTANCING::textureInstance& window::getDesktopTextureState() const
{
    static const RENDERING::INSTANCING::textureInstance none;
    return desktopLevel1 ? desktopLevel1->texture : none;
}

namespace
{

void paintDesktop(picturebox* target, const CORE::color& c1, const CORE::color* c2)
{
    if (!target)
        return;
    target->setColorNormal(c1);
    if (c2)
        target->setSecondColor(*c2);
}

} // namespace

void window::setDesktopColorNormal(const CORE::color& c1, const CORE::color& c2)
{
    setDesktopColorNormalLevel0(c1, c2);
    setDesktopColorNormalLevel1(c1, c2);
}

void window::setDesktopColorNormal(const CORE::color& c)
{
    setDesktopColorNormalLevel0(c);
    setDesktopColorNormalLevel1(c);
}

void window::setDesktopColorNormalLevel0(const CORE::color& c1, const CORE::color& c2)
{
    paintDesktop(desktopLevel0, c1, &c2);
}

void window::setDesktopColorNormalLevel0(const CORE::color& c)
{
    paintDesktop(desktopLevel0, c, nullptr);
}

void window::setDesktopColorNormalLevel1(const CORE::color& c1, const CORE::color& c2)
{
    paintDesktop(desktopLevel1, c1, &c2);
}

void window::setDesktopColorNormalLevel1(const CORE::color& c)
{
    paintDesktop(desktopLevel1, c, nullptr);
}

const CORE::color& window::getDesktopColorNormal() const
{
    return desktopLevel1 ? desktopLevel1->getColorNormal() : colorNormal;
}

void window::setCaptionColorNormal(const CORE::color& c)
{
    if (captionBar)
        captionBar->setColorNormal(c);
}

const CORE::color& window::getCaptionColorNormal() const
{
    return captionBar ? captionBar->getColorNormal() : colorNormal;
}

void window::setCaptionColorDown(const CORE::color& c)
{
    if (captionBar)
        captionBar->setColorDown(c);
}

const CORE::color& window::getCaptionColorDown() const
{
    return captionBar ? captionBar->getColorDown() : colorDown;
}

void window::setCaptionColorHighlighted(const CORE::color& c)
{
    if (captionBar)
        captionBar->setColorHighlighted(c);
}

const CORE::color& window::getCaptionColorHighlighted() const
{
    return captionBar ? captionBar->getColorHighlighted() : colorHighlighted;
}

void window::setCaptionColorDisabled(const CORE::color& c)
{
    if (captionBar)
        captionBar->setColorDisabled(c);
}

const CORE::color& window::getCaptionColorDisabled() const
{
    return captionBar ? captionBar->getColorDisabled() : colorDisabled;
}

// Caption buttons and style -------------------------------------------------------------------------

float window::captionHeight()
{
    return captionBar ? captionBar->getHeight() : 0;
}

void window::showFrameButton(button* b, bool shown)
{
    if (b)
        b->visible.setValue(shown);
    arrangeStyle();
}

void window::showButtonClose(bool shown)
{
    showFrameButton(buttonClose, shown);
    visibleButtonClose.V() = shown;
}

bool window::isButtonClose() const
{
    return buttonClose && buttonClose->visible.cV();
}

void window::showButtonRestore(bool shown)
{
    showFrameButton(buttonRestore, shown);
}

bool window::isButtonRestore() const
{
    return buttonRestore && buttonRestore->visible.cV();
}

void window::showButtonMinimized(bool shown)
{
    showFrameButton(buttonMinimized, shown);
}

bool window::isButtonMinimized() const
{
    return buttonMinimized && buttonMinimized->visible.cV();
}

void window::visibleButtonCloseChange()
{
    showButtonClose(visibleButtonClose.cV());
}

void window::arrangeStyle()
{
    for (widget* part : frameParts())
        if (!part)
            return;
    if (!desktopLevel0 || !desktopLevel1)
        return;
    const int closeShown = buttonClose->visible.cV() ? 1 : 0;
    const int restoreShown = buttonRestore->visible.cV() ? 1 : 0;
    const int shown = closeShown + restoreShown + (buttonMinimized->visible.cV() ? 1 : 0);
    captionBar->layout.setWidthSizeLayout(L::WSL_FILL, -18.0f * shown - 6 - 5, false);
    const float top = -4 - (captionHeight() - 16) * 0.5f;
    place(buttonClose, L::WSL_FIXED, 0, L::HSL_FIXED, 0, L::HA_RIGHT, -7, L::VA_TOP, top);
    place(buttonRestore, L::WSL_FIXED, 0, L::HSL_FIXED, 0, L::HA_RIGHT, closeShown ? -25.0f : -7.0f, L::VA_TOP,
          top);
    place(buttonMinimized, L::WSL_FIXED, 0, L::HSL_FIXED, 0, L::HA_RIGHT, -7.0f - 18.0f * (closeShown + restoreShown),
          L::VA_TOP, top);
    if (!isOnlyClientArea())
        place(desktopLevel0, L::WSL_FILL, -9, L::HSL_FILL, 1 - (captionHeight() + 5 + 4), L::HA_LEFT, 4,
              L::VA_BOTTOM, 4);
    else
        place(desktopLevel0, L::WSL_FILL, 0, L::HSL_FILL, 0, L::HA_CENTER, 0, L::VA_CENTER, 0);
}

void window::setBorderActive(bool on)
{
    for (panel* p : border)
        if (p)
            p->setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, on);
}

void window::setFocusBorder(bool on)
{
    setBorderActive(on);
}

void window::setResizable(bool on)
{
    setFocusBorder(on);
    resizable = on;
    if (widget::window)
        widget::window->refresh();
}

// Show modes ----------------------------------------------------------------------------------------

canvas* window::findDesktop() const
{
    widget* parent = getParent();
    if (!parent)
        return nullptr;
    if (parent->getClass() == WC_CANVAS)
        return static_cast<canvas*>(parent);
    return static_cast<canvas*>(parent->isChildOfClassId(WC_CANVAS));
}

void window::setWindowShowMode(WINDOW_SHOW_MODE m)
{
    const WINDOW_SHOW_MODE c = showMode;
    const bool changed = m != c;
    const bool wasApplying = applyingShowMode;
    applyingShowMode = true;
    canvas* desk = findDesktop();
    const float bar = captionHeight() + 9;
    if (changed && c == SYSTEM::WINDOW_SHOW_NORMAL &&
        (m == SYSTEM::WINDOW_SHOW_MAXIMIZED || m == SYSTEM::WINDOW_SHOW_MINIMIZED))
    {
        savedPosition = position;
        savedSize = size;
    }
    switch (m)
    {
    case SYSTEM::WINDOW_SHOW_NORMAL:
        if (changed && c == SYSTEM::WINDOW_SHOW_MAXIMIZED)
        {
            position = savedPosition;
            size = savedSize;
        }
        else if (changed && c == SYSTEM::WINDOW_SHOW_MINIMIZED)
        {
            size.y = savedSize.y;
            position.y = position.y - (savedSize.y - bar);
        }
        if (changed && (c == SYSTEM::WINDOW_SHOW_MAXIMIZED || c == SYSTEM::WINDOW_SHOW_MINIMIZED))
            _sizePositionChanged();
        if (buttonRestore)
            buttonRestore->setLayer(ICON_RESTORE[0], ICON_RESTORE[1], WCC_CUSTOM_WIDGET);
        if (buttonMinimized)
            buttonMinimized->setLayer(ICON_MINIMIZE[0], ICON_MINIMIZE[1], WCC_CUSTOM_WIDGET);
        if (resizable)
            setBorderActive(true);
        for (button* b : {buttonMinimized, buttonRestore})
            if (b)
                b->enabled.setValue(true);
        break;
    case SYSTEM::WINDOW_SHOW_MAXIMIZED:
        if (desk)
        {
            position = MATH::point3<float>(0, 0, 0);
            size.x = static_cast<float>(desk->renderTarget.width.cV());
            size.y = static_cast<float>(desk->renderTarget.height.cV());
        }
        _sizePositionChanged();
        if (buttonRestore)
            buttonRestore->setLayer(ICON_MAXIMIZED[0], ICON_MAXIMIZED[1], WCC_CUSTOM_WIDGET);
        if (resizable)
            setBorderActive(false);
        if (buttonMinimized)
            buttonMinimized->enabled.setValue(false);
        break;
    case SYSTEM::WINDOW_SHOW_MINIMIZED:
        position.y = position.y + (size.y - bar);
        size.y = bar;
        _sizePositionChanged();
        if (buttonMinimized)
            buttonMinimized->setLayer(ICON_MINIMIZED[0], ICON_MINIMIZED[1], WCC_CUSTOM_WIDGET);
        if (resizable)
            setBorderActive(false);
        if (buttonRestore)
            buttonRestore->enabled.setValue(false);
        break;
    case SYSTEM::WINDOW_SHOW_HIDDEN:
        visible.setValue(false);
        break;
    default:
        break;
    }
    showMode = m;
    applyingShowMode = wasApplying;
    if (widget::window)
        widget::window->refresh();
}

void window::_sizePositionChanged()
{
    widget::sizePositionChanged();
}

void window::sizePositionChanged()
{
    _sizePositionChanged();
    if (!applyingShowMode)
        setWindowShowMode(showMode);
}

void window::computeSizePositionChanged()
{
    widget::computeSizePositionChanged();
    if (!desktopLevel1 || !renderCtx)
        return;
    const MATH::point3<float> at = desktopLevel1->getAbsolutePos();
    renderCtx->x.setValue(static_cast<int>(at.x));
    renderCtx->y.setValue(static_cast<int>(at.y));
    renderCtx->width.setValue(static_cast<int>(desktopLevel1->getWidth()));
    renderCtx->height.setValue(static_cast<int>(desktopLevel1->getHeight()));
}

// Mouse ---------------------------------------------------------------------------------------------

int window::borderOf(const inputEvent* e) const
{
    for (int i = 0; e && i < BORDER_COUNT; i++)
        if (e->secondWidget && e->secondWidget == border[i])
            return i;
    return BORDER_COUNT;
}

void window::onBorderMouseMoveEnter(const inputEvent* e)
{
    const int piece = borderOf(e);
    if (!resizable || showMode != SYSTEM::WINDOW_SHOW_NORMAL || piece == BORDER_COUNT)
        return;
    PLATFORM::HCURSOR wanted = PLATFORM::loadCursor(BORDER_CURSORS[piece]);
    if (getMouseCursor() != wanted)
        setMouseCursor(wanted);
}

void window::onMouseDragEnter(const inputEvent* e)
{
    onBorderMouseMoveEnter(e);
}

void window::onBorderMouseMoveLeave(const inputEvent* e)
{
    if (borderOf(e) != BORDER_COUNT)
        setMouseCursor(PLATFORM::loadCursor(PLATFORM::IDC_ARROW));
}

void window::dragBorder(int piece, float dx, float dy)
{
    const float w = getWidth(), h = getHeight(), x = getPositionX(), y = getPositionY();
    switch (piece)
    {
    case BORDER_LEFT:
        if (w - dx >= minSize.x && x + dx >= 0)
        {
            setWidth(w - dx);
            setPositionX(x + dx);
        }
        break;
    case BORDER_RIGHT:
        if (w + dx >= minSize.x)
            setWidth(w + dx);
        break;
    case BORDER_BOTTOM:
        if (h - dy >= minSize.y && y + dy >= 0)
        {
            setHeight(h - dy);
            setPositionY(y + dy);
        }
        break;
    case BORDER_TOP:
        if (h + dy >= minSize.y)
            setHeight(h + dy);
        break;
    default:
        break;
    }
}

void window::onMouseDrag(const inputEvent* e)
{
    if (!e)
        return;
    onBorderMouseMoveEnter(e);
    canvas* desk = findDesktop();
    const int piece = borderOf(e);
    if (piece != BORDER_COUNT)
    {
        if (!resizable || showMode != SYSTEM::WINDOW_SHOW_NORMAL)
            return;
        if (CORNER_HALVES[piece][0] < 0)
            dragBorder(piece, e->dx, e->dy);
        else
            for (int half : CORNER_HALVES[piece])
                dragBorder(half, e->dx, e->dy);
        return;
    }
    if (!captionBar || e->secondWidget != captionBar || showMode == SYSTEM::WINDOW_SHOW_MAXIMIZED || !desk)
        return;
    const float deskW = static_cast<float>(desk->renderTarget.width.cV());
    const float deskH = static_cast<float>(desk->renderTarget.height.cV());
    const float w = getWidth(), h = getHeight();
    float nx = getPositionX() + e->dx, ny = getPositionY() + e->dy;
    bool corrected = false;
    if (nx < 0)
        nx = 0, corrected = true;
    if (nx + w > deskW)
        nx = deskW - w, corrected = true;
    if (ny < 0)
        ny = 0, corrected = true;
    if (ny + h > deskH)
        ny = deskH - h, corrected = true;
    if (!corrected && e->dx == 0 && e->dy == 0)
        return;
    setPosition(nx, ny);
}

void window::onMouseDragLeave(const inputEvent* e)
{
    onBorderMouseMoveLeave(e);
    inputEvent pull(EVENT_MOUSE_LEFT_DRAG_END, this, captionBar);
    onMouseDrag(&pull);
}

void window::onMouseLeftClick(const inputEvent* e)
{
    const widget* source = e ? e->secondWidget : nullptr;
    if (source && source == buttonRestore)
    {
        if (desktopLevel0)
            desktopLevel0->visible.setValue(true);
        setWindowShowMode(showMode != SYSTEM::WINDOW_SHOW_MAXIMIZED ? SYSTEM::WINDOW_SHOW_MAXIMIZED
                                                                    : SYSTEM::WINDOW_SHOW_NORMAL);
    }
    else if (source && source == buttonMinimized)
    {
        const bool restoring = showMode == SYSTEM::WINDOW_SHOW_MINIMIZED;
        setWindowShowMode(restoring ? SYSTEM::WINDOW_SHOW_NORMAL : SYSTEM::WINDOW_SHOW_MINIMIZED);
        if (desktopLevel0)
            desktopLevel0->visible.setValue(restoring);
    }
    else if (source && source == buttonClose)
        closeWindow();
    if (widget::window)
        widget::window->refresh();
}

void window::closeWindow()
{
    closeRequested = true;
    windowIsClosing(closeRequested);
    guiController* controller = widget::getGuiController();
    if (closeRequested && controller)
        controller->eraseAfter(id);
}

void window::onWindowCaption(const inputEvent*)
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
}

// Passes --------------------------------------------------------------------------------------------

void window::render(RENDERING::renderingContext* ctx)
{
    if (hasFlag(WFLAGS_CLASS_DIRTY) && captionBar)
    {
        captionBar->setIdFont(getIdFont(), false);
        captionBar->setTextHorizontalAlign(getTextHorizontalAlign());
        captionBar->setTextVerticalAlign(getTextVerticalAlign());
        captionBar->setCaptionAutosize(caption, false);
        captionBar->setTextColorNormal(textColorNormal);
        captionBar->setTextColorHighlighted(textColorHighlighted);
        captionBar->setTextColorDisabled(textColorDisabled);
        captionBar->setTextColorDown(textColorDown);
        arrangeStyle();
        setFlag(WFLAGS_CLASS_DIRTY, false);
    }
    widget::render(ctx);
}

void window::windowDraw()
{
    RENDERING::renderingContext* ctx = widget::window ? widget::window->getRenderingContext() : nullptr;
    if (!ctx)
    {
        draw();
        return;
    }
    ctx->cameraStack->pushCameraState(&windowCamera, true);
    ctx->transformStack->pushTransformState(windowTransform, true);
    draw();
    ctx->transformStack->popTransformState(true);
    ctx->cameraStack->popCameraState(true);
}

void window::widgetUpdate()
{
    if (updateCtx)
        updateCtx->updateUPSTime();
    update();
}

// Descriptor ----------------------------------------------------------------------------------------

bool window::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    int v = 0;
    // First: switching the frame back on shows every button, which would undo the button keys.
    if (e.queryIntValue("SHOW_ONLY_CLIENT_AREA", v))
        showOnlyClientArea(v != 0);
    if (e.queryIntValue("BUTTON_CLOSE", v))
        showButtonClose(v != 0);
    if (e.queryIntValue("BUTTON_RESTORE", v))
        showButtonRestore(v != 0);
    if (e.queryIntValue("BUTTON_MINIMIZE", v))
        showButtonMinimized(v != 0);
    if (e.queryIntValue("RESIZABLE", v))
        setResizable(v != 0);
    return true;
}

bool window::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    e->setAttribute("BUTTON_CLOSE", isButtonClose() ? 1 : 0);
    e->setAttribute("BUTTON_RESTORE", isButtonRestore() ? 1 : 0);
    e->setAttribute("BUTTON_MINIMIZE", isButtonMinimized() ? 1 : 0);
    e->setAttribute("RESIZABLE", resizable ? 1 : 0);
    e->setAttribute("SHOW_ONLY_CLIENT_AREA", isOnlyClientArea() ? 1 : 0);
    return true;
}

bool window::saveChilds(IO::XML::xmlNode* parent) const
{
    return desktopLevel1 ? desktopLevel1->saveChilds(parent) : widget::saveChilds(parent);
}

void window::attachDescriptorChild(widget* child, bool nested)
{
    if (!child || !addWidget(child->getId()))
        widget::attachDescriptorChild(child, nested);
}

} // namespace GUI
} // namespace RIR
