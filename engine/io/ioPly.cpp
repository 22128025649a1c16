#include "engine/io/ioPly.h"

#include "engine/io/byteOrder.h"
#include "engine/io/fileBlock.h"
#include "engine/io/ioFilePaths.h"
#include "engine/io/ioProgress.h"
#include "engine/io/plyHeader.h"
#include "engine/io/safeFile.h"
#include "engine/io/textNumbers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace RIR
{
namespace IO
{
namespace PLY
{

namespace
{

using detail::setProgress;
using MATH::point2;
using MATH::point3;

// ---------------------------------------------------------------- progress

// Record i of n maps into [base, base + 50).
void recordProgress(SYSTEM::callBack* progress, std::uint64_t i, std::uint64_t n, std::uint64_t base)
{
    if (!progress || n == 0 || i % detail::PROGRESS_STRIDE != 0)
        return;
    std::uint64_t p = base + 50 * i / n;
    if (p == 0)
        p = 1;
    detail::stepProgress(progress, p);
}

// ---------------------------------------------------------------- texture file

bool fileOpens(const std::string& name)
{
    if (name.empty())
        return false;
    std::FILE* f = std::fopen(detail::withForwardSlashes(name).c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

struct textureRule
{
    bool named = false; // some comment names a texture file
    std::string file;   // the name kept after the last such comment; empty when it did not open
};

textureRule applyTextureRule(const plyHeader& header)
{
    textureRule rule;
    for (const std::string& comment : header.comments)
    {
        if (comment.find("texture_file") == std::string::npos)
            continue;
        rule.named = true;
        // The comment's second blank-separated word.
        size_t a = comment.find_first_not_of(' ');
        a = a == std::string::npos ? a : comment.find(' ', a);
        a = a == std::string::npos ? a : comment.find_first_not_of(' ', a);
        const std::string second =
            a == std::string::npos ? std::string() : comment.substr(a, comment.find(' ', a) - a);
        rule.file = fileOpens(second) ? second : std::string();
    }
    return rule;
}

// ---------------------------------------------------------------- reading

enum class readResult
{
    OK,
    CUT_SHORT, // the body ends inside a record, or a value is not a number
    BAD_FACE,  // a face of other than three corners
    BAD        // a required property is missing
};

// Roles of the vertex properties.
enum vertexRole : unsigned char
{
    ROLE_X,
    ROLE_Y,
    ROLE_Z,
    ROLE_NX,
    ROLE_NY,
    ROLE_NZ,
    ROLE_U,
    ROLE_V,
    ROLE_RED,
    ROLE_GREEN,
    ROLE_BLUE,
    ROLE_ALPHA,
    ROLE_COUNT,
    ROLE_NONE = ROLE_COUNT
};

const char* const ROLE_NAMES[ROLE_COUNT] = {"x",         "y",         "z",   "nx",    "ny",   "nz",
                                            "texture_u", "texture_v", "red", "green", "blue", "alpha"};

struct vertexLayout
{
    std::vector<unsigned char> roles; // one per property
    bool normals = false, colors = false, texture = false;
};

bool declaredScalar(const plyElement& e, const char* name)
{
    const int i = e.find(name);
    return i >= 0 && !e.properties[size_t(i)].isList;
}

bool declaredScalars(const plyElement& e, int first, int last)
{
    for (int r = first; r <= last; ++r)
        if (!declaredScalar(e, ROLE_NAMES[r]))
            return false;
    return true;
}

// False when the positions are not all declared.
bool layoutOf(const plyElement& e, bool textureFound, vertexLayout& layout)
{
    if (!declaredScalars(e, ROLE_X, ROLE_Z))
        return false;
    layout.normals = declaredScalars(e, ROLE_NX, ROLE_NZ);
    layout.texture = textureFound && declaredScalars(e, ROLE_U, ROLE_V);
    layout.colors = declaredScalars(e, ROLE_RED, ROLE_ALPHA);
    layout.roles.assign(e.properties.size(), ROLE_NONE);
    for (size_t j = 0; j < e.properties.size(); ++j)
    {
        const plyProperty& p = e.properties[j];
        if (p.isList)
            continue;
        for (int r = 0; r < ROLE_COUNT; ++r)
            if (p.name == ROLE_NAMES[r] && e.find(p.name) == int(j))
                layout.roles[j] = static_cast<unsigned char>(r);
    }
    return true;
}

// Vertex values of one record, in role order.
struct vertexRecord
{
    float real[ROLE_RED];
    unsigned char color[4];
};

// The output arrays of both forms: points, colours and texture coordinates as records, or
// as their floats and bytes one after the other.
void put(std::vector<point3<float>>& out, const float* v, size_t)
{
    out.emplace_back(v[0], v[1], v[2]);
}
void put(std::vector<point2<float>>& out, const float* v, size_t)
{
    out.emplace_back(v[0], v[1]);
}
void put(std::vector<CORE::color>& out, const unsigned char* c, size_t)
{
    out.emplace_back(c[0], c[1], c[2], c[3]);
}
template <class T> void put(std::vector<T>& out, const T* v, size_t n)
{
    out.insert(out.end(), v, v + n);
}

// Entries of out that hold n values: one record, or n plain values.
template <class T> size_t entries(const std::vector<T>&, size_t n)
{
    return std::is_arithmetic<T>::value ? n : 1;
}

template <class Real3, class Real2, class Color> struct arraySink
{
    std::vector<Real3>& positions;
    std::vector<Real3>& normals;
    std::vector<Color>& colors;
    std::vector<Real2>& texture;
    std::vector<unsigned int>& indices;

    void clear()
    {
        positions.clear();
        normals.clear();
        colors.clear();
        texture.clear();
        indices.clear();
    }
    void reserveVertices(size_t n, const vertexLayout& l)
    {
        positions.reserve(positions.size() + n * entries(positions, 3));
        if (l.normals)
            normals.reserve(normals.size() + n * entries(normals, 3));
        if (l.colors)
            colors.reserve(colors.size() + n * entries(colors, 4));
        if (l.texture)
            texture.reserve(texture.size() + n * entries(texture, 2));
    }
    void vertex(const vertexRecord& r, const vertexLayout& l)
    {
        put(positions, r.real + ROLE_X, 3);
        if (l.normals)
            put(normals, r.real + ROLE_NX, 3);
        if (l.texture)
            put(texture, r.real + ROLE_U, 2);
        if (l.colors)
            put(colors, r.color, 4);
    }
    void reserveIndices(size_t n) { indices.reserve(indices.size() + n); }
    void triangle(const unsigned* ids)
    {
        indices.push_back(ids[0]);
        indices.push_back(ids[1]);
        indices.push_back(ids[2]);
    }
    size_t vertexCount() const { return positions.size() / entries(positions, 3); }
};

using typedSink = arraySink<point3<float>, point2<float>, CORE::color>;
using flatSink = arraySink<float, float, unsigned char>;

// Records that fit into what is left of the body, for reservations against hostile counts.
size_t plausibleRecords(const plyElement& e, const plyBodyReader& in, plyFormat format)
{
    const size_t least = std::max<size_t>(1, e.minimumRecordSize(format));
    return size_t(std::min<std::uint64_t>(e.count, in.remaining() / least));
}

std::uint32_t load32(const unsigned char* b, bool bigEndian)
{
    return bigEndian ? loadU32BE(b) : loadU32LE(b);
}

// Where a value of each record of a binary element of fixed layout starts, and its type.
struct fixedField
{
    size_t offset;
    plyType type;
    unsigned char role;
};

// Bytes of one binary record when the element has no list, else 0.
size_t fixedRecordSize(const plyElement& e)
{
    size_t bytes = 0;
    for (const plyProperty& p : e.properties)
    {
        if (p.isList)
            return 0;
        bytes += plyTypeSize(p.type);
    }
    return bytes;
}

// Records that stand whole in the rest of a binary body, at most the element's count, when
// each takes recordSize bytes (0: not fixed).
std::uint64_t wholeRecords(const plyElement& e, const plyBodyReader& in, plyFormat format, size_t recordSize)
{
    if (format == plyFormat::ASCII || recordSize == 0)
        return 0;
    return std::min<std::uint64_t>(e.count, in.remaining() / recordSize);
}

void storeVertexValue(vertexRecord& record, unsigned char role, const plyValue& v)
{
    if (role >= ROLE_RED)
        record.color[role - ROLE_RED] = static_cast<unsigned char>(v.asInteger() & 0xFF);
    else
        record.real[role] = v.asFloat();
}

// Vertices of a fixed layout are taken from the body as one block; the rest (all of them in
// ASCII or with a list) value by value.
template <class Sink>
readResult readVertices(const plyElement& e, const vertexLayout& layout, plyBodyReader& in, plyFormat format,
                        Sink& sink, SYSTEM::callBack* progress)
{
    sink.reserveVertices(plausibleRecords(e, in, format), layout);
    vertexRecord record{};
    const size_t recordSize = fixedRecordSize(e);
    const std::uint64_t whole = wholeRecords(e, in, format, recordSize);
    std::vector<fixedField> fields;
    size_t offset = 0;
    for (size_t j = 0; j < e.properties.size(); ++j)
    {
        if (layout.roles[j] != ROLE_NONE)
            fields.push_back({offset, e.properties[j].type, layout.roles[j]});
        offset += plyTypeSize(e.properties[j].type);
    }
    const bool big = format == plyFormat::BINARY_BIG_ENDIAN;
    // Floats go straight into the record, the common case taken on its own.
    bool allFloats = true;
    for (const fixedField& f : fields)
        allFloats = allFloats && f.type == plyType::FLOAT32 && f.role < ROLE_RED;
    const unsigned char* b = in.block(size_t(whole) * recordSize);
    for (std::uint64_t i = 0; i < whole; ++i, b += recordSize)
    {
        recordProgress(progress, i, e.count, 0);
        if (allFloats)
            for (const fixedField& f : fields)
                record.real[f.role] = floatFromBits(load32(b + f.offset, big));
        else
            for (const fixedField& f : fields)
                storeVertexValue(record, f.role, binaryPlyValue(b + f.offset, f.type, big));
        sink.vertex(record, layout);
    }
    plyValue v;
    for (std::uint64_t i = whole; i < e.count; ++i)
    {
        recordProgress(progress, i, e.count, 0);
        if (!in.beginRecord())
            return readResult::CUT_SHORT;
        for (size_t j = 0; j < e.properties.size(); ++j)
        {
            const plyProperty& p = e.properties[j];
            const unsigned char role = layout.roles[j];
            if (role == ROLE_NONE)
            {
                if (!in.skip(p))
                    return readResult::CUT_SHORT;
                continue;
            }
            if (!in.value(p.type, v))
                return readResult::CUT_SHORT;
            storeVertexValue(record, role, v);
        }
        sink.vertex(record, layout);
    }
    return readResult::OK;
}

int faceIndexProperty(const plyElement& e)
{
    int i = e.find("vertex_indices");
    if (i < 0)
        i = e.find("vertex_index");
    return i >= 0 && e.properties[size_t(i)].isList ? i : -1;
}

// The binary layout of a face of three corners when the index list is the element's only list:
// the bytes before the list's count, and of the whole record; 0 for the record otherwise.
size_t triangleRecordSize(const plyElement& e, int list, size_t& countOffset)
{
    size_t bytes = 0;
    countOffset = 0;
    for (size_t j = 0; j < e.properties.size(); ++j)
    {
        const plyProperty& p = e.properties[j];
        if (int(j) == list)
        {
            countOffset = bytes;
            bytes += plyTypeSize(p.countType) + 3 * plyTypeSize(p.type);
        }
        else if (p.isList)
            return 0;
        else
            bytes += plyTypeSize(p.type);
    }
    return bytes;
}

// Faces take the fixed layout of a triangle while their records stand whole in the body (any
// other corner count fails the read); the rest value by value.
template <class Sink>
readResult readFaces(const plyElement& e, plyBodyReader& in, plyFormat format, Sink& sink,
                     std::uint64_t& maxIndex, SYSTEM::callBack* progress)
{
    const int list = faceIndexProperty(e);
    if (list < 0)
        return e.count == 0 ? readResult::OK : readResult::BAD;
    sink.reserveIndices(3 * plausibleRecords(e, in, format));
    const plyProperty& indexList = e.properties[size_t(list)];
    unsigned ids[3];
    size_t countOffset = 0;
    const size_t recordSize = triangleRecordSize(e, list, countOffset);
    const size_t countSize = plyTypeSize(indexList.countType), idSize = plyTypeSize(indexList.type);
    const bool big = format == plyFormat::BINARY_BIG_ENDIAN;
    std::uint64_t i = 0;
    const std::uint64_t whole = wholeRecords(e, in, format, recordSize);
    // A byte count and 32-bit indices, the common case, taken on its own.
    const bool plainLayout = indexList.countType == plyType::UINT8 &&
                             (indexList.type == plyType::INT32 || indexList.type == plyType::UINT32);
    for (const unsigned char* b = in.block(0); i < whole; ++i, b += recordSize)
    {
        recordProgress(progress, i, e.count, 50);
        const unsigned char* c = b + countOffset;
        if (plainLayout ? c[0] != 3 : binaryPlyValue(c, indexList.countType, big).asInteger() != 3)
            break;
        for (size_t k = 0; k < 3; ++k)
        {
            const unsigned char* id = c + countSize + k * idSize;
            ids[k] = plainLayout ? load32(id, big)
                                 : static_cast<unsigned>(binaryPlyValue(id, indexList.type, big).asInteger());
            maxIndex = std::max<std::uint64_t>(maxIndex, ids[k]);
        }
        sink.triangle(ids);
    }
    // A face of other corners than three is read again value by value, and refused there.
    in.block(size_t(i) * recordSize);
    plyValue v;
    for (; i < e.count; ++i)
    {
        recordProgress(progress, i, e.count, 50);
        if (!in.beginRecord())
            return readResult::CUT_SHORT;
        for (size_t j = 0; j < e.properties.size(); ++j)
        {
            const plyProperty& p = e.properties[j];
            if (int(j) != list)
            {
                if (!in.skip(p))
                    return readResult::CUT_SHORT;
                continue;
            }
            if (!in.value(p.countType, v))
                return readResult::CUT_SHORT;
            if (v.asInteger() != 3)
                return readResult::BAD_FACE;
            for (unsigned& id : ids)
            {
                if (!in.value(p.type, v))
                    return readResult::CUT_SHORT;
                id = static_cast<unsigned>(v.asInteger());
                maxIndex = std::max<std::uint64_t>(maxIndex, id);
            }
        }
        sink.triangle(ids);
    }
    return readResult::OK;
}

readResult skipRecords(const plyElement& e, plyBodyReader& in)
{
    if (e.properties.empty())
        return readResult::OK;
    for (std::uint64_t i = 0; i < e.count; ++i)
    {
        if (!in.beginRecord())
            return readResult::CUT_SHORT;
        for (const plyProperty& p : e.properties)
            if (!in.skip(p))
                return readResult::CUT_SHORT;
    }
    return readResult::OK;
}

template <class Sink>
readResult readBody(const plyHeader& header, const detail::fileBlock& file, bool textureFound, Sink& sink,
                    SYSTEM::callBack* progress)
{
    plyBodyReader in(header, file.chars(), file.size());
    // Elements after the last vertex or face element are not needed.
    size_t needed = 0;
    for (size_t i = 0; i < header.elements.size(); ++i)
        if (header.elements[i].name == "vertex" || header.elements[i].name == "face")
            needed = i + 1;
    std::uint64_t maxIndex = 0;
    bool anyIndex = false;
    for (size_t i = 0; i < needed; ++i)
    {
        const plyElement& e = header.elements[i];
        readResult r;
        if (e.name == "vertex")
        {
            vertexLayout layout;
            r = layoutOf(e, textureFound, layout) ? readVertices(e, layout, in, header.format, sink, progress)
                : e.count == 0                    ? readResult::OK
                                                  : readResult::BAD;
        }
        else if (e.name == "face")
        {
            anyIndex = anyIndex || e.count > 0;
            r = readFaces(e, in, header.format, sink, maxIndex, progress);
        }
        else
            r = skipRecords(e, in);
        if (r != readResult::OK)
            return r;
    }
    if (anyIndex && maxIndex >= sink.vertexCount())
        return readResult::BAD;
    return readResult::OK;
}

template <class Sink>
bool readFile(const std::string& path, Sink& sink, std::string& textureFile, SYSTEM::callBack* progress)
{
    setProgress(progress, 1);
    sink.clear();
    textureFile.clear();
    detail::fileBlock file;
    plyHeader header;
    if (!file.read(path) || !parsePlyHeader(file.chars(), file.size(), header))
        return false;
    const textureRule texture = applyTextureRule(header);
    textureFile = texture.file;
    const readResult r = readBody(header, file, !texture.file.empty(), sink, progress);
    if (r == readResult::OK || (r == readResult::CUT_SHORT && header.format != plyFormat::ASCII))
        setProgress(progress, 100);
    return r == readResult::OK;
}

// The header and what the texture rule says of it, read from the start of the file only.
bool readHeaderOnly(const std::string& path, plyHeader& header)
{
    std::FILE* f = std::fopen(detail::withForwardSlashes(path).c_str(), "rb");
    if (!f)
        return false;
    std::string text;
    char chunk[65536];
    bool complete = false;
    while (!complete)
    {
        const size_t got = std::fread(chunk, 1, sizeof chunk, f);
        if (got == 0)
            break;
        const size_t searchFrom = text.size() > 16 ? text.size() - 16 : 0;
        text.append(chunk, got);
        const size_t at = text.find("end_header", searchFrom);
        complete = at != std::string::npos && text.find('\n', at) != std::string::npos;
    }
    std::fclose(f);
    return parsePlyHeader(text.data(), text.size(), header);
}

// ---------------------------------------------------------------- writing

// The arrays to write, as the writer sees both forms.
struct typedSource
{
    const std::vector<point3<float>>& positions;
    const std::vector<point3<float>>& normals;
    const std::vector<CORE::color>& colors;
    const std::vector<point2<float>>& texture;
    const std::vector<unsigned int>& indices;

    size_t vertices() const { return positions.size(); }
    bool hasNormals() const { return !normals.empty(); }
    bool hasColors() const { return !colors.empty(); }
    bool hasTexture() const { return !texture.empty(); }
    size_t normalEntries() const { return normals.size(); }
    size_t colorEntries() const { return colors.size(); }
    size_t textureEntries() const { return texture.size(); }
    float position(size_t i, int k) const { return positions[i][k]; }
    float normal(size_t i, int k) const { return normals[i][k]; }
    float tex(size_t i, int k) const { return texture[i][k]; }
    unsigned char color(size_t i, int k) const
    {
        const CORE::color& c = colors[i];
        return k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a;
    }
};

struct flatSource
{
    const std::vector<float>& positions;
    const std::vector<float>& normals;
    const std::vector<unsigned char>& colors;
    const std::vector<float>& texture;
    const std::vector<unsigned int>& indices;

    size_t vertices() const { return positions.size() / 3; }
    bool hasNormals() const { return !normals.empty(); }
    bool hasColors() const { return !colors.empty(); }
    bool hasTexture() const { return !texture.empty(); }
    // Whole entries only.
    size_t normalEntries() const { return normals.size() / 3; }
    size_t colorEntries() const { return colors.size() / 4; }
    size_t textureEntries() const { return texture.size() / 2; }
    float position(size_t i, int k) const { return positions[3 * i + size_t(k)]; }
    float normal(size_t i, int k) const { return normals[3 * i + size_t(k)]; }
    float tex(size_t i, int k) const { return texture[2 * i + size_t(k)]; }
    unsigned char color(size_t i, int k) const { return colors[4 * i + size_t(k)]; }
};

struct writeLayout
{
    size_t vertices = 0, faces = 0;
    bool normals = false, texture = false, colors = false;
};

template <class Source> bool layoutOf(const Source& s, writeLayout& l)
{
    l.vertices = s.vertices();
    l.faces = s.indices.size() / 3;
    // A present optional array must hold one entry per vertex.
    l.normals = s.hasNormals();
    l.texture = s.hasTexture();
    l.colors = s.hasColors();
    if ((l.normals && s.normalEntries() < l.vertices) || (l.texture && s.textureEntries() < l.vertices) ||
        (l.colors && s.colorEntries() < l.vertices))
        return false;
    for (size_t j = 0; j < 3 * l.faces; ++j)
        if (s.indices[j] >= l.vertices)
            return false;
    return true;
}

std::string headerText(const writeLayout& l, bool binary)
{
    std::string h = "ply\n";
    h += binary ? "format binary_big_endian 1.0\n" : "format ascii 1.0\n";
    h += "element vertex ";
    TEXT::appendUnsigned(h, l.vertices);
    h += "\nproperty float x\nproperty float y\nproperty float z\n";
    if (l.normals)
        h += "property float nx\nproperty float ny\nproperty float nz\n";
    if (l.texture)
        h += "property float texture_u\nproperty float texture_v\n";
    if (l.colors)
        h += "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n";
    h += "element face ";
    TEXT::appendUnsigned(h, l.faces);
    h += "\nproperty list uchar int vertex_indices\nend_header\n";
    return h;
}

// Record text or bytes for one vertex or face, appended to out.
class recordEncoder
{
public:
    explicit recordEncoder(bool binaryBody) : binary(binaryBody) {}

    void real(float f)
    {
        if (binary)
            storeF32BE(grow(4), f);
        else
        {
            TEXT::appendGeneral(text, double(f));
            text += ' ';
        }
    }
    void byte(unsigned char b)
    {
        if (binary)
            *grow(1) = b;
        else
        {
            TEXT::appendUnsigned(text, b);
            text += ' ';
        }
    }
    void index(unsigned int i)
    {
        if (binary)
            storeU32BE(grow(4), i);
        else
        {
            TEXT::appendSigned(text, std::int32_t(i));
            text += ' ';
        }
    }
    void endRecord()
    {
        if (!binary)
            text += '\n';
    }
    size_t size() const { return binary ? bytes.size() : text.size(); }
    bool flushTo(safeFileWriter& out)
    {
        const bool ok = binary ? out.write(bytes.data(), bytes.size()) : out.write(text);
        bytes.clear();
        text.clear();
        return ok;
    }

private:
    unsigned char* grow(size_t n) { return byteWriter(bytes).grow(n); }

    bool binary;
    std::vector<char> bytes;
    std::string text;
};

constexpr size_t FLUSH_SIZE = 1 << 20;

template <class Source>
bool writeFile(const std::string& path, const Source& s, bool binary, SYSTEM::callBack* progress)
{
    setProgress(progress, 0);
    writeLayout l;
    if (!layoutOf(s, l))
        return false;
    safeFileWriter out;
    if (!out.open(path) || !out.write(headerText(l, binary)))
        return false;
    recordEncoder enc(binary);
    for (size_t i = 0; i < l.vertices; ++i)
    {
        recordProgress(progress, i, l.vertices, 0);
        for (int k = 0; k < 3; ++k)
            enc.real(s.position(i, k));
        for (int k = 0; l.normals && k < 3; ++k)
            enc.real(s.normal(i, k));
        for (int k = 0; l.texture && k < 2; ++k)
            enc.real(s.tex(i, k));
        for (int k = 0; l.colors && k < 4; ++k)
            enc.byte(s.color(i, k));
        enc.endRecord();
        if (enc.size() >= FLUSH_SIZE && !enc.flushTo(out))
            return false;
    }
    for (size_t f = 0; f < l.faces; ++f)
    {
        recordProgress(progress, f, l.faces, 50);
        enc.byte(3);
        for (int k = 0; k < 3; ++k)
            enc.index(s.indices[3 * f + size_t(k)]);
        enc.endRecord();
        if (enc.size() >= FLUSH_SIZE && !enc.flushTo(out))
            return false;
    }
    if (!enc.flushTo(out) || !out.commit())
        return false;
    setProgress(progress, 100);
    return true;
}

} // namespace

bool ioPly::readPlyInfoFromFile(const std::string& path, unsigned int& positionValueCount,
                                unsigned int& indexCount, bool& normalsDeclared, bool& colorsDeclared,
                                bool& textureCoordinatesDeclared, bool& textureFileUnavailable)
{
    positionValueCount = indexCount = 0;
    normalsDeclared = colorsDeclared = textureCoordinatesDeclared = textureFileUnavailable = false;
    plyHeader header;
    if (!readHeaderOnly(path, header))
        return false;
    const textureRule texture = applyTextureRule(header);
    textureFileUnavailable = texture.named && texture.file.empty();
    const plyElement* vertex = header.find("vertex");
    const plyElement* face = header.find("face");
    const std::uint64_t limit = 0xFFFFFFFFull / 3;
    if ((vertex && vertex->count > limit) || (face && face->count > limit))
        return false;
    if (vertex)
    {
        positionValueCount = unsigned(3 * vertex->count);
        normalsDeclared = declaredScalars(*vertex, ROLE_NX, ROLE_NZ);
        colorsDeclared = declaredScalars(*vertex, ROLE_RED, ROLE_ALPHA);
        textureCoordinatesDeclared = declaredScalars(*vertex, ROLE_U, ROLE_V);
    }
    if (face)
        indexCount = unsigned(3 * face->count);
    return true;
}

bool ioPly::readPlyFromFile(const std::string& path, std::vector<point3<float>>& positions,
                            std::vector<point3<float>>& normals, std::vector<CORE::color>& colors,
                            std::vector<point2<float>>& textureCoordinates,
                            std::vector<unsigned int>& indices, std::string& textureFile,
                            SYSTEM::callBack* progress)
{
    typedSink sink{positions, normals, colors, textureCoordinates, indices};
    return readFile(path, sink, textureFile, progress);
}

bool ioPly::readPlyFromFile(const std::string& path, std::vector<float>& positions,
                            std::vector<float>& normals, std::vector<unsigned char>& colors,
                            std::vector<float>& textureCoordinates, std::vector<unsigned int>& indices,
                            std::string& textureFile, SYSTEM::callBack* progress)
{
    flatSink sink{positions, normals, colors, textureCoordinates, indices};
    return readFile(path, sink, textureFile, progress);
}

bool ioPly::writePlyToFile(const std::string& path, const std::vector<point3<float>>& positions,
                           const std::vector<point3<float>>& normals, const std::vector<CORE::color>& colors,
                           const std::vector<point2<float>>& textureCoordinates,
                           const std::vector<unsigned int>& indices, bool binary, SYSTEM::callBack* progress)
{
    return writeFile(path, typedSource{positions, normals, colors, textureCoordinates, indices}, binary,
                     progress);
}

bool ioPly::writePlyToFile(const std::string& path, const std::vector<float>& positions,
                           const std::vector<float>& normals, const std::vector<unsigned char>& colors,
                           const std::vector<float>& textureCoordinates,
                           const std::vector<unsigned int>& indices, bool binary, SYSTEM::callBack* progress)
{
    return writeFile(path, flatSource{positions, normals, colors, textureCoordinates, indices}, binary,
                     progress);
}

} // namespace PLY
} // namespace IO
} // namespace RIR
