#include "engine/gui/progressbar.h"

#include "engine/gui/guiController.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

#include <chrono>
#include <string>

namespace RIR
{
namespace GUI
{

// Signal ---------------------------------------------------------------------------------------------

void loopSignal::set()
{
    std::lock_guard<std::mutex> lock(guard);
    state = true;
    changed.notify_all();
}

void loopSignal::reset()
{
    std::lock_guard<std::mutex> lock(guard);
    state = false;
}

bool loopSignal::isSet() const
{
    std::lock_guard<std::mutex> lock(guard);
    return state;
}

bool loopSignal::waitFor(std::uint32_t milliseconds) const
{
    std::unique_lock<std::mutex> lock(guard);
    return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return state; });
}

// Progress bar ----------------------------------------------------------------------------------------

progressbar::progressbar(SYSTEM::winBase* window) : panel(window)
{
    widgetClass = WC_PROGRESSBAR;
    setjustColor(WCC_INPUT_AREA);
    size = MATH::point3<float>(200.0f, 24.0f, 1.0f);
    margin = MATH::point4<float>(3.0f, 3.0f, 3.0f, 3.0f);
    shadow = static_cast<WIDGET_SHADOW>(1);
    setFlag(WFLAGS_SHADOW_ENABLED, false);
    setIdFont("ID_FONT1", false);
    setTextHorizontalAlign(font::TAH_CENTER);
    setTextVerticalAlign(font::TAV_CENTER);
}

progressbar::~progressbar()
{
    endLoop();
}

void progressbar::forgetReferencesTo(widget* gone)
{
    panel::forgetReferencesTo(gone);
    forgetAmong(gone, barPanel);
}

bool progressbar::config()
{
    setShadow(shadow);
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    barPanel = hold(gui->addPanel(gui->getUniqueId()));
    if (!barPanel)
        return false;
    barPanel->setFlag(WFLAGS_PRIVATE, true);
    barPanel->setjustColor(WCC_BAR);
    barPanel->connect(this, true);
    barPanel->setFlag(WFLAGS_SHADOW_ENABLED, false);
    barPanel->setRedirect(this);
    barPanel->adjustUV(144.0f, 0.0f);
    // No minimum size: a bar of a few per cent is thinner than the widget default of 16.
    barPanel->setSizeBounds(MATH::point3<float>(0.0f, 0.0f, 0.0f), MATH::point3<float>(65536.0f, 65536.0f, 0.0f));
    orientation = WO_DEFAULT;
    setOrientation(WO_DEFAULT);
    value = 50.0f;
    valueMin = 0.0f;
    valueMax = 100.0f;
    setShadow(static_cast<WIDGET_SHADOW>(1));
    vChange();
    adjustUV(96.0f, 0.0f);
    return true;
}

void progressbar::render(RENDERING::renderingContext* ctx)
{
    panel::render(ctx);
}

void progressbar::postRender(RENDERING::renderingContext* ctx)
{
    panel::postRender(ctx);
    renderText();
}

void progressbar::onValueChange()
{
    panel::onValueChange();
    vChange();
}

void progressbar::sizePositionChanged()
{
    panel::sizePositionChanged();
    vChange();
}

void progressbar::computeOrientation()
{
    setFlag(WFLAGS_ORIENTATION_DIRTY, false);
    if (barPanel)
        barPanel->adjustUV(orientation == WO_DEFAULT ? 144.0f : 160.0f, 0.0f);
    vChange();
}

void progressbar::doRefresh()
{
    panel::doRefresh();
    setOrientation(orientation);
    setValues(valueType, value.cV(), valueMin.cV(), valueMax.cV());
    vChange();
}

void progressbar::setBarColor(CORE::color c)
{
    if (!barPanel)
        return;
    barPanel->setColorNormal(c);
    barPanel->setColorHighlighted(colorHighlighted);
    barPanel->setColorDisabled(colorDisabled);
    barPanel->setColorDown(colorDown);
}

