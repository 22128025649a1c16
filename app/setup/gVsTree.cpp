#include "app/setup/gVsTree.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "app/setup/virtualSetupModifier.h"
#include "app/shell/enableRuleInputs.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "engine/system/winBase.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"

using RIR::GUI::item;
using RIR::GUI::layout;
using namespace RIR::SYSTEM::INPUT;

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_EXPORT_TIP = 13;
const unsigned TEXT_EMPTY_CAPTION = 119;
const unsigned TEXT_UPPER_ARCH = 145;
const unsigned TEXT_LOWER_ARCH = 146;
const unsigned TEXT_UPPER = 147;
const unsigned TEXT_LOWER = 148;
const unsigned TEXT_ADD_TIP = 220;
const unsigned TEXT_DELETE_TIP = 225;
const unsigned TEXT_TREE_CAPTION = 464;
const unsigned TEXT_DELETE_QUESTION = 473;
const char* const CURRENT_LAYER = "CURRENT_LAYER";

// Never part of a layer caption: file names are made from it.
const std::wstring FORBIDDEN = L"><\\/:*?\"|";

} // namespace

gVsTree::gVsTree(applicationInterface* app) : application(app) {}

gVsTree::~gVsTree()
{
    handlers.clear();
    waitForExport();
    delete exportThread;
}

std::wstring gVsTree::text(unsigned id) const
{
    return application ? application->getTranslation(id) : std::wstring();
}

std::wstring gVsTree::withName(unsigned id, const std::wstring& name) const
{
    std::wstring t = text(id);
    const std::size_t at = t.find(L"xxxx");
    if (at != std::wstring::npos)
        t.replace(at, 4, name);
    return t;
}

// ---------------------------------------------------------------------------------------- widgets

