// File names of the exports, made from case texts and typed names. A text becomes one name in UTF-8 with
// every '/', '\' and NUL turned into '_', so no text can reach another folder; "." and ".." name no file
// and are refused, and the joined path must still lie inside the chosen folder.
#pragma once

#include <string>

namespace EXPORTS
{

// text in UTF-8 with '/', '\' and NUL replaced by '_'.
std::string namePart(const std::wstring& text);

// name made into one file name by namePart; false, out untouched, when that is empty, "." or "..".
bool fileName(const std::wstring& name, std::string& out);

// The path of name (made by fileName) inside folder, joined by joinPath; false, out untouched, when the
// name is refused or the joined path would not stay inside folder.
bool filePath(const std::string& folder, const std::wstring& name, std::string& out);

} // namespace EXPORTS
