// Conversions between UTF-8 narrow strings and wide strings, the one pair the whole engine uses.
#pragma once

#include <string>

namespace RIR
{
namespace GUI
{

// Narrow strings hold UTF-8; a wide string holds one character per element.
//
// A character above U+FFFF is written in its four-byte form. Each element is
// encoded on its own, so surrogates in a wide string become three bytes each.
// Reading accepts the four-byte form and a pair of three-byte surrogates, the
// form earlier versions wrote.

// False when a multi-byte sequence is cut off by the end of the text. Only the
// lead bytes are looked at; bytes in continuation positions are not checked.
bool isValidUtf8(const std::string& text);

// out becomes the characters of text. Text that fails isValidUtf8 is taken as
// one character per byte (the byte's value).
void convertUtf8ToUnicode(const std::string& text, std::wstring& out);

// Appends the UTF-8 form of text to out, keeping out's old content in front. An
// element above U+10FFFF is not a character and becomes U+FFFD.
void convertUnicodeToUtf8(const std::wstring& text, std::string& out);

} // namespace GUI
} // namespace RIR
