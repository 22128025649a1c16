#include "common/case/gwDB.h"

#include "common/case/gwCase.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/system/inputEvent.h"
#include "platform/winTypes.h"

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using THIRD_PARTY::DB::dbDelegate;
using THIRD_PARTY::DB::dbRecord;

namespace
{
const char* const ICONS[] = {"RES_SURGERY", "RES_DOCTOR", "RES_DOCTOR", "RES_PATIENT", "RES_PATIENT"};
const unsigned VIEW_CAPTION[] = {199, 200, 201};
const int ICON_BACK = 22;
const int ICON_FORWARD = 23;

int page(const GUI::combobox* list)
{
    return static_cast<int>(list->userDouble);
}

} // namespace

void gwDB::clearList(LIST l)
{
    if (lists[l])
        lists[l]->clear();
    for (GUI::item*& n : navigation[l])
        n = nullptr;
}

int gwDB::lastPage(int total) const
{
    return total / PAGE_SIZE - (total % PAGE_SIZE == 0 ? 1 : 0);
}

std::wstring gwDB::parentIdOf(LIST l) const
{
    switch (l)
    {
    case LIST_DOCTOR:
    case LIST_DOCTOR_ALL:
        return selectedId(LIST_SURGERY);
    case LIST_PATIENT:
    case LIST_PATIENT_ALL:
        return selectedId(LIST_DOCTOR);
    default:
        return std::wstring();
    }
}

int gwDB::countOf(LIST l)
{
    const bool all = l == LIST_DOCTOR_ALL || l == LIST_PATIENT_ALL;
    switch (l)
    {
    case LIST_SURGERY:
        return db()->getSurgeryCount();
    case LIST_DOCTOR:
    case LIST_DOCTOR_ALL:
        return db()->getDoctorCount(parentIdOf(l), all);
    default:
        return db()->getPatientCount(parentIdOf(l), all);
    }
}

bool gwDB::listOf(LIST l, const dbDelegate& perRow)
{
    const bool all = l == LIST_DOCTOR_ALL || l == LIST_PATIENT_ALL;
    switch (l)
    {
    case LIST_SURGERY:
        return db()->listSurgeries(perRow);
    case LIST_DOCTOR:
    case LIST_DOCTOR_ALL:
        return db()->listDoctors(parentIdOf(l), all, perRow);
    default:
        return db()->listPatients(parentIdOf(l), all, perRow);
    }
}

int gwDB::selectedIndex(LIST l) const
{
    return lists[l] ? lists[l]->getItemSelect() : -1;
}

std::wstring gwDB::selectedId(LIST l) const
{
    const int i = selectedIndex(l);
    return i >= 0 ? lists[l]->getWidgetUserString(i) : std::wstring();
}

std::wstring gwDB::selectedCaption(LIST l) const
{
    const int i = selectedIndex(l);
    return i >= 0 ? lists[l]->getWidgetCaption(i) : std::wstring();
}

bool gwDB::isNavigationItem(LIST l, const GUI::widget* w) const
{
    if (!w)
        return false;
    for (const GUI::item* n : navigation[l])
        if (n && static_cast<const GUI::widget*>(n) == w)
            return true;
    return false;
}

GUI::item* gwDB::makeNavigationItem(LIST l, unsigned captionId, int icon, int target)
{
    GUI::guiController* gui = getGuiController();
    GUI::item* made = gui ? gui->addItem() : nullptr;
    if (!made)
        return nullptr;
    made->setItemIcon(GUI::widget::GUI_ICON(icon));
    made->setCaptionAutosize(text(captionId), false);
    made->userDouble = target;
    lists[l]->addItem(made, false);
    return made;
}

void gwDB::fillList(LIST l, int p, const std::wstring& idToSelect)
{
    GUI::combobox* list = lists[l];
    list->userDouble = p;
    dbListFillContext context;
    context.list = list;
    context.total = countOf(l);
    context.icon = ICONS[l];
    context.idToSelect = idToSelect;
    const dbDelegate perRow(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwDB::delegateFind>(this, &context)));
    listOf(l, perRow);
    perRow->reset();
    navigation[l][NAV_NEXT] = context.next;
    navigation[l][NAV_LAST] = context.last;
    navigation[l][NAV_PREVIOUS] = context.previous;
    navigation[l][NAV_FIRST] = context.first;
}

