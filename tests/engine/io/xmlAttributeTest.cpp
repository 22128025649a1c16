#include "engine/io/xmlAttribute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using RIR::IO::XML::xmlAttribute;

namespace
{

template <class T> std::string textOf(T value)
{
    xmlAttribute a("n", value);
    return a.getValue();
}

} // namespace

TEST(xmlAttribute, numberTexts)
{
    struct Case
    {
        std::string text;
        std::string expected;
    } cases[] = {
        {textOf(0.5f), "0.5"},
        {textOf(0.1f), "0.1"},
        {textOf(double(0.1f)), "0.1000000014901161"},
        {textOf(double(1.1f)), "1.100000023841858"},
        {textOf(100.0), "100"},
        {textOf(100.0f), "100"},
        {textOf(1.0 / 3.0), "0.3333333333333333"},
        {textOf(1.0f / 3.0f), "0.33333334"},
        {textOf(1e-8f), "1e-08"},
        {textOf(123456789.0f), "1.2345679e+08"},
        {textOf(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {textOf(std::numeric_limits<float>::lowest()), "-3.4028235e+38"},
        {textOf(1e20), "1e+20"},
        {textOf(-2.5), "-2.5"},
        {textOf(0), "0"},
        {textOf(-17), "-17"},
        {textOf(std::numeric_limits<int>::min()), "-2147483648"},
        {textOf(4000000000u), "4000000000"},
        {textOf(std::string("as given ")), "as given "},
        {textOf(std::wstring(L"\u00e8\u20ac")), "\xC3\xA8\xE2\x82\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(xmlAttribute, integerQueriesNeedTheWholeText)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value; // the target afterwards; it starts at 99
    } cases[] = {
        {"42", true, 42},
        {" 42 ", true, 42},
        {"\t-3\n", true, -3},
        {"+7", true, 7},
        {"", true, 0},
        {"   ", true, 0},
        {"42a", false, 99},
        {"1.5", false, 99},
        {"0x10", false, 99},
        {"word", false, 99},
        {"4 2", false, 99},
        {"-", false, 99},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 99},
    };
    for (const Case& c : cases)
    {
        int value = 99;
        EXPECT_EQ(xmlAttribute("n", std::string(c.text)).queryIntValue(value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(xmlAttribute, longAndUnsignedQueries)
{
    long l = 5;
    EXPECT_TRUE(xmlAttribute("n", std::string("-2147483648")).queryLongValue(l));
    EXPECT_EQ(l, -2147483648L);
    // Files hold 32-bit longs.
    EXPECT_FALSE(xmlAttribute("n", std::string("3000000000")).queryLongValue(l));
    EXPECT_EQ(l, -2147483648L);
    EXPECT_FALSE(xmlAttribute("n", std::string("12 b")).queryLongValue(l));

    unsigned u = 5;
    EXPECT_TRUE(xmlAttribute("n", std::string(" 4294967295")).queryUnsignedIntValue(u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(xmlAttribute("n", std::string("4294967296")).queryUnsignedIntValue(u));
    EXPECT_FALSE(xmlAttribute("n", std::string("1e3")).queryUnsignedIntValue(u));
    EXPECT_EQ(u, 4294967295u);
}

TEST(xmlAttribute, realQueriesTakeTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        double value; // the target afterwards; it starts at 7
    } cases[] = {
        {"1.5", 1.5}, {"1.5abc", 1.5},  {" 2.5 ", 2.5}, {"-0.25", -0.25}, {"+3", 3},
        {".5", 0.5},  {"1e-008", 1e-8}, {"2E+3", 2000}, {"1e", 1},        {"12 13", 12},
        {"word", 7},  {"", 7},          {"inf", 7},     {"nan", 7},       {"-", 7},
        {"+-1", 7},   {"1e999", 7},     {"0x10", 0},    {"1,5", 1},
    };
    for (const Case& c : cases)
    {
        double d = 7;
        EXPECT_TRUE(xmlAttribute("n", std::string(c.text)).queryDoubleValue(d)) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
        float f = 7;
        EXPECT_TRUE(xmlAttribute("n", std::string(c.text)).queryFloatValue(f)) << c.text;
        EXPECT_EQ(f, float(c.value)) << c.text;
    }
    // Out of float's range but not of double's.
    float f = 7;
    EXPECT_TRUE(xmlAttribute("n", std::string("1e39")).queryFloatValue(f));
    EXPECT_EQ(f, 7.0f);
}

TEST(xmlAttribute, everyFloatReadsBackBitForBit)
{
    const auto bitsOf = [](auto number)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof number);
        return bits;
    };
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 1.1f,
                                 123.25f,
                                 -2.5e-12f,
                                 1.0f / 3.0f,
                                 123456789.0f,
                                 16777217.0f,
                                 std::nextafter(1.0f, 2.0f),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::nextafter(std::numeric_limits<float>::max(), 0.0f),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 3.402823e38f};
    // Finite floats spread over every exponent, by a stride through the bit patterns.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x7F800000u / 200003u)
    {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        floats.push_back(f);
        floats.push_back(-f);
    }
    for (float f : floats)
    {
        float back = 7.0f;
        EXPECT_TRUE(xmlAttribute("n", f).queryFloatValue(back));
        EXPECT_EQ(bitsOf(back), bitsOf(f)) << textOf(f);
    }
    for (double d : {0.1, 1.0 / 3.0, 2.2250738585072014e-308})
    {
        double back = 0;
        EXPECT_TRUE(xmlAttribute("n", d).queryDoubleValue(back));
        EXPECT_NEAR(back, d, std::abs(d) * 1e-15);
    }
    // Texts of earlier versions read as they always did.
    float old = 0.0f;
    EXPECT_TRUE(xmlAttribute("n", std::string("3.402823e+38")).queryFloatValue(old));
    EXPECT_EQ(old, 3.402823e38f);
}

TEST(xmlAttribute, cloneAndSetters)
{
    xmlAttribute a("X", 3);
    a.setName("Y");
    a.setValue(2.5f);
    xmlAttribute b;
    EXPECT_EQ(b.getName(), "");
    EXPECT_EQ(b.getValue(), "");
    a.cloneTo(&b);
    EXPECT_EQ(b.getName(), "Y");
    EXPECT_EQ(b.getValue(), "2.5");
    b.setValue(std::wstring(L"\U0001F600"));
    EXPECT_EQ(b.getValue(), "\xF0\x9F\x98\x80");
    b.setValue(7u);
    EXPECT_EQ(b.getValue(), "7");
}
