// The case info panel: ten rows (icon, caption, value) in a corner of a 3-D window showing the open case's
// surgery, doctor, chart number, patient, the patient's years of life, sex, city and country, the case id
// and the date of the current model set.
#pragma once

#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class label;
class picturebox;
class widget;
class widgetgroup;
class window;
} // namespace GUI
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class workSheet;

class gInfo
{
public:
    enum ROW : int
    {
        ROW_SURGERY = 0,
        ROW_DOCTOR,
        ROW_CHART_NUMBER,
        ROW_PATIENT,
        ROW_YEARS,
        ROW_SEX,
        ROW_CITY,
        ROW_COUNTRY,
        ROW_CASE,
        ROW_DATE,
        ROW_COUNT,
    };
    struct row
    {
        RIR::GUI::widgetgroup* group = nullptr;
        RIR::GUI::picturebox* picture = nullptr;
        RIR::GUI::label* caption = nullptr;
        RIR::GUI::label* value = nullptr;
    };

    gInfo() = default;
    virtual ~gInfo() = default;
    gInfo(const gInfo&) = delete;
    gInfo& operator=(const gInfo&) = delete;

    // Opens "gInfo.zui" with the prefix "winInfo_" in the window; false when it cannot be opened or a
    // row is missing.
    bool init(RIR::GUI::window* window);
    void setGuiLanguage();
    // Every value empty; the captions stay.
    void clear();
    void setData(const workSheet* sheet);
    void onMouseMoveEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseMoveLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Whole calendar years from a year-MM-DD birth date to the current year; empty for any other form.
    static std::wstring yearsOfLife(const std::wstring& birthDate, int currentYear);

    applicationInterface* application = nullptr;
    RIR::GUI::widgetgroup* outer = nullptr;
    row rows[ROW_COUNT];

private:
    std::wstring text(unsigned id) const;
    void computeAge(const workSheet& sheet);
};
