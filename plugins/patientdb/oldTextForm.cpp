#include "plugins/patientdb/oldTextForm.h"

#include "plugins/patientdb/databaseFile.h"
#include "plugins/patientdb/fileCheck.h"
#include "plugins/patientdb/schema.h"
#include "plugins/patientdb/sqliteStatement.h"

#include <sqlite3.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

bool inRange(std::string_view text, std::size_t at, unsigned low, unsigned high)
{
    if (at >= text.size())
        return false;
    const unsigned byte = static_cast<unsigned char>(text[at]);
    return byte >= low && byte <= high;
}

bool continuation(std::string_view text, std::size_t at)
{
    return inRange(text, at, 0x80, 0xBF);
}

// The UTF-16 half written as the three bytes at at (ED, then two continuation bytes).
std::uint32_t half(const std::string& text, std::size_t at)
{
    return 0xD000u | (std::uint32_t(static_cast<unsigned char>(text[at + 1]) & 0x3F) << 6) |
           (std::uint32_t(static_cast<unsigned char>(text[at + 2]) & 0x3F));
}

// The length of the well-formed UTF-8 sequence at at; 0 when there is none.
std::size_t sequenceLength(const std::string& text, std::size_t at)
{
    const unsigned lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(text, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        const bool second = lead == 0xE0   ? inRange(text, at + 1, 0xA0, 0xBF)
                            : lead == 0xED ? inRange(text, at + 1, 0x80, 0x9F)
                                           : continuation(text, at + 1);
        return second && continuation(text, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        const bool second = lead == 0xF0   ? inRange(text, at + 1, 0x90, 0xBF)
                            : lead == 0xF4 ? inRange(text, at + 1, 0x80, 0x8F)
                                           : continuation(text, at + 1);
        return second && continuation(text, at + 2) && continuation(text, at + 3) ? 4 : 0;
    }
    return 0;
}

bool isPairAt(std::string_view text, std::size_t at)
{
    return inRange(text, at, 0xED, 0xED) && inRange(text, at + 1, 0xA0, 0xAF) && continuation(text, at + 2) &&
           inRange(text, at + 3, 0xED, 0xED) && inRange(text, at + 4, 0xB0, 0xBF) && continuation(text, at + 5);
}

std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The columns of one table; none when it is not there.
bool columnsOf(sqlite3* db, const std::string& table, std::vector<std::string>& found)
{
    sqliteStatement columns(db, "SELECT name FROM pragma_table_info(?1)");
    columns.bindUtf8(table);
    while (columns.step())
        found.push_back(columns.utf8(0));
    return !columns.failed();
}

// Each column of the schema's tables as (table, column).
std::vector<std::pair<std::string, std::string>> textColumns(sqlite3* db, bool& read)
{
    std::vector<std::pair<std::string, std::string>> found;
    read = true;
    for (const std::string& table : schemaTables())
    {
        std::vector<std::string> columns;
        read = columnsOf(db, table, columns) && read;
        for (const std::string& column : columns)
            found.emplace_back(table, column);
    }
    return found;
}

// The SQL function holds_old_form(value, ...): 1 when a text among the values holds a pair of halves.
// It looks at the bytes only, so texts that are not UTF-8 otherwise answer 1 as well.
void holdsOldFormFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    for (int i = 0; i < count; ++i)
    {
        if (sqlite3_value_type(values[i]) != SQLITE_TEXT)
            continue;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[i]));
        const std::string_view text(bytes ? bytes : "", std::size_t(sqlite3_value_bytes(values[i])));
        for (std::size_t at = text.find('\xED'); at != std::string_view::npos; at = text.find('\xED', at + 1))
            if (isPairAt(text, at))
            {
                sqlite3_result_int(context, 1);
                return;
            }
    }
    sqlite3_result_int(context, 0);
}

bool addHoldsOldForm(sqlite3* db)
{
    return sqlite3_create_function_v2(db, "holds_old_form", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                      nullptr, holdsOldFormFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Finds the old-form texts of every text column, and with convert set writes them in UTF-8. False
// when a statement failed; found tells whether there was any.
bool walkOldTexts(sqlite3* db, bool convert, bool& found)
{
    found = false;
    if (!addHoldsOldForm(db))
        return false;
    bool read = false;
    for (const auto& [table, column] : textColumns(db, read))
    {
        // The pairs are told apart from other texts that are not UTF-8 below.
        const std::string where = " WHERE holds_old_form(" + quoted(column) + ")";
        std::vector<std::pair<std::string, std::string>> changes;
        {
            sqliteStatement texts(db, ("SELECT DISTINCT " + quoted(column) + " FROM " + quoted(table) + where).c_str());
            std::string fixed;
            while (texts.step())
                if (utf8FromOldForm(texts.utf8(0), fixed))
                    changes.emplace_back(texts.utf8(0), fixed);
            if (texts.failed())
                return false;
        }
        found = found || !changes.empty();
        if (!convert)
            continue;
        const std::string update = "UPDATE " + quoted(table) + " SET " + quoted(column) + " = ?1 WHERE " +
                                   quoted(column) + " = ?2";
        for (const auto& [old, fixed] : changes)
        {
            sqliteStatement write(db, update.c_str());
            if (!write.bindUtf8(fixed).bindUtf8(old).run())
                return false;
        }
    }
    return read;
}

} // namespace

bool utf8FromOldForm(const std::string& text, std::string& out)
{
    std::string converted;
    converted.reserve(text.size());
    bool anyPair = false;
    for (std::size_t at = 0; at < text.size();)
    {
        if (isPairAt(text, at))
        {
            const std::uint32_t code = 0x10000u + ((half(text, at) - 0xD800u) << 10) + (half(text, at + 3) - 0xDC00u);
            converted += char(0xF0 | (code >> 18));
            converted += char(0x80 | ((code >> 12) & 0x3F));
            converted += char(0x80 | ((code >> 6) & 0x3F));
            converted += char(0x80 | (code & 0x3F));
            anyPair = true;
            at += 6;
            continue;
        }
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        converted.append(text, at, length);
        at += length;
    }
    if (!anyPair)
        return false;
    out = converted;
    return true;
}

bool holdsOldForm(sqlite3* db, const std::string& table, bool& holds)
{
    holds = false;
    std::vector<std::string> columns;
    if (!addHoldsOldForm(db) || !columnsOf(db, table, columns))
        return false;
    if (columns.empty())
        return true;
    std::string values;
    for (const std::string& column : columns)
        values += (values.empty() ? "" : ", ") + quoted(column);
    sqliteStatement question(db, ("SELECT EXISTS (SELECT 1 FROM " + quoted(table) + " WHERE holds_old_form(" + values +
                                  "))").c_str());
    holds = question.step() && question.integer(0) != 0;
    return !question.failed();
}

std::string convertOldTextForm(sqlite3* db)
{
    if (isReadOnly(db))
        return std::string();
    bool found = false;
    if (!walkOldTexts(db, false, found))
        return withCause("cannot read the texts", db);
    if (!found)
        return std::string();
    std::string failure;
    inWriteTransaction(db, failure, [&] {
        // Another program may have converted them meanwhile; this walk runs under the write lock.
        if (!walkOldTexts(db, true, found))
            failure = withCause("converting texts of the old form failed", db);
        else if (found)
            failure = integrityCheck(db);
        return failure.empty();
    });
    return failure;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
