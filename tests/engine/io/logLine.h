// Checks the debug lines the mesh files print: in a pattern, '#' stands for a run of digits and
// '*' for any text.
#pragma once

#include <string>

namespace roveze_test
{

inline bool matchesLog(const char* text, const char* pattern)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
    {
        for (const char* t = text;; ++t)
        {
            if (matchesLog(t, pattern + 1))
                return true;
            if (*t == '\0')
                return false;
        }
    }
    if (*pattern == '#')
    {
        const char* t = text;
        while (*t >= '0' && *t <= '9')
            ++t;
        return t > text && matchesLog(t, pattern + 1);
    }
    return *text == *pattern && matchesLog(text + 1, pattern + 1);
}

inline bool matchesLog(const std::string& text, const std::string& pattern)
{
    return matchesLog(text.c_str(), pattern.c_str());
}

} // namespace roveze_test
