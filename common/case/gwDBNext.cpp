#include "common/case/gwDB.h"

#include "common/case/gwCase.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/textedit.h"
#include "platform/fileSystem.h"
#include "platform/winTypes.h"

#include <cerrno>
#include <cwchar>
#include <cwctype>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

namespace
{

std::wstring twoDigits(int n)
{
    return (n < 10 ? L"0" : L"") + std::to_wstring(n);
}

// One decimal integer (leading blanks and a sign allowed, trailing blanks skipped) making up the whole
// text.
bool wholeInteger(const std::wstring& part, int& out)
{
    out = 0;
    const wchar_t* begin = part.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long v = std::wcstol(begin, &end, 10);
    if (end == begin || errno != 0)
        return false;
    while (*end && std::iswspace(*end))
        ++end;
    if (*end)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool gwDB::int2Date(int day, int month, int year, std::wstring& out)
{
    out.clear();
    if (month < 1 || month > 12 || year < 1900 || year > PLATFORM::localTimeNow().year)
        return false;
    static const int monthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > monthLength[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    out = std::to_wstring(year) + L"-" + twoDigits(month) + L"-" + twoDigits(day);
    return true;
}

bool gwDB::date2Int(const std::wstring& text, int& day, int& month, int& year)
{
    day = month = year = 0;
    if (text.size() != 10)
        return false;
    return wholeInteger(text.substr(0, 4), year) && wholeInteger(text.substr(5, 2), month) &&
           wholeInteger(text.substr(8, 2), day);
}

void gwDB::onNext(const inputEvent*)
{
    if (!formsBuilt() || !appInterface || !appInterface->stateManager ||
        appInterface->stateManager->getCurrentStateToDword() != DATABASE_STATE)
        return;
    if (mode != DB_GUI_MODE_NEW && mode != DB_GUI_MODE_OPEN)
        return;
    const bool chosen = selectedIndex(LIST_SURGERY) >= 0 && selectedIndex(LIST_DOCTOR) >= 0 &&
                        selectedIndex(LIST_PATIENT) >= 0;
    const recordWidgets& d = views[KIND_DOCTOR];
    const recordWidgets& p = views[KIND_PATIENT];
    dbSheetTexts texts;
    std::wstring birth;
    int2Date(p.day->getCaption2Int(0), p.month->getCaption2Int(0), p.year->getCaption2Int(0), birth);
    const dbSheetTexts filled = {selectedId(LIST_SURGERY),
                                 selectedCaption(LIST_SURGERY),
                                 selectedId(LIST_DOCTOR),
                                 selectedCaption(LIST_DOCTOR),
                                 d.name->getCaption(),
                                 d.secondName->getCaption(),
                                 selectedId(LIST_PATIENT),
                                 selectedCaption(LIST_PATIENT),
                                 p.name->getCaption(),
                                 p.secondName->getCaption(),
                                 p.address->getCaption(),
                                 p.city->getCaption(),
                                 p.country->getItemCaptionSelect(),
                                 birth,
                                 p.chartNumber->getCaption(),
                                 text(p.sex->getItemSelect() == 1 ? 231 : 230)};
    if (mode == DB_GUI_MODE_NEW)
    {
        if (chosen)
            texts = filled;
        if (workSheet)
            workSheet->setNewSheet(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7],
                                   texts[8], texts[9], texts[10], texts[11], texts[12], texts[13], texts[14],
                                   texts[15]);
        appInterface->stateManager->changeTo(static_cast<unsigned long>(stateAfterNewCase), nullptr);
        return;
    }
    const std::string caseFile = caseList ? caseList->getCaseFilename() : std::string();
    if (caseFile.empty())
    {
        message(text(226), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    if (chosen && caseList->isCaseWithPatient())
        texts = filled;
    if (!workSheet || !workSheet->setOpenSheet(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                                               texts[7], texts[8], texts[9], texts[10], texts[11], texts[12],
                                               caseFile, texts[13], texts[14], texts[15]))
    {
        message(text(205), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    caseList->clear();
    appInterface->stateManager->changeTo(static_cast<unsigned long>(stateAfterOpenedCase), nullptr);
}
