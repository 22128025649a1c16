#include "engine/gui/guiController.h"

#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/fullscreentitlebar.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/inputContext.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using RENDERING::RENDERSTATE::renderstate;

namespace
{

const unsigned long FOREVER = 0xFFFFFFFFul;

// A tooltip may open under the pointer (at a window's edge): it and its caption take no clicks, so a
// press there goes to the widget beneath it.
void passClicksThrough(widget& w)
{
    w.setFlag(WFLAGS_MOUSE_TARGET, false);
    for (int i = 0; i < w.getSlavesCount(); i++)
        if (widget* child = dynamic_cast<widget*>(w.getSlaveAtIndex(i)))
            passClicksThrough(*child);
}

// Holds the GUI mutex for one pass.
class held
{
public:
    explicit held(guiController& gui) : gui(gui) { gui.waitGuiMutex(FOREVER); }
    ~held() { gui.releaseGuiMutex(); }
    held(const held&) = delete;
    held& operator=(const held&) = delete;

private:
    guiController& gui;
};

} // namespace

guiController::guiController(SYSTEM::winMain* window)
    : guiMutex(true), engineWindow(window),
      toolTipTimer(SYSTEM::makeSharedDelegate<&guiController::onToolTipTimer>(this)), inputSchedule(this),
      skinTextureState(window && window->getRenderingContext() ? window->getRenderingContext()->textureStorage.get()
                                                               : nullptr)
{
    alphaState.set(false, RENDERING::RENDERSTATE::alphastate::AF_GEQUAL, 0.2f);
    blendState.set(true, RENDERING::RENDERSTATE::blendstate::SB_SRC_ALPHA,
                   RENDERING::RENDERSTATE::blendstate::DB_ONE_MINUS_SRC_ALPHA);
    toolTipTimer.setTimeout(900);
    if (window)
    {
        renderCtx = window->getRenderingContext();
        updateCtx = window->getUpdateContext();
        inputCtx = window->getInputContext();
    }
    setColorSchema(GUI_DEFAULT_COLOR_SCHEMA);
    setSkin(GUI_XP_SKIN);
}

guiController::~guiController()
{
    discard();
}

void guiController::init()
{
    held lock(*this);
    desktop = addCanvas("GUICONTROLLER_WIDGET_DESKTOP");
    if (desktop)
    {
        RENDERING::INSTANCING::renderTargetInstance& target = desktop->renderTarget;
        target.set(RENDERING::INSTANCING::renderTargetInstance::RT_SCREEN, std::string(), 0, 0, 0, 0,
                   CORE::color(0, 0, 0, 0), 1.0f, 0, false, false, false, true, true);
        if (renderCtx)
        {
            target.x.connect(&renderCtx->x, true);
            target.y.connect(&renderCtx->y, true);
            target.width.connect(&renderCtx->width, true);
            target.height.connect(&renderCtx->height, true);
            desktop->onResolutionChange();
        }
    }
    canvasList.clear();
    if (desktop)
        canvasList.push_back(desktop);
    pendingErase.clear();
    // The title bar: centred at the top of the desktop, above everything.
    fullScreenTitleBar = static_cast<fullscreentitlebar*>(
        addWidget("GUICONTROLLER_WIDGET_FULLSCREENTITLEBAR", new fullscreentitlebar(engineWindow)));
    if (fullScreenTitleBar)
        fullScreenTitleBar->setTopMost(true);
    // The tooltip: a hidden top-most button that shows its owner's text.
    toolTipWidget = addButton("GUICONTROLLER_WIDGET_TOOLTIPS");
    if (toolTipWidget)
    {
        toolTipWidget->setTopMost(true);
        toolTipWidget->visible.setValue(false);
        toolTipWidget->setSkinAsToolTip();
        passClicksThrough(*toolTipWidget);
    }
    // The skin pictures are loaded after the controller was made.
    setSkin(currentSkin);
}

bool guiController::setFullScreenTitleBar(bool shown)
{
    if (!fullScreenTitleBar)
        return false;
    if (shown)
        fullScreenTitleBar->on();
    else
        fullScreenTitleBar->off();
    return true;
}

void guiController::update()
{
    held lock(*this);
    if (toolTipDue.exchange(false))
        showToolTip();
    inputSchedule.doSchedule();
    const std::list<canvas*> canvases = canvasList;
    for (canvas* c : canvases)
        if (std::find(canvasList.begin(), canvasList.end(), c) != canvasList.end() && c->visible.cV())
        {
            c->updateWidget(renderCtx, updateCtx);
            c->postUpdate(renderCtx, updateCtx);
        }
}

