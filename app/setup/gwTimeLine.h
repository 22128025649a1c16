// The time line (state 111): the container and its one step window, which turn the layers of the
// staged arch's set-up into aligner stages. The window lists the arch's layers in the time-line tree,
// shows two consecutive stages in two previews and, for the selected pair of layers, eight value boxes:
// the target layer's per-stage limits (boxes 0 to 5), the largest tooth movement per stage (6) and the
// number of stages (7), each deriving the others. Next lists every pair's stage count, asks, and
// stages the arch on the container's worker. Nothing of the time line is stored.
//
// gwTimeLine.cpp: container, widgets, show and starting anew; gwTimeLineNext.cpp: Next and the staging;
// gwTimeLineBoxes.cpp: the value boxes and the tree's selection; gwTimeLineShowJob.cpp: the show job;
// gwTimeLineDraw.cpp: the stage drawing of the window and the previews.
#pragma once

#include "app/setup/gVsTree.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/tools/gwToolContainer.h"
#include "common/wizard/gSetValue.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/engine.h"
#include "engine/system/field.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class gwPreview;
class gwTimeLine;
class gwWizardContainerTeethPosition;
class setupToolset;
class toothSegmentationDescriptor;

namespace RIR
{
namespace GUI
{
class label;
class panel;
class widgetgroup;
} // namespace GUI
namespace RENDERING
{
class renderingContext;
}
namespace SG
{
class node;
}
} // namespace RIR

class gwWizardContainerTimeLine : public gwToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 111;

    gwWizardContainerTimeLine(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerTimeLine() override;

    void setGuiLanguage() override;
    // Starts anew, shows the container and the window; the window's show starts the show job on the
    // container's worker.
    void show() override;
    using gwToolContainer::show;
    void onNew() override;

    gwTimeLine* getTimeLine() const { return step; }

    // The arch staged: 0 upper, 1 lower; set by the command that enters the tool.
    RIR::SYSTEM::field<unsigned> arch{0u};
    // The teeth-position wizard, whose item editors the time line uses for its layers; not owned.
    gwWizardContainerTeethPosition* teethPosition = nullptr;
    // The set-up toolbar's layer lists, refilled after a staging; not owned, may be null.
    setupToolset* layerLists = nullptr;

protected:
    // The window made once, the common set-up, the rules: visible in 111 (running show), Next there while
    // not busy, Cancel while not busy, Prev never.
    bool widgetsInit() override;
    // On Yes: the window's cancel, starting anew, the view 4, state 0.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    gwTimeLine* step = nullptr;
};

class gwTimeLine : public gwAppWindowInterface
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;

    static constexpr unsigned BOX_COUNT = 8;
    static constexpr unsigned BOX_MAX_MOVEMENT = 6;
    static constexpr unsigned BOX_MODELS = 7;
    static constexpr unsigned PREVIEWS = 2;
    static constexpr std::uint64_t NO_PAIR = ~std::uint64_t(0);
    enum TEXT : unsigned
    {
        TEXT_TEETH_CHART = 70,
        TEXT_UPPER_ARCH = 145,
        TEXT_LOWER_ARCH = 146,
        TEXT_DISTANCE = 281,
        TEXT_BUILD_MODELS = 382,
        TEXT_STAGES = 398,
        TEXT_ITEM_STAGE = 478,
        TEXT_CONTINUE = 479,
        TEXT_ROTATION_X = 600,
        TEXT_ROTATION_Y = 564,
        TEXT_ROTATION_Z = 601,
        TEXT_MESIAL = 578,
        TEXT_DISTAL = 579,
        TEXT_TRANSLATION_Y = 568,
        TEXT_BUCCAL = 580,
        TEXT_LINGUAL = 581,
        // The caption before every limit box.
        TEXT_STAGE_LIMIT = 1600,
    };

    gwTimeLine(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, gwWizardContainerTimeLine& owner);
    ~gwTimeLine() override;

    void setGuiLanguage() override;
    // The projection again, then the scene.
    void draw() override;
    // Starts anew, prepares the view, the teeth chart and the panels, then starts the show job on the
    // container's worker with "BUSY" set and jobRunning 1.
    void show() override;
    using gwAppWindowInterface::show;
    // Starts the window anew (invalidateTimeLine).
    void onNew() override;
    // Lists every pair's stage count and asks; on Yes the staging job runs on the container's worker.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent*) override {}

    // What New and the staging's end empty, under the GUI mutex: the panels, previews, tree and boxes,
    // the working set-up, the own time line and the preview models; a new modifier for the arch; the
    // wizard's item editors reset. Not the toolkit's re-layout invalidate, which keeps all of it.
    void invalidateTimeLine();

    // Confirmation text of Next: text 382, the arch, one line per layer pair with its stage count (and
    // the item stage), then text 479.
    std::wstring confirmationText() const;

    // The show job (on the worker): prepareArch, the tree built under the GUI mutex, "BUSY" cleared,
    // the last layer selected again, jobRunning 0.
    void showJob();
    // The arch's stores loaded and cleaned, the stored set-up copied into the working one, the modifier
    // made ready, the reductions re-applied, the layers' items prepared and the derived brackets built.
    void prepareArch();
    // Every layer's derived brackets built anew from its brackets.
    void buildDerivedBrackets(const toothSegmentationDescriptor& segmentation);
    // The staging job (on the worker): the arch staged, the layer lists refilled, the window anew, the
    // view 4, state 0 and "BUSY" cleared.
    void stagingJob();

    // The value boxes' and the tree's handlers (state 111 only; the boxes before a pair is selected,
    // the tree while "BUSY", do nothing).
    void onStageLimitChanged();
    void onToothMaxMovementChanged();
    void onNumberOfModelsChanged();
    void onTimeLineItemSelected();
    // The selected pair; NO_PAIR before a transition was selected.
    std::uint64_t getFrom() const { return from; }
    std::uint64_t getTo() const { return to; }

    // The stage drawing (nothing while a job runs or "BUSY"): the window's scene hook draws each arch's
    // current stage with its items; renderArchStage is the draw callback of the per-arch scene nodes.
    void onLastMileRender() override;
    void renderArchStage(RIR::SG::node* node);
    // The draw delegate of preview k: its model and the teeth of its shown stage.
    void drawPreview(unsigned k);
    // How many meshes the last stage drawing drew (the window's, a node's or a preview's).
    unsigned getDrawnMeshes() const { return drawnMeshes; }

    virtualSetupModifier* getModifier() const { return modifier.get(); }
    gSetValue& box(unsigned i) { return boxes[i]; }
    gwPreview* getPreview(unsigned k) const { return previews[k]; }
    const editMeshNode& getPreviewModel(unsigned k) const { return previewModels[k]; }
    const timeLineStage* getShownStage(unsigned k) const { return shownStages[k]; }
    RIR::GUI::panel* getTransitionPanel() const { return transitionPanel; }
    RIR::GUI::label* getTitle() const { return titleLabel; }
    bool isJobRunning() const { return jobRunning.load(); }

    virtualSetupDescriptor working;
    timeLineDescriptor timeLine;
    gVsTimeLineTree tree;
    // Per arch the stage the window draws (null: nothing), and the gum model drawn with it.
    std::array<const timeLineStage*, 2> currentStages{{nullptr, nullptr}};
    std::array<editMeshNode, 2> gingivaModels;
    // Per arch the scene node whose draw callback is renderArchStage (null until a host adds one).
    std::array<RIR::SG::node*, 2> archNodes{{nullptr, nullptr}};