bool gVsTree::init(RIR::GUI::guiController* controller, applicationInterface* app)
{
    if (!controller)
        return false;
    application = app;
    gui = controller;
    toolbox = gui->addToolbox();
    if (!toolbox)
        return false;
    struct buttonForm
    {
        const char* icon;
        float offset;
        RIR::SYSTEM::field<bool>* shown;
        std::array<item*, ARCH_COUNT>* items;
    };
    const buttonForm buttons[] = {
        {"RES_ADD_ICO16", 0.0f, &showAddItems, &addItems},
        {"RES_CANCEL16", -20.0f, &showDeleteItems, &deleteItems},
        {"RES_EXPORT", -40.0f, &showExportItems, &exportItems},
    };
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        RIR::GUI::treeview* view = gui->addTreeview();
        if (!view)
            return false;
        treeviews[a] = view;
        view->setColorNormal(RIR::CORE::color(255, 255, 255, 255));
        view->setSelectionMode(RIR::GUI::treeview::SM_SINGLE_LEAF);
        for (const buttonForm& form : buttons)
        {
            item* button = gui->addItem();
            if (!button)
                return false;
            button->setCaption(std::wstring(), false);
            button->setItemIcon(std::string(form.icon));
            button->connect(view->getClientArea(), true);
            button->layout.setVerticalAlignment(layout::VA_TOP, 0.0f, false);
            button->layout.setHorizontalAlignment(layout::HA_RIGHT, form.offset, false);
            button->visible.connect(form.shown, true);
            (*form.items)[a] = button;
        }
        toolbox->addWidget(view);
    }
    handlers.bind<&gVsTree::onAddUpperClick>(addItems[0], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gVsTree::onAddLowerClick>(addItems[1], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gVsTree::onDeleteUpperClick>(deleteItems[0], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gVsTree::onDeleteLowerClick>(deleteItems[1], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gVsTree::onExportUpperStages>(exportItems[0], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gVsTree::onExportLowerStages>(exportItems[1], EVENT_MOUSE_LEFT_CLICK, this);
    toolbox->showButtonClose(false);
    toolbox->autosize();
    return linkEnableRules();
}

bool gVsTree::linkEnableRules()
{
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!toolbox || !states)
        return true;
    toolboxVisible.reset(new RIR::SYSTEM::engine<bool>());
    toolboxVisible->addEntry(RULE_INPUTS::CURRENT_STATE, &states->currentState);
    toolboxVisible->computeDelegate = RIR::SYSTEM::makeSharedDelegate<&gVsTree::computeToolboxVisible>(this);
    toolbox->visible.connect(toolboxVisible.get(), true);
    return true;
}

void gVsTree::linkButtonRules(const std::array<RIR::SYSTEM::field<unsigned int>*, ARCH_COUNT>& layerInputs)
{
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!states)
        return;
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        deleteRules[a].reset(new RIR::SYSTEM::engine<bool>());
        addRules[a].reset(new RIR::SYSTEM::engine<bool>());
        for (RIR::SYSTEM::engine<bool>* rule : {deleteRules[a].get(), addRules[a].get()})
        {
            if (layerInputs[a])
                rule->addEntry(CURRENT_LAYER, layerInputs[a]);
            rule->addEntry(RULE_INPUTS::BUSY, &states->busy);
        }
        if (deleteItems[a])
            deleteItems[a]->enabled.connect(deleteRules[a].get(), true);
        if (addItems[a])
            addItems[a]->enabled.connect(addRules[a].get(), true);
        if (exportItems[a] && states->idleEngine)
            exportItems[a]->enabled.connect(states->idleEngine, true);
    }
}

void gVsTree::computeToolboxVisible()
{
    const auto state = RULE_INPUTS::inputValue<unsigned long>(*toolboxVisible, RULE_INPUTS::CURRENT_STATE);
    toolboxVisible->setValue(visibleStates.count(std::uint32_t(state)) > 0);
}

void gVsTree::setGuiLanguage()
{
    if (!toolbox)
        return;
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        if (addItems[a])
            addItems[a]->setToolTip(text(TEXT_ADD_TIP));
        if (deleteItems[a])
            deleteItems[a]->setToolTip(text(TEXT_DELETE_TIP));
        if (exportItems[a])
            exportItems[a]->setToolTip(text(TEXT_EXPORT_TIP));
    }
    toolbox->setCaption(text(TEXT_TREE_CAPTION), false);
    toolbox->autosize();
}

std::array<gVsTree::item*, gVsTree::ARCH_COUNT> gVsTree::selectedEntries() const
{
    std::array<item*, ARCH_COUNT> entries{};
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
        if (treeviews[a] && !treeviews[a]->getSelectedItems().empty())
            entries[a] = treeviews[a]->getSelectedItems().front();
    return entries;
}

void gVsTree::reselect(const std::array<item*, ARCH_COUNT>& entries)
{
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        unsigned index = 0;
        if (treeviews[a] && entries[a] && childIndexOf(a, entries[a], index))
        {
            treeviews[a]->deSelectAll();
            treeviews[a]->setItemSelect(entries[a]);
        }
    }
}

void gVsTree::deselectEntries()
{
    for (RIR::GUI::treeview* view : treeviews)
        if (view)
            view->deSelectAll();
}

void gVsTree::clear()
{
    for (RIR::GUI::treeview* view : treeviews)
        if (view)
            view->clear();
    rootItems = {};
    archModifiers = {};
    waitForExport();
    delete exportThread;
    exportThread = nullptr;
}

// ---------------------------------------------------------------------------------------- entries

