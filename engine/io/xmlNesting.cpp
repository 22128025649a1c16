#include "engine/io/xmlNesting.h"

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace IO
{
namespace XML
{
namespace detail
{

namespace
{

bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The parser takes every byte from 127 up as a letter.
bool isLetter(unsigned char c)
{
    return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameStart(unsigned char c)
{
    return isLetter(c) || c == '_';
}

bool isNameChar(unsigned char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

bool isHexDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// One reading of the text, in one encoding plan.
class scanner
{
public:
    // utf8: UTF-8 from the start; utf8AfterDeclaration: bytes until the first
    // top-level declaration, UTF-8 after it (the parser's choice for a
    // declaration without encoding or with UTF-8).
    scanner(const std::string& text, bool utf8_, bool utf8AfterDeclaration)
        : begin(reinterpret_cast<const unsigned char*>(text.data())), p(begin), end(begin + text.size()),
          utf8(utf8_), switchAtDeclaration(utf8AfterDeclaration)
    {
    }

    xmlNesting run()
    {
        skipBlanks();
        while (p < end)
        {
            // Outside markup at the top level the parser stops; reading on
            // can only find more, never less.
            if (*p != '<')
                skipCharacters("<");
            else if (startsWith("</"))
                readEndTag();
            else if (startsWithIgnoringCase("<?xml"))
                readTopOrInnerDeclaration();
            else if (startsWith("<!--"))
                skipPast(4, "-->", false);
            else if (startsWith("<![CDATA["))
                skipPast(9, "]]>", false);
            else if (p + 1 < end && isNameStart(p[1]))
                readStartTag();
            else
                skipPastByte('>');
            skipBlanks();
        }
        return result;
    }

private:
    bool startsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return static_cast<size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
    }

    bool startsWithIgnoringCase(const char* s) const
    {
        const size_t n = std::strlen(s);
        if (static_cast<size_t>(end - p) < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (lowerAscii(p[i]) != lowerAscii(static_cast<unsigned char>(s[i])))
                return false;
        return true;
    }

    void advance(size_t n) { p += std::min(n, static_cast<size_t>(end - p)); }

    // The parser's blanks; in UTF-8 also the byte-order mark and two non-characters.
    void skipBlanks()
    {
        while (p < end)
        {
            if (utf8 && end - p >= 3 && p[0] == 0xEF &&
                ((p[1] == 0xBB && p[2] == 0xBF) || (p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))))
                p += 3;
            else if (isBlank(*p))
                ++p;
            else
                break;
        }
    }

    // How far the parser steps at p inside text and quoted values:
    // a whole UTF-8 sequence by its lead byte, whatever follows it, or a whole
    // character reference.
    size_t characterLength() const
    {
        const unsigned char b = *p;
        if (utf8 && b >= 0xC2 && b <= 0xF4)
            return b < 0xE0 ? 2 : (b < 0xF0 ? 3 : 4);
        if (b == '&')
            return referenceLength();
        return 1;
    }

    // "&#x...;" and "&#...;" reach to the first ';' and are checked backwards
    // from there only as far as the nearest 'x' or '#': whatever lies between
    // is stepped over. A broken reference stops the parser; 1 is safe for it.
    size_t referenceLength() const
    {
        if (end - p < 3 || p[1] != '#')
            return 1;
        const bool hex = p[2] == 'x';
        const unsigned char* from = p + (hex ? 3 : 2);
        const unsigned char* semicolon = std::find(from, end, static_cast<unsigned char>(';'));
        if (semicolon == end)
            return 1;
        const unsigned char mark = hex ? 'x' : '#';
        for (const unsigned char* q = semicolon - 1; *q != mark; --q)
            if (!(hex ? isHexDigit(*q) : (*q >= '0' && *q <= '9')))
                return 1;
        return static_cast<size_t>(semicolon - p) + 1;
    }

    // Text up to (not past) the first terminator that starts a character.
    void skipCharacters(const char* terminator)
    {
        while (p < end && !startsWith(terminator))
            advance(characterLength());
    }

    // From p + skip to just past terminator; characters are stepped over whole
    // where the parser does so.
    void skipPast(size_t skip, const char* terminator, bool wholeCharacters)
    {
        advance(skip);
        while (p < end && !startsWith(terminator))
            advance(wholeCharacters ? characterLength() : 1);
        advance(std::strlen(terminator));
    }

    void skipPastByte(unsigned char c)
    {
        while (p < end && *p != c)
            ++p;
        advance(1);
    }

    bool readName()
    {
        if (p >= end || !isNameStart(*p))
            return false;
        while (p < end && isNameChar(*p))
            ++p;
        return true;
    }

    // name = "value", name = 'value' or name = value. Where the parser would
    // stop with an error the scan just moves on.
    void readAttribute()
    {
        if (!readName())
        {
            ++p;
            return;
        }
        skipBlanks();
        if (p >= end || *p != '=')
            return;
        ++p;
        skipBlanks();
        if (p >= end)
            return;
        if (*p == '"')
            skipPast(1, "\"", true);
        else if (*p == '\'')
            skipPast(1, "'", true);
        else
            while (p < end && !isBlank(*p) && *p != '/' && *p != '>')
                ++p;
    }

    // Only version, encoding and standalone are read as attributes; any other
    // word ends at a blank or '>', quotes or not.
    void readDeclaration()
    {
        advance(5);
        while (p < end)
        {
            if (*p == '>')
            {
                ++p;
                return;
            }
            skipBlanks();
            if (startsWithIgnoringCase("version") || startsWithIgnoringCase("encoding") ||
                startsWithIgnoringCase("standalone"))
                readAttribute();
            else
                while (p < end && *p != '>' && !isBlank(*p))
                    ++p;
        }
    }

    void readTopOrInnerDeclaration()
    {
        const bool topLevel = depth == 0;
        readDeclaration();
        if (topLevel && switchAtDeclaration)
        {
            utf8 = true;
            switchAtDeclaration = false;
        }
    }

    void readStartTag()
    {
        ++p;
        readName();
        open();
        for (;;)
        {
            skipBlanks();
            if (p >= end)
                return;
            if (*p == '/')
            {
                ++p;
                if (p < end && *p == '>')
                {
                    ++p;
                    close();
                    return;
                }
            }
            else if (*p == '>')
            {
                ++p;
                return;
            }
            else
                readAttribute();
        }
    }

    // At the top level the parser skips an end tag as unknown markup.
    void readEndTag()
    {
        skipPastByte('>');
        if (depth > 0)
            close();
    }

    void open()
    {
        ++depth;
        result.deepest = std::max(result.deepest, depth);
    }

    void close()
    {
        --depth;
        if (depth == 0 && result.firstElementEnd == std::string::npos)
            result.firstElementEnd = static_cast<size_t>(p - begin);
    }

    const unsigned char* const begin;
    const unsigned char* p;
    const unsigned char* const end;
    bool utf8;
    bool switchAtDeclaration;
    int depth = 0;
    xmlNesting result;
};

} // namespace

xmlNesting measureXmlNesting(const std::string& text)
{
    // A byte-order mark fixes UTF-8; otherwise the first top-level
    // declaration decides, so both readings are measured.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return scanner(text, true, false).run();
    xmlNesting declared = scanner(text, false, true).run();
    const xmlNesting bytes = scanner(text, false, false).run();
    declared.deepest = std::max(declared.deepest, bytes.deepest);
    return declared;
}

} // namespace detail
} // namespace XML
} // namespace IO
} // namespace RIR
