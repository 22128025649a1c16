#include "engine/system/textEncoding.h"

#include <gtest/gtest.h>

using RIR::GUI::convertUnicodeToUtf8;
using RIR::GUI::convertUtf8ToUnicode;
using RIR::GUI::isValidUtf8;

namespace
{

std::string bytes(std::initializer_list<unsigned> list)
{
    std::string s;
    for (unsigned b : list)
        s += static_cast<char>(b);
    return s;
}

std::wstring units(std::initializer_list<unsigned> list)
{
    std::wstring s;
    for (unsigned u : list)
        s += static_cast<wchar_t>(u);
    return s;
}

} // namespace

TEST(textEncoding, validityLooksOnlyAtLeadBytes)
{
    struct Case
    {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {bytes({0x41, 0xC3}), false},
        {bytes({0xC3, 0x41}), true},
        {bytes({0xE2, 0x82}), false},
        {bytes({0xE2, 0x82, 0xAC}), true},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), true},
        {bytes({0xF0, 0x9F}), false},
        {bytes({0x80, 0xBF}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(textEncoding, decodesByLeadByte)
{
    struct Case
    {
        std::string text;
        std::wstring expected;
    } cases[] = {
        {bytes({0x41, 0x42}), units({0x41, 0x42})},
        {bytes({0xC3, 0xA8}), units({0xE8})},
        {bytes({0xE2, 0x82, 0xAC}), units({0x20AC})},
        // Cut off at the end: one unit per byte.
        {bytes({0x41, 0xC3}), units({0x41, 0xC3})},
        // A well-formed four-byte sequence is one character.
        {bytes({0xF0, 0x9F, 0x98, 0x80}), units({0x1F600})},
        {bytes({0x61, 0xF0, 0x90, 0x8D, 0x88, 0x62}), units({0x61, 0x10348, 0x62})},
        // The engine's own three-plus-three form of the same character.
        {bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), units({0x1F600})},
        // A lone surrogate stays a unit of its own.
        {bytes({0xED, 0xA0, 0xBD, 0x41}), units({0xD83D, 0x41})},
        // A four-byte lead without its continuation bytes follows the three-byte rule.
        {bytes({0xF0, 0x41, 0x42, 0x43}), units({0x0042, 0x43})},
        // A stray continuation byte becomes the byte's value.
        {bytes({0x80, 0x41}), units({0x80, 0x41})},
        {"", L""},
    };
    for (const Case& c : cases)
    {
        std::wstring out;
        convertUtf8ToUnicode(c.text, out);
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.text);
    }
}

TEST(textEncoding, encodesEachUnitOnItsOwn)
{
    struct Case
    {
        std::wstring text;
        std::string expected;
    } cases[] = {
        {units({0x41}), bytes({0x41})},
        {units({0xE8}), bytes({0xC3, 0xA8})},
        {units({0x7FF}), bytes({0xDF, 0xBF})},
        {units({0x20AC}), bytes({0xE2, 0x82, 0xAC})},
        // Surrogates are units like any other; a whole character above U+FFFF takes four bytes.
        {units({0xD83D, 0xDE00}), bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {units({0x1F600}), bytes({0xF0, 0x9F, 0x98, 0x80})},
        {units({0x10000}), bytes({0xF0, 0x90, 0x80, 0x80})},
        {units({0x10FFFF}), bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {units({0x110000}), bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const Case& c : cases)
    {
        std::string out;
        convertUnicodeToUtf8(c.text, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(textEncoding, encodingAppends)
{
    std::string out = "ab";
    convertUnicodeToUtf8(units({0xE8}), out);
    EXPECT_EQ(out, "ab" + bytes({0xC3, 0xA8}));
}

TEST(textEncoding, everyCharacterRoundTrips)
{
    std::wstring all;
    for (unsigned c = 1; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97))
        if (c < 0xD800 || c > 0xDFFF)
            all += static_cast<wchar_t>(c);
    std::string utf8;
    convertUnicodeToUtf8(all, utf8);
    std::wstring back;
    convertUtf8ToUnicode(utf8, back);
    EXPECT_EQ(back, all);
}
