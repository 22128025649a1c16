#include "app/setup/setupContextMenus.h"

#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

using namespace RIR;
using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;

namespace
{

// Layers counted with the base layer: Restore and Set need two layers beside it.
const std::uint64_t LAYERS_FOR_LAYER_ITEMS = 3;

template <class Item> bool listedIn(const std::list<Item>* list, const attachmentDescriptor* item)
{
    return list && std::any_of(list->begin(), list->end(),
                               [item](const Item& e) { return static_cast<const attachmentDescriptor*>(&e) == item; });
}

} // namespace

// ---------------------------------------------------------------- the attachment menu

void attachmentContextMenu::reset()
{
    gSetupContextMenuInterface::reset();
    snapshot.reset();
    clipboard.reset();
    item = nullptr;
}

bool attachmentContextMenu::init(applicationInterface* app, gwWizardContainerTeethPosition* owner,
                                 const std::string& namePrefix)
{
    application = app;
    wizard = owner;
    prefix = namePrefix;
    gui = owner ? static_cast<GUI::guiController*>(owner->getGuiController()) : nullptr;
    if (!makeMenu(prefix + "gContextMenu", menuWidget))
        return false;
    titleLabel = makeLabel(prefix + "gLabel");
    copyItem = makeItem(prefix + "gCopy", GUI::widget::GUI_COPY_ICON);
    pasteItem = makeItem(prefix + "gPaste", GUI::widget::GUI_PASTE_ICON);
    deleteItemEntry = makeItem(prefix + "gDel", "RES_CANCEL16");
    restoreItemEntry = makeItem(prefix + "gRestore", "RES_ATTACHMENT32");
    setItemEntry = makeItem(prefix + "gSet", "RES_ATTACHMENT32");
    if (!titleLabel || !copyItem || !pasteItem || !deleteItemEntry || !restoreItemEntry || !setItemEntry)
        return false;
    bindItems();
    menuWidget->visible.setValue(false);
    return true;
}

