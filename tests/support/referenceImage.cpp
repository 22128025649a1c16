#include "tests/support/referenceImage.h"

#include "kits/imaging/bitmap.h"
#include "kits/imaging/codecs.h"
#include "tests/support/pngArtefact.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace roveze_test
{

int differsFromReference(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
                         int tolerance)
{
    const std::string path = std::string(ROVEZE_TEST_DATA) + "/reference/" + name + ".png";
    if (std::getenv("ROVEZE_WRITE_REFERENCES"))
        return writePng(path, width, height, rgba) ? 0 : -1;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RIR::IMAGING::bitmap reference;
    if (bytes.empty() || !RIR::IMAGING::decodePng(bytes.data(), bytes.size(), reference) ||
        reference.getWidth() != width || reference.getHeight() != height || (reference.getBits() != 32 && reference.getBits() != 24) ||
        rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return -1;
    const std::size_t step = std::size_t(reference.getBits() / 8);
    int differing = 0;
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = reference.row(y);
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* want = row + std::size_t(x) * step;
            const std::uint8_t* got = rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const int d[3] = {std::abs(got[0] - want[2]), std::abs(got[1] - want[1]), std::abs(got[2] - want[0])};
            differing += d[0] > tolerance || d[1] > tolerance || d[2] > tolerance;
        }
    }
    return differing;
}

} // namespace roveze_test
