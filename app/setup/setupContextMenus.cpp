#include "app/setup/setupContextMenus.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/system/inputEvent.h"

#include <algorithm>
#include <cfloat>
#include <iostream>

using namespace RIR;
using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;

namespace
{
const unsigned char MENU_BRIGHTNESS = 45;
const int ICON_SIZE = 16;
const char* const LABEL_FONT = "ID_FONT1_BOLD";
} // namespace

// ---------------------------------------------------------------- the base

gSetupContextMenuInterface::point3 gSetupContextMenuInterface::noPoint()
{
    return point3(FLT_MAX, FLT_MAX, FLT_MAX);
}

gSetupContextMenuInterface::gSetupContextMenuInterface()
{
    clearPick();
}

void gSetupContextMenuInterface::clearPick()
{
    pickedTooth = NONE;
    pickedArch = NONE;
    pickedPoint = noPoint();
}

void gSetupContextMenuInterface::reset()
{
    clearPick();
}

bool gSetupContextMenuInterface::create(applicationInterface*, gwWizardContainerTeethPosition*)
{
    return false;
}

void gSetupContextMenuInterface::popup(int, int, std::int32_t, std::int32_t, const point3&, attachmentDescriptor*)
{
}

void gSetupContextMenuInterface::close()
{
    if (menuWidget)
        menuWidget->close();
}

bool gSetupContextMenuInterface::isOpen() const
{
    return menuWidget && menuWidget->visible.cV();
}

bool gSetupContextMenuInterface::makeMenu(const std::string& name, GUI::menu*& made)
{
    GUI::menu* m = gui ? gui->addMenu(name) : nullptr;
    if (!m)
        return false;
    m->gradient.setValue(MENU_BRIGHTNESS);
    m->visible.setValue(false);
    made = m;
    return true;
}

GUI::item* gSetupContextMenuInterface::makeItem(const std::string& name, const std::string& icon)
{
    GUI::item* entry = gui ? gui->addItem(name) : nullptr;
    if (entry)
    {
        entry->setItemIcon(icon);
        entry->setItemSizeIcon(ICON_SIZE);
    }
    return entry;
}

GUI::item* gSetupContextMenuInterface::makeItem(const std::string& name, int icon)
{
    GUI::item* entry = gui ? gui->addItem(name) : nullptr;
    if (entry)
    {
        entry->setItemIcon(static_cast<GUI::widget::GUI_ICON>(icon));
        entry->setItemSizeIcon(ICON_SIZE);
    }
    return entry;
}

GUI::label* gSetupContextMenuInterface::makeLabel(const std::string& name)
{
    GUI::label* made = gui ? gui->addLabel(name) : nullptr;
    if (made)
        made->setIdFont(LABEL_FONT, false);
    return made;
}

std::wstring gSetupContextMenuInterface::caption(std::initializer_list<unsigned> ids) const
{
    std::wstring joined;
    for (unsigned id : ids)
    {
        if (!joined.empty())
            joined += L" - ";
        joined += application ? application->getTranslation(id) : std::wstring();
    }
    return joined;
}

void gSetupContextMenuInterface::setCaption(GUI::item* entry, const std::wstring& text)
{
    if (entry)
        entry->setCaptionAutosize(text, false);
}

bool gSetupContextMenuInterface::isBusy() const
{
    return application && application->stateManager && application->stateManager->busy.cV();
}

virtualSetupModifier* gSetupContextMenuInterface::modifierOf(std::int32_t arch) const
{
    return wizard && arch >= 0 && unsigned(arch) < wizard->archModifiers.size() ? wizard->archModifiers[arch].get()
                                                                                 : nullptr;
}

const toothSegmentationDescriptor* gSetupContextMenuInterface::segmentationOf(std::int32_t arch) const
{
    const virtualSetupModifier* m = modifierOf(arch);
    return m ? m->currentSegmentation() : nullptr;
}

bool gSetupContextMenuInterface::isEditable(std::int32_t arch) const
{
    const toothSegmentationDescriptor* segmentation = segmentationOf(arch);
    return segmentation && segmentation->isComputed() && wizard->tree.isLastLayerSelected(unsigned(arch));
}

