// The progress bar: a framed panel whose private inner bar covers the share of the value range that the
// value reaches, with a caption of prefix, whole value and suffix drawn over it. For work of unknown
// length it loops: a thread of its own counts the steps and asks for a redraw, and the window's next
// update applies every step counted since, in order (each raising the value event), so widgets are only
// touched on the thread that updates and draws them.
#pragma once

#include "engine/gui/panel.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace RIR
{
namespace SYSTEM
{
class thread;
}

namespace GUI
{

// A manual-reset signal: stays set until reset; waits may be cut short by set.
class loopSignal
{
public:
    void set();
    void reset();
    bool isSet() const;
    // True when set within the time (at once when set already).
    bool waitFor(std::uint32_t milliseconds) const;

private:
    mutable std::mutex guard;
    mutable std::condition_variable changed;
    bool state = false;
};

class progressbar : public panel
{
public:
    // Class 6, colour class WCC_INPUT_AREA, 200 x 24, margins 3, shadow 1 without the shadow flag.
    explicit progressbar(SYSTEM::winBase* window);
    // Stops a running loop and waits for its thread to end.
    ~progressbar() override;

    // The bar, horizontal, value 50 of 0 to 100, the frame's cell; false when the bar cannot be made.
    bool config() override;
    void render(RENDERING::renderingContext* ctx) override;
    // The children, then the caption over them.
    void postRender(RENDERING::renderingContext* ctx) override;
    void doRefresh() override;
    void onValueChange() override;
    void onValueMinChange() override { vChange(); }
    void onValueMaxChange() override { vChange(); }
    void onValueTypeChange() override { vChange(); }
    void sizePositionChanged() override;
    void computeOrientation() override;
    // Applies the loop steps counted since the last update.
    void updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update) override;

    void setPrefixCaption(const std::string& text) { prefixCaption = text; }
    const std::string& getPrefixCaption() const { return prefixCaption; }
    void setSuffixCaption(const std::string& text) { suffixCaption = text; }
    const std::string& getSuffixCaption() const { return suffixCaption; }
    // The bar's normal colour; its other state colours become the progress bar's own.
    void setBarColor(CORE::color c);
    CORE::color getBarColor() const;
    panel* getBarPanel() const { return barPanel; }
    float getPercent() const { return percent; }
    bool isLooping() const { return loopThread != nullptr; }

    // Starts the loop with that period; a loop already running is stopped first (its value kept).
    virtual void startLoopValue(std::uint32_t periodMs);
    // Ends the loop, applies the steps it counted, then sets the value x; nothing without a loop.
    virtual void stopLoopValue(float x);
    // Percent, caption, the bar's visibility and layout from the value and its range.
    virtual void vChange();

    // The loop's value sequence: the value after v with step s (both updated).
    static void nextLoopStep(int& v, int& s);

protected:
    const std::type_info& holdingClass() const override { return typeid(progressbar); }
    void forgetReferencesTo(widget* gone) override;
    // The loop thread's body.
    void delegateProgressBar();
    // Ends the loop thread and waits for it; false without one.
    bool endLoop();
    void applyPendingSteps();

    std::uint32_t loopPeriod = 1000;
    SYSTEM::thread* loopThread = nullptr;
    loopSignal stopLoopEvent;
    loopSignal loopEndedEvent;
    panel* barPanel = nullptr;
    float percent = 0.0f;
    std::string suffixCaption;
    std::string prefixCaption;

private:
    // The steps the loop counted that the main thread has not applied yet.
    std::mutex pendingGuard;
    std::deque<int> pendingSteps;
};

} // namespace GUI
} // namespace RIR
