// The editors that put library items on the teeth of the set-up: attachments, brackets and 3-D labels.
// An editor keeps no list of items (they live in the arch's layers); it holds the library of template
// meshes, its toolbox, a gizmo connected to the one item being edited, and the rules of its widgets.
// An item is drawn with current (the gizmo's state) * RotMatrix * TraMatrix * fit matrix, points as
// row vectors, in the coordinates of its tooth's mesh.
//
//   attachmentModifierInterface.cpp   state, reset, selection, the manipulation loop, drawing, the
//                                     library and default-parameter members
//   attachmentPlacement.cpp           placing an item on a tooth and holding it there, the items of an
//                                     arch's layers
//   attachmentToolbox.cpp             the toolboxes, their rules and handlers, deleting
//   attachmentModifier.cpp            the attachment and bracket editors (attachmentModifier.h)
//   label3dModifier.cpp               the label editor (label3dModifier.h)
#pragma once

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentLibrary.h"
#include "common/frame/boundHandlers.h"
#include "common/tools/objManipulator.h"
#include "common/wizard/gSetValue.h"
#include "engine/geometry/plane3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/system/engine.h"
#include "engine/system/field.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class applicationInterface;
class gVsPositionTree;
class virtualSetupDescriptor;
class virtualSetupModifier;
class vsLayerDescriptor;
class winAttachmentPreview;

namespace RIR
{
namespace GUI
{
class combobox;
class guiController;
class panel;
class item;
class toolbox;
class widgetgroup;
} // namespace GUI
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING
} // namespace RIR

