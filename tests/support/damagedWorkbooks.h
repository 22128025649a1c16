// Damaged copies of a workbook written by python3-xlwt (the report template): each changes the bytes where
// a record or name stands. The writer keeps the workbook stream in the file's sectors in order, so its
// records can be found in the file.
#pragma once

#include <string>
#include <vector>

namespace roveze_test
{

struct damagedWorkbook
{
    const char* what;
    std::string bytes;
    // The workbook still loads; only its first sheet is refused.
    bool loads = false;
};

// The damaged copies of good; empty when one of the places is not found in it.
inline std::vector<damagedWorkbook> damagedWorkbooks(const std::string& good)
{
    struct damage
    {
        const char* what;
        std::string pattern;
        std::size_t at; // within the pattern
        std::string replacement;
        bool loads;
    };
    const damage damages[] = {
        {"an earlier version's workbook", std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8), 4,
         std::string("\x00\x05", 2), false},
        {"a record past its stream", std::string("\x3e\x02\x12\x00", 4), 2, std::string("\xf0\xff", 2), false},
        {"a sheet past its stream", std::string("\x85\x00\x0e\x00", 4), 4, std::string("\xff\xff\xff\x00", 4), false},
        {"no workbook stream", std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16), 0, "X", false},
        {"a range of blanks with a wrong last column", std::string("\xbe\x00\x14\x00", 4), 4 + 18,
         std::string("\x09\x00", 2), true},
    };
    std::vector<damagedWorkbook> out = {{"no compound file", "ID;P\nC;Y1;X1;K\"text\"\nE\n"},
                                        {"a truncated file", good.substr(0, good.size() / 2)}};
    for (const damage& d : damages)
    {
        const std::size_t at = good.find(d.pattern);
        if (at == std::string::npos)
            return {};
        std::string bad = good;
        bad.replace(at + d.at, d.replacement.size(), d.replacement);
        out.push_back({d.what, bad, d.loads});
    }
    return out;
}

} // namespace roveze_test
