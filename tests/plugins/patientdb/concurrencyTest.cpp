#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// Children started with the argument of a startingGate get the file and the descriptors of two
// pipes inherited from the test: they say they are ready on one, and wait for the test to close the
// other. childEnds reads the argument "file|ready|gate|gateWriter" and closes the gate's writing end.
struct gatedChild
{
    std::string file;
    int ready = -1;
    int gate = -1;
};

bool childEnds(const std::string& argument, gatedChild& child)
{
    const std::size_t bar = argument.find('|');
    int gateWriter = -1;
    if (bar == std::string::npos ||
        std::sscanf(argument.c_str() + bar + 1, "%d|%d|%d", &child.ready, &child.gate, &gateWriter) != 3)
        return false;
    child.file = argument.substr(0, bar);
    close(gateWriter);
    return true;
}

bool sayReady(gatedChild& child)
{
    const char byte = 'r';
    const bool told = write(child.ready, &byte, 1) == 1;
    close(child.ready);
    child.ready = -1;
    return told;
}

class startingGate
{
public:
    startingGate()
    {
        made = pipe(ready) == 0;
        if (made && pipe(gate) != 0)
        {
            made = false;
            close(ready[0]);
            close(ready[1]);
        }
    }
    ~startingGate()
    {
        open();
        closeOnce(ready[0]);
        closeOnce(ready[1]);
    }
    startingGate(const startingGate&) = delete;
    startingGate& operator=(const startingGate&) = delete;

    bool wasMade() const { return made; }
    std::string argument(const std::string& file) const
    {
        return file + "|" + std::to_string(ready[1]) + "|" + std::to_string(gate[0]) + "|" +
               std::to_string(gate[1]);
    }
    // After every child has been started: how many of them said they were ready (one that ends before it
    // says so ends the wait).
    int waitUntilReady(int children)
    {
        closeOnce(ready[1]);
        int told = 0;
        char byte;
        while (told < children && read(ready[0], &byte, 1) == 1)
            ++told;
        return told;
    }
    void open()
    {
        closeOnce(gate[1]);
        closeOnce(gate[0]);
    }

private:
    static void closeOnce(int& descriptor)
    {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }

    bool made = false;
    int ready[2] = {-1, -1};
    int gate[2] = {-1, -1};
};

// Opens the file when the test lets all children go at once.
int openAtOnce(const std::string& argument)
{
    gatedChild child;
    if (!childEnds(argument, child))
        return 10;
    if (!sayReady(child))
        return 11;
    char byte;
    while (read(child.gate, &byte, 1) < 0 && errno == EINTR)
    {
    }
    sqliteDatabase db;
    if (!db.openDatabase(child.file))
    {
        std::cerr << "open: " << db.lastError() << "\n";
        return 2;
    }
    return 0;
}
childRole openRole("patientdb.openAtOnce", openAtOnce);

// Another program on a slow disk: it commits one transaction after another, each taking 2 ms under the
// write lock, and starts the next as soon as one ends, until the test opens the gate. It says it is ready
// after its first commit. Exit code 0 when the gate, not its time limit, ended the writing.
int writeWithoutPause(const std::string& argument)
{
    gatedChild child;
    if (!childEnds(argument, child))
        return 10;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(child.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 12;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int code = 13;
    for (long n = 0; std::chrono::steady_clock::now() < limit; ++n)
    {
        pollfd opened = {child.gate, POLLIN, 0};
        if (poll(&opened, 1, 0) == 1)
        {
            code = 0;
            break;
        }
        // Without a busy handler: a lock taken by the test is tried for again at once.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        const std::string insert =
            "INSERT INTO patients (id, name) VALUES ('W-" + std::to_string(n) + "', 'writer')";
        const bool written = sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        usleep(2000);
        if (!written || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            code = 14;
            break;
        }
        if (child.ready >= 0 && !sayReady(child))
        {
            code = 11;
            break;
        }
    }
    sqlite3_close(db);
    return code;
}
childRole steadyRole("patientdb.writeWithoutPause", writeWithoutPause);

// Starts three programs opening the file, lets them go at once when all are ready; their exit codes.
std::vector<int> openInThreeProgramsAtOnce(const std::string& file)
{
    startingGate gate;
    if (!gate.wasMade())
        return {};
    std::vector<int> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(startChild("patientdb.openAtOnce", gate.argument(file)));
    gate.waitUntilReady(3);
    gate.open();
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

TEST(patientDatabaseConcurrency, aProgramThatWritesWithoutPauseLetsAnotherWriteInTime)
{
    tempFolder folder;
    const std::string file = folder.file("db.dat");
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    startingGate gate;
    ASSERT_TRUE(gate.wasMade());
    const int writer = startChild("patientdb.writeWithoutPause", gate.argument(file));
    ASSERT_EQ(gate.waitUntilReady(1), 1);
    // Each insert waits for the other program's lock while it goes on writing; none may be refused.
    for (const wchar_t* id : {L"P-001", L"P-002", L"P-003"})
        EXPECT_TRUE(db.insertPatient(person(id, L"between"))) << narrow(id) << ": " << db.lastError();
    gate.open();
    EXPECT_EQ(waitChild(writer), 0);
    EXPECT_EQ(sqliteTool(file, "SELECT count(*) FROM patients WHERE name = 'between';\n"), "3\n");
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
