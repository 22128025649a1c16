// The set-up toolbar on its own ribbon tab: the segmentation steps, the set-up and build-model steps,
// cut-and-close, each arch's layer list, four display toggles, the animation panel and the exports; it
// makes the teeth-position wizard and enters it. The enable rules, the exports and the cut-and-close
// command are gSetup's; the toolbar builds the widgets they drive and names them.
#pragma once

#include "app/setup/stageMesh.h"
#include "app/setup/gSetup.h"
#include "app/setup/setupAnimation.h"
#include "common/frame/boundHandlers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class gwWizardContainerTeethPosition;
class gwWizardContainerClearAligner;
class gwWizardContainerClearAlignerViewer;
class winMainInterface;
class gwWizardContainerTimeLine;

namespace RIR
{
namespace GUI
{
class buttongroup;
class combobox;
class item;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class setupToolbar : public setupToolset
{
public:
    static constexpr std::uint32_t STATE_TEETH_POSITION = 110;
    static constexpr std::uint32_t STATE_TIME_LINE = 111;
    enum TOGGLE : unsigned
    {
        TOGGLE_ATTACHMENTS,
        TOGGLE_BRACKETS,
        TOGGLE_DERIVED_BRACKETS,
        TOGGLE_NUMBERS,
        TOGGLE_COUNT,
    };

    // The arch the time line stages: the lower one when only it is shown, else the upper one.
    static unsigned stagedArch(unsigned long showModelMode);

    explicit setupToolbar(gSetup& owner);
    ~setupToolbar() override;

    void setApplication(applicationInterface* app) override { application = app; }
    // The teeth-position wizard placed beside the main window's steps, then the tab and its widgets.
    bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
              RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs) override;
    // The layer lists emptied and filled again, the toggles off, the first export shown without
    // running it, the animation reset.
    void onNew() override;
    void setGuiLanguage() override;
    void refreshLayerCombos() override;
    int getSelectedLayer0() const override;
    int getSelectedLayer1() const override;
    void registerStateVariables() override {}
    void resizeToolbar() override {}
    gwToothToolbox* getToothToolbox() const override;
    void findToolbarWidgets(const std::string& icon, std::vector<RIR::GUI::widget*>& found) const override;
    RIR::GUI::widget* getLayerCombo(unsigned arch) const override;
    RIR::SYSTEM::field<bool>* getAnimationEnabled() const override;

