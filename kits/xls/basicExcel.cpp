#include "kits/xls/basicExcel.h"

#include "engine/io/safeFile.h"
#include "kits/xls/biffRecords.h"
#include "kits/xls/compoundFile.h"

#include <algorithm>
#include <cwctype>

namespace EXCEL
{
namespace BIFF
{

bool readShortText(const std::uint8_t* data, std::size_t size, std::u16string& text)
{
    if (size < 2)
        return false;
    const std::size_t count = data[0];
    const bool wide = (data[1] & 1) != 0;
    if (2 + count * (wide ? 2 : 1) > size)
        return false;
    text.clear();
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(wide ? char16_t(data[2 + 2 * i] | data[3 + 2 * i] << 8) : char16_t(data[2 + i]));
    return true;
}

std::u16string toUtf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text)
    {
        std::uint32_t u = std::uint32_t(c);
        if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
            u = 0xFFFD;
        if (u < 0x10000)
            out.push_back(char16_t(u));
        else
        {
            u -= 0x10000;
            out.push_back(char16_t(0xD800 + (u >> 10)));
            out.push_back(char16_t(0xDC00 + (u & 0x3FF)));
        }
    }
    return out;
}

std::wstring fromUtf16(const std::u16string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::uint32_t u = text[i];
        const bool pair = u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        if (pair)
            out.push_back(wchar_t(0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00)));
        else
            out.push_back(wchar_t(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u));
    }
    return out;
}

std::size_t substreamEnd(const std::vector<std::uint8_t>& stream, std::size_t at, std::size_t end)
{
    int depth = 0;
    record r;
    while (readRecord(stream, at, end, r))
    {
        at = r.next();
        if (r.type == BOF)
            ++depth;
        else if (r.type == END_OF_SUBSTREAM && --depth == 0)
            return at;
    }
    return 0;
}

std::u16string cutUtf16(const std::u16string& text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    std::size_t n = units;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] < 0xDC00)
        --n;
    return text.substr(0, n);
}

} // namespace BIFF

