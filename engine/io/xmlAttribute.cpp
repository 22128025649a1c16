#include "engine/io/xmlAttribute.h"

#include "engine/system/textEncoding.h"

#include <charconv>
#include <climits>
#include <locale>
#include <sstream>
#include <system_error>

namespace RIR
{
namespace IO
{
namespace XML
{

namespace
{

template <class T> std::string integerText(T number)
{
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, r.ptr);
}

// printf's %.<digits>g in the C locale.
template <class T> std::string realText(T number, int digits)
{
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, digits);
    return std::string(buffer, r.ptr);
}

// The text of the fewest significant digits from fewest on that reads back as number itself; most
// digits always do (9 for a float).
template <class T> std::string exactText(T number, int fewest, int most)
{
    for (int digits = fewest; digits < most; ++digits)
    {
        const std::string text = realText(number, digits);
        T back;
        const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), back);
        if (r.ec == std::errc() && (back == number || !(number == number)))
            return text;
    }
    return realText(number, most);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Stream extraction of a whole decimal number in the classic locale: blanks
// around it, an optional sign. A blank text reads as 0.
template <class T> bool wholeInteger(const std::string& text, T& out)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::ws;
    if (in.eof())
    {
        out = 0;
        return true;
    }
    T number;
    in >> number;
    if (in.fail())
        return false;
    if (!in.eof())
        in >> std::ws;
    if (!in.eof())
        return false;
    out = number;
    return true;
}

// The longest number at the start of text, after blanks and an optional sign.
template <class T> bool leadingReal(const std::string& text, T& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    // The parser below takes a minus sign but no plus sign.
    const bool plus = p < end && *p == '+';
    if (plus)
        ++p;
    const char* digits = (!plus && p < end && *p == '-') ? p + 1 : p;
    // Words such as "inf" and "nan" are no numbers here.
    if (digits >= end || !(isDigit(*digits) || (*digits == '.' && digits + 1 < end && isDigit(digits[1]))))
        return false;
    T number;
    const std::from_chars_result r = std::from_chars(p, end, number, std::chars_format::general);
    if (r.ec != std::errc())
        return false;
    out = number;
    return true;
}

} // namespace

xmlAttribute::xmlAttribute(const std::string& name_, const std::string& value_) : name(name_), value(value_)
{
}

xmlAttribute::xmlAttribute(const std::string& name_, const std::wstring& value_) : name(name_)
{
    setValue(value_);
}

xmlAttribute::xmlAttribute(const std::string& name_, int value_) : name(name_)
{
    setValue(value_);
}

xmlAttribute::xmlAttribute(const std::string& name_, unsigned int value_) : name(name_)
{
    setValue(value_);
}

xmlAttribute::xmlAttribute(const std::string& name_, float value_) : name(name_)
{
    setValue(value_);
}

xmlAttribute::xmlAttribute(const std::string& name_, double value_) : name(name_)
{
    setValue(value_);
}

void xmlAttribute::setValue(const std::wstring& text)
{
    value.clear();
    GUI::convertUnicodeToUtf8(text, value);
}

void xmlAttribute::setValue(int number)
{
    value = integerText(number);
}

void xmlAttribute::setValue(unsigned int number)
{
    value = integerText(number);
}

void xmlAttribute::setValue(float number)
{
    value = exactText(number, 7, 9);
}

void xmlAttribute::setValue(double number)
{
    value = realText(number, 16);
}

bool xmlAttribute::queryIntValue(int& out) const
{
    return wholeInteger(value, out);
}

bool xmlAttribute::queryLongValue(long& out) const
{
    int number = 0;
    if (!wholeInteger(value, number))
        return false;
    out = number;
    return true;
}

bool xmlAttribute::queryUnsignedIntValue(unsigned int& out) const
{
    return wholeInteger(value, out);
}

bool xmlAttribute::queryFloatValue(float& out) const
{
    leadingReal(value, out);
    return true;
}

bool xmlAttribute::queryDoubleValue(double& out) const
{
    leadingReal(value, out);
    return true;
}

void xmlAttribute::cloneTo(xmlAttribute* target) const
{
    if (!target)
        return;
    target->name = name;
    target->value = value;
}

} // namespace XML
} // namespace IO
} // namespace RIR
