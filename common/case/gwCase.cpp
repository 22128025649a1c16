#include "common/case/gwCase.h"

#include "common/case/gwDB.h"
#include "common/case/workSheet.h"
#include "engine/system/pathUtilities.h"
#include "common/frame/applicationInterface.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/layout.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "platform/winTypes.h"

#include <cstdio>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

namespace
{
const int GROUP_ICON = 7;
const CORE::color RED(255, 0, 0, 255);
const float PREVIEW_HEIGHT = 256.0f;

std::string narrow(const std::wstring& s)
{
    std::string out;
    GUI::convertUnicodeToUtf8(s, out);
    return out;
}

// Day/month/year hour:minute of the file's creation, local time; empty when unknown.
std::wstring creationDate(const std::string& path)
{
    std::int64_t seconds = 0;
    PLATFORM::localTime t;
    if (!PLATFORM::fileCreationTime(path, seconds) || !PLATFORM::localTimeOf(seconds, t))
        return std::wstring();
    wchar_t out[32];
    std::swprintf(out, 32, L"%02d/%02d/%d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
    return out;
}

} // namespace

gwCase::gwCase(THIRD_PARTY::DB::DB_CASE_TYPE type) : caseType(type) {}

gwCase::~gwCase()
{
    handlers.clear();
    for (auto* d : {&allDelegate, &patientDelegate, &unknownDelegate})
        if (*d)
            (*d)->reset();
    cache.clear();
}

THIRD_PARTY::DB::dbInterface* gwCase::db() const
{
    return application ? application->database.get() : nullptr;
}

std::wstring gwCase::text(unsigned id) const
{
    return application ? application->getTranslation(id) : std::wstring();
}

workSheet* gwCase::caseObject() const
{
    workSheet* sheet = database ? database->workSheet : nullptr;
    return sheet && sheet->getApplication() ? sheet : nullptr;
}

std::string gwCase::fullPathOf(const std::wstring& casePath) const
{
    const workSheet* sheet = caseObject();
    return sheet ? sheet->buildOrthoCasePathFilenameFrom(narrow(casePath)) : std::string();
}

GUI::item* gwCase::makeGroup(unsigned captionId)
{
    GUI::item* group = window->getGuiController()->addItem();
    if (!group)
        return nullptr;
    group->setItemIcon(GUI::widget::GUI_ICON(GROUP_ICON));
    group->setCaptionAutosize(text(captionId), false);
    tree->attachItem(nullptr, group);
    group->setTreeOpen();
    handlers.bind<&gwCase::onGroupItemSelect>(group, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    return group;
}

// Two previews side by side at the right of the support panel, vertically centred, each as wide as its
// toolbar; the tree fills what is left.
bool gwCase::makePreviews()
{
    GUI::guiController* gui = window->getGuiController();
    float widths = 0.0f;
    for (std::size_t k = 0; k < previews.size(); ++k)
    {
        const std::string name = "gwCasePreviewModel" + std::to_string(k);
        gwPreview* made = new gwPreview(window->getWindow(), name, true, false);
        made->appInterface = application;
        if (gui->addWidget(name, made, window) != made)
            return false;
        previews[k] = made;
        made->connect(supportPanel, true);
        const float wide = made->getToolbar() ? made->getToolbar()->getWidth() : 0.0f;
        made->setSize(wide, PREVIEW_HEIGHT);
        widths += wide;
    }
    previews[1]->layout.place(GUI::layout::HA_RIGHT, -5.0f, GUI::layout::VA_CENTER, 0.0f);
    previews[0]->layout.place(GUI::layout::HA_RIGHT, -(previews[0]->getWidth() + 15.0f), GUI::layout::VA_CENTER,
                              0.0f);
    tree->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, -(widths + 30.0f), false);
    return true;
}

void gwCase::clearPreviews()
{
    for (gwPreview* preview : previews)
        if (preview)
            preview->clear();
}

bool gwCase::init(GUI::window* host)
{
    GUI::guiController* gui = host ? host->getGuiController() : nullptr;
    window = host;
    if (!gui || !gui->openFromResource("formCase.zui", "zui", host, "", true))
        return false;
    toolbox = gui->getToolbox("gDBtoolboxCase");
    picture = gui->getPicturebox("gDBcasePic");
    caption = gui->getLabel("gDBcaseCaption");
    deleteButton = gui->getButton("gDBcaseDel");
    tree = gui->getTreeview("gDBtreeviewCaseRef");
    supportPanel = gui->getWidget("gDBsupportcasePanel");
    sortAscending = gui->getButton("gDBcaseSortAscending");
    sortDescending = gui->getButton("gDBcaseSortDescending");
    if (!toolbox || !picture || !caption || !deleteButton || !tree || !supportPanel || !sortAscending ||
        !sortDescending)
        return false;
    picture->showTexture("RES_CASE32");
    caption->setCaption(std::wstring(), false);
    deleteButton->enabled.setValue(false);
    toolbox->setShadow(GUI::WIDGET_SHADOW(3));
    tree->setSelectionMode(GUI::treeview::SM_SINGLE_LEAF);
    if (!makePreviews())
        return false;
    setGuiLanguage();
    handlers.bind<&gwCase::onDelete>(deleteButton, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwCase::onSortAscending>(sortAscending, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwCase::onSortDescending>(sortDescending, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    unknownGroup = makeGroup(204);
    patientGroup = makeGroup(203);
    if (!unknownGroup || !patientGroup)
        return false;
    clear();
    buildCaseList();
    return true;
}

void gwCase::setGuiLanguage()
{
    if (!toolbox)
        return;
    toolbox->setCaption(text(202), false);
    toolbox->autosize();
    sortAscending->setToolTip(text(227));
    sortDescending->setToolTip(text(228));
    sortAscending->refresh();
    sortDescending->refresh();
    for (gwPreview* preview : previews)
        if (preview)
            preview->hideToolbar();
}

void gwCase::buildCaseList()
{
    if (!db())
        return;
    if (!allDelegate)
        allDelegate = SYSTEM::makeSharedDelegate<&gwCase::delegateGetCaseAll>(this);
    db()->listCases(caseType, allDelegate);
}

void gwCase::delegateGetCaseAll()
{
    const std::wstring owner = db()->record.id, path = db()->record.name;
    if (cache.count(owner + path))
        return;
    GUI::item* made = computeItemCase(owner, path);
    if (!made)
        return;
    made->visible.setValue(false);
    cache[owner + path] = made;
}

GUI::item* gwCase::computeItemCase(const std::wstring&, const std::wstring& casePath)
{
    GUI::item* made = window->getGuiController()->addItem();
    if (!made)
        return nullptr;
    const std::string full = fullPathOf(casePath);
    int number = 0, layout = 0;
    std::vector<std::string> first, second;
    workSheet* sheet = caseObject();
    const bool read = sheet && sheet->getCaseInfoFromFile(full, number, layout, first, second);
    const std::wstring name = workSheet::buildCaseNameFromId(read ? number : 0);
    made->setItemIcon(std::string("RES_CASE16"));
    made->setUserString(casePath);
    // A file that is there but cannot be read is told apart from a missing one.
    constexpr unsigned unreadableText = 1266;
    if (read)
        made->setCaptionAutosize(name + L" - " + creationDate(full), false);
    else
    {
        const bool there = sheet && !full.empty() && PLATFORM::pathExists(full);
        made->setCaptionAutosize(name + (there ? L" - " + text(unreadableText) : std::wstring(L" - (file no found)")),
                                 false);
        made->setTextColorNormal(RED);
    }
    using namespace SYSTEM::INPUT;
    handlers.bind<&gwCase::onItemSelect>(made, EVENT_ITEM_SELECT, this);
    handlers.bind<&gwCase::onItemDoubleClick>(made, EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    handlers.bind<&gwCase::onItemDragEnter>(made, EVENT_MOUSE_LEFT_DRAG_BEGIN, this);
    handlers.bind<&gwCase::onItemDrag>(made, EVENT_MOUSE_LEFT_DRAG, this);
    handlers.bind<&gwCase::onItemDragLeave>(made, EVENT_MOUSE_LEFT_DRAG_END, this);
    return made;
}

void gwCase::clear()
{
    if (!tree)
        return;
    tree->deSelectAll();
    for (GUI::item* group : {patientGroup, unknownGroup})
        group->removeAllChilds();
    for (auto& entry : cache)
    {
        tree->removeWidget(entry.second, false);
        entry.second->visible.setValue(false);
    }
    for (GUI::item* group : {patientGroup, unknownGroup})
    {
        tree->removeWidget(group, false);
        group->visible.setValue(false);
    }
    for (gwPreview* preview : previews)
        if (preview)
            preview->onNew();
    toolbox->setCaption(text(202), false);
    caption->setCaption(std::wstring(), false);
    deleteButton->enabled.setValue(false);
}

void gwCase::showCase(GUI::item* group)
{
    const std::wstring key = db()->record.id + db()->record.name;
    auto at = cache.find(key);
    GUI::item* shown = at != cache.end() ? at->second : computeItemCase(db()->record.id, db()->record.name);
    if (!shown)
        return;
    cache[key] = shown;
    shown->visible.setValue(true);
    tree->attachItem(group, shown);
}

void gwCase::delegateGetCaseOfPatient()
{
    showCase(patientGroup);
}

void gwCase::delegateGetCaseAllPatientUnknown()
{
    showCase(unknownGroup);
}

void gwCase::addRootCasesWithPatient(const std::wstring& patientId)
{
    if (!tree || !db())
        return;
    patientGroup->setCaptionAutosize(text(203) + L" " + patientId, false);
    patientGroup->setUserString(patientId);
    patientGroup->visible.setValue(true);
    tree->attachItem(nullptr, patientGroup);
    patientGroup->setTreeOpen();
    if (!patientDelegate)
        patientDelegate = SYSTEM::makeSharedDelegate<&gwCase::delegateGetCaseOfPatient>(this);
    db()->listCasesOfPatient(caseType, patientId, patientDelegate);
}

void gwCase::addRootCasesWithUnknownPatient()
{
    if (!tree || !db())
        return;
    unknownGroup->setCaptionAutosize(text(204), false);
    unknownGroup->visible.setValue(true);
    tree->attachItem(nullptr, unknownGroup);
    unknownGroup->setTreeOpen();
    if (!unknownDelegate)
        unknownDelegate = SYSTEM::makeSharedDelegate<&gwCase::delegateGetCaseAllPatientUnknown>(this);
    db()->listCasesOfPatient(caseType, std::wstring(), unknownDelegate);
}

void gwCase::updateCases(const std::wstring& patientId)
{
    clear();
    if (!tree)
        return;
    if (!patientId.empty())
    {
        addRootCasesWithPatient(patientId);
        patientGroup->sortChildsByCaptionAscending(false);
    }
    addRootCasesWithUnknownPatient();
    unknownGroup->sortChildsByCaptionAscending(false);
}

GUI::item* gwCase::selectedCase() const
{
    if (!tree || tree->getSelectedItems().empty())
        return nullptr;
    GUI::item* first = tree->getSelectedItems().front();
    return first == patientGroup || first == unknownGroup ? nullptr : first;
}

bool gwCase::isCaseWithPatient() const
{
    const GUI::item* chosen = selectedCase();
    return chosen && chosen->getParentItem() == patientGroup;
}

std::string gwCase::getCaseFilename() const
{
    const GUI::item* chosen = selectedCase();
    return chosen ? narrow(chosen->getUserString()) : std::string();
}

void gwCase::onItemSelect(const inputEvent* event)
{
    if (!event || !event->widget || !tree)
        return;
    clearPreviews();
    caption->setCaption(event->widget->getCaption(), false);
    deleteButton->enabled.setValue(true);
    const std::string full = fullPathOf(event->widget->getUserString());
    const std::string folder = full.substr(0, full.rfind('/') + 1);
    int number = 0, layout = 0;
    std::array<std::vector<std::string>, 2> lists;
    workSheet* sheet = caseObject();
    if (!sheet || !sheet->getCaseInfoFromFile(full, number, layout, lists[0], lists[1]))
        return;
    for (std::size_t k = 0; k < previews.size(); ++k)
    {
        std::vector<std::string> paths;
        for (const std::string& entry : lists[k])
            paths.push_back(folder + entry);
        if (previews[k])
            previews[k]->loadPlyModel(&paths);
    }
}

void gwCase::onGroupItemSelect(const inputEvent*)
{
    if (!tree)
        return;
    tree->deSelectAll();
    caption->setCaption(std::wstring(), false);
    clearPreviews();
    deleteButton->enabled.setValue(false);
}

void gwCase::onSortAscending(const inputEvent*)
{
    for (GUI::item* group : {patientGroup, unknownGroup})
        if (group)
            group->sortChildsByCaptionAscending(false);
    if (tree)
        tree->refresh();
}

void gwCase::onSortDescending(const inputEvent*)
{
    for (GUI::item* group : {patientGroup, unknownGroup})
        if (group)
            group->sortChildsByCaptionDescending(false);
    if (tree)
        tree->refresh();
}

void gwCase::onItemDoubleClick(const inputEvent*)
{
    if (database)
        database->onNext(nullptr);
}

void gwCase::onItemDragEnter(const inputEvent*)
{
    if (window)
        window->setMouseCursor(PLATFORM::loadCursor(PLATFORM::IDC_SIZEALL));
}

void gwCase::onItemDrag(const inputEvent* event)
{
    onItemDragEnter(event);
}

void gwCase::onItemDragLeave(const inputEvent* event)
{
    if (!window || !event || !db())
        return;
    window->setMouseCursor(PLATFORM::loadCursor(PLATFORM::IDC_ARROW));
    dropOn(dynamic_cast<GUI::item*>(event->widget), window->getGuiController()->getWidgetBelowMouse(event->x, event->y));
    window->refresh();
}

void gwCase::dropOn(GUI::item* dragged, const GUI::widget* target)
{
    if (!dragged || !target || !db())
        return;
    const std::wstring path = dragged->getUserString(), patientId = patientGroup->getUserString();
    if (target == patientGroup && dragged->getParentItem() != patientGroup)
    {
        db()->connectCaseToPatient(caseType, path, patientId);
        cache.erase(path);
        cache[patientId + path] = dragged;
        updateCases(patientId);
    }
    else if (target == unknownGroup && dragged->getParentItem() != unknownGroup)
    {
        db()->disconnectCase(caseType, path);
        cache.erase(patientId + path);
        cache[path] = dragged;
        updateCases(patientId);
    }
}

std::string gwCase::trashSuffix(const PLATFORM::localTime& now)
{
    char out[64];
    std::snprintf(out, sizeof out, "_trash_%x%x%x%x%x", unsigned(now.day), unsigned(now.hour), unsigned(now.minute),
                  unsigned(now.second), unsigned(now.millisecond));
    return out;
}

bool gwCase::confinedCaseFolder(const std::string& root, const std::string& casePath, std::string& folder)
{
    if (root.empty() || root.back() != '/' || casePath.empty() || casePath.front() == '/')
        return false;
    const std::size_t slash = casePath.find('/');
    if (slash == std::string::npos || casePath.find('/', slash + 1) != std::string::npos ||
        casePath.find('\\') != std::string::npos)
        return false;
    const std::string name = casePath.substr(0, slash), file = casePath.substr(slash + 1);
    if (name.empty() || file.empty() || !SYSTEM::isConfinedName(root, casePath))
        return false;
    const std::string candidate = root + name;
    if (PLATFORM::isSymbolicLink(candidate) || !PLATFORM::isFolder(candidate) ||
        PLATFORM::isSymbolicLink(candidate + "/" + file))
        return false;
    folder = candidate;
    return true;
}

void gwCase::onDelete(const inputEvent*)
{
    GUI::item* chosen = selectedCase();
    if (!chosen || !db())
        return;
    std::string title;
    if (application)
        GUI::convertUnicodeToUtf8(application->getCaption(), title);
    if (PLATFORM::messageBox(nullptr, narrow(text(206) + chosen->getCaption()), title,
                             PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2) !=
        PLATFORM::IDYES)
        return;
    const std::wstring path = chosen->getUserString();
    const std::wstring owner = chosen->getParentItem() == patientGroup ? patientGroup->getUserString() : L"";
    std::string folder;
    workSheet* sheet = caseObject();
    if (sheet && confinedCaseFolder(sheet->buildOrthoCasePathFilenameFrom(std::string()), narrow(path), folder))
    {
        const std::string full = folder + narrow(path.substr(path.find(L'/')));
        int number = 0, layout = 0;
        std::vector<std::string> first, second;
        const bool read = sheet->getCaseInfoFromFile(full, number, layout, first, second);
        PLATFORM::deleteFile(full);
        if (read && layout == 1)
        {
            for (const std::string& model : first)
                if (model.find('/') == std::string::npos && SYSTEM::isConfinedName(folder, model) &&
                    !PLATFORM::isSymbolicLink(folder + "/" + model))
                    PLATFORM::deleteFile(folder + "/" + model);
        }
        else if (read)
        {
            const std::string trash = folder + trashSuffix(PLATFORM::localTimeNow());
            if (PLATFORM::renameEntry(folder, trash))
                SYSTEM::winBase::removeFolder(trash.c_str());
        }
    }
    db()->deleteCase(caseType, path);
    cache.erase(owner + path);
    tree->removeAndDeleteWidget(chosen);
    onGroupItemSelect(nullptr);
}
