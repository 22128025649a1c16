// The four context menus of the teeth-position wizard: a right click opens the tooth menu on a tooth,
// the attachment or bracket menu on an item and the set-up menu anywhere else, at the click, with what
// was hit. Each menu is built once from the wizard's widgets, renews its captions with the language,
// decides on every opening which of its entries apply, and runs its entries on the wizard, its tooth
// toolbox, its IPR tool and its editors' layer operations. Escape and the wizard's New close them.
//
// setupContextMenus.cpp: the base, the tooth menu and the set-up menu; setupContextMenusItems.cpp: the
// attachment and bracket menus.
#pragma once

#include "app/attachments/attachmentDescriptor.h"
#include "common/frame/boundHandlers.h"
#include "engine/math/point3.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class applicationInterface;
class attachmentModifierInterface;
class gwWizardContainerTeethPosition;
class toothSegmentationDescriptor;
class virtualSetupModifier;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class label;
class menu;
} // namespace GUI
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class gSetupContextMenuInterface
{
public:
    using point3 = RIR::MATH::point3<float>;
    using inputEvent = RIR::SYSTEM::INPUT::inputEvent;

    static constexpr std::int32_t NONE = -1;
    // The picked point of no pick: every coordinate the largest float.
    static point3 noPoint();

    // Nothing built, nothing picked.
    gSetupContextMenuInterface();
    gSetupContextMenuInterface(const gSetupContextMenuInterface&) = delete;
    gSetupContextMenuInterface& operator=(const gSetupContextMenuInterface&) = delete;
    virtual ~gSetupContextMenuInterface() = default;

    // Nothing picked.
    virtual void reset();
    virtual void setGuiLanguage() {}
    // Builds the menu's widgets for the wizard; the base builds nothing and answers false.
    virtual bool create(applicationInterface* app, gwWizardContainerTeethPosition* owner);
    // Opens the menu at (x, y) of the main window on what was hit: the tooth position (the tooth an item
    // sits on), the arch, the hit point and the item (attachment and bracket menus). The base does
    // nothing.
    virtual void popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
                       attachmentDescriptor* item);
    virtual void close();

    bool isOpen() const;
    std::int32_t getPickedTooth() const { return pickedTooth; }
    std::int32_t getPickedArch() const { return pickedArch; }
    const point3& getPickedPoint() const { return pickedPoint; }
    RIR::GUI::menu* getMenu() const { return menuWidget; }
    applicationInterface* getApplication() const { return application; }

protected:
    // The menu under its name, brightened by 45 and hidden; false without a GUI controller.
    bool makeMenu(const std::string& name, RIR::GUI::menu*& made);
    RIR::GUI::item* makeItem(const std::string& name, const std::string& icon);
    RIR::GUI::item* makeItem(const std::string& name, int icon);
    RIR::GUI::label* makeLabel(const std::string& name);
    // The texts of the ids joined by " - ".
    std::wstring caption(std::initializer_list<unsigned> ids) const;
    static void setCaption(RIR::GUI::item* entry, const std::wstring& text);
    bool isBusy() const;
    // The arch's modifier and its segmentation in the case's current model set (null without).
    virtualSetupModifier* modifierOf(std::int32_t arch) const;
    const toothSegmentationDescriptor* segmentationOf(std::int32_t arch) const;
    // The arch's tree shows its last layer and its segmentation is complete.
    bool isEditable(std::int32_t arch) const;
    // The crown number of crown index id in the arch, in the settings' numeration.
    std::wstring crownNumber(std::int32_t arch, int id) const;
    // Sized to its entries and shown at (x, y).
    void showAt(int x, int y);

    applicationInterface* application = nullptr;
    gwWizardContainerTeethPosition* wizard = nullptr;
    std::int32_t pickedTooth = NONE;
    std::int32_t pickedArch = NONE;
    point3 pickedPoint;
    RIR::GUI::menu* menuWidget = nullptr;
    RIR::GUI::guiController* gui = nullptr;
    boundHandlers handlers;

private:
    void clearPick();
};

class toothContextMenu : public gSetupContextMenuInterface
{
public:
    enum TEXT : unsigned
    {
        TEXT_RESET = 537,
        TEXT_EXTRACT = 563,
        TEXT_PASTE = 594,
        TEXT_ATTACHMENT = 487,
        TEXT_COLLISION = 386,
        TEXT_SAVE = 41,
        TEXT_TOOTH = 63,
        TEXT_WITH_ROOT = 1503,
        TEXT_IPR = 598,
    };

