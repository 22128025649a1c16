// The header of a PLY file and the values of its body (the PLY codec's, read by the CSG kit as well).
#pragma once

#include "engine/io/byteOrder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace PLY
{

enum class plyType : unsigned char
{
    INT8,
    INT16,
    INT32,
    UINT8,
    UINT16,
    UINT32,
    FLOAT32,
    FLOAT64
};

enum class plyFormat : unsigned char
{
    ASCII,
    BINARY_BIG_ENDIAN,
    BINARY_LITTLE_ENDIAN
};

// Bytes of one binary value.
std::size_t plyTypeSize(plyType type);
bool plyTypeIsReal(plyType type);
// The classic name ("uchar"), the one the writer uses.
const char* plyTypeName(plyType type);

struct plyProperty
{
    std::string name;
    bool isList = false;
    plyType countType = plyType::UINT8; // lists only
    plyType type = plyType::FLOAT32;    // the value, or a list's items
};

struct plyElement
{
    std::string name;
    std::uint64_t count = 0;
    std::vector<plyProperty> properties;

    // The index of the property of that name, or -1.
    int find(const std::string& propertyName) const;
    // The smallest number of bytes one record takes (binary: scalars and list counts; ASCII:
    // one character per value and the line end).
    std::size_t minimumRecordSize(plyFormat format) const;
};

struct plyHeader
{
    plyFormat format = plyFormat::ASCII;
    std::vector<plyElement> elements;
    // Texts of the "comment" and "obj_info" lines, tabs turned into blanks.
    std::vector<std::string> comments;
    std::vector<std::string> objInfo;
    // Where the body starts: after the "end_header" line, or the end of the text without one.
    std::size_t bodyOffset = 0;

    // The first element of that name, or null.
    const plyElement* find(const std::string& elementName) const;
};

// Reads the header at the start of text. False when the first word is not "ply", a format line
// is bad or missing, or an element or property line is malformed (a property before any
// element, a missing count or name, a type name outside the table).
bool parsePlyHeader(const char* text, std::size_t size, plyHeader& header);

// One value of the body: integers of every type as a 64-bit integer, reals as a double.
struct plyValue
{
    bool isReal = false;
    std::int64_t integer = 0;
    double real = 0;

    // Doubles beyond float range become infinities.
    float asFloat() const
    {
        if (!isReal)
            return float(integer);
        if (std::fabs(real) > double(std::numeric_limits<float>::max()) && std::isfinite(real))
            return std::copysign(std::numeric_limits<float>::infinity(), float(real > 0 ? 1 : -1));
        return float(real);
    }
    // Reals truncated toward zero; values no integer holds (not a number, beyond 64 bits) give 0.
    std::int64_t asInteger() const
    {
        if (!isReal)
            return integer;
        // 2^63 is exactly representable; anything at or beyond it (or not a number) has no integer.
        if (!(real > -9223372036854775808.0 && real < 9223372036854775808.0))
            return 0;
        return std::int64_t(real);
    }
};

// One binary value at b, which holds at least plyTypeSize(type) bytes.
inline plyValue binaryPlyValue(const unsigned char* b, plyType type, bool bigEndian)
{
    plyValue out;
    switch (type)
    {
    case plyType::INT8:
        out.integer = std::int8_t(b[0]);
        break;
    case plyType::UINT8:
        out.integer = b[0];
        break;
    case plyType::INT16:
        out.integer = std::int16_t(bigEndian ? loadU16BE(b) : loadU16LE(b));
        break;
    case plyType::UINT16:
        out.integer = bigEndian ? loadU16BE(b) : loadU16LE(b);
        break;
    case plyType::INT32:
        out.integer = std::int32_t(bigEndian ? loadU32BE(b) : loadU32LE(b));
        break;
    case plyType::UINT32:
        out.integer = bigEndian ? loadU32BE(b) : loadU32LE(b);
        break;
    case plyType::FLOAT32:
        out.isReal = true;
        out.real = floatFromBits(bigEndian ? loadU32BE(b) : loadU32LE(b));
        break;
    case plyType::FLOAT64:
        out.isReal = true;
        out.real = doubleFromBits(bigEndian ? loadU64BE(b) : loadU64LE(b));
        break;
    }
    return out;
}

// Reads the values of the body in the file's encoding. Every read checks the room left.
class plyBodyReader
{
public:
    plyBodyReader(const plyHeader& header, const char* text, std::size_t size);

    // Starts the next record; ASCII takes the next line. False at the end of the body.
    bool beginRecord();
    // The next value of the record; false when the record or the body ends first.
    bool value(plyType type, plyValue& out);
    // Skips one value, a list with its items included.
    bool skip(const plyProperty& property);
    std::size_t remaining() const { return std::size_t(end - p); }
    // Binary bodies: the next bytes as one block, read past; null when fewer are left.
    const unsigned char* block(std::size_t bytes)
    {
        if (remaining() < bytes)
            return nullptr;
        const char* start = p;
        p += bytes;
        return reinterpret_cast<const unsigned char*>(start);
    }

private:
    bool binaryValue(plyType type, plyValue& out);
    bool asciiValue(plyType type, plyValue& out);

    plyFormat format;
    const char* p;
    const char* end;
    // ASCII: the end of the current record's line and the start of the next one.
    const char* lineEnd;
    const char* nextLine;
};

} // namespace PLY
} // namespace IO
} // namespace RIR
