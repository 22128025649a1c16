#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::dbDelegate;
using RIR::THIRD_PARTY::DB::sqliteDatabase;

namespace
{

// Each text is a patient of its own with every field (id included) holding it; the look-alikes are
// what a wildcard or an escape taken as such would match too.
const std::vector<std::wstring> texts = {
    L"O'Brien", L"OBrien", L"100%", L"1000", L"a_b", L"axb", L"a*b", L"a\\b", L"ab", L"'); DROP TABLE patients;--",
};

struct search
{
    std::wstring text;
    std::string expected;
};

const search searches[] = {
    {L"O'Brien", "O'Brien"},
    {L"o'BRIEN", "O'Brien"}, // ASCII letters match without regard to case
    {L"%", "100%"},
    {L"_", "a_b"},
    {L"*", "a*b"},
    {L"a*b", "a*b"},
    {L"\\", "a\\b"},
    {L"'); DROP TABLE patients;--", "'); DROP TABLE patients;--"},
    {L"b", "'); DROP TABLE patients;--,O'Brien,OBrien,a*b,a\\b,a_b,ab,axb"}, // "TABLE" too
};

} // namespace

TEST(patientDatabase, hostileTextIsStoredAndMatchedLiterally)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
        for (const std::wstring& text : texts)
            ASSERT_TRUE(db.insertPatient(filledWith(text))) << narrow(text) << ": " << db.lastError();
        for (const std::wstring& text : texts)
        {
            ASSERT_TRUE(db.loadPatient(text));
            EXPECT_TRUE(db.record.id == text && db.record.name == text && db.record.address == text &&
                        db.record.mail == text && db.record.chartNumber == text)
                << narrow(text);
            db.record = filledWith(text + L"'--");
            EXPECT_TRUE(db.updatePatient(text));
            ASSERT_TRUE(db.loadPatient(text));
            EXPECT_EQ(db.record.id, text);
            EXPECT_EQ(db.record.note, text + L"'--");
            db.record = filledWith(text);
            EXPECT_TRUE(db.updatePatient(text));
        }
        for (const search& s : searches)
            EXPECT_EQ(idsOf(db, [&](dbInterface& d, dbDelegate p) { return d.searchPatients(L"*" + s.text + L"*", p); }),
                      s.expected)
                << narrow(s.text);
    }
    // An ordinary database for the sqlite3 tool, its tables intact.
    EXPECT_EQ(sqliteTool(file, "PRAGMA integrity_check;\n"
                               "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name;\n"
                               "SELECT count(*) FROM patients WHERE name = '''); DROP TABLE patients;--';\n"
                               "SELECT count(*) FROM patients WHERE note = 'O''Brien' AND sex = 'O''Brien';\n"
                               "SELECT count(*) FROM patients;\n"),
              "ok\ncases\ndoctor_patients\ndoctors\npatients\nsurgeries\nsurgery_doctors\n1\n1\n10\n");
}
