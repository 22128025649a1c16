// Opening the database file: a missing file is created for the owner only; a damaged or foreign
// file is refused without being written; an older schema is migrated in one transaction after a
// copy of the file was written beside it ("<file>.v<version>.bak").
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
// reason in error.
sqlite3* openDatabaseFile(const std::string& path, const schemaSteps& steps, std::string& error);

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