void gwDB::delegateFind(dbListFillContext* c)
{
    if (!c || c->done || !db())
        return;
    const int p = page(c->list);
    const int first = PAGE_SIZE * p + 1, last = PAGE_SIZE * p + PAGE_SIZE, L = lastPage(c->total);
    const int n = ++c->seen;
    LIST l = LIST_SURGERY;
    for (int k = 0; k < LIST_COUNT; ++k)
        if (lists[k] == c->list)
            l = LIST(k);
    if (n == 1 && p >= 1 && c->total > PAGE_SIZE && !c->first)
        c->first = makeNavigationItem(l, 534, ICON_BACK, 0);
    if (n < first)
    {
        if (!c->previous && p != 1)
            c->previous = makeNavigationItem(l, 0, ICON_BACK, p - 1);
        return;
    }
    if (n <= last)
    {
        const dbRecord& r = db()->record;
        const std::wstring id = r.id;
        GUI::guiController* gui = getGuiController();
        GUI::item* entry = gui ? gui->addItem() : nullptr;
        if (!entry)
            return;
        entry->setItemIcon(c->icon);
        entry->setCaptionAutosize(r.id + L" " + r.name + L" " + r.secondName, false);
        entry->setUserString(id);
        c->list->addItem(entry, true);
        if (!c->selected && (c->idToSelect.empty() || c->idToSelect == id))
        {
            c->selected = true;
            c->list->setItemSelect(entry, true);
        }
        return;
    }
    if (!c->next && p + 1 != L)
        c->next = makeNavigationItem(l, 1, ICON_FORWARD, p + 1);
    if (!c->last)
    {
        c->last = makeNavigationItem(l, 535, ICON_FORWARD, L);
        c->done = true;
    }
}

void gwDB::delegateFindId(dbFindIdContext* c)
{
    if (!c || c->found || !db())
        return;
    ++c->count;
    c->found = db()->record.id == c->id;
}

int gwDB::findPosition(LIST l, const std::wstring& id)
{
    dbFindIdContext context;
    context.id = id;
    const dbDelegate perRow(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwDB::delegateFindId>(this, &context)));
    listOf(l, perRow);
    perRow->reset();
    return context.count >= 1 ? (context.count - 1) / PAGE_SIZE : 0;
}

bool gwDB::pageSwitch(LIST l)
{
    const int i = selectedIndex(l);
    const GUI::widget* chosen = i >= 0 ? lists[l]->getWidget(i) : nullptr;
    if (!isNavigationItem(l, chosen))
        return false;
    const int target = static_cast<int>(chosen->userDouble);
    clearList(l);
    fillList(l, target, std::wstring());
    lists[l]->open();
    return true;
}

void gwDB::updateEntries(int s, int d, int p)
{
    if (!formsBuilt() || !db())
        return;
    for (int l = 0; l < LIST_COUNT; ++l)
        clearList(LIST(l));
    fillList(LIST_SURGERY, 0, std::wstring());
    const struct
    {
        LIST list;
        int index;
        void (gwDB::*handler)(const inputEvent*);
    } steps[] = {{LIST_SURGERY, s, &gwDB::onSurgerySelect},
                 {LIST_DOCTOR, d, &gwDB::onDoctorSelect},
                 {LIST_PATIENT, p, &gwDB::onPatientSelect}};
    for (const auto& step : steps)
    {
        if (step.index != -1)
            lists[step.list]->setItemSelect(step.index, true);
        else if (selectedIndex(step.list) < 0)
            (this->*step.handler)(nullptr);
    }
    formSelectUpdateGui();
}

void gwDB::resetView(KIND kind, bool notify)
{
    recordWidgets& v = views[kind];
    v.root->setCaption(text(VIEW_CAPTION[kind]), false);
    for (GUI::textedit* f : {v.name, v.secondName, v.address, v.city, v.zip, v.mail, v.tel, v.fax, v.note, v.day,
                             v.month, v.year, v.chartNumber})
        if (f)
        {
            f->setCaption(std::wstring(), notify);
            f->enabled.setValue(false);
        }
    v.country->setItemSelect(static_cast<GUI::widget*>(nullptr), true);
    v.country->enabled.setValue(false);
    if (v.sex)
    {
        v.sex->setItemSelect(0, true);
        v.sex->enabled.setValue(false);
    }
}

void gwDB::restoreDate(const recordWidgets& v, const std::wstring& stored)
{
    int day = 0, month = 0, year = 0;
    const bool parsed = date2Int(stored, day, month, year);
    v.day->setCaption(parsed ? std::to_wstring(day) : std::wstring(), false);
    v.month->setCaption(parsed ? std::to_wstring(month) : std::wstring(), false);
    v.year->setCaption(parsed ? std::to_wstring(year) : std::wstring(), false);
}

