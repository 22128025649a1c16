// The frame of every tool: an in-engine window filling the main window's work area with a command
// column at the left (the tool's panels and buttons), the Prev, Next and Cancel bar at the top right
// and the tool's step windows under that bar. The container keeps its steps, treats the first visible
// one as the current step, forwards Prev, Next and the camera operations to its steps, asks before
// Cancel and then returns the application to its main state, assembles the command column from its
// own toolboxes and those of its visible steps, and lets the user drag the column's right edge between
// a minimum and a maximum width. Concrete tools derive from it and supply steps, toolboxes and rules.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/system/delegate.h"

#include <memory>
#include <string>
#include <vector>

class gwAppWindowInterface;

namespace RIR
{
namespace GUI
{
class item;
class panel;
class widgetgroup;
} // namespace GUI
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwWizardContainer : public gWinInterface
{
public:
    // name is the prefix of every widget id of the container's descriptor; the trackball is handed to
    // the steps (not to the container itself, whose camera operations go to its steps).
    gwWizardContainer(RIR::SYSTEM::winBase* parent, const std::string& name,
                      RIR::CAM::trackballNode* trackball);
    ~gwWizardContainer() override;

    // The render target and viewport over the window, only the client area, then widgetsInit and the
    // GUI skin 4; false when widgetsInit fails.
    bool init() override;
    // Prev, Next and Cancel captions (translations 0, 1, 2), every step's language, the bar's row sized.
    void setGuiLanguage() override;
    void resizeUpdate() override;
    // Assembles the command column once after each show.
    bool update() override;
    // Visible, with the command column assembled at the next update.
    void show() override;
    using winInterface::show;
    void onNew() override;
    // Every step's workers.
    void waitForWorker() override;
    void setMagnify(CAM_MAGNIFY_MODE mode) override;
    void setMagnify(float amount) override;
    void setTrackBallReset() override;
    void onChangeView(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onChangeProjection(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onChangeMagnify(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onTrackBallReset(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Every step takes the preset view, unconstrained.
    using winInterface::setView;
    virtual void setView(CAM_VIEW_MODE view);

    // The command column assembled and the bar refreshed under the GUI mutex.
    virtual void refreshGui();
    // Both limits are stored; the bar, both columns and every step are laid out for the minimum.
    virtual void setCommandWidthMinMax(float min, float max);
    // Ignored outside [commandWidthMin, commandWidthMax]; otherwise the column takes that width and the
    // bar and the steps follow it.
    virtual void setCommandWidth(float width);
    virtual float getCommandWidth();
    // Shows or hides the bar; the steps are laid out for the minimum width and under the bar when shown.
    virtual void showWizardPanel(bool show);
    // A hook for the end of a step's Next job.
    virtual void endNext() {}

    // The first step, in list order, whose window is visible; null when none is.
    gWinInterface* getCurrentChild();
    void hideAll();
    RIR::GUI::widgetgroup* getCommand() const { return commandWidgetGroup; }
    RIR::GUI::panel* getCommandPanel() const { return commandPanel; }
    RIR::GUI::panel* getPanelPrevNextCancel() const { return panelNext; }
    RIR::GUI::widgetgroup* getWidgetgroupPrevNextCancel() const { return widgetgroupNext; }
    RIR::GUI::item* getPrev() const { return prevItem; }
    RIR::GUI::item* getNext() const { return nextItem; }
    RIR::GUI::item* getCancel() const { return cancelItem; }
    RIR::GUI::panel* getPanelForm() const { return panelForm; }

    // Called when a drag of the command column's edge ends.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> commandResizedDelegate;
    // A worker thread of a derived container; never created or deleted here.
    RIR::SYSTEM::thread* workThread = nullptr;

    // The grip is the last GRIP pixels at the column's right edge; 5 pixels separate the column from
    // the steps; the bar is BAR_HEIGHT high.
    static constexpr float GRIP = 10.0f;
    static constexpr float GAP = 5.0f;
    static constexpr float BAR_HEIGHT = 48.0f;

protected:
    // Loads "wizardContainer.zui" under the prefix, lays the column, bar and form out, adds every step
    // of the list to the GUI under the form and binds the column's mouse handlers; false when the
    // descriptor or one of its widgets is missing. Derived containers fill steps, then call it.
    bool widgetsInit() override;
    // The steps' toolboxes leave the column; then the container's own toolboxes and those of the visible
    // steps, once each and only the visible ones, are added in that order.
    virtual void onCommandGuiRefresh(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The resize cursor while the mouse is on the grip.
    virtual void onMouseMove(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseMoveLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onNext(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Asks Yes/No (No the default); on Yes the current step's onCancel, onNew, then the main state.
    virtual void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The same ending in the given state instead of the main one.
    void cancelTo(const RIR::SYSTEM::INPUT::inputEvent* event, unsigned long state);
    // The Cancel question (translations 8, 494, 479) owned by the main window; true on Yes.
    bool confirmCancel();
    // A Yes/No question with the application caption (No the default) owned by the main window; true on Yes.
    bool askYesNo(const std::wstring& question);

public:
    // A drag that starts on the grip resizes the column within its limits; its end calls
    // commandResizedDelegate.
    void onMouseDragEnter(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onMouseDrag(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onMouseDragLeave(const RIR::SYSTEM::INPUT::inputEvent* event) override;

protected:
    std::string prefix;
    RIR::CAM::trackballNode* stepTrackball = nullptr;
    bool refreshPending = false;
    std::vector<gwAppWindowInterface*> steps;
    float commandWidthMin = 256.0f;
    float commandWidthMax = 400.0f;
    bool resizeGripActive = false;
    RIR::GUI::widgetgroup* commandWidgetGroup = nullptr;
    RIR::GUI::panel* commandPanel = nullptr;
    RIR::GUI::panel* panelNext = nullptr;
    RIR::GUI::widgetgroup* widgetgroupNext = nullptr;
    RIR::GUI::item* prevItem = nullptr;
    RIR::GUI::item* nextItem = nullptr;
    RIR::GUI::item* cancelItem = nullptr;
    RIR::GUI::panel* panelForm = nullptr;

private:
    // The visible command column: "CommandWidgetGroup" when it shows, otherwise "CommandPanel".
    RIR::GUI::panel* visibleColumn() const;
    std::wstring translation(unsigned id) const;
    bool onGrip(const RIR::SYSTEM::INPUT::inputEvent* event) const;
    bool resizeCursorShown() const;
    void showResizeCursor();
    void restoreCursor();
    // w: width = form inner width - (column + GAP), right; height = form inner height - below, bottom.
    static void layOutBeside(RIR::GUI::widget* w, float column, float below);
    // The steps from first on were never handed to the GUI controller: they are deleted and leave the list.
    // Answers false, for the failure that stops widgetsInit.
    bool dropStepsFrom(std::size_t first);
    void bindColumn(RIR::GUI::panel* column);
    void unbindColumns();
    void onMouseMoveEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseMoveLeaveEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseDragEnterEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseDragEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseDragLeaveEvent(const RIR::SYSTEM::INPUT::inputEvent* event);

    RIR::SYSTEM::INPUT::inputEventDelegate moveHandler;
    RIR::SYSTEM::INPUT::inputEventDelegate leaveHandler;
    RIR::SYSTEM::INPUT::inputEventDelegate dragEnterHandler;
    RIR::SYSTEM::INPUT::inputEventDelegate dragHandler;
    RIR::SYSTEM::INPUT::inputEventDelegate dragLeaveHandler;
    std::vector<std::pair<RIR::GUI::panel*, std::weak_ptr<char>>> boundColumns;
};
