// The set-up trees: per arch a tree view listing the layers of a virtual set-up (layer 0 the base
// layer, layer n the n-th of the working set-up) under a root entry, each view with three small
// buttons (add, delete, export), all in one toolbox. gVsTree is the shared base; gVsPositionTree is the
// teeth-position wizard's tree (both arches, adding and deleting layers, "CURRENT_LAYER");
// gVsTimeLineTree is the time-line window's (one arch, a transition entry before every layer that
// moves a tooth, one stage model per layer). Owners hold their tree by value and fill the visible
// states and the per-state handler tables.
//
// gVsTree.cpp: the base (widgets, enable rule, entries, caption edit, export);
// gVsPositionTree.cpp: the position tree; gVsTimeLineTree.cpp: the time-line tree.
#pragma once

#include "common/frame/boundHandlers.h"
#include "engine/system/delegate.h"
#include "engine/system/engine.h"
#include "engine/system/field.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class applicationInterface;
class timeLineDescriptor;
class toothSegmentationDescriptor;
class virtualSetupModifier;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class toolbox;
class treeview;
} // namespace GUI
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace SYSTEM
{
class thread;
namespace INPUT
{
struct inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class gVsTree
{
public:
    using inputEvent = RIR::SYSTEM::INPUT::inputEvent;
    using item = RIR::GUI::item;
    using handler = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>;
    // Application state -> handler.
    using handlerTable = std::map<std::uint32_t, handler>;

    static constexpr unsigned ARCH_COUNT = 2;
    // The user integer of a transition entry.
    static constexpr std::uint32_t TRANSITION_ENTRY = 4294967295u;

    // The export buttons of the two trees.
    enum BUTTON : int
    {
        EXPORT_UPPER = 0,
        EXPORT_LOWER = 1,
    };

    // What the caption rule makes of an edited layer caption.
    enum CAPTION_EDIT : int
    {
        CAPTION_UNCHANGED = 0, // the old caption stays, without a word
        CAPTION_ACCEPTED = 1,  // the cleaned text becomes the caption
        CAPTION_REFUSED = 2,   // nothing is left of the text: warning 119, the old caption stays
    };

    explicit gVsTree(applicationInterface* app = nullptr);
    gVsTree(const gVsTree&) = delete;
    gVsTree& operator=(const gVsTree&) = delete;
    // Waits for a running export; the widgets stay with the GUI controller that owns them.
    virtual ~gVsTree();

    void setApplication(applicationInterface* app) { application = app; }
    // The main window, owner of the dialogs and disabled by the export buttons before the job runs.
    void setMainWindow(RIR::PLATFORM::HWND window) { mainWindow = window; }

    // ------------------------------------------------------------------ the operations owners call
    // Creates the toolbox, both tree views and their buttons through gui, then linkEnableRules. False
    // without a controller.
    virtual bool init(RIR::GUI::guiController* gui, applicationInterface* app);
    // The toolbox is visible exactly in the visible states; true.
    virtual bool linkEnableRules();
    // The caption of the layer whose entry is item (in whichever arch holds it) := text.
    virtual void setLayerCaption(item* entry, const std::wstring& text);
    // The add and delete buttons' commands; the base does nothing.
    virtual void onAddLayer(unsigned arch);
    virtual void onDeleteLayer(unsigned arch);
    // What a selected entry publishes; the base does nothing.
    virtual void setCurrentLayerFromItem(unsigned arch, item* entry);

    // Tooltips of the buttons, the toolbox caption, the toolbox sized to its content; only when the
    // toolbox exists.
    void setGuiLanguage();
    // Both tree views emptied; no root entry, no modifier; the export thread waited for and deleted.
    void clear();
    // One entry under parent in the arch's tree view, bound to the arch's entry handlers (and to the
    // caption edit when renamable); selected alone when select. Null without that tree view.
    item* addLayerItem(unsigned arch, bool select, bool renamable, const std::wstring& caption,
                       const std::string& icon, item* parent, std::uint32_t userInteger, void* userPointer,
                       const std::string& userString);

    // The first selected entry of each arch's tree view (null where none).
    std::array<item*, ARCH_COUNT> selectedEntries() const;
    // Each remembered entry selected again, its handlers run, where it is still a child of its arch's root.
    void reselect(const std::array<item*, ARCH_COUNT>& entries);
    // Both tree views without a selection.
    void deselectEntries();

    void addVisibleState(std::uint32_t state) { visibleStates.insert(state); }
    // Stores the handler under the state, replacing an earlier one. Select handlers are invoked
    // without argument, deselect handlers with the entry.
    void setSelectHandler(unsigned arch, std::uint32_t state, const handler& h);
    void setDeselectHandler(unsigned arch, std::uint32_t state, const handler& h);
    void setUpperSelectHandler(std::uint32_t state, const handler& h) { setSelectHandler(0, state, h); }
    void setLowerSelectHandler(std::uint32_t state, const handler& h) { setSelectHandler(1, state, h); }
    void setUpperDeselectHandler(std::uint32_t state, const handler& h) { setDeselectHandler(0, state, h); }
    void setLowerDeselectHandler(std::uint32_t state, const handler& h) { setDeselectHandler(1, state, h); }

    // The position of entry among the children of the arch's root entry; false, index untouched, when
    // it is none of them.
    bool childIndexOf(unsigned arch, const item* entry, unsigned& index) const;
    // The arch's root entry's child i; null without it.
    item* layerEntry(unsigned arch, unsigned i) const;

    // The caption rule: an unchanged caption (before or after trimming the blanks around it) stays;
    // otherwise > < \ / : * ? " | are removed and an empty result is refused. out is the text to keep.
    static CAPTION_EDIT cleanLayerCaption(const std::wstring& edited, const std::wstring& before, std::wstring& out);

    // ------------------------------------------------------------------ event handlers
    void onAddUpperClick(const inputEvent* event);
    void onAddLowerClick(const inputEvent* event);
    void onDeleteUpperClick(const inputEvent* event);
    void onDeleteLowerClick(const inputEvent* event);
    void onExportUpperStages(const inputEvent* event);
    void onExportLowerStages(const inputEvent* event);
    void onUpperItemSelected(const inputEvent* event);
    void onLowerItemSelected(const inputEvent* event);
    void onUpperItemDeselected(const inputEvent* event);
    void onLowerItemDeselected(const inputEvent* event);
    // The caption edit began (keeps the caption) and ended (applies the caption rule).
    void onItemCaptionEdited(const inputEvent* event);
    void onLayerCaptionEdited(const inputEvent* event);

    // The worker job of a tree's export button: asks for a folder (title text 9) and writes each model
    // item of that tree as binary STL, named text 147 (148 for the lower tree), "_" and its number from
    // 1, then shows text 10 with the paths one a line; a model without vertices has no file but is
    // listed. A cancel writes and shows nothing. The main window is enabled again on every path.
    void exportModelsStl(int button);

    // ------------------------------------------------------------------ state
    // Shown or hidden together on both arches' buttons.
    RIR::SYSTEM::field<bool> showAddItems{true}, showDeleteItems{true}, showExportItems{true};
    RIR::GUI::toolbox* toolbox = nullptr;
    std::array<RIR::GUI::treeview*, ARCH_COUNT> treeviews{};
    applicationInterface* application = nullptr;
    // The last export started from an export button; owned.
    RIR::SYSTEM::thread* exportThread = nullptr;
    // The caption of the entry being renamed as it was when the edit began.
    std::wstring editCaption;
    // Not owned.
    std::array<virtualSetupModifier*, ARCH_COUNT> archModifiers{};
    std::set<std::uint32_t> visibleStates;
    std::array<handlerTable, ARCH_COUNT> selectHandlers, deselectHandlers;
    std::array<item*, ARCH_COUNT> rootItems{};
    std::array<item*, ARCH_COUNT> addItems{}, deleteItems{}, exportItems{};
    // The meshes of each tree's model items in item order (not owned), upper tree first.
    std::array<std::vector<const RIR::MESH::EDITING::editMeshNode*>, ARCH_COUNT> models;

protected:
    // The entry that raised the event; null for any other widget.
    static item* eventItem(const inputEvent* event);
    // A new entry of the arch: handlers bound, caption, icon and user values set; not yet in a view.
    item* makeEntry(unsigned arch, const std::wstring& caption, const std::string& icon,
                    std::uint32_t userInteger, void* userPointer, const std::string& userString);
    // A new root entry of the arch's view, caption 145 or 146 by captionArch, opened and attached.
    item* makeRoot(unsigned arch, unsigned captionArch);
    // With k the arch modifier's current layer and entry k's entry: the Yes/No question 473 naming
    // the entry; on Yes, removeLayer k - 1, the entry goes and the root's last child is selected.
    // Nothing for k = 0: the base layer cannot be deleted.
    void deleteLayerEntry(unsigned arch, item* entry);
    void selectLastLayer(unsigned arch);
    std::wstring text(unsigned id) const;
    // Text id with its "xxxx" replaced by name.
    std::wstring withName(unsigned id, const std::wstring& name) const;
    std::uint32_t currentState() const;
    // Per arch a delete and an add engine over "BUSY" (and "CURRENT_LAYER" where the arch has a layer
    // input) as master of the buttons' enabled values; the export buttons enabled while not busy.
    void linkButtonRules(const std::array<RIR::SYSTEM::field<unsigned int>*, ARCH_COUNT>& layerInputs);
    std::array<std::unique_ptr<RIR::SYSTEM::engine<bool>>, ARCH_COUNT> deleteRules, addRules;
    RIR::GUI::guiController* gui = nullptr;
    boundHandlers handlers;
    RIR::PLATFORM::HWND mainWindow = nullptr;

private:
    void computeToolboxVisible();
    void onItemSelected(unsigned arch, const inputEvent* event);
    void onItemDeselected(unsigned arch, const inputEvent* event);
    void startExport(int button);
    // The main window's input (the application's main window; the handle without one), which the
    // export holds off while it runs.
    void setMainWindowInput(bool enabled);
    void waitForExport();
    void runUpperExport();
    void runLowerExport();

    std::unique_ptr<RIR::SYSTEM::engine<bool>> toolboxVisible;
};

// The teeth-position wizard's tree: both arches, adding and deleting layers, and the selected layer of
// each arch published as "CURRENT_LAYER".
class gVsPositionTree : public gVsTree
{
public:
    gVsPositionTree() = default;

    // The base's rule, then per arch: delete and add enabled by their compute operations over
    // "CURRENT_LAYER" and "BUSY", export enabled while not busy.
    bool linkEnableRules() override;
    void setLayerCaption(item* entry, const std::wstring& text) override;
    // Refused (box 474/475, the last entry selected again) when no tooth moved in the last layer;
    // otherwise a copy of the last layer's items and shapes as a new layer captioned 465, its entry
    // selected.
    void onAddLayer(unsigned arch) override;
    // Asks 473; on Yes removes the modifier's current layer and its entry. Nothing on the base layer.
    void onDeleteLayer(unsigned arch) override;
    // selectedLayer[arch] := the entry's position under the arch's root; nothing for other entries.
    void setCurrentLayerFromItem(unsigned arch, item* entry) override;

    // Both trees rebuilt from the modifiers' layers, the last layer of each selected.
    void build(virtualSetupModifier* upper, virtualSetupModifier* lower);
    // The first selected entry is the last child of the arch's root.
    bool isLastLayerSelected(unsigned arch) const;
    // The first selected entry's position under the arch's root; 0 without one.
    unsigned getSelectedLayerIndex(unsigned arch) const;
    // Whether the last layer of the arch moves some tooth that neither it nor the layer before it
    // extracts (a layer without a predecessor: false).
    bool lastLayerMoved(unsigned arch) const;

    // The enable rules' values (engines read as computed; out for tests and the wizard).
    bool computeDeleteEnabled(unsigned arch) const;
    bool computeAddEnabled(unsigned arch) const;

    std::array<RIR::SYSTEM::field<unsigned int>, ARCH_COUNT> selectedLayer{};

private:
    void computeDeleteRule(void* computed);
    void computeAddRule(void* computed);
    unsigned archOfRule(const RIR::SYSTEM::engine<bool>* rule, bool add) const;
};

// The time-line window's tree: one arch in tree view 0, one entry per layer (its stage record and
// model file), a transition entry before every layer whose teeth differ from the previous layer's.
class gVsTimeLineTree : public gVsTree
{
public:
    gVsTimeLineTree() = default;

    // The base's init, then view 0 300 high in single selection, view 1 hidden, the texts set.
    bool init(RIR::GUI::guiController* gui, applicationInterface* app) override;
    // The base's rule; the buttons' engines read "BUSY" only and compute nothing.
    bool linkEnableRules() override;
    void setLayerCaption(item* entry, const std::wstring& text) override;
    void onDeleteLayer(unsigned arch) override;

    // Rebuilds view 0 from the modifier's layers: the time line reset, per layer a stage record with
    // the layer's matrices and a "tlm_" model file in the application's scratch folder written through
    // the modifier; the last entry selected. False when a model could not be named or written (every
    // entry and record is still made) or without modifier, time line or scratch folder.
    bool build(virtualSetupModifier* modifier, timeLineDescriptor* line, const toothSegmentationDescriptor* segmentation,
               unsigned arch, bool renamable);

    // Not owned.
    timeLineDescriptor* timeLine = nullptr;
};
