// What an outside reader (python3-xlrd, tests/support/readWorkbook.py) finds in an XLS workbook: the
// sheet names and every cell with its kind, format and value.
#pragma once

#include "tests/support/commandOutput.h"

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace roveze_test
{

struct workbookCell
{
    std::string kind; // text, number, blank or other
    int format = -1;
    std::string numberFormat;
    std::string value; // UTF-8; numbers as Python's repr
};

struct workbookCells
{
    bool read = false;
    std::string output;
    std::vector<std::string> sheetNames;
    // By (sheet, row, column).
    std::map<std::tuple<int, int, int>, workbookCell> cells;

    const workbookCell* at(int sheet, int row, int column) const
    {
        const auto found = cells.find({sheet, row, column});
        return found == cells.end() ? nullptr : &found->second;
    }
    // The value of the cell; "<none>" without one.
    std::string valueAt(int sheet, int row, int column) const
    {
        const workbookCell* cell = at(sheet, row, column);
        return cell ? cell->value : "<none>";
    }
};

inline workbookCells readWorkbookCells(const std::string& path)
{
    workbookCells book;
    bool ended0 = false;
    book.output =
        commandOutput("/usr/bin/python3 '" ROVEZE_SOURCE_DIR "/tests/support/readWorkbook.py' '" + path + "'", &ended0);
    book.read = ended0;
    std::istringstream lines(book.output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 3 && fields[0] == "sheet")
            book.sheetNames.push_back(fields[2]);
        else if (fields.size() >= 7 && fields[0] == "cell")
            book.cells[{std::stoi(fields[1]), std::stoi(fields[2]), std::stoi(fields[3])}] =
                workbookCell{fields[4], std::stoi(fields[5]), fields[6], fields.size() > 7 ? fields[7] : ""};
    }
    return book;
}

} // namespace roveze_test
