// The start-up command line split into words.
//
// Separators are space, tab, carriage return and line feed. A double quote switches quoting on and
// off and is removed; inside quotes a separator is an ordinary character, and a quote inside a word
// does not split it (a"b c"d is the one word "ab cd"). A quote at a word start begins a word, so a
// pair of quotes standing alone is an empty word. There is no escape character.
#pragma once

#include <string>
#include <vector>

// The words of text in order (none for a null or empty text).
std::vector<std::string> splitCommandLine(const char* text);

// The same words as count pointers to terminated texts, followed by a null pointer, all in one block
// the caller releases with std::free. Null, count 0, when the block cannot be had.
char** commandLineToArgv(const char* text, unsigned& count);

// The first word, in any letter case, of a practice system that starts the program for a patient.
constexpr const char* PRACTICE_SYSTEM_KEYWORD = "VARNOLIX";

// Whether the words are a practice system's: the first word, upper-cased, is the keyword.
bool isPracticeSystemCall(const std::vector<std::string>& words);

// The file the program is started to open: the first word, unless the words are a practice system's;
// empty without words.
std::string startArgumentOf(const std::vector<std::string>& words);
