// Test pictures: textures filled with a pattern that tells every pixel apart, and comparisons.
#pragma once

#include "engine/renderer/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace roveze_test
{

// A colour per pixel, distinct along both axes; with few distinct colours when fewColours (GIF keeps
// 256 at most).
inline RIR::CORE::color patternColor(int x, int y, bool fewColours = false)
{
    if (fewColours)
        return RIR::CORE::color(static_cast<unsigned char>((x % 8) * 32), static_cast<unsigned char>((y % 8) * 32),
                                static_cast<unsigned char>(((x / 8) % 4) * 64), 255);
    return RIR::CORE::color(static_cast<unsigned char>(x * 2), static_cast<unsigned char>(y * 9 + 3),
                            static_cast<unsigned char>((x + y) * 5 % 256), static_cast<unsigned char>(255 - x));
}

inline void fillPattern(RIR::TEXTURE::texture& t, bool fewColours = false)
{
    for (int y = 0; y < t.getHeight(); ++y)
        for (int x = 0; x < t.getWidth(); ++x)
            t.setPixel(patternColor(x, y, fewColours), x, y);
}

// Every pixel within tolerance of the pattern (alpha only when withAlpha).
inline ::testing::AssertionResult matchesPattern(const RIR::TEXTURE::texture& t, int tolerance, bool withAlpha,
                                                 bool fewColours = false)
{
    long worst = 0;
    std::string where;
    for (int y = 0; y < t.getHeight(); ++y)
        for (int x = 0; x < t.getWidth(); ++x)
        {
            const RIR::CORE::color want = patternColor(x, y, fewColours);
            const RIR::CORE::color got = t.getPixel(x, y);
            long d = std::max({std::labs(long(want.r) - got.r), std::labs(long(want.g) - got.g),
                               std::labs(long(want.b) - got.b)});
            if (withAlpha)
                d = std::max(d, std::labs(long(want.a) - got.a));
            if (d > worst)
            {
                worst = d;
                where = std::to_string(x) + "," + std::to_string(y);
            }
        }
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "largest difference " << worst << " at " << where;
}

} // namespace roveze_test
