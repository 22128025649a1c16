// The clear-aligner step of the set-up (state 112): the trim-line editor beside a stage tree (per arch its
// stages; picking one chooses it in its arch's page), the item that copies the chosen line onto every
// other stage of its arch and the aligner thickness box. It works on a working set-up per arch, reset each
// time the step is entered and given the arch's stage models with a trim line to start from on each; the
// trim lines are not stored. The set-up toolbar's item
// enters its state once an arch is staged.
#pragma once

#include "app/setup/setupDescriptor.h"
#include "app/setup/stageMesh.h"
#include "app/setup/stageTree.h"
#include "common/tools/gwToolContainer.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/system/engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class gwTrimMain;

namespace RIR
{
namespace GUI
{
class item;
class label;
class textedit;
class toolbox;
class treeview;
} // namespace GUI
} // namespace RIR

class gwWizardContainerClearAligner : public gwToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 112;
    static constexpr unsigned ARCHES = 2;

    gwWizardContainerClearAligner(RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball);
    // The jobs ended and the editor's pages let go of the working set-ups before they go.
    ~gwWizardContainerClearAligner() override;

    // The base's texts, the tool box's title (383), the apply item's caption (384) and the thickness
    // label's (385), the tree's (145 and 146 for the arches, 363 and the number for a stage), the tool
    // box laid out again, the column refreshed.
    void setGuiLanguage() override;
    // Visible, onNew, the trackball gizmo hidden; then, with stageSources, the stage models built on
    // the worker with "BUSY" set: per stage of each arch its model (kept by the step) and a trim line
    // on it to start from (startingTrimLine: 1 mm from the crowns on the gum, a point every 2.5 mm;
    // none when the model has no crowns of their own), the tree filled with the stages and the first
    // stage of each arch chosen in its page (the upper arch's item selected).
    void show() override;
    using gwToolContainer::show;
    // The base's, the editor's onNew, both working set-ups reset, the tree emptied, the work-flow panel
    // reset, the last job's worker waited for and deleted.
    void onNew() override;

    gwTrimMain* getTrimEditor() const { return trimEditor; }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::treeview* getTree() const { return tree; }
    RIR::GUI::item* getApplyLine() const { return applyLine; }
    RIR::GUI::label* getThicknessLabel() const { return thicknessLabel; }
    RIR::GUI::textedit* getThicknessBox() const { return thicknessBox; }
    // The tree's item of an arch, and of stage k of the arch; null when there is none.
    RIR::GUI::item* getArchItem(unsigned arch) const { return treeItems.archItem(arch); }
    RIR::GUI::item* getStageItem(unsigned arch, std::size_t k) const { return treeItems.stageItem(arch, k); }

    // Index = arch (0 upper, 1 lower).
    std::array<setupDescriptor, ARCHES> setups;
    // The stage models of an arch in stage order (each stage's gum and its teeth as placed), asked on the
    // main thread as the step is entered; empty: the step starts without stages.
    std::function<std::vector<stagePieces>(unsigned arch)> stageSources;
    // The stage models the working set-ups' trim lines lie on, read as the step was entered.
    std::vector<std::unique_ptr<RIR::MESH::EDITING::editMeshNode>> stageModels[ARCHES];

protected:
    // "gwWizardContainerClearAligner.zui", the editor as the only step, the common set-up, the rules;
    // false when the descriptor or one of its widgets is missing or the base fails.
    bool widgetsInit() override;
    // While the aligner job runs: the job stops before its next stage. Otherwise the base's question.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    bool loadWidgets();
    void bindRules();
    void computeCancel();
    // The worker of show: the stage models of pendingStages built and their trim lines made.
    void loadStages();
    // Under the GUI mutex: per arch with stages an item holding an item per stage.
    void fillTree();
    void onStageItemSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onApplyLine(const RIR::SYSTEM::INPUT::inputEvent* event);

    gwTrimMain* trimEditor = nullptr;
    std::weak_ptr<char> trimEditorAlive;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::treeview* tree = nullptr;
    RIR::GUI::item* applyLine = nullptr;
    RIR::GUI::label* thicknessLabel = nullptr;
    RIR::GUI::textedit* thicknessBox = nullptr;
    boundHandlers itemHandlers;
    boundHandlers treeHandlers;
    stageTree treeItems;
    // Cancel: while nothing is busy, or while the aligner job runs.
    std::unique_ptr<RIR::SYSTEM::engine<bool>> cancelRule;
    std::vector<stagePieces> pendingStages[ARCHES];
};
