#include "plugins/patientdb/sqliteStatement.h"

#include "engine/system/textEncoding.h"

#include <sqlite3.h>

#include <cstdio>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

// Why the text cannot be stored or searched; empty when it can.
std::string whyNotStorable(const std::wstring& text)
{
    for (const wchar_t ch : text)
    {
        const auto u = static_cast<std::uint32_t>(ch);
        if (u == 0)
            return "the text holds a NUL character, which cannot be stored or searched";
        if ((u >= 0xD800u && u <= 0xDFFFu) || u > 0x10FFFFu)
        {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(u));
            return std::string("the text holds ") + code + ", which is not a character";
        }
    }
    return std::string();
}

} // namespace

sqliteStatement::sqliteStatement(sqlite3* db, const char* sql)
{
    error = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK || !statement;
}

sqliteStatement::~sqliteStatement()
{
    sqlite3_finalize(statement);
}

sqliteStatement& sqliteStatement::bind(const std::wstring& text)
{
    if (!error)
        refused = whyNotStorable(text);
    if (!refused.empty())
    {
        error = true;
        ++next;
        return *this;
    }
    std::string utf8Text;
    GUI::convertUnicodeToUtf8(text, utf8Text);
    return bindUtf8(utf8Text);
}

sqliteStatement& sqliteStatement::bindUtf8(const std::string& text)
{
    if (!error)
        error = sqlite3_bind_text(statement, next, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK;
    ++next;
    return *this;
}

sqliteStatement& sqliteStatement::bind(std::int64_t value)
{
    if (!error)
        error = sqlite3_bind_int64(statement, next, value) != SQLITE_OK;
    ++next;
    return *this;
}

sqliteStatement& sqliteStatement::bindOrNull(const std::wstring& text)
{
    if (!text.empty())
        return bind(text);
    if (!error)
        error = sqlite3_bind_null(statement, next) != SQLITE_OK;
    ++next;
    return *this;
}

bool sqliteStatement::step()
{
    if (error)
        return false;
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    error = result != SQLITE_DONE;
    return false;
}

bool sqliteStatement::run()
{
    while (step())
    {
    }
    return !error;
}

std::wstring sqliteStatement::text(int column) const
{
    std::wstring out;
    GUI::convertUtf8ToUnicode(utf8(column), out);
    return out;
}

std::string sqliteStatement::utf8(int column) const
{
    const unsigned char* bytes = sqlite3_column_text(statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), std::size_t(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

std::int64_t sqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement, column);
}

bool execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
