// The set-up tools of the main window: the set-up toolbar on the ribbon, its layer lists, its rules and
// the set-up animation. The main window keeps one gSetup and calls it at fixed points (building its
// widgets, New, language, resize, rules); gSetup hands each call to the set-up toolset attached to it.
// Until the set-up toolbar exists none is attached, and every call is answered as by a toolbar with
// nothing selected: no layer (-1), init succeeds, no stage, no tooth, the rest does nothing.
//
// gSetup itself keeps the ortho cut-and-close container, made when its widgets are built, and runs its
// command, and it keeps the one worker on which the set-up's exports run, one job at a time.
#pragma once

#include "app/setup/stageMesh.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/system/delegate.h"
#include "engine/system/engine.h"
#include "engine/system/parallelTasks.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class applicationInterface;
class gWinInterface;
class gwToothToolbox;
class gwWizardContainerOrthoCutClose;
class gwWizardContainerSeparation;
class setupAnimation;
class winExportSetup;

namespace RIR
{
namespace CAM
{
class trackballNode;
}
namespace SYSTEM
{
class callBack;
class thread;
class winBase;
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
namespace RENDERING
{
class renderingContext;
class transformState;
} // namespace RENDERING
namespace GUI
{
class guiController;
class panel;
class tab;
class widget;
} // namespace GUI
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

// A mesh the set-up places on the arch (a 3-D label, an attachment or a bracket): its placement and the
// tooth it belongs to, by its index among the arch's segmented teeth (which also indexes a stage's
// tooth matrices).
struct setupPlacedMesh
{
    RIR::MESH::EDITING::editMeshNode* mesh = nullptr;
    RIR::MATH::matrix4<float> placement = RIR::MATH::matrix4<float>::IDENTITY();
    std::uint32_t toothIndex = 0;
};

// One stage of an arch's time line, as the tools that work on stages read it.
struct setupStageRecord
{
    static constexpr std::size_t TOOTH_COUNT = 16;

    setupStageRecord() { toothMatrices.fill(RIR::MATH::matrix4<float>::IDENTITY()); }

    std::wstring displayName;
    int kind = 0;
    // The set-up layer the stage shows: 0 the arch as segmented, n the n-th set-up layer.
    std::int32_t layerIndex = 0;
    // Indexed like the arch's segmented teeth.
    std::array<RIR::MATH::matrix4<float>, TOOTH_COUNT> toothMatrices;
    // The stage model, an EM2 file: a bare name inside the case folder of the case's first model set, or
    // the full path of the time line's own scratch file.
    std::string modelFile;
    std::vector<setupPlacedMesh> labels;
};

// What the main window asks of its set-up tools.
class setupToolset
{
public:
    virtual ~setupToolset() = default;
    virtual void setApplication(applicationInterface* app) = 0;
    // Builds the toolbar on the tab control and its containers under the main panel, beside the steps.
    virtual bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel,
                      std::vector<gWinInterface*>& steps, RIR::CAM::trackballNode* trackball,
                      RIR::GUI::tab* tabs) = 0;
    virtual void onNew() = 0;
    virtual void setGuiLanguage() = 0;
    // Both layer lists select their current entry again, so that their handlers run.
    virtual void refreshLayerCombos() = 0;
    // The layer index selected in the upper (0) or lower (1) list; -1 when none is.
    virtual int getSelectedLayer0() const = 0;
    virtual int getSelectedLayer1() const = 0;
    // The enable rules of the toolbar's widgets.
    virtual void registerStateVariables() = 0;
    // The toolbar laid out again after the main window's size changed.
    virtual void resizeToolbar() = 0;
    // Stores the set-up being edited into the case before the case is saved; false when it could not
    // be stored (the toolset has told the person why).
    virtual bool storeSetup() { return true; }
    // While the set-up animation plays: true, with the boxes of the upper and the lower arch as the
    // animation shows them; false otherwise, the boxes untouched.
    virtual bool getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>&,
                                       RIR::MATH::axisAlignedBox3<float>&) const
    {
        return false;
    }