void gwDB::fillView(KIND kind, const std::wstring& caption)
{
    recordWidgets& v = views[kind];
    const dbRecord& r = db()->record;
    setGuard(true);
    v.root->setCaption(text(VIEW_CAPTION[kind]) + L" - " + caption, false);
    const std::pair<GUI::textedit*, const std::wstring*> fields[] = {
        {v.name, &r.name},   {v.secondName, &r.secondName}, {v.address, &r.address},
        {v.city, &r.city},   {v.zip, &r.zip},               {v.tel, &r.tel},
        {v.fax, &r.fax},     {v.mail, &r.mail},             {v.note, &r.note},
        {v.chartNumber, &r.chartNumber}};
    const dbRecord loaded = r;
    for (const auto& f : fields)
        if (f.first)
        {
            f.first->setCaption(*f.second, true);
            f.first->enabled.setValue(true);
        }
    v.country->setItemSelect(loaded.country, true);
    v.country->enabled.setValue(true);
    if (v.sex)
    {
        v.sex->setItemSelect(loaded.sex == L"F" || loaded.sex == L"f" ? 1 : 0, true);
        v.sex->enabled.setValue(true);
        restoreDate(v, loaded.birthDate);
        for (GUI::textedit* f : {v.day, v.month, v.year})
            f->enabled.setValue(true);
    }
    setGuard(false);
}

void gwDB::showCasesOf(const std::wstring& patientId)
{
    if (caseList)
        caseList->updateCases(patientId);
}

void gwDB::onSurgerySelect(const inputEvent*)
{
    if (!formsBuilt() || !db() || pageSwitch(LIST_SURGERY))
        return;
    for (LIST l : {LIST_DOCTOR, LIST_DOCTOR_ALL, LIST_PATIENT, LIST_PATIENT_ALL})
        clearList(l);
    setGuard(true);
    resetView(KIND_DOCTOR, true);
    resetView(KIND_PATIENT, true);
    if (caseList)
        caseList->clear();
    setGuard(false);
    if (selectedIndex(LIST_SURGERY) < 0)
    {
        formSelectUpdateGui();
        return;
    }
    const std::wstring id = selectedId(LIST_SURGERY), caption = selectedCaption(LIST_SURGERY);
    fillList(LIST_DOCTOR, 0, std::wstring());
    fillList(LIST_DOCTOR_ALL, 0, std::wstring());
    db()->loadSurgery(id);
    fillView(KIND_SURGERY, caption);
    formSelectUpdateGui();
}

void gwDB::onDoctorSelect(const inputEvent*)
{
    if (!formsBuilt() || !db() || pageSwitch(LIST_DOCTOR))
        return;
    clearList(LIST_PATIENT);
    clearList(LIST_PATIENT_ALL);
    setGuard(true);
    resetView(KIND_PATIENT, true);
    if (caseList)
        caseList->clear();
    setGuard(false);
    if (selectedIndex(LIST_DOCTOR) < 0)
    {
        formSelectUpdateGui();
        return;
    }
    const std::wstring id = selectedId(LIST_DOCTOR), caption = selectedCaption(LIST_DOCTOR);
    fillList(LIST_PATIENT, 0, std::wstring());
    fillList(LIST_PATIENT_ALL, 0, std::wstring());
    db()->loadDoctor(id);
    fillView(KIND_DOCTOR, caption);
    formSelectUpdateGui();
}

void gwDB::onPatientSelect(const inputEvent*)
{
    if (!formsBuilt() || !db())
        return;
    if (selectedIndex(LIST_PATIENT) < 0)
    {
        formSelectUpdateGui();
        return;
    }
    if (pageSwitch(LIST_PATIENT))
        return;
    const std::wstring id = selectedId(LIST_PATIENT), caption = selectedCaption(LIST_PATIENT);
    db()->loadPatient(id);
    fillView(KIND_PATIENT, caption);
    showCasesOf(id);
    formSelectUpdateGui();
}

void gwDB::onDoctorAllSelect(const inputEvent*)
{
    if (formsBuilt() && !pageSwitch(LIST_DOCTOR_ALL))
        formSelectUpdateGui();
}

void gwDB::onPatientAllSelect(const inputEvent*)
{
    if (!formsBuilt())
        return;
    formSelectUpdateGui();
    pageSwitch(LIST_PATIENT_ALL);
}

void gwDB::readFields(const recordWidgets& v, dbRecord& r)
{
    auto take = [](const GUI::textedit* f) { return f ? f->getCaption() : std::wstring(); };
    r.id = take(v.id);
    r.name = take(v.name);
    r.secondName = take(v.secondName);
    r.address = take(v.address);
    r.city = take(v.city);
    r.zip = take(v.zip);
    r.country = v.country->getItemCaptionSelect();
    r.tel = take(v.tel);
    r.fax = take(v.fax);
    r.mail = take(v.mail);
    r.note = take(v.note);
    if (v.sex)
        r.sex = v.sex->getItemSelect() != 0 ? L"F" : L"M";
    r.chartNumber = take(v.chartNumber);
}