CORE::color progressbar::getBarColor() const
{
    return barPanel ? barPanel->getColorNormal() : CORE::color();
}

void progressbar::vChange()
{
    const float range = valueMax.cV() - valueMin.cV();
    percent = range > 0.0f ? (value.cV() - valueMin.cV()) * 100.0f / range : 0.0f;
    // Writing the bound notifies, which runs this again with the value in range.
    if (percent > 100.0f)
    {
        percent = 100.0f;
        value = valueMax.cV();
        return;
    }
    if (percent < 0.0f)
    {
        percent = 0.0f;
        value = valueMin.cV();
        return;
    }
    std::wstring shown;
    convertUtf8ToUnicode(prefixCaption + std::to_string(static_cast<long long>(value.cV())) + suffixCaption,
                                 shown);
    setCaption(shown, true);
    if (!barPanel)
        return;
    barPanel->visible = percent != 0.0f;
    if (orientation == WO_DEFAULT)
    {
        barPanel->layout.setWidthSizeLayout(layout::WSL_FILL, percent - 100.0f, true);
        barPanel->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
        barPanel->layout.setHorizontalAlignment(layout::HA_LEFT, 0.0f, false);
        barPanel->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    }
    else
    {
        barPanel->layout.setHeightSizeLayout(layout::HSL_FILL, percent - 100.0f, true);
        barPanel->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
        barPanel->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
        barPanel->layout.setVerticalAlignment(layout::VA_BOTTOM, 0.0f, false);
    }
}

// Loop ------------------------------------------------------------------------------------------------

void progressbar::nextLoopStep(int& v, int& s)
{
    v += s;
    if (v == 100 && s < 5)
        ++s;
    v %= 100;
}

void progressbar::delegateProgressBar()
{
    int v = 1, s = 1;
    while (!stopLoopEvent.isSet())
    {
        {
            std::lock_guard<std::mutex> lock(pendingGuard);
            pendingSteps.push_back(v);
        }
        nextLoopStep(v, s);
        refreshWindow();
        stopLoopEvent.waitFor(loopPeriod);
    }
    loopEndedEvent.set();
}

void progressbar::applyPendingSteps()
{
    for (;;)
    {
        int step = 0;
        {
            std::lock_guard<std::mutex> lock(pendingGuard);
            if (pendingSteps.empty())
                return;
            step = pendingSteps.front();
            pendingSteps.pop_front();
        }
        value = static_cast<float>(step);
    }
}

void progressbar::updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update)
{
    panel::updateWidget(ctx, update);
    applyPendingSteps();
}

void progressbar::startLoopValue(std::uint32_t periodMs)
{
    endLoop();
    loopPeriod = periodMs;
    stopLoopEvent.reset();
    loopEndedEvent.reset();
    {
        std::lock_guard<std::mutex> lock(pendingGuard);
        pendingSteps.clear();
    }
    loopThread = new SYSTEM::thread(SYSTEM::makeSharedDelegate<&progressbar::delegateProgressBar>(this), true);
    loopThread->setPriority(SYSTEM::thread::PRIORITY_NORMAL);
    if (!loopThread->resume())
    {
        delete loopThread;
        loopThread = nullptr;
    }
}

bool progressbar::endLoop()
{
    if (!loopThread)
        return false;
    stopLoopEvent.set();
    loopEndedEvent.waitFor(PLATFORM::INFINITE);
    // The job has returned once its thread is signalled; only then may the widget go.
    PLATFORM::waitForSingleObject(loopThread->getHandleThread(), PLATFORM::INFINITE);
    delete loopThread;
    loopThread = nullptr;
    stopLoopEvent.reset();
    loopEndedEvent.reset();
    return true;
}

void progressbar::stopLoopValue(float x)
{
    if (!endLoop())
        return;
    applyPendingSteps();
    value = x;
}

} // namespace GUI
} // namespace RIR
