// PLY files of triangle meshes held as parallel arrays: read in ASCII and both binary byte
// orders, written as ASCII or big-endian binary.
#pragma once

#include "engine/core/color.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"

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
namespace PLY
{

// The vertex element gives positions from "x", "y", "z" (required), normals from "nx", "ny",
// "nz", colours only when "red", "green", "blue" and "alpha" are all declared (channels of any
// type become integers whose low 8 bits are kept, without scaling), and texture coordinates
// from "texture_u", "texture_v" only when a "texture_file" comment names a file that opens
// (relative names against the current folder). The face element gives the three indices of
// the "vertex_indices" list (or, without one, "vertex_index"); a face of other than three
// corners fails the read. Other elements and properties are read past.
//
// Written files: classic type names, positions, then normals, texture coordinates and
// colours when present, faces as a uchar count and int indices; no comments. An optional
// array is present when it holds at least one entry, and must then hold one per vertex.
//
// Progress (may be null): reading 1, then per 5000th record 1 to 50 over the vertices and 50
// to 100 over the faces when it changes, then 100; writing starts at 0.
class ioPly
{
public:
    ioPly() = default;
    ioPly(const ioPly&) = default;
    ioPly& operator=(const ioPly&) = default;
    virtual ~ioPly() = default;

    // The header only: 3 x the vertex records, 3 x the face records, and which channels are
    // declared; textureFileUnavailable when the last "texture_file" comment names a file that
    // does not open. False when the header is bad.
    static bool readPlyInfoFromFile(const std::string& path, unsigned int& positionValueCount,
                                    unsigned int& indexCount, bool& normalsDeclared, bool& colorsDeclared,
                                    bool& textureCoordinatesDeclared, bool& textureFileUnavailable);

    // Empties the outputs, then reads. False when the file cannot be read, the header is bad, a
    // record is cut short, a face has other than three corners, or an index is not below the
    // vertex count; the outputs then hold what was read so far.
    static bool readPlyFromFile(const std::string& path, std::vector<MATH::point3<float>>& positions,
                                std::vector<MATH::point3<float>>& normals, std::vector<CORE::color>& colors,
                                std::vector<MATH::point2<float>>& textureCoordinates,
                                std::vector<unsigned int>& indices, std::string& textureFile,
                                SYSTEM::callBack* progress);
    // The flat form: 3 floats per position and normal, 4 bytes per colour, 2 floats per
    // texture coordinate.
    static bool readPlyFromFile(const std::string& path, std::vector<float>& positions,
                                std::vector<float>& normals, std::vector<unsigned char>& colors,
                                std::vector<float>& textureCoordinates, std::vector<unsigned int>& indices,
                                std::string& textureFile, SYSTEM::callBack* progress);

    // Writes the vertices and the whole triangles of indices (a remainder is left out). False,
    // the target untouched, when a present optional array is shorter than the positions, an
    // index is not below the vertex count, or the file cannot be written.
    static bool writePlyToFile(const std::string& path, const std::vector<MATH::point3<float>>& positions,
                               const std::vector<MATH::point3<float>>& normals,
                               const std::vector<CORE::color>& colors,
                               const std::vector<MATH::point2<float>>& textureCoordinates,
                               const std::vector<unsigned int>& indices, bool binary,
                               SYSTEM::callBack* progress);
    static bool writePlyToFile(const std::string& path, const std::vector<float>& positions,
                               const std::vector<float>& normals, const std::vector<unsigned char>& colors,
                               const std::vector<float>& textureCoordinates,
                               const std::vector<unsigned int>& indices, bool binary,
                               SYSTEM::callBack* progress);
};

} // namespace PLY
} // namespace IO
} // namespace RIR