    bool create(applicationInterface* app, gwWizardContainerTeethPosition* owner) override;
    void setGuiLanguage() override;
    // Nothing while "BUSY", without a tooth or arch, or for a tooth the arch's list does not hold.
    // Reset and Extract need the arch's last layer shown and its segmentation complete; Paste
    // attachment a clipboard the attachment menu can paste; each IPR entry an editable arch and a
    // neighbour whose crown index follows (distal) or precedes (mesial) this one's without a gap and
    // that the current layer does not extract (then its caption names both crown numbers).
    void popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
               attachmentDescriptor* item) override;

    RIR::GUI::label* toothLabel = nullptr;
    RIR::GUI::item* resetItem = nullptr;
    RIR::GUI::item* extractItem = nullptr;
    RIR::GUI::item* pasteAttachmentItem = nullptr;
    RIR::GUI::item* collisionItem = nullptr;
    RIR::GUI::item* iprDistalItem = nullptr;
    RIR::GUI::item* iprMesialItem = nullptr;
    RIR::GUI::item* saveItem = nullptr;
    RIR::GUI::item* saveWithRootItem = nullptr;

private:
    // The IPR entry towards the neighbour at position tooth + step.
    void setIprItem(RIR::GUI::item* entry, int step, bool editable);
    void onReset(const inputEvent* event);
    void onExtract(const inputEvent* event);
    void onPasteAttachment(const inputEvent* event);
    // The pair of the picked tooth and the neighbour of the clicked entry goes to the IPR tool.
    void onIpr(const inputEvent* event);
    void onSave(const inputEvent* event);
    void onSaveWithRoot(const inputEvent* event);
};

class vsContextMenu : public gSetupContextMenuInterface
{
public:
    enum TEXT : unsigned
    {
        TEXT_RESET = 7,
        TEXT_UPPER = 145,
        TEXT_LOWER = 146,
        TEXT_ATTACHMENTS = 487,
        TEXT_BRACKETS = 1502,
        TEXT_RESTORE = 614,
        TEXT_SET_ALL = 615,
        TEXT_DELETE_ALL = 1501,
    };
    static constexpr unsigned ARCHES = 2;

    bool create(applicationInterface* app, gwWizardContainerTeethPosition* owner) override;
    void setGuiLanguage() override;
    // Nothing while "BUSY". Per arch: Reset needs its last layer shown and its segmentation complete
    // (Reset all both arches'); Restore a previous layer with items of that kind; Set for all layers
    // and Delete all items of that kind in the current layer; the jaw entry a show-model mode that
    // shows the arch. The wizard's selections are cleared before it opens.
    void popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
               attachmentDescriptor* item) override;

    RIR::GUI::menu* jawMenus[ARCHES] = {};
    RIR::GUI::item* resetAllItem = nullptr;
    RIR::GUI::item* jawItems[ARCHES] = {};
    RIR::GUI::item* resetItems[ARCHES] = {};
    RIR::GUI::item* attRestoreItems[ARCHES] = {};
    RIR::GUI::item* attSetForAllItems[ARCHES] = {};
    RIR::GUI::item* attDeleteAllItems[ARCHES] = {};
    RIR::GUI::item* braRestoreItems[ARCHES] = {};
    RIR::GUI::item* braSetForAllItems[ARCHES] = {};
    RIR::GUI::item* braDeleteAllItems[ARCHES] = {};

    // Reset all resets the arches the show-model mode shows, Reset of an arch that arch.
    void onReset(const inputEvent* event);
    void onAttRestoreAsPrevLayer(const inputEvent* event);
    void onAttSetForAllLayer(const inputEvent* event);
    // Empties the attachment list of the clicked arch's current layer (the base layer's on layer 0).
    void onAttDeleteAll(const inputEvent* event);
    void onBraRestoreAsPrevLayer(const inputEvent* event);
    void onBraSetForAllLayer(const inputEvent* event);
    void onBraDeleteAll(const inputEvent* event);

private:
    // 1 when the event's entry is the arch-1 twin of the pair, else 0.
    static unsigned archOf(const inputEvent* event, RIR::GUI::item* const (&twins)[ARCHES]);
};

