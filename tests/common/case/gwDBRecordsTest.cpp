#include "tests/common/case/databaseWindowFixture.h"

#include "common/frame/programFolder.h"
#include "platform/fileSystem.h"
#include "platform/winTypes.h"

#include <gtest/gtest.h>

using roveze_test::databaseWindow;
using namespace RIR::PLATFORM;

namespace
{

const unsigned QUESTION = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

void chooseForm(databaseWindow& f, int button)
{
    f.window->formButtons[button]->checked.setValue(true);
}

// Types text into a field as a person does: a click, the characters, Enter.
void typeInto(databaseWindow& f, RIR::GUI::textedit* field, const std::wstring& text)
{
    using namespace RIR::SYSTEM::INPUT;
    inputContext& input = *f.h.win.getInputContext();
    auto send = [&](inputEvent* e) {
        input.events.emplace_back(e->type, RIR::SYSTEM::sharedPointer<inputEvent>(e));
        f.h.gui().update();
    };
    send(new inputEvent(EVENT_MOUSE_LEFT_DOWN, field, nullptr, 1, 1, 0, 0, 0));
    for (wchar_t c : text)
        send(new inputEvent(EVENT_KEY_CHAR, field, nullptr, 0, int(c)));
    const int enter = 13;
    input.keys[enter] = true;
    send(new inputEvent(EVENT_KEY_DOWN, field, nullptr, enter, 0));
    input.keys[enter] = false;
    send(new inputEvent(EVENT_KEY_UP, field, nullptr, enter, 0));
}

} // namespace

// Names with apostrophes, hyphens and letters beyond ASCII, typed into the doctor and patient forms,
// are stored as typed.
TEST(gwDBRecords, namesArePeoplesNamesAsTyped)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.enter();
    const std::wstring names[] = {L"O'Brien", L"\u00c6r\u00f8", L"\u0141ukasz", L"Smith-Jones", L"100% Jo"};
    struct form
    {
        int button;
        gwDB::KIND kind;
        bool (RIR::THIRD_PARTY::DB::dbInterface::*load)(const std::wstring&);
    };
    const form forms[] = {{gwDB::FORM_ADD_DOCTOR, gwDB::KIND_DOCTOR, &RIR::THIRD_PARTY::DB::dbInterface::loadDoctor},
                          {gwDB::FORM_ADD_PATIENT, gwDB::KIND_PATIENT, &RIR::THIRD_PARTY::DB::dbInterface::loadPatient}};
    for (const form& kind : forms)
        for (const std::wstring& name : names)
        {
            chooseForm(f, kind.button);
            gwDB::recordWidgets& w = f.window->forms[kind.kind];
            const std::wstring id = w.id->getCaption();
            typeInto(f, w.name, name);
            typeInto(f, w.secondName, name);
            EXPECT_EQ(w.name->getCaption(), name);
            f.click(&gwDB::onInsert);
            EXPECT_TRUE(f.boxes().empty());
            ASSERT_TRUE((f.db().*kind.load)(id));
            EXPECT_EQ(f.db().record.name, name);
            EXPECT_EQ(f.db().record.secondName, name);
        }
}

TEST(gwDBRecords, insertStoresTheFormProposesTheNextIdAndRefusesAYearOnlyDate)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.enter();
    chooseForm(f, gwDB::FORM_ADD_DOCTOR);
    gwDB::recordWidgets& d = f.window->forms[gwDB::KIND_DOCTOR];
    EXPECT_EQ(d.id->getCaption(), L"D-001");
    d.name->setCaption(L"Ann", false);
    d.year->setCaption(L"1970", false);
    f.click(&gwDB::onInsert);
    std::vector<messageBoxRecord> shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T237");
    EXPECT_EQ(shown[0].type, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(f.db().getDoctorCount(L"", true), 0);
    EXPECT_EQ(d.name->getCaption(), L"Ann") << "the form keeps its text";

    d.day->setCaption(L"5", false);
    d.month->setCaption(L"3", false);
    d.sex->setItemSelect(1, true);
    d.country->setItemSelect(L"Italy", true);
    f.click(&gwDB::onInsert);
    EXPECT_TRUE(f.boxes().empty());
    ASSERT_TRUE(f.db().loadDoctor(L"D-001"));
    EXPECT_EQ(f.db().record.name, L"Ann");
    EXPECT_EQ(f.db().record.birthDate, L"1970-03-05");
    EXPECT_EQ(f.db().record.sex, L"F");
    EXPECT_EQ(f.db().record.country, L"Italy");
    EXPECT_EQ(d.id->getCaption(), L"D-002");
    EXPECT_EQ(d.name->getCaption(), L"");
    EXPECT_EQ(d.year->getCaption(), L"");
    EXPECT_EQ(d.sex->getItemSelect(), 0);
    EXPECT_EQ(d.country->getItemCaptionSelect(), L"Italy") << "the country stays";

    // An id another program took meanwhile is refused and the form keeps its content.
    f.insert('D', L"D-002");
    d.name->setCaption(L"Bob", false);
    f.click(&gwDB::onInsert);
    shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T197");
    EXPECT_EQ(d.name->getCaption(), L"Bob");
    f.click(&gwDB::onClear);
    EXPECT_EQ(d.name->getCaption(), L"");
    EXPECT_EQ(d.id->getCaption(), L"D-002") << "clear keeps the proposal";
}

