// The numeric input of the tools: a caption, a number-only text field, a slider and minus, add and
// default items, loaded under a prefix chosen by the caller so that one panel holds several boxes. The
// caller sets range, step, default and value, links `enabled` to a rule of its own and reads the value
// in its change delegate. A held add or minus item repeats every 250 ms of the main window's frame time.
#pragma once

#include "common/frame/boundHandlers.h"
#include "engine/renderer/font.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"

#include <cstdint>
#include <memory>
#include <string>

class applicationInterface;

namespace RIR
{
namespace CORE
{
class color;
}
namespace GUI
{
class guiController;
class item;
class label;
class panel;
class slider;
class textedit;
class widget;
} // namespace GUI
} // namespace RIR

class gSetValue
{
public:
    gSetValue();
    virtual ~gSetValue();
    gSetValue(const gSetValue&) = delete;
    gSetValue& operator=(const gSetValue&) = delete;

    // False when the descriptor cannot be opened or a part is missing; the box must not be used then.
    bool widgetInit(const std::string& prefix, RIR::GUI::guiController* controller, applicationInterface* app);
    // With notify the slider's own change runs first, so a listener is called twice.
    void setValue(float v, bool notify);
    float getValue() const;
    float getPrevValue() const { return prevValue; }
    // v as the box shows it: rounded half up to decimals places (0 to 9) in fixed notation.
    static std::wstring roundedText(float v, int decimals);
    void showSlider(bool pinned);
    void showDefaultButton(bool visible);
    void setCaption(const std::wstring& caption);
    void setToolTip(const std::wstring& tip);
    void setCaptionColor(const RIR::CORE::color& c);
    void setTextColor(const RIR::CORE::color& c);
    void setCaptionIdFont(const std::string& id, bool notify);
    void setCaptionTextHorizontalAlign(RIR::GUI::font::TEXT_ALIGNMENT_HORIZONTAL a);
    RIR::GUI::label* getTitleWidget() const { return title; }
    void setGuiLanguage();
    void onNew();
    // The repeat tick, run after each drawing of the box's panel.
    void update();

    RIR::SYSTEM::field<bool> enabled{false};
    RIR::GUI::panel* panelMain = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> onValueChanged;
    // Called with the box instead of restoring the default, when set.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> onDefault;
    RIR::SYSTEM::field<float> valueMax;
    RIR::SYSTEM::field<float> valueMin;
    RIR::SYSTEM::field<float> valueDefault;
    RIR::SYSTEM::field<float> valueStep;
    RIR::SYSTEM::field<int> decimals{3};
    applicationInterface* application = nullptr;

protected:
    void onInputValue(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onTimedInputValueOn(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onTimedInputValueOff(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onTitleTooltip(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onSliderMouseMoveEnter(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onSliderMouseMoveLeave(const RIR::SYSTEM::INPUT::inputEvent* e);
    void setValueAsText(float v);

    float prevValue = 0;
    bool timedInput = false;
    std::uint32_t timedInputElapsed = 0;
    RIR::GUI::widget* timedInputWidget = nullptr;
    bool updating = false;
    bool sliderShown = true;

public:
    // Follows the slider's value.
    RIR::SYSTEM::field<float> value;
    RIR::GUI::label* title = nullptr;
    RIR::GUI::panel* panel2 = nullptr;
    RIR::GUI::textedit* textedit = nullptr;
    RIR::GUI::slider* slider = nullptr;
    RIR::GUI::item* defaultItem = nullptr;
    RIR::GUI::item* minusItem = nullptr;
    RIR::GUI::item* addItem = nullptr;

private:
    void raiseValueChanged();
    // Slider value := v (clamped by the slider), previous value kept first.
    void stepTo(float v);
    void placeCaption(bool inRow);
    // A caption lower than a line of its font would draw no text at all.
    void fitCaptionHeight();

    boundHandlers handlers;
    std::weak_ptr<char> panelAlive;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> postRender;
};