// The attachment menu: Copy keeps what the clicked attachment was when the menu opened, Paste gives it
// to another attachment, Delete removes it, Restore takes it from the previous layer and Set puts it
// into every other layer. Its clipboard also serves the tooth menu's Paste attachment.
class attachmentContextMenu : public gSetupContextMenuInterface
{
public:
    enum TEXT : unsigned
    {
        TEXT_ATTACHMENT = 487,
        TEXT_COPY = 593,
        TEXT_PASTE = 594,
        TEXT_DELETE = 1500,
        TEXT_RESTORE = 614,
        TEXT_SET_ALL = 615,
    };

    // The base's reset, the snapshot and the clipboard reset, no item.
    void reset() override;
    void setGuiLanguage() override;
    // The widgets under the prefix, their entries and handlers, hidden; false when one is missing.
    bool init(applicationInterface* app, gwWizardContainerTeethPosition* owner, const std::string& namePrefix);
    // Nothing while "BUSY" or without a tooth or arch. The item is kept and its state copied into the
    // snapshot. Copy is always offered; Paste needs an item, an editable arch and a copied item; Delete
    // an item and an editable arch; Restore an item, at least three layers (the base layer counted) and
    // exactly one item of its tooth in the previous layer; Set an item and at least three layers.
    void popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
               attachmentDescriptor* item) override;
    // A menu item is kept, the clipboard holds a file, and the arch is editable.
    virtual bool canPaste(std::int32_t arch) const;
    // A new attachment of the given layer of the arch (0 the base layer) placed on the tooth at the
    // point and given the clipboard's attachment, then selected. False, the layer unchanged, when it
    // cannot be placed.
    virtual bool pasteAsNew(std::int32_t tooth, std::int32_t arch, const point3& point, std::uint64_t layer);

    const std::string& getPrefix() const { return prefix; }
    attachmentDescriptor* getItem() const { return item; }
    const attachmentDescriptor& getSnapshot() const { return snapshot; }
    const attachmentDescriptor& getClipboard() const { return clipboard; }

    RIR::GUI::label* titleLabel = nullptr;
    RIR::GUI::item* copyItem = nullptr;
    RIR::GUI::item* pasteItem = nullptr;
    RIR::GUI::item* deleteItemEntry = nullptr;
    RIR::GUI::item* restoreItemEntry = nullptr;
    RIR::GUI::item* setItemEntry = nullptr;

    void onCopy(const inputEvent* event);
    void onPaste(const inputEvent* event);
    void onDelete(const inputEvent* event) { (void)event, deleteItem(); }
    void onRestore(const inputEvent* event) { (void)event, restoreItem(); }
    void onSet(const inputEvent* event) { (void)event, setItemForAllLayers(); }

protected:
    // The menu's entries in order and their handlers.
    virtual void bindItems();
    // The editor of the menu's items.
    virtual attachmentModifierInterface& editor() const;
    // How many items of the previous layer of the arch's current layer sit where the item does.
    virtual std::size_t previousLayerMatches(std::int32_t arch, const attachmentDescriptor& entry) const;
    virtual void deleteItem();
    virtual void restoreItem();
    virtual void setItemForAllLayers();
    // What a popup shows: nothing (false) while "BUSY" or without a tooth or arch; else the pick and
    // the item kept, the snapshot taken and the rules applied.
    bool prepare(std::int32_t tooth, std::int32_t arch, const point3& point, attachmentDescriptor* entry);
    // The kept item is still one of the arch's current layer (its list of the menu's kind).
    virtual bool isListed() const;
    // The editor selects the item and places it again on its tooth.
    void reselect(attachmentDescriptor* entry);
    // The Delete, Restore and Set rules.
    void enableItemEntries();

    std::string prefix;
    attachmentDescriptor snapshot;
    attachmentDescriptor clipboard;
    attachmentDescriptor* item = nullptr;
};

// The bracket menu: Delete, Restore and Set on brackets; brackets are not copied.
class bracketContextMenu : public attachmentContextMenu
{
public:
    static constexpr unsigned TEXT_BRACKET = 1502;

    void setGuiLanguage() override;
    bool init(applicationInterface* app, gwWizardContainerTeethPosition* owner, const std::string& namePrefix);
    void popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
               attachmentDescriptor* item) override;
    bool canPaste(std::int32_t arch) const override;
    bool pasteAsNew(std::int32_t tooth, std::int32_t arch, const point3& point, std::uint64_t layer) override;

protected:
    void bindItems() override;
    attachmentModifierInterface& editor() const override;
    std::size_t previousLayerMatches(std::int32_t arch, const attachmentDescriptor& entry) const override;
    void restoreItem() override;
    void setItemForAllLayers() override;
    bool isListed() const override;
};
