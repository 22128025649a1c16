// The patient database window: the user picks a surgery, one of its doctors and one of that doctor's
// patients from paged lists (50 entries a page), looks at and edits their data in three views that
// write every change straight back, finds a patient by name, adds, attaches, detaches and deletes
// records, and then starts a new case for the patient or opens one of the patient's cases (open mode).
// It is shown exactly while the application is in the database state.
//
// gwDB.cpp: construction, loading of the database, visibility, form switching and the buttons;
// gwDBForms.cpp: descriptors, widget look-ups, captions, field rules and the country list;
// gwDBLists.cpp: paged lists, selection, write-back and search; gwDBRecords.cpp: insert, clear,
// attach, detach and delete; gwDBNext.cpp: Next and the two date conversions.
#pragma once

#include "common/case/dbInterface.h"
#include "common/frame/boundHandlers.h"
#include "common/frame/winInterface.h"
#include "common/wizard/stateBoundPanel.h"

#include <array>
#include <memory>
#include <string>

namespace RIR
{
namespace GUI
{
class button;
class combobox;
class item;
class label;
class textedit;
class toolbox;
class treeview;
class widgetgroup;
} // namespace GUI
} // namespace RIR

// What Next hands the case object: surgery id and entry caption, doctor id, entry caption, first and second
// name, patient id, entry caption, first name, second name, address, city, country, birth date, chart
// number and sex text.
typedef std::array<std::wstring, 16> dbSheetTexts;

class gwCase;
class workSheet;

class gwDB : public gWinInterface, private stateBoundPanel
{
public:
    enum DB_GUI_MODE : int
    {
        DB_GUI_MODE_NEW = 0,
        DB_GUI_MODE_OPEN = 1,
    };
    enum LIST : int
    {
        LIST_SURGERY = 0,
        LIST_DOCTOR = 1,
        LIST_DOCTOR_ALL = 2,
        LIST_PATIENT = 3,
        LIST_PATIENT_ALL = 4,
        LIST_COUNT = 5,
    };
    enum NAVIGATION : int
    {
        NAV_NEXT = 0,
        NAV_LAST = 1,
        NAV_PREVIOUS = 2,
        NAV_FIRST = 3,
        NAV_COUNT = 4,
    };
    enum KIND : int
    {
        KIND_SURGERY = 0,
        KIND_DOCTOR = 1,
        KIND_PATIENT = 2,
    };
    static constexpr unsigned long DATABASE_STATE = 1097;
    static constexpr int PAGE_SIZE = 50;
    static constexpr int COUNTRY_COUNT = 203;
    static constexpr int REFRESH_GUARD = 1;

    // The text fields, lists and root of one data view or add form; null where the kind has none.
    struct recordWidgets
    {
        RIR::GUI::widget* root = nullptr;
        RIR::GUI::textedit* id = nullptr;
        RIR::GUI::textedit* name = nullptr;
        RIR::GUI::textedit* secondName = nullptr;
        RIR::GUI::textedit* address = nullptr;
        RIR::GUI::textedit* city = nullptr;
        RIR::GUI::textedit* zip = nullptr;
        RIR::GUI::textedit* tel = nullptr;
        RIR::GUI::textedit* fax = nullptr;
        RIR::GUI::textedit* mail = nullptr;
        RIR::GUI::textedit* note = nullptr;
        RIR::GUI::textedit* day = nullptr;
        RIR::GUI::textedit* month = nullptr;
        RIR::GUI::textedit* year = nullptr;
        RIR::GUI::textedit* chartNumber = nullptr;
        RIR::GUI::combobox* country = nullptr;
        RIR::GUI::combobox* sex = nullptr;
    };

    // One fill of a list, handed to delegateFind by the listing.
    struct dbListFillContext
    {
        RIR::GUI::combobox* list = nullptr;
        int total = 0;
        int seen = 0;
        bool selected = false;
        RIR::GUI::item* next = nullptr;
        RIR::GUI::item* last = nullptr;
        RIR::GUI::item* previous = nullptr;
        RIR::GUI::item* first = nullptr;
        std::string icon;
        std::wstring idToSelect;
        bool done = false;
    };
    struct dbFindIdContext
    {
        std::wstring id;
        int count = 0;
        bool found = false;
    };

