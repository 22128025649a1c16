// Conversions between UTF-8 narrow strings and wide strings, the one pair the whole engine uses.
#pragma once

#include <string>

namespace RIR
{
namespace GUI
{

// Narrow strings hold UTF-8; a wide string holds one character per element.
//
// Files written by the engine keep every character in at most three bytes:
// a character above U+FFFF is written as its two UTF-16 surrogates, three bytes
// each. Reading accepts that form and the four-byte form of other programs.

// False when a multi-byte sequence is cut off by the end of the text. Only the
// lead bytes are looked at; bytes in continuation positions are not checked.
bool isValidUtf8(const std::string& text);

// out becomes the characters of text. Text that fails isValidUtf8 is taken as
// one character per byte (the byte's value).
void convertUtf8ToUnicode(const std::string& text, std::wstring& out);

// Appends the UTF-8 form of text to out, keeping out's old content in front.
void convertUnicodeToUtf8(const std::wstring& text, std::string& out);

} // namespace GUI
} // namespace RIR
