#include "tests/common/case/databaseWindowFixture.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"

#include <gtest/gtest.h>

using roveze_test::databaseWindow;

TEST(gwDBForms, textFieldsCarryTheirLimitsInEveryViewAndForm)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    struct rule
    {
        RIR::GUI::textedit* gwDB::recordWidgets::*field;
        unsigned maxLength;
        bool digits;
    };
    const rule rules[] = {{&gwDB::recordWidgets::name, 64, false},       {&gwDB::recordWidgets::secondName, 64, false},
                          {&gwDB::recordWidgets::chartNumber, 64, false}, {&gwDB::recordWidgets::address, 128, false},
                          {&gwDB::recordWidgets::city, 64, false},       {&gwDB::recordWidgets::zip, 16, false},
                          {&gwDB::recordWidgets::tel, 32, true},         {&gwDB::recordWidgets::fax, 32, true},
                          {&gwDB::recordWidgets::mail, 128, false},      {&gwDB::recordWidgets::note, 1024, false},
                          {&gwDB::recordWidgets::day, 2, true},          {&gwDB::recordWidgets::month, 2, true},
                          {&gwDB::recordWidgets::year, 4, true}};
    int checked = 0;
    for (gwDB::recordWidgets* set : {f.window->views, f.window->forms})
        for (int k = 0; k < 3; ++k)
            for (const rule& r : rules)
                if (RIR::GUI::textedit* field = set[k].*r.field)
                {
                    EXPECT_EQ(field->maxLength.cV(), r.maxLength) << field->getId();
                    EXPECT_EQ(field->acceptOnlyNumber.cV(), r.digits) << field->getId();
                    ++checked;
                }
    EXPECT_EQ(checked, 2 * (8 + 12 + 13)) << "every field of the three kinds was found";
    for (const gwDB::recordWidgets& form : f.window->forms)
    {
        EXPECT_EQ(form.id->maxLength.cV(), 16u);
        EXPECT_FALSE(form.id->editable.cV()) << "ids are proposed, never typed";
        EXPECT_EQ(form.id->getTabNextWidget(), nullptr);
        EXPECT_EQ(form.country->getWidgetsCount(), gwDB::COUNTRY_COUNT);
    }
}

TEST(gwDBForms, tabMovesAlongEachAddFormAndStopsAtTheNote)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    using R = gwDB::recordWidgets;
    using member = RIR::GUI::textedit* R::*;
    const std::vector<member> tail = {&R::address, &R::city, &R::zip, &R::tel, &R::fax, &R::mail, &R::note};
    std::vector<member> chains[3];
    chains[0] = {&R::name};
    chains[1] = {&R::day, &R::month, &R::year, &R::name, &R::secondName};
    chains[2] = {&R::chartNumber, &R::day, &R::month, &R::year, &R::name, &R::secondName};
    for (int k = 0; k < 3; ++k)
    {
        chains[k].insert(chains[k].end(), tail.begin(), tail.end());
        const R& form = f.window->forms[k];
        for (std::size_t i = 0; i < chains[k].size(); ++i)
        {
            RIR::GUI::widget* next = i + 1 < chains[k].size() ? form.*chains[k][i + 1] : nullptr;
            EXPECT_EQ((form.*chains[k][i])->getTabNextWidget(), next) << (form.*chains[k][i])->getId();
        }
        EXPECT_EQ(f.window->views[k].name->getTabNextWidget(), nullptr) << "the views have no chains";
    }
}

TEST(gwDBForms, theCountryListHoldsTwoHundredAndThreeEntriesSomeWithFlags)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    RIR::GUI::combobox* list = f.window->views[2].country;
    ASSERT_EQ(list->getWidgetsCount(), 203);
    EXPECT_EQ(list->getWidgetCaption(0), L"-");
    EXPECT_EQ(list->getWidgetCaption(202), L"Zimbabwe");
    int flags = 0;
    for (int i = 0; i < 203; ++i)
        flags += list->getItemIcon(i).rfind("RES_LANG_", 0) == 0;
    EXPECT_EQ(flags, 28);
    for (const wchar_t* blank : {L"Belize ", L"Benin ", L"Bhutan ", L"Bolivia ", L"Denmark ", L"Djibouti ", L"Dominica "})
        EXPECT_GE(list->getWidgetIndex(std::wstring(blank)), 0) << blank;
    EXPECT_EQ(list->getItemIcon(list->getWidgetIndex(L"North Korea")), "RES_LANG_NORTHKOREA");
    EXPECT_NE(list->getItemIcon(list->getWidgetIndex(L"Korea, North")), "RES_LANG_NORTHKOREA");
    EXPECT_EQ(list->getItemIcon(list->getWidgetIndex(L"South Korea")), "RES_LANG_SOUTHKOREA");
    EXPECT_GE(list->getWidgetIndex(L"Korea, South"), 0);

    // Index 0 stores "-".
    f.insert('S', L"S-001");
    f.enter();
    f.window->views[0].country->setItemSelect(0, true);
    f.db().loadSurgery(L"S-001");
    EXPECT_EQ(f.db().record.country, L"-");
}

TEST(gwDBForms, aLanguageChangeRecaptionsLabelsButtonsAndItems)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    RIR::GUI::guiController& gui = f.h.gui();
    EXPECT_EQ(gui.getWidget("gDBpLabelID")->getCaption(), L"T201 ID");
    EXPECT_EQ(gui.getWidget("gDBViewDItemFemale")->getCaption(), L"T231");
    for (std::wstring& t : f.app.translations[0])
        t = L"X" + t;
    f.window->setGuiLanguage();
    const std::pair<const char*, const wchar_t*> expected[] = {
        {"gDBNext", L"XT1"},           {"gDBCancel", L"XT2"},           {"gDBsLabelID", L"XT199 ID"},
        {"gDBdLabelID", L"XT200 ID"},  {"gDBpLabelID", L"XT201 ID"},    {"gDBAddPatient", L"XT211"},
        {"gDBSelect", L"XT212"},       {"gDBViewSLabelAddress", L"XT213"}, {"gDBpLabelCity", L"XT214"},
        {"gDBdLabelCountry", L"XT215"}, {"gDBViewPLabelFirstName", L"XT216"}, {"gDBdLabelSecondName", L"XT217"},
        {"gDBsLabelZip", L"XT218"},    {"gDBselectDLabelAll", L"XT221"}, {"gDBInsert", L"XT223"},
        {"gDBClear", L"XT224"},        {"gDBselectPDelAll", L"XT225"},   {"gDBViewPLabelSex", L"XT229"},
        {"gDBpItemMale", L"XT230"},    {"gDBViewDItemFemale", L"XT231"}, {"gDBdLabelDay", L"XT232"},
        {"gDBViewPLabelYear", L"XT234"}, {"gDBpLabelDateBirth", L"XT235"}, {"gDBpLabelChartNumber", L"XT236"},
        {"gDBViewSLabelTel", L"XT466"}, {"gDBpLabelNote", L"XT469"},     {"gDBLabelSearch", L"XT470"}};
    for (const auto& e : expected)
        EXPECT_EQ(gui.getWidget(e.first)->getCaption(), e.second) << e.first;
    EXPECT_EQ(f.window->tbSelectData->getCaption(), L"XT219");
    EXPECT_EQ(f.window->tbManagementData->getCaption(), L"XT220");
}
