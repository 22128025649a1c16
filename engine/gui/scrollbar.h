// The two value controls. The scroll bar is a track with an arrow button at each end and a thumb whose
// length is scrollbarRatio of the track; the slider is a bar with a cursor button that follows the
// mouse. Both show value within valueMin and valueMax along their orientation (0 horizontal,
// 1 vertical), step it with the wheel and the arrow keys and raise event 39 through the base when it
// changes. A non-zero valueType makes them integer-valued. The scroll bar corrects a value outside the
// range with notification, the slider silently.
#pragma once

#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class button;
class panel;

// What both controls share: rounding, the arrow keys, the value step and the range.
class valueControl : public widget
{
public:
    explicit valueControl(SYSTEM::winBase* window) : widget(window) {}

    // Truncated toward zero when whole already (false, unchanged); otherwise half up from the
    // truncation (negative values are thus truncated).
    static bool float2int(float& v);

    virtual void vChange() = 0;
    virtual void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e) = 0;
    virtual void onMouseDrag(const SYSTEM::INPUT::inputEvent* e) = 0;
    virtual void onMouseWheel(const SYSTEM::INPUT::inputEvent* e) = 0;
    // Right and Left (horizontal) or Up and Down (vertical) as a wheel step of +1 or -1.
    virtual void onKeyDown(const SYSTEM::INPUT::inputEvent* e);
    float getPercent() const { return percent; }
    // Every size or position change lays the parts out again at the next drawing.
    void sizePositionChanged() override;

protected:
    // Step 1 of vChange: the bounds and the value rounded when integer-valued; true when one changed
    // (its announcement ran vChange again).
    bool roundValues();
    // Step 2: the place of the value in its range.
    void computePercent();
    // v clamped to the range, stored and announced.
    void setClamped(float v);
    void registerHandlers();
    bool vertical() const { return orientation != WO_DEFAULT; }
    // The event's mouse position in the pixels of the nearest canvas ancestor, through its mouse
    // transform (a canvas drawn into a texture maps window positions to its own); unchanged without one.
    SYSTEM::INPUT::inputEvent inCanvasPixels(const SYSTEM::INPUT::inputEvent& e) const;

    float percent = 0.0f;
};

class scrollbar : public valueControl
{
public:
    // Class 8, colour class WCC_CUSTOM_WIDGET, 200 x 20, no margins.
    explicit scrollbar(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(scrollbar); }

    bool config() override;
    void onValueChange() override;
    void onValueMinChange() override { relayOut(); }
    void onValueMaxChange() override { relayOut(); }
    void onValueTypeChange() override { relayOut(); }
    void computeOrientation() override;
    void vChange() override;
    void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e) override;
    void onMouseDrag(const SYSTEM::INPUT::inputEvent* e) override;
    void onMouseWheel(const SYSTEM::INPUT::inputEvent* e) override;

    void setScrollbarRatio(float ratio);
    float getScrollbarRatio() const { return scrollbarRatio; }
    panel* getTrack() const { return track; }
    button* getFirstArrow() const { return firstArrow; }
    button* getSecondArrow() const { return secondArrow; }
    button* getThumb() const { return thumb; }

protected:
    void relayOut();
    // The track's and the thumb's lengths along the orientation.
    float trackLength();
    float thumbLength();

    panel* track = nullptr;
    button* firstArrow = nullptr;
    button* secondArrow = nullptr;
    button* thumb = nullptr;
    float scrollbarRatio = 0.2f;
};

class slider : public valueControl
{
public:
    // Class 10, 200 x 16, no margins.
    explicit slider(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(slider); }

    bool config() override;
    void onValueChange() override;
    void onValueMinChange() override;
    void onValueMaxChange() override { onValueMinChange(); }
    void onValueTypeChange() override { onValueMinChange(); }
    void computeOrientation() override;
    void vChange() override;
    void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e) override;
    void onMouseDrag(const SYSTEM::INPUT::inputEvent* e) override;
    void onMouseWheel(const SYSTEM::INPUT::inputEvent* e) override;

    button* getSliderCursor() const { return sliderCursor; }
    panel* getBar() const { return bar; }

protected:
    button* sliderCursor = nullptr;
    panel* bar = nullptr;
};

} // namespace GUI
} // namespace RIR
