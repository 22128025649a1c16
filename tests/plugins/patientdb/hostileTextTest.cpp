#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"

#include "engine/system/textEncoding.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <initializer_list>
#include <string>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::dbDelegate;
using RIR::THIRD_PARTY::DB::sqliteDatabase;

namespace
{

// Text that reached the program as these bytes and was converted as the program converts them.
std::wstring fromOutside(std::initializer_list<unsigned> bytes)
{
    std::wstring out;
    RIR::GUI::convertUtf8ToUnicode(bytesOf(bytes), out);
    return out;
}

std::wstring repeated(const std::wstring& part, std::size_t times)
{
    std::wstring out;
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// About a megabyte of UTF-8 ("Ω" takes two bytes).
const std::wstring megabyte = repeated(L"Ω-", 350000);

// A patient with the text in every field, under the id (the text itself when none is given). Stored
// values read back as they went in; refused ones leave the error part named. The search is for
// "*search*", its result the ids it finds.
struct hostileValue
{
    const char* what;
    std::wstring id;
    std::wstring text;
    const char* refusal; // null: stored
    std::wstring search;
    std::string found; // the ids, or "refused"
};

const hostileValue values[] = {
    {"a quote", L"", L"O'Brien", nullptr, L"O'Brien", "O'Brien"},
    {"what an unescaped quote would match", L"", L"OBrien", nullptr, L"OBrien", "OBRIEN,OBrien"},
    {"ASCII letters match without regard to case", L"", L"OBRIEN", nullptr, L"obrien", "OBRIEN,OBrien"},
    {"SQL text", L"", L"'); DROP TABLE patients;--", nullptr, L"'); DROP TABLE patients;--", "'); DROP TABLE patients;--"},
    {"a percent sign", L"", L"100%", nullptr, L"%", "100%"},
    {"what a percent wildcard would match", L"", L"1000", nullptr, L"1000", "1000"},
    {"an underscore", L"", L"a_b", nullptr, L"_", "a_b"},
    {"what an underscore wildcard would match", L"", L"axb", nullptr, L"axb", "axb"},
    {"an inner star", L"", L"a*b", nullptr, L"a*b", "a*b"},
    {"a backslash", L"", L"a\\b", nullptr, L"\\", "a\\b"},
    {"a NUL inside", L"", std::wstring(L"ab\0cd", 5), "NUL", std::wstring(L"\0", 1), "refused"},
    {"a NUL alone", L"", std::wstring(1, L'\0'), "NUL", std::wstring(L"b\0c", 3), "refused"},
    {"a megabyte", L"megabyte", megabyte, nullptr, megabyte.substr(1, 1000), "megabyte"},
    {"an emoji", L"", L"\U0001F600", nullptr, L"\U0001F600", "\U0001F600"},
    {"another emoji", L"", L"\U0001F389 party", nullptr, L"\U0001F389", "\U0001F389 party"},
    // SQLite's LIKE took both noncharacters of the plane's end for U+FFFD.
    {"the replacement character", L"", L"a\uFFFD", nullptr, L"\uFFFD", "a\uFFFD"},
    {"a noncharacter", L"", L"b\uFFFE", nullptr, L"\uFFFE", "b\uFFFE"},
    {"the other noncharacter", L"", L"c\uFFFF", nullptr, L"\uFFFF", "c\uFFFF"},
    {"accented letters", L"", L"Élodie Ångström", nullptr, L"Ångström", "Élodie Ångström"},
    {"other letters keep their case", L"", L"élodie ångström", nullptr, L"ÅNGSTRÖM", ""},
    {"bytes cut off", L"", fromOutside({0x4D, 0xC3}), nullptr, fromOutside({0x4D, 0xC3}), "M\u00C3"},
    {"a stray continuation byte", L"", fromOutside({0x80, 0x4E}), nullptr, fromOutside({0x80}), "\u0080N"},
    {"a surrogate half from outside", L"", fromOutside({0x51, 0xED, 0xA0, 0x80}), "U+D800", fromOutside({0xED, 0xA0, 0x80}),
     "refused"},
    {"a lone low surrogate", L"", std::wstring(1, wchar_t(0xDC00)), "U+DC00", std::wstring(1, wchar_t(0xDC00)), "refused"},
    {"a value above U+10FFFF", L"", std::wstring(1, wchar_t(0x110000)), "U+110000", std::wstring(1, wchar_t(0x110000)),
     "refused"},
};

std::wstring idOf(const hostileValue& v)
{
    return v.id.empty() ? v.text : v.id;
}

dbRecord entryOf(const hostileValue& v)
{
    dbRecord entry = filledWith(v.text);
    entry.id = idOf(v);
    return entry;
}

// Characters of the stored name as SQLite counts them: a text kept in another form than UTF-8 (a
// character above U+FFFF as two halves) counts differently from the wide text.
long long storedLength(const std::string& file, const std::wstring& id)
{
    sqlite3* db = nullptr;
    long long length = -1;
    sqlite3_stmt* query = nullptr;
    const std::string key = narrow(id);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT length(name) FROM patients WHERE id = ?", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(query, 1, key.data(), int(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        length = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return length;
}

} // namespace

TEST(patientDatabase, hostileTextIsStoredAsItIsOrRefused)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    ASSERT_TRUE(db.insertPatient(filledWith(L"untouched")));
    int stored = 1;
    for (const hostileValue& v : values)
    {
        const bool inserted = db.insertPatient(entryOf(v));
        EXPECT_EQ(inserted, v.refusal == nullptr) << v.what;
        if (v.refusal)
        {
            EXPECT_NE(db.lastError().find(v.refusal), std::string::npos) << v.what << ": " << db.lastError();
            EXPECT_EQ(db.lastError().find('\n'), std::string::npos) << v.what;
        }
        stored += inserted ? 1 : 0;
        EXPECT_EQ(db.getPatientCount(L"", true), stored) << v.what;
    }
    for (const hostileValue& v : values)
    {
        if (!v.refusal)
        {
            ASSERT_TRUE(db.loadPatient(idOf(v))) << v.what;
            const dbRecord expected = entryOf(v);
            EXPECT_TRUE(db.record.id == expected.id && db.record.name == expected.name && db.record.note == expected.note &&
                        db.record.chartNumber == expected.chartNumber)
                << v.what;
            EXPECT_EQ(storedLength(file, idOf(v)), (long long)v.text.size()) << v.what;
        }
        const std::string found =
            idsOf(db, [&](dbInterface& d, dbDelegate p) { return d.searchPatients(L"*" + v.search + L"*", p); });
        EXPECT_EQ(found, v.found == "refused" ? "failed" : v.found) << v.what;
    }
    ASSERT_TRUE(db.loadPatient(L"untouched"));
    EXPECT_EQ(db.record.name, L"untouched");
    EXPECT_EQ(db.record.mail, L"untouched");
}

