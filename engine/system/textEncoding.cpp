#include "engine/system/textEncoding.h"

#include <cstdint>

namespace RIR
{
namespace GUI
{

namespace
{

unsigned byteAt(const std::string& text, size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

bool isContinuation(unsigned b)
{
    return (b & 0xC0u) == 0x80u;
}

bool isHighSurrogate(uint32_t u)
{
    return u >= 0xD800u && u <= 0xDBFFu;
}

bool isLowSurrogate(uint32_t u)
{
    return u >= 0xDC00u && u <= 0xDFFFu;
}

// A complete, well-formed four-byte sequence at i gives its character (above U+FFFF); else 0.
uint32_t decodeFourBytes(const std::string& text, size_t i)
{
    if (i + 3 >= text.size())
        return 0;
    const unsigned b0 = byteAt(text, i), b1 = byteAt(text, i + 1), b2 = byteAt(text, i + 2),
                   b3 = byteAt(text, i + 3);
    if (b0 < 0xF0u || b0 > 0xF4u || !isContinuation(b1) || !isContinuation(b2) || !isContinuation(b3))
        return 0;
    const uint32_t c = ((b0 & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
    return (c >= 0x10000u && c <= 0x10FFFFu) ? c : 0;
}

// The three-byte rule: only the low four bits of the lead count, the result keeps 16 bits.
uint32_t decodeThreeBytes(const std::string& text, size_t i)
{
    const uint32_t u =
        (byteAt(text, i) << 12) | ((byteAt(text, i + 1) & 0x3Fu) << 6) | (byteAt(text, i + 2) & 0x3Fu);
    return u & 0xFFFFu;
}

void appendThreeBytes(uint32_t u, std::string& out)
{
    out += static_cast<char>(0xE0u | (u >> 12));
    out += static_cast<char>(0x80u | ((u >> 6) & 0x3Fu));
    out += static_cast<char>(0x80u | (u & 0x3Fu));
}

} // namespace

bool isValidUtf8(const std::string& text)
{
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned b = byteAt(text, i);
        if (b >= 0xE0u)
        {
            if (i + 2 >= n)
                return false;
            i += 3;
        }
        else if (b >= 0xC0u)
        {
            if (i + 1 >= n)
                return false;
            i += 2;
        }
        else
            ++i;
    }
    return true;
}

void convertUtf8ToUnicode(const std::string& text, std::wstring& out)
{
    out.clear();
    const size_t n = text.size();
    if (!isValidUtf8(text))
    {
        out.resize(n);
        for (size_t k = 0; k < n; ++k)
            out[k] = static_cast<wchar_t>(byteAt(text, k));
        return;
    }
    out.reserve(n);
    size_t i = 0;
    while (i < n)
    {
        const unsigned b0 = byteAt(text, i);
        if (b0 >= 0xE0u)
        {
            if (const uint32_t c = decodeFourBytes(text, i))
            {
                out += static_cast<wchar_t>(c);
                i += 4;
                continue;
            }
            uint32_t u = decodeThreeBytes(text, i);
            i += 3;
            // Our own files keep a character above U+FFFF as two three-byte surrogates.
            if (isHighSurrogate(u) && i + 2 < n && byteAt(text, i) == 0xEDu)
            {
                const uint32_t low = decodeThreeBytes(text, i);
                if (isLowSurrogate(low))
                {
                    u = 0x10000u + ((u - 0xD800u) << 10) + (low - 0xDC00u);
                    i += 3;
                }
            }
            out += static_cast<wchar_t>(u);
        }
        else if (b0 >= 0xC0u)
        {
            out += static_cast<wchar_t>(((b0 & 0x1Fu) << 6) | (byteAt(text, i + 1) & 0x3Fu));
            i += 2;
        }
        else
        {
            out += static_cast<wchar_t>(b0);
            ++i;
        }
    }
}

void convertUnicodeToUtf8(const std::wstring& text, std::string& out)
{
    for (const wchar_t ch : text)
    {
        const uint32_t u = static_cast<uint32_t>(ch);
        if (u < 0x80u)
            out += static_cast<char>(u);
        else if (u < 0x800u)
        {
            out += static_cast<char>(0xC0u | (u >> 6));
            out += static_cast<char>(0x80u | (u & 0x3Fu));
        }
        else if (u <= 0xFFFFu)
            appendThreeBytes(u, out);
        else if (u <= 0x10FFFFu)
        {
            out += static_cast<char>(0xF0u | (u >> 18));
            out += static_cast<char>(0x80u | ((u >> 12) & 0x3Fu));
            out += static_cast<char>(0x80u | ((u >> 6) & 0x3Fu));
            out += static_cast<char>(0x80u | (u & 0x3Fu));
        }
        else
            appendThreeBytes(0xFFFDu, out); // not a character
    }
}

} // namespace GUI
} // namespace RIR
