// STL files (ASCII and binary) read and written over plain vectors of corners and normals.
#pragma once

#include "engine/math/point3.h"

#include <cstdio>
#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace IO
{
namespace STL
{

// Binary STL: an 80-byte header (written as spaces, ignored when read), the facet count
// (unsigned 32-bit), then per facet the normal, the three corners (12 floats) and a 16-bit
// attribute word (written as 0, ignored), all little-endian.
//
// ASCII STL is read by position: the first line is skipped, then per facet seven groups
// (2 words + 3 numbers, 2 words, 3 x (1 word + 3 numbers), 1 word, 1 word) whose words are
// not compared with any keyword. A facet whose last word ends the file is dropped, as other
// readers of the format do (so a file without "endsolid" loses its last facet).
//
// A file is binary when one of the up to 128 bytes after the count has its high bit set, or
// else when its size is exactly 84 + 50 x count; otherwise it is ASCII.
//
// Readers append to their output vectors and leave them as they were on failure. Progress
// (may be null) goes 1, then the percentage at every 5000th facet when it changes, then 100,
// also on failure. Writers replace the target only when the whole file was written.
class ioStl
{
public:
    ioStl() = default;
    virtual ~ioStl() = default;

    // Facets and corners (3 per facet) of the file; false when it cannot be read or an ASCII
    // facet is malformed.
    static bool readStlInfoFromFile(const std::string& path, unsigned& vertexCount, unsigned& facetCount);

    // Three corners per facet in facet order, one normal per facet. False when the file cannot
    // be read, a binary file holds fewer facets than its count, or an ASCII number is malformed.
    static bool readStlFromFile(const std::string& path, std::vector<MATH::point3<float>>& corners,
                                std::vector<MATH::point3<float>>& normals, SYSTEM::callBack* progress);
    // The same with nine floats per facet for the corners and three for the normal.
    static bool readStlFromFile(const std::string& path, std::vector<float>& corners,
                                std::vector<float>& normals, SYSTEM::callBack* progress);

    // Facet i is the positions at indices 3i, 3i+1, 3i+2 with normals[i]; a remainder of
    // indices is ignored. False (target untouched) with fewer normals than facets, an index
    // beyond the positions, or a failed write.
    static bool writeStlToFile(const std::string& path, const std::vector<MATH::point3<float>>& positions,
                               const std::vector<unsigned>& indices,
                               const std::vector<MATH::point3<float>>& normals, bool binary,
                               SYSTEM::callBack* progress);
    // Nine corner floats and three normal floats per facet, taken consecutively.
    static bool writeStlToFile(const std::string& path, const std::vector<float>& corners,
                               const std::vector<float>& normals, bool binary, SYSTEM::callBack* progress);

    // A binary file written in pieces: the header with the final facet count, any number of
    // blocks of facets, then closeFile, which replaces the target. Null when the file cannot
    // be started.
    static std::FILE* writeStlHeaderToFile(const std::string& path, unsigned facetCount);
    // Appends the facets of the indexed form (as writeStlToFile) to a file of
    // writeStlHeaderToFile; the file stays open.
    static bool addDataToFile(std::FILE* file, const std::vector<MATH::point3<float>>& positions,
                              const std::vector<unsigned>& indices,
                              const std::vector<MATH::point3<float>>& normals, SYSTEM::callBack* progress);
    // Finishes such a file. False, the target untouched, when a write failed or the facets
    // added differ from the header's count.
    static bool closeFile(std::FILE* file);
};

} // namespace STL
} // namespace IO
} // namespace RIR
