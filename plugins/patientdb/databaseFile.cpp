#include "plugins/patientdb/databaseFile.h"

#include "plugins/patientdb/sqliteStatement.h"

#include "platform/fileSystem.h"

#include <sqlite3.h>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

const int busyTimeoutMs = 5000;

std::int64_t userVersion(sqlite3* db)
{
    sqliteStatement query(db, "PRAGMA user_version");
    return query.step() ? query.integer(0) : -1;
}

bool hasNoObjects(sqlite3* db)
{
    sqliteStatement query(db, "SELECT count(*) FROM sqlite_schema");
    return query.step() && query.integer(0) == 0;
}

bool hasTables(sqlite3* db, const std::vector<std::string>& tables)
{
    for (const std::string& table : tables)
    {
        sqliteStatement query(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?");
        query.bindUtf8(table);
        if (!query.step() || query.integer(0) != 1)
            return false;
    }
    return true;
}

std::string quickCheck(sqlite3* db)
{
    sqliteStatement check(db, "PRAGMA quick_check");
    if (!check.step())
        return std::string("not a readable database (") + sqlite3_errmsg(db) + ")";
    const std::string answer = check.utf8(0);
    return answer == "ok" ? std::string() : "damaged database (" + answer.substr(0, answer.find('\n')) + ")";
}

// Copies the file's last committed state through a connection of its own (the backup cannot read
// through a connection holding the write lock).
bool writeBackup(const std::string& path, const std::string& backupPath)
{
    if (PLATFORM::createPrivateFileExclusive(backupPath) == PLATFORM::createResult::failed)
        return false;
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    bool written = sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                   sqlite3_open_v2(backupPath.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (written)
    {
        sqlite3_busy_timeout(source, busyTimeoutMs);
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
    const std::int64_t version = userVersion(db);
    if (version < 0)
        return std::string("cannot read the schema version (") + sqlite3_errmsg(db) + ")";
    if (version > newest)
        return "made by a newer version of the program (schema " + std::to_string(version) + ", this one knows " +
               std::to_string(newest) + ")";
    if (version == 0 && !hasNoObjects(db))
        return "not a patient database (it holds tables of another program)";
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
                failure = std::string("updating the schema failed (") + sqlite3_errmsg(db) + ")";
            return failure.empty();
        });
        if (!done)
            return failure;
    }
    if (!hasTables(db, schemaTables()))
        return "not a patient database (its tables are missing)";
    return std::string();
}

std::string useJournalAndKeys(sqlite3* db)
{
    sqliteStatement journal(db, "PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.utf8(0) != "wal")
        return std::string("cannot switch to the write-ahead journal (") + sqlite3_errmsg(db) + ")";
    if (!execute(db, "PRAGMA foreign_keys = ON"))
        return std::string("cannot switch foreign keys on (") + sqlite3_errmsg(db) + ")";
    return std::string();
}

} // namespace

bool beginWrite(sqlite3* db, std::string& error)
{
    if (execute(db, "BEGIN IMMEDIATE"))
        return true;
    error = std::string("cannot start writing (") + sqlite3_errmsg(db) + ")";
    return false;
}

bool commitOrRollBack(sqlite3* db, bool keep, std::string& error)
{
    if (keep && execute(db, "COMMIT"))
        return true;
    if (keep)
        error = std::string("cannot commit (") + sqlite3_errmsg(db) + ")";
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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        error = std::string("cannot open the database file (") + sqlite3_errmsg(db) + ")";
    else
    {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        error = quickCheck(db);
        if (error.empty())
            error = upgrade(db, path, steps);
        if (error.empty())
            error = useJournalAndKeys(db);
    }
    if (error.empty())
        return db;
    sqlite3_close(db);
    return nullptr;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
