// The sculpting panel: three tools (add or remove material, select faces, smooth), brush size,
// amplitude and maximum-material boxes, the smoothing and min/max check boxes, undo and redo and a
// help text. It owns the sculpt brush and turns the panel and the keyboard into its settings: the
// brush works only while Shift is held (left adds or selects, right removes or deselects, the wheel
// sizes the brush), Ctrl+Z and Ctrl+Y undo and redo. Per application state it keeps the descriptor to
// sculpt and the delegates to call, so one panel serves several sculpt steps; the toolbox is shown
// and the brush attached exactly while the current state has a descriptor.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gSetValue.h"
#include "engine/editing/modifiers/sculptModifier.h"
#include "engine/system/engine.h"

#include <cstdint>
#include <map>
#include <memory>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class button;
class checkbox;
class guiController;
class item;
class panel;
class richtextbox;
class separator;
class textedit;
class toolbox;
} // namespace GUI
namespace SYSTEM
{
class winBase;
}
} // namespace RIR

class gSculpt
{
public:
    using sculptModifier = RIR::MESH::EDITING::MODIFIER::sculptModifier;
    using sculptDescriptor = RIR::MESH::EDITING::MODIFIER::sculptDescriptor;
    using delegatePointer = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>;

    gSculpt();
    virtual ~gSculpt();
    gSculpt(const gSculpt&) = delete;
    gSculpt& operator=(const gSculpt&) = delete;

    // widgetsInit, then setGuiLanguage; answers widgetsInit's result.
    virtual bool init();
    virtual void setGuiLanguage();
    // The default tool (smooth, add/remove, select: the first available) and check boxes.
    virtual void onNew();
    // Loads "gSculpt.zui" into the main window's GUI and binds it; false when it cannot be loaded.
    virtual bool widgetsInit();

    // The brush's window callbacks, then the panel's wheel, key and button handlers on that window.
    void registerCallbacks(RIR::SYSTEM::winBase* window);
    void setRender(RIR::RENDERING::renderer* r);
    void render(RIR::RENDERING::renderingContext* context);
    void onUpdate() {}

    void setSculptDescriptor(std::uint32_t state, sculptDescriptor* descriptor);
    void removeSculptDescriptor(std::uint32_t state);
    void setWorkDoneDelegate(std::uint32_t state, const delegatePointer& d) { workDoneDelegates[state] = d; }
    void setWorkPartialDoneDelegate(std::uint32_t state, const delegatePointer& d) { workPartialDoneDelegates[state] = d; }
    void setUndoRedoDelegate(std::uint32_t state, const delegatePointer& d) { undoRedoDelegates[state] = d; }

    void setAddRemoveTool();
    void setSelectTool();
    void setSmoothTool();
    void setVisibleMaterialMinMax(bool visible);
    const sculptModifier::outParam& getSculptOutParam() const { return brush.getOutParam(); }

    RIR::SYSTEM::field<RIR::CORE::color> addColor{RIR::CORE::color(0, 0, 0, 0)};
    RIR::SYSTEM::field<RIR::CORE::color> removeColor{RIR::CORE::color(0, 0, 0, 0)};
    RIR::SYSTEM::field<RIR::CORE::color> smoothColor{RIR::CORE::color(0, 0, 0, 0)};
    RIR::SYSTEM::field<RIR::CORE::color> selectColor{RIR::CORE::color(0, 0, 0, 0)};
    RIR::SYSTEM::field<RIR::CORE::color> deselectColor{RIR::CORE::color(0, 0, 0, 0)};

    gSetValue sizeBox;
    gSetValue amplitudeBox;
    float smoothFactorScale = 50.0f;
    gSetValue maxMaterialBox;

    RIR::SYSTEM::field<bool> addToolAvailable{true};
    RIR::SYSTEM::field<bool> smoothToolAvailable{true};
    RIR::SYSTEM::field<bool> selectToolAvailable{true};
    RIR::SYSTEM::field<bool> undoAvailable{true};
    RIR::SYSTEM::field<bool> active{false};
    RIR::SYSTEM::field<bool> visibleToolbox{true};

    applicationInterface* application = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    sculptModifier brush;

    std::map<std::uint32_t, delegatePointer> workDoneDelegates;
    std::map<std::uint32_t, delegatePointer> workPartialDoneDelegates;
    std::map<std::uint32_t, delegatePointer> undoRedoDelegates;
    std::map<std::uint32_t, sculptDescriptor*> sculptDescriptors;

    bool comboGuard = false;

    RIR::GUI::richtextbox* helpText = nullptr;
    RIR::GUI::panel* toolsPanel = nullptr;
    RIR::GUI::button* addButton = nullptr;
    RIR::GUI::button* selectButton = nullptr;
    RIR::GUI::button* smoothButton = nullptr;
    RIR::GUI::checkbox* smoothStepCheckbox = nullptr;
    RIR::GUI::checkbox* penetrativeCheckbox = nullptr;
    RIR::GUI::separator* separator0 = nullptr;
    RIR::GUI::checkbox* minMaxCheckbox = nullptr;
    RIR::GUI::separator* separator1 = nullptr;
    RIR::GUI::panel* undoRedoPanel = nullptr;
    RIR::GUI::item* undoItem = nullptr;
    RIR::GUI::item* redoItem = nullptr;
    RIR::GUI::textedit* helpTextedit = nullptr;

protected:
    sculptModifier::SCULPT_OPERATION_TYPE getCurrentOP() const;
    void onComboTools(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onAddMaterialMinMaxEnabled(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onUndoRedo(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onWinMouseLeftDown(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onWinMouseRightDown(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onWinKeyDown(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onWinKeyUp(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onWinMouseWheel(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onAbsWinKeyDown(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onBrushSizeChange();
    void onAmplitudeChange();
    void onBrushMaxMaterialChange();
    void workDoneSculpDelegate();
    void workPartialDoneSculpDelegate();
    void undoRedoSculpDelegate();
    void computeEngineVisibleDelegate();
    void computeEngineToolsEnabledDelegate();
    void computeEngineUndoDelegate();
    void computeEngineRedoDelegate();
    void widgetsEngineInit();

    // The window whose GUI holds the panel and whose keys count: the main window of the application.
    virtual RIR::SYSTEM::winBase* mainWindow() const;

private:
    struct windowHandler
    {
        RIR::SYSTEM::INPUT::EVENT_TYPE type;
        bool absolute;
        RIR::SYSTEM::INPUT::inputEventDelegate handler;
    };

    bool shiftHeld() const;
    bool controlHeld() const;
    bool busy() const;
    // The descriptor of the current application state, or null.
    sculptDescriptor* currentDescriptor() const;
    void onMouseButtonDown(bool left);
    void chooseTool(RIR::GUI::widget* chosen);
    void showHelp(unsigned textId);
    void setUnlimitedOffsets();
    void markRulesDirty();
    void invokeForState(const std::map<std::uint32_t, delegatePointer>& delegates) const;
    void dropWindowHandlers();
    // Undo (or redo) allowed: not busy and the current descriptor's stack holds enough records.
    bool historyAllows(bool undo) const;

    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleEngine;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> toolsEnabledEngine;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> undoEngine;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> redoEngine;
    RIR::SYSTEM::winBase* callbackWindow = nullptr;
    std::vector<windowHandler> windowHandlers;
    boundHandlers handlers;
};
