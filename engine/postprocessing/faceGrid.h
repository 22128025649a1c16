// Set-up of the static face grid: a uniform grid of element lists over the faces of one or more
// scan meshes. Elements are records whose first field is a face index of their mesh; the steps add
// them (growing the grid box), fix the box and the cell counts, and list every element under each
// cell its face box touches; the last step sorts the links into the cell table.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/mesh/meshInterface.h"
#include "kits/vcg/vcgGrid.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

struct staticFaceGrid
{
    struct link
    {
        const std::uint32_t* element; // the element's face index field
        std::int32_t cell;
    };

    MATH::axisAlignedBox3<float> box;
    MATH::point3<float> extent{0.0f, 0.0f, 0.0f};
    std::int32_t counts[3] = {0, 0, 0};
    MATH::point3<float> cellSize{0.0f, 0.0f, 0.0f};
    std::uint32_t elementCount = 0;
    std::uint32_t linkedCount = 0;
    std::vector<link> links;
    // nx * ny * nz + 1 positions into links, filled by the grid's last step.
    std::vector<std::uint32_t> cells;

    // Cell index of (x, y, z): (z ny + y) nx + x.
    std::int32_t cellIndex(int x, int y, int z) const { return (z * counts[1] + y) * counts[0] + x; }
    std::size_t cellCount() const { return std::size_t(counts[0]) * std::size_t(counts[1]) * std::size_t(counts[2]); }
    THIRD_PARTY::VCG::gridFrame frame() const;
};

// The most cells a grid of a given cell size may have (its table and the clustering's cell nodes stay
// within a few hundred megabytes).
constexpr std::size_t maxGridCells = std::size_t(1) << 24;

// One face of an input mesh of the face comparisons: its face and mesh index, its centre (filled by the
// difference) and whether it was removed (or taken by a group).
struct faceRecord
{
    std::uint32_t face = 0;
    std::uint32_t mesh = 0;
    MATH::point3<float> centre{0.0f, 0.0f, 0.0f};
    bool removed = false;
};

// The box of a face's three corners.
MATH::axisAlignedBox3<float> faceBox(const meshInterface& mesh, std::uint32_t face);
// Counts the elements and grows the grid box by their face boxes.
void addGridElements(staticFaceGrid& grid, const std::uint32_t* const* begin, const std::uint32_t* const* end,
                     const meshInterface& mesh);
// Inflates the box by diagonal / elements on each side (not a box of one point), picks the cell
// counts by the best-dimension rule and sizes the cell table. Needs at least one element.
void finishGridSize(staticFaceGrid& grid);
// One link per element and cell its face box meets inside the grid box (z outermost, then y, then
// x); an element outside the box gets none but is counted.
void linkGridElements(staticFaceGrid& grid, const std::uint32_t* const* begin, const std::uint32_t* const* end,
                      const meshInterface& mesh);

// The grid of a given cell size over box: ceil(extent / cellSize) cells per axis (at least 1), then the
// box inflated on every side by its diagonal / 100 (1e20 for a box of one point) and the cell size per
// axis made the inflated extent / count; the cell table is sized. False, grid untouched, when cellSize
// is not positive and finite, the box is empty or the grid would have more than maxGridCells cells.
bool sizeGridByCell(staticFaceGrid& grid, const MATH::axisAlignedBox3<float>& box, float cellSize);
// The last step: appends a sentinel link (no element, cell nx ny nz), sorts the links by cell (stably)
// and fills the cell table, so that the links of cell i run from cells[i] to cells[i + 1].
void finishCellTable(staticFaceGrid& grid);

// The record a link of a grid over face records names.
inline faceRecord& recordOf(const staticFaceGrid::link& l)
{
    return *reinterpret_cast<faceRecord*>(const_cast<std::uint32_t*>(l.element));
}

// A face comparison grid over the records of each mesh (records[i] are faces of meshes[i]), finished.
// With cellSize, the grid of that size over the union of the face boxes (false, grid untouched, as
// sizeGridByCell); without, the grid of about one cell per face (false when no record exists).
bool buildFaceGrid(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                   std::vector<std::vector<faceRecord>>& records, float cellSize);
bool buildFaceGrid(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                   std::vector<std::vector<faceRecord>>& records);

// The typed forms over an element array (Element's first field is the face index).
template <class Element> std::vector<const std::uint32_t*> gridElementFaces(const Element* begin, const Element* end)
{
    std::vector<const std::uint32_t*> faces;
    faces.reserve(std::size_t(end - begin));
    for (const Element* e = begin; e != end; ++e)
        faces.push_back(&e->face);
    return faces;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
