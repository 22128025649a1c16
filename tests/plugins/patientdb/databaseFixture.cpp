#include "tests/plugins/patientdb/databaseFixture.h"

#include "engine/system/textEncoding.h"
#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/support/childProcess.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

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

void writeFilledDatabase(const std::string& file)
{
    RIR::THIRD_PARTY::DB::sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(file)) << db.lastError();
    ASSERT_TRUE(db.insertSurgery(person(L"S-001", L"Main")));
    ASSERT_TRUE(db.insertDoctor(person(L"D-001", L"Doc")));
    ASSERT_TRUE(db.connectDoctor(L"S-001", L"D-001"));
    for (int i = 0; i < 200; ++i)
    {
        const std::wstring id = L"P-" + std::to_wstring(1000 + i);
        ASSERT_TRUE(db.insertPatient(person(id, L"Name " + std::to_wstring(i), std::wstring(200, L'x'))));
        ASSERT_TRUE(db.connectPatient(L"D-001", id));
    }
    ASSERT_TRUE(db.addCase(0, L"CASE_1//case.xml", L"P-1000"));
}

void damageIdIndex(const std::string& file)
{
    damageIdIndexAfter(file, "");
}

void damageIdIndexAfter(const std::string& file, const std::string& script)
{
    damageIndexAfter(file, script, "sqlite_autoindex_patients_1", "P-1150");
}

void damageIndexAfter(const std::string& file, const std::string& script, const std::string& index, const std::string& key)
{
    writeFilledDatabase(file);
    if (!script.empty())
    {
        ASSERT_EQ(sqliteTool(file, script), "");
    }
    const std::string layout = sqliteTool(file, "PRAGMA page_size;\nSELECT rootpage FROM sqlite_schema WHERE name = '" + index +
                                                    "';\nSELECT count(*) FROM dbstat WHERE name = '" + index + "';\n");
    std::size_t pageSize = 0, rootPage = 0, pages = 0;
    ASSERT_EQ(std::sscanf(layout.c_str(), "%zu %zu %zu", &pageSize, &rootPage, &pages), 3) << layout;
    ASSERT_EQ(pages, 1u) << layout;
    std::string bytes = readBytes(file);
    const std::size_t at = bytes.find(key, (rootPage - 1) * pageSize);
    ASSERT_LT(at, rootPage * pageSize) << layout;
    ++bytes[at + key.size() - 1];
    ASSERT_TRUE(writeBytes(file, bytes));
}

std::string bytesOf(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned b : values)
        out += char(b);
    return out;
}

int asReaderOnly(const std::string& file)
{
    const uid_t nobodyId = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobodyId) != 0 || setuid(nobodyId) != 0))
        return 10;
    if (access(file.c_str(), W_OK) == 0 || access(std::filesystem::path(file).parent_path().c_str(), W_OK) == 0)
        return 11; // the test would not test what it says
    return 0;
}

int openForReadingOnly(dbInterface& db, const std::string& file)
{
    if (const int code = asReaderOnly(file))
        return code;
    if (!db.openDatabase(file))
    {
        std::cerr << "open: " << db.lastError() << "\n";
        return 2;
    }
    const std::string notice = db.lastError();
    if (notice.find("read-only") == std::string::npos || notice.find("cannot be saved") == std::string::npos)
    {
        std::cerr << "notice: " << notice << "\n";
        return 3;
    }
    return 0;
}

int runOnReadOnlyFile(const std::string& folder, const std::string& file, const std::string& role)
{
    namespace fs = std::filesystem;
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readable);
    fs::permissions(folder, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    const int code = runChild(role, file);
    fs::permissions(folder, fs::perms::owner_all);
    return code;
}

} // namespace roveze_test
