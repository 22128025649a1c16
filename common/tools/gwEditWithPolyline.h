// The polyline edit tool: closed polylines drawn with Shift and the left button on the main model of
// the container's first group (its first model), listed in a tree; a double click on the model cuts
// away the region the polylines close off round the clicked point, on a worker, and the model keeps
// the rest. The model is cleaned when the tool is shown and after every cut. Next, allowed once a
// cut succeeded, writes the main model back to its file on a worker and ends in the next state.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class panel;
class toolbox;
class treeview;
class widgetgroup;
} // namespace GUI
namespace SYSTEM
{
class callBack;
class thread;
} // namespace SYSTEM
} // namespace RIR

class gwWizardContainerEditWithPolyline;

class gwEditWithPolyline : public gwToolStep
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    gwEditWithPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    // Waits for the workers of the last cut and the last save.
    ~gwEditWithPolyline() override;

    // The base init, then the polyline manager: on, closed polylines, new points and new polylines
    // away from the others, drawn with Shift and the left button only.
    bool init() override;
    void setGuiLanguage() override;
    // While not busy the view is framed on the group's main and auxiliary models.
    void draw() override;
    // On the container's show worker: the main model read when still pending, the tree emptied, the
    // model cleaned, then the manager on and "BUSY" cleared.
    void show() override;
    using gwToolStep::show;
    // The tree, the Next permission and the polylines cleared under the GUI mutex.
    void onNew() override;
    // Starts the save worker.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // On the main thread before the show worker: "BUSY" set and the manager off, the help panel set up.
    void preGuishow();
    // Del follows its rule; Clear, Add, Undo and Redo stay disabled.
    bool widgetsEngineInit() override;
    void addNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    // A cut succeeded and the main model has faces.
    bool evaluateNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    // The save worker: the main model as PLY to its file; a write that fails is reported and the tool
    // stays as it is, a good one ends the tool in the next state.
    void delegateSave();
    void computeEngineDelDelegate();
    void onAdd();
    void onRemove(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDeSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The double click: unless busy, Shift held or the model empty, the vertex of the face under the
    // mouse seeds a cut on a new worker.
    void onCut(const RIR::SYSTEM::INPUT::inputEvent* event);
    bool doCut() { return true; }
    // The cut worker: the region reached from the seed without crossing the polylines goes; the model
    // keeps the rest when there is any, else message 330 and the model stays.
    void delegateCut();
    // The cleaning of node (isolated pieces, duplicates, degenerate and non-manifold elements), its
    // arrays compacted and its adjacency rebuilt, then the manager reset onto it.
    void updateMeshOfCurrentPolyline(editMeshNode* node, RIR::SYSTEM::callBack* progress);
    // One tree item per polyline, the last one selected.
    void synchronizeTreeScheme();
    void renderTrimLine(RIR::RENDERING::renderingContext* context);
    // The trackball is off while the manager is highlighted.
    void delegateHighlightManipulator();
    void invalidateNextSteps() {}
    // Waits until the workers of the last cut and save have returned.
    void waitForWorker() override;

    editMeshNode* mainModel() const;
    RIR::GUI::widget* getToolboxWidget() const override;

    gwWizardContainerEditWithPolyline* editContainer = nullptr;
    std::uint32_t seedVertex = 0;
    RIR::SYSTEM::thread* cutThread = nullptr;
    RIR::SYSTEM::field<bool> canNext{false};
    RIR::SYSTEM::thread* jobThread = nullptr;
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifierManager polylines;
    RIR::SYSTEM::field<int> selectedPolyline{-1};
    RIR::GUI::widgetgroup* groupTools = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::treeview* tree = nullptr;
    RIR::GUI::panel* panelAddRemove = nullptr;
    RIR::GUI::item* buttonAdd = nullptr;
    RIR::GUI::item* buttonDel = nullptr;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;

private:
    void startWorker(RIR::SYSTEM::thread*& worker, const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);
    static void waitFor(RIR::SYSTEM::thread* worker);
    void endOfCut();
    bool shiftHeld();
    void addTreeItem();

    std::unique_ptr<RIR::SYSTEM::engine<bool>> delEngine;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> highlightListener;
    std::vector<RIR::GUI::item*> treeItems;
    boundHandlers handlers;
    boundHandlers itemHandlers;
};

class gwWizardContainerEditWithPolyline : public gwModelToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1089;

    gwWizardContainerEditWithPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    gwEditWithPolyline* getStep() const { return static_cast<gwEditWithPolyline*>(toolStep); }
    // Nothing to finish beyond the save.
    void endWork() {}

protected:
    gwToolStep* makeStep() override;
    void prepareStepShow() override;
};
