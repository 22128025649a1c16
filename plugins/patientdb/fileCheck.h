// SQLite's full integrity check of a database file (pages, tables, every index holding exactly its
// table's rows), on the connection given or spread over connections of their own.
//
// Spread, the check is SQLite's quick check of the whole file (every page, the free list, NOT NULL
// and CHECK constraints) beside its full check of each table with its indexes, which together check
// what the full check of the file does; they run at once, so opening a large file waits about as long
// as the check of its largest table.
#pragma once

#include "plugins/patientdb/databaseFile.h"

#include <string>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

// On db: empty when the file passes, else "damaged database" quoting the check's first findings, or
// why the file cannot be read.
std::string integrityCheck(sqlite3* db);

struct spreadCheck
{
    std::string failure; // as integrityCheck's
    bool busy = false;   // the failure was a lock that another connection holds
    bool oldForm = false; // a table of the schema holds texts of the old form (oldTextForm.h)
};

// The full check through readers at place, the tables listed on db (which a read has then brought to
// a consistent state: a journal left by a crash rolled back). Unless db may not write, the readers ask
// too whether the schema's tables hold texts of the old form.
spreadCheck checkSpread(sqlite3* db, const connectionPlace& place);

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
