// The teeth-position step of the set-up (state 110): the user positions the segmented teeth of both
// arches layer by layer. The object-position tool with one model group per arch, holding the step's
// panels, menus, editors, animation, layer tree and a working set-up per arch. Here: its construction,
// widgets, enable rules, show, New, Next and Cancel, its keys, the right click's routing and the
// framing of the shown arches; picking, placing and the layer operations come with their tools.
#pragma once

#include "app/setup/gVsTree.h"
#include "app/setup/gwToothToolbox.h"
#include "app/setup/iprModifier.h"
#include "app/setup/setupAnimation.h"
#include "app/setup/setupContextMenus.h"
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/tools/gwObjPositionContainer.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/system/mutex.h"

#include <array>
#include <climits>
#include <functional>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace RIR
{
namespace GUI
{
class combobox;
class panel;
class picturebox;
class slider;
} // namespace GUI
} // namespace RIR

class workSheet;
namespace SETUP_PROJECT
{
struct caseIds;
}

// The per-tooth record of the step: the object-position record and the tooth's smoothed vertex normals,
// one per vertex in vertex order (filled when a layer is activated).
struct toothPositionData : public objPositionData
{
    explicit toothPositionData(bool external) : objPositionData(external) {}
    std::vector<RIR::MATH::point3<float>> normals;
};

class gwWizardContainerTeethPosition : public gwWizardContainerObjPosition
{
public:
    static constexpr std::uint32_t TOOL_STATE = 110;
    static constexpr unsigned ARCHES = 2;

    // Where the next tree build takes the set-up from.
    enum SETUP_SOURCE : std::int32_t
    {
        SOURCE_CASE = 0,
        SOURCE_EMPTY = 1,
        SOURCE_PROJECT = 2,
    };
    // What a pick hit (classifyPickedNode); KIND_NONE when nothing of the step.
    enum PICK_KIND : std::int32_t
    {
        KIND_TOOTH = 0,
        KIND_GINGIVA = 1,
        KIND_ATTACHMENT = 2,
        KIND_LABEL = 3,
        KIND_BRACKET = 4,
        KIND_NONE = INT_MAX,
    };
    enum MENU : int
    {
        MENU_TOOTH,
        MENU_LAYER,
        MENU_ATTACHMENT,
        MENU_BRACKET,
    };
    // The enable rules of the command row and the animation panel.
    enum STEP_RULE : int
    {
        RULE_RESET_ITEM,
        RULE_UNDO_ITEM,
        RULE_REDO_ITEM,
        RULE_ANIMATION,
    };
    struct stepRuleInputs
    {
        std::uint32_t currentState = 0;
        bool busy = false;
        unsigned undoSize = 0;
        unsigned redoSize = 0;
        // Each arch's tree selects its last layer.
        bool lastLayerSelected[ARCHES] = {true, true};
        bool playing = false;
    };
    static bool stepRuleValue(STEP_RULE rule, const stepRuleInputs& in);
    // The menu a right click on that kind opens.
    static MENU menuForKind(std::int32_t kind);