class attachmentModifierInterface
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;
    using plane3 = RIR::MATH::plane3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;
    using normalList = std::vector<point3>;

    // The wizard's model tables: the tooth (table 0, the main models) or gingiva (table 1, the auxiliary
    // models) at [arch][index], with the tooth's smoothed vertex normals where it has them (else null).
    // False when there is no such model.
    enum MODEL_TABLE : int
    {
        TEETH_TABLE = 0,
        GINGIVA_TABLE = 1,
    };
    using modelLookup =
        std::function<bool(int table, unsigned arch, unsigned index, editMeshNode*& mesh, const normalList*& normals)>;

    // A base-to-surface distance whose line missed the tooth.
    static const float NO_DISTANCE;

    // The gizmo, the add mode, the strings and boxes; tolerance 0.01, the attachments' flags; reset.
    explicit attachmentModifierInterface(const std::string& prefix);
    attachmentModifierInterface(const attachmentModifierInterface&) = delete;
    attachmentModifierInterface& operator=(const attachmentModifierInterface&) = delete;
    virtual ~attachmentModifierInterface();

    // ---------------------------------------------------------------- the toolbox
    // The descriptor's widgets under the prefix, the three value boxes, with the preview or the
    // parameter buttons those two and the parameter buttons, the library read, the gizmo set up for
    // items a few millimetres large and its delegates bound. False when a part is missing.
    virtual bool buildToolbox(RIR::GUI::guiController* gui, bool withPreview, bool withParameters);
    // The editor's own toolbox: the base's, then its layout, rules and handlers.
    virtual bool initToolbox(RIR::GUI::guiController* gui);
    // The library list's choice changed.
    virtual void onLibraryItemChanged();
    // The hint the wizard's views show (the add button's tip while adding); set by the wizard.
    std::function<void(const std::wstring&)> showHint;

    // ---------------------------------------------------------------- state and selection
    // Captions and tool tips from the translation table (nothing before the toolbox exists).
    virtual void setGuiLanguage();
    // Idle: not adding, nothing connected, gizmo disabled, identity last matrix; the boxes at 1.0
    // (thickness too). Nothing while no application is set.
    virtual void reset();
    // The items whose placement records the gizmo holds.
    virtual void getSelectedItems(std::set<attachmentDescriptor*>& out) const;
    virtual bool isSelected(const attachmentDescriptor* item) const;
    // The first connected item, or null.
    attachmentDescriptor* firstSelected() const;
    // Connects the item and shows its scale (three decimals, 0 shown as 1), thickness and file.
    virtual void selectItem(attachmentDescriptor* item);
    // Lets go of every item; whether anything was connected.
    virtual bool deselect();
    // Lets go of the item when it is the one selected (nothing selected any more), before it goes.
    void release(const attachmentDescriptor& item);
    // The gizmo's state into the connected item (after every drag step).
    virtual void updateItemFromManipulator();
    // After a drag or a change: the first selected item re-snapped at the origin of its moved frame,
    // unless its matrix is the one last applied.
    virtual void onManipulatorMoved();
    // The same even when the item's matrix did not change.
    virtual void forceManipulatorUpdate(attachmentDescriptor* item);
    // The cursor, the add button and the views' hint follow the add mode.
    virtual void onAddModeChanged();
    // The add mode inverted when the add button allows it (always while there is no toolbox).
    virtual void toggleAddMode();
    // Removes the selected item from its own list (the current layer's, or the arch's labels).
    virtual void deleteSelected();
    // Removes every attachment of the arch's current layer that sits on tooth position (whatever its
    // group), the selection dropped first; how many went.
    unsigned removeToothAttachments(unsigned arch, std::uint64_t position);
    // Removes the item from its own list, let go first when selected; an item no list holds is only
    // emptied.
    void deleteItem(attachmentDescriptor* item);

    // ---------------------------------------------------------------- drawing
    // One item under view * tooth matrix; nothing without a mesh with faces.
    virtual void drawItem(attachmentDescriptor* item, const matrix4& view, const matrix4& tooth);
    // The gizmo on the selected item, through the tooth and depth-correct in front of it.
    virtual void drawManipulator(const matrix4& view, const matrix4& tooth);

    // ---------------------------------------------------------------- placement
    // placeItemOnSurface with the editor's conform flag.
    virtual bool placeItem(bool snap, attachmentDescriptor* item, editMeshNode* tooth, const normalList* normals,
                           const point3& at);
    // Turns +Y onto the surface normal at the point closest to at (snap) or keeps the turn (no snap),
    // lifts the base onto the surface and, with conform, moves each base vertex onto it. False, the item
    // untouched, when the tooth has no closest point.
    virtual bool placeItemOnSurface(bool conform, bool snap, attachmentDescriptor* item, editMeshNode* tooth,
                                    const normalList* normals, const point3& at);
    // Binds the item to tooth position of arch, builds its mesh and places it at the point.
    virtual bool placeNewItem(bool snap, attachmentDescriptor* item, unsigned position, unsigned arch,
                              const point3& at);
    // The item's mesh rebuilt from its file and its base conformed where it is; false without a file.
    virtual bool rebuildItem(attachmentDescriptor* item, editMeshNode* tooth);
    // The item's mesh rebuilt from its file and placed again on tooth where it sits, its turn kept: moved
    // along its normal until its base meets the surface, the base conformed. False without a file or a
    // tooth; the item keeps its place when no line of its base meets the tooth.
    virtual bool rebuildOnTooth(attachmentDescriptor* item, editMeshNode* tooth);
    // The plane through q whose normal is the normalised sum of face's corner normals (the given list
    // or the tooth's own normals).
    virtual bool computeSurfacePlane(const point3& q, unsigned face, editMeshNode* tooth, const normalList* normals,
                                     plane3& out);
    // Per base vertex (the selected vertices, in vertex order) placed by m: the signed distance along n
    // to the tooth (positive: the surface lies ahead, the vertex is inside), NO_DISTANCE for a miss.
    // offset: the deepest inside distance, else (every line hit, all outside) the nearest outside one,
    // else 0. Answers how many lines met the tooth.
    virtual unsigned measureBaseDistances(attachmentDescriptor* item, editMeshNode* tooth, const point3& n,
                                          const matrix4& m, float& offset, std::vector<float>& distances);
    // The base follows the tooth at the item's current place.
    void conformItemBase(attachmentDescriptor* item, editMeshNode* tooth);

    // ---------------------------------------------------------------- library items
    // How this editor reads its templates (its tag, flags and tolerance).
    templateRules readingRules() const;
    // The library and its list from the folder's templates (the program folder + libraryFolder).
    virtual void scanLibrary(RIR::GUI::guiController* gui, const std::string& folder);
    // The node becomes a copy of the template scaled by (1, thickness, 1); false, node cleared, when
    // the library has no such template.
    virtual bool buildLibraryMesh(editMeshNode* node, float thickness, const std::string& name);
    // The item's node (made when missing) built from the template; the item's file name becomes name.
    virtual bool buildItemMesh(attachmentDescriptor* item, const std::string& name);
    // The selected library entry's file name (UTF-8); empty when none is selected.
    virtual std::string selectedLibraryName() const;
    // The selected template's default-parameter file (empty without a selected entry).
    std::string defaultParametersFile() const;
    // The boxes take the selected template's defaults; without a file, report shows the message.
    bool applyDefaultParameters(bool report);
    void saveDefaultParameters();
    // A value box's default button: that box alone takes the template's (or its own) default.
    void onDefaultDelegate(gSetValue* box);

    // ---------------------------------------------------------------- the enable rules
    // Whether the arch's last layer is the one shown: its modifier exists, the tree's current layer is
    // the last of its layers and it has more than the base layer.
    bool isLastLayerSelected(unsigned arch) const;
    // Add and delete need the last layer of some arch (and, for delete, a shown and enabled gizmo);
    // the value boxes a shown and enabled gizmo; nothing while busy.
    bool isValueEditEnabled(bool busy) const;
    virtual bool isAddEnabled(bool busy) const;
    virtual bool isDeleteEnabled(bool busy) const;

    // ---------------------------------------------------------------- wizard-facing flags
    const std::string& getPrefix() const { return namePrefix; }
    const std::string& getLibraryFolder() const { return libraryFolder; }
    applicationInterface* getApplication() const { return application; }
    void setApplication(applicationInterface* app) { application = app; }
    // The editor is the one in use (its add mode or its item), and something of its kind is selected.
    RIR::SYSTEM::field<bool> active{false};
    RIR::SYSTEM::field<bool> selected{false};

    // ---------------------------------------------------------------- fields
    objManipulator manipulator;
    RIR::SYSTEM::field<bool> addMode{false};
    applicationInterface* application = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    winAttachmentPreview* preview = nullptr;
    bool updating = false;
    std::string namePrefix;
    std::string referenceTag;
    std::string libraryFolder;
    gVsPositionTree* layerTree = nullptr;
    float baseTolerance = 0.01f;
    bool applyInverseReference = true;
    bool conformBase = true;
    bool keepFileSelection = false;
    matrix4 lastMatrix;
    attachmentLibrary library;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* addButton = nullptr;
    RIR::GUI::item* deleteButton = nullptr;
    RIR::GUI::combobox* libraryList = nullptr;
    gSetValue xBox;
    gSetValue thicknessBox;
    gSetValue zBox;
    RIR::GUI::item* saveParametersButton = nullptr;
    RIR::GUI::item* loadParametersButton = nullptr;
    // The wizard's tooth and gingiva models (set by the wizard).
    modelLookup models;
    // Where drawItem and drawManipulator draw: the view the wizard is drawing (every view keeps its own
    // camera and transforms); the main window's context while none is set.
    RIR::RENDERING::renderingContext* drawingContext = nullptr;
    // The engines of the enable rules: value boxes, add button, delete button.
    std::unique_ptr<RIR::SYSTEM::engine<bool>> valueRule, addRule, deleteRule;

