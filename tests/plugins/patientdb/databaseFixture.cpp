#include "tests/plugins/patientdb/databaseFixture.h"

#include "engine/system/textEncoding.h"
#include "tests/support/tempFolder.h"

#include <cstdio>
#include <cstdlib>

namespace roveze_test
{

dbRecord person(const std::wstring& id, const std::wstring& name, const std::wstring& secondName)
{
    dbRecord r;
    r.id = id;
    r.name = name;
    r.secondName = secondName;
    return r;
}

dbRecord filledWith(const std::wstring& text)
{
    return dbRecord{text, text, text, text, text, text, text, text, text, text, text, text, text, text};
}

RIR::THIRD_PARTY::DB::dbDelegate rowRecorder::perRow()
{
    return RIR::SYSTEM::makeSharedDelegate<&rowRecorder::onRow>(this);
}

void rowRecorder::onRow()
{
    rows.push_back(db.record);
    if (alsoOnRow)
        alsoOnRow();
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

namespace
{

std::string joined(dbInterface& db, const std::function<bool(dbInterface&, RIR::THIRD_PARTY::DB::dbDelegate)>& listing,
                   bool asCase)
{
    rowRecorder recorder(db);
    if (!listing(db, recorder.perRow()))
        return "failed";
    std::string out;
    for (const dbRecord& row : recorder.rows)
        out += (out.empty() ? "" : ",") + (asCase ? narrow(row.id) + ":" + narrow(row.name) : narrow(row.id));
    return out;
}

} // namespace

std::string idsOf(dbInterface& db, const std::function<bool(dbInterface&, RIR::THIRD_PARTY::DB::dbDelegate)>& listing)
{
    return joined(db, listing, false);
}

std::string casesOf(dbInterface& db, const std::function<bool(dbInterface&, RIR::THIRD_PARTY::DB::dbDelegate)>& listing)
{
    return joined(db, listing, true);
}

std::string sqliteTool(const std::string& file, const std::string& script)
{
    const std::string scriptFile = file + ".script.sql";
    const std::string outputFile = file + ".tool.txt";
    writeBytes(scriptFile, script);
    const std::string command = "sqlite3 '" + file + "' < '" + scriptFile + "' > '" + outputFile + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string output = readBytes(outputFile);
    std::remove(scriptFile.c_str());
    std::remove(outputFile.c_str());
    return status == 0 ? output : "sqlite3 failed: " + output;
}

} // namespace roveze_test
