// The tool that moves whole models with the object manipulator: every movement is recorded for undo and
// redo, Reset goes back to where the models started, models are selected by connecting them to the
// manipulator, and each model knows how far its centre has moved from its starting place. The framework
// never opens it by itself: a program derives its own tool from it, supplies the models, the step
// window and the picking, and fills the hooks, whose base versions do nothing.
#pragma once

#include "common/tools/gwToolStep.h"
#include "common/tools/objManipulator.h"
#include "common/tools/objPositionColoring.h"
#include "engine/core/color.h"
#include "engine/system/field.h"
#include "engine/system/undoRedoStack.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class buttongroup;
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

class gwObjPosition;
class gToolboxColorRamp;
class gToolboxHelp;

class gwWizardContainerObjPosition : public gwModelToolContainer
{
public:
    using placements = std::vector<std::vector<RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState>>;
    static constexpr unsigned UNDO_CAP = 0xA00000;
    static constexpr std::size_t DISPLAY_FLAGS = 6;

    gwWizardContainerObjPosition(unsigned long toolState, const std::string& name, RIR::SYSTEM::winBase* window,
                                 RIR::CAM::trackballNode* trackball, unsigned groupCount);
    ~gwWizardContainerObjPosition() override;

    void setGuiLanguage() override;
    // Synchronous: the container and its step shown, the first split chosen, the manipulator hidden, the
    // colouring off and the selection flags refreshed.
    void show() override;
    using gwModelToolContainer::show;
    // The steps emptied, the models released, the history cleared.
    void onNew() override;
    // The colouring's frame (while drawing is not suspended), then the container's scene graph.
    void draw() override;

    virtual bool isGroupEditable(std::uint64_t group);
    // After every recorded movement, undo and redo.
    virtual void finishMovement() {}
    virtual void hideAndDisconnectAllToolbox();
    // The base picks nothing.
    virtual bool pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, point3& hit,
                        unsigned& vertex0, unsigned& vertex1, unsigned& vertex2, unsigned long& kind,
                        void*& userData);
    using winPlugin::pickSG;
    virtual void onWinMouseLeftButtonDoubleClick(gwObjPosition*, const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onWinMouseLeftButtonClick(gwObjPosition*, const RIR::SYSTEM::INPUT::inputEvent*, unsigned&,
                                           unsigned&, point3&, unsigned long&, void*&)
    {
    }
    virtual void onWinMouseRightButtonClick(gwObjPosition*, const RIR::SYSTEM::INPUT::inputEvent*, unsigned&,
                                            unsigned&, point3&, unsigned long&, void*&)
    {
    }
    virtual void onChangeRotationCenter(gwObjPosition*, const RIR::SYSTEM::INPUT::inputEvent*) {}
    // Refreshes every main model's selected flag and, once a starting placement is recorded, its
    // out-of-range flag.
    virtual void updateSelection();
    // How far the model's box centre under placement lies from where the oldest record puts it; 0
    // without a record (or for a model that record does not hold).
    virtual float computeDistanceFromResetPosition(std::uint64_t index, std::uint64_t group,
                                                   const matrix4& placement);
    virtual bool widgetsEngineInit();
    // Called by Reset.
    virtual void onResetPosition() {}

    // Connects main model (index, group), alone unless keepOthers; out-of-range indices do nothing.
    void connectToManipulator(unsigned index, unsigned group, bool keepOthers);
    void disconnecFromManipulator(unsigned index, unsigned group);
    // Adds the connected records to out (which is not cleared).
    void getSelectedModels(std::set<objPositionData*>& out) const;
    bool isModelSelected(objPositionData* record) const;
    bool pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, point3& hit,
                unsigned long& kind, void*& userData);

    // Records the placements of every main model when one changed since the newest record (always when
    // there is none).
    void workDoneDelegate();
    // Restores the placements of a record.
    void delegateUndoRedo(void* data);
    // The single connected model follows the gizmo.
    void manipulatorChangeMatrixDelegate(void* manipulatorObject);

    void onReset(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onShowHideManip(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSplit(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The colouring (see objPositionColoring): the pairs of the flagged models, the worker's job and
    // what follows it on the worker.
    void findPair(objPositionColoring::pairList& pairs, objPositionColoring::recordList& changed);
    void delegateIntersection();
    virtual void postIntersection();

    objPositionData* positionRecord(std::size_t index, std::size_t group);
    gwObjPosition* getStep() const;
    // The worker of the last intersection test; null before the first.
    RIR::SYSTEM::thread* getIntersectionThread() const;
    objManipulator& getManipulator() { return manipulator; }
    RIR::SYSTEM::undoRedoStack& getUndoStack() { return undoStack; }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::item* getResetItem() const { return resetItem; }
    RIR::GUI::item* getUndoItem() const { return undoItem; }
    RIR::GUI::item* getRedoItem() const { return redoItem; }
    RIR::GUI::item* getShowHideManipItem() const { return showHideManipItem; }
    RIR::GUI::buttongroup* getSplitGroup() const { return splitGroup; }
    RIR::GUI::widgetgroup* getUndoRedoGroup() const { return undoRedoGroup; }

    RIR::SYSTEM::field<RIR::CORE::color> modelColour;
    // Shape, corners, scale arrows, translation arrows, rings, second shape node of the gizmo.
    RIR::SYSTEM::field<bool> gizmoDisplayFlags[DISPLAY_FLAGS];

protected:
    winPlugin::modelData* buildModelData(bool external) override;
    bool widgetsInit() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onNext(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // The step window's part of the split choice (0, 1 or 2: one, two or four views) and of showing the
    // manipulator; nothing until a step window takes them.
    virtual void splitStep(int item, const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void showStepManipulator(bool shown);
    // The step window, the main view: a gwObjPosition named after the container.
    gwToolStep* makeStep() override;
    // Paints and registers the models once they are in place; deriving tools call it.
    void initDistanceComputation();
    void computeCollision();
    // On the worker after the test's results are written; nothing here.
    virtual void finishIntersection() {}

    RIR::SYSTEM::undoRedoStack undoStack{UNDO_CAP};
    objManipulator manipulator;
    std::set<void*> matrixChangeGuard;

private:
    placements currentPlacements() const;
    void setPlacementChanged(objPositionData* record);
    void markSelectedChanged();
    bool validModel(unsigned index, unsigned group) const;
    bool busy() const;
    // The main window's colour-map and help panels, null without a main window.
    gToolboxColorRamp* colourRamp() const;
    gToolboxHelp* helpToolbox() const;
    // A dirty colour map recomputes the distances at the next frame.
    void distancesDirty();
    // Undo (back) or redo, then the movement is finished and the distances marked dirty.
    void moveThroughHistory(bool back);
    // Waits for the last intersection worker to end, then deletes it.
    void dropIntersectionThread();
    bool loadWidgets();
    void setUpManipulator();

    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* resetItem = nullptr;
    RIR::GUI::separator* separator = nullptr;
    RIR::GUI::buttongroup* splitGroup = nullptr;
    RIR::GUI::item* splitItems[3] = {};
    RIR::GUI::item* showHideManipItem = nullptr;
    RIR::GUI::widgetgroup* undoRedoGroup = nullptr;
    RIR::GUI::item* undoItem = nullptr;
    RIR::GUI::item* redoItem = nullptr;
    boundHandlers itemHandlers;
    // Its worker is the last intersection test's; it calls the two virtual steps above.
    class toolColoring;
    std::unique_ptr<toolColoring> colouring;
};
