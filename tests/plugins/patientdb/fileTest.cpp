#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::dbDelegate;
using RIR::THIRD_PARTY::DB::schemaSteps;
using RIR::THIRD_PARTY::DB::sqliteDatabase;

namespace
{

std::string stateOf(dbInterface& db)
{
    db.loadSurgery(L"S-001");
    const std::string surgery = narrow(db.record.name);
    return surgery + " " + std::to_string(db.getPatientCount(L"D-001", false)) + " " +
           casesOf(db, [](dbInterface& d, dbDelegate p) { return d.listCasesOfPatient(0, L"P-1000", p); });
}

struct refusedFile
{
    const char* what;
    std::function<void(const std::string& file)> make;
    const char* cause; // a part of the error
};

const refusedFile refusedFiles[] = {
    {"a truncated copy", [](const std::string& file) {
         writeFilledDatabase(file);
         const std::string bytes = readBytes(file);
         writeBytes(file, bytes.substr(0, bytes.size() / 2));
     }, "malformed"},
    {"a text file", [](const std::string& file) { writeBytes(file, "surgery;doctor;patient\nS-001;D-001;P-001\n"); },
     "not a readable database"},
    {"a newer schema", [](const std::string& file) {
         writeFilledDatabase(file);
         sqliteTool(file, "PRAGMA user_version = 9;\n");
     }, "newer version"},
    {"tables of another program", [](const std::string& file) {
         sqliteTool(file, "CREATE TABLE invoices (id INTEGER PRIMARY KEY, total REAL);\nINSERT INTO invoices VALUES (1, 2.5);\n");
     }, "tables of another program"},
    {"the schema version without its tables", [](const std::string& file) {
         sqliteTool(file, "CREATE TABLE patients (id TEXT);\nPRAGMA user_version = 1;\n");
     }, "tables are missing"},
    // The check's own words name the index and the row it lost.
    {"a damaged id index", damageIdIndex, "missing from index sqlite_autoindex_patients_1"},
};

// The plug-in's schema and one more step that a test adds.
schemaSteps schemaWith(const std::string& extraStep)
{
    schemaSteps steps = RIR::THIRD_PARTY::DB::currentSchema();
    steps.push_back(extraStep);
    return steps;
}

} // namespace

TEST(patientDatabaseFile, aMissingFileIsCreatedForTheOwnerOnly)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(folder.path() + "\\db.dat")) << db.lastError();
    const auto permissions = std::filesystem::status(file).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(db.insertPatient(person(L"P-001", L"Ann")));
    EXPECT_EQ(sqliteTool(file, "PRAGMA user_version;\nPRAGMA journal_mode;\n"), "1\nwal\n");
}

TEST(patientDatabaseFile, damagedAndForeignFilesAreRefusedUntouched)
{
    for (const refusedFile& c : refusedFiles)
    {
        tempFolder folder;
        const std::string file = folder.file("db.dat");
        c.make(file);
        const std::string before = readBytes(file);
        ASSERT_FALSE(before.empty()) << c.what;
        sqliteDatabase db;
        EXPECT_FALSE(db.openDatabase(file)) << c.what;
        const std::string cause = db.lastError();
        EXPECT_NE(cause.find(c.cause), std::string::npos) << c.what << ": " << cause;
        EXPECT_EQ(cause.find('\n'), std::string::npos) << c.what << ": " << cause;
        EXPECT_EQ(readBytes(file), before) << c.what;
        EXPECT_FALSE(db.insertPatient(person(L"P-001"))) << c.what;
    }
}

TEST(patientDatabaseFile, emptyFilesGetTheSchema)
{
    const std::function<void(const std::string&)> empties[] = {
        [](const std::string& file) { writeBytes(file, ""); },
        [](const std::string& file) { sqliteTool(file, "PRAGMA page_size = 4096;\nVACUUM;\n"); },
    };
    for (const auto& make : empties)
    {
        tempFolder folder;
        const std::string file = folder.file("db.dat");
        make(file);
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
        EXPECT_TRUE(db.insertPatient(person(L"P-001", L"Ann")));
        EXPECT_EQ(db.getPatientCount(L"", true), 1);
    }
}

TEST(patientDatabaseFile, anOlderSchemaIsMigratedAfterABackup)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeFilledDatabase(file);
    sqliteDatabase db(schemaWith("ALTER TABLE patients ADD COLUMN flagged INTEGER NOT NULL DEFAULT 0;"
                                 "CREATE INDEX patients_by_flag ON patients (flagged);"));
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    EXPECT_EQ(stateOf(db), "Main 200 P-1000:CASE_1//case.xml");
    EXPECT_TRUE(db.insertPatient(person(L"P-9", L"New")));
    EXPECT_EQ(sqliteTool(file, "PRAGMA user_version;\nSELECT sum(flagged) FROM patients;\n"), "2\n0\n");
    const std::string backup = file + ".v1.bak";
    EXPECT_EQ(sqliteTool(backup, "PRAGMA user_version;\nPRAGMA integrity_check;\nSELECT count(*) FROM patients;\n"),
              "1\nok\n200\n");
}

