// The articulator's arch panel: the arch to move (none, upper or lower) and its movement since the step
// began as three angles about the arch's own axes (degrees) and three distances along them. Typing a
// value moves the arch by the difference to the box's previous value; Reset puts the chosen arch back
// where the step found it. Every widget is enabled only in the articulator's state while nothing is
// busy, the value boxes and Reset only with an arch chosen.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gSetValue.h"
#include "engine/system/engine.h"

#include <memory>

class applicationInterface;
class gwWizardContainerArticulator;

namespace RIR
{
namespace GUI
{
class combobox;
class item;
class toolbox;
class widget;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwArchToolbox
{
public:
    static constexpr int VALUE_BOXES = 6;
    // Combo entries: no arch, the upper arch (group 0 entry 0), the lower arch (entry 1).
    enum ARCH_ITEM
    {
        ITEM_NULL = 0,
        ITEM_UPPER = 1,
        ITEM_DOWN = 2,
    };

    explicit gwArchToolbox(gwWizardContainerArticulator& owner);
    virtual ~gwArchToolbox();
    gwArchToolbox(const gwArchToolbox&) = delete;
    gwArchToolbox& operator=(const gwArchToolbox&) = delete;

    // Loads the panel under parent, builds the six boxes and the rules; false when a part is missing.
    bool widgetInit(applicationInterface* application, RIR::GUI::widget* parent);
    // The boxes at 0 and disabled until their rule is read again; nothing before widgetInit.
    void onNew();
    // The chosen arch's movement into the boxes and that arch alone on the gizmo (nothing chosen: zeros,
    // nothing connected). Ignored while busy and while it runs already.
    void updateFromSelection();
    void setGuiLanguage();

    void onValueChange(gSetValue* box);
    void onReset(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onArchSelected(const RIR::SYSTEM::INPUT::inputEvent* event);

    int selectedArch() const;
    gSetValue& valueBox(int i) { return valueBoxes[i]; }

    applicationInterface* appInterface = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::combobox* archCombobox = nullptr;
    RIR::GUI::widgetgroup* buttonGroup = nullptr;
    RIR::GUI::item* itemNull = nullptr;
    RIR::GUI::item* itemUpper = nullptr;
    RIR::GUI::item* itemDown = nullptr;
    RIR::GUI::item* buttonReset = nullptr;

private:
    bool busy() const;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> makeRule(bool needsArch);
    void computeRule(void* rule, void* needsArch);

    gwWizardContainerArticulator& owner;
    // Set while the panel writes its own boxes or selection, so that the notifications it causes
    // itself do not run it again.
    bool selectionGuard = false;
    gSetValue valueBoxes[VALUE_BOXES];
    std::unique_ptr<RIR::SYSTEM::engine<bool>> comboRule, boxRule;
    boundHandlers handlers;
};
