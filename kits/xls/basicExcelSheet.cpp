#include "kits/xls/basicExcel.h"
#include "kits/xls/biffRecords.h"

#include <algorithm>
#include <cstring>

namespace EXCEL
{
namespace
{

using BIFF::record;
using RIR::IMAGING::byteReader;
using RIR::IMAGING::byteWriter;

constexpr unsigned maxRow = 65535;
constexpr unsigned maxColumn = 255;
// Rows are written in blocks of this many, each block's row records before its cells.
constexpr unsigned rowsPerBlock = 32;
// The integers a number cell holds in its 30-bit integer form.
constexpr int rkLow = -(1 << 29);
constexpr int rkHigh = (1 << 29) - 1;

std::uint32_t cellKey(unsigned row, unsigned column)
{
    return std::uint32_t(row) << 8 | column;
}

bool isCellRecord(std::uint16_t type)
{
    switch (type)
    {
    case BIFF::BLANK:
    case BIFF::NUMBER:
    case BIFF::LABEL:
    case BIFF::BOOL_OR_ERROR:
    case BIFF::FORMULA:
    case BIFF::RK_NUMBER:
    case BIFF::SHARED_STRING_LABEL:
    case BIFF::RICH_LABEL:
        return true;
    default:
        return false;
    }
}

// Records that belong to the cell record before them.
bool followsCell(std::uint16_t type)
{
    return type == BIFF::CONTINUE || type == BIFF::FORMULA_STRING || type == BIFF::SHARED_FORMULA ||
           type == BIFF::ARRAY_FORMULA || type == BIFF::DATA_TABLE;
}

std::vector<std::uint8_t> cellRecord(std::uint16_t type, unsigned row, unsigned column, std::uint16_t format,
                                     std::size_t valueBytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(10 + valueBytes);
    byteWriter w(out);
    w.u16(type);
    w.u16(std::uint16_t(6 + valueBytes));
    w.u16(std::uint16_t(row));
    w.u16(std::uint16_t(column));
    w.u16(format);
    return out;
}

} // namespace

void BasicExcelCell::SetWString(const std::wstring& value)
{
    what = content::text;
    text = BIFF::cutUtf16(BIFF::toUtf16(value), maxTextUnits);
    kept.clear();
}

void BasicExcelCell::SetInteger(int value)
{
    what = content::integer;
    integer = value;
    kept.clear();
}

bool BasicExcelCell::SetFormatIndex(std::uint16_t index)
{
    if (index >= book->formatCount())
        return false;
    format = index;
    formatted = true;
    return true;
}

bool BasicExcelWorksheet::Rename(const std::wstring& wanted)
{
    std::wstring valid = wanted;
    for (wchar_t& c : valid)
        if (c < 0x20 || std::wstring(L"[]:*?/\\").find(c) != std::wstring::npos)
            c = L'_';
    std::u16string units = BIFF::cutUtf16(BIFF::toUtf16(valid), 31);
    if (units.empty())
        return false;
    if (units.front() == u'\'')
        units.front() = u'_';
    if (units.back() == u'\'')
        units.back() = u'_';
    if (book->nameTaken(units, this))
        return false;
    name = units;
    renamed = true;
    return true;
}

std::wstring BasicExcelWorksheet::GetName() const
{
    return BIFF::fromUtf16(name);
}

BasicExcelCell* BasicExcelWorksheet::Cell(unsigned row, unsigned column)
{
    if (row > maxRow || column > maxColumn)
        return nullptr;
    auto found = cells.find(cellKey(row, column));
    if (found == cells.end())
        found = cells.insert({cellKey(row, column), BasicExcelCell(book)}).first;
    return &found->second;
}

bool BasicExcelWorksheet::readCells(const std::vector<std::uint8_t>& stream, std::size_t offset, std::size_t end)
{
    const std::size_t last = BIFF::substreamEnd(stream, offset, end);
    if (last == 0)
        return false;
    int depth = 0;
    bool dimensionsSeen = false;
    BasicExcelCell* previous = nullptr;
    record r;
    for (std::size_t at = offset; at < last; at = r.next())
    {
        if (!BIFF::readRecord(stream, at, last, r))
            return false;
        std::vector<std::uint8_t>& plain = dimensionsSeen ? tail : head;
        if (r.type == BIFF::BOF)
            ++depth;
        const int level = depth;
        if (r.type == BIFF::END_OF_SUBSTREAM)
            --depth;
        byteReader in(stream.data() + r.data, r.length);
        if (level == 1 && followsCell(r.type) && previous)
        {
            BIFF::appendBytes(previous->kept, stream, r.at, r.next());
            continue;
        }
        previous = nullptr;
        if (level != 1 || r.type == BIFF::BOF || r.type == BIFF::END_OF_SUBSTREAM)
        {
            BIFF::appendBytes(plain, stream, r.at, r.next());
            continue;
        }
        if (r.type == BIFF::INDEX || r.type == BIFF::CELL_BLOCK_INDEX)
            continue;
        if (r.type == BIFF::DIMENSIONS)
        {
            dimensionsSeen = true;
            continue;
        }
        if (r.type == BIFF::DEFAULT_ROW_HEIGHT && r.length >= 4)
            defaultRowHeight = in.u16(2);
        if (r.type == BIFF::ROW)
        {
            if (r.length < 16)
                return false;
            rows[in.u16(0)].assign(stream.begin() + std::ptrdiff_t(r.data), stream.begin() + std::ptrdiff_t(r.data + 16));
            continue;
        }
        const unsigned row = in.u16(0), first = in.u16(2);
        if (isCellRecord(r.type))
        {
            if (r.length < 6 || first > maxColumn)
                return false;
            BasicExcelCell& cell = *Cell(row, first);
            cell.what = BasicExcelCell::content::kept;
            cell.format = in.u16(4);
            cell.kept.assign(stream.begin() + std::ptrdiff_t(r.at), stream.begin() + std::ptrdiff_t(r.next()));
            previous = &cell;
            continue;
        }
        if (r.type == BIFF::RK_RANGE || r.type == BIFF::BLANK_RANGE)
        {
            // A range of cells in one row, one format (and number) each, its last column at the end.
            const std::size_t step = r.type == BIFF::RK_RANGE ? 6 : 2;
            if (r.length < 6 + step || (r.length - 6) % step != 0)
                return false;
            const std::size_t count = (r.length - 6) / step;
            if (in.u16(r.length - 2) != first + count - 1 || first + count - 1 > maxColumn)
                return false;
            for (std::size_t k = 0; k < count; ++k)
            {
                BasicExcelCell& cell = *Cell(row, unsigned(first + k));
                cell.what = BasicExcelCell::content::kept;
                cell.format = in.u16(4 + k * step);
                const bool number = r.type == BIFF::RK_RANGE;
                cell.kept = cellRecord(number ? BIFF::RK_NUMBER : BIFF::BLANK, row, unsigned(first + k), cell.format,
                                       number ? 4 : 0);
                if (number)
                    byteWriter(cell.kept).u32(in.u32(6 + k * step));
            }
            continue;
        }
        BIFF::appendBytes(plain, stream, r.at, r.next());
    }
    return dimensionsSeen;
}

std::vector<std::uint8_t> BasicExcelWorksheet::writeSubstream() const
{
    std::vector<std::uint8_t> out = head;
    unsigned rowLow = maxRow + 1, rowHigh = 0, columnLow = maxColumn + 1, columnHigh = 0;
    for (const auto& [key, cell] : cells)
    {
        if (cell.what == BasicExcelCell::content::none && !cell.formatted)
            continue;
        const unsigned row = key >> 8, column = key & 0xFF;
        rowLow = std::min(rowLow, row);
        rowHigh = std::max(rowHigh, row + 1);
        columnLow = std::min(columnLow, column);
        columnHigh = std::max(columnHigh, column + 1);
    }
    if (rowHigh == 0)
        rowLow = columnLow = 0;
    std::vector<std::uint8_t> dimensions;
    byteWriter w(dimensions);
    w.u32(rowLow);
    w.u32(rowHigh);
    w.u16(std::uint16_t(columnLow));
    w.u16(std::uint16_t(columnHigh));
    w.u16(0);
    BIFF::appendRecord(out, BIFF::DIMENSIONS, dimensions);
    writeCellTable(out);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

void BasicExcelWorksheet::writeCellTable(std::vector<std::uint8_t>& out) const
{
    // Each row's records: its used columns, then the cells in column order.
    struct rowCells
    {
        unsigned low = maxColumn + 1, high = 0;
        std::vector<const std::pair<const std::uint32_t, BasicExcelCell>*> cells;
    };
    std::map<unsigned, rowCells> table;
    for (const auto& [row, data] : rows)
        table[row];
    for (const auto& entry : cells)
    {
        const BasicExcelCell& cell = entry.second;
        if (cell.what == BasicExcelCell::content::none && !cell.formatted)
            continue;
        rowCells& row = table[entry.first >> 8];
        row.low = std::min(row.low, entry.first & 0xFFu);
        row.high = std::max(row.high, (entry.first & 0xFFu) + 1);
        row.cells.push_back(&entry);
    }
    for (auto block = table.begin(); block != table.end();)
    {
        const unsigned blockNumber = block->first / rowsPerBlock;
        auto blockEnd = block;
        while (blockEnd != table.end() && blockEnd->first / rowsPerBlock == blockNumber)
        {
            const auto found = rows.find(std::uint16_t(blockEnd->first));
            std::vector<std::uint8_t> data;
            if (found != rows.end())
                data = found->second;
            else
            {
                byteWriter fresh(data);
                fresh.u16(std::uint16_t(blockEnd->first));
                fresh.u32(0);
                fresh.u16(defaultRowHeight);
                fresh.u32(0);
                fresh.u16(0x0100);
                fresh.u16(0x000F);
            }
            if (blockEnd->second.high > 0)
            {
                BIFF::putU16(data, 2, std::uint16_t(blockEnd->second.low));
                BIFF::putU16(data, 4, std::uint16_t(blockEnd->second.high));
            }
            BIFF::appendRecord(out, BIFF::ROW, data);
            ++blockEnd;
        }
        for (; block != blockEnd; ++block)
            for (const auto* entry : block->second.cells)
            {
                const unsigned row = entry->first >> 8, column = entry->first & 0xFF;
                const BasicExcelCell& cell = entry->second;
                std::vector<std::uint8_t> bytes;
                switch (cell.what)
                {
                case BasicExcelCell::content::kept:
                    bytes = cell.kept;
                    BIFF::putU16(bytes, 8, cell.format);
                    break;
                case BasicExcelCell::content::text:
                {
                    bytes = cellRecord(BIFF::LABEL, row, column, cell.format, 3 + 2 * cell.text.size());
                    byteWriter t(bytes);
                    t.u16(std::uint16_t(cell.text.size()));
                    t.u8(1);
                    for (char16_t c : cell.text)
                        t.u16(c);
                    break;
                }
                case BasicExcelCell::content::integer:
                    if (cell.integer >= rkLow && cell.integer <= rkHigh)
                    {
                        bytes = cellRecord(BIFF::RK_NUMBER, row, column, cell.format, 4);
                        byteWriter(bytes).u32(std::uint32_t(cell.integer) << 2 | 0x2);
                    }
                    else
                    {
                        bytes = cellRecord(BIFF::NUMBER, row, column, cell.format, 8);
                        const double value = cell.integer;
                        std::uint64_t bits;
                        std::memcpy(&bits, &value, sizeof bits);
                        byteWriter n(bytes);
                        n.u32(std::uint32_t(bits));
                        n.u32(std::uint32_t(bits >> 32));
                    }
                    break;
                case BasicExcelCell::content::none:
                    bytes = cellRecord(BIFF::BLANK, row, column, cell.format, 0);
                    break;
                }
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
    }
}

} // namespace EXCEL
