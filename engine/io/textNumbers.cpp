#include "engine/io/textNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace RIR
{
namespace IO
{
namespace TEXT
{

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number too large or too small for T: infinity or zero, decided by a double reading, or,
// beyond double range too, by the sign of the exponent.
template <class T> T outOfRangeValue(const char* begin, const char* end)
{
    double wide = 0;
    const std::from_chars_result w = std::from_chars(begin, end, wide, std::chars_format::general);
    bool huge = std::fabs(wide) >= 1.0;
    if (w.ec != std::errc())
    {
        const char* e = begin;
        while (e < end && *e != 'e' && *e != 'E')
            ++e;
        huge = !(e + 1 < end && e[1] == '-');
    }
    return huge ? std::numeric_limits<T>::infinity() : T(0);
}

// from_chars takes no plus sign and reports out-of-range values instead of rounding them to
// infinity or zero; both are mended here.
template <class T> bool leadingReal(const char* begin, const char* end, T& out)
{
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p == '+' || *p == '-')
        return false;
    T value;
    const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        value = outOfRangeValue<T>(p, r.ptr);
    else if (r.ec != std::errc())
        return false;
    out = negative ? -value : value;
    return true;
}

template <class T> void appendChars(std::string& out, T value)
{
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

} // namespace

bool leadingFloat(const char* begin, const char* end, float& out)
{
    return leadingReal(begin, end, out);
}

bool leadingDouble(const char* begin, const char* end, double& out)
{
    return leadingReal(begin, end, out);
}

bool leadingInteger(const char* begin, const char* end, std::int64_t& out)
{
    const char* p = begin;
    if (p < end && *p == '+')
        ++p;
    const char* digits = (p < end && *p == '-') ? p + 1 : p;
    if (digits >= end || !isDigit(*digits))
        return false;
    std::int64_t value = 0;
    const std::from_chars_result r = std::from_chars(p, end, value, 10);
    if (r.ec != std::errc())
        return false;
    out = value;
    return true;
}

void appendScientific13(std::string& out, float value)
{
    char buffer[48];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::scientific, 6);
    const size_t length = size_t(r.ptr - buffer);
    if (length < 13)
        out.append(13 - length, ' ');
    out.append(buffer, length);
}

void appendGeneral(std::string& out, double value)
{
    char buffer[48];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, r.ptr);
}

void appendUnsigned(std::string& out, std::uint64_t value)
{
    appendChars(out, value);
}

void appendSigned(std::string& out, std::int64_t value)
{
    appendChars(out, value);
}

} // namespace TEXT
} // namespace IO
} // namespace RIR
