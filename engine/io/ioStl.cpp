#include "engine/io/ioStl.h"

#include "engine/io/byteOrder.h"
#include "engine/io/fileBlock.h"
#include "engine/io/ioFilePaths.h"
#include "engine/io/ioProgress.h"
#include "engine/io/positionIds.h"
#include "engine/io/safeFile.h"
#include "engine/io/textMarks.h"
#include "engine/io/textNumbers.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

namespace RIR
{
namespace IO
{
namespace STL
{

namespace
{

using detail::setProgress;
using MATH::point3;

constexpr size_t HEADER_SIZE = 80;
constexpr size_t COUNT_END = 84;
constexpr size_t FACET_SIZE = 50;
constexpr size_t PROBE_SIZE = 128;

// ---------------------------------------------------------------- telling the kinds apart

enum class fileKind
{
    BINARY,
    ASCII,
    UTF16_TEXT
};

// prefix holds the first min(fileSize, 84 + 128) bytes of the file. A text in UTF-16 has no
// high byte among its ASCII characters, so its mark is looked at before the high bytes.
fileKind kindOf(const unsigned char* prefix, size_t prefixSize, std::uint64_t fileSize)
{
    if (prefixSize < COUNT_END)
        return TEXT::startsWithUtf16Mark(prefix, prefixSize) ? fileKind::UTF16_TEXT : fileKind::ASCII;
    const std::int32_t count = static_cast<std::int32_t>(loadU32LE(prefix + HEADER_SIZE));
    if (count >= 0 && fileSize == COUNT_END + FACET_SIZE * std::uint64_t(count))
        return fileKind::BINARY;
    if (TEXT::startsWithUtf16Mark(prefix, prefixSize))
        return fileKind::UTF16_TEXT;
    for (size_t i = COUNT_END; i < prefixSize; ++i)
        if (prefix[i] >= 128)
            return fileKind::BINARY;
    return fileKind::ASCII;
}

fileKind kindOf(const detail::fileBlock& file)
{
    const size_t prefix = std::min(file.size(), COUNT_END + PROBE_SIZE);
    return kindOf(file.bytes(), prefix, file.size());
}

void reportUtf16(const std::string& path)
{
    std::cerr << "STL: " << path << " is text in UTF-16 (it starts with a UTF-16 byte-order mark); STL text "
              << "is read as ASCII only" << std::endl;
}

// ---------------------------------------------------------------- progress

class facetProgress
{
public:
    facetProgress(SYSTEM::callBack* reporter, std::uint64_t total) : progress(reporter), facets(total) {}
    void at(std::uint64_t index) const
    {
        if (!progress || facets == 0 || index % detail::PROGRESS_STRIDE != 0)
            return;
        const std::uint64_t p = 100 * index / facets;
        detail::stepProgress(progress, p == 0 ? 1 : p);
    }

private:
    SYSTEM::callBack* progress;
    std::uint64_t facets;
};

// ---------------------------------------------------------------- where facets go

// A sink takes the facets of a file: reserve(facets) before the first (false refuses the
// file), add(v) with v the normal and the three corners.
struct pointSink
{
    std::vector<point3<float>>& corners;
    std::vector<point3<float>>& normals;

    bool reserve(size_t facets)
    {
        corners.reserve(corners.size() + 3 * facets);
        normals.reserve(normals.size() + facets);
        return true;
    }
    void add(const float* v)
    {
        normals.emplace_back(v[0], v[1], v[2]);
        for (int k = 1; k <= 3; ++k)
            corners.emplace_back(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
    }
};

struct floatSink
{
    std::vector<float>& corners;
    std::vector<float>& normals;

    bool reserve(size_t facets)
    {
        corners.reserve(corners.size() + 9 * facets);
        normals.reserve(normals.size() + 3 * facets);
        return true;
    }
    void add(const float* v)
    {
        normals.insert(normals.end(), v, v + 3);
        corners.insert(corners.end(), v + 3, v + 12);
    }
};

// Corners merged by position as they come; the normals are not kept.
struct mergingSink
{
    std::vector<point3<float>>& positions;
    std::vector<unsigned>& indices;
    detail::positionIds ids;
    size_t firstIndex;