    // The time line of arch (0 upper, 1 lower) of the case's first model set: its stage records in
    // order, and per set-up layer its attachment and bracket lists. The records stay valid until the
    // case or its set-up changes.
    virtual std::size_t getStageCount(unsigned /*arch*/) const { return 0; }
    // Null outside the time line.
    virtual const setupStageRecord* getStage(unsigned /*arch*/, std::size_t /*index*/) const
    {
        return nullptr;
    }
    // Null when the layer has none.
    virtual const std::vector<setupPlacedMesh>* getAttachments(unsigned /*arch*/,
                                                               std::int32_t /*layer*/) const
    {
        return nullptr;
    }
    virtual const std::vector<setupPlacedMesh>* getBrackets(unsigned /*arch*/, std::int32_t /*layer*/) const
    {
        return nullptr;
    }
    // The mesh of tooth number tooth (0 to 15) of arch as set-up layer layer has it, the crown alone
    // unless withRoot; null, extracted untouched, when the arch has no segmented tooth of that number.
    // extracted tells whether the layer extracts the tooth (the node is then the one the segmentation
    // keeps for it).
    // The position (index among the arch's segmented teeth, which indexes a stage's tooth matrices)
    // of tooth number tooth; false, position untouched, when the toolset does not tell it.
    virtual bool getToothPosition(unsigned /*arch*/, unsigned /*tooth*/, unsigned& /*position*/) const
    {
        return false;
    }
    // Both layer lists filled again from the current model set's set-up layers (the caller holds the
    // main window's GUI mutex).
    virtual void fillLayerComboboxes() {}
    virtual RIR::MESH::EDITING::editMeshNode* getToothNode(unsigned /*arch*/, std::int32_t /*layer*/,
                                                           unsigned /*tooth*/, bool /*withRoot*/,
                                                           bool& /*extracted*/) const
    {
        return nullptr;
    }
    // The gingiva of set-up layer layer of arch: its EM2 file, a bare name inside the case folder of the
    // case's first model set; false, file untouched, when the arch has no such layer.
    virtual bool getLayerGumFile(unsigned /*arch*/, std::int32_t /*layer*/, std::string& /*file*/) const
    {
        return false;
    }
    // The layer's tooth matrices, indexed like the arch's segmented teeth; false, matrices untouched, when
    // the layer's are not valid.
    virtual bool getLayerToothMatrices(unsigned /*arch*/, std::int32_t /*layer*/,
                                       std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT>&
                                       /*matrices*/) const
    {
        return false;
    }
    // The third item list of a layer, drawn like its brackets; null when the layer has none.
    virtual const std::vector<setupPlacedMesh>* getDerivedBrackets(unsigned /*arch*/, std::int32_t /*layer*/) const
    {
        return nullptr;
    }
    // Which items the toolbar's switches show on the stages; none without a toolbar.
    enum ITEM_KIND : unsigned
    {
        ITEMS_LABELS,
        ITEMS_ATTACHMENTS,
        ITEMS_BRACKETS,
        ITEMS_DERIVED_BRACKETS,
    };
    virtual bool showsItems(ITEM_KIND /*kind*/) const { return false; }
    // The centre of the crown at tooth position position of arch, about which an animated tooth turns;
    // false, centre untouched, without such a crown.
    virtual bool getToothCentre(unsigned /*arch*/, unsigned /*position*/, RIR::MATH::point3<float>& /*centre*/) const
    {
        return false;
    }
    // The set-up animation the toolbar plays; null without one.
    virtual setupAnimation* getAnimation() { return nullptr; }
    // The tooth toolbox of the teeth-position container, which writes the reports; null without one.
    virtual gwToothToolbox* getToothToolbox() const { return nullptr; }

    // What the toolbar's enable rules drive: the toolbar's widgets that show the icon (a texture id), in
    // the toolbar's order, appended to found; the layer list of arch (0 upper, 1 lower); the enable value
    // of the set-up animation panel, which drives its buttons. Nothing, null, without them.
    virtual void findToolbarWidgets(const std::string& /*icon*/, std::vector<RIR::GUI::widget*>& /*found*/) const {}
    virtual RIR::GUI::widget* getLayerCombo(unsigned /*arch*/) const { return nullptr; }
    virtual RIR::SYSTEM::field<bool>* getAnimationEnabled() const { return nullptr; }
};