TEST(patientDatabaseFile, aFailedMigrationLeavesTheFileAsItWas)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeFilledDatabase(file);
    const std::string before = readBytes(file);
    {
        sqliteDatabase db(schemaWith("ALTER TABLE patients ADD COLUMN flagged INTEGER;"
                                     "UPDATE patients SET name = 'lost';"
                                     "INSERT INTO no_such_table VALUES (1);"));
        EXPECT_FALSE(db.openDatabase(file));
        EXPECT_NE(db.lastError().find("no_such_table"), std::string::npos) << db.lastError();
    }
    EXPECT_EQ(readBytes(file), before);
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    EXPECT_EQ(stateOf(db), "Main 200 P-1000:CASE_1//case.xml");
}

namespace
{

// A damage that SQLite's quick check does not see, in the index of each table that grows with the
// patients, on a file the open would otherwise write to at once.
struct damageOnlyTheFullCheckSees
{
    const char* what;
    const char* index;
    const char* key;
    const char* scriptBefore; // run on the filled file before the damage
    bool newerSchema;         // the program knows a schema one step newer: it would migrate the file
};

const damageOnlyTheFullCheckSees fullCheckDamages[] = {
    {"the patients' ids, a file to migrate", "sqlite_autoindex_patients_1", "P-1150", "", true},
    {"the doctors' patients, a file in the rollback journal", "doctor_patients_by_patient", "P-1150",
     ".output /dev/null\nPRAGMA journal_mode = DELETE;\n", false},
    {"the cases by patient, a file in the write-ahead journal", "cases_by_patient", "P-1000", "", false},
};

} // namespace

TEST(patientDatabaseFile, aDamageOnlyTheFullCheckSeesIsRefusedBeforeAnythingIsWritten)
{
    for (const damageOnlyTheFullCheckSees& c : fullCheckDamages)
    {
        tempFolder folder;
        const std::string file = folder.file("db.dat");
        damageIndexAfter(file, c.scriptBefore, c.index, c.key);
        ASSERT_EQ(sqliteTool(file, "PRAGMA quick_check;\n"), "ok\n") << c.what;
        const std::string before = readBytes(file);
        const schemaSteps steps = c.newerSchema ? schemaWith("ALTER TABLE patients ADD COLUMN flagged INTEGER;")
                                                : RIR::THIRD_PARTY::DB::currentSchema();
        sqliteDatabase db(steps);
        EXPECT_FALSE(db.openDatabase(file)) << c.what;
        EXPECT_NE(db.lastError().find(std::string("missing from index ") + c.index), std::string::npos)
            << c.what << ": " << db.lastError();
        EXPECT_FALSE(db.insertPatient(person(L"P-001"))) << c.what;
        EXPECT_TRUE(readBytes(file) == before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file + ".v1.bak")) << c.what;
        const std::string journal = file + "-wal";
        EXPECT_TRUE(!std::filesystem::exists(journal) || std::filesystem::file_size(journal) == 0) << c.what;
    }
}

namespace
{

// Opens the file as a user who may not write it or its folder (root may write anything, so a test
// running as root plays that user in a child that gives up its rights). The exit code tells the
// first check that failed.
int openAsReader(const std::string& file)
{
    sqliteDatabase db;
    if (const int code = openForReadingOnly(db, file))
        return code;
    const std::string notice = db.lastError();
    if (stateOf(db) != "Main 200 P-1000:CASE_1//case.xml")
        return 4;
    db.record = person(L"P-1000", L"Changed");
    const bool refused = !db.insertPatient(person(L"P-9", L"New")) && db.lastError() == notice &&
                         !db.updatePatient(L"P-1000") && db.lastError() == notice && !db.deleteCase(0, L"CASE_1//case.xml") &&
                         db.lastError() == notice;
    if (!refused)
    {
        std::cerr << "write: " << db.lastError() << "\n";
        return 5;
    }
    return stateOf(db) == "Main 200 P-1000:CASE_1//case.xml" ? 0 : 6;
}
childRole readerRole("patientdb.openAsReader", openAsReader);

} // namespace

TEST(patientDatabaseFile, aReadOnlyFileInAReadOnlyFolderOpensForReading)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    writeFilledDatabase(file);
    const std::string before = readBytes(file);
    EXPECT_EQ(runOnReadOnlyFile(folder.path(), file, "patientdb.openAsReader"), 0);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
}