    mergingSink(std::vector<point3<float>>& p, std::vector<unsigned>& i)
        : positions(p), indices(i), ids(p), firstIndex(p.size())
    {
    }
    // Every corner could be a vertex of its own, and vertex ids have 32 bits.
    bool reserve(size_t facets)
    {
        if (std::uint64_t(facets) * 3 > 0xFFFFFFFFull)
            return false;
        indices.reserve(indices.size() + 3 * facets);
        ids.reserve(3 * facets);
        return true;
    }
    void add(const float* v)
    {
        for (int k = 1; k <= 3; ++k)
            indices.push_back(unsigned(firstIndex + ids.idOf(v + 3 * k)));
    }
};

// ---------------------------------------------------------------- binary

template <class Sink> bool readBinary(const detail::fileBlock& file, Sink& sink, SYSTEM::callBack* progress)
{
    const std::uint32_t count = loadU32LE(file.bytes() + HEADER_SIZE);
    if ((file.size() - COUNT_END) / FACET_SIZE < count || !sink.reserve(count))
        return false;
    const facetProgress report(progress, count);
    const unsigned char* p = file.bytes() + COUNT_END;
    float v[12];
    for (std::uint32_t i = 0; i < count; ++i, p += FACET_SIZE)
    {
        report.at(i);
        for (int k = 0; k < 12; ++k)
            v[k] = loadF32LE(p + 4 * k);
        sink.add(v);
    }
    return true;
}

// ---------------------------------------------------------------- ASCII

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ASCII STL by its keywords: the first line opens the first solid whatever it holds; then
// any number of "solid" lines and "endsolid" lines (the rest of the line is the name) and
// facets, each "facet normal" and three numbers, "outer loop", three times "vertex" and three
// numbers, "endloop", "endfacet". Keywords are matched without regard to case.
//
// The text ends the reading wherever it ends: a facet that is not complete, or whose last word
// ends the text, is not read; a last word that is not the keyword due there counts as cut off.
// Any other word out of place, or a number that is not one, makes the text malformed.
class asciiReader
{
public:
    enum step
    {
        FACET,
        END,
        MALFORMED
    };

    asciiReader(const char* text, size_t size) : p(text), end(text + size) { skipLine(); }

    // The next facet: v gets the normal and the three corners.
    step next(float* v)
    {
        for (;;)
        {
            const char *b, *e;
            if (!token(b, e))
                return END;
            if (is(b, e, "facet"))
                return facet(v);
            if (is(b, e, "solid") || is(b, e, "endsolid"))
                skipLine();
            else
                return ended ? END : MALFORMED;
        }
    }

private:
    step facet(float* v)
    {
        bool ok = keyword("normal") && numbers(v) && keyword("outer") && keyword("loop");
        for (int k = 1; ok && k <= 3; ++k)
            ok = keyword("vertex") && numbers(v + 3 * k);
        ok = ok && keyword("endloop") && keyword("endfacet");
        if (malformed)
            return MALFORMED;
        return ok && !ended ? FACET : END;
    }

    static bool is(const char* b, const char* e, const char* word)
    {
        for (; b < e && *word; ++b, ++word)
            if (*b != *word && !(*b >= 'A' && *b <= 'Z' && *b - 'A' + 'a' == *word))
                return false;
        return b == e && !*word;
    }

    void skipLine()
    {
        while (p < end && *p != '\n')
            ++p;
        if (p < end)
            ++p;
        else
            ended = true;
    }

    // The next run of characters other than whitespace; the end flag is set when it reaches
    // the end of the text, or when there is none.
    bool token(const char*& begin, const char*& stop)
    {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
        {
            ended = true;
            return false;
        }
        begin = p;
        while (p < end && !isSpace(*p))
            ++p;
        stop = p;
        if (p == end)
            ended = true;
        return true;
    }

