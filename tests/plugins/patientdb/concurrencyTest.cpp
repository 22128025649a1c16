#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <iostream>
#include <map>
#include <string>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::sqliteDatabase;

namespace
{

const int patientsPerProgram = 500;

// Inserts patients under ids the database proposes, named after the program; a proposal the other
// program took first is refused and asked for again. Exit code 0 when every accepted insert is
// there afterwards with this program's name.
int insertProposedPatients(const std::string& argument)
{
    const std::size_t bar = argument.find('|');
    const std::string file = argument.substr(0, bar);
    const std::wstring name(argument.begin() + long(bar) + 1, argument.end());
    sqliteDatabase db;
    if (!db.openDatabase(file))
    {
        std::cerr << "open: " << db.lastError() << "\n";
        return 2;
    }
    std::vector<std::wstring> mine;
    for (int attempts = 0; int(mine.size()) < patientsPerProgram; ++attempts)
    {
        std::wstring id;
        if (attempts > 50 * patientsPerProgram || !db.getNewPatientId(id))
        {
            std::cerr << "proposal: " << db.lastError() << "\n";
            return 3;
        }
        if (db.insertPatient(person(id, name)))
            mine.push_back(id);
        else if (db.lastError().find("UNIQUE") == std::string::npos)
        {
            std::cerr << "insert: " << db.lastError() << "\n";
            return 4;
        }
    }
    for (const std::wstring& id : mine)
        if (!db.loadPatient(id) || db.record.name != name)
            return 5;
    return 0;
}
childRole insertRole("patientdb.insertProposed", insertProposedPatients);

} // namespace

TEST(patientDatabaseConcurrency, twoProgramsInsertIntoOneFile)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    }
    const int first = startChild("patientdb.insertProposed", file + "|first");
    const int second = startChild("patientdb.insertProposed", file + "|second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitChild(first), 0);
    EXPECT_EQ(waitChild(second), 0);

    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    rowRecorder rows(db);
    ASSERT_TRUE(db.listPatients(L"", true, rows.perRow()));
    EXPECT_EQ(db.getPatientCount(L"", true), 2 * patientsPerProgram);
    std::map<std::wstring, int> byName;
    for (const dbRecord& row : rows.rows)
        ++byName[row.name];
    EXPECT_EQ(byName[L"first"], patientsPerProgram);
    EXPECT_EQ(byName[L"second"], patientsPerProgram);
    EXPECT_EQ(sqliteTool(file, "PRAGMA integrity_check;\nSELECT count(DISTINCT id) FROM patients;\n"), "ok\n1000\n");
}

TEST(patientDatabaseConcurrency, aWriterThatWaitsTooLongIsRefusedWithoutAWrite)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    // Another connection (as the sqlite3 tool would) holds the write lock past the busy time-out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(db.insertPatient(person(L"P-001", L"Ann")));
    EXPECT_NE(db.lastError().find("locked"), std::string::npos) << db.lastError();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(db.getPatientCount(L"", true), 0);
    EXPECT_TRUE(db.insertPatient(person(L"P-001", L"Ann")));
    EXPECT_EQ(db.getPatientCount(L"", true), 1);
}