    gwDB(RIR::THIRD_PARTY::DB::DB_CASE_TYPE caseType, RIR::SYSTEM::winBase* window, int stateAfterNewCase,
         int stateAfterOpenedCase, int stateOnCancel);
    ~gwDB() override;

    DB_GUI_MODE getDbGuiMode() const { return mode; }
    void setDbGuiMode(DB_GUI_MODE m) { mode = m; }

    // Loads the database plug-in of the program folder, opens <data folder>/db.dat and builds the
    // forms; false at the first failure (a database that cannot be opened is reported in a box). A
    // database that opened for reading only is told by a notice in both button bars.
    bool init() override;
    bool update() override;
    void draw() override;
    void show() override;
    using winInterface::show;
    void onNew() override;
    void setGuiLanguage() override;
    bool widgetsInit() override;
    bool widgetsEngineInit();

    void onChangeForm(const RIR::SYSTEM::INPUT::inputEvent* event);
    void formSelectUpdateGui();
    // Queues a left click on the Next bar into the main window's GUI (every show does).
    void clickNextBarInMainWindow();
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onComboboxCountryChange(const RIR::SYSTEM::INPUT::inputEvent* event);
    void addCountryToCombo(RIR::GUI::combobox* list);

    // Lists, selection, write-back, search.
    void delegateFind(dbListFillContext* context);
    void delegateFindId(dbFindIdContext* context);
    void updateEntries(int surgery, int doctor, int patient);
    void onSurgerySelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDoctorSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onPatientSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDoctorAllSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onPatientAllSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onViewSurgeryDataChange(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onViewDoctorDataChange(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onViewPatientDataChange(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSearchPatients(const RIR::SYSTEM::INPUT::inputEvent* event);
    void delegateSearchPatient();
    void onItemSearchSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event);

    // Records.
    void onInsert(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onAddDoctor(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onAddPatient(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDisconnectDoctor(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDisconnectPatient(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDeleteSurgery(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDeleteDoctor(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDeletePatient(const RIR::SYSTEM::INPUT::inputEvent* event);

    // Year-MM-DD; false (text empty) for a month outside 1..12, a day beyond its month's length (29
    // February only in leap years), a year before 1900 or after the current local year.
    static bool int2Date(int day, int month, int year, std::wstring& text);
    // Ten characters: year at 0..3, month at 5..6, day at 8..9, each wholly a decimal integer.
    static bool date2Int(const std::wstring& text, int& day, int& month, int& year);

    RIR::THIRD_PARTY::DB::DB_CASE_TYPE caseType;
    int stateAfterNewCase;
    int stateAfterOpenedCase;
    int stateOnCancel;
    DB_GUI_MODE mode = DB_GUI_MODE_NEW;
    int countryIndex = 0;
    bool showPending = false;
    // The case object: Next hands it the chosen case, the case list reads case files through it.
    class workSheet* workSheet = nullptr;
    std::unique_ptr<gwCase> caseList;

    // Widgets, null until widgetsInit found them.
    RIR::GUI::widget* panelFormAdd = nullptr;
    RIR::GUI::widget* panelButton = nullptr;
    RIR::GUI::widget* panelNext = nullptr;
    RIR::GUI::widgetgroup* wgCommand = nullptr;
    RIR::GUI::widgetgroup* wgMain = nullptr;
    RIR::GUI::toolbox* tbManagementData = nullptr;
    RIR::GUI::toolbox* tbSelectData = nullptr;
    RIR::GUI::button* formButtons[4] = {};
    RIR::GUI::button* insertButton = nullptr;
    RIR::GUI::button* clearButton = nullptr;
    RIR::GUI::button* cancelButton = nullptr;
    RIR::GUI::button* nextButton = nullptr;
    RIR::GUI::label* searchLabel = nullptr;
    // "changes cannot be saved", in the select form's bar and in the add forms' bar; shown while the
    // database is open for reading only.
    RIR::GUI::label* readOnlyNotices[2] = {};
    bool databaseReadOnly = false;
    RIR::GUI::textedit* searchEdit = nullptr;
    RIR::GUI::treeview* searchTree = nullptr;
    RIR::GUI::widget* selectMainPanel = nullptr;
    RIR::GUI::combobox* lists[LIST_COUNT] = {};
    RIR::GUI::item* navigation[LIST_COUNT][NAV_COUNT] = {};
    // Delete surgery, attach doctor, detach doctor, delete doctor, attach patient, detach patient, delete
    // patient.
    RIR::GUI::widget* selectButtons[7] = {};
    recordWidgets views[3];
    recordWidgets forms[3];

    // The four form buttons in the order add surgery, add doctor, add patient, select.
    enum FORM_BUTTON : int
    {
        FORM_ADD_SURGERY = 0,
        FORM_ADD_DOCTOR = 1,
        FORM_ADD_PATIENT = 2,
        FORM_SELECT = 3,
    };
    enum SELECT_BUTTON : int
    {
        SEL_DELETE_SURGERY = 0,
        SEL_ATTACH_DOCTOR = 1,
        SEL_DETACH_DOCTOR = 2,
        SEL_DELETE_DOCTOR = 3,
        SEL_ATTACH_PATIENT = 4,
        SEL_DETACH_PATIENT = 5,
        SEL_DELETE_PATIENT = 6,
    };

private:
    RIR::THIRD_PARTY::DB::dbInterface* db() const;
    std::wstring text(unsigned id) const;
    // A box owned by this window titled with the application caption; answers the button pressed.
    int message(const std::wstring& text, unsigned int type) const;
    static void setCheckedSilently(RIR::GUI::widget* w, bool on);
    bool guarded() const;
    void setGuard(bool on);
    bool formsBuilt() const { return panelFormAdd != nullptr; }

    // gwDBForms.cpp
    bool loadDescriptor(const char* name);
    void layOutFrame();
    // The bars' buttons at their places from the right edge, for their current widths.
    void placeBarButtons();
    // The read-only notices made at the left of the bars; false when the GUI cannot make them.
    bool makeReadOnlyNotices();
    void captionReadOnlyNotices();
    bool findWidgets(int descriptor);
    void findRecordWidgets(recordWidgets& r, const std::string& prefix, const std::string& firstName, bool withId,
                           KIND kind);
    void applyFieldRules(recordWidgets& r, bool view);
    void applyTabOrder(recordWidgets& r, KIND kind);
    void captionRecordLabels(const std::string& prefix, const std::string& firstName, KIND kind);
    void bindHandlers();
    void bindViewHandlers(const recordWidgets& r, KIND kind);

    // gwDBLists.cpp
    void clearList(LIST l);
    void fillList(LIST l, int page, const std::wstring& idToSelect);
    bool pageSwitch(LIST l);
    int lastPage(int total) const;
    int countOf(LIST l);
    bool listOf(LIST l, const RIR::THIRD_PARTY::DB::dbDelegate& perRow);
    std::wstring parentIdOf(LIST l) const;
    int selectedIndex(LIST l) const;
    std::wstring selectedId(LIST l) const;
    std::wstring selectedCaption(LIST l) const;
    bool isNavigationItem(LIST l, const RIR::GUI::widget* w) const;
    RIR::GUI::item* makeNavigationItem(LIST l, unsigned captionId, int icon, int target);
    void resetView(KIND kind, bool notify);
    void fillView(KIND kind, const std::wstring& caption);
    // The fields present in the view or form; the sex as stored ("F" for a selected index other than 0).
    static void readFields(const recordWidgets& v, RIR::THIRD_PARTY::DB::dbRecord& r);
    void writeBack(KIND kind);
    void restoreDate(const recordWidgets& r, const std::wstring& stored);
    void showCasesOf(const std::wstring& patientId);
    int findPosition(LIST l, const std::wstring& id);

    // gwDBRecords.cpp
    int activeForm() const;
    bool formToRecord(int form, RIR::THIRD_PARTY::DB::dbRecord& r);
    void emptyForm(int form, bool withId);
    void proposeIds();
    bool attach(LIST target, LIST all, const std::wstring& parentId);
    bool confirm(const std::wstring& question) const;

    boundHandlers handlers;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> searchDelegate;

    void computeEngineVisibleDelegate(void* computed) override;
};