    bool keyword(const char* word)
    {
        const char *b, *e;
        if (!token(b, e))
            return false;
        if (is(b, e, word))
            return true;
        malformed = !ended;
        return false;
    }

    bool numbers(float* out)
    {
        for (int i = 0; i < 3; ++i)
        {
            const char *b, *e;
            if (!token(b, e))
                return false;
            if (!TEXT::leadingFloat(b, e, out[i]))
            {
                malformed = true;
                return false;
            }
        }
        return true;
    }

    const char* p;
    const char* end;
    bool ended = false;
    bool malformed = false;
};

// Facets of an ASCII text; false when it is malformed.
bool countAsciiFacets(const detail::fileBlock& file, std::uint64_t& count)
{
    asciiReader in(file.chars(), file.size());
    float v[12];
    count = 0;
    for (;;)
        switch (in.next(v))
        {
        case asciiReader::FACET:
            ++count;
            break;
        case asciiReader::END:
            return true;
        case asciiReader::MALFORMED:
            return false;
        }
}

template <class Sink> bool readAscii(const detail::fileBlock& file, Sink& sink, SYSTEM::callBack* progress)
{
    std::uint64_t total = 0;
    if (!countAsciiFacets(file, total) || !sink.reserve(size_t(total)))
        return false;
    const facetProgress report(progress, total);
    asciiReader in(file.chars(), file.size());
    float v[12];
    for (std::uint64_t stored = 0;; ++stored)
    {
        report.at(stored);
        if (stored == total)
            break;
        in.next(v);
        sink.add(v);
    }
    return true;
}

template <class Sink> bool readFile(const std::string& path, Sink& sink, SYSTEM::callBack* progress)
{
    detail::fileBlock file;
    if (!file.read(path))
        return false;
    setProgress(progress, 1);
    bool ok = false;
    switch (kindOf(file))
    {
    case fileKind::BINARY:
        ok = readBinary(file, sink, progress);
        break;
    case fileKind::ASCII:
        ok = readAscii(file, sink, progress);
        break;
    case fileKind::UTF16_TEXT:
        reportUtf16(path);
        break;
    }
    setProgress(progress, 100);
    return ok;
}

// Reads through a sink over the two outputs; on failure they are cut back to what they held.
template <class Sink, class First, class Second>
bool readAppending(const std::string& path, First& first, Second& second, SYSTEM::callBack* progress)
{
    const size_t firstBefore = first.size(), secondBefore = second.size();
    Sink sink{first, second};
    if (readFile(path, sink, progress))
        return true;
    first.resize(firstBefore);
    second.resize(secondBefore);
    return false;
}

// ---------------------------------------------------------------- writing

// Facets are encoded in blocks of this many before each write.
constexpr size_t FACETS_PER_WRITE = 4096;

void appendBinaryFacet(std::vector<char>& out, const float* v)
{
    unsigned char* p = byteWriter(out).grow(FACET_SIZE);
    for (int k = 0; k < 12; ++k)
        storeF32LE(p + 4 * k, v[k]);
    storeU16LE(p + 48, 0);
}

void appendAsciiFacet(std::string& out, const float* v)
{
    out += "  facet normal ";
    for (int k = 0; k < 3; ++k)
    {
        TEXT::appendScientific13(out, v[k]);
        out += k < 2 ? " " : "\n";
    }
    out += "    outer loop\n";
    for (int c = 1; c <= 3; ++c)
    {
        out += "      vertex  ";
        for (int k = 0; k < 3; ++k)
        {
            TEXT::appendScientific13(out, v[3 * c + k]);
            out += k < 2 ? " " : "\n";
        }
    }
    out += "    endloop\n  endfacet\n";
}

std::vector<char> binaryHeader(std::uint32_t facets)
{
    std::vector<char> header(HEADER_SIZE, ' ');
    byteWriter(header).u32(facets);
    return header;
}

// Writes facets [0, count) given by facetAt(i, v) in blocks, reporting progress per facet.
template <class FacetAt>
bool writeFacets(safeFileWriter& out, size_t count, bool binary, const FacetAt& facetAt,
                 SYSTEM::callBack* progress)
{
    const facetProgress report(progress, count);
    std::vector<char> bytes;
    std::string text;
    float v[12];
    for (size_t i = 0; i < count; ++i)
    {
        report.at(i);
        facetAt(i, v);
        if (binary)
            appendBinaryFacet(bytes, v);
        else
            appendAsciiFacet(text, v);
        if ((i + 1) % FACETS_PER_WRITE == 0 || i + 1 == count)
        {
            if (!(binary ? out.write(bytes.data(), bytes.size()) : out.write(text)))
                return false;
            bytes.clear();
            text.clear();
        }
    }
    return true;
}

template <class FacetAt>
bool writeWhole(const std::string& path, size_t count, bool binary, const FacetAt& facetAt,
                SYSTEM::callBack* progress)
{
    safeFileWriter out;
    if (!out.open(path))
        return false;
    bool ok;
    if (binary)
    {
        const std::vector<char> header = binaryHeader(std::uint32_t(count));
        ok = out.write(header.data(), header.size());
    }
    else
        ok = out.write(std::string("solid\n"));
    ok = ok && writeFacets(out, count, binary, facetAt, progress);
    if (!binary)
        ok = ok && out.write(std::string("endsolid\n"));
    return ok && out.commit();
}

bool indicesFit(const std::vector<unsigned>& indices, size_t facets, size_t positions)
{
    for (size_t i = 0; i < 3 * facets; ++i)
        if (indices[i] >= positions)
            return false;
    return true;
}

// The facets of the indexed form as writeFacets takes them.
struct indexedFacets
{
    const std::vector<point3<float>>& positions;
    const std::vector<unsigned>& indices;
    const std::vector<point3<float>>& normals;

