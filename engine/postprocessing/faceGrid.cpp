#include "engine/postprocessing/faceGrid.h"

#include "kits/vcg/vcgGrid.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

MATH::axisAlignedBox3<float> faceBox(const meshInterface& mesh, std::uint32_t face)
{
    MATH::axisAlignedBox3<float> b(mesh.vPos(mesh.fV(face, 0)), mesh.vPos(mesh.fV(face, 0)));
    b.add(mesh.vPos(mesh.fV(face, 1)));
    b.add(mesh.vPos(mesh.fV(face, 2)));
    return b;
}

void addGridElements(staticFaceGrid& grid, const std::uint32_t* const* begin, const std::uint32_t* const* end,
                     const meshInterface& mesh)
{
    grid.elementCount += std::uint32_t(end - begin);
    for (const std::uint32_t* const* e = begin; e != end; ++e)
    {
        const MATH::axisAlignedBox3<float> b = faceBox(mesh, **e);
        if (grid.box.isNull())
            grid.box = b;
        else
            grid.box.add(b);
    }
}

void finishGridSize(staticFaceGrid& grid)
{
    const float d = grid.box.diag();
    if (d > 0.0f && grid.elementCount > 0)
    {
        const float grow = d / float(grid.elementCount);
        grid.box.min -= MATH::point3<float>(grow, grow, grow);
        grid.box.max += MATH::point3<float>(grow, grow, grow);
    }
    grid.extent = grid.box.max - grid.box.min;
    const std::array<int, 3> counts = THIRD_PARTY::VCG::bestGridDimension(grid.elementCount, grid.extent);
    for (int k = 0; k < 3; ++k)
    {
        grid.counts[k] = counts[std::size_t(k)];
        grid.cellSize[k] = grid.extent[k] / float(counts[std::size_t(k)]);
    }
    grid.cells.assign(std::size_t(counts[0]) * std::size_t(counts[1]) * std::size_t(counts[2]) + 1, 0);
}

void linkGridElements(staticFaceGrid& grid, const std::uint32_t* const* begin, const std::uint32_t* const* end,
                      const meshInterface& mesh)
{
    grid.linkedCount += std::uint32_t(end - begin);
    for (const std::uint32_t* const* e = begin; e != end; ++e)
    {
        const MATH::axisAlignedBox3<float> b = faceBox(mesh, **e);
        int lo[3], hi[3];
        bool outside = false;
        for (int k = 0; k < 3; ++k)
        {
            const float mn = std::max(b.min[k], grid.box.min[k]);
            const float mx = std::min(b.max[k], grid.box.max[k]);
            if (mn > mx)
            {
                outside = true;
                break;
            }
            // A face touching the box's far side stays in the last cell.
            const auto cellOf = [&](float v) {
                const float s = grid.cellSize[k] > 0.0f ? (v - grid.box.min[k]) / grid.cellSize[k] : 0.0f;
                return std::min(int(s), grid.counts[k] - 1);
            };
            lo[k] = cellOf(mn);
            hi[k] = cellOf(mx);
        }
        if (outside)
            continue;
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int x = lo[0]; x <= hi[0]; ++x)
                    grid.links.push_back({*e, grid.cellIndex(x, y, z)});
    }
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