TEST(gwDBRecords, attachRefusesADuplicateOnThePageAndLinksOtherwise)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.insert('S', L"S-001");
    f.insert('D', L"D-001");
    f.insert('D', L"D-002");
    f.db().connectDoctor(L"S-001", L"D-001");
    f.enter();
    ASSERT_EQ(f.selected(gwDB::LIST_DOCTOR_ALL), L"D-001");
    f.click(&gwDB::onAddDoctor);
    std::vector<messageBoxRecord> shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T198");
    EXPECT_EQ(shown[0].type, unsigned(MB_OK | MB_ICONINFORMATION));

    f.select(gwDB::LIST_DOCTOR_ALL, 1);
    f.click(&gwDB::onAddDoctor);
    EXPECT_TRUE(f.boxes().empty());
    EXPECT_EQ(f.db().getDoctorCount(L"S-001", false), 2);
    EXPECT_EQ(f.selected(gwDB::LIST_DOCTOR), L"D-002") << "the attached doctor is selected";
    EXPECT_TRUE(f.window->formButtons[gwDB::FORM_SELECT]->checked.cV());
}

TEST(gwDBRecords, detachAndDeleteAskFirstAndNoChangesNothing)
{
    struct row
    {
        const char* what;
        void (gwDB::*handler)(const RIR::SYSTEM::INPUT::inputEvent*);
        std::string question;
        int surgeries, linkedDoctors, doctors, linkedPatients, patients;
    };
    const row rows[] = {
        {"detach doctor", &gwDB::onDisconnectDoctor, "T206D-001 NameD-001 T207S-001 NameS-001 ?", 1, 0, 1, 1, 1},
        {"detach patient", &gwDB::onDisconnectPatient, "T206P-001 NameP-001 T207D-001 NameD-001 ?", 1, 1, 1, 0, 1},
        {"delete surgery", &gwDB::onDeleteSurgery, "T206S-001 NameS-001 ?", 0, 0, 1, 1, 1},
        {"delete doctor", &gwDB::onDeleteDoctor, "T206D-001 NameD-001 ?", 1, 0, 0, 0, 1},
        {"delete patient", &gwDB::onDeletePatient, "T206P-001 NameP-001 ?", 1, 1, 1, 0, 0},
    };
    for (const row& r : rows)
        for (int answer : {IDNO, IDYES})
        {
            databaseWindow f;
            ASSERT_TRUE(f.added);
            f.insert('S', L"S-001");
            f.insert('D', L"D-001");
            f.insert('P', L"P-001");
            f.db().connectDoctor(L"S-001", L"D-001");
            f.db().connectPatient(L"D-001", L"P-001");
            f.enter();
            ASSERT_EQ(f.selected(gwDB::LIST_PATIENT), L"P-001");
            queueMessageBoxAnswers({answer});
            f.click(r.handler);
            const std::vector<messageBoxRecord> shown = f.boxes();
            ASSERT_EQ(shown.size(), 1u) << r.what;
            EXPECT_EQ(shown[0].text, r.question) << r.what;
            EXPECT_EQ(shown[0].type, QUESTION) << r.what;
            const bool yes = answer == IDYES;
            EXPECT_EQ(f.db().getSurgeryCount(), yes ? r.surgeries : 1) << r.what;
            EXPECT_EQ(f.db().getDoctorCount(L"S-001", false), yes ? r.linkedDoctors : 1) << r.what;
            EXPECT_EQ(f.db().getDoctorCount(L"", true), yes ? r.doctors : 1) << r.what;
            EXPECT_EQ(f.db().getPatientCount(L"D-001", false), yes ? r.linkedPatients : 1) << r.what;
            EXPECT_EQ(f.db().getPatientCount(L"", true), yes ? r.patients : 1) << r.what;
            EXPECT_EQ(f.list(gwDB::LIST_PATIENT)->getWidgetsCount(), yes ? 0 : 1) << r.what << ": lists rebuilt";
        }
}