    gwWizardContainerTeethPosition(RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerTeethPosition() override;

    void setGuiLanguage() override;
    void show() override;
    using gwWizardContainerObjPosition::show;
    void onNew() override;
    bool widgetsEngineInit() override;

    // The project's New: asked first; any answer but No starts over with an empty set-up.
    void newProject(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The project file: opening asks first, starts over and reads both working set-ups (the tree is
    // rebuilt from them on the worker); a project of another case is refused, naming both cases, and
    // changes nothing. Saving checks the set-ups first and writes both.
    void openProject(const RIR::SYSTEM::INPUT::inputEvent* event);
    void saveProject(const RIR::SYSTEM::INPUT::inputEvent* event);

    // Clears the gizmo's and the editors' selections and leaves every editor inactive; true when
    // anything was selected.
    bool deselectAll();
    // Key release: Escape clears the selections, leaves the IPR mode and closes the menus; Delete
    // deletes the editors' selected items, then clears. Key press: Shift and exactly one of A, B, L
    // switches that editor's add mode. Neither while the step is hidden or a text box of the main
    // window has the focus.
    void onAbsKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onAbsKeyDown(const RIR::SYSTEM::INPUT::inputEvent* event);

    // What node is in the step: per arch (upper first) its teeth, the current layer's attachments and
    // brackets, the set-up's labels, its gingiva; the first match gives kind, position and arch. False,
    // all untouched, when no arch holds it.
    bool classifyPickedNode(const void* node, std::int32_t& kind, std::uint32_t& position,
                            std::uint32_t& arch) const;
    // The menu of what was hit opened at the click (window position added).
    void openContextMenu(std::int32_t kind, int x, int y, std::uint32_t index, std::uint32_t arch,
                         const RIR::MATH::point3<float>& hit, std::uint32_t face);
    gSetupContextMenuInterface& menu(MENU which);

    // The check before the set-up is stored: both arches' working set-ups asked for a layer equal to
    // the one before it. True when none has one; otherwise the message that lists them (arch 0 first)
    // is shown and false returned. message gets the text either way (empty when true).
    bool checkSetup(std::wstring& message);
    // The models follow the case's show-model mode: visibility per arch and the views framed on the
    // shown arches' box. A box equal to the last framed one leaves the windows alone.
    void applyShowModelMode();
    // Both arch matrices identity, then, with the mouth open, the current model set's open-mouth
    // transforms (nothing without an application).
    void applyOpenMouth();
    // The trackballs of the step window and its sub-views turn unless a gizmo (the step's or an
    // editor's) is shown, enabled and under the pointer.
    void onManipulatorChanged();
    bool manipulatorEngaged() const;
    // An editor entering its add mode becomes the only active one, nothing selected.
    void onEditorAddModeChanged(void* editor);
    // The animation's start: the selections cleared; without a valid set-up in either arch the person
    // is told (362), the last layers selected again and the loop stopped; otherwise both arches shown
    // and the frames built on the worker with the trees disabled.
    void onAnimationStart();
    // The animation's stop: the animation reset, the trees enabled and their last layers shown again,
    // "BUSY" and the playing flag cleared.
    void onAnimationStop();
    // The animation's frames, on the worker: per arch with a valid set-up one frame per layer (the
    // base layer first), each the gingiva as that layer deforms it; then the gingiva shows frame 0,
    // the trees are hidden and the animation plays. Each activation and frame copy holds the GUI
    // mutex, since the views draw the arch's models while it runs. Ends with "BUSY" cleared.
    void buildAnimationFrames();
    // The tree worker's job (on the worker; "BUSY" set by whoever starts it): the view prepared, both
    // arches made ready one after the other on threads of their own (showDelegate), the tooth list
    // filled, the maximum movements clamped to the tooth toolbox's bounds, the position tree built, the
    // undo history started over, then "BUSY" cleared.
    void buildTree();

    RIR::GUI::item* getNewItem() const { return newItem; }
    RIR::GUI::item* getOpenItem() const { return openItem; }
    RIR::GUI::item* getSaveItem() const { return saveItem; }
    RIR::GUI::panel* getTransparencyPanel() const { return transparency.panel; }
    RIR::GUI::slider* getSlider(unsigned arch, bool gingiva) const
    {
        return transparency.sliders[arch * 2 + (gingiva ? 1 : 0)];
    }
    RIR::SYSTEM::engine<bool>* getStepRule(STEP_RULE rule) const { return stepRules[rule].engine.get(); }
    // The box the views were last framed on (empty before).
    const RIR::MATH::axisAlignedBox3<float>& getFramedBox() const { return framedBox; }
    // The teeth of an arch as the pick classifies them (the records of its model group).
    std::vector<const void*> teethOf(unsigned arch) const;
    // The arch's gingiva list (its auxiliary models; element 0 the gingiva) and the current layer's
    // attachments or brackets, or the set-up's labels, by kind.
    std::vector<const void*> gingivaOf(unsigned arch) const;
    std::vector<const void*> layerItemsOf(unsigned arch, std::int32_t kind) const;

    gwToothToolbox toothToolbox;
    iprModifier ipr{*this};
    std::int32_t setupSource = SOURCE_CASE;
    toothContextMenu toothMenu;
    vsContextMenu layerMenu;
    attachmentContextMenu attachmentMenu;
    bracketContextMenu bracketMenu;
    setupAnimation animation;
    gVsPositionTree tree;
    std::array<std::unique_ptr<virtualSetupModifier>, ARCHES> archModifiers;
    attachmentModifier attachmentEditor;
    label3dModifier labelEditor;
    bracketModifier bracketEditor;
    std::array<virtualSetupDescriptor, ARCHES> workingSetups;
    RIR::PLATFORM::HANDLE workEvents[ARCHES] = {nullptr, nullptr};
    RIR::SYSTEM::mutex workMutex{true};

protected:
    winPlugin::modelData* buildModelData(bool external) override;
    bool widgetsInit() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // Stores, shows both arches, starts over, asks whether to save the case description, refills the
    // set-up toolbar's layer lists and returns to state 0.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Both arches shown first; then the tool's Cancel, which stores nothing.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;
private:
    struct transparencyWidgets
    {
        RIR::GUI::panel* panel = nullptr;
        // Upper teeth, upper gingiva, lower teeth, lower gingiva.
        RIR::GUI::panel* columns[4] = {};
        RIR::GUI::picturebox* pictures[4] = {};
        RIR::GUI::slider* sliders[4] = {};
    };
    bool loadTransparency();
    void reworkCommandRow();
    bool addProjectItems();
    bool initEditors();
    void bindTreeHandlers();
    void bindChangeDelegates();
    void unbindChangeDelegates();
    std::vector<objManipulator*> allManipulators();
    // The step window and its sub-views.
    std::vector<gwObjPosition*> stepWindows();
    void registerEditorManipulators();
    void computeStepRule(void* rule);
    struct stepRuleSlot
    {
        STEP_RULE rule = RULE_RESET_ITEM;
        std::unique_ptr<RIR::SYSTEM::engine<bool>> engine;
    };
    // The rule's engine made into its slot; false without a state manager.
    bool makeStepRule(STEP_RULE rule);
    stepRuleInputs currentRuleInputs() const;
    workSheet* caseSheet() const;
    // A box with the application caption owned by the main window; its answer.
    int ask(const std::wstring& text, unsigned type) const;
    void tell(unsigned text, unsigned icon) const;
    // A case as the project refusal names it: the case id, then its patient, doctor and surgery ids.
    std::wstring caseName(const SETUP_PROJECT::caseIds& ids) const;
    // The application caption in UTF-8, the file dialogs' title.
    std::string captionUtf8() const;
    attachmentModifierInterface* editors(unsigned i);
    void startTreeWorker();
    // The editor in add mode (the first of attachment, label, bracket); null when none.
    attachmentModifierInterface* addingEditor();
    bool showsLastLayer(unsigned arch) const;

    transparencyWidgets transparency;
    RIR::GUI::panel* projectPanel = nullptr;
    RIR::GUI::widgetgroup* projectGroup = nullptr;
    RIR::GUI::item* newItem = nullptr;
    RIR::GUI::item* openItem = nullptr;
    RIR::GUI::item* saveItem = nullptr;
    stepRuleSlot stepRules[4];
    struct keyHandler
    {
        RIR::SYSTEM::INPUT::EVENT_TYPE type;
        RIR::SYSTEM::INPUT::inputEventDelegate handler;
    };
    std::vector<keyHandler> keyHandlers;
    RIR::SYSTEM::winBase* keyWindow = nullptr;
    RIR::MATH::axisAlignedBox3<float> framedBox;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> showModeListener, openMouthListener, manipulatorListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> addModeListeners[3];
    workSheet* showModeCase = nullptr;
    boundHandlers handlers;

    // ---------------------------------------------------------------- the tree worker and storing
public:
    // Texts of the tree worker and of storing.
    enum TREE_TEXT : unsigned
    {
        TEXT_HELP_CAPTION = 55,
        TEXT_HELP_MOVE = 397,
        TEXT_NEW_LAYER = 465,
        TEXT_HELP_TEETH = 1240,
        TEXT_GINGIVA_FAILED = 1241,
    };
    // One arch's part of the tree worker, on a thread of its own, signalling workEvents[arch] at its
    // end: the arch's segmentation stores loaded and cleaned, its working set-up taken from the set-up
    // source, its modifier made ready (a failure is told and the arch still shown), its gingiva and
    // extraction plugs added as auxiliary models of the arch's group, its placement matrix appended.
    void showDelegate(unsigned arch);
    // Next's store: false, nothing stored, when an arch repeats a layer (told, both trees' selections
    // kept); otherwise each arch with a valid working set-up is copied into the case's current model
    // set, the copy's obsolete model files queued for deletion after the next save; true.
    bool storeSetup();

    // One placement matrix per arch, appended by each arch's show job in arch order.
    std::vector<RIR::MATH::matrix4<float>> archMatrices;

private:
    void showUpperArch() { showDelegate(0); }
    void showLowerArch() { showDelegate(1); }
    void setProgress(float percent);
    void addProgress(float percent);
    // Runs f holding workMutex.
    void underWorkMutex(const std::function<void()>& f);
    // buildTree's steps.
    void prepareTreeView(const RIR::MATH::axisAlignedBox3<float>& box);
    void runArchJobs();
    void fillToothChooser();
    void clampMaxMovements();
    // The arch's set-up source applied to its working set-up.
    void takeSetupFromSource(unsigned arch);
    // The mesh added as an auxiliary model of the arch's group, in the colour-ramp colour.
    void addArchAuxModel(editMeshNode* mesh, unsigned arch);

    // ---------------------------------------------------------------- layers, tooth movement, collisions
    // (gwWizardContainerTeethPositionLayers.cpp)
public:
    using globalManipulatorState = RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;

    // Shows layer n of the arch (0 the base layer): the selections cleared, the arch's models rebuilt
    // from its segmented teeth (an extracted tooth an empty model, a reduced one the layer's reduced
    // tooth), their states loaded from the layer, the distances prepared, the show-model mode applied
    // and the movement finished. False, nothing changed, for an arch without modifier or a layer it
    // does not have.
    bool activateLayer(std::uint64_t layer, unsigned arch);
    // The layer of the entry's place under the arch's root (the child count for any other entry).
    bool activateLayerOfItem(const RIR::GUI::item* entry, unsigned arch);
    // The tree's selection handlers in this step: the arch's first selected entry is activated.
    void onUpperLayerSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onLowerLayerSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Leaving a layer entry: the arch's tooth states go into that layer; never into the base layer.
    void storeTeethInLayer(const RIR::GUI::item* entry, unsigned arch);
    void storeUpperTeethInLayer(RIR::GUI::item* entry);
    void storeLowerTeethInLayer(RIR::GUI::item* entry);

    // Per arch: the teeth chart's tooltips give each tooth's distance from its segmented place, the
    // gum follows the teeth whose matrix changed, then the tooth toolbox is refreshed.
    void finishMovement() override;
    // A tooltip of the teeth chart: the distance with six significant digits and " mm"; 0 up to 1e-4.
    static std::wstring distanceTooltip(float distance);
    // Between the box centre of the segmented tooth at position index and that of the model's mesh
    // under placement; 0 for a position the arch does not have.
    float computeDistanceFromResetPosition(std::uint64_t index, std::uint64_t group,
                                           const matrix4& placement) override;

    // The resets to the previous layer (nothing while "BUSY"): the tooth's old state is answered
    // (empty while busy or on the base layer); the layer is activated again afterwards.
    globalManipulatorState resetTooth(unsigned position, unsigned arch);
    void resetArch(unsigned arch);
    // The arches the show-model mode shows.
    void onResetPosition() override;
    // Each listed tooth reset to the previous layer; their old states in list order. Empty while
    // "BUSY".
    std::vector<globalManipulatorState> getTeethManipulatorStates(const std::vector<unsigned>& positions,
                                                                  unsigned arch);
    // A tooth model's node was hidden or shown.
    void onToothVisibilityChanged(void* model);
    // The tooth toolbox's collision check of its chosen tooth, on the main thread: 1400 without a
    // chosen tooth or for one the shown layer extracts; otherwise the moved teeth registered, the
    // colour map shown in intersection mode and the tooth tested at once, without a worker.
    void checkChosenToothCollision();

protected:
    // Collision colours stay visible on both sides of a contact: the teeth sliders at most 210.
    void finishIntersection() override;

private:
    // f between clearing the arch's tree selection (which stores the shown layer) and selecting the
    // same entry again (which activates it).
    void withLayerReselected(unsigned arch, const std::function<void()>& f);
    // The arch's tooth mesh for position p in layer n (never null; empty when the layer extracts it).
    const RIR::MESH::EDITING::editMeshNode* layerToothMesh(std::uint64_t layer, unsigned arch, unsigned p) const;
    bool addToothModel(const RIR::MESH::EDITING::editMeshNode& mesh, unsigned arch, unsigned p);
    void followTeeth(unsigned arch);
    // The arch's labels placed again at their anchors: all of them, with the number text "123", on the
    // models a layer activation has just made, or after a movement only those on the gingiva.
    void replaceLabels(unsigned arch, bool onTheNewModels);
    bool stepBusy() const;

public:
    // ---------------------------------------------------------------- drawing the scene
    // (gwWizardContainerTeethPositionDraw.cpp)
    // The alphas of a frame from the four sliders (upper teeth, upper gingiva, lower teeth, lower
    // gingiva, each truncated to a byte): below 255 anywhere, every 255 becomes 254 and the scene is
    // drawn twice, first through the depth buffer.
    struct scenePlan
    {
        bool twoPasses = false;
        unsigned char teeth[ARCHES] = {255, 255};
        unsigned char gingiva[ARCHES] = {255, 255};
    };
    static scenePlan planScene(const float sliderValues[4]);
    // The drawing delegate of the step window and its child views (argument: the view's transform
    // state): gingiva, teeth with the arch's alphas (the distance colours while the ramp is shown),
    // the selection and its gizmo, and, unless the set-up trees are rebuilt or the animation plays,
    // the layer's items and the IPR blade; then the plane panel.
    void drawScene(void* transformState);
    void drawGingiva(const RIR::MATH::matrix4<float>& world, const unsigned char alphas[ARCHES]);
    void drawTeeth(const RIR::MATH::matrix4<float>& world, const unsigned char alphas[ARCHES], bool distanceColours);
    // One tooth model; nothing for alpha 0 or a tooth extracted in the arch's current layer.
    void drawTooth(unsigned position, unsigned arch, const RIR::MATH::matrix4<float>& world, unsigned char alpha,
                   bool distanceColours, bool highlighted);
    void drawSelectionOutline(const RIR::MATH::matrix4<float>& world);
    // The current layers' attachments and brackets and the set-up's labels, each on its tooth.
    void drawAttachments(const RIR::MATH::matrix4<float>& world);
    void drawBrackets(const RIR::MATH::matrix4<float>& world);
    void drawLabels(const RIR::MATH::matrix4<float>& world);
    // Whether the tooth at the position is extracted in the arch's current layer.
    bool isExtractedInCurrentLayer(unsigned position, unsigned arch) const;
    // Where the tooth is drawn: its manipulator's placement, or the animation's while it plays.
    RIR::MATH::matrix4<float> toothMatrix(unsigned position, unsigned arch) const;
    // Plays the animation on the gingiva before the views draw, unless the frames are being built.
    void draw() override;
    // How many passes the last drawScene drew (1 opaque, 2 with transparency).
    unsigned getScenePasses() const { return scenePasses; }
    // Set while a worker rebuilds the step's trees or frames: the items are not drawn then.
    RIR::SYSTEM::field<bool> working{false};
    // The blade's turn, refreshed every frame from a monotonic clock (ms / -50).
    std::int64_t bladeAngle = 0;

    // The gingiva the animation blends, per arch (null until frames are built).
    std::array<std::unique_ptr<RIR::MESH::EDITING::editMeshNode>, ARCHES> animatedGingiva;

private:
    // drawScene as the drawing delegate of the step window and its child views.
    void bindSceneDrawing();
    void drawLayerItems(const RIR::MATH::matrix4<float>& world, bool brackets);
    // The editor's gizmo on its selected item, drawn into the view being drawn.
    static void drawEditorManipulator(attachmentModifierInterface& editor, RIR::RENDERING::renderingContext* context,
                                      const RIR::MATH::matrix4<float>& world, const RIR::MATH::matrix4<float>& tooth);
    // The layer's items (when items) and the plane panel.
    void drawItemsAndPlane(const RIR::MATH::matrix4<float>& world, bool items);
    std::array<setupAnimation::archView, ARCHES> animationViews() const;
    void drawPass(const RIR::MATH::matrix4<float>& world, const scenePlan& plan, bool highlight, bool distanceColours,
                  bool firstPass);
    unsigned scenePasses = 0;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> sceneDelegate;

    // ---------------------------------------------------------------- picking, placing, selection
    // (gwWizardContainerTeethPositionPick.cpp)
public:
    // The nearest hit among what is drawn, visible and not extracted, per arch (upper first): labels,
    // attachments, brackets, teeth, gingiva. index and group give the object's place in its list
    // (classifyPickedNode), kind its PICK_KIND, data its tooth record or item. False, outputs untouched,
    // when nothing is hit.
    bool pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, point3& hit, unsigned& vertex0,
                unsigned& vertex1, unsigned& vertex2, unsigned long& kind, void*& userData) override;
    using gwWizardContainerObjPosition::pickSG;
    // The base's selection, then the teeth chart (the arches' teeth in the selection colour), the
    // editors' items let go while a model is selected, and the tooth list on the one selected tooth
    // (its first entry otherwise).
    void updateSelection() override;
    // The wizard's tooth (table 0) or gingiva (table 1) model [arch][index] for the editors.
    bool findEditorModel(int table, unsigned arch, unsigned index, RIR::MESH::EDITING::editMeshNode*& mesh,
                         const std::vector<point3>*& normals);
    // A tooth is extracted in the arch's current layer (by its crown index).
    bool isToothExtracted(unsigned arch, unsigned position) const;
    // The hint line of the step window and its views shows the text.
    void showHint(const std::wstring& text);
    // Shift alone with an editor adding and a hit on an arch on its last layer: a new attachment or
    // bracket on a tooth, or a label on a tooth or the gingiva, placed and selected (an attachment or
    // bracket without its library entry is not kept, and the hint line says so). Anything else
    // centres the window on the point under the pointer.
    void onWinMouseLeftButtonDoubleClick(gwObjPosition* step, const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // A right click selects as a left click does, then opens the menu of what was hit.
    void onWinMouseRightButtonClick(gwObjPosition* step, const RIR::SYSTEM::INPUT::inputEvent* event,
                                    unsigned& index, unsigned& group, point3& hit, unsigned long& kind,
                                    void*& userData) override;
    // After the step window's own selection of a tooth: an item hit is selected (selectObject).
    void onWinMouseLeftButtonClick(gwObjPosition* step, const RIR::SYSTEM::INPUT::inputEvent* event,
                                   unsigned& index, unsigned& group, point3& hit, unsigned long& kind,
                                   void*& userData) override;
    // An attachment, label or bracket (kind and the item) of arch selected by its editor: the gizmo lets
    // go of the teeth and the two other editors of their items. The items can be changed only on the
    // arch's last layer: on an earlier one the selections only go. Other kinds change nothing.
    void selectObject(std::int32_t kind, unsigned arch, void* item);

private:
    struct pickCandidate
    {
        RIR::MESH::EDITING::editMeshNode* node;
        void* data;
    };
    std::vector<pickCandidate> pickCandidates();
    // A tooth is drawn (front ambient alpha not 0), visible and not extracted.
    bool toothPickable(unsigned arch, std::uint64_t position) const;
    void placeOnHit(unsigned kind, unsigned index, unsigned arch, const point3& hit);
    // The tooth list shows the crown number of the tooth at position of arch; false without that entry.
    bool selectCrownNumber(RIR::GUI::combobox& teeth, unsigned arch, unsigned position);
    void selectPlaced(std::int32_t kind, void* item);

    // ---------------------------------------------------------------- the context menus' tooth operations
    // (gwWizardContainerTeethPositionMenus.cpp)
public:
    // The tooth reset to the previous layer when its arch shows its last layer and the shown layer does
    // not extract it; otherwise the person is told (no tooth, or not the last layer). True when it was
    // reset. The tooth toolbox and the tooth menu both reset through it.
    bool resetEditableTooth(unsigned position, unsigned arch);
    // On the arch's last layer: the tooth's extraction in the shown layer inverted, the tooth reset to
    // the previous layer and, once extracted, its attachments, brackets and labels removed; the
    // selections cleared. Otherwise the person is told (no tooth, or not the last layer). True when it
    // was toggled.
    bool toggleToothExtraction(unsigned position, unsigned arch);
    // The current layer's attachment (KIND_ATTACHMENT) or bracket (KIND_BRACKET) at index of the
    // arch's list; null without one.
    attachmentDescriptor* layerItemAt(unsigned arch, std::int32_t kind, std::uint32_t index);
};