protected:
    bool widgetsInit() override;

private:
    bool loadDescriptor();
    void computeVisibleRule();
    bool initBox(unsigned i, const std::string& prefix, float maximum, float minimum, float defaultValue, float step,
                 RIR::GUI::widgetgroup* group);
    bool makePreviews();
    applicationInterface* app() const { return appInterface; }
    bool busy() const;
    bool inToolState() const;
    // The arch's segmentation in the case's current model set; null without one.
    toothSegmentationDescriptor* segmentation() const;
    void setProgress(float percent) const;
    void setBusy(bool busy) const;
    std::wstring text(unsigned id) const;
    // Box 7's caption: text 398, with " + 1 " and text 478 when the pair's items differ.
    void setModelsCaption(bool itemsDiffer);
    // The six limit boxes and layer to's limits from a transition of n stages; its largest movement.
    float applyTransition(std::uint64_t n, const toothSegmentationDescriptor& segmentation);
    bool pairSelected() const;
    // Box i := value without its delegate, remembered as the window's own value.
    void setBox(unsigned i, float value);
    // Boxes first to end show the values the window put there.
    bool changedByWindow(unsigned first, unsigned end) const;
    // onStageLimitChanged's work: the limits from boxes 0 to 5 into layer to, the stage count and movement.
    void showStageLimits();
    // Stage drawing: a mesh in its look under world and its own placement.
    void drawStage(RIR::RENDERING::renderingContext* context, unsigned arch, const timeLineStage& stage,
                   const matrix4& world, bool items, bool nodeLooks);
    // The model of tooth slot j in layer L as the stage shows it; null when nothing is drawn.
    editMeshNode* stageTooth(const toothSegmentationDescriptor& teeth, std::uint64_t L, unsigned position, bool& plug);
    bool drawingAllowed() const;
    void drawPreview0() { drawPreview(0); }
    void drawPreview1() { drawPreview(1); }

    gwWizardContainerTimeLine& owner;
    std::unique_ptr<virtualSetupModifier> modifier;
    std::uint64_t from = NO_PAIR, to = NO_PAIR;
    std::array<gSetValue, BOX_COUNT> boxes;
    // What the window last put into each box (NaN: nothing).
    std::array<float, BOX_COUNT> windowValues;
    std::array<gwPreview*, PREVIEWS> previews{{nullptr, nullptr}};
    std::array<editMeshNode, PREVIEWS> previewModels;
    std::array<const timeLineStage*, PREVIEWS> shownStages{{nullptr, nullptr}};
    std::atomic<bool> jobRunning{false};
    unsigned drawnMeshes = 0;
    RIR::GUI::panel* transitionPanel = nullptr;
    RIR::GUI::widgetgroup* widgetGroup = nullptr;
    RIR::GUI::label* titleLabel = nullptr;
    RIR::GUI::panel* maxPanel = nullptr;
    RIR::GUI::widgetgroup* rotationGroup = nullptr;
    RIR::GUI::widgetgroup* translationGroup = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;
};
