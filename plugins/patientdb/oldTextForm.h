// Text in the form earlier versions stored: a character above U+FFFF as its two UTF-16 halves, each
// written as a three-byte sequence (ED A0..AF xx, then ED B0..BF xx) instead of UTF-8's four bytes.
// SQLite compares such text as two U+FFFD, so a search for the character itself never finds it; the
// file's texts are brought into UTF-8 once, when it is opened.
#pragma once

#include <string>

struct sqlite3;

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

// out becomes text with every pair of halves as the four-byte form of its character. False, out
// untouched, when text holds no pair, or holds anything else that is not UTF-8 (a lone half, a
// stray or cut-off sequence): such text is not taken for the old form and is left as it is.
bool utf8FromOldForm(const std::string& text, std::string& out);

// Whether a text of the table holds a pair of halves, asked in one pass over its rows on any
// connection to the file; false when the table cannot be read. A table that is not there holds none.
bool holdsOldForm(sqlite3* db, const std::string& table, bool& holds);

// Converts every text of the schema's tables that utf8FromOldForm converts, in one write transaction
// that is committed only when the full integrity check then passes. Does nothing (and answers empty)
// for a file opened for reading or without old-form text; otherwise the reason it failed, with the
// file as it was.
std::string convertOldTextForm(sqlite3* db);

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
