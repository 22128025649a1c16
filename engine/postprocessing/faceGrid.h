// Set-up of the static face grid: a uniform grid of element lists over the faces of one or more
// scan meshes. Elements are records whose first field is a face index of their mesh; the steps add
// them (growing the grid box), fix the box and the cell counts, and list every element under each
// cell its face box touches. Sorting the links into the cell table is the grid's last step.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/mesh/meshInterface.h"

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
