// Opening the database file: a missing file is created for the owner only; a damaged or foreign
// file is refused without being written; an older schema is migrated in one transaction after a
// copy of the file was written beside it ("<file>.v<version>.bak"); texts of the old form
// (oldTextForm.h) are then converted in one transaction checked before it commits.
//
// Several programs may open one file at once, a new one too: each waits for the others' set-up
// (the journal switch, the schema's creation or check) and then finds the schema whole.
//
// A file this program may not write is opened for reading. In a folder it may write, the journal's
// side files ("-wal", "-shm") are made there as for any reader and stay behind, and changes that
// other programs save are seen; in a read-only folder the file is read as it stands (a journal left
// beside it is read when its side files are there). Either way every change is refused with
// readOnlyNotice, and a file whose schema would need updating is not opened.
#pragma once

#include "plugins/patientdb/schema.h"

#include <string>

struct sqlite3;

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

// The open connection (write-ahead journal, foreign keys on, 5 s busy time-out), or null and the
// reason in error. The file passes SQLite's full integrity check (fileCheck.h), indexes included,
// before anything is written to it; a damaged file's error quotes the check's first findings.
sqlite3* openDatabaseFile(const std::string& path, const schemaSteps& steps, std::string& error);

// Where a connection reaches the file: the name and the flags of sqlite3_open_v2.
struct connectionPlace
{
    std::string name;
    int flags = 0;
};

// A connection that waits for another connection's lock, looking every 0.2 ms for at most the busy
// time-out, or null and the reason in error.
sqlite3* openConnection(const connectionPlace& place, std::string& error);

extern const char* const readOnlyNotice;
// what, followed by SQLite's message of the latest failure in brackets.
std::string withCause(const std::string& what, sqlite3* db);
// The latest call failed on a lock that another connection holds.
bool wasBusy(sqlite3* db);
// The connection was opened for reading only.
bool isReadOnly(sqlite3* db);

// Each sets error when it fails.
bool beginWrite(sqlite3* db, std::string& error);
bool commitOrRollBack(sqlite3* db, bool keep, std::string& error);

// Runs body inside BEGIN IMMEDIATE ... COMMIT (waiting up to the busy time-out for other writers);
// rolls back when body or the commit fails. body sets error when it fails.
template <class Body> bool inWriteTransaction(sqlite3* db, std::string& error, Body body)
{
    return beginWrite(db, error) && commitOrRollBack(db, body(), error);
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
