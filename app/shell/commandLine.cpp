#include "app/shell/commandLine.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::vector<std::string> splitCommandLine(const char* text)
{
    std::vector<std::string> words;
    if (!text)
        return words;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = text; *p; ++p)
    {
        if (*p == '"')
        {
            if (!inWord)
                words.emplace_back();
            inWord = true;
            quoted = !quoted;
        }
        else if (isSeparator(*p) && !quoted)
            inWord = false;
        else
        {
            if (!inWord)
                words.emplace_back();
            inWord = true;
            words.back() += *p;
        }
    }
    return words;
}

char** commandLineToArgv(const char* text, unsigned& count)
{
    const std::vector<std::string> words = splitCommandLine(text);
    const std::size_t table = (words.size() + 1) * sizeof(char*);
    std::size_t size = table;
    for (const std::string& word : words)
        size += word.size() + 1;
    char** argv = static_cast<char**>(std::malloc(size));
    count = 0;
    if (!argv)
        return nullptr;
    char* characters = reinterpret_cast<char*>(argv) + table;
    for (std::size_t k = 0; k < words.size(); ++k)
    {
        argv[k] = characters;
        std::memcpy(characters, words[k].c_str(), words[k].size() + 1);
        characters += words[k].size() + 1;
    }
    argv[words.size()] = nullptr;
    count = unsigned(words.size());
    return argv;
}

bool isPracticeSystemCall(const std::vector<std::string>& words)
{
    if (words.empty())
        return false;
    std::string first = words[0];
    for (char& c : first)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return first == PRACTICE_SYSTEM_KEYWORD;
}

std::string startArgumentOf(const std::vector<std::string>& words)
{
    return words.empty() || isPracticeSystemCall(words) ? std::string() : words[0];
}