void gwDB::writeBack(KIND kind)
{
    if (guarded() || !formsBuilt() || !db())
        return;
    const LIST list = kind == KIND_SURGERY ? LIST_SURGERY : kind == KIND_DOCTOR ? LIST_DOCTOR : LIST_PATIENT;
    const recordWidgets& v = views[kind];
    dbRecord& r = db()->record;
    r = dbRecord();
    readFields(v, r);
    if (v.day && !v.day->getCaption().empty() && !v.month->getCaption().empty() && !v.year->getCaption().empty())
    {
        std::wstring date;
        if (!int2Date(v.day->getCaption2Int(0), v.month->getCaption2Int(0), v.year->getCaption2Int(0), date))
        {
            message(text(237), PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
            std::wstring stored;
            if (selectedIndex(list) >= 0)
            {
                if (kind == KIND_DOCTOR)
                    db()->loadDoctor(selectedId(list));
                else
                    db()->loadPatient(selectedId(list));
                stored = db()->record.birthDate;
            }
            restoreDate(v, stored);
            return;
        }
        r.birthDate = date;
    }
    const int i = selectedIndex(list);
    if (i < 0)
        return;
    const std::wstring id = lists[list]->getWidgetUserString(i);
    const std::wstring caption =
        kind == KIND_SURGERY ? id + L" " + r.name : id + L" " + r.name + L" " + r.secondName;
    lists[list]->setWidgetCaption(i, caption);
    lists[list]->setItemSelect(i, false);
    v.root->setCaption(text(VIEW_CAPTION[kind]) + L" - " + caption, false);
    if (kind == KIND_SURGERY)
        db()->updateSurgery(id);
    else if (kind == KIND_DOCTOR)
        db()->updateDoctor(id);
    else
        db()->updatePatient(id);
}

void gwDB::onViewSurgeryDataChange(const inputEvent*)
{
    writeBack(KIND_SURGERY);
}

void gwDB::onViewDoctorDataChange(const inputEvent*)
{
    writeBack(KIND_DOCTOR);
}

void gwDB::onViewPatientDataChange(const inputEvent*)
{
    writeBack(KIND_PATIENT);
}

void gwDB::onSearchPatients(const inputEvent*)
{
    if (!formsBuilt())
        return;
    searchTree->clear();
    const std::wstring pattern = searchEdit->getCaption();
    if (pattern.empty() || !db())
        return;
    if (!searchDelegate)
        searchDelegate = SYSTEM::makeSharedDelegate<&gwDB::delegateSearchPatient>(this);
    db()->searchPatients(L"*" + pattern + L"*", searchDelegate);
}

void gwDB::delegateSearchPatient()
{
    GUI::guiController* gui = getGuiController();
    GUI::item* found = gui ? gui->addItem() : nullptr;
    if (!found || !db())
        return;
    const dbRecord& r = db()->record;
    found->setItemIcon(std::string("RES_PATIENT"));
    found->setCaptionAutosize(r.name + L" " + r.secondName, false);
    found->setUserString(r.id);
    handlers.bind<&gwDB::onItemSearchSelect>(found, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    searchTree->attachItem(nullptr, found);
}

void gwDB::onItemSearchSelect(const inputEvent* event)
{
    if (!event || !event->widget || !formsBuilt() || !db())
        return;
    const std::wstring patientId = event->widget->getUserString();
    db()->findDoctorOfPatient(patientId, false);
    const std::wstring doctorId = db()->record.id;
    db()->findSurgeryOfDoctor(doctorId, false);
    const std::wstring surgeryId = db()->record.id;

    clearList(LIST_SURGERY);
    fillList(LIST_SURGERY, findPosition(LIST_SURGERY, surgeryId), surgeryId);
    clearList(LIST_DOCTOR);
    clearList(LIST_DOCTOR_ALL);
    fillList(LIST_DOCTOR, findPosition(LIST_DOCTOR, doctorId), doctorId);
    fillList(LIST_DOCTOR_ALL, 0, std::wstring());
    clearList(LIST_PATIENT);
    clearList(LIST_PATIENT_ALL);
    fillList(LIST_PATIENT, findPosition(LIST_PATIENT, patientId), patientId);
    fillList(LIST_PATIENT_ALL, 0, std::wstring());
}
