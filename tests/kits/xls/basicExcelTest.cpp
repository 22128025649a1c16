// The spreadsheet kit on the program's report template and on workbooks an outside writer made: what it
// writes is read back by an outside reader (python3-xlrd), and damaged files are refused before
// anything is written.
#include "kits/xls/basicExcel.h"

#include "tests/support/damagedWorkbooks.h"
#include "tests/support/tempFolder.h"
#include "tests/support/workbookCells.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using EXCEL::BasicExcel;
using EXCEL::BasicExcelCell;
using EXCEL::BasicExcelWorksheet;
using roveze_test::readWorkbookCells;
using roveze_test::tempFolder;

const std::string templatePath = ROVEZE_SOURCE_DIR "/resources/exporter/template.xls";

TEST(basicExcel, aSheetWrittenAgainReadsAsTheTemplate)
{
    tempFolder dir;
    BasicExcel book;
    ASSERT_TRUE(book.Load(templatePath));
    ASSERT_NE(book.GetWorksheet(0), nullptr);
    ASSERT_TRUE(book.SaveAs(dir.file("copy.xls")));

    const auto original = readWorkbookCells(templatePath);
    const auto copy = readWorkbookCells(dir.file("copy.xls"));
    ASSERT_TRUE(original.read) << original.output;
    ASSERT_TRUE(copy.read) << copy.output;
    EXPECT_EQ(copy.sheetNames, original.sheetNames);
    ASSERT_EQ(copy.cells.size(), original.cells.size());
    for (const auto& [where, cell] : original.cells)
    {
        const auto* written = copy.at(std::get<0>(where), std::get<1>(where), std::get<2>(where));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->kind, cell.kind);
        EXPECT_EQ(written->format, cell.format);
        EXPECT_EQ(written->value, cell.value);
    }
}

TEST(basicExcel, cellsTakeTextsIntegersAndFormatsOfOtherCells)
{
    tempFolder dir;
    BasicExcel book;
    ASSERT_TRUE(book.Load(templatePath));
    BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    ASSERT_NE(sheet, nullptr);
    // (22, 3) lies in a range of blank cells: its own format is read, not the range's first.
    const std::uint16_t twoDecimals = sheet->Cell(22, 3)->GetFormatIndex();
    const std::uint16_t heading = sheet->Cell(21, 0)->GetFormatIndex();
    EXPECT_NE(twoDecimals, sheet->Cell(22, 1)->GetFormatIndex());

    struct textCase
    {
        unsigned row, column;
        std::wstring text;
        std::string read;
    };
    const textCase texts[] = {
        {22, 3, L"12.3", "12.3"},
        {41, 0, L"M\u00fcller \u012f", "M\u00fcller \u012f"},
        {0, 7, std::wstring(300, L'x'), std::string(255, 'x')},
        {5, 200, L"(12) 0.25", "(12) 0.25"},
    };
    for (const textCase& t : texts)
    {
        sheet->Cell(t.row, t.column)->SetWString(t.text);
        ASSERT_TRUE(sheet->Cell(t.row, t.column)->SetFormatIndex(twoDecimals));
    }
    struct numberCase
    {
        unsigned row, column;
        int value;
        std::string read;
    };
    const numberCase numbers[] = {{63, 0, 11, "11.0"}, {63, 1, -47, "-47.0"}, {100, 2, 1 << 30, "1073741824.0"}};
    for (const numberCase& n : numbers)
    {
        sheet->Cell(n.row, n.column)->SetInteger(n.value);
        ASSERT_TRUE(sheet->Cell(n.row, n.column)->SetFormatIndex(heading));
    }
    EXPECT_EQ(sheet->Cell(65536, 0), nullptr);
    EXPECT_EQ(sheet->Cell(0, 256), nullptr);
    EXPECT_FALSE(sheet->Cell(1, 1)->SetFormatIndex(std::uint16_t(book.formatCount())));
    ASSERT_TRUE(book.SaveAs(dir.file("filled.xls")));

    const auto read = readWorkbookCells(dir.file("filled.xls"));
    ASSERT_TRUE(read.read) << read.output;
    for (const textCase& t : texts)
    {
        const auto* cell = read.at(0, int(t.row), int(t.column));
        ASSERT_NE(cell, nullptr) << t.row << "," << t.column;
        EXPECT_EQ(cell->kind, "text");
        EXPECT_EQ(cell->value, t.read);
        EXPECT_EQ(cell->format, twoDecimals);
        EXPECT_EQ(cell->numberFormat, "0.00");
    }
    for (const numberCase& n : numbers)
    {
        const auto* cell = read.at(0, int(n.row), int(n.column));
        ASSERT_NE(cell, nullptr) << n.row << "," << n.column;
        EXPECT_EQ(cell->kind, "number");
        EXPECT_EQ(cell->value, n.read);
        EXPECT_EQ(cell->format, heading);
    }
    // A cell only looked at is not written; the template's other cells stay.
    EXPECT_EQ(read.at(0, 1, 1), nullptr);
    ASSERT_NE(read.at(0, 19, 0), nullptr);
    EXPECT_EQ(read.at(0, 19, 0)->value, "Caption");
    EXPECT_EQ(read.at(0, 22, 7)->kind, "blank");
}