item* gVsTree::makeEntry(unsigned arch, const std::wstring& caption, const std::string& icon,
                         std::uint32_t userInteger, void* userPointer, const std::string& userString)
{
    item* entry = gui && arch < ARCH_COUNT ? gui->addItem() : nullptr;
    if (!entry)
        return nullptr;
    if (arch == 0)
    {
        handlers.bind<&gVsTree::onUpperItemSelected>(entry, EVENT_ITEM_SELECT, this);
        handlers.bind<&gVsTree::onUpperItemDeselected>(entry, EVENT_ITEM_DESELECT, this);
    }
    else
    {
        handlers.bind<&gVsTree::onLowerItemSelected>(entry, EVENT_ITEM_SELECT, this);
        handlers.bind<&gVsTree::onLowerItemDeselected>(entry, EVENT_ITEM_DESELECT, this);
    }
    entry->setCaptionAutosize(caption, false);
    entry->setItemIcon(icon);
    entry->userDouble = double(userInteger);
    entry->userPointer = userPointer;
    std::wstring wide;
    RIR::GUI::convertUtf8ToUnicode(userString, wide);
    entry->setUserString(wide);
    return entry;
}

item* gVsTree::makeRoot(unsigned arch, unsigned captionArch)
{
    RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    item* root = view && gui ? gui->addItem() : nullptr;
    if (!root)
        return nullptr;
    root->setCaptionAutosize(text(captionArch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH), false);
    root->setItemIcon(std::string("RES_TREE_GROUP"));
    view->addItem(root, false);
    root->setTreeOpen();
    rootItems[arch] = root;
    return root;
}

item* gVsTree::addLayerItem(unsigned arch, bool select, bool renamable, const std::wstring& caption,
                            const std::string& icon, item* parent, std::uint32_t userInteger, void* userPointer,
                            const std::string& userString)
{
    RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    if (!view)
        return nullptr;
    view->deSelectAll();
    item* entry = makeEntry(arch, caption, icon, userInteger, userPointer, userString);
    if (!entry)
        return nullptr;
    if (renamable)
    {
        entry->editableCaption.setValue(true);
        handlers.bind<&gVsTree::onItemCaptionEdited>(entry, EVENT_ITEM_RENAME_BEGIN, this);
        handlers.bind<&gVsTree::onLayerCaptionEdited>(entry, EVENT_ITEM_RENAME, this);
    }
    view->addItem(entry, false);
    view->attachItem(parent, entry);
    if (parent)
        parent->setTreeOpen();
    if (select)
    {
        view->deSelectAll();
        view->setItemSelect(entry);
    }
    return entry;
}

bool gVsTree::childIndexOf(unsigned arch, const item* entry, unsigned& index) const
{
    const item* root = arch < ARCH_COUNT ? rootItems[arch] : nullptr;
    if (!root || !entry)
        return false;
    for (unsigned i = 0; i < root->getItemCount(); ++i)
        if (root->getChildItemAtIndex(i) == entry)
        {
            index = i;
            return true;
        }
    return false;
}

item* gVsTree::layerEntry(unsigned arch, unsigned i) const
{
    const item* root = arch < ARCH_COUNT ? rootItems[arch] : nullptr;
    return root && i < root->getItemCount() ? root->getChildItemAtIndex(i) : nullptr;
}

void gVsTree::selectLastLayer(unsigned arch)
{
    RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    item* root = arch < ARCH_COUNT ? rootItems[arch] : nullptr;
    if (!view || !root)
        return;
    view->deSelectAll();
    root->setTreeOpen();
    if (root->getItemCount() > 0)
        view->setItemSelect(root->getChildItemAtIndex(root->getItemCount() - 1));
}

void gVsTree::setSelectHandler(unsigned arch, std::uint32_t state, const handler& h)
{
    if (arch < ARCH_COUNT)
        selectHandlers[arch][state] = h;
}

void gVsTree::setDeselectHandler(unsigned arch, std::uint32_t state, const handler& h)
{
    if (arch < ARCH_COUNT)
        deselectHandlers[arch][state] = h;
}

item* gVsTree::eventItem(const inputEvent* event)
{
    return event ? dynamic_cast<item*>(event->widget) : nullptr;
}

std::uint32_t gVsTree::currentState() const
{
    const applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    return states ? std::uint32_t(states->currentState.cV()) : 0;
}