namespace
{

using BIFF::record;

// The compound file's workbook stream (its name compared without case).
compoundEntry* workbookStream(compoundEntry& root)
{
    for (compoundEntry& child : root.children)
        if (!child.isStorage && child.name.size() == 8 &&
            std::equal(child.name.begin(), child.name.end(), "Workbook",
                       [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
            return &child;
    return nullptr;
}

// The substream's bytes with its index records' stream offsets moved by shift (the substream itself
// moved that far).
void appendShifted(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& stream, std::size_t from,
                   std::size_t to, std::int64_t shift)
{
    const std::size_t start = out.size();
    BIFF::appendBytes(out, stream, from, to);
    if (shift == 0)
        return;
    int depth = 0;
    record r;
    for (std::size_t at = from; BIFF::readRecord(stream, at, to, r); at = r.next())
    {
        depth += r.type == BIFF::BOF ? 1 : r.type == BIFF::END_OF_SUBSTREAM ? -1 : 0;
        if (r.type != BIFF::INDEX || depth != 1 || r.length < 16)
            continue;
        RIR::IMAGING::byteReader in(stream.data() + r.data, r.length);
        for (std::size_t field = 12; field + 4 <= r.length; field += 4)
            if (const std::uint32_t old = in.u32(field))
                BIFF::putU32(out, start + (r.data - from) + field, std::uint32_t(std::int64_t(old) + shift));
    }
}

} // namespace

BasicExcel::BasicExcel() = default;
BasicExcel::~BasicExcel() = default;

bool BasicExcel::Load(const std::string& path)
{
    auto read = std::make_unique<compoundEntry>();
    if (!readCompoundFile(path, *read))
        return false;
    const compoundEntry* workbook = workbookStream(*read);
    if (!workbook)
        return false;
    const std::vector<std::uint8_t>& bytes = workbook->bytes;
    const std::size_t size = bytes.size();

    record r;
    if (!BIFF::readRecord(bytes, 0, size, r) || !BIFF::isBof(bytes, r, BIFF::GLOBALS_SUBSTREAM))
        return false;
    std::vector<sheetEntry> list;
    std::size_t formatRecords = 0;
    std::size_t at = r.next();
    for (;;)
    {
        if (!BIFF::readRecord(bytes, at, size, r))
            return false;
        at = r.next();
        if (r.type == BIFF::END_OF_SUBSTREAM)
            break;
        if (r.type == BIFF::FORMAT_RECORD)
            ++formatRecords;
        if (r.type != BIFF::SHEET_LIST)
            continue;
        RIR::IMAGING::byteReader in(bytes.data() + r.data, r.length);
        sheetEntry& sheet = list.emplace_back();
        sheet.listRecord = r.at;
        sheet.offset = in.u32(0);
        sheet.worksheet = in.u8(5) == 0;
        if (!in.ok() || !BIFF::readShortText(bytes.data() + r.data + 6, r.length - 6, sheet.name))
            return false;
    }
    const std::size_t globals = at;

    // Substreams in stream order, each up to the next one: none overlaps the workbook's records or another.
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return list[a].offset < list[b].offset; });
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        sheetEntry& sheet = list[order[k]];
        sheet.end = k + 1 < order.size() ? list[order[k + 1]].offset : size;
        if (sheet.offset < globals || sheet.offset >= sheet.end)
            return false;
        if (!BIFF::readRecord(bytes, sheet.offset, sheet.end, r) || !BIFF::isBof(bytes, r, 0))
            return false;
        if (BIFF::substreamEnd(bytes, sheet.offset, sheet.end) == 0)
            return false;
        RIR::IMAGING::byteReader in(bytes.data() + r.data, r.length);
        sheet.worksheet = sheet.worksheet && in.u16(2) == BIFF::WORKSHEET_SUBSTREAM;
    }

    stream = bytes;
    file = std::move(read);
    globalsEnd = globals;
    sheets = std::move(list);
    formats = formatRecords;
    return true;
}

BasicExcelWorksheet* BasicExcel::GetWorksheet(unsigned index)
{
    if (index >= sheets.size() || !sheets[index].worksheet || sheets[index].damaged)
        return nullptr;
    sheetEntry& entry = sheets[index];
    if (!entry.sheet)
    {
        std::unique_ptr<BasicExcelWorksheet> sheet(new BasicExcelWorksheet(this));
        sheet->name = entry.name;
        if (!sheet->readCells(stream, entry.offset, entry.end))
        {
            entry.damaged = true;
            return nullptr;
        }
        entry.sheet = std::move(sheet);
    }
    return entry.sheet.get();
}

bool BasicExcel::nameTaken(const std::u16string& name, const BasicExcelWorksheet* except) const
{
    auto folded = [](const std::u16string& s)
    {
        std::wstring w = BIFF::fromUtf16(s);
        for (wchar_t& c : w)
            c = wchar_t(std::towlower(wint_t(c)));
        return w;
    };
    const std::wstring wanted = folded(name);
    for (const sheetEntry& sheet : sheets)
        if (sheet.sheet.get() != except || !except)
            if (folded(sheet.sheet ? sheet.sheet->name : sheet.name) == wanted)
                return true;
    return false;
}

