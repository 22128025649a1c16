#include "app/documents/reportXls.h"

#include "app/documents/exporterSettings.h"
#include "kits/xls/basicExcel.h"

#include <cstdio>

namespace
{

using EXCEL::BasicExcelWorksheet;

// The rows of one report row's block, and the template cells whose formats the blocks take.
const unsigned BLOCK_ROWS = 22, FIRST_BLOCK = 16;
const unsigned CAPTION_ROW = 19, TITLES_ROW = 21, TOOTH_ROW = 22, COLUMNS = 8;
// The texts of the table print with one digit fewer than the PDF report's.
const int VALUE_DIGITS = 3;

void setText(BasicExcelWorksheet& sheet, unsigned row, unsigned column, const std::wstring& text)
{
    sheet.Cell(row, column)->SetWString(text);
}

void setFormatted(BasicExcelWorksheet& sheet, unsigned row, unsigned column, const std::wstring& text,
                  std::uint16_t format)
{
    EXCEL::BasicExcelCell* cell = sheet.Cell(row, column);
    cell->SetWString(text);
    cell->SetFormatIndex(format);
}

// Rows past the sheet's last row are left out: a record of thousands of layers fills what fits.
void writeBlock(BasicExcelWorksheet& sheet, const reportRow& row, unsigned b, const std::uint16_t (&formats)[COLUMNS + 2],
                const std::array<std::wstring, COLUMNS>& titles)
{
    const unsigned base = FIRST_BLOCK + BLOCK_ROWS * b;
    if (base + 6 + reportRow::TOOTH_COUNT > 65536)
        return;
    setFormatted(sheet, base + 3, 0, row.caption, formats[0]);
    for (unsigned k = 0; k < COLUMNS; ++k)
        setFormatted(sheet, base + 5, k, titles[k], formats[1]);
    for (unsigned r = 0; r < reportRow::TOOTH_COUNT; ++r)
    {
        EXCEL::BasicExcelCell* crown = sheet.Cell(base + 6 + r, 0);
        crown->SetInteger(int(row.teeth[r].crownNumber));
        crown->SetFormatIndex(formats[2]);
        for (unsigned k = 1; k < COLUMNS; ++k)
            setFormatted(sheet, base + 6 + r, k, reportToothText(row, r, k, VALUE_DIGITS), formats[2 + k]);
    }
}

} // namespace

bool writeReportXls(const exporterSettings& record, const std::string& templatePath, const std::string& fileName)
{
    // A template that cannot be opened for writing is refused, as one that cannot be read.
    std::FILE* check = std::fopen(templatePath.c_str(), "r+");
    if (!check)
        return false;
    std::fclose(check);

    EXCEL::BasicExcel book;
    if (!book.Load(templatePath))
        return false;
    BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    if (!sheet)
        return false;
    // The formats are read before the first block writes over the cells that carry them.
    std::uint16_t formats[COLUMNS + 2] = {sheet->Cell(CAPTION_ROW, 0)->GetFormatIndex(),
                                          sheet->Cell(TITLES_ROW, 0)->GetFormatIndex()};
    for (unsigned k = 0; k < COLUMNS; ++k)
        formats[2 + k] = sheet->Cell(TOOTH_ROW, k)->GetFormatIndex();

    sheet->Rename(record.title);
    setText(*sheet, 0, 7, record.title);
    const std::wstring* company[] = {&record.CompanyName, &record.CompanyAddress1, &record.CompanyAddress2,
                                     &record.CompanyTel,  &record.CompanyFax,      &record.CompanyWeb,
                                     &record.CompanyMail};
    for (unsigned i = 0; i < 7; ++i)
        setText(*sheet, 3 + i, 7, *company[i]);
    for (unsigned i = 0; i < record.caseFields.size(); ++i)
        setText(*sheet, 11 + i, 0, record.caseFields[i].first + L": " + record.caseFields[i].second);
    for (unsigned b = 0; b < record.rows.size(); ++b)
        writeBlock(*sheet, record.rows[b], b, formats, record.columnTitles);
    return book.SaveAs(fileName);
}