void gVsTree::onItemSelected(unsigned arch, const inputEvent* event)
{
    setCurrentLayerFromItem(arch, eventItem(event));
    const auto found = selectHandlers[arch].find(currentState());
    if (found != selectHandlers[arch].end() && found->second)
        found->second->invoke();
}

void gVsTree::onItemDeselected(unsigned arch, const inputEvent* event)
{
    const auto found = deselectHandlers[arch].find(currentState());
    if (found != deselectHandlers[arch].end() && found->second)
        found->second->invoke(eventItem(event));
}

void gVsTree::onUpperItemSelected(const inputEvent* event)
{
    onItemSelected(0, event);
}
void gVsTree::onLowerItemSelected(const inputEvent* event)
{
    onItemSelected(1, event);
}
void gVsTree::onUpperItemDeselected(const inputEvent* event)
{
    onItemDeselected(0, event);
}
void gVsTree::onLowerItemDeselected(const inputEvent* event)
{
    onItemDeselected(1, event);
}

// ---------------------------------------------------------------------------------------- buttons

void gVsTree::onAddUpperClick(const inputEvent*)
{
    onAddLayer(0);
}
void gVsTree::onAddLowerClick(const inputEvent*)
{
    onAddLayer(1);
}
void gVsTree::onDeleteUpperClick(const inputEvent*)
{
    onDeleteLayer(0);
}
void gVsTree::onDeleteLowerClick(const inputEvent*)
{
    onDeleteLayer(1);
}
void gVsTree::onExportUpperStages(const inputEvent*)
{
    startExport(EXPORT_UPPER);
}
void gVsTree::onExportLowerStages(const inputEvent*)
{
    startExport(EXPORT_LOWER);
}

void gVsTree::setLayerCaption(item*, const std::wstring&) {}
void gVsTree::onAddLayer(unsigned) {}
void gVsTree::onDeleteLayer(unsigned) {}
void gVsTree::setCurrentLayerFromItem(unsigned, item*) {}

void gVsTree::deleteLayerEntry(unsigned arch, item* entry)
{
    virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    // The base layer is no element of the working set-up: deleting it would put the tree and the
    // layers out of step.
    if (!modifier || !view || !application || !entry || modifier->currentLayer == 0)
        return;
    const std::uint64_t k = modifier->currentLayer;
    const unsigned question = RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION | RIR::PLATFORM::MB_DEFBUTTON2;
    if (application->askMessageBoxText(withName(TEXT_DELETE_QUESTION, entry->getCaption()), question) !=
        RIR::PLATFORM::IDYES)
        return;
    view->deSelectAll();
    modifier->removeLayer(k - 1);
    view->removeAndDeleteWidget(entry);
    selectLastLayer(arch);
}

// ---------------------------------------------------------------------------------------- captions

gVsTree::CAPTION_EDIT gVsTree::cleanLayerCaption(const std::wstring& edited, const std::wstring& before,
                                                 std::wstring& out)
{
    if (edited == before)
    {
        out = before;
        return CAPTION_UNCHANGED;
    }
    const std::size_t first = edited.find_first_not_of(L' ');
    const std::wstring trimmed =
        first == std::wstring::npos ? std::wstring() : edited.substr(first, edited.find_last_not_of(L' ') - first + 1);
    if (trimmed == before)
    {
        out = before;
        return CAPTION_UNCHANGED;
    }
    std::wstring kept;
    for (wchar_t c : trimmed)
        if (FORBIDDEN.find(c) == std::wstring::npos)
            kept += c;
    if (kept.empty())
    {
        out = before;
        return CAPTION_REFUSED;
    }
    out = kept;
    return CAPTION_ACCEPTED;
}

void gVsTree::onItemCaptionEdited(const inputEvent* event)
{
    if (const item* entry = eventItem(event))
        editCaption += entry->getCaption();
}

