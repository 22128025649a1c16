#include "plugins/patientdb/databaseFile.h"

#include "plugins/patientdb/fileCheck.h"
#include "plugins/patientdb/oldTextForm.h"
#include "plugins/patientdb/sqliteStatement.h"

#include "platform/fileSystem.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

const int busyTimeoutMs = 5000;

struct stepResult
{
    std::string failure; // empty when the step is done
    bool busy = false;   // it failed on another connection's lock
};

// Another connection's lock is looked at again every fifth of a millisecond, for at most the busy
// time-out. SQLite's own handler backs off to one look in 100 ms, and a program that commits one
// transaction after another takes the lock again within microseconds: a waiting program that looks
// that seldom finds it taken every time and is refused after the time-out, though it was free in
// between hundreds of times.
int pollWhileBusy(void*, int earlierCalls)
{
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (earlierCalls == 0)
        since = now;
    if (now - since >= std::chrono::milliseconds(busyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

void waitWhileBusy(sqlite3* db)
{
    sqlite3_busy_handler(db, pollWhileBusy, nullptr);
}

// Runs a step of the set-up again while it fails on another connection's lock. The busy handler does
// not wait in every case (switching the journal while another program reads answers at once), so
// this waits in short pauses, for at most the busy time-out beyond the step's own wait.
template <class Step> std::string retriedWhileBusy(Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (int pauseMs = 1;; pauseMs = std::min(2 * pauseMs, 50))
    {
        const stepResult done = step();
        if (done.failure.empty() || !done.busy || std::chrono::steady_clock::now() >= deadline)
            return done.failure;
        sqlite3_sleep(pauseMs);
    }
}

// The same for a step on db that answers its failure.
template <class Step> std::string retriedWhileBusy(sqlite3* db, Step step)
{
    return retriedWhileBusy([&] {
        const std::string failure = step();
        return stepResult{failure, !failure.empty() && wasBusy(db)};
    });
}

std::int64_t userVersion(sqlite3* db)
{
    sqliteStatement query(db, "PRAGMA user_version");
    return query.step() ? query.integer(0) : -1;
}

// What the file holds, read in one statement and so in one read transaction: another program's
// set-up is seen whole or not at all.
struct fileShape
{
    std::int64_t version = 0;
    std::int64_t objects = 0;
    std::int64_t knownTables = 0; // of schemaTables()
};

bool readShape(sqlite3* db, fileShape& shape)
{
    std::string sql = "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema),"
                      " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN (";
    for (std::size_t i = 0; i < schemaTables().size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sqliteStatement query(db, (sql + "))").c_str());
    for (const std::string& table : schemaTables())
        query.bindUtf8(table);
    if (!query.step())
        return false;
    shape.version = query.integer(0);
    shape.objects = query.integer(1);
    shape.knownTables = query.integer(2);
    return true;
}

// Copies the file's last committed state through a connection of its own (the backup cannot read
// through a connection holding the write lock).
bool writeBackup(const std::string& path, const std::string& backupPath)
{
    if (PLATFORM::createPrivateFileExclusive(backupPath) == PLATFORM::createResult::failed)
        return false;
    std::string unused;
    sqlite3* source = openConnection({path, SQLITE_OPEN_READONLY}, unused);
    sqlite3* copy = source ? openConnection({backupPath, SQLITE_OPEN_READWRITE}, unused) : nullptr;
    bool written = copy != nullptr;
    if (written)
    {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        written = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        written = sqlite3_backup_finish(backup) == SQLITE_OK && written;
    }
    sqlite3_close(copy);
    sqlite3_close(source);
    return written;
}

bool runSteps(sqlite3* db, const schemaSteps& steps, std::int64_t from)
{
    for (std::size_t i = std::size_t(from); i < steps.size(); ++i)
        if (!execute(db, steps[i].c_str()))
            return false;
    // A pragma takes no parameters; the version is the plug-in's own number, never a stored value.
    return execute(db, ("PRAGMA user_version = " + std::to_string(steps.size())).c_str());
}

// Brings the schema to the newest version; an empty message when it is there.
std::string upgrade(sqlite3* db, const std::string& path, const schemaSteps& steps)
{
    const std::int64_t newest = std::int64_t(steps.size());
    fileShape shape;
    if (!readShape(db, shape))
        return withCause("cannot read the schema version", db);
    const std::int64_t version = shape.version;
    if (version > newest)
        return "made by a newer version of the program (schema " + std::to_string(version) + ", this one knows " +
               std::to_string(newest) + ")";
    if (version == 0 && shape.objects != 0)
        return "not a patient database (it holds tables of another program)";
    if (version < newest && isReadOnly(db))
        return std::string(readOnlyNotice) + " (its schema " + std::to_string(version) + " would need updating to " +
               std::to_string(newest) + ")";
    if (version < newest)
    {
        std::string failure;
        const bool done = inWriteTransaction(db, failure, [&] {
            // Another program may have brought the file up to date meanwhile; the copy is taken under
            // the write lock, so it is the file just before this migration.
            const std::int64_t now = userVersion(db);
            if (now == newest)
                return true;
            if (now != version)
                failure = "the schema was changed by another program while opening";
            else if (version > 0 && !writeBackup(path, path + ".v" + std::to_string(version) + ".bak"))
                failure = "cannot write a copy of the file before updating the schema";
            else if (!runSteps(db, steps, version))
                failure = withCause("updating the schema failed", db);
            return failure.empty();
        });
        if (!done)
            return failure;
        if (!readShape(db, shape))
            return withCause("cannot read the schema", db);
    }
    if (shape.knownTables != std::int64_t(schemaTables().size()))
        return "not a patient database (its tables are missing)";
    return std::string();
}

// A file that cannot be written keeps the journal it has.
std::string useJournal(sqlite3* db)
{
    if (isReadOnly(db))
        return std::string();
    sqliteStatement journal(db, "PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.utf8(0) != "wal")
        return withCause("cannot switch to the write-ahead journal", db);
    return std::string();
}

// Nothing is written before the whole file passed the check.
std::string setUp(sqlite3* db, const connectionPlace& readers, const std::string& path, const schemaSteps& steps)
{
    bool oldForm = false;
    std::string failure = retriedWhileBusy([&] {
        const spreadCheck check = checkSpread(db, readers);
        oldForm = check.oldForm;
        return stepResult{check.failure, check.busy};
    });
    if (failure.empty())
        failure = retriedWhileBusy(db, [&] { return upgrade(db, path, steps); });
    if (failure.empty() && oldForm)
        failure = retriedWhileBusy(db, [&] { return convertOldTextForm(db); });
    if (failure.empty())
        failure = retriedWhileBusy(db, [&] { return useJournal(db); });
    if (failure.empty() && !execute(db, "PRAGMA foreign_keys = ON"))
        failure = withCause("cannot switch foreign keys on", db);
    return failure;
}

// SQLite's URI of the file with the query, the characters that end or escape a URI's path escaped.
std::string uriOf(const std::string& path, const char* query)
{
    std::string uri = path.front() == '/' ? "file://" : "file:";
    for (const char c : path)
    {
        if (c != '%' && c != '?' && c != '#')
            uri += c;
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

// Read-only, the journal's side files shared with other programs where they exist or can be made
// beside the file; where neither holds (a read-only folder), the file is read as unchanging: there
// is no journal to read, and this program can start none. place becomes the way it was opened.
sqlite3* openForReading(const std::string& path, connectionPlace& place, std::string& error)
{
    place = {uriOf(path, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI};
    sqlite3* db = openConnection(place, error);
    if (!db || execute(db, "SELECT count(*) FROM sqlite_schema") || PLATFORM::pathExists(path + "-wal"))
        return db;
    sqlite3_close(db);
    place.name = uriOf(path, "immutable=1");
    return openConnection(place, error);
}

} // namespace

const char* const readOnlyNotice = "the database file is read-only: changes cannot be saved";

std::string withCause(const std::string& what, sqlite3* db)
{
    return what + " (" + sqlite3_errmsg(db) + ")";
}

bool wasBusy(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

sqlite3* openConnection(const connectionPlace& place, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(place.name.c_str(), &db, place.flags, nullptr) == SQLITE_OK)
    {
        waitWhileBusy(db);
        return db;
    }
    error = withCause("cannot open the database file", db);
    sqlite3_close(db);
    return nullptr;
}

bool isReadOnly(sqlite3* db)
{
    return sqlite3_db_readonly(db, "main") == 1;
}

bool beginWrite(sqlite3* db, std::string& error)
{
    if (execute(db, "BEGIN IMMEDIATE"))
        return true;
    error = withCause("cannot start writing", db);
    return false;
}

bool commitOrRollBack(sqlite3* db, bool keep, std::string& error)
{
    if (keep && execute(db, "COMMIT"))
        return true;
    if (keep)
        error = withCause("cannot commit", db);
    execute(db, "ROLLBACK");
    return false;
}

sqlite3* openDatabaseFile(const std::string& path, const schemaSteps& steps, std::string& error)
{
    if (path.empty())
    {
        error = "no database file given";
        return nullptr;
    }
    if (!PLATFORM::pathExists(path) && PLATFORM::createPrivateFileExclusive(path) == PLATFORM::createResult::failed)
    {
        error = "cannot create the database file";
        return nullptr;
    }
    // The check's readers reach the file as db does, for reading.
    connectionPlace readers{path, SQLITE_OPEN_READONLY};
    sqlite3* db = openConnection({path, SQLITE_OPEN_READWRITE}, error);
    // SQLite opens a file this program may not write for reading only.
    if (db && isReadOnly(db))
    {
        sqlite3_close(db);
        db = openForReading(path, readers, error);
    }
    if (db)
        error = setUp(db, readers, path, steps);
    if (error.empty())
        return db;
    sqlite3_close(db);
    return nullptr;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
