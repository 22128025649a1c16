// One prepared SQLite statement: values are bound as parameters in order, rows are read column by
// column, and the statement is finalised when the object goes.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

class sqliteStatement
{
public:
    sqliteStatement(sqlite3* db, const char* sql);
    ~sqliteStatement();
    sqliteStatement(const sqliteStatement&) = delete;
    sqliteStatement& operator=(const sqliteStatement&) = delete;

    // Each binds the next parameter; wide text is bound as its UTF-8 form. Wide text holding a NUL
    // (SQLite's text matching stops there), a surrogate or a value above U+10FFFF is refused: the
    // statement fails and refusal() says why.
    sqliteStatement& bind(const std::wstring& text);
    sqliteStatement& bindUtf8(const std::string& text);
    sqliteStatement& bind(std::int64_t value);
    // Null for empty text.
    sqliteStatement& bindOrNull(const std::wstring& text);

    // True while there is a row; false at the end or on an error (failed() tells).
    bool step();
    // Steps to the end; true without an error.
    bool run();
    bool failed() const { return error; }
    // Why a value was refused; empty when none was.
    const std::string& refusal() const { return refused; }

    std::wstring text(int column) const;
    std::string utf8(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
    int next = 1;
    bool error = false;
    std::string refused;
};

// Runs SQL text without values (one or more statements); false on an error.
bool execute(sqlite3* db, const char* sql);

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