void guiController::render()
{
    held lock(*this);
    std::list<widget*> raise;
    raise.swap(raiseList);
    raiseListed.clear();
    for (widget* w : raise)
        w->gotoInFirstPlane();
    RENDERING::RENDERSTATE::renderStateStack* states = renderCtx ? renderCtx->renderStateStack.get() : nullptr;
    if (states)
    {
        states->pushState(renderstate::RS_ALPHA, &alphaState, false);
        states->applyCurrentState(renderstate::RS_ALPHA, true);
        states->pushState(renderstate::RS_BLEND, &blendState, true);
        states->pushState(skinTextureState.renderStateId(), &skinTextureState, true);
    }
    const std::list<canvas*> canvases = canvasList;
    for (canvas* c : canvases)
        if (std::find(canvasList.begin(), canvasList.end(), c) != canvasList.end() && c->visible.cV())
        {
            c->render(renderCtx);
            c->postRender(renderCtx);
        }
    if (states)
    {
        states->popState(renderstate::RS_ALPHA, true);
        states->popState(renderstate::RS_BLEND, true);
        states->popState(skinTextureState.renderStateId(), true);
    }
    if (!pendingErase.empty())
    {
        const std::string name = pendingErase.front();
        pendingErase.pop_front();
        erase(name);
    }
}

bool guiController::discard()
{
    held lock(*this);
    for (const char* reserved : {"GUICONTROLLER_WIDGET_DESKTOP", "GUICONTROLLER_WIDGET_FULLSCREENTITLEBAR",
                                 "GUICONTROLLER_WIDGET_TOOLTIPS"})
        erase(reserved);
    desktop = nullptr;
    fullScreenTitleBar = nullptr;
    toolTipWidget = nullptr;
    // Each widget before its children, so a destructor still finds the parts its widget made (a window
    // unregistering listeners from its client area); then whatever the destructors left.
    for (const std::string& name : namesParentsFirst())
        erase(name);
    while (widgetTable.getEntryCount() > 0)
        widgetTable.erase(widgetTable.firstName());
    widgetTable.clear();
    canvasList.clear();
    pendingErase.clear();
    raiseList.clear();
    raiseListed.clear();
    toolTipOwner = nullptr;
    return true;
}

std::vector<std::string> guiController::namesParentsFirst() const
{
    std::vector<widget*> pending;
    widgetTable.forEachWidget([&pending](widget* w) {
        if (!w->getParent())
            pending.push_back(w);
    });
    std::reverse(pending.begin(), pending.end());
    std::vector<std::string> names;
    while (!pending.empty())
    {
        widget* w = pending.back();
        pending.pop_back();
        names.push_back(w->getId());
        const std::vector<widget*> children = w->getChildrenNow();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return names;
}

PLATFORM::HANDLE guiController::getGuiMutexHandle() const
{
    return guiMutex.getMutexHandle();
}

unsigned long guiController::waitGuiMutex(unsigned long timeoutMs)
{
    return guiMutex.wait(timeoutMs);
}

bool guiController::releaseGuiMutex()
{
    return guiMutex.release();
}

void guiController::refresh()
{
    if (engineWindow)
        engineWindow->refresh();
}

// Tooltips ------------------------------------------------------------------------------------------

void guiController::startToolTip(widget* owner)
{
    toolTipOwner = owner;
    hideToolTip();
    if (owner)
        toolTipTimer.startTicking();
}

void guiController::onToolTipTimer()
{
    // Widgets and fonts belong to the main thread: only mark the tooltip due and wake the window.
    toolTipDue = true;
    refresh();
    toolTipTimer.stopTicking();
}

void guiController::showToolTip()
{
    if (toolTipOwner && toolTipWidget)
    {
        widget* ownerCanvas = toolTipOwner->isChildOfClassId(WC_CANVAS);
        if (ownerCanvas && toolTipWidget->isChildOfClassId(WC_CANVAS) != ownerCanvas)
            toolTipWidget->connect(ownerCanvas, true);
        if (toolTipWidget->getIdFont().empty())
            toolTipWidget->setIdFont("ID_FONT1", true);
        toolTipWidget->setCaptionAutosize(toolTipOwner->getToolTip(), true);
        const float w = toolTipWidget->getWidth(), h = toolTipWidget->getHeight();
        const float mx = inputCtx ? inputCtx->getMouseX() : 0.0f, my = inputCtx ? inputCtx->getMouseY() : 0.0f;
        float x = mx + 16.0f, y = my - 16.0f - h;
        if (y < 0.0f)
            y = 0.0f;
        if (canvas* c = static_cast<canvas*>(ownerCanvas))
        {
            if (x + w > static_cast<float>(c->renderTarget.width.cV()))
                x -= w;
            if (y + h > static_cast<float>(c->renderTarget.height.cV()))
                y -= h;
        }
        toolTipWidget->setPosition(x, y);
        toolTipWidget->visible.setValue(true);
        SYSTEM::INPUT::inputEvent shown(SYSTEM::INPUT::EVENT_TOOLTIP_SHOW, toolTipOwner, nullptr, mx, my, 0.0f,
                                        0.0f, 0.0f);
        toolTipOwner->invokeDelegateAndRedirect(SYSTEM::INPUT::EVENT_TOOLTIP_SHOW, &shown);
        toolTipOwner = nullptr;
    }
    refresh();
}

void guiController::hideToolTip()
{
    if (toolTipWidget)
        toolTipWidget->visible.setValue(false);
}

} // namespace GUI
} // namespace RIR
