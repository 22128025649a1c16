// The dental chart panel: the upper and the lower arch, each a picture with sixteen tooth pictures at
// their places and a crown number on every tooth, and two text lines per arch. Tools tint teeth, give
// them tooltips and write the lines; the chart lays out, numbers (by the settings' crown numeration)
// and shows. Visible in the states it lists.
#pragma once

#include "common/case/workSheet.h"
#include "common/wizard/stateBoundPanel.h"
#include "engine/core/color.h"
#include "engine/system/field.h"

#include <cstddef>
#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class label;
class picturebox;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gToolboxTeeth : public stateBoundPanel
{
public:
    static const std::size_t SLOTS = workSheet::TOOTH_SLOTS;
    static const std::size_t LINES = 2;

    gToolboxTeeth();
    ~gToolboxTeeth() override;

    // Loads the tooth images into the window's texture storage and the descriptor into controller,
    // numbers the teeth and binds the visibility; false when the images or the descriptor cannot be
    // loaded (the chart must not be used then).
    bool widgetInit(RIR::GUI::guiController* controller, applicationInterface* app, workSheet* sheet);

    // arch: 0 upper, 1 lower, 2 both (upper first); any other arch, a slot outside 0 to 15 or a line
    // outside 0 and 1 changes nothing.
    void setToothColor(unsigned long arch, std::size_t slot, const RIR::CORE::color& colour);
    void setToothColor(unsigned long arch, const RIR::CORE::color& colour);
    void setToothToolTip(unsigned long arch, std::size_t slot, const std::wstring& text);
    void setToothToolTip(unsigned long arch, const std::wstring& text);
    void setLabel(unsigned long arch, std::size_t line, const std::wstring& text);
    void setGuiLanguage(const std::wstring& caption);
    // Both arches shown, teeth white without tooltips, text lines empty, numbers shown.
    void onNew();

    // Which arches are shown (0 upper, 1 lower, 2 both).
    RIR::SYSTEM::field<unsigned long> visibleCrownSet;
    // Master of the visible fields of the 32 number labels.
    RIR::SYSTEM::field<bool> numbersVisible;
    RIR::GUI::toolbox* toolbox = nullptr;
    workSheet* sheet = nullptr;
    applicationInterface* application = nullptr;
    RIR::GUI::picturebox* picUp = nullptr;
    RIR::GUI::picturebox* teethUp[SLOTS] = {};
    RIR::GUI::picturebox* picDown = nullptr;
    RIR::GUI::picturebox* teethDown[SLOTS] = {};
    RIR::GUI::widgetgroup* groupUp = nullptr;
    RIR::GUI::widgetgroup* groupDown = nullptr;
    RIR::GUI::label* labelUp[LINES] = {};
    RIR::GUI::label* labelDown[LINES] = {};
    RIR::GUI::label* numbersUp[SLOTS] = {};
    RIR::GUI::label* numbersDown[SLOTS] = {};

protected:
    void onVisibleCrownSetChange();
    void onCrownNumerationChange();

private:
    // The tooth pictures of the selected arches (upper first); none for an unknown selector.
    template <class Action> void forArches(unsigned long arch, Action act);
    // Slots first up to end, below 16, of the selected arches.
    template <class Set> void forTeeth(unsigned long arch, std::size_t first, std::size_t end, Set set);
    void autosizeGroups();
    bool bound() const { return toolbox != nullptr; }

    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> crownSetListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> numerationListener;
};
