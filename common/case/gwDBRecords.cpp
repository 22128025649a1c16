#include "common/case/gwDB.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/combobox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/treeview.h"
#include "engine/system/inputEvent.h"
#include "platform/winTypes.h"

#include <cwctype>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using THIRD_PARTY::DB::dbRecord;

namespace
{

// The leading decimal digits of the field; 0 when there are none.
int leadingNumber(const GUI::textedit* field)
{
    int value = 0;
    for (wchar_t c : field->getCaption())
    {
        if (c < L'0' || c > L'9' || value > 99999)
            break;
        value = value * 10 + (c - L'0');
    }
    return value;
}

} // namespace

int gwDB::activeForm() const
{
    for (int f = FORM_ADD_SURGERY; f <= FORM_ADD_PATIENT; ++f)
        if (formButtons[f] && formButtons[f]->checked.cV())
            return f;
    return -1;
}

void gwDB::proposeIds()
{
    THIRD_PARTY::DB::dbInterface* d = db();
    if (!d || !formsBuilt())
        return;
    std::wstring id;
    if (d->getNewSurgeryId(id))
        forms[0].id->setCaption(id, false);
    if (d->getNewDoctorId(id))
        forms[1].id->setCaption(id, false);
    if (d->getNewPatientId(id))
        forms[2].id->setCaption(id, false);
}

bool gwDB::formToRecord(int form, dbRecord& r)
{
    const recordWidgets& f = forms[form];
    readFields(f, r);
    if (!f.sex)
        return true;
    if (f.day->getCaption().empty() && f.month->getCaption().empty() && f.year->getCaption().empty())
        return true;
    return int2Date(leadingNumber(f.day), leadingNumber(f.month), leadingNumber(f.year), r.birthDate);
}

void gwDB::emptyForm(int form, bool withId)
{
    const recordWidgets& f = forms[form];
    if (withId)
        f.id->setCaption(std::wstring(), false);
    for (GUI::textedit* t : {f.name, f.address, f.city, f.zip, f.tel, f.fax, f.mail, f.note, f.secondName, f.day,
                             f.month, f.year, f.chartNumber})
        if (t)
            t->setCaption(std::wstring(), false);
    if (f.sex)
        f.sex->setItemSelect(0, true);
}

void gwDB::onInsert(const inputEvent*)
{
    const int form = activeForm();
    if (form < 0 || !db())
        return;
    dbRecord r;
    if (!formToRecord(form, r))
    {
        message(text(237), PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return;
    }
    const bool stored = form == FORM_ADD_SURGERY  ? db()->insertSurgery(r)
                        : form == FORM_ADD_DOCTOR ? db()->insertDoctor(r)
                                                  : db()->insertPatient(r);
    if (!stored)
    {
        message(text(197), PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return;
    }
    emptyForm(form, true);
    std::wstring id;
    const bool proposed = form == FORM_ADD_SURGERY  ? db()->getNewSurgeryId(id)
                          : form == FORM_ADD_DOCTOR ? db()->getNewDoctorId(id)
                                                    : db()->getNewPatientId(id);
    if (proposed)
        forms[form].id->setCaption(id, false);
    updateEntries(selectedIndex(LIST_SURGERY), selectedIndex(LIST_DOCTOR), selectedIndex(LIST_PATIENT));
}

void gwDB::onClear(const inputEvent*)
{
    const int form = activeForm();
    if (form >= 0)
        emptyForm(form, false);
}

bool gwDB::confirm(const std::wstring& question) const
{
    return message(question, PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2) ==
           PLATFORM::IDYES;
}

bool gwDB::attach(LIST target, LIST all, const std::wstring& parentId)
{
    const std::wstring chosen = selectedId(all);
    for (int i = 0; i < lists[target]->getWidgetsCount(); ++i)
        if (lists[target]->getWidgetUserString(i) == chosen)
        {
            message(text(198), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
            return false;
        }
    const bool linked =
        target == LIST_DOCTOR ? db()->connectDoctor(parentId, chosen) : db()->connectPatient(parentId, chosen);
    if (!linked)
    {
        message(text(197), PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return false;
    }
    return true;
}

void gwDB::onAddDoctor(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_SURGERY) < 0 || selectedIndex(LIST_DOCTOR_ALL) < 0)
        return;
    const int surgery = selectedIndex(LIST_SURGERY);
    if (!attach(LIST_DOCTOR, LIST_DOCTOR_ALL, selectedId(LIST_SURGERY)))
        return;
    const inputEvent select(SYSTEM::INPUT::EVENT_NONE, formButtons[FORM_SELECT], nullptr);
    onChangeForm(&select);
    lists[LIST_SURGERY]->setItemSelect(surgery, true);
    lists[LIST_DOCTOR]->setLastItemSelect(true);
}

void gwDB::onAddPatient(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_SURGERY) < 0 || selectedIndex(LIST_DOCTOR) < 0 ||
        selectedIndex(LIST_PATIENT_ALL) < 0)
        return;
    const int surgery = selectedIndex(LIST_SURGERY), doctor = selectedIndex(LIST_DOCTOR);
    if (!attach(LIST_PATIENT, LIST_PATIENT_ALL, selectedId(LIST_DOCTOR)))
        return;
    const inputEvent select(SYSTEM::INPUT::EVENT_NONE, formButtons[FORM_SELECT], nullptr);
    onChangeForm(&select);
    lists[LIST_SURGERY]->setItemSelect(surgery, true);
    lists[LIST_DOCTOR]->setItemSelect(doctor, true);
    lists[LIST_PATIENT]->setLastItemSelect(true);
}