// What the main window lends its set-up tools: the parent of their windows, its way of placing a step
// under the main panel (appended to the step list; false when the step's init failed and the GUI has
// destroyed it) and the start of its local-origin guess.
struct setupHost
{
    RIR::SYSTEM::winBase* parent = nullptr;
    std::function<bool(gWinInterface*)> addStep;
    std::function<void()> startLocalOrigoGuess;
};

class gSetup
{
public:
    gSetup() = default;
    // Waits for the export job still running before the worker goes.
    ~gSetup();
    gSetup(const gSetup&) = delete;
    gSetup& operator=(const gSetup&) = delete;

    // Every later call goes to toolset (not owned; null detaches). The application already given is
    // handed to it at once.
    void attach(setupToolset* toolset);
    setupToolset* attached() const { return tools; }

    void setApplication(applicationInterface* app);
    applicationInterface* getApplication() const { return appInterface; }
    // Makes the cut-and-close and the separation containers on the main window's trackball and places
    // them through the host, then runs the toolset's init (true without a toolset). False when a
    // container could not be placed or the toolset's init failed.
    bool init(const setupHost& host, RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel,
              std::vector<gWinInterface*>& steps, RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs);
    void onNew();
    void setGuiLanguage();
    void refreshLayerCombos();
    // -1 without a toolset.
    int getSelectedLayer0() const;
    int getSelectedLayer1() const;
    // The toolbar's enable rules, one engine per row of a table over "CURRENT_STATE", "BUSY",
    // "SHOW_MODEL_MODE", "CURRENT_MODEL_SET" and "PLAY_ANIMATION_STARTED", each master of the enabled
    // values of its widgets, which the toolset names; then the toolset's own rules. The main window
    // builds them last among its own, once; a second call builds nothing. True.
    bool widgetsEngineInit();
    // The same (the main window's name for it).
    void registerStateVariables() { widgetsEngineInit(); }
    void resizeToolbar();
    // True without a toolset.
    bool storeSetup();
    // False without a toolset.
    bool getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>& upper,
                               RIR::MATH::axisAlignedBox3<float>& lower) const;

    // The time line of the toolset; no stage, no list and no tooth without one.
    std::size_t getStageCount(unsigned arch) const;
    bool hasStages(unsigned arch) const { return getStageCount(arch) > 0; }
    const setupStageRecord* getStage(unsigned arch, std::size_t index) const;
    const std::vector<setupPlacedMesh>* getAttachments(unsigned arch, std::int32_t layer) const;
    const std::vector<setupPlacedMesh>* getBrackets(unsigned arch, std::int32_t layer) const;
    RIR::MESH::EDITING::editMeshNode* getToothNode(unsigned arch, std::int32_t layer, unsigned tooth,
                                                         bool withRoot, bool& extracted) const;
    bool getToothPosition(unsigned arch, unsigned tooth, unsigned& position) const
    {
        return tools && tools->getToothPosition(arch, tooth, position);
    }
    bool getLayerGumFile(unsigned arch, std::int32_t layer, std::string& file) const;
    bool getLayerToothMatrices(unsigned arch, std::int32_t layer,
                               std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT>& matrices) const;
    // The layer selected in arch's list (getSelectedLayer0 or 1).
    int getSelectedLayer(unsigned arch) const
    {
        return arch == 0 ? getSelectedLayer0() : getSelectedLayer1();
    }

    // ---------------------------------------------------------------- drawing (gSetupDraw.cpp)
    using toothWorlds = std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT>;
    // One frame of the set-up in the main window, the draw delegate of the stage model set: the current
    // set's arch models by their stage marker, the animation advanced, both arches as the case arranges
    // them, then per shown arch either the animated teeth with their items (while the animation plays
    // and the arch has stages) or the chosen stage's labels and items (its gum and teeth are the arch
    // model). Nothing without a case, a state or a context.
    void drawSetup(const RIR::RENDERING::transformState* state, RIR::RENDERING::renderingContext* context);
    // The delegate bound to drawSetup, made once; the work window hands it its state and context.
    const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& getDrawDelegate();
    // The teeth of arch as set-up layer layer has them, each under the world matrix of its own tooth
    // position (the position found for its number, not its rank among the teeth).
    void drawStageTeeth(RIR::RENDERING::renderingContext* context, unsigned arch, std::int32_t layer,
                        const toothWorlds& worlds) const;
    // Tooth position position of arch placed between the stages of the animation's current pair at its
    // fraction, turned about its crown's centre; identity without an animation pair of stages.
    RIR::MATH::matrix4<float> computeAnimatedToothMatrix(unsigned position, unsigned arch) const;

    // The cut-and-close command: without a local origin on the case's first model set, a Yes/No question
    // (No the default) whose Yes starts the main window's local-origin guess; with both arches shown,
    // an information message; otherwise the container is filled and shown (state 1090).
    void onCutAndClose(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Null before init (or when the container's init failed); the GUI owns it.
    gwWizardContainerOrthoCutClose* getCutCloseContainer() const { return cutClose; }

    // The separation wizard entered at one of its steps (103 drawing, 104 acceptance, 106 local origin):
    // the container's onNew, then that state. Nothing before init.
    void startSeparation(unsigned long state);
    // Null before init (or when the container's init failed); the GUI owns it.
    gwWizardContainerSeparation* getSeparationContainer() const { return separation; }
    // The toolset's layer lists filled again; nothing without a toolset.
    void fillLayerComboboxes();
    // A container of the toolset placed under the main panel as init places its own (false when its
    // init failed and the GUI has destroyed it, or before init).
    bool placeStep(gWinInterface* step) { return mainWindow.addStep && mainWindow.addStep(step); }

    // The export worker slot. startExportJob raises "BUSY", waits for the previous job's worker to return
    // before deleting it (the thread object's destructor does not wait), and runs job on a new worker;
    // false, "BUSY" cleared again, when the worker cannot start. Every export starts here.
    bool startExportJob(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);
    // What every export job does last, on its worker: progress 100, then "BUSY" cleared.
    void endExportJob();
    // Returns once the worker of the last export job has returned (at once without one).
    void waitForExportJob();
    // Null before the first export job.
    const RIR::SYSTEM::thread* getExportWorker() const { return exportWorker; }
    // The threads on which the stage exports build, write and pack their stage files at once (the
    // processors there are, at most eight: each holds a stage's meshes); 1 does one stage after the other
    // on the export's own thread. The files and the archive are the same either way.
    void setStageThreads(unsigned threads) { stageThreads = threads; }
    unsigned getStageThreads() const { return stageThreads; }
    // A stage file that could not be written: its entry name and its path.
    struct stageFile
    {
        std::string entry;
        std::string path;
    };
    // The stage files of arch: for stages 1 to S - 1 of its time line the chosen parts merged into one
    // binary STL file in folder (none when S is 1 or less), named prefix, " - ", the number (two digits
    // below 10), " - " and text 363, or " -  " and text 478 for a stage of kind 1, which leaves its
    // number to the next stage. For each file written appends its entry name (the name and ".stl",
    // UTF-8), its path (the name and extension inside folder) and the path with "\n" to message; a file
    // that could not be written goes to failed instead, when given. A stage the chosen parts leave empty
    // has no file and is not listed; a name that would leave folder is skipped. The progress advances by
    // 98 / S a stage, in stage order. The stages are built and written on the stage threads, the
    // toolset asked and the lists, message and progress kept on the calling thread.
    void exportSetupStl(const std::string& folder, const std::wstring& prefix, unsigned arch,
                        std::vector<std::string>& entryNames, std::vector<std::string>& filePaths,
                        std::wstring& message, const std::wstring& extension, const stageParts& parts,
                        std::vector<stageFile>* failed = nullptr) const;
    // The stage STL job with the export window's name and parts: asks for a folder (title text 9),
    // writes the upper then the lower arch's stage files (prefix name, " - ", text 147 or 148) and shows
    // text 10 with the paths written, text 1260 when no stage had anything to write; the files that
    // could not be written follow in a box of their own, text 1259 with their paths. A cancel shows
    // nothing. Ends with endExportJob.
    void exportStagesStl(const std::wstring& fileName, const stageParts& parts);
    // The stage ZIP job likewise: asks for the archive (name and ".zip" suggested), writes the stage
    // files as ".ocd" temporaries into the scratch folder, packs those written (members named as the
    // STL files), deletes them whatever the outcome and shows text 10 with the archive's path, progress
    // 99 until the job ends; the members that could not be written follow, text 1259 with their names;
    // 59 when the archive could not be written, which leaves a file of that name as it was. Ends with
    // endExportJob.
    void exportStagesZip(const std::wstring& fileName, const stageParts& parts);
    // The stage jobs of the export window's OK, on the export worker: exportStagesStl or exportStagesZip
    // with the name and parts of the export window in the application's dialog slot; without one the
    // job just ends.
    void exportSetupStlJob();
    void exportSetupZip();

    // The toolbar's export commands, by their place in the export group: the stage STL files and the
    // stage ZIP ask for their options in the export window first; the PDF and the XLS report start on
    // the export worker at once through the tooth toolbox (nothing without one).
    enum EXPORT_COMMAND : int
    {
        EXPORT_STAGE_STL = 0,
        EXPORT_STAGE_ZIP = 1,
        EXPORT_REPORT_PDF = 2,
        EXPORT_REPORT_XLS = 3,
    };
    // Item selected on the export group (a button group): its selected entry's command; none for -1.
    void onExport(const RIR::SYSTEM::INPUT::inputEvent* event);
    void runExportCommand(int command);
    // A new export window for mode (winExportSetup::MODE) over the main window, with the case's PID and
    // names, in the application's dialog slot; the window it replaces is deleted once no export job
    // can still read it. Nothing without the program's application or a main window.
    void openExportWindow(int mode);
    // The export window in the application's dialog slot; null when the slot holds another window.
    winExportSetup* getExportWindow() const;
    // The stage jobs on the export worker (the export window's OK).
    void startExportStlJob();
    void startExportZipJob();
    // The stage's gum file in the case folder of the case's first model set (a full path as it is);
    // empty when it names none there.
    std::string stageGumPath(const setupStageRecord& stage) const;
    // An arch's file-name prefix: fileName, " - ", text 147 or 148.
    std::wstring archPrefix(const std::wstring& fileName, unsigned arch) const;
    // A stage file's name without extension: prefix, " - ", number (two digits below 10), " - " and word,
    // or " -  " and text 478 for an item stage (which leaves its number to the next stage).
    std::wstring stageFileName(const std::wstring& prefix, unsigned number, bool itemStage,
                               const std::wstring& word) const;
    // The kind of stage record that shares its number with the stage after it.
    static constexpr int ITEM_STAGE_KIND = 1;

private:
    struct toolbarRule
    {
        std::unique_ptr<RIR::SYSTEM::engine<bool>> engine;
        int row = 0;
    };
    // The compute delegate of a toolbar rule; its argument is the rule.
    void computeToolbarRule(void* rule);

    void setBusy(bool busy);
    // The stage exports' parts: a translation's text (empty without an application), the progress
    // reporter, the main window and the ZIP's packing into archive.
    const std::wstring& text(unsigned id) const;
    RIR::SYSTEM::callBack* exportProgress() const;
    RIR::PLATFORM::HWND mainWindowHandle() const;
    void packStages(const std::string& archive, const std::wstring& fileName, const stageParts& parts);

    // The chosen stage's labels and items of arch under placement times world.
    void drawStageItems(RIR::RENDERING::renderingContext* context, unsigned arch, const setupStageRecord& stage,
                        const RIR::MATH::matrix4<float>& placement, const RIR::MATH::matrix4<float>& world) const;
    // The animated teeth of arch and the items of the layer they go to.
    void drawAnimatedTeeth(RIR::RENDERING::renderingContext* context, unsigned arch, std::int32_t layer,
                           const RIR::MATH::matrix4<float>& placement, const RIR::MATH::matrix4<float>& world) const;

    setupToolset* tools = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> drawDelegate;
    RIR::SYSTEM::thread* exportWorker = nullptr;
    unsigned stageThreads = RIR::SYSTEM::taskThreads(8);
    // Alive as long as the main window: the widgets they master point at them.
    std::vector<std::unique_ptr<toolbarRule>> toolbarRules;
    gwWizardContainerOrthoCutClose* cutClose = nullptr;
    gwWizardContainerSeparation* separation = nullptr;
    setupHost mainWindow;
    applicationInterface* appInterface = nullptr;
};
