// Numbers in the text file formats, read and written in the C locale whatever the process's
// locale is (the mesh texts travel between systems set up for different languages).
#pragma once

#include <cstdint>
#include <string>

namespace RIR
{
namespace IO
{
namespace TEXT
{

// The number at the start of [begin, end): an optional sign, then decimal or exponent form,
// or "inf" and "nan". Anything after it is ignored. Values beyond float range become
// infinities and tiny ones zero, as the C library's readers give them. False, out untouched,
// when the text does not start with a number.
bool leadingFloat(const char* begin, const char* end, float& out);
bool leadingDouble(const char* begin, const char* end, double& out);
// An optional sign and the decimal digits up to the first other character ("2.7" gives 2).
// False, out untouched, without digits or beyond 64 bits.
bool leadingInteger(const char* begin, const char* end, std::int64_t& out);

// printf's "%13e": six decimals in exponent form, right-aligned in 13 characters.
void appendScientific13(std::string& out, float value);
// printf's "%g": six significant digits, exponent form below 1e-4 and from 1e6 on.
void appendGeneral(std::string& out, double value);
// Decimal integers.
void appendUnsigned(std::string& out, std::uint64_t value);
void appendSigned(std::string& out, std::int64_t value);

} // namespace TEXT
} // namespace IO
} // namespace RIR
