// The clear-aligner viewer of the set-up (state 113): a 3-D view with two sliders, a stage tree, a play
// switch that runs the stages in a loop ("LOOPPLAY") and the export of the aligner models of both
// arches of the case's set-up model set as binary STL files. The set-up toolbar's item enters its state
// once the aligners are made; the sliders are reset on each entry and read by nothing.
#pragma once

#include "app/setup/stageMesh.h"
#include "app/setup/stageTree.h"
#include "common/tools/gwToolContainer.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/system/field.h"

#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class applicationInterface;
class gSetup;
class modelDataBase;

namespace RIR
{
namespace RENDERING
{
class renderingContext;
}
namespace GUI
{
class item;
class slider;
class toolbox;
class treeview;
} // namespace GUI
} // namespace RIR

class gwWizardContainerClearAlignerViewer;

// The viewer's view: the container's stages in the main window's camera; it has no texts, history or
// hooks of its own.
class gwCAView : public gwAppWindowInterface
{
public:
    gwCAView(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
             gwWizardContainerClearAlignerViewer* owner)
        : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), owner(owner)
    {
    }
    void setGuiLanguage() override {}
    void onNew() override {}

protected:
    bool widgetsInit() override;
    // The owner's shown stage: its models, then its aligners over them.
    void onLastMileRender() override;

private:
    gwWizardContainerClearAlignerViewer* owner;
};

class gwWizardContainerClearAlignerViewer : public gwToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 113;
    // "LOOPPLAY" while the loop is stopped.
    static constexpr int LOOP_STOPPED = INT_MAX;

    // The play switch's rule: usable in the viewer's state while nothing is busy, or while the loop
    // itself keeps "BUSY" set (to stop it).
    static bool playEnabled(unsigned long currentState, bool busy, int loopPlay);

    gwWizardContainerClearAlignerViewer(RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerClearAlignerViewer() override;
    void setApplication(applicationInterface* app) { appInterface = app; }
    // The set-up whose export worker the export button uses.
    void setExportSetup(gSetup* setup) { exportSetup = setup; }

    // The base's texts, the tool box's title (383), the tool box laid out again, the column refreshed.
    void setGuiLanguage() override;
    // The play rule read; while the loop plays, the next stage every LOOP_FRAMES updates; then the base's.
    bool update() override;
    // Synchronous: visible, onNew, the stage models built (stageSources) and the aligners of the case's
    // current model set loaded, the tree filled with each arch's stages (a pick shows that stage), the
    // first stage shown, the view shown, the trackball gizmo hidden.
    void show() override;
    using gwToolContainer::show;
    // The base's, the tree emptied, the aligner models of both arches let go (read again when needed),
    // slider 0 at 100 and slider 1 at 255 (both 0 to 255), the loop stopped.
    void onNew() override;

    // gPlay: a stopped loop starts ("LOOPPLAY" 0, "BUSY" set), a running one stops ("LOOPPLAY" back to
    // LOOP_STOPPED, "BUSY" cleared); then the window is refreshed.
    void toggleLoopPlay(const RIR::SYSTEM::INPUT::inputEvent* event);
    // gExport: the export on the set-up's export worker; nothing without a set-up.
    void onExport(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The export button: starts exportAlignersStl on setup's export worker ("BUSY" raised, ended by its
    // endExportJob); false when the worker could not start.
    bool startExportAligners(gSetup& setup);
    // Asks for a folder (title text 9) and writes, upper arch first, the aligner of each stage j of the
    // arch in the case's current model set (read from the case folder when it is not in memory), named
    // as the stage export names stage j's file with text 383 (Aligner) for 363 (Stage): the export
    // window's first file name (the case's patient id, or "Default"), the arch, the number (stage 0 is
    // 00) and ".stl". Shows text 10 with each path and a line break, the lower arch after one more.
    // Nothing is written without the set-up (setExportSetup); a cancel writes and shows nothing.
    void exportAlignersStl();

    // Per arch the shown stage's model with slider 1's value as its opacity, then its aligner with
    // slider 0's (0 see-through to 255 opaque), each under world.
    void drawShownStage(RIR::RENDERING::renderingContext* context, const RIR::MATH::matrix4<float>& world);
    // The most stages of an arch; the model and the aligner of stage k of arch (null when there is none).
    std::size_t stageCount() const;
    RIR::MESH::EDITING::editMeshNode* stageModel(unsigned arch, std::size_t k) const;
    RIR::MESH::EDITING::editMeshNode* aligner(unsigned arch, std::size_t k) const;

    gwCAView* getView() const { return view; }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::treeview* getTree() const { return tree; }
    // The tree's item of an arch, and of stage k of the arch; null when there is none.
    RIR::GUI::item* getArchItem(unsigned arch) const { return treeItems.archItem(arch); }
    RIR::GUI::item* getStageItem(unsigned arch, std::size_t k) const { return treeItems.stageItem(arch, k); }
    RIR::GUI::slider* getSlider(unsigned i) const { return i == 0 ? sliders[0] : sliders[1]; }
    RIR::GUI::item* getPlay() const { return playItem; }
    RIR::GUI::item* getExport() const { return exportItem; }
    RIR::SYSTEM::engine<bool>* getPlayRule() const { return playRule.get(); }

    // Published as the state variable "LOOPPLAY": 0 while the loop plays, LOOP_STOPPED when stopped.
    RIR::SYSTEM::field<int> loopPlay{LOOP_STOPPED};
    // The stage the view shows.
    RIR::SYSTEM::field<int> shownStage{0};
    // The stage models of an arch in stage order (each stage's gum and its teeth as placed), built as the
    // viewer is entered.
    std::function<std::vector<stagePieces>(unsigned arch)> stageSources;
    // The aligner store of an arch; empty: the clear-aligner data of the case's current model set.
    std::function<modelDataBase*(unsigned arch)> alignerStores;
    // Updates per stage while the loop plays.
    static constexpr unsigned LOOP_FRAMES = 30;

protected:
    // "gwWizardContainerClearAlignerViewer.zui", the view as the only step, the common set-up, the
    // rules; false when the descriptor or one of its widgets is missing or the base fails.
    bool widgetsInit() override;

private:
    modelDataBase* alignerStore(unsigned arch) const;
    bool loadWidgets();
    void bindRules();
    void computePlayRule();
    void exportAlignersJob();
    void onStageItemSelected(const RIR::SYSTEM::INPUT::inputEvent* event);

    gwCAView* view = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::treeview* tree = nullptr;
    RIR::GUI::slider* sliders[2] = {nullptr, nullptr};
    RIR::GUI::item* playItem = nullptr;
    RIR::GUI::item* exportItem = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> playRule;
    gSetup* exportSetup = nullptr;
    boundHandlers itemHandlers;
    boundHandlers treeHandlers;
    stageTree treeItems;
    std::vector<std::unique_ptr<RIR::MESH::EDITING::editMeshNode>> stageModels[2];
    unsigned loopFrames = 0;
};