    void operator()(size_t i, float* v) const
    {
        const point3<float>& n = normals[i];
        v[0] = n.x;
        v[1] = n.y;
        v[2] = n.z;
        for (int c = 0; c < 3; ++c)
        {
            const point3<float>& p = positions[indices[3 * i + c]];
            v[3 + 3 * c] = p.x;
            v[4 + 3 * c] = p.y;
            v[5 + 3 * c] = p.z;
        }
    }
};

// Files in pieces: each open FILE* of writeStlHeaderToFile belongs to one pending save.
struct pieceFile
{
    safeFileWriter writer;
    std::uint64_t declared = 0;
    std::uint64_t added = 0;
};

std::mutex pieceMutex;
std::map<std::FILE*, std::unique_ptr<pieceFile>> pieceFiles;

pieceFile* findPiece(std::FILE* file)
{
    std::lock_guard<std::mutex> lock(pieceMutex);
    const auto it = pieceFiles.find(file);
    return it == pieceFiles.end() ? nullptr : it->second.get();
}

} // namespace

bool ioStl::readStlInfoFromFile(const std::string& path, unsigned& vertexCount, unsigned& facetCount)
{
    std::FILE* f = std::fopen(detail::withForwardSlashes(path).c_str(), "rb");
    if (!f)
        return false;
    unsigned char prefix[COUNT_END + PROBE_SIZE];
    const size_t got = std::fread(prefix, 1, sizeof prefix, f);
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::fclose(f);
    if (size < 0)
        return false;
    std::uint64_t facets = 0;
    const fileKind kind = kindOf(prefix, got, std::uint64_t(size));
    if (kind == fileKind::UTF16_TEXT)
    {
        reportUtf16(path);
        return false;
    }
    if (kind == fileKind::BINARY)
        facets = loadU32LE(prefix + HEADER_SIZE);
    else
    {
        detail::fileBlock file;
        if (!file.read(path) || !countAsciiFacets(file, facets))
            return false;
    }
    // Three corners per facet must fit the unsigned count as well.
    if (facets > 0xFFFFFFFFull / 3)
        return false;
    facetCount = unsigned(facets);
    vertexCount = unsigned(3 * facets);
    return true;
}

bool ioStl::readStlFromFile(const std::string& path, std::vector<point3<float>>& corners,
                            std::vector<point3<float>>& normals, SYSTEM::callBack* progress)
{
    return readAppending<pointSink>(path, corners, normals, progress);
}

bool ioStl::readStlFromFile(const std::string& path, std::vector<float>& corners, std::vector<float>& normals,
                            SYSTEM::callBack* progress)
{
    return readAppending<floatSink>(path, corners, normals, progress);
}

bool ioStl::readMergedStlFromFile(const std::string& path, std::vector<point3<float>>& positions,
                                  std::vector<unsigned>& indices, SYSTEM::callBack* progress)
{
    return readAppending<mergingSink>(path, positions, indices, progress);
}

bool ioStl::writeStlToFile(const std::string& path, const std::vector<point3<float>>& positions,
                           const std::vector<unsigned>& indices, const std::vector<point3<float>>& normals,
                           bool binary, SYSTEM::callBack* progress)
{
    setProgress(progress, 1);
    const size_t facets = indices.size() / 3;
    const bool ok = normals.size() >= facets && indicesFit(indices, facets, positions.size()) &&
                    writeWhole(path, facets, binary, indexedFacets{positions, indices, normals}, progress);
    setProgress(progress, 100);
    return ok;
}

bool ioStl::writeStlToFile(const std::string& path, const std::vector<float>& corners,
                           const std::vector<float>& normals, bool binary, SYSTEM::callBack* progress)
{
    setProgress(progress, 1);
    const size_t facets = corners.size() / 9;
    const auto facetAt = [&](size_t i, float* v)
    {
        std::copy(normals.begin() + 3 * i, normals.begin() + 3 * i + 3, v);
        std::copy(corners.begin() + 9 * i, corners.begin() + 9 * i + 9, v + 3);
    };
    const bool ok = normals.size() >= 3 * facets && writeWhole(path, facets, binary, facetAt, progress);
    setProgress(progress, 100);
    return ok;
}

std::FILE* ioStl::writeStlHeaderToFile(const std::string& path, unsigned facetCount)
{
    std::unique_ptr<pieceFile> piece(new pieceFile);
    const std::vector<char> header = binaryHeader(facetCount);
    if (!piece->writer.open(path) || !piece->writer.write(header.data(), header.size()))
        return nullptr;
    piece->declared = facetCount;
    std::FILE* file = piece->writer.stream();
    std::lock_guard<std::mutex> lock(pieceMutex);
    pieceFiles[file] = std::move(piece);
    return file;
}

bool ioStl::addDataToFile(std::FILE* file, const std::vector<point3<float>>& positions,
                          const std::vector<unsigned>& indices, const std::vector<point3<float>>& normals,
                          SYSTEM::callBack* progress)
{
    setProgress(progress, 1);
    pieceFile* piece = findPiece(file);
    const size_t facets = indices.size() / 3;
    const bool ok =
        piece && normals.size() >= facets && indicesFit(indices, facets, positions.size()) &&
        writeFacets(piece->writer, facets, true, indexedFacets{positions, indices, normals}, progress);
    if (ok)
        piece->added += facets;
    setProgress(progress, 100);
    return ok;
}

bool ioStl::closeFile(std::FILE* file)
{
    std::unique_ptr<pieceFile> piece;
    {
        std::lock_guard<std::mutex> lock(pieceMutex);
        const auto it = pieceFiles.find(file);
        if (it == pieceFiles.end())
            return false;
        piece = std::move(it->second);
        pieceFiles.erase(it);
    }
    if (piece->added != piece->declared)
    {
        piece->writer.abandon();
        return false;
    }
    return piece->writer.commit();
}

} // namespace STL
} // namespace IO
} // namespace RIR
