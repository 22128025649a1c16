// Texts that earlier versions stored with a character above U+FFFF as two three-byte halves: the
// conversion of one text, and the file converted when it is opened.
#include "plugins/patientdb/oldTextForm.h"
#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::dbDelegate;
using RIR::THIRD_PARTY::DB::sqliteDatabase;
using RIR::THIRD_PARTY::DB::utf8FromOldForm;

namespace
{

TEST(oldTextForm, pairsOfHalvesBecomeTheirCharacterAndOtherTextIsLeftAlone)
{
    struct conversion
    {
        const char* what;
        std::string text;
        bool converted;
        std::string result;
    };
    const conversion cases[] = {
        {"U+1F600 after a letter", bytesOf({0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), true, "A\U0001F600"},
        {"the first and the last character above U+FFFF",
         bytesOf({0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80, 0x2D, 0xED, 0xAF, 0xBF, 0xED, 0xBF, 0xBF}), true,
         "\U00010000-\U0010FFFF"},
        {"a pair beside UTF-8 of every length", "\u00e9\u4e2d" + bytesOf({0xED, 0xA0, 0xBC, 0xED, 0xBE, 0x89}) + "\U0001F600",
         true, "\u00e9\u4e2d\U0001F389\U0001F600"},
        {"UTF-8 alone", "Ann \U0001F600 \uFFFD", false, ""},
        {"a character just below the halves", bytesOf({0xED, 0x9F, 0xBF}), false, ""},
        {"a lone first half", bytesOf({0x51, 0xED, 0xA0, 0x80}), false, ""},
        {"a lone second half", bytesOf({0xED, 0xB0, 0x80}), false, ""},
        {"the halves the wrong way round", bytesOf({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}), false, ""},
        {"a pair cut off", bytesOf({0xED, 0xA0, 0xBD, 0xED, 0xB8}), false, ""},
        {"a pair and a lone half", bytesOf({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0xED, 0xA0, 0x80}), false, ""},
        {"a pair after a Latin-1 byte", bytesOf({0xE9, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), false, ""},
        {"a pair and an overlong sequence", bytesOf({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0xC0, 0xAF}), false, ""},
        {"empty", "", false, ""},
    };
    for (const conversion& c : cases)
    {
        std::string out = "untouched";
        EXPECT_EQ(utf8FromOldForm(c.text, out), c.converted) << c.what;
        EXPECT_EQ(out, c.converted ? c.result : "untouched") << c.what;
    }
}

// Rows written as earlier versions wrote them: a doctor whose id holds U+1F600, a patient of that doctor
// with U+1F600 and U+1F389 in its names and a case whose path holds U+1F600; beside them texts that are
// not of the old form (a lone half, a Hangul syllable, a Latin-1 byte before a pair).
const char* const oldRows =
    "INSERT INTO doctors (id, name) VALUES (CAST(X'442DEDA0BDEDB880' AS TEXT), 'Smile');\n"
    "INSERT INTO patients (id, name, second_name) VALUES ('P-7', CAST(X'41EDA0BDEDB880' AS TEXT),"
    " CAST(X'EDA0BCEDBE89' AS TEXT));\n"
    "INSERT INTO doctor_patients VALUES (CAST(X'442DEDA0BDEDB880' AS TEXT), 'P-7');\n"
    "INSERT INTO cases (type, path, patient_id) VALUES (0, CAST(X'63EDA0BDEDB8802F632E786D6C' AS TEXT), 'P-7');\n"
    "INSERT INTO patients (id, name) VALUES ('P-8', CAST(X'51EDA080' AS TEXT));\n"
    "INSERT INTO patients (id, name) VALUES ('P-9', CAST(X'ED959C' AS TEXT));\n"
    "INSERT INTO patients (id, name) VALUES ('P-10', CAST(X'E9EDA0BDEDB880' AS TEXT));\n";

// The filled database with the old rows.
void writeOldFormDatabase(const std::string& file)
{
    writeFilledDatabase(file);
    ASSERT_EQ(sqliteTool(file, oldRows), "");
}

const char* const storedBytes = "SELECT hex(id) || ' ' || hex(name) || ' ' || hex(second_name) FROM patients WHERE id IN "
                                "('P-7', 'P-8', 'P-9', 'P-10') ORDER BY id;\n"
                                "SELECT hex(id) FROM doctors WHERE name = 'Smile';\n"
                                "SELECT hex(doctor_id) FROM doctor_patients WHERE patient_id = 'P-7';\n"
                                "SELECT hex(path) FROM cases WHERE patient_id = 'P-7';\n";

std::string searchFor(dbInterface& db, const std::wstring& pattern)
{
    return idsOf(db, [&](dbInterface& d, dbDelegate p) { return d.searchPatients(pattern, p); });
}

} // namespace

TEST(patientDatabaseFile, textsOfTheOldFormAreConvertedWhenTheFileIsOpenedAndThenFound)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeOldFormDatabase(file);
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
        EXPECT_EQ(searchFor(db, L"*\U0001F600*"), "P-7");
        EXPECT_EQ(searchFor(db, L"\U0001F389"), "P-7");
        // Neither the lone half nor the pairs are taken for U+FFFD any more.
        EXPECT_EQ(searchFor(db, L"*\uFFFD*"), "");
        EXPECT_EQ(idsOf(db, [](dbInterface& d, dbDelegate p) { return d.listPatients(L"D-\U0001F600", false, p); }), "P-7");
        EXPECT_EQ(casesOf(db, [](dbInterface& d, dbDelegate p) { return d.listCasesOfPatient(0, L"P-7", p); }),
                  "P-7:c\U0001F600/c.xml");
        ASSERT_TRUE(db.loadPatient(L"P-7"));
        EXPECT_EQ(db.record.name, L"A\U0001F600");
        EXPECT_TRUE(db.insertPatient(person(L"P-11", L"New")));
    }
    EXPECT_EQ(sqliteTool(file, storedBytes), "502D3130 E9EDA0BDEDB880 \n"
                                             "502D37 41F09F9880 F09F8E89\n"
                                             "502D38 51EDA080 \n"
                                             "502D39 ED959C \n"
                                             "442DF09F9880\n"
                                             "442DF09F9880\n"
                                             "63F09F98802F632E786D6C\n");
    EXPECT_EQ(sqliteTool(file, "PRAGMA integrity_check;\nPRAGMA foreign_key_check;\nSELECT count(*) FROM patients;\n"),
              "ok\n205\n");

