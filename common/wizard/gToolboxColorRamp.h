// The colour-map panel: switches the distance colouring of two models on and off, chooses between
// proximity (how far apart the surfaces are) and intersection (how deep they penetrate), picks one of
// eleven ranges with a slider and shows the six colour bands with their limits in millimetres. The
// step that uses it registers its models in distanceMap, watches the flags and recomputes when asked.
// Built in the main window's GUI; visible in the states it lists; its commands are enabled while the
// application is not busy.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/stateBoundPanel.h"
#include "engine/algo/measurementDistance.h"
#include "engine/core/color.h"
#include "engine/system/field.h"
#include "engine/system/inputEvent.h"

#include <cstddef>
#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class checkbox;
class item;
class label;
class panel;
class slider;
class toolbox;
class widget;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gToolboxColorRamp : public stateBoundPanel
{
public:
    static const std::size_t BANDS = 6;
    static const int PRESETS = 11;
    // Range presets by slider index, in millimetres: the intersection's lower limit (upper 0) and the
    // proximity's upper limit (lower 0).
    static const float intersectionPresets[PRESETS];
    static const float proximityPresets[PRESETS];

    gToolboxColorRamp();
    ~gToolboxColorRamp() override;

    virtual void onNew();
    virtual void setGuiLanguage();
    // Builds the panel in the main window's GUI (application must be set); false without a main window
    // or when the descriptor cannot be loaded.
    virtual bool init();

    // The events may be null (called by the panel itself, not by a click).
    void onShowHide(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onIntersection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onProximity(const RIR::SYSTEM::INPUT::inputEvent* event);
    void hideGuiShowHide();
    void hideGuiDistanceCheckbox();
    void hideGuiIntersect();
    void checkDistanceCheckbox(bool on);
    // Band 0 is the bottom row; a band outside 0 to 5 gives an empty colour and text.
    RIR::CORE::color getPanelColor(std::size_t band) const;
    std::wstring getLabel(std::size_t band) const;

    RIR::SYSTEM::field<bool> shown;
    RIR::SYSTEM::field<bool> needsUpdate;
    RIR::SYSTEM::field<bool> intersectRequested;
    applicationInterface* application = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::MESH::ALGO::MEASUREMENT::distance distanceMap;
    RIR::SYSTEM::field<RIR::CORE::color> baseColor;
    RIR::GUI::widgetgroup* widgetgroupMap = nullptr;
    RIR::GUI::panel* bandPanels[BANDS] = {};
    RIR::GUI::panel* swatches[BANDS] = {};
    RIR::GUI::label* bandLabels[BANDS] = {};
    RIR::GUI::panel* panelMain = nullptr;
    RIR::GUI::widgetgroup* widgetgroupCmd = nullptr;
    RIR::GUI::item* showItem = nullptr;
    RIR::GUI::slider* presetSlider = nullptr;
    RIR::GUI::checkbox* proximityCheckbox = nullptr;
    RIR::GUI::item* intersectItem = nullptr;

protected:
    void onSlider(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    // The slider's value as a preset index, 0 to 10.
    int presetIndex() const;
    void showLegend(float lower, float upper, unsigned long mode);
    std::wstring modeCaption() const;
    void hideCommand(RIR::GUI::widget* command);
    bool bound() const { return toolbox != nullptr; }

    boundHandlers handlers;
};