void gVsTree::onLayerCaptionEdited(const inputEvent* event)
{
    item* entry = eventItem(event);
    if (entry)
    {
        std::wstring kept;
        switch (cleanLayerCaption(entry->getCaption(), editCaption, kept))
        {
        case CAPTION_UNCHANGED:
            // Blanks typed around the old caption leave the entry as the layer is called.
            if (entry->getCaption() != kept)
                entry->setCaptionAutosize(kept, false);
            break;
        case CAPTION_ACCEPTED:
            entry->setCaptionAutosize(kept, false);
            setLayerCaption(entry, kept);
            break;
        case CAPTION_REFUSED:
            if (application)
                application->askMessageBox(TEXT_EMPTY_CAPTION, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONEXCLAMATION);
            entry->setCaptionAutosize(editCaption, false);
            break;
        }
    }
    editCaption.clear();
}

// ---------------------------------------------------------------------------------------- export

void gVsTree::waitForExport()
{
    if (exportThread && exportThread->isCreate() && !exportThread->isSuspend())
        RIR::PLATFORM::waitForSingleObject(exportThread->getHandleThread(), RIR::PLATFORM::INFINITE);
}

void gVsTree::startExport(int button)
{
    waitForExport();
    delete exportThread;
    exportThread = nullptr;
    setMainWindowInput(false);
    exportThread = new RIR::SYSTEM::thread(button == EXPORT_UPPER
                                               ? RIR::SYSTEM::makeSharedDelegate<&gVsTree::runUpperExport>(this)
                                               : RIR::SYSTEM::makeSharedDelegate<&gVsTree::runLowerExport>(this),
                                           true);
    exportThread->resume();
}

void gVsTree::runUpperExport()
{
    exportModelsStl(EXPORT_UPPER);
}

void gVsTree::runLowerExport()
{
    exportModelsStl(EXPORT_LOWER);
}

void gVsTree::exportModelsStl(int button)
{
    std::wstring chosen;
    if (application && (button == EXPORT_UPPER || button == EXPORT_LOWER) &&
        RIR::SYSTEM::winBase::browseFoldersW(mainWindow, chosen,
                                             application->getTranslation(TEXT_CHOOSE_FOLDER).c_str()))
    {
        std::string folder;
        RIR::GUI::convertUnicodeToUtf8(chosen, folder);
        const std::wstring& base = application->getTranslation(button == EXPORT_UPPER ? TEXT_UPPER : TEXT_LOWER);
        RIR::SYSTEM::callBack* progress = application->stateManager ? &application->stateManager->progress : nullptr;
        if (progress)
            progress->setValue(1.0f);
        std::wstring message = application->getTranslation(TEXT_WRITTEN);
        std::vector<std::string> notWritten;
        bool written = false;
        const std::vector<const RIR::MESH::EDITING::editMeshNode*>& items = models[std::size_t(button)];
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            std::string path;
            if (!EXPORTS::filePath(folder, base + L"_" + std::to_wstring(i + 1) + L".stl", path))
                continue;
            const EXPORTS::STL_FILE outcome = EXPORTS::writeStlFile(items[i], path, progress);
            if (outcome == EXPORTS::STL_NOT_WRITTEN)
                notWritten.push_back(path);
            if (outcome != EXPORTS::STL_WRITTEN)
                continue;
            std::wstring shown;
            RIR::GUI::convertUtf8ToUnicode(path, shown);
            message += (written ? L"\n" : L"") + shown;
            written = true;
        }
        if (progress)
            progress->setValue(100.0f);
        EXPORTS::postExportNotices(*application, message, written, notWritten);
    }
    if (application && application->stateManager)
        application->stateManager->progress.setValue(100.0f);
    setMainWindowInput(true);
}

void gVsTree::setMainWindowInput(bool enabled)
{
    if (winMainInterface* main = application ? application->getWinMainInterface() : nullptr)
        main->setInputEnabled(enabled);
    else
        RIR::PLATFORM::enableWindow(mainWindow, enabled);
}
