// Trimming an arch along a closed line drawn on it: the mesh split along the line, the side of a seed
// face flood-filled up to the cut and deleted (or everything else), and the new border ordered into
// a loop. The source is only read; every change goes to the output node.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
namespace CADENGINE
{
class cadEngine;
}
namespace MESH
{
namespace EDITING
{
class editMeshNode;
namespace MODIFIER
{
class polylineDescriptor;
}
} // namespace EDITING
} // namespace MESH

namespace ORTHOENGINE
{

// What trimModelAlongPolyline answers.
enum trimResult : std::uint32_t
{
    // A node missing, a line without control points, or a seed that is no face of the source.
    TRIM_BAD_INPUT = 0,
    // output holds the kept part and loop its new border.
    TRIM_DONE = 1,
    // The line's control points lie on two or more separate pieces of the source.
    TRIM_SEVERAL_PIECES = 2,
    // The split failed, no new border appeared, or the border did not order into a loop.
    TRIM_FAILED = 3
};

// Splits source along the closed polyline into output, deletes the faces reached from seedFace
// without crossing the cut (with invert, every other face), and sets loop to the new border in the
// numbering of the compacted output. Prints the source's piece count. On TRIM_SEVERAL_PIECES and
// TRIM_FAILED output may hold a partly trimmed mesh for the caller to clear; loop is set only on
// TRIM_DONE. seedFace names a face of source and, after the split (which keeps the faces), of output.
std::uint32_t trimModelAlongPolyline(const CADENGINE::cadEngine& engine, MESH::EDITING::editMeshNode* source,
                                     const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                                     std::uint32_t seedFace, bool invert, MESH::EDITING::editMeshNode* output,
                                     std::vector<std::uint32_t>& loop, SYSTEM::callBack* progress);
// The same with the piece count printed to trace.
std::uint32_t trimModelAlongPolyline(const CADENGINE::cadEngine& engine, MESH::EDITING::editMeshNode* source,
                                     const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                                     std::uint32_t seedFace, bool invert, MESH::EDITING::editMeshNode* output,
                                     std::vector<std::uint32_t>& loop, SYSTEM::callBack* progress,
                                     std::ostream& trace);

} // namespace ORTHOENGINE
} // namespace RIR