    // The toolbar's commands.
    void onStepGroup(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSetupItem(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onBuildModel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onCutAndClose(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onToggle(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onExport(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClearAligner(const RIR::SYSTEM::INPUT::inputEvent*);
    void onClearAlignerViewer(const RIR::SYSTEM::INPUT::inputEvent*);

    // The step checks: entering a segmentation step (103, 104, 106; any other state may be entered),
    // a segmentation on either arch, and a segmentation and set-up on the staged arch. A refusal is
    // told and returns to state 0.
    bool canEnterStep(std::uint32_t state);
    bool checkSegmentationExists();
    bool checkSetupValid(unsigned arch);

    gwWizardContainerTeethPosition* getTeethPosition() const { return teethPosition; }
    gwWizardContainerClearAligner* getClearAligner() const { return clearAligner; }
    // The stage models of the arch's time line in stage order, as the stage exports merge them: each stage's
    // gum and the teeth placed as the stage shows them; the clear-aligner step and viewer build them as
    // they are entered.
    std::vector<stagePieces> stageSources(unsigned arch) const;
    gwWizardContainerClearAlignerViewer* getClearAlignerViewer() const { return clearAlignerViewer; }
    gwWizardContainerTimeLine* getTimeLine() const { return timeLine; }
    RIR::GUI::widgetgroup* getToolbar() const { return toolbar; }
    RIR::GUI::buttongroup* getExportGroup() const { return exportGroup; }
    RIR::GUI::item* getToggle(TOGGLE t) const { return toggles[t]; }
    RIR::GUI::item* getSetupItem() const { return setupItem; }
    RIR::GUI::item* getBuildModelItem() const { return buildModelItem; }
    RIR::GUI::buttongroup* getStepGroup() const { return stepGroup; }
    RIR::GUI::item* getClearAlignerItem(bool viewer) const { return viewer ? clearAlignerViewerItem : clearAlignerItem; }
    // The arch the last build-model command staged.
    unsigned getTimeLineArch() const { return timeLineArch; }

    setupAnimation animation;

    // ---------------------------------------------------------------- the animation (gSetupAnimation.cpp)
    // Play pressed while stopped: the crowns of each staged arch read again; with neither arch staged
    // the person is told (496) and the loop stopped; otherwise a layer list showing the scan shows its
    // last entry, an arch model showing a stage is read again from its file, the node lists are built,
    // the arch boxes kept, and "BUSY" and the playing flag raised.
    void onAnimationStart();
    // The animation reset, both layer lists showing their entries again through their handlers, "BUSY"
    // and the playing flag cleared.
    void onAnimationStopped();
    // The arch's node list from the time line of the case's first model set: one node per layer (the
    // initial position first), node i read from the i-th layer stage's model. Empty without stages.
    void buildAnimationNodes(unsigned arch);
    bool getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>& upper,
                               RIR::MATH::axisAlignedBox3<float>& lower) const override;

private:
    void setBusy(bool busy);
    std::array<RIR::MATH::axisAlignedBox3<float>, 2> animationBoxes;

public:
    // ---------------------------------------------------------------- the time line served
    // (setupToolbarTimeLine.cpp)
    // The records of each arch's time line in the case's first model set, made again whenever its stages,
    // layers or item nodes are replaced; each item sits on the tooth position of its node.
    std::size_t getStageCount(unsigned arch) const override;
    const setupStageRecord* getStage(unsigned arch, std::size_t index) const override;
    const std::vector<setupPlacedMesh>* getAttachments(unsigned arch, std::int32_t layer) const override;
    const std::vector<setupPlacedMesh>* getBrackets(unsigned arch, std::int32_t layer) const override;
    const std::vector<setupPlacedMesh>* getDerivedBrackets(unsigned arch, std::int32_t layer) const override;
    // The arch's set-up's tooth for the layer (its reduced crown where the layer has one, the gum plug
    // where it extracts the tooth); layer 0 and below the segmented tooth.
    RIR::MESH::EDITING::editMeshNode* getToothNode(unsigned arch, std::int32_t layer, unsigned tooth, bool withRoot,
                                                   bool& extracted) const override;
    bool getToothPosition(unsigned arch, unsigned tooth, unsigned& position) const override;
    bool getToothCentre(unsigned arch, unsigned position, RIR::MATH::point3<float>& centre) const override;
    // The labels by the numbers toggle, the items by their own toggles.
    bool showsItems(ITEM_KIND kind) const override;
    setupAnimation* getAnimation() override { return &animation; }

private:
    struct servedTimeLine
    {
        // What the records were made from: the time line's stages, layers and item nodes.
        std::vector<const void*> source;
        std::vector<setupStageRecord> stages;
        std::vector<std::vector<setupPlacedMesh>> attachments, brackets, derivedBrackets;
    };
    // The arch's records, made again when their source changed; null without a case.
    const servedTimeLine* served(unsigned arch) const;
    mutable std::array<servedTimeLine, 2> timeLines;

public:
    // ---------------------------------------------------------------- stages shown and stored
    // (setupToolbarStages.cpp)
    enum STAGE_TEXT : unsigned
    {
        TEXT_UPPER_ARCH = 145,
        TEXT_LOWER_ARCH = 146,
        TEXT_STAGE = 363,
        TEXT_ITEM_STAGE = 478,
    };
    // The user integer of the scanned model's entry.
    static constexpr std::int32_t SCANNED_MODEL = -1;
    // The caption of the time line's entries in order: a layer by its name, numbered from the second
    // on; an item stage with the number of the stage before it; an interpolated stage numbered like a
    // layer. An unknown kind has an empty caption and takes no number.
    static std::vector<std::wstring> stageCaptions(const std::vector<std::wstring>& names,
                                                   const std::vector<std::int32_t>& kinds,
                                                   const std::wstring& stageText, const std::wstring& itemText);
    // Both layer lists emptied and filled: the arch's scanned model, then every entry of its time
    // line in the case's first model set (user integer its index); the last entry selected, nothing
    // notified.
    void fillLayerComboboxes() override;
    // Shows time-line entry k of the arch (SCANNED_MODEL: the arch as scanned) from the case's stage
    // model set, made the current model set (and made first when there is none).
    void showStage(std::int32_t k, unsigned arch);
    // The set-up's steps read the case's model set, which holds the segmentation and the set-up: while a
    // stage is shown (the stage set current) both layer lists go back to the starting situation first.
    void showCaseModelSet();
    // The entry handlers of the two lists: the chosen entry shown, the other arch shown from the same
    // set; the scanned entry in both lists goes back to the scanned model set.
    void onUpperStageSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onLowerStageSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The stage the arch's mesh of the stage model set holds; SCANNED_MODEL before any.
    std::int32_t getShownStage(unsigned arch) const { return arch < shownStages.size() ? shownStages[arch] : SCANNED_MODEL; }
    // The wizard's store while it is open (the main window's save); true otherwise.
    bool storeSetup() override;

private:
    void onStageSelected(unsigned arch);
    // The user integer of the list's selected entry; SCANNED_MODEL without a selection.
    std::int32_t selectedEntry(unsigned arch) const;
    std::array<std::int32_t, 2> shownStages{{SCANNED_MODEL, SCANNED_MODEL}};
    // While the lists are filled their selection shows nothing.
    bool fillingLists = false;

    bool buildWidgets(RIR::GUI::guiController* gui, RIR::GUI::tab* tabs);
    RIR::GUI::item* addItem(RIR::GUI::guiController* gui, const char* icon, int iconSize);
    void tell(unsigned text) const;
    bool ask(unsigned text) const;
    void toMainState() const;
    // The clear-aligner step and viewer handed to the main window.
    bool placeClearAlignerSteps(winMainInterface* main, RIR::CAM::trackballNode* trackball);

    gSetup& setup;
    applicationInterface* application = nullptr;
    gwWizardContainerTeethPosition* teethPosition = nullptr;
    gwWizardContainerClearAligner* clearAligner = nullptr;
    gwWizardContainerClearAlignerViewer* clearAlignerViewer = nullptr;
    gwWizardContainerTimeLine* timeLine = nullptr;
    RIR::GUI::widgetgroup* toolbar = nullptr;
    int tabIndex = -1;
    RIR::GUI::buttongroup* stepGroup = nullptr;
    std::array<RIR::GUI::item*, 3> stepItems{};
    RIR::GUI::item* setupItem = nullptr;
    RIR::GUI::item* buildModelItem = nullptr;
    RIR::GUI::item* cutCloseItem = nullptr;
    RIR::GUI::item* clearAlignerItem = nullptr;
    RIR::GUI::item* clearAlignerViewerItem = nullptr;
    std::array<RIR::GUI::combobox*, 2> layerCombos{};
    std::array<RIR::GUI::item*, TOGGLE_COUNT> toggles{};
    RIR::GUI::buttongroup* exportGroup = nullptr;
    std::array<RIR::GUI::item*, 4> exportItems{};
    // In toolbar order, for the enable rules' lookup by icon.
    std::vector<RIR::GUI::widget*> widgets;
    unsigned timeLineArch = 0;
    boundHandlers handlers;
};
