// The base-position step of the virtual-base tool (state 23): both trimmed arches get a solid base of
// one of five styles and one of three border types, shaped and placed with the base object's handles
// (left drag with Shift; a plain drag turns the camera) and a height box, every change one snapshot on
// the step's undo stack. Next builds the welded base models on a worker and goes on to the result
// step; a base with fewer than 100 faces on either arch keeps the step where it is with message 333.
//
// gwBasePositionMain.cpp: widgets, rules, handlers and drawing; gwBasePositionMainJob.cpp: the job.
#pragma once

#include "app/bases/virtualBaseComputation.h"
#include "app/bases/virtualBasePositionRecord.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gSetValue.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/system/engine.h"
#include "engine/system/undoRedoStack.h"

#include <memory>

class applicationStateManagerInterface;
class gwWizardContainer;
class virtualBaseData;

namespace RIR
{
namespace GUI
{
class buttongroup;
class checkbox;
class item;
class separator;
class toolbox;
class widgetgroup;
} // namespace GUI
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwBasePositionMain : public gwAppWindowInterface
{
public:
    using virtualBaseComputation = RIR::ORTHOENGINE::virtualBaseComputation;
    using virtualBasePosition = RIR::ORTHOENGINE::virtualBasePosition;

    static constexpr unsigned long OWN_STATE = 23;
    static constexpr unsigned long PREV_STATE = 21;
    static constexpr unsigned long NEXT_STATE = 24;
    // A base model needs at least this many faces to be taken.
    static constexpr unsigned MIN_BASE_FACES = 100;
    // "The base could not be built".
    static constexpr unsigned TEXT_FAILURE = 333;
    // The height box's range, step and start.
    static constexpr float HEIGHT_MIN = 50.0f, HEIGHT_MAX = 150.0f, HEIGHT_STEP = 1.0f, HEIGHT_START = 70.0f;

    enum RULE
    {
        RULE_VISIBLE,
        RULE_TOOLS,
        RULE_VALUE,
        RULE_UNDO,
        RULE_REDO,
        RULE_COUNT
    };
    // The one table of the step's rules; style is the style group's value.
    static bool ruleValue(RULE rule, unsigned long state, bool busy, unsigned undoSize, unsigned redoSize,
                          int style);
    // Styles without a height of their own: their base stands at the descriptor's fixed offset.
    static bool styleHasFixedHeight(int style);
    // The shared depth (the back edge) and the two signed plane heights the open-mouth transforms are
    // made of; false, all untouched, before the first build.
    static bool baseMatrixDistances(const virtualBaseComputation& c, float& depth, float& upperHeight,
                                    float& lowerHeight);

    // Camera mode 0 on the given (shared) trackball; nothing built yet.
    gwBasePositionMain(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    // Waits for the worker of the last Next, then deletes it.
    ~gwBasePositionMain() override;

    // The descriptor and its widgets, the height box in the toolbox, the base, the texts, the box's
    // range, the handlers and the base object's mouse on this window (Shift with the left button only);
    // false when a part is missing.
    bool init() override;
    void setGuiLanguage() override;
    void resizeUpdate() override;
    // The main window's projection, then the shown trimmed arches framed, then the scene.
    void draw() override;
    // Each entry to state 23: the panels, and after a reset the default base built from the trimmed
    // arches and recorded as the first snapshot.
    void show() override;
    using gwAppWindowInterface::show;
    // The history cleared, the help panel's and the height box's New, then the reset.
    void onNew() override;
    // The base object forgets its arches and base, the base models are emptied, the history cleared,
    // the front view restored and symmetric changes switched on: the next show builds afresh.
    void invalidateStep();
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Starts the base job on a new worker with "BUSY" set.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // A style picked (or, with no event, the fine build of show): the group's value, the build, and
    // for a pick a snapshot.
    void onBaseType(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A border type picked: its operation, and for a pick a snapshot.
    void onBorderType(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A height typed or stepped: taken and recorded only when it differs from the base object's.
    void onHeightValue();
    // After every change: a snapshot pushed unless it equals the newest one, the box following the
    // height without telling.
    void workDoneDelegate();
    // The undo and redo of a snapshot: the position put back and the box following the height.
    void applyState(virtualBasePosition* state);
    // The base job (worker thread).
    void delegateJob();
    // Returns once the worker of the last Next, if any, has returned.
    void waitForWorker() override;

    // The tool's shared data and its container; null until the container (or a test) sets them.
    virtualBaseData* data = nullptr;
    gwWizardContainer* container = nullptr;

    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    virtualBaseComputation computation;
    RIR::SYSTEM::thread* jobThread = nullptr;
    gSetValue valueBox;
    RIR::GUI::widgetgroup* widgetGroup = nullptr;
    RIR::GUI::widgetgroup* toolsGroup = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::buttongroup* baseTypeGroup = nullptr;
    RIR::GUI::item* itemTweed = nullptr;
    RIR::GUI::item* itemRicketts = nullptr;
    RIR::GUI::item* itemABO2013 = nullptr;
    RIR::GUI::item* itemABO = nullptr;
    RIR::GUI::item* itemParallel = nullptr;
    RIR::GUI::buttongroup* borderTypeGroup = nullptr;
    RIR::GUI::item* itemBorderAuto = nullptr;
    RIR::GUI::item* itemBorderFlat = nullptr;
    RIR::GUI::item* itemBorderDefault = nullptr;
    RIR::GUI::separator* separator0 = nullptr;
    RIR::GUI::checkbox* checkboxSymmetrical = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[RULE_COUNT];

protected:
    // The base, the help panel in state 23 and the rules.
    bool widgetsInit() override;
    // The handles of the shown arches (none while busy), the shown trimmed arches and their previews.
    void onLastMileRender() override;

private:
    bool widgetsEngineInit();
    void computeRule(void* rule);
    // The box := the base object's height, without telling, when they differ.
    void followHeight();
    // Both groups show their first item, without telling.
    void selectFirstItems();
    bool busy() const;
    // Whether the case shows the upper (0) or the lower (1) arch.
    bool archShown(unsigned arch) const;
    applicationStateManagerInterface* states() const;

    boundHandlers handlers;
};
