#include "plugins/patientdb/fileCheck.h"

#include "plugins/patientdb/oldTextForm.h"
#include "plugins/patientdb/schema.h"
#include "plugins/patientdb/sqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

// The check of the whole file stops after ten findings (a table's after a hundred); an error quotes the
// first three.
const char* const integrityCheckSql = "PRAGMA integrity_check(10)";
const std::size_t quotedCheckLines = 3;
// Readers at once, the calling thread among them.
const unsigned mostReaders = 4;

// The findings of a check statement, heading lines left out; false when it could not run to its end.
bool readFindings(sqliteStatement& check, std::vector<std::string>& lines)
{
    while (check.step())
    {
        // A finding may take several lines; a heading line ("*** in database main ***") names no cause.
        std::istringstream answer(check.utf8(0));
        for (std::string line; std::getline(answer, line);)
            if (!line.empty() && line.compare(0, 3, "***") != 0)
                lines.push_back(line);
    }
    return !check.failed();
}

bool passed(const std::vector<std::string>& lines)
{
    return lines.size() == 1 && lines[0] == "ok";
}

// "damaged database" with the first findings; empty when every check passed.
std::string damageOf(const std::vector<std::vector<std::string>>& checks)
{
    std::vector<std::string> lines;
    bool damaged = false;
    for (const std::vector<std::string>& check : checks)
        if (!passed(check))
        {
            damaged = true;
            lines.insert(lines.end(), check.begin(), check.end());
        }
    if (!damaged)
        return std::string();
    std::string quoted;
    for (std::size_t i = 0; i < lines.size() && i < quotedCheckLines; ++i)
        quoted += (i == 0 ? "" : "; ") + lines[i];
    return "damaged database (" + (quoted.empty() ? std::string("the check gave no cause") : quoted) + ")";
}

// One question a reader asks the file: the quick check of the whole file (no table), the full check of
// a table, or whether a table holds texts of the old form.
struct question
{
    enum kind
    {
        quickCheck,
        tableCheck,
        oldForm
    } what;
    std::string table;
};

struct answer
{
    bool read = false;
    bool busy = false;
    std::string cause; // why the question could not be answered
    std::vector<std::string> findings; // of a check
    bool oldForm = false;
};

answer ask(const question& q, const connectionPlace& place)
{
    answer out;
    sqlite3* db = openConnection(place, out.cause);
    if (!db)
        return out;
    if (q.what == question::oldForm)
        out.read = holdsOldForm(db, q.table, out.oldForm);
    else
    {
        sqliteStatement check(db, q.what == question::quickCheck ? "PRAGMA quick_check(10)"
                                                                 : "SELECT * FROM pragma_integrity_check(?1)");
        if (q.what == question::tableCheck)
            check.bindUtf8(q.table);
        out.read = readFindings(check, out.findings);
    }
    if (!out.read)
    {
        out.busy = wasBusy(db);
        out.cause = withCause("not a readable database", db);
    }
    sqlite3_close(db);
    return out;
}

// Each question's answer in its place, asked by a few readers at once that take the questions in turn.
// Where no thread can be started, the calling thread asks them all.
std::vector<answer> askAll(const std::vector<question>& questions, const connectionPlace& place)
{
    std::vector<answer> answers(questions.size());
    std::atomic<std::size_t> next{0};
    auto reader = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < questions.size();)
            answers[i] = ask(questions[i], place);
    };
    const std::size_t readers =
        std::min<std::size_t>({questions.size(), mostReaders, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < readers; ++i)
    {
        try
        {
            helpers.emplace_back(reader);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    reader();
    for (std::thread& helper : helpers)
        helper.join();
    return answers;
}

} // namespace

std::string integrityCheck(sqlite3* db)
{
    std::vector<std::string> lines;
    sqliteStatement check(db, integrityCheckSql);
    if (!readFindings(check, lines))
        return withCause("not a readable database", db);
    return damageOf({lines});
}

spreadCheck checkSpread(sqlite3* db, const connectionPlace& place)
{
    spreadCheck out;
    std::vector<question> questions{{question::quickCheck, ""}};
    {
        sqliteStatement tables(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid");
        while (tables.step())
            questions.push_back({question::tableCheck, tables.utf8(0)});
        if (tables.failed())
        {
            out.failure = withCause("not a readable database", db);
            out.busy = wasBusy(db);
            return out;
        }
    }
    // A file that cannot be written keeps its texts as they are.
    if (!isReadOnly(db))
        for (const std::string& table : schemaTables())
            questions.push_back({question::oldForm, table});

    const std::vector<answer> answers = askAll(questions, place);
    std::vector<std::vector<std::string>> findings;
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        const answer& a = answers[i];
        if (!a.read && out.failure.empty())
        {
            out.failure = a.cause;
            out.busy = a.busy;
        }
        if (questions[i].what != question::oldForm)
            findings.push_back(a.findings);
        out.oldForm = out.oldForm || a.oldForm;
    }
    if (out.failure.empty())
        out.failure = damageOf(findings);
    return out;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