protected:
    // The engine over the named inputs whose value is the rule (busy read from the state manager).
    std::unique_ptr<RIR::SYSTEM::engine<bool>> makeRule(std::function<bool(bool busy)> rule,
                                                        const std::vector<std::string>& inputs);
    // The named state variables of the rules.
    RIR::SYSTEM::linker* stateVariable(const std::string& name);
    bool isBusy() const;
    // The add and delete buttons with the base rules and handlers.
    void bindCommands();
    // A panel of height 48 with the add button left and the delete button right (icons when given).
    RIR::GUI::panel* commandPanel(RIR::GUI::guiController* gui, const char* addIcon, const char* deleteIcon);
    void onAddClicked(const RIR::SYSTEM::INPUT::inputEvent*) { toggleAddMode(); }
    void onDeleteClicked(const RIR::SYSTEM::INPUT::inputEvent*) { deleteSelected(); }
    void onLibraryChosen(const RIR::SYSTEM::INPUT::inputEvent*) { onLibraryItemChanged(); }
    void onSaveClicked(const RIR::SYSTEM::INPUT::inputEvent*) { saveDefaultParameters(); }
    void onLoadClicked(const RIR::SYSTEM::INPUT::inputEvent*) { applyDefaultParameters(true); }
    void onXDefault() { onDefaultDelegate(&xBox); }
    void onThicknessDefault() { onDefaultDelegate(&thicknessBox); }
    void onZDefault() { onDefaultDelegate(&zBox); }
    // The preview shows the selected template (nothing without one).
    void updatePreview();
    // The template preview and the two default-parameter buttons under the value boxes.
    void buildPreviewAndParameters(RIR::GUI::guiController* gui);
    // Left button (with or without Shift); turning about Y, moving along X and Z, scaling 0.1 to 8.
    void setUpManipulator();
    // What the rules' compute delegates call (kept alive with the engines).
    std::vector<std::shared_ptr<void>> computedRules;
    boundHandlers handlers;
    std::vector<RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>> listeners;
    // The main window's renderer, for item meshes; null without one.
    RIR::RENDERING::renderer* itemRenderer() const;
    // The tooth at [arch][position] with its normals; false when there is none.
    bool findModel(int table, unsigned arch, unsigned position, editMeshNode*& mesh, const normalList*& normals) const;
    // The item's own list in the wizard's layers (its arch's current layer for attachments and
    // brackets, the arch's labels for labels): the selected item leaves it. False when no list holds it.
    virtual bool removeFromItsList(const attachmentDescriptor* item);
    // The scale of the item's gizmo shape, each component to three decimals, a 0 shown as 1.
    static point3 shownScale(const attachmentDescriptor& item);
    // The arch's current layer (0 the base layer) and its set-up; null without a modifier.
    vsLayerDescriptor* currentLayer(unsigned arch) const;
    virtualSetupDescriptor* setupOf(unsigned arch) const;
    // The arch's modifier as the layer tree holds it; null without.
    virtualSetupModifier* archModifier(unsigned arch) const;
};
