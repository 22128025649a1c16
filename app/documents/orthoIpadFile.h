// The tablet-viewer file (".orthoipad"): a compact binary copy of a case for a viewer on a tablet,
// written into and read from a byte buffer. All numbers are 4 bytes, little-endian, without padding:
//
//   magic 1269907 | upper model | lower model | 7 texts | upper transform | lower transform
//   model:     int32 V, int32 F, V x float32 (x, y, z), F x uint32 (a, b, c), 0-based vertex indices
//   text:      int32 n (UTF-16 code units), n bytes: the low byte of each unit
//   transform: 16 x float32 in storage order (row by row)
//
// Positions in the file are the case's under a fixed transform of the file's own: an axis
// permutation with power-of-two scales, so the reader's inverse gives every position back bit for
// bit. The reader checks every count, index and length against the bytes left before it reads or
// allocates anything; on failure the out-parameters and the offset stay as they were.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class orthoIpadFile
{
public:
    using M4 = RIR::MATH::matrix4<float>;
    using P3 = RIR::MATH::point3<float>;
    using triangle = std::array<unsigned, 3>;

    static constexpr std::int32_t MAGIC = 1269907;
    // A shorter buffer is no tablet-viewer file, whatever it holds.
    static constexpr std::size_t MIN_FILE_SIZE = 1024;
    // The writer's callers reduce each model to at most this many triangles first.
    static constexpr unsigned FACE_LIMIT = 50000;
    static constexpr unsigned TEXT_COUNT = 7;

    // One arch in the case's coordinates.
    struct model
    {
        std::vector<P3> positions;
        std::vector<triangle> triangles;
    };

    // Everything the file holds.
    struct record
    {
        model models[2]; // upper, lower
        // CID, surgery name, doctor name, patient name, patient address, patient city, patient country.
        std::wstring texts[TEXT_COUNT];
        M4 openMouthTransforms[2]; // upper, lower
    };

    // The fixed position transform (case to file, points as row vectors) and its exact inverse.
    static const M4& positionTransform();
    static const M4& inversePositionTransform();
    static P3 toFilePosition(const P3& p);
    static P3 fromFilePosition(const P3& p);

    // Appends a model block with the positions transformed into the file's coordinates. False, bytes
    // untouched, when a count does not fit 32 signed bits or a triangle names a vertex not there.
    static bool appendModelBlock(std::vector<char>& bytes, const std::vector<P3>& positions,
                                 const std::vector<triangle>& triangles);
    // Reads the model block at offset, positions back in the case's coordinates, and moves offset
    // behind it. False for a negative count, a count past the end or a vertex index >= V.
    static bool readModelBlock(const std::vector<char>& bytes, std::size_t& offset,
                               std::vector<P3>& positions, std::vector<triangle>& triangles);

    // A character above U+FFFF counts as its two UTF-16 units. False, bytes untouched, for a text of
    // more units than 32 signed bits count.
    static bool appendTextRecord(std::vector<char>& bytes, const std::wstring& text);
    // Each byte widens to the character of the same value (0 to 255). False for a negative length or
    // one past the end.
    static bool readTextRecord(const std::vector<char>& bytes, std::size_t& offset, std::wstring& text);

    static void appendTransform(std::vector<char>& bytes, const M4& m);
    // False when fewer than 64 bytes are left.
    static bool readTransform(const std::vector<char>& bytes, std::size_t& offset, M4& m);

    // The whole file into bytes (replacing their content). False, bytes untouched, when a model
    // or a text cannot be written.
    static bool writeTabletFile(const record& content, std::vector<char>& bytes);
    // The whole file: at least MIN_FILE_SIZE bytes, the magic, then every part. Bytes after the
    // last transform are ignored. False, content untouched, for anything else.
    static bool readTabletFile(const std::vector<char>& bytes, record& content);
};
