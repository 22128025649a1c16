#include "tests/common/case/databaseWindowFixture.h"

#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"

#include <gtest/gtest.h>

using roveze_test::databaseWindow;

namespace
{

// Ids S-001 .. S-<to>, in the given list order.
std::vector<std::wstring> ids(const wchar_t* prefix, int from, int to)
{
    std::vector<std::wstring> out;
    for (int n = from; n <= to; ++n)
        out.push_back(databaseWindow::numbered(prefix, n));
    return out;
}

std::vector<std::wstring> join(std::vector<std::vector<std::wstring>> parts)
{
    std::vector<std::wstring> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(gwDBLists, buildsItsFormsFromTheNineDescriptorsAndOpensOnTheSelectForm)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    ASSERT_NE(f.window->panelFormAdd, nullptr) << "forms built";
    EXPECT_EQ(f.boxes().size(), 0u);
    f.enter();
    EXPECT_TRUE(f.window->formButtons[gwDB::FORM_SELECT]->checked.cV());
    EXPECT_TRUE(f.window->selectMainPanel->visible.cV());
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(f.window->forms[k].root->visible.cV()) << k;
    EXPECT_EQ(f.window->views[0].root->getCaption(), L"T199");
    EXPECT_EQ(f.window->views[0].country->getWidgetsCount(), gwDB::COUNTRY_COUNT);
}

// Counts and pages of a list: the order of entries and navigation items and where each item leads.
TEST(gwDBLists, pagesFiftyEntriesWithFirstPreviousNextAndLastItems)
{
    struct row
    {
        int count;
        // Navigation items selected from page 0 to reach the page under test.
        std::vector<std::wstring> route;
        std::vector<std::wstring> expected;
    };
    const row rows[] = {
        {50, {}, ids(L"S-", 1, 50)},
        {51, {}, join({ids(L"S-", 1, 50), {L"T535>1"}})},
        {51, {L"T535>1"}, {L"T534>0", L"S-051"}},
        {100, {}, join({ids(L"S-", 1, 50), {L"T535>1"}})},
        {100, {L"T535>1"}, join({{L"T534>0"}, ids(L"S-", 51, 100)})},
        {120, {}, join({ids(L"S-", 1, 50), {L"T1>1", L"T535>2"}})},
        {120, {L"T1>1"}, join({{L"T534>0"}, ids(L"S-", 51, 100), {L"T535>2"}})},
        {120, {L"T1>1", L"T535>2"}, join({{L"T534>0", L"T0>1"}, ids(L"S-", 101, 120)})},
    };
    for (const row& r : rows)
    {
        databaseWindow f;
        ASSERT_TRUE(f.added);
        for (int n = 1; n <= r.count; ++n)
            f.insert('S', databaseWindow::numbered(L"S-", n));
        f.enter();
        for (const std::wstring& step : r.route)
        {
            const std::vector<std::wstring> now = f.describe(gwDB::LIST_SURGERY);
            const auto at = std::find(now.begin(), now.end(), step);
            ASSERT_NE(at, now.end()) << r.count;
            f.select(gwDB::LIST_SURGERY, int(at - now.begin()));
        }
        EXPECT_EQ(f.describe(gwDB::LIST_SURGERY), r.expected) << r.count << " records, " << r.route.size();
        const std::wstring firstEntry = r.expected[r.expected[0][0] == L'T' ? (r.expected[1][0] == L'T' ? 2 : 1) : 0];
        EXPECT_EQ(f.selected(gwDB::LIST_SURGERY), firstEntry) << "the page's first entry is selected";
    }
}

TEST(gwDBLists, aNavigationItemRefillsOnlyItsOwnList)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.insert('S', L"S-001");
    f.insert('S', L"S-002");
    for (int n = 1; n <= 60; ++n)
    {
        f.insert('D', databaseWindow::numbered(L"D-", n));
        f.db().connectDoctor(L"S-001", databaseWindow::numbered(L"D-", n));
    }
    f.enter();
    const std::vector<std::wstring> surgeries = f.describe(gwDB::LIST_SURGERY);
    const std::vector<std::wstring> allDoctors = f.describe(gwDB::LIST_DOCTOR_ALL);
    ASSERT_EQ(f.describe(gwDB::LIST_DOCTOR).back(), L"T535>1");
    f.select(gwDB::LIST_DOCTOR, f.list(gwDB::LIST_DOCTOR)->getWidgetsCount() - 1);
    EXPECT_EQ(f.describe(gwDB::LIST_DOCTOR), join({{L"T534>0"}, ids(L"D-", 51, 60)}));
    EXPECT_EQ(f.selected(gwDB::LIST_DOCTOR), L"D-051");
    EXPECT_EQ(f.describe(gwDB::LIST_SURGERY), surgeries);
    EXPECT_EQ(f.describe(gwDB::LIST_DOCTOR_ALL), allDoctors);
    EXPECT_EQ(f.selected(gwDB::LIST_SURGERY), L"S-001");
    EXPECT_EQ(f.window->views[1].root->getCaption(), L"T200 - D-051 NameD-051 ");
}

