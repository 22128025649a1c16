// The spreadsheet kit: an Excel 97 (BIFF8) workbook patched in place. A template workbook is loaded
// whole; cells of its worksheets are given new texts, integers and formats and a worksheet a new name;
// the workbook is saved under another name. Every record that does not change is copied byte for byte
// (styles, fonts, number formats, column widths, merged cells, other sheets), so the template's look
// carries over. Only kits/xls talks to the compound-file library (libgsf).
//
// What changes on save, for each worksheet that was asked for: its cells are written again as one
// record per cell in row order (ranges of numbers or blanks split into single cells, so each keeps its
// own format), its row records cover its cells, its used range is recomputed, and its index records
// are dropped (readers find cells without them). The workbook's sheet list carries the new names and
// stream offsets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EXCEL
{

class BasicExcel;
class BasicExcelWorksheet;
struct compoundEntry;

// One cell of a worksheet, as the template has it until a setter replaces its value.
class BasicExcelCell
{
public:
    // Texts longer than this are cut there (a cell text record holds no more).
    static constexpr std::size_t maxTextUnits = 255;

    // The value as a text cell; its format stays.
    void SetWString(const std::wstring& text);
    void Set(const std::wstring& text) { SetWString(text); }
    // The value as a number cell holding value exactly; its format stays.
    void SetInteger(int value);

    // The index of the cell's format record (15, the default cell format, for a cell the template
    // does not have).
    std::uint16_t GetFormatIndex() const { return format; }
    // False, the format kept, for an index the workbook has no format record for.
    bool SetFormatIndex(std::uint16_t index);

private:
    friend class BasicExcelWorksheet;
    enum class content
    {
        none,
        kept,
        text,
        integer
    };
    explicit BasicExcelCell(const BasicExcel* book) : book(book) {}

    const BasicExcel* book;
    content what = content::none;
    std::uint16_t format = 15;
    // A written cell without value: an empty cell that carries its format.
    bool formatted = false;
    // The template's record(s) of the cell (a formula with its result records), written back with the
    // cell's format.
    std::vector<std::uint8_t> kept;
    std::u16string text;
    int integer = 0;
};

class BasicExcelWorksheet
{
public:
    BasicExcelWorksheet(const BasicExcelWorksheet&) = delete;
    BasicExcelWorksheet& operator=(const BasicExcelWorksheet&) = delete;

    // The sheet's name. name is made a valid one first: at most 31 characters, each of []:*?/\ and
    // each control character replaced by "_", an apostrophe at either end too. False, the name kept,
    // when nothing is left or another sheet has that name already (compared without case).
    bool Rename(const std::wstring& name);
    std::wstring GetName() const;

    // The cell at row (0 to 65535) and column (0 to 255), counted from 0; null outside. The cell lives
    // as long as the workbook.
    BasicExcelCell* Cell(unsigned row, unsigned column);

private:
    friend class BasicExcel;
    explicit BasicExcelWorksheet(const BasicExcel* book) : book(book) {}
    // The cells and rows of the sheet's substream at offset; false on a damaged cell table.
    bool readCells(const std::vector<std::uint8_t>& stream, std::size_t offset, std::size_t end);
    // The sheet's substream again with its cells, rows and used range as they are now.
    std::vector<std::uint8_t> writeSubstream() const;
    void writeCellTable(std::vector<std::uint8_t>& out) const;

    const BasicExcel* book;
    std::u16string name;
    std::u16string givenName;
    bool renamed = false;
    std::map<std::uint32_t, BasicExcelCell> cells;
    // Row records by row number (their 16 data bytes).
    std::map<std::uint16_t, std::vector<std::uint8_t>> rows;
    std::vector<std::uint8_t> head, tail;
    std::uint16_t defaultRowHeight = 0x00FF;
};

class BasicExcel
{
public:
    BasicExcel();
    ~BasicExcel();
    BasicExcel(const BasicExcel&) = delete;
    BasicExcel& operator=(const BasicExcel&) = delete;

    // The workbook of the file at path. False, the workbook left as it was, when the file is no
    // compound file, has no "Workbook" stream, is no Excel 97 workbook (the first record's version
    // other than 0x0600), or a record runs past the end of its stream.
    bool Load(const std::string& path);
    // Worksheet index (0 for the first sheet of the workbook's sheet list) with its cells read; null
    // when there is none, the sheet is a chart or macro sheet, or its cells are damaged.
    BasicExcelWorksheet* GetWorksheet(unsigned index);
    // The workbook as it is now, saved to path through a temporary file, so a failed save keeps what
    // was there. The loaded file itself is not touched. False when nothing is loaded or the file cannot
    // be written.
    bool SaveAs(const std::string& path) const;

    // How many format records the workbook has (a cell's format index must be below).
    std::size_t formatCount() const { return formats; }

private:
    struct sheetEntry
    {
        // Offset of the sheet's list record in the stream and of its substream.
        std::size_t listRecord = 0;
        std::size_t offset = 0;
        // The stream bytes up to the next substream (or the stream's end).
        std::size_t end = 0;
        bool worksheet = false;
        std::u16string name;
        std::unique_ptr<BasicExcelWorksheet> sheet;
        bool damaged = false;
    };
    friend class BasicExcelWorksheet;
    bool nameTaken(const std::u16string& name, const BasicExcelWorksheet* except) const;
    std::vector<std::uint8_t> writeStream() const;

    std::unique_ptr<compoundEntry> file;
    std::vector<std::uint8_t> stream;
    // The workbook's records up to its end record (the sheet list among them).
    std::size_t globalsEnd = 0;
    std::vector<sheetEntry> sheets;
    std::size_t formats = 0;
};

} // namespace EXCEL
