// Relaxing a mesh where it passes through itself, and asking whether it does.
#pragma once

#include "engine/mesh/meshInterface.h"
#include "engine/system/callBack.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{

// Copies input into the VCG-style work mesh; then, for at most passLimit passes: finds the faces that
// intersect without sharing a vertex (stopping when there are none), grows the selection from them by
// rings rounds (vertices of the selected faces, then every face on those vertices) and moves every
// selected vertex that has neighbours and is not on the input's border one Laplacian step, to
// (position + neighbour sum) / (count + 1). Writes the live work mesh into output (which may be the
// input) and returns the entry count of the last search (0 when none was left, and for passLimit 0).
// Nothing is deleted; rings 0 moves nothing. Calls run one at a time (a process-wide lock). Progress 1
// and 100 when a reporter is given.
unsigned computeRemoveSelfIntersaction(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                       unsigned rings, SYSTEM::callBack* progress);
// Whether the search above finds faces of input that intersect without sharing a vertex; nothing is
// moved or written.
bool hasSelfIntersections(const meshInterface& input);
// The same answer for the mesh made of the listed faces of input (as computeSubset makes it): whether two
// of them without a common corner have touching boxes and triangles that share a point. False for an
// empty list and when a listed face has fewer than three corners or a corner past the vertices; faces
// of more corners count by their first three. The pairs of touching boxes are found on a grid of cells
// about as large as the faces, each pair in one cell only.
bool listedFacesCross(const meshInterface& input, const std::vector<unsigned>& faces);

// The listed faces of input with the positions of its vertices, taken when made, so that whether
// they cross (as listedFacesCross answers) can be asked on another thread while input changes.
class listedFaceSet
{
public:
    listedFaceSet(const meshInterface& input, const std::vector<unsigned>& faces);
    // Runs on the calling thread and one more (started for the call).
    bool cross() const;

private:
    // A listed face's corners, box and first cell per axis, read together.
    struct faceRecord
    {
        MATH::point3<float> low, high;
        std::array<int, 3> from{};
        std::array<unsigned, 3> corners{};
    };
    struct cellGrid;
    struct cellLinks;
    struct cellMembers;

    // Each listed face's record, its box as the work mesh's search makes it.
    std::vector<faceRecord> faceRecords() const;
    static cellGrid fitCells(const std::vector<faceRecord>& records);
    // Also sets the records' first cells.
    static cellLinks linkFacesToCells(const cellGrid& grid, std::vector<faceRecord>& records);
    // The work mesh's search, for faces with a coordinate that is not finite.
    bool searchOnWorkMesh() const;
    bool layerHasCrossing(const cellGrid& grid, const cellLinks& table,
                          const std::vector<faceRecord>& records, int z, cellMembers& room,
                          const std::atomic<bool>& stop) const;
    static bool shareCorner(const faceRecord& p, const faceRecord& q);
    bool trianglesMeet(const faceRecord& p, const faceRecord& q) const;

    std::vector<MATH::point3<float>> positions;
    // Empty when a listed face has fewer than three corners or one past the vertices.
    std::vector<std::array<unsigned, 3>> corners;
};

} // namespace CLEANING

using CLEANING::computeRemoveSelfIntersaction;
using CLEANING::hasSelfIntersections;
using CLEANING::listedFacesCross;
using CLEANING::listedFaceSet;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