TEST(gwDBLists, aSearchedPatientLandsOnItsPageWithViewsOnIt)
{
    for (int position : {50, 51})
    {
        databaseWindow f;
        ASSERT_TRUE(f.added);
        f.insert('S', L"S-001");
        f.insert('S', L"S-002");
        f.insert('D', L"D-001");
        f.insert('D', L"D-002");
        f.db().connectDoctor(L"S-002", L"D-002");
        for (int n = 1; n <= 60; ++n)
        {
            const std::wstring id = databaseWindow::numbered(L"P-", n);
            f.insert('P', id, n == position ? L"Wanted" : L"Other", L"Second");
            f.db().connectPatient(L"D-002", id);
        }
        f.enter();
        ASSERT_EQ(f.selected(gwDB::LIST_SURGERY), L"S-001");
        f.window->searchEdit->setCaption(L"ante", true);
        ASSERT_EQ(f.window->searchTree->getItemCount(), 1);
        RIR::GUI::item* found = f.window->searchTree->getItemAtIndex(0);
        EXPECT_EQ(found->getCaption(), L"Wanted Second");
        f.window->searchTree->setItemSelect(found);
        EXPECT_EQ(f.selected(gwDB::LIST_SURGERY), L"S-002") << position;
        EXPECT_EQ(f.selected(gwDB::LIST_DOCTOR), L"D-002") << position;
        EXPECT_EQ(f.selected(gwDB::LIST_PATIENT), databaseWindow::numbered(L"P-", position)) << position;
        EXPECT_EQ(static_cast<int>(f.list(gwDB::LIST_PATIENT)->userDouble), position == 50 ? 0 : 1);
        EXPECT_EQ(f.window->views[2].name->getCaption(), L"Wanted");
        EXPECT_EQ(f.window->views[1].root->getCaption(), L"T200 - D-002 NameD-002 ");
    }
}

TEST(gwDBLists, theFormButtonsActAsAGroup)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.insert('S', L"S-001");
    f.enter();
    RIR::GUI::button* const* b = f.window->formButtons;
    // The pressed button clicked again stays pressed and rebuilds its form.
    b[gwDB::FORM_SELECT]->checked.setValue(false);
    EXPECT_TRUE(b[gwDB::FORM_SELECT]->checked.cV());
    EXPECT_EQ(f.selected(gwDB::LIST_SURGERY), L"S-001");
    b[gwDB::FORM_ADD_DOCTOR]->checked.setValue(true);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(b[k]->checked.cV(), k == gwDB::FORM_ADD_DOCTOR) << k;
    EXPECT_FALSE(f.window->forms[0].root->visible.cV());
    EXPECT_TRUE(f.window->forms[1].root->visible.cV());
    EXPECT_FALSE(f.window->forms[2].root->visible.cV());
    EXPECT_FALSE(f.window->selectMainPanel->visible.cV());
    EXPECT_TRUE(f.window->panelButton->visible.cV());
    EXPECT_EQ(f.window->forms[0].id->getCaption(), L"S-002");
    EXPECT_EQ(f.window->forms[1].id->getCaption(), L"D-001");
    EXPECT_EQ(f.window->forms[2].id->getCaption(), L"P-001");
    EXPECT_EQ(f.list(gwDB::LIST_SURGERY)->getWidgetsCount(), 0) << "the lists are emptied";
    // A country chosen in one add form is the default of all three at the next switch.
    f.window->forms[2].country->setItemSelect(L"Italy", true);
    b[gwDB::FORM_ADD_SURGERY]->checked.setValue(true);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f.window->forms[k].country->getItemCaptionSelect(), L"Italy") << k;
}