    // Converted once: a second open finds nothing to write.
    const std::string converted = readBytes(file);
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
        EXPECT_EQ(searchFor(db, L"*\U0001F600*"), "P-7");
    }
    EXPECT_EQ(readBytes(file), converted);
}

TEST(patientDatabaseFile, aDamagedFileWithTextsOfTheOldFormIsRefusedByteIdentical)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    damageIdIndexAfter(file, oldRows);
    const std::string before = readBytes(file);
    ASSERT_NE(before.find(bytesOf({0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})), std::string::npos);
    sqliteDatabase db;
    EXPECT_FALSE(db.openDatabase(file));
    EXPECT_NE(db.lastError().find("missing from index sqlite_autoindex_patients_1"), std::string::npos) << db.lastError();
    EXPECT_EQ(readBytes(file), before);
}

TEST(patientDatabaseFile, aConversionThatCannotBeWrittenWholeLeavesTheFileAsItWas)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeFilledDatabase(file);
    // The second id is the first one in the old form: converted, it would take the first one's place.
    ASSERT_EQ(sqliteTool(file, std::string(oldRows) +
                                   "INSERT INTO patients (id, name) VALUES (CAST(X'502DF09F9880' AS TEXT), 'new');\n"
                                   "INSERT INTO patients (id, name) VALUES (CAST(X'502DEDA0BDEDB880' AS TEXT), 'old');\n"),
              "");
    const std::string before = readBytes(file);
    sqliteDatabase db;
    EXPECT_FALSE(db.openDatabase(file));
    EXPECT_NE(db.lastError().find("UNIQUE"), std::string::npos) << db.lastError();
    EXPECT_EQ(db.lastError().find('\n'), std::string::npos) << db.lastError();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_NE(sqliteTool(file, storedBytes).find("502D37 41EDA0BDEDB880 EDA0BCEDBE89\n"), std::string::npos);
}

namespace
{

// Opens the file as a user who may not write it or its folder (a test running as root plays that user
// in a child that gives up its rights); the old form reads as it always did. The exit code tells the
// first check that failed.
int readOldFormAsReader(const std::string& file)
{
    sqliteDatabase db;
    if (const int code = openForReadingOnly(db, file))
        return code;
    if (!db.loadPatient(L"P-7") || db.record.name != L"A\U0001F600")
        return 4;
    return 0;
}
childRole oldFormReaderRole("patientdb.readOldFormAsReader", readOldFormAsReader);

} // namespace

TEST(patientDatabaseFile, aFileThatCannotBeWrittenIsReadWithItsTextsOfTheOldFormUnchanged)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeOldFormDatabase(file);
    const std::string before = readBytes(file);
    EXPECT_EQ(runOnReadOnlyFile(folder.path(), file, "patientdb.readOldFormAsReader"), 0);
    EXPECT_EQ(readBytes(file), before);
}
