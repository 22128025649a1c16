#include "common/case/gInfo.h"

#include "common/case/gwDB.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/system/inputEvent.h"
#include "platform/fileSystem.h"

#include <cstdio>

using namespace RIR;

namespace
{
const std::string PREFIX = "winInfo_";
// Widget-group and control names in the order of the rows.
const char* const GROUP_ID[] = {"gWgSurgery",    "gWgDoctor",     "gWgChartNumber",   "gWgPatient", "gWgPatientAge",
                                "gWgPatientSex", "gWgPatientCity", "gWgPanelCountry", "gWgCase",    "gWgDate"};
const char* const NAME[] = {"Surgery",    "Doctor",      "ChartNumber",    "Patient", "PatientAge",
                            "PatientSex", "PatientCity", "PatientCountry", "Case",    "Date"};
} // namespace

std::wstring gInfo::text(unsigned id) const
{
    return application ? application->getTranslation(id) : std::wstring();
}

bool gInfo::init(GUI::window* window)
{
    GUI::guiController* gui = window ? window->getGuiController() : nullptr;
    if (!gui || !gui->openFromResource("gInfo.zui", "zui", window, PREFIX, true))
        return false;
    outer = gui->getWidgetgroup(PREFIX + "gWidgetgroup");
    if (!outer)
        return false;
    outer->setRedirect(window);
    outer->setShadow(GUI::WIDGET_SHADOW(3));
    outer->setWidth(window->getWidth() - 128);
    for (int r : {ROW_SURGERY, ROW_DOCTOR, ROW_PATIENT, ROW_YEARS, ROW_SEX, ROW_CHART_NUMBER, ROW_CITY, ROW_COUNTRY,
                  ROW_CASE, ROW_DATE})
    {
        row& x = rows[r];
        x.group = gui->getWidgetgroup(PREFIX + GROUP_ID[r]);
        x.picture = gui->getPicturebox(PREFIX + "gPic" + NAME[r]);
        x.caption = gui->getLabel(PREFIX + "gLabel" + NAME[r]);
        x.value = gui->getLabel(PREFIX + "gLabel" + NAME[r] + "Value");
        if (!x.group || !x.picture || !x.caption || !x.value)
            return false;
        for (GUI::widget* w : {static_cast<GUI::widget*>(x.group), static_cast<GUI::widget*>(x.picture),
                               static_cast<GUI::widget*>(x.caption), static_cast<GUI::widget*>(x.value)})
            w->setRedirect(window);
        x.group->setShadow(GUI::WIDGET_SHADOW(3));
    }
    setGuiLanguage();
    clear();
    return true;
}

void gInfo::setGuiLanguage()
{
    if (!outer)
        return;
    const std::wstring patient = text(201);
    const std::wstring captions[ROW_COUNT] = {text(199) + L":",
                                              text(200) + L":",
                                              text(236) + L":",
                                              patient + L":",
                                              text(238) + L":",
                                              patient + L" " + text(229) + L":",
                                              patient + L" " + text(214) + L":",
                                              patient + L" " + text(215) + L":",
                                              text(202) + L" " + L" ID:",
                                              text(85) + L":"};
    for (int r = 0; r < ROW_COUNT; ++r)
        rows[r].caption->setCaptionAutosize(captions[r], false);
    outer->autosize();
}

void gInfo::clear()
{
    if (!outer)
        return;
    for (row& r : rows)
        r.value->setCaptionAutosize(std::wstring(), false);
}

void gInfo::setData(const workSheet* sheet)
{
    if (!outer || !sheet)
        return;
    std::wstring dateText;
    if (const modelSet* set = sheet->getCurrentModelSet())
    {
        const modelSet::SYSTEMTIME& made = set->getCreationTime();
        wchar_t date[32];
        std::swprintf(date, 32, L"%02d/%02d/%d", int(made.wDay), int(made.wMonth), int(made.wYear));
        dateText = date;
    }
    rows[ROW_DATE].value->setCaptionAutosize(dateText, false);
    const std::pair<ROW, const std::wstring*> values[] = {
        {ROW_CASE, &sheet->getCID()},          {ROW_COUNTRY, &sheet->getPatientCountry()},
        {ROW_CITY, &sheet->getPatientCity()},  {ROW_CHART_NUMBER, &sheet->getChartNumber()},
        {ROW_SEX, &sheet->getSex()},           {ROW_PATIENT, &sheet->getPatientName()},
        {ROW_DOCTOR, &sheet->getDoctorName()}, {ROW_SURGERY, &sheet->getSurgeryName()}};
    for (const auto& v : values)
        rows[v.first].value->setCaptionAutosize(*v.second, false);
    computeAge(*sheet);
}

std::wstring gInfo::yearsOfLife(const std::wstring& birthDate, int currentYear)
{
    int day = 0, month = 0, year = 0;
    if (birthDate.size() != 10 || !gwDB::date2Int(birthDate, day, month, year))
        return std::wstring();
    return std::to_wstring(currentYear - year);
}

void gInfo::computeAge(const workSheet& sheet)
{
    rows[ROW_YEARS].value->setCaptionAutosize(yearsOfLife(sheet.getDateBorn(), PLATFORM::localTimeNow().year), false);
}

void gInfo::onMouseMoveEnter(const SYSTEM::INPUT::inputEvent* event)
{
    if (event && event->widget)
        event->widget->setTextColorNormal(CORE::color(0, 0, 255, 255));
}

void gInfo::onMouseMoveLeave(const SYSTEM::INPUT::inputEvent* event)
{
    if (event && event->widget)
        event->widget->setTextColorNormal(CORE::color(0, 0, 0, 255));
}