std::wstring gSetupContextMenuInterface::crownNumber(std::int32_t arch, int id) const
{
    const unsigned long numeration =
        application && application->settings ? application->settings->CrownNumeration.cV() : 0;
    return std::to_wstring(workSheet::getCrownNumber(static_cast<unsigned long>(arch), numeration, unsigned(id)));
}

void gSetupContextMenuInterface::showAt(int x, int y)
{
    menuWidget->autosize();
    menuWidget->show(float(x), float(y));
}

// ---------------------------------------------------------------- the tooth menu

bool toothContextMenu::create(applicationInterface* app, gwWizardContainerTeethPosition* owner)
{
    application = app;
    wizard = owner;
    gui = owner ? static_cast<GUI::guiController*>(owner->getGuiController()) : nullptr;
    const std::string p = "toothContextMenu_";
    if (!makeMenu(p + "gContextMenu", menuWidget))
        return false;
    toothLabel = makeLabel(p + "gLabelTooth");
    resetItem = makeItem(p + "gReset", "RES_TOOTH_RESET16");
    extractItem = makeItem(p + "gToothExtracting", "RES_TOOTH_EXTRACTION16");
    pasteAttachmentItem = makeItem(p + "gPasteAttachment", GUI::widget::GUI_PASTE_ICON);
    collisionItem = makeItem(p + "gComputeIntersection", "RES_TOOTH_INTERSECTION16");
    saveItem = makeItem(p + "gSave", GUI::widget::GUI_FILE_SAVE_AS_ICON);
    saveWithRootItem = makeItem(p + "gSaveWithRoot", GUI::widget::GUI_FILE_SAVE_AS_ICON);
    iprDistalItem = makeItem(p + "gIprWithDistal", "RES_IPR16");
    iprMesialItem = makeItem(p + "gIprWithMesial", "RES_IPR16");
    GUI::item* entries[] = {resetItem, extractItem, pasteAttachmentItem, collisionItem,
                            saveItem, saveWithRootItem, iprDistalItem, iprMesialItem};
    if (!toothLabel || std::find(std::begin(entries), std::end(entries), nullptr) != std::end(entries))
        return false;
    menuWidget->addWidget(toothLabel);
    for (GUI::item* group : {resetItem, extractItem, pasteAttachmentItem, collisionItem})
    {
        menuWidget->addSeparator();
        menuWidget->addItem(group, true);
    }
    menuWidget->addSeparator();
    menuWidget->addItem(iprMesialItem, true);
    menuWidget->addItem(iprDistalItem, true);
    menuWidget->addSeparator();
    menuWidget->addItem(saveItem, true);
    menuWidget->addItem(saveWithRootItem, true);
    setGuiLanguage();
    handlers.bind<&toothContextMenu::onReset>(resetItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&toothContextMenu::onExtract>(extractItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&toothContextMenu::onPasteAttachment>(pasteAttachmentItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwToothToolbox::onCollisionCheck>(collisionItem, EVENT_MOUSE_LEFT_CLICK, &owner->toothToolbox);
    handlers.bind<&toothContextMenu::onIpr>(iprMesialItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&toothContextMenu::onIpr>(iprDistalItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&toothContextMenu::onSave>(saveItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&toothContextMenu::onSaveWithRoot>(saveWithRootItem, EVENT_MOUSE_LEFT_CLICK, this);
    menuWidget->visible.setValue(false);
    return true;
}

void toothContextMenu::setGuiLanguage()
{
    if (!menuWidget || !application)
        return;
    setCaption(resetItem, caption({TEXT_RESET}));
    setCaption(extractItem, caption({TEXT_EXTRACT}));
    setCaption(pasteAttachmentItem, caption({TEXT_PASTE}) + L" " + caption({TEXT_ATTACHMENT}));
    setCaption(collisionItem, caption({TEXT_COLLISION}));
    const std::wstring save = caption({TEXT_SAVE}) + L" " + caption({TEXT_TOOTH});
    setCaption(saveItem, save);
    setCaption(saveWithRootItem, save + L" - " + caption({TEXT_WITH_ROOT}));
    setCaption(iprMesialItem, caption({TEXT_IPR}));
    setCaption(iprDistalItem, caption({TEXT_IPR}));
}

void toothContextMenu::popup(int x, int y, std::int32_t tooth, std::int32_t arch, const point3& point,
                             attachmentDescriptor*)
{
    const toothSegmentationDescriptor* segmentation = segmentationOf(arch);
    if (!menuWidget || isBusy() || tooth < 0 || !segmentation || std::size_t(tooth) >= segmentation->toothIds.size() ||
        segmentation->toothIds[std::size_t(tooth)] < 0)
        return;
    std::cout << "toothContextMenu::show - Group: " << arch << "  SG Index: " << tooth << std::endl;
    pickedTooth = tooth;
    pickedArch = arch;
    pickedPoint = point;
    toothLabel->setCaptionAutosize(crownNumber(arch, segmentation->toothIds[std::size_t(tooth)]), false);
    const bool editable = isEditable(arch);
    resetItem->enabled.setValue(editable);
    extractItem->enabled.setValue(editable);
    if (GUI::item* toggle = wizard->getShowHideManipItem())
        if (toggle->isSelected())
            wizard->onShowHideManip(nullptr);
    pasteAttachmentItem->enabled.setValue(wizard->attachmentMenu.canPaste(arch));
    collisionItem->enabled.setValue(true);
    setIprItem(iprMesialItem, -1, editable);
    setIprItem(iprDistalItem, +1, editable);
    saveItem->enabled.setValue(true);
    saveWithRootItem->enabled.setValue(true);
    showAt(x, y);
}

void toothContextMenu::setIprItem(GUI::item* entry, int step, bool editable)
{
    setCaption(entry, caption({TEXT_IPR}));
    entry->enabled.setValue(false);
    const std::vector<int>& ids = segmentationOf(pickedArch)->toothIds;
    const std::int64_t neighbour = std::int64_t(pickedTooth) + step;
    const int own = ids[std::size_t(pickedTooth)];
    if (!editable || neighbour < 0 || neighbour >= std::int64_t(vsLayerDescriptor::TOOTH_COUNT) ||
        std::size_t(neighbour) >= ids.size() || ids[std::size_t(neighbour)] != own + step)
        return;
    const int other = ids[std::size_t(neighbour)];
    const virtualSetupModifier* m = modifierOf(pickedArch);
    const vsLayerDescriptor* layer = m->getLayer(m->currentLayer);
    if (layer && layer->isExtracted(unsigned(other)))
        return;
    setCaption(entry, caption({TEXT_IPR}) + L" " + crownNumber(pickedArch, own) + L" - " + crownNumber(pickedArch, other));
    entry->enabled.setValue(true);
}

void toothContextMenu::onReset(const inputEvent*)
{
    if (pickedTooth >= 0 && pickedArch >= 0)
        wizard->resetEditableTooth(unsigned(pickedTooth), unsigned(pickedArch));
}

void toothContextMenu::onExtract(const inputEvent*)
{
    if (pickedTooth >= 0 && pickedArch >= 0)
        wizard->toggleToothExtraction(unsigned(pickedTooth), unsigned(pickedArch));
}

void toothContextMenu::onPasteAttachment(const inputEvent*)
{
    const virtualSetupModifier* m = modifierOf(pickedArch);
    if (m)
        wizard->attachmentMenu.pasteAsNew(pickedTooth, pickedArch, pickedPoint, m->currentLayer);
}

void toothContextMenu::onIpr(const inputEvent* event)
{
    const toothSegmentationDescriptor* segmentation = segmentationOf(pickedArch);
    const std::int64_t neighbour = std::int64_t(pickedTooth) + (event && event->widget == iprDistalItem ? 1 : -1);
    if (!segmentation || pickedTooth < 0 || neighbour < 0 || std::size_t(pickedTooth) >= segmentation->toothIds.size() ||
        std::size_t(neighbour) >= segmentation->toothIds.size())
        return;
    wizard->ipr.selectToothPair(unsigned(pickedArch), unsigned(segmentation->toothIds[std::size_t(pickedTooth)]),
                                unsigned(segmentation->toothIds[std::size_t(neighbour)]));
}

void toothContextMenu::onSave(const inputEvent*)
{
    wizard->toothToolbox.saveToothStl(false);
}

void toothContextMenu::onSaveWithRoot(const inputEvent*)
{
    wizard->toothToolbox.saveToothStl(true);
}

// ---------------------------------------------------------------- the set-up menu

bool vsContextMenu::create(applicationInterface* app, gwWizardContainerTeethPosition* owner)
{
    application = app;
    wizard = owner;
    gui = owner ? static_cast<GUI::guiController*>(owner->getGuiController()) : nullptr;
    const std::string p = "vsContextMenu_";
    if (!makeMenu(p + "gContextMenu", menuWidget))
        return false;
    resetAllItem = makeItem(p + "gResetAll", "RES_TRACKBALL_RESET16");
    if (!resetAllItem)
        return false;
    const char* const jawIcons[ARCHES] = {"RES_ORTHO_UP", "RES_ORTHO_DOWN"};
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        const std::string n = std::to_string(a);
        if (!makeMenu(p + "gJawMenu" + n, jawMenus[a]))
            return false;
        jawItems[a] = makeItem(p + "gSubJawMenu" + n, jawIcons[a]);
        resetItems[a] = makeItem(p + "gReset" + n, "RES_TRACKBALL_RESET16");
        attRestoreItems[a] = makeItem(p + "gAttRestoreAsPrevLayer" + n, "RES_ATTACHMENT32");
        attSetForAllItems[a] = makeItem(p + "gAttSetForAllLayer" + n, "RES_ATTACHMENT32");
        attDeleteAllItems[a] = makeItem(p + "gAttDeleteAll" + n, "RES_CANCEL16");
        braRestoreItems[a] = makeItem(p + "gBraRestoreAsPrevLayer" + n, "RES_BRACKETS16");
        braSetForAllItems[a] = makeItem(p + "gBraSetForAllLayer" + n, "RES_BRACKETS16");
        braDeleteAllItems[a] = makeItem(p + "gBraDeleteAll" + n, "RES_CANCEL16");
        GUI::item* rows[] = {jawItems[a],          resetItems[a],      attRestoreItems[a], attSetForAllItems[a],
                             attDeleteAllItems[a], braRestoreItems[a], braSetForAllItems[a], braDeleteAllItems[a]};
        if (std::find(std::begin(rows), std::end(rows), nullptr) != std::end(rows))
            return false;
        GUI::menu* jaw = jawMenus[a];
        jaw->addItem(resetItems[a], true);
        jaw->addSeparator();
        for (GUI::item* entry : {attRestoreItems[a], attSetForAllItems[a], attDeleteAllItems[a]})
            jaw->addItem(entry, true);
        jaw->addSeparator();
        for (GUI::item* entry : {braRestoreItems[a], braSetForAllItems[a], braDeleteAllItems[a]})
            jaw->addItem(entry, true);
        jaw->close();
    }
    menuWidget->addItem(resetAllItem, true);
    menuWidget->addSeparator();
    menuWidget->addSubMenu(jawItems[0], jawMenus[0]);
    menuWidget->addSeparator();
    menuWidget->addSubMenu(jawItems[1], jawMenus[1]);
    menuWidget->close();
    setGuiLanguage();
    handlers.bind<&vsContextMenu::onReset>(resetAllItem, EVENT_MOUSE_LEFT_CLICK, this);
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        handlers.bind<&vsContextMenu::onReset>(resetItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onAttRestoreAsPrevLayer>(attRestoreItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onAttSetForAllLayer>(attSetForAllItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onAttDeleteAll>(attDeleteAllItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onBraRestoreAsPrevLayer>(braRestoreItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onBraSetForAllLayer>(braSetForAllItems[a], EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&vsContextMenu::onBraDeleteAll>(braDeleteAllItems[a], EVENT_MOUSE_LEFT_CLICK, this);
    }
    menuWidget->visible.setValue(false);
    return true;
}

void vsContextMenu::setGuiLanguage()
{
    if (!menuWidget || !application)
        return;
    setCaption(resetAllItem, caption({TEXT_RESET}));
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        setCaption(jawItems[a], caption({a == 0 ? TEXT_UPPER : TEXT_LOWER}));
        setCaption(resetItems[a], caption({TEXT_RESET}));
        setCaption(attRestoreItems[a], caption({TEXT_ATTACHMENTS, TEXT_RESTORE}));
        setCaption(attSetForAllItems[a], caption({TEXT_ATTACHMENTS, TEXT_SET_ALL}));
        setCaption(attDeleteAllItems[a], caption({TEXT_ATTACHMENTS, TEXT_DELETE_ALL}));
        setCaption(braRestoreItems[a], caption({TEXT_BRACKETS, TEXT_RESTORE}));
        setCaption(braSetForAllItems[a], caption({TEXT_BRACKETS, TEXT_SET_ALL}));
        setCaption(braDeleteAllItems[a], caption({TEXT_BRACKETS, TEXT_DELETE_ALL}));
        if (jawMenus[a])
            jawMenus[a]->autosize();
    }
}

void vsContextMenu::popup(int x, int y, std::int32_t, std::int32_t, const point3&, attachmentDescriptor*)
{
    if (!menuWidget || isBusy())
        return;
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        resetItems[a]->enabled.setValue(isEditable(std::int32_t(a)));
        virtualSetupModifier* m = modifierOf(std::int32_t(a));
        const vsLayerDescriptor* current = m ? m->getLayer(m->currentLayer) : nullptr;
        const vsLayerDescriptor* previous = m && m->currentLayer > 0 ? m->getLayer(m->currentLayer - 1) : nullptr;
        attRestoreItems[a]->enabled.setValue(previous && !previous->attachments.empty());
        braRestoreItems[a]->enabled.setValue(previous && !previous->brackets.empty());
        const bool attachments = current && !current->attachments.empty();
        const bool brackets = current && !current->brackets.empty();
        attSetForAllItems[a]->enabled.setValue(attachments);
        attDeleteAllItems[a]->enabled.setValue(attachments);
        braSetForAllItems[a]->enabled.setValue(brackets);
        braDeleteAllItems[a]->enabled.setValue(brackets);
    }
    resetAllItem->enabled.setValue(resetItems[0]->enabled.cV() && resetItems[1]->enabled.cV());
    const workSheet* sheet = openOrthoCase(application);
    const unsigned long mode = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    jawItems[0]->enabled.setValue(mode == workSheet::CROWN_SET_UPPER || mode == workSheet::CROWN_SET_BOTH);
    jawItems[1]->enabled.setValue(mode == workSheet::CROWN_SET_LOWER || mode == workSheet::CROWN_SET_BOTH);
    wizard->deselectAll();
    menuWidget->autosize();
    if (!isBusy())
        menuWidget->show(float(x), float(y));
}

unsigned vsContextMenu::archOf(const inputEvent* event, GUI::item* const (&twins)[ARCHES])
{
    return event && event->widget == twins[1] ? 1u : 0u;
}

void vsContextMenu::onReset(const inputEvent* event)
{
    if (event && event->widget == resetAllItem)
        wizard->onResetPosition();
    else
        wizard->resetArch(archOf(event, resetItems));
}

void vsContextMenu::onAttRestoreAsPrevLayer(const inputEvent* event)
{
    wizard->attachmentEditor.restoreLayerAsPreviousLayer(archOf(event, attRestoreItems));
}

void vsContextMenu::onAttSetForAllLayer(const inputEvent* event)
{
    wizard->attachmentEditor.setAllForAllLayers(archOf(event, attSetForAllItems));
}

void vsContextMenu::onAttDeleteAll(const inputEvent* event)
{
    wizard->attachmentEditor.deleteAllAttachments(archOf(event, attDeleteAllItems));
}

void vsContextMenu::onBraRestoreAsPrevLayer(const inputEvent* event)
{
    wizard->bracketEditor.restoreLayerAsPreviousLayer(archOf(event, braRestoreItems));
}

void vsContextMenu::onBraSetForAllLayer(const inputEvent* event)
{
    wizard->bracketEditor.setAllForAllLayers(archOf(event, braSetForAllItems));
}

void vsContextMenu::onBraDeleteAll(const inputEvent* event)
{
    wizard->bracketEditor.deleteAllBrackets(archOf(event, braDeleteAllItems));
}
