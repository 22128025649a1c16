// RGBA colour of four bytes: materials, lights, textures, meshes, widgets and settings all hold it.
#pragma once

#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "engine/math/xmlForward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace CORE
{

// A colour packed as 0xRRGGBBAA (red in the most significant byte).
enum COLOR_CODE : std::uint32_t
{
};

// Layout of raw pixel bytes. Any int may arrive from raw data; unknown ones are ignored.
enum COLOR_TYPE : int
{
    COLOR_RGB = 0,
    COLOR_RGBA = 1,
    COLOR_BGR = 2,
    COLOR_BGRA = 3
};

// Exactly four bytes in the order red, green, blue, alpha (the little-endian
// word 0xAABBGGRR). Nothing clamps: a float result keeps the low eight bits
// of its value truncated toward zero, integer results wrap modulo 256.
class color
{
public:
    // The raw layouts are also named from the class, as color::COLOR_TYPE.
    using COLOR_TYPE = CORE::COLOR_TYPE;

    unsigned char r, g, b, a;

    color() : r(0), g(0), b(0), a(0) {}
    color(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    color(COLOR_CODE code) { fromColorCode(code); }
    color(const unsigned char* p, COLOR_TYPE type);
    color(const color& other) = default;
    color& operator=(const color& other) = default;
    // Four bytes red, green, blue, alpha.
    color& operator=(const unsigned char* p);
    ~color() = default;

    color& fromColorCode(COLOR_CODE code);
    // The three-byte forms set alpha to 0.
    color& fromRGB(const unsigned char* p);
    color& fromBGR(const unsigned char* p);
    color& fromRGBA(const unsigned char* p);
    color& fromBGRA(const unsigned char* p);
    // An unknown type leaves the colour unchanged.
    color& from(const unsigned char* p, COLOR_TYPE type);

    color& operator*=(float f);
    color& operator*=(unsigned char k);
    color operator*(float f) const;
    color operator*(unsigned char k) const;
    color operator/(float f) const;
    color operator+(const color& o) const;
    color operator-(const color& o) const;

    // Equality of the four bytes; the order is byte-wise in memory order.
    bool operator==(const color& o) const;
    bool operator!=(const color& o) const { return !(*this == o); }
    bool operator<(const color& o) const { return compareArrays(o) < 0; }
    bool operator<=(const color& o) const { return compareArrays(o) <= 0; }
    bool operator>(const color& o) const { return compareArrays(o) > 0; }
    bool operator>=(const color& o) const { return compareArrays(o) >= 0; }

    // 0 red, 1 green, 2 blue, 3 alpha; not checked.
    unsigned char& operator[](unsigned i) { return (&r)[i]; }
    unsigned char operator[](unsigned i) const { return (&r)[i]; }

    // Moves this colour towards to by t; returns this colour.
    color& lerp(const color& to, float t);
    // out = a * (1 - t) + b * t per channel; returns out.
    static color& lerp(const color& a, const color& b, float t, color& out);
    // Four bands for thresholds t1 >= t2 >= t3 >= t4: yellow to red in (t2, t1],
    // green in [t3, t2], cyan to blue in [t4, t3], opaque black elsewhere.
    static color& colorRamp(float t1, float t2, float t3, float t4, float v, color& out);
    // Piecewise-linear over ascending keys with one colour per key; low below
    // the first key, high above the last. Fewer than two keys, or fewer
    // colours than keys, give high.
    static color& colorCustomizeRamp(const std::vector<float>& keys, const std::vector<color>& colors,
                                     float v, color& out, const color& low, const color& high);
    // The i-th of n well-spread hues with saturation s and value v, opaque.
    static color generateRandomColor(int n, int i, float s, float v);

    // Channels times the float nearest 1/255.
    MATH::point3<float> toPoint3f() const;
    MATH::point4<float> toPoint4f() const;

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with the four channels (0 to 255) under the
    // given names. False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName, const std::string& redName,
                   const std::string& greenName, const std::string& blueName,
                   const std::string& alphaName) const;
    // Each channel from the integer attribute of its name, keeping its low
    // eight bits; true only when all four were read (a channel that was not
    // keeps its value).
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& redName,
                     const std::string& greenName, const std::string& blueName, const std::string& alphaName);

private:
    int compareArrays(const color& o) const;
};

static_assert(sizeof(color) == 4, "a colour is exactly four bytes");

} // namespace CORE
} // namespace RIR
