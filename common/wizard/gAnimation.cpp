#include "common/wizard/gAnimation.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/system/updateContext.h"

using namespace RIR;
using namespace RIR::GUI;

namespace
{
const float defaultLoop = 4000;
const float shortestLoop = 1000;
const float longestLoop = 9000;
const unsigned playTip = 394;
} // namespace

gAnimation::gAnimation()
{
    onNew();
}

gAnimation::~gAnimation()
{
    handlers.clear();
    if (startedListener)
        started.removeEventOnChangeValue(startedListener);
    startDelegate.release();
    stopDelegate.release();
}

bool gAnimation::widgetInit(const std::string& prefix, guiController* controller, applicationInterface* app)
{
    application = app;
    if (!controller || !controller->openFromResource("gAnimation.zui", "zui", nullptr, prefix, true))
        return false;
    panel = controller->getPanel(prefix + "gPanel");
    playItem = controller->getItem(prefix + "gPlay");
    slider = controller->getSlider(prefix + "gSliderSpeed");
    if (!panel || !playItem || !slider)
    {
        panel = nullptr;
        playItem = nullptr;
        slider = nullptr;
        return false;
    }
    slider->valueType = WIDGET_VALUE_TYPE(1);
    slider->onValueTypeChange();
    slider->valueMax.setValue(longestLoop);
    slider->valueMin.setValue(shortestLoop);
    slider->value.setValue(defaultLoop);
    panel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    panel->setShadow(WIDGET_SHADOW(3));
    playItem->enabled.connect(&enabled, true);
    slider->enabled.connect(&enabled, true);
    handlers.bind<&gAnimation::onPlayStartStop>(playItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (!startedListener)
    {
        startedListener = SYSTEM::makeSharedDelegate<&gAnimation::onIsStartedChange>(this);
        started.registerEventOnChangeValue(startedListener);
    }
    setGuiLanguage();
    onNew();
    return true;
}

void gAnimation::setGuiLanguage()
{
    if (playItem && application)
        playItem->setToolTip(application->getTranslation(playTip));
}

void gAnimation::selectPlayItem(bool on)
{
    if (!playItem)
        return;
    if (on)
        playItem->setItemSelect();
    else
        playItem->setItemDeSelect();
}

void gAnimation::onNew()
{
    enabled.setValue(false);
    clock = -1;
    selectPlayItem(false);
    started.setValue(false);
    // The change handler (when registered) stopped the clock again; the rest as after construction.
    clock = -1;
    ready = true;
    t = 0;
    loopCount = 0;
}

void gAnimation::handOver(const SYSTEM::sharedPointer<SYSTEM::delegate>& d)
{
    ready = false;
    // A local share: the owner may replace its delegate while it runs.
    const SYSTEM::sharedPointer<SYSTEM::delegate> kept = d;
    if (kept)
        kept->invoke();
    else
        ready = true;
}

void gAnimation::startLoop()
{
    handOver(startDelegate);
}

void gAnimation::stopLoop()
{
    handOver(stopDelegate);
}

void gAnimation::onPlayStartStop(const SYSTEM::INPUT::inputEvent*)
{
    if (!ready)
        return;
    handOver(isStopped() ? startDelegate : stopDelegate);
}

void gAnimation::onIsStartedChange()
{
    if (started.cV())
    {
        clock = 0;
        t = 0;
        loopCount = 0;
    }
    else
        clock = -1;
    selectPlayItem(started.cV());
    ready = true;
}

void gAnimation::render()
{
    if (isStopped() || !slider)
        return;
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    const std::uint32_t elapsed = main && main->getUpdateContext() ? main->getUpdateContext()->frameElapsedTime.cV() : 0;
    const float length = slider->value.cV();
    const std::uint32_t loop = length >= 1 ? static_cast<std::uint32_t>(length) : 1u;
    const std::uint32_t advanced = static_cast<std::uint32_t>(clock) + elapsed;
    clock = static_cast<std::int32_t>(advanced % loop + 1);
    const float next = static_cast<float>(clock) / (length >= 1 ? length : 1.0f);
    if (next < t)
        ++loopCount;
    t = next;
    if (main)
        main->refresh();
}
