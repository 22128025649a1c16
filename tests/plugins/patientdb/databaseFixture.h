// Helpers of the patient database tests: records, a delegate that keeps what each listing delivers,
// and the sqlite3 command-line tool run on a file.
#pragma once

#include "common/case/dbInterface.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace roveze_test
{

using RIR::THIRD_PARTY::DB::dbInterface;
using RIR::THIRD_PARTY::DB::dbRecord;

// A record with an id and names, the other fields empty.
dbRecord person(const std::wstring& id, const std::wstring& name = L"", const std::wstring& secondName = L"");
// A record whose every field (id included) is text.
dbRecord filledWith(const std::wstring& text);

// Keeps a copy of the interface's record each time the listing calls back, then runs alsoOnRow.
class rowRecorder
{
public:
    explicit rowRecorder(dbInterface& db) : db(db) {}
    RIR::THIRD_PARTY::DB::dbDelegate perRow();
    void onRow();

    std::vector<dbRecord> rows;
    std::function<void()> alsoOnRow;

private:
    dbInterface& db;
};

// The ids of the rows a listing delivers, joined by ','.
std::string idsOf(dbInterface& db, const std::function<bool(dbInterface&, RIR::THIRD_PARTY::DB::dbDelegate)>& listing);
// Listed cases as "patient:path", joined by ','.
std::string casesOf(dbInterface& db, const std::function<bool(dbInterface&, RIR::THIRD_PARTY::DB::dbDelegate)>& listing);
std::string narrow(const std::wstring& text);

// A database of the plug-in's schema with a surgery S-001, a doctor D-001 linked to it, 200 patients
// P-1000 to P-1199 linked to the doctor and a case of P-1000.
void writeFilledDatabase(const std::string& file);
// The filled database with one id in the patients' id index (a single page) changed to its
// neighbour's: the table keeps the row, its index entry points elsewhere.
void damageIdIndex(const std::string& file);
// The same with the script run by the sqlite3 tool on the filled database before the damage.
void damageIdIndexAfter(const std::string& file, const std::string& script);
// The same in the index of that name (a single page): the first occurrence of key inside it has its
// last character raised by one ("P-1150" becomes "P-1151").
void damageIndexAfter(const std::string& file, const std::string& script, const std::string& index, const std::string& key);

// The bytes of the values.
std::string bytesOf(std::initializer_list<unsigned> values);

// In a child process: a test running as root gives up its rights for the user "nobody"; 0 when the file
// and its folder then cannot be written, else the exit code to end with (10 the rights stayed, 11 the
// file or folder is still writable).
int asReaderOnly(const std::string& file);
// In a child: asReaderOnly, then db opens the file, which it must open for reading with the read-only
// notice as its lastError; 0, or the exit code to end with (2 not opened, 3 no notice).
int openForReadingOnly(RIR::THIRD_PARTY::DB::dbInterface& db, const std::string& file);
// Runs the child role on the file with the file and its folder made readable only; the folder is made
// writable again afterwards. The child's exit code.
int runOnReadOnlyFile(const std::string& folder, const std::string& file, const std::string& role);

// The output of the sqlite3 tool running the SQL script on the file (standard error included).
std::string sqliteTool(const std::string& file, const std::string& script);

} // namespace roveze_test
