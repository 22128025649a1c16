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
