#include "engine/system/checksum.h"

namespace RIR
{
namespace SYSTEM
{

checksum::checksum()
{
    clear();
}

checksum::~checksum() = default;

void checksum::clear()
{
    r = 55665;
    sum = 0;
}

void checksum::add(unsigned char byte)
{
    unsigned char enciphered = static_cast<unsigned char>(byte ^ (r >> 8));
    r = static_cast<std::uint16_t>(static_cast<std::uint32_t>(enciphered + r) * c1 + c2);
    sum += enciphered;
}

void checksum::add(const unsigned char* data, unsigned int length)
{
    for (unsigned int i = 0; i < length; ++i)
        add(data[i]);
}

void checksum::add(const std::string& text)
{
    for (char c : text)
        add(static_cast<unsigned char>(c));
}

void checksum::add(unsigned short value)
{
    add(static_cast<unsigned char>(value & 0xFF));
    add(static_cast<unsigned char>(value >> 8));
}

void checksum::add(unsigned int value)
{
    for (int shift = 0; shift < 32; shift += 8)
        add(static_cast<unsigned char>((value >> shift) & 0xFF));
}

void checksum::add(unsigned long value)
{
    add(static_cast<unsigned int>(value & 0xFFFFFFFFul));
}

void checksum::add(bool value)
{
    add(static_cast<unsigned int>(value ? 1 : 0));
}

} // namespace SYSTEM
} // namespace RIR
