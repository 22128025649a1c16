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
// ASCII STL is read by its keywords: any number of solids ("solid" and a name, facets,
// "endsolid" and a name), each facet "facet normal" and three numbers, "outer loop", three
// times "vertex" and three numbers, "endloop", "endfacet"; the first line opens the first
// solid whatever it holds, keywords are matched without regard to case, and the facets of all
// solids come in file order. The text ends the reading wherever it ends: a facet not complete
// there, or whose last word ends the file, is dropped, as other readers of the format do (so a
// file that ends directly after "endfacet" loses its last facet). A word out of place, a loop
// of other than three vertices or a malformed number makes the file malformed.
//
// A file is binary when its size is exactly 84 + 50 x count, or else, unless it starts with a
// UTF-16 byte-order mark, when one of the up to 128 bytes after the count has its high bit
// set; otherwise it is ASCII. Text in UTF-16 is refused with a message on the error stream.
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
    // be read, a binary file holds fewer facets than its count, or an ASCII file is malformed.
    static bool readStlFromFile(const std::string& path, std::vector<MATH::point3<float>>& corners,
                                std::vector<MATH::point3<float>>& normals, SYSTEM::callBack* progress);
    // The same with nine floats per facet for the corners and three for the normal.
    static bool readStlFromFile(const std::string& path, std::vector<float>& corners,
                                std::vector<float>& normals, SYSTEM::callBack* progress);

    // Three corner indices per facet in facet order into positions, which get each position
    // once, in the order first seen (positions with equal bytes are one; +0 and -0 are two).
    // The normals are not kept. Fails as readStlFromFile does, and when the corners would not
    // fit 32-bit indices.
    static bool readMergedStlFromFile(const std::string& path, std::vector<MATH::point3<float>>& positions,
                                      std::vector<unsigned>& indices, SYSTEM::callBack* progress);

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