TEST(basicExcel, renameGivesAValidSheetName)
{
    struct renameCase
    {
        std::wstring wanted;
        bool renamed;
        std::wstring name;
    };
    const renameCase cases[] = {
        {L"P12 Ann Lee", true, L"P12 Ann Lee"},
        {L"a/b\\c:[d]*?", true, L"a_b_c__d___"},
        {L"'quoted'", true, L"_quoted_"},
        {std::wstring(40, L'n'), true, std::wstring(31, L'n')},
        {L"tab\there", true, L"tab_here"},
        {L"", false, L"Report"},
    };
    for (const renameCase& c : cases)
    {
        BasicExcel book;
        ASSERT_TRUE(book.Load(templatePath));
        BasicExcelWorksheet* sheet = book.GetWorksheet(0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Rename(c.wanted), c.renamed);
        EXPECT_EQ(sheet->GetName(), c.name);
    }

    tempFolder dir;
    BasicExcel book;
    ASSERT_TRUE(book.Load(templatePath));
    ASSERT_TRUE(book.GetWorksheet(0)->Rename(L"Set-up M\u00fcller [2024]"));
    ASSERT_TRUE(book.SaveAs(dir.file("named.xls")));
    const auto read = readWorkbookCells(dir.file("named.xls"));
    ASSERT_TRUE(read.read) << read.output;
    ASSERT_EQ(read.sheetNames.size(), 1u);
    EXPECT_EQ(read.sheetNames[0], "Set-up M\u00fcller _2024_");
}

// A workbook of two sheets with shared texts in both, written by the outside writer.
bool writeTwoSheets(const std::string& path)
{
    bool ended0 = false;
    roveze_test::commandOutput("/usr/bin/python3 -c \"import sys, xlwt; b = xlwt.Workbook(); "
                               "a = b.add_sheet('First'); a.write(0, 0, 'one'); a.write(1, 1, 2.5); "
                               "s = b.add_sheet('Second'); s.write(0, 0, 'two'); s.write(3, 2, 7); "
                               "s.write(4, 0, 'one'); b.save(sys.argv[1])\" '" + path + "'",
                               &ended0);
    return ended0;
}

TEST(basicExcel, otherSheetsKeepTheirCellsWhenTheFirstGrows)
{
    tempFolder dir;
    ASSERT_TRUE(writeTwoSheets(dir.file("two.xls")));
    BasicExcel book;
    ASSERT_TRUE(book.Load(dir.file("two.xls")));
    BasicExcelWorksheet* first = book.GetWorksheet(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Rename(L"second"));
    ASSERT_TRUE(first->Rename(std::wstring(31, L'L')));
    for (unsigned row = 0; row < 200; ++row)
        first->Cell(row, 3)->SetWString(L"added " + std::to_wstring(row));
    ASSERT_TRUE(book.SaveAs(dir.file("grown.xls")));

    const auto original = readWorkbookCells(dir.file("two.xls"));
    const auto grown = readWorkbookCells(dir.file("grown.xls"));
    ASSERT_TRUE(grown.read) << grown.output;
    ASSERT_EQ(grown.sheetNames.size(), 2u);
    EXPECT_EQ(grown.sheetNames[1], "Second");
    for (const auto& [where, cell] : original.cells)
    {
        if (std::get<0>(where) != 1)
            continue;
        const auto* kept = grown.at(1, std::get<1>(where), std::get<2>(where));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->value, cell.value);
        EXPECT_EQ(kept->format, cell.format);
    }
    EXPECT_EQ(grown.at(0, 0, 0)->value, "one");
    EXPECT_EQ(grown.at(0, 199, 3)->value, "added 199");
}

TEST(basicExcel, damagedFilesAreRefusedAndNothingIsWritten)
{
    std::vector<roveze_test::damagedWorkbook> files = roveze_test::damagedWorkbooks(roveze_test::readBytes(templatePath));
    ASSERT_FALSE(files.empty());
    files.push_back({"no file", ""});
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.what);
        tempFolder dir;
        const std::string input = dir.file("input.xls");
        if (!f.bytes.empty())
        {
            ASSERT_TRUE(roveze_test::writeBytes(input, f.bytes));
        }
        BasicExcel book;
        EXPECT_EQ(book.Load(input), f.loads);
        EXPECT_EQ(book.GetWorksheet(0), nullptr);
        EXPECT_EQ(book.SaveAs(dir.file("out.xls")), f.loads);
        EXPECT_EQ(std::filesystem::exists(dir.file("out.xls")), f.loads);
    }
}

TEST(basicExcel, aSaveThatCannotBeWrittenFails)
{
    tempFolder dir;
    BasicExcel book;
    EXPECT_FALSE(book.SaveAs(dir.file("nothing.xls")));
    ASSERT_TRUE(book.Load(templatePath));
    EXPECT_FALSE(book.SaveAs(dir.file("missing/out.xls")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nothing.xls")));
}

} // namespace
