// Helpers of the patient database tests: records, a delegate that keeps what each listing delivers,
// and the sqlite3 command-line tool run on a file.
#pragma once

#include "common/case/dbInterface.h"

#include <functional>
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

// The output of the sqlite3 tool running the SQL script on the file (standard error included).
std::string sqliteTool(const std::string& file, const std::string& script);

} // namespace roveze_test