std::vector<std::uint8_t> BasicExcel::writeStream() const
{
    // The sheet list records first, as they will be (their names may change their length), then where
    // every substream lands.
    std::vector<std::vector<std::uint8_t>> lists(sheets.size());
    std::vector<std::pair<std::size_t, std::int64_t>> growth; // (old offset, bytes added) in the workbook part
    for (std::size_t i = 0; i < sheets.size(); ++i)
    {
        const sheetEntry& sheet = sheets[i];
        record r;
        BIFF::readRecord(stream, sheet.listRecord, globalsEnd, r);
        if (!sheet.sheet || !sheet.sheet->renamed)
        {
            lists[i].assign(stream.begin() + std::ptrdiff_t(r.data), stream.begin() + std::ptrdiff_t(r.next()));
            continue;
        }
        std::vector<std::uint8_t>& data = lists[i];
        BIFF::appendBytes(data, stream, r.data, r.data + 6);
        data.push_back(std::uint8_t(sheet.sheet->name.size()));
        data.push_back(1);
        for (char16_t c : sheet.sheet->name)
        {
            data.push_back(std::uint8_t(c));
            data.push_back(std::uint8_t(c >> 8));
        }
        growth.emplace_back(sheet.listRecord, std::int64_t(data.size()) - std::int64_t(r.length));
    }
    auto moved = [&](std::size_t old)
    {
        std::int64_t shift = 0;
        for (const auto& [at, added] : growth)
            shift += at < old ? added : 0;
        return std::size_t(std::int64_t(old) + shift);
    };

    std::vector<std::size_t> order(sheets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sheets[a].offset < sheets[b].offset; });
    const std::size_t firstSheet = order.empty() ? stream.size() : sheets[order[0]].offset;

    std::vector<std::vector<std::uint8_t>> rewritten(sheets.size());
    std::vector<std::size_t> newOffset(sheets.size());
    std::size_t at = moved(firstSheet);
    for (std::size_t i : order)
    {
        newOffset[i] = at;
        if (sheets[i].sheet)
        {
            rewritten[i] = sheets[i].sheet->writeSubstream();
            const std::size_t used = BIFF::substreamEnd(stream, sheets[i].offset, sheets[i].end);
            BIFF::appendBytes(rewritten[i], stream, used, sheets[i].end);
            at += rewritten[i].size();
        }
        else
            at += sheets[i].end - sheets[i].offset;
    }

    std::vector<std::uint8_t> out;
    out.reserve(at);
    record r;
    std::size_t list = 0;
    for (std::size_t pos = 0; BIFF::readRecord(stream, pos, globalsEnd, r); pos = r.next())
    {
        if (r.type == BIFF::SHEET_LIST && list < sheets.size())
        {
            std::vector<std::uint8_t> data = lists[list];
            BIFF::putU32(data, 0, std::uint32_t(newOffset[list]));
            BIFF::appendRecord(out, r.type, data);
            ++list;
            continue;
        }
        const std::size_t start = out.size();
        BIFF::appendBytes(out, stream, r.at, r.next());
        if (r.type == BIFF::STRING_TABLE_INDEX && !growth.empty())
        {
            // The string table index holds stream offsets into the string table, which moved.
            RIR::IMAGING::byteReader in(stream.data() + r.data, r.length);
            for (std::size_t field = 2; field + 8 <= r.length; field += 8)
                BIFF::putU32(out, start + 4 + field, std::uint32_t(moved(in.u32(field))));
        }
    }
    BIFF::appendBytes(out, stream, globalsEnd, firstSheet);
    for (std::size_t i : order)
    {
        if (sheets[i].sheet)
            out.insert(out.end(), rewritten[i].begin(), rewritten[i].end());
        else
            appendShifted(out, stream, sheets[i].offset, sheets[i].end,
                          std::int64_t(newOffset[i]) - std::int64_t(sheets[i].offset));
    }
    return out;
}

bool BasicExcel::SaveAs(const std::string& path) const
{
    if (!file)
        return false;
    compoundEntry copy = *file;
    compoundEntry* workbook = workbookStream(copy);
    if (!workbook)
        return false;
    workbook->bytes = writeStream();
    std::vector<std::uint8_t> bytes;
    if (!writeCompoundFile(copy, bytes))
        return false;
    return RIR::IO::saveFileSafely(path, bytes.data(), bytes.size());
}

} // namespace EXCEL
