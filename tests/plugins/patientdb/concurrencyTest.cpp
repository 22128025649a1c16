#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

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

// Argument "file|ready|gate|gateWriter": descriptors of two pipes inherited from the test. The
// program says it is ready, waits until the test closes the gate, then opens the file.
int openAtOnce(const std::string& argument)
{
    const std::size_t bar = argument.find('|');
    const std::string file = argument.substr(0, bar);
    int ready = -1, gate = -1, gateWriter = -1;
    if (std::sscanf(argument.c_str() + bar + 1, "%d|%d|%d", &ready, &gate, &gateWriter) != 3)
        return 10;
    close(gateWriter);
    char byte = 'r';
    if (write(ready, &byte, 1) != 1)
        return 11;
    close(ready);
    while (read(gate, &byte, 1) < 0 && errno == EINTR)
    {
    }
    sqliteDatabase db;
    if (!db.openDatabase(file))
    {
        std::cerr << "open: " << db.lastError() << "\n";
        return 2;
    }
    return 0;
}
childRole openRole("patientdb.openAtOnce", openAtOnce);

// Starts three programs opening the file, lets them go at once when all are ready; their exit codes.
std::vector<int> openInThreeProgramsAtOnce(const std::string& file)
{
    int ready[2], gate[2];
    if (pipe(ready) != 0)
        return {};
    if (pipe(gate) != 0)
    {
        close(ready[0]);
        close(ready[1]);
        return {};
    }
    const std::string argument =
        file + "|" + std::to_string(ready[1]) + "|" + std::to_string(gate[0]) + "|" + std::to_string(gate[1]);
    std::vector<int> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(startChild("patientdb.openAtOnce", argument));
    close(ready[1]);
    char byte;
    for (int told = 0; told < 3 && read(ready[0], &byte, 1) == 1;)
        ++told;
    close(gate[1]);
    close(ready[0]);
    close(gate[0]);
    std::vector<int> codes;
    for (int child : children)
        codes.push_back(waitChild(child));
    return codes;
}

// The objects of the file's schema and its version, as the sqlite3 tool lists them.
const char* const schemaScript = "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name;\n"
                                 "PRAGMA user_version;\nPRAGMA journal_mode;\nPRAGMA integrity_check;\n";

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

TEST(patientDatabaseConcurrency, threeProgramsOpeningANewFileAtOnceAllSucceed)
{
    tempFolder folder;
    {
        sqliteDatabase db;
        ASSERT_TRUE(db.openDatabase(folder.file("alone.dat"))) << db.lastError();
    }
    const std::string schema = sqliteTool(folder.file("alone.dat"), schemaScript);
    ASSERT_NE(schema.find("table patients"), std::string::npos) << schema;
    for (int round = 0; round < 50; ++round)
    {
        const std::string file = folder.file("round" + std::to_string(round) + ".dat");
        EXPECT_EQ(openInThreeProgramsAtOnce(file), std::vector<int>({0, 0, 0})) << "round " << round;
        EXPECT_EQ(sqliteTool(file, schemaScript), schema) << "round " << round;
    }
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