void attachmentContextMenu::bindItems()
{
    menuWidget->addWidget(titleLabel);
    for (GUI::item* entry : {copyItem, pasteItem, deleteItemEntry})
    {
        menuWidget->addSeparator();
        menuWidget->addItem(entry, true);
    }
    menuWidget->addSeparator();
    menuWidget->addItem(restoreItemEntry, true);
    menuWidget->addItem(setItemEntry, true);
    setGuiLanguage();
    handlers.bind<&attachmentContextMenu::onCopy>(copyItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&attachmentContextMenu::onPaste>(pasteItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&attachmentContextMenu::onDelete>(deleteItemEntry, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&attachmentContextMenu::onRestore>(restoreItemEntry, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&attachmentContextMenu::onSet>(setItemEntry, EVENT_MOUSE_LEFT_CLICK, this);
}

void attachmentContextMenu::setGuiLanguage()
{
    if (!menuWidget || !application)
        return;
    titleLabel->setCaptionAutosize(caption({TEXT_ATTACHMENT}), false);
    setCaption(copyItem, caption({TEXT_COPY}));
    setCaption(pasteItem, caption({TEXT_PASTE}));
    setCaption(deleteItemEntry, caption({TEXT_DELETE}));
    setCaption(restoreItemEntry, caption({TEXT_RESTORE}));
    setCaption(setItemEntry, caption({TEXT_SET_ALL}));
}

bool attachmentContextMenu::prepare(std::int32_t tooth, std::int32_t arch, const point3& point,
                                    attachmentDescriptor* entry)
{
    if (!menuWidget || isBusy() || tooth < 0 || arch < 0 || arch >= std::int32_t(gwWizardContainerTeethPosition::ARCHES))
        return false;
    pickedTooth = tooth;
    pickedArch = arch;
    pickedPoint = point;
    item = entry;
    snapshot.reset();
    if (item)
    {
        // The item as it stands, without its mesh: a paste builds its own from the file.
        item->copyTo(snapshot);
        if (snapshot.mesh)
            snapshot.mesh->clear();
    }
    copyItem->enabled.setValue(true);
    pasteItem->enabled.setValue(item && isEditable(arch) && clipboard.isComputed());
    enableItemEntries();
    return true;
}

void attachmentContextMenu::enableItemEntries()
{
    const virtualSetupModifier* m = modifierOf(pickedArch);
    const std::uint64_t layers = m ? m->getLayerCount() : 1;
    deleteItemEntry->enabled.setValue(item && isEditable(pickedArch));
    restoreItemEntry->enabled.setValue(item && layers >= LAYERS_FOR_LAYER_ITEMS &&
                                       previousLayerMatches(pickedArch, *item) == 1);
    setItemEntry->enabled.setValue(item && layers >= LAYERS_FOR_LAYER_ITEMS);
}

void attachmentContextMenu::popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
                                  attachmentDescriptor* entry)
{
    if (prepare(tooth, arch, point, entry))
        showAt(x, y);
}

bool attachmentContextMenu::canPaste(std::int32_t arch) const
{
    return clipboard.isComputed() && isEditable(arch);
}

bool attachmentContextMenu::pasteAsNew(std::int32_t tooth, std::int32_t arch, const point3& point, std::uint64_t layer)
{
    virtualSetupModifier* m = modifierOf(arch);
    vsLayerDescriptor* target = m ? m->getLayer(layer) : nullptr;
    if (!target || tooth < 0 || !clipboard.isComputed())
        return false;
    wizard->deselectAll();
    std::list<attachmentDescriptor>& items = target->attachments;
    items.emplace_back();
    attachmentDescriptor& made = items.back();
    made.fileName = clipboard.fileName;
    if (!wizard->attachmentEditor.placeNewItem(true, &made, unsigned(tooth), unsigned(arch), point))
    {
        items.pop_back();
        return false;
    }
    attachmentModifier::copyAttachment(clipboard, made);
    wizard->deselectAll();
    reselect(&made);
    return true;
}

void attachmentContextMenu::onCopy(const inputEvent*)
{
    snapshot.copyTo(clipboard);
}

void attachmentContextMenu::onPaste(const inputEvent*)
{
    if (!isListed() || !clipboard.isComputed())
        return;
    attachmentModifier::copyAttachment(clipboard, *item);
    wizard->deselectAll();
    reselect(item);
}

attachmentModifierInterface& attachmentContextMenu::editor() const
{
    return wizard->attachmentEditor;
}

std::size_t attachmentContextMenu::previousLayerMatches(std::int32_t arch, const attachmentDescriptor& entry) const
{
    return arch >= 0 ? wizard->attachmentEditor.previousLayerMatches(unsigned(arch), entry) : 0;
}

bool attachmentContextMenu::isListed() const
{
    const virtualSetupModifier* m = modifierOf(pickedArch);
    const vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    return item && listedIn(layer ? &layer->attachments : nullptr, item);
}

void attachmentContextMenu::deleteItem()
{
    if (!isListed())
        return;
    editor().deleteItem(item);
    item = nullptr;
}

void attachmentContextMenu::restoreItem()
{
    if (!isListed())
        return;
    wizard->deselectAll();
    wizard->attachmentEditor.restoreAsPreviousLayer(unsigned(pickedArch), *item);
    wizard->deselectAll();
}

void attachmentContextMenu::setItemForAllLayers()
{
    if (!isListed())
        return;
    wizard->deselectAll();
    wizard->attachmentEditor.setForAllLayers(unsigned(pickedArch), *item);
    wizard->deselectAll();
}

void attachmentContextMenu::reselect(attachmentDescriptor* entry)
{
    attachmentModifierInterface& e = editor();
    e.selectItem(entry);
    e.active.setValue(true);
    e.selected.setValue(true);
    e.forceManipulatorUpdate(entry);
}

// ---------------------------------------------------------------- the bracket menu

bool bracketContextMenu::init(applicationInterface* app, gwWizardContainerTeethPosition* owner,
                              const std::string& namePrefix)
{
    if (!attachmentContextMenu::init(app, owner, namePrefix))
        return false;
    for (GUI::item* entry : {restoreItemEntry, setItemEntry})
        entry->setItemIcon(std::string("RES_BRACKETS16"));
    return true;
}

void bracketContextMenu::bindItems()
{
    menuWidget->addWidget(titleLabel);
    menuWidget->addSeparator();
    // Brackets are not copied: Copy and Paste stay out of the menu.
    for (GUI::item* entry : {copyItem, pasteItem})
    {
        entry->visible.setValue(false);
        entry->enabled.setValue(false);
    }
    menuWidget->addItem(deleteItemEntry, true);
    menuWidget->addSeparator();
    menuWidget->addItem(restoreItemEntry, true);
    menuWidget->addItem(setItemEntry, true);
    setGuiLanguage();
    handlers.bind<&attachmentContextMenu::onDelete>(deleteItemEntry, EVENT_MOUSE_LEFT_CLICK,
                                                    static_cast<attachmentContextMenu*>(this));
    handlers.bind<&attachmentContextMenu::onRestore>(restoreItemEntry, EVENT_MOUSE_LEFT_CLICK,
                                                     static_cast<attachmentContextMenu*>(this));
    handlers.bind<&attachmentContextMenu::onSet>(setItemEntry, EVENT_MOUSE_LEFT_CLICK,
                                                 static_cast<attachmentContextMenu*>(this));
}

void bracketContextMenu::setGuiLanguage()
{
    attachmentContextMenu::setGuiLanguage();
    if (menuWidget && application)
        titleLabel->setCaptionAutosize(caption({TEXT_BRACKET}), false);
}

void bracketContextMenu::popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
                               attachmentDescriptor* entry)
{
    if (!prepare(tooth, arch, point, entry))
        return;
    for (GUI::item* hidden : {copyItem, pasteItem})
    {
        hidden->visible.setValue(false);
        hidden->enabled.setValue(false);
    }
    showAt(x, y);
}

bool bracketContextMenu::canPaste(std::int32_t) const
{
    return false;
}

bool bracketContextMenu::pasteAsNew(std::int32_t, std::int32_t, const point3&, std::uint64_t)
{
    return false;
}

attachmentModifierInterface& bracketContextMenu::editor() const
{
    return wizard->bracketEditor;
}

std::size_t bracketContextMenu::previousLayerMatches(std::int32_t arch, const attachmentDescriptor& entry) const
{
    return arch >= 0 ? wizard->bracketEditor.previousLayerMatches(unsigned(arch), entry) : 0;
}

bool bracketContextMenu::isListed() const
{
    const virtualSetupModifier* m = modifierOf(pickedArch);
    const vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    return item && listedIn(layer ? &layer->brackets : nullptr, item);
}

void bracketContextMenu::restoreItem()
{
    if (!isListed())
        return;
    wizard->deselectAll();
    wizard->bracketEditor.restoreAsPreviousLayer(unsigned(pickedArch), *static_cast<bracketDescriptor*>(item));
    wizard->deselectAll();
}

void bracketContextMenu::setItemForAllLayers()
{
    if (!isListed())
        return;
    wizard->deselectAll();
    wizard->bracketEditor.setForAllLayers(unsigned(pickedArch), *static_cast<bracketDescriptor*>(item));
    wizard->deselectAll();
}
