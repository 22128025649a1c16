#include "engine/io/ioMap.h"

#include "engine/io/ioFile.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace RIR
{
namespace IO
{

namespace
{

std::uint64_t readLittleEndian(const unsigned char* p, unsigned int bytes)
{
    std::uint64_t v = 0;
    for (unsigned int i = 0; i < bytes; ++i)
        v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

template <class V> V fromInteger(std::uint64_t v)
{
    // Integer grids keep the low bits (two's complement for the signed ones).
    return static_cast<V>(v);
}

template <class V> V fromFloating(double v)
{
    if constexpr (std::is_integral<V>::value)
    {
        if (std::isnan(v))
            return V(0);
        const double t = std::trunc(v);
        if (t <= double(std::numeric_limits<V>::min()))
            return std::numeric_limits<V>::min();
        if (t >= double(std::numeric_limits<V>::max()))
            return std::numeric_limits<V>::max();
        return static_cast<V>(t);
    }
    else
        return static_cast<V>(v);
}

// One element of E bytes in the grid's value type.
template <class V> V element(const unsigned char* p, unsigned int e)
{
    const std::uint64_t bits = readLittleEndian(p, e);
    if (e == 4)
    {
        float f;
        const std::uint32_t b32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &b32, sizeof(f));
        if constexpr (std::is_same<V, float>::value)
            return f;
        return fromFloating<V>(f);
    }
    if (e == 8)
    {
        double d;
        std::memcpy(&d, &bits, sizeof(d));
        return fromFloating<V>(d);
    }
    return fromInteger<V>(bits);
}

} // namespace

template <class M>
bool ioMap<M>::loadMapRAWFromMemory(unsigned char* data, unsigned int size, int width, int height, M& grid)
{
    if (size == 0 || !data || width <= 0 || height <= 0)
        return false;
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > size)
        return false;
    const unsigned int w = static_cast<unsigned int>(width);
    const unsigned int h = static_cast<unsigned int>(height);
    valueType zero;
    M::setZero(zero);
    if (!grid.set(w, h, zero))
        return false;
    if (grid.getWidth() != w || grid.getHeight() != h)
        return false;
    const unsigned int e = static_cast<unsigned int>(size / count);
    if (e != 1 && e != 2 && e != 4 && e != 8)
        return false;
    valueType* values = grid.getArray();
    for (std::uint64_t n = 0; n < count; ++n)
    {
        const std::uint64_t column = n / h;
        const std::uint64_t row = n % h;
        values[column + row * w] = element<valueType>(data + n * e, e);
    }
    return true;
}

template <class M> int ioMap<M>::sideOfLevel(unsigned long level)
{
    const unsigned int side = SYSTEM::map<valueType>::getSideDimension(level);
    return side == 0 || side > unsigned(INT_MAX) ? 0 : int(side);
}

template <class M>
bool ioMap<M>::loadMapRAWFromMemory(unsigned char* data, unsigned int size, unsigned long level, M& grid)
{
    const int side = sideOfLevel(level);
    return side != 0 && loadMapRAWFromMemory(data, size, side, side, grid);
}

template <class M>
bool ioMap<M>::loadOwnedBlock(void* block, unsigned long size, int width, int height, M& grid)
{
    const bool fits = size <= 0xFFFFFFFFul;
    const bool loaded = fits && loadMapRAWFromMemory(static_cast<unsigned char*>(block),
                                                     static_cast<unsigned int>(size), width, height, grid);
    std::free(block);
    return loaded;
}

template <class M> bool ioMap<M>::loadMapRAWFromFile(const std::string& path, int width, int height, M& grid)
{
    void* block = nullptr;
    unsigned long size = 0;
    if (!ioFile::readFromFile(path, block, size, true))
        return false;
    return loadOwnedBlock(block, size, width, height, grid);
}

template <class M> bool ioMap<M>::loadMapRAWFromFile(const std::string& path, unsigned long level, M& grid)
{
    const int side = sideOfLevel(level);
    return side != 0 && loadMapRAWFromFile(path, side, side, grid);
}

template <class M>
bool ioMap<M>::loadMapRAWFromZipFile(const std::string& zipPath, const std::string& entryName, int width,
                                     int height, M& grid)
{
    void* block = nullptr;
    unsigned long size = 0;
    if (!ioFile::readFromZipFile(zipPath, entryName, block, size))
        return false;
    return loadOwnedBlock(block, size, width, height, grid);
}

template <class M>
bool ioMap<M>::loadMapRAWFromZipFile(const std::string& zipPath, const std::string& entryName,
                                     unsigned long level, M& grid)
{
    const int side = sideOfLevel(level);
    return side != 0 && loadMapRAWFromZipFile(zipPath, entryName, side, side, grid);
}

template <class M> bool ioMap<M>::saveMapRAWToFile(const std::string& path, M& grid)
{
    const void* values = grid.getArray();
    const unsigned long count = static_cast<unsigned long>(grid.getWidth()) * grid.getHeight();
    if (path.empty() || !values || count == 0)
        return false;
    return ioFile::writeToFile(path, values, count * sizeof(valueType));
}

template class ioMap<SYSTEM::map<char>>;
template class ioMap<SYSTEM::map<unsigned char>>;
template class ioMap<SYSTEM::map<short>>;
template class ioMap<SYSTEM::map<unsigned short>>;
template class ioMap<SYSTEM::map<int>>;
template class ioMap<SYSTEM::map<unsigned int>>;
template class ioMap<SYSTEM::map<float>>;
template class ioMap<SYSTEM::map<double>>;

} // namespace IO
} // namespace RIR
