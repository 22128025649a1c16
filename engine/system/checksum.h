// A running checksum over bytes, numbers, booleans, strings and buffers: the sum of the bytes as the
// eexec cipher of Type 1 fonts enciphers them.
#pragma once

#include <cstdint>
#include <string>

namespace RIR
{
namespace SYSTEM
{

class checksum
{
public:
    checksum();
    virtual ~checksum();

    void clear();
    void add(unsigned char byte);
    void add(const unsigned char* data, unsigned int length);
    void add(const std::string& text);
    // So that a literal text is a text, not a bool.
    void add(const char* text) { add(std::string(text ? text : "")); }
    // Numbers go in from the lowest byte up; an unsigned long adds its low four bytes, like an unsigned
    // int, and a bool adds four bytes of 0 or 1.
    void add(unsigned short value);
    void add(unsigned int value);
    void add(unsigned long value);
    void add(bool value);
    unsigned long get() const { return sum; }

private:
    std::uint16_t r;
    std::uint16_t c1 = 52845;
    std::uint16_t c2 = 22719;
    std::uint32_t sum;
};

} // namespace SYSTEM
} // namespace RIR