TEST(patientDatabase, textStoredInTheOldFormIsReadAsBefore)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    }
    // Earlier versions kept a character above U+FFFF as its two UTF-16 halves, three bytes each.
    ASSERT_EQ(sqliteTool(file, "INSERT INTO patients (id, name) VALUES ('P-001', CAST(X'41EDA0BDEDB880' AS TEXT));\n"), "");
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    ASSERT_TRUE(db.loadPatient(L"P-001"));
    EXPECT_EQ(db.record.name, L"A\U0001F600");
}

TEST(patientDatabase, everyFormOfSearchMatchesLiterallyWithASCIILettersInEitherCase)
{
    tempFolder folder;
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(folder.file("db.dat"))) << db.lastError();
    const dbRecord people[] = {person(L"P-1", L"Anna Larsson"), person(L"P-2", L"Hanna", L"anna"),
                               person(L"P-3", L"\uFFFD Ann"),   person(L"P-4", L"\uFFFE Ann", L"Ann \uFFFF"),
                               person(L"P-5", L"Ann \uFFFD"),   person(L"P-6", L"")};
    for (const dbRecord& p : people)
        ASSERT_TRUE(db.insertPatient(p)) << narrow(p.id);
    struct search
    {
        const wchar_t* pattern;
        const char* found;
    };
    const search searches[] = {
        {L"anna*", "P-1,P-2"},        {L"*SSON", "P-1"},         {L"ANNA", "P-2"},
        {L"*nna*", "P-1,P-2"},        {L"*", "P-1,P-2,P-3,P-4,P-5,P-6"},
        {L"**", "P-1,P-2,P-3,P-4,P-5,P-6"},                      {L"", "P-1,P-3,P-5,P-6"},
        {L"\uFFFD*", "P-3"},          {L"*\uFFFD", "P-5"},       {L"*\uFFFD*", "P-3,P-5"},
        {L"\uFFFD Ann", "P-3"},       {L"*\uFFFF", "P-4"},       {L"Anna Larsson and more", ""},
        {L"*Larsson Anna*", ""},
    };
    for (const search& s : searches)
        EXPECT_EQ(idsOf(db, [&](dbInterface& d, dbDelegate p) { return d.searchPatients(s.pattern, p); }), s.found)
            << narrow(s.pattern);
}
