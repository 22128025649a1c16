// Raw grid files: headerless arrays of numbers loaded into two-dimensional grids, and grids saved back.
#pragma once

#include "engine/system/map.h"

#include <string>

namespace RIR
{
namespace IO
{

// A raw grid is width * height elements of E bytes, E = data size div (width * height), followed by
// any number of ignored bytes. E = 1 and 2 are unsigned little-endian integers, E = 4 and 8 IEEE
// single and double numbers. The data holds the grid column by column: element n lies at column
// n div height, row n mod height, so a file written row after row comes back transposed. Floating
// elements go into integer grids truncated toward zero and limited to the grid type's range (NaN
// gives 0); integer elements keep the low bits of the grid type.
//
// M is a grid of scalars (map<T> or a grid derived from one); the grid is re-created through its
// virtual set (width, height, setZero value), so a derived grid may refuse the dimensions. A load
// refused before that leaves the grid as it was; one refused by the element width leaves the new,
// zero-filled grid. The level forms load the square of side 2^level + 1.
template <class M> class ioMap
{
public:
    typedef typename M::valueType valueType;

    ioMap& operator=(const ioMap&) { return *this; }

    // False for no data, a size of 0, a dimension that is not positive, width * height above size, or
    // an element width other than 1, 2, 4 and 8.
    static bool loadMapRAWFromMemory(unsigned char* data, unsigned int size, int width, int height, M& grid);
    static bool loadMapRAWFromMemory(unsigned char* data, unsigned int size, unsigned long level, M& grid);
    // The whole file; an empty or unreadable file, or one of 4 GiB or more, gives false.
    static bool loadMapRAWFromFile(const std::string& path, int width, int height, M& grid);
    static bool loadMapRAWFromFile(const std::string& path, unsigned long level, M& grid);
    // One entry of a ZIP archive (names compared without regard to ASCII case).
    static bool loadMapRAWFromZipFile(const std::string& zipPath, const std::string& entryName, int width,
                                      int height, M& grid);
    static bool loadMapRAWFromZipFile(const std::string& zipPath, const std::string& entryName,
                                      unsigned long level, M& grid);
    // The values exactly as they lie in memory, row after row, sizeof (valueType) bytes each, no
    // header; the file is replaced. False for an empty path, a grid that never held values or has
    // no values, or a failed write (the file may then remain partly written).
    static bool saveMapRAWToFile(const std::string& path, M& grid);

private:
    // Loads a block obtained from malloc and frees it.
    static bool loadOwnedBlock(void* block, unsigned long size, int width, int height, M& grid);
    // The side of a level as the width and height forms take it; 0 when it does not fit.
    static int sideOfLevel(unsigned long level);
};

extern template class ioMap<SYSTEM::map<char>>;
extern template class ioMap<SYSTEM::map<unsigned char>>;
extern template class ioMap<SYSTEM::map<short>>;
extern template class ioMap<SYSTEM::map<unsigned short>>;
extern template class ioMap<SYSTEM::map<int>>;
extern template class ioMap<SYSTEM::map<unsigned int>>;
extern template class ioMap<SYSTEM::map<float>>;
extern template class ioMap<SYSTEM::map<double>>;

} // namespace IO
} // namespace RIR