void gwDB::onDisconnectPatient(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_DOCTOR) < 0 || selectedIndex(LIST_PATIENT) < 0)
        return;
    if (!confirm(text(206) + selectedCaption(LIST_PATIENT) + text(207) + selectedCaption(LIST_DOCTOR) + L"?"))
        return;
    searchTree->clear();
    db()->disconnectPatient(selectedId(LIST_PATIENT), selectedId(LIST_DOCTOR));
    updateEntries(selectedIndex(LIST_SURGERY), selectedIndex(LIST_DOCTOR), -1);
}

void gwDB::onDisconnectDoctor(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_SURGERY) < 0 || selectedIndex(LIST_DOCTOR) < 0)
        return;
    if (!confirm(text(206) + selectedCaption(LIST_DOCTOR) + text(207) + selectedCaption(LIST_SURGERY) + L"?"))
        return;
    searchTree->clear();
    db()->disconnectDoctor(selectedId(LIST_DOCTOR), selectedId(LIST_SURGERY));
    updateEntries(selectedIndex(LIST_SURGERY), -1, -1);
}

void gwDB::onDeleteSurgery(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_SURGERY) < 0)
        return;
    if (!confirm(text(206) + selectedCaption(LIST_SURGERY) + L"?"))
        return;
    searchTree->clear();
    db()->deleteSurgery(selectedId(LIST_SURGERY));
    updateEntries(-1, -1, -1);
}

void gwDB::onDeleteDoctor(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_DOCTOR_ALL) < 0)
        return;
    if (!confirm(text(206) + selectedCaption(LIST_DOCTOR_ALL) + L"?"))
        return;
    searchTree->clear();
    db()->deleteDoctor(selectedId(LIST_DOCTOR_ALL));
    updateEntries(selectedIndex(LIST_SURGERY), -1, -1);
}

void gwDB::onDeletePatient(const inputEvent*)
{
    if (!formsBuilt() || !db() || selectedIndex(LIST_PATIENT_ALL) < 0)
        return;
    if (!confirm(text(206) + selectedCaption(LIST_PATIENT_ALL) + L"?"))
        return;
    searchTree->clear();
    db()->deletePatient(selectedId(LIST_PATIENT_ALL));
    updateEntries(selectedIndex(LIST_SURGERY), selectedIndex(LIST_DOCTOR), -1);
}
