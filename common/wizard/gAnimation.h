// A play item and a speed slider that turn frame time into a looping animation clock. The panel animates
// nothing itself: its owner asks it every frame for the normalized time of the current loop and the
// number of loops completed, and sets the delegates that start and stop its own animation. A click calls
// the owner's delegate and blocks further clicks until the owner sets `started`.
#pragma once

#include "common/frame/boundHandlers.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class panel;
class slider;
} // namespace GUI
} // namespace RIR

class gAnimation
{
public:
    gAnimation();
    virtual ~gAnimation();
    gAnimation(const gAnimation&) = delete;
    gAnimation& operator=(const gAnimation&) = delete;

    // Opens "gAnimation.zui" under the prefix; false, the widgets unbound, when it cannot be opened or
    // a part is missing.
    bool widgetInit(const std::string& prefix, RIR::GUI::guiController* controller, applicationInterface* app);
    void setGuiLanguage();
    void onNew();
    void startLoop();
    void stopLoop();
    // Advances the clock by the main window's last frame time; the owner calls it once per frame.
    void render();

    bool isStarted() const { return clock != -1; }
    bool isStopped() const { return clock == -1; }
    float getT() const { return t; }
    std::uint64_t getLoopCount() const { return loopCount; }
    bool isReady() const { return ready; }
    std::int32_t getClock() const { return clock; }

    RIR::SYSTEM::field<bool> enabled{false};
    RIR::GUI::slider* slider = nullptr;
    RIR::GUI::panel* panel = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> startDelegate;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> stopDelegate;
    applicationInterface* application = nullptr;
    // Set by the owner's delegates; every change resets or stops the clock.
    RIR::SYSTEM::field<bool> started{false};
    RIR::GUI::item* playItem = nullptr;

protected:
    void onPlayStartStop(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onIsStartedChange();

private:
    // ready := false, then the delegate; ready again at once when there is none.
    void handOver(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& d);
    void selectPlayItem(bool on);

    bool ready = true;
    std::int32_t clock = -1;
    float t = 0;
    std::uint64_t loopCount = 0;
    boundHandlers handlers;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> startedListener;
};