TEST(gwDBLists, theSelectButtonsFollowTheListSelections)
{
    struct row
    {
        const char* what;
        bool surgery, doctorLinked, doctorLoose, patientLinked, patientLoose;
        bool expected[7];
    };
    // delete surgery, attach doctor, detach doctor, delete doctor, attach patient, detach patient, delete
    // patient
    const row rows[] = {
        {"empty", false, false, false, false, false, {false, false, false, false, false, false, false}},
        {"surgery", true, false, false, false, false, {true, false, false, false, false, false, false}},
        {"loose doctor", true, false, true, false, false, {true, true, false, true, false, false, false}},
        {"loose patient", true, true, false, false, true, {true, true, true, true, true, false, true}},
        {"whole chain", true, true, false, true, false, {true, true, true, true, true, true, true}},
    };
    for (const row& r : rows)
    {
        databaseWindow f;
        ASSERT_TRUE(f.added);
        if (r.surgery)
            f.insert('S', L"S-001");
        if (r.doctorLinked || r.doctorLoose)
            f.insert('D', L"D-001");
        if (r.doctorLinked)
            f.db().connectDoctor(L"S-001", L"D-001");
        if (r.patientLinked || r.patientLoose)
            f.insert('P', L"P-001");
        if (r.patientLinked)
            f.db().connectPatient(L"D-001", L"P-001");
        f.enter();
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(f.window->selectButtons[k]->enabled.cV(), r.expected[k]) << r.what << " button " << k;
    }
}

TEST(gwDBLists, viewEditsAreWrittenBackWithTheStoredSexAndAValidBirthDate)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    f.insert('S', L"S-001");
    RIR::THIRD_PARTY::DB::dbRecord doctor;
    doctor.id = L"D-001";
    doctor.name = L"Ann";
    doctor.sex = L"f";
    doctor.birthDate = L"1970-03-05";
    f.db().insertDoctor(doctor);
    f.db().connectDoctor(L"S-001", L"D-001");
    f.enter();
    gwDB::recordWidgets& v = f.window->views[1];
    EXPECT_EQ(v.sex->getItemSelect(), 1) << "stored f shows the second entry";
    EXPECT_EQ(v.day->getCaption(), L"5");
    EXPECT_EQ(v.month->getCaption(), L"3");
    EXPECT_EQ(v.year->getCaption(), L"1970");
    f.db().loadDoctor(L"D-001");
    EXPECT_EQ(f.db().record.sex, L"f") << "filling the view stored nothing";

    v.name->setCaption(L"Anna", true);
    f.db().loadDoctor(L"D-001");
    EXPECT_EQ(f.db().record.name, L"Anna");
    EXPECT_EQ(f.db().record.sex, L"F");
    EXPECT_EQ(f.db().record.birthDate, L"1970-03-05");
    EXPECT_EQ(f.list(gwDB::LIST_DOCTOR)->getItemCaptionSelect(), L"D-001 Anna ");
    EXPECT_EQ(v.root->getCaption(), L"T200 - D-001 Anna ");

    // A birth date int2Date rejects: error box, the stored date back in the fields, nothing stored.
    f.boxes();
    v.day->setCaption(L"1", false);
    v.month->setCaption(L"1", false);
    v.year->setCaption(L"1899", true);
    const std::vector<RIR::PLATFORM::messageBoxRecord> shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T237");
    EXPECT_EQ(shown[0].caption, "Roveze test");
    EXPECT_EQ(shown[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR));
    EXPECT_EQ(v.day->getCaption(), L"5");
    EXPECT_EQ(v.year->getCaption(), L"1970");
    f.db().loadDoctor(L"D-001");
    EXPECT_EQ(f.db().record.birthDate, L"1970-03-05");
}
