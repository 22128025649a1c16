#include "engine/io/plyHeader.h"

#include "engine/io/byteOrder.h"
#include "engine/io/textNumbers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace RIR
{
namespace IO
{
namespace PLY
{

namespace
{

struct typeName
{
    const char* classic;
    const char* sized;
    plyType type;
};

const typeName TYPE_NAMES[] = {
    {"char", "int8", plyType::INT8},        {"short", "int16", plyType::INT16},
    {"int", "int32", plyType::INT32},       {"uchar", "uint8", plyType::UINT8},
    {"ushort", "uint16", plyType::UINT16},  {"uint", "uint32", plyType::UINT32},
    {"float", "float32", plyType::FLOAT32}, {"double", "float64", plyType::FLOAT64},
};

bool typeFromName(const std::string& name, plyType& type)
{
    for (const typeName& t : TYPE_NAMES)
        if (name == t.classic || name == t.sized)
        {
            type = t.type;
            return true;
        }
    return false;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string> words(const char* begin, const char* end)
{
    std::vector<std::string> out;
    const char* p = begin;
    while (p < end)
    {
        while (p < end && isBlank(*p))
            ++p;
        const char* start = p;
        while (p < end && !isBlank(*p))
            ++p;
        if (p > start)
            out.emplace_back(start, p);
    }
    return out;
}

// The text after the keyword and the blanks and tabs that follow it, up to the line end or a
// CR, tabs turned into blanks.
std::string lineText(const char* begin, const char* end, size_t keywordLength)
{
    const char* p = begin;
    while (p < end && isBlank(*p) && *p != '\r')
        ++p;
    p += keywordLength;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const char* stop = p;
    while (stop < end && *stop != '\r')
        ++stop;
    std::string text(p, stop);
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    return text;
}

bool wholeCount(const std::string& word, std::uint64_t& count)
{
    std::uint64_t value = 0;
    if (word.empty() || word.size() > 19)
        return false;
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + std::uint64_t(c - '0');
    }
    count = value;
    return true;
}

bool formatLine(const std::vector<std::string>& w, plyFormat& format)
{
    if (w.size() != 3)
        return false;
    if (w[1] == "ascii")
        format = plyFormat::ASCII;
    else if (w[1] == "binary_big_endian")
        format = plyFormat::BINARY_BIG_ENDIAN;
    else if (w[1] == "binary_little_endian")
        format = plyFormat::BINARY_LITTLE_ENDIAN;
    else
        return false;
    return true;
}

bool propertyLine(const std::vector<std::string>& w, plyHeader& header)
{
    if (header.elements.empty())
        return false;
    plyProperty property;
    if (w.size() >= 2 && w[1] == "list")
    {
        if (w.size() < 5 || !typeFromName(w[2], property.countType) || !typeFromName(w[3], property.type))
            return false;
        property.isList = true;
        property.name = w[4];
    }
    else
    {
        if (w.size() < 3 || !typeFromName(w[1], property.type))
            return false;
        property.name = w[2];
    }
    header.elements.back().properties.push_back(property);
    return true;
}

} // namespace

std::size_t plyTypeSize(plyType type)
{
    switch (type)
    {
    case plyType::INT8:
    case plyType::UINT8:
        return 1;
    case plyType::INT16:
    case plyType::UINT16:
        return 2;
    case plyType::FLOAT64:
        return 8;
    default:
        return 4;
    }
}

bool plyTypeIsReal(plyType type)
{
    return type == plyType::FLOAT32 || type == plyType::FLOAT64;
}

const char* plyTypeName(plyType type)
{
    for (const typeName& t : TYPE_NAMES)
        if (t.type == type)
            return t.classic;
    return "";
}

int plyElement::find(const std::string& propertyName) const
{
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == propertyName)
            return int(i);
    return -1;
}

std::size_t plyElement::minimumRecordSize(plyFormat format) const
{
    if (format == plyFormat::ASCII)
        return properties.size() + 1;
    size_t bytes = 0;
    for (const plyProperty& p : properties)
        bytes += plyTypeSize(p.isList ? p.countType : p.type);
    return bytes;
}

const plyElement* plyHeader::find(const std::string& elementName) const
{
    for (const plyElement& e : elements)
        if (e.name == elementName)
            return &e;
    return nullptr;
}

bool parsePlyHeader(const char* text, std::size_t size, plyHeader& header)
{
    header = plyHeader();
    const char* p = text;
    const char* end = text + size;
    bool first = true;
    bool formatSeen = false;
    while (p < end)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* next = lineEnd ? lineEnd + 1 : end;
        if (!lineEnd)
            lineEnd = end;
        const std::vector<std::string> w = words(p, lineEnd);
        const char* line = p;
        p = next;
        if (first)
        {
            if (w.empty() || w[0] != "ply")
                return false;
            first = false;
            continue;
        }
        if (w.empty())
            continue;
        const std::string& key = w[0];
        if (key == "format")
        {
            if (!formatLine(w, header.format))
                return false;
            formatSeen = true;
        }
        else if (key == "element")
        {
            plyElement element;
            if (w.size() < 3 || !wholeCount(w[2], element.count))
                return false;
            element.name = w[1];
            header.elements.push_back(element);
        }
        else if (key == "property")
        {
            if (!propertyLine(w, header))
                return false;
        }
        else if (key == "comment")
            header.comments.push_back(lineText(line, lineEnd, 7));
        else if (key == "obj_info")
            header.objInfo.push_back(lineText(line, lineEnd, 8));
        else if (key == "end_header")
        {
            header.bodyOffset = size_t(p - text);
            return formatSeen;
        }
    }
    header.bodyOffset = size;
    return !first && formatSeen;
}

plyBodyReader::plyBodyReader(const plyHeader& header, const char* text, std::size_t size)
    : format(header.format), p(text + (header.bodyOffset <= size ? header.bodyOffset : size)),
      end(text + size), lineEnd(p), nextLine(p)
{
}

bool plyBodyReader::beginRecord()
{
    if (format != plyFormat::ASCII)
        return true;
    p = nextLine;
    if (p >= end)
        return false;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    lineEnd = nl ? nl : end;
    nextLine = nl ? nl + 1 : end;
    return true;
}

bool plyBodyReader::value(plyType type, plyValue& out)
{
    return format == plyFormat::ASCII ? asciiValue(type, out) : binaryValue(type, out);
}

bool plyBodyReader::skip(const plyProperty& property)
{
    plyValue v;
    if (!property.isList)
        return value(property.type, v);
    if (!value(property.countType, v))
        return false;
    const std::int64_t n = v.asInteger();
    if (n < 0)
        return false;
    if (format != plyFormat::ASCII)
    {
        const size_t item = plyTypeSize(property.type);
        if (std::uint64_t(n) > remaining() / item)
        {
            p = end;
            return false;
        }
        p += size_t(n) * item;
        return true;
    }
    for (std::int64_t i = 0; i < n; ++i)
        if (!value(property.type, v))
            return false;
    return true;
}

bool plyBodyReader::binaryValue(plyType type, plyValue& out)
{
    const size_t bytes = plyTypeSize(type);
    if (remaining() < bytes)
    {
        p = end;
        return false;
    }
    out = binaryPlyValue(reinterpret_cast<const unsigned char*>(p), type, format == plyFormat::BINARY_BIG_ENDIAN);
    p += bytes;
    return true;
}

bool plyBodyReader::asciiValue(plyType type, plyValue& out)
{
    while (p < lineEnd && isBlank(*p))
        ++p;
    const char* start = p;
    while (p < lineEnd && !isBlank(*p))
        ++p;
    if (p == start)
        return false;
    if (plyTypeIsReal(type))
    {
        out.isReal = true;
        return TEXT::leadingDouble(start, p, out.real);
    }
    out.isReal = false;
    return TEXT::leadingInteger(start, p, out.integer);
}

} // namespace PLY
} // namespace IO
} // namespace RIR