TEST(gwDBRecords, nextHandsTheChosenRecordsToTheCaseAndChangesState)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.insert('S', L"S-001");
    f.insert('D', L"D-001", L"Ann", L"Lee");
    RIR::THIRD_PARTY::DB::dbRecord p;
    p.id = L"P-001";
    p.name = L"Tom";
    p.secondName = L"Ray";
    p.address = L"Road 1";
    p.city = L"Town";
    p.country = L"Italy";
    p.birthDate = L"2001-12-31";
    p.chartNumber = L"C7";
    p.sex = L"F";
    f.db().insertPatient(p);
    f.db().connectDoctor(L"S-001", L"D-001");
    f.db().connectPatient(L"D-001", L"P-001");

    f.click(&gwDB::onNext);
    EXPECT_TRUE(f.sheets.newSheets.empty()) << "only in the database state";
    f.enter();
    f.click(&gwDB::onNext);
    ASSERT_EQ(f.sheets.newSheets.size(), 1u);
    const dbSheetTexts expected = {L"S-001",      L"S-001 NameS-001 ", L"D-001", L"D-001 Ann Lee", L"Ann",
                                   L"Lee",        L"P-001",            L"P-001 Tom Ray", L"Tom", L"Ray",
                                   L"Road 1",     L"Town",             L"Italy", L"2001-12-31", L"C7", L"T231"};
    EXPECT_EQ(f.sheets.newSheets[0], expected);
    EXPECT_EQ(f.app.states.changes, (std::vector<unsigned long>{1098}));

    // Without a patient: sixteen empty texts.
    f.db().disconnectPatient(L"P-001", L"D-001");
    f.enter();
    ASSERT_EQ(f.list(gwDB::LIST_PATIENT)->getWidgetsCount(), 0);
    f.click(&gwDB::onNext);
    ASSERT_EQ(f.sheets.newSheets.size(), 2u);
    EXPECT_EQ(f.sheets.newSheets[1], dbSheetTexts());

    // Open mode without a selected case.
    f.window->setDbGuiMode(gwDB::DB_GUI_MODE_OPEN);
    f.enter();
    f.boxes();
    f.click(&gwDB::onNext);
    const std::vector<messageBoxRecord> shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T226");
    EXPECT_EQ(shown[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(f.sheets.openSheets.empty());
}

TEST(gwDBRecords, theDateConversionsKeepTheirEdgeCases)
{
    struct toText
    {
        int day, month, year;
        bool ok;
        const wchar_t* text;
    };
    const int next = localTimeNow().year + 1;
    for (const toText& r : {toText{30, 2, 2013, false, L""}, toText{31, 4, 2001, false, L""},
                            toText{29, 2, 2001, false, L""}, toText{29, 2, 1900, false, L""},
                            toText{29, 2, 2000, true, L"2000-02-29"}, toText{29, 2, 2012, true, L"2012-02-29"},
                            toText{28, 2, 2013, true, L"2013-02-28"}, toText{30, 4, 2001, true, L"2001-04-30"},
                            toText{5, 7, 1900, true, L"1900-07-05"},
                            toText{1, 1, 1899, false, L""}, toText{1, 1, next, false, L""},
                            toText{0, 1, 2000, false, L""}, toText{32, 1, 2000, false, L""},
                            toText{1, 13, 2000, false, L""}, toText{31, 12, 2001, true, L"2001-12-31"}})
    {
        std::wstring out = L"old";
        EXPECT_EQ(gwDB::int2Date(r.day, r.month, r.year, out), r.ok) << r.day << "/" << r.month << "/" << r.year;
        EXPECT_EQ(out, r.text);
    }
    struct toInts
    {
        const wchar_t* text;
        bool ok;
        int day, month, year;
    };
    for (const toInts& r : {toInts{L"2013/07/05", true, 5, 7, 2013}, toInts{L"2013-7a-05", false, 0, 0, 2013},
                            toInts{L"2013-07-5", false, 0, 0, 0}, toInts{L"2013-07-051", false, 0, 0, 0},
                            toInts{L"31/12/2001", false, 0, 0, 0}, toInts{L" 201-+7- 5", true, 5, 7, 201},
                            toInts{L"2001-12-31", true, 31, 12, 2001}})
    {
        int day = -1, month = -1, year = -1;
        EXPECT_EQ(gwDB::date2Int(r.text, day, month, year), r.ok);
        EXPECT_EQ(year, r.year);
        EXPECT_EQ(month, r.month);
        if (r.ok)
        {
            EXPECT_EQ(day, r.day);
        }
    }
}

TEST(gwDBRecords, aMissingPluginOrADamagedDatabaseIsReportedAndLeavesNoForms)
{
    {
        roveze_test::tempFolder empty;
        setProgramFolder(empty.path());
        databaseWindow f;
        setProgramFolder("");
        EXPECT_FALSE(f.added) << "the controller drops a window whose init failed";
        const std::vector<messageBoxRecord> shown = f.boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find(empty.path() + "/db.so"), std::string::npos) << shown[0].text;
        EXPECT_EQ(shown[0].type, unsigned(MB_OK | MB_ICONERROR));
    }
    {
        const std::string damaged = std::string(4096, 'x') + "no database file, only text in its place\n";
        std::string path;
        databaseWindow f([&](const std::string& folder) {
            path = folder + "/db.dat";
            ASSERT_TRUE(roveze_test::writeBytes(path, damaged));
        });
        EXPECT_FALSE(f.added);
        const std::vector<messageBoxRecord> shown = f.boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find(path), std::string::npos) << shown[0].text;
        EXPECT_GT(shown[0].text.size(), shown[0].text.find(path) + path.size() + 4) << "the cause follows";
        EXPECT_EQ(roveze_test::readBytes(path), damaged);
    }
}
