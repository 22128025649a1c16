// The records of an Excel 97 (BIFF8) workbook stream that the spreadsheet kit reads or writes, and the
// walk over them. Every record is a 2-byte type, a 2-byte data length and its data. Internal to kits/xls.
#pragma once

#include "kits/imaging/byteFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace EXCEL
{
namespace BIFF
{

enum recordType : std::uint16_t
{
    BOF = 0x0809,
    END_OF_SUBSTREAM = 0x000A,
    SHEET_LIST = 0x0085,
    FORMAT_RECORD = 0x00E0,
    STRING_TABLE_INDEX = 0x00FF,
    INDEX = 0x020B,
    CELL_BLOCK_INDEX = 0x00D7,
    DIMENSIONS = 0x0200,
    ROW = 0x0208,
    DEFAULT_ROW_HEIGHT = 0x0225,
    CONTINUE = 0x003C,
    BLANK = 0x0201,
    NUMBER = 0x0203,
    LABEL = 0x0204,
    BOOL_OR_ERROR = 0x0205,
    FORMULA = 0x0006,
    FORMULA_STRING = 0x0207,
    SHARED_FORMULA = 0x04BC,
    ARRAY_FORMULA = 0x0221,
    DATA_TABLE = 0x0236,
    RK_NUMBER = 0x027E,
    SHARED_STRING_LABEL = 0x00FD,
    RICH_LABEL = 0x00D6,
    RK_RANGE = 0x00BD,
    BLANK_RANGE = 0x00BE,
};

constexpr std::uint16_t BIFF8_VERSION = 0x0600;
constexpr std::uint16_t GLOBALS_SUBSTREAM = 0x0005;
constexpr std::uint16_t WORKSHEET_SUBSTREAM = 0x0010;
// The longest data a written record may hold.
constexpr std::size_t maxRecordData = 8224;

struct record
{
    std::uint16_t type = 0;
    // Offset of the record's header in the stream, of its data, and the data's length.
    std::size_t at = 0;
    std::size_t data = 0;
    std::size_t length = 0;
    std::size_t next() const { return data + length; }
};

// The record at offset at of the first end bytes of stream; false when its header or data would run
// past end.
inline bool readRecord(const std::vector<std::uint8_t>& stream, std::size_t at, std::size_t end, record& r)
{
    if (end > stream.size() || at + 4 > end)
        return false;
    RIR::IMAGING::byteReader in(stream.data(), end);
    const std::size_t length = in.u16(at + 2);
    if (at + 4 + length > end)
        return false;
    r.type = in.u16(at);
    r.at = at;
    r.data = at + 4;
    r.length = length;
    return true;
}

// Whether the record is a BOF of a BIFF8 substream of that kind (any kind for 0).
inline bool isBof(const std::vector<std::uint8_t>& stream, const record& r, std::uint16_t kind)
{
    if (r.type != BOF || r.length < 4)
        return false;
    RIR::IMAGING::byteReader in(stream.data() + r.data, r.length);
    return in.u16(0) == BIFF8_VERSION && (kind == 0 || in.u16(2) == kind);
}

// Appends a record of that type and data.
inline void appendRecord(std::vector<std::uint8_t>& out, std::uint16_t type, const std::vector<std::uint8_t>& data)
{
    RIR::IMAGING::byteWriter w(out);
    w.u16(type);
    w.u16(std::uint16_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

inline void appendBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& stream, std::size_t from,
                        std::size_t to)
{
    out.insert(out.end(), stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(to));
}

inline void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

inline void putU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v)
{
    bytes[at] = std::uint8_t(v);
    bytes[at + 1] = std::uint8_t(v >> 8);
}

// The end of the substream whose BOF is at offset at (past its end record, nested substreams
// included); 0 when it runs past end.
std::size_t substreamEnd(const std::vector<std::uint8_t>& stream, std::size_t at, std::size_t end);

// A sheet name as the sheet list stores it: count, a flag byte (1 for 16-bit characters) and the
// characters. False when the text runs past the record.
bool readShortText(const std::uint8_t* data, std::size_t size, std::u16string& text);

// Wide text (UTF-32 on this system) as UTF-16; characters that are no Unicode scalar values become
// U+FFFD.
std::u16string toUtf16(const std::wstring& text);
std::wstring fromUtf16(const std::u16string& text);
// At most units UTF-16 units of text, never splitting a surrogate pair.
std::u16string cutUtf16(const std::u16string& text, std::size_t units);

} // namespace BIFF
} // namespace EXCEL
