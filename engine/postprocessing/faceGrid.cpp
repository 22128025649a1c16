#include "engine/postprocessing/faceGrid.h"

#include "kits/vcg/vcgGrid.h"

#include <algorithm>
#include <cmath>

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
    const THIRD_PARTY::VCG::gridFrame frame = THIRD_PARTY::VCG::fitGridToElements(grid.box, grid.elementCount);
    grid.box = frame.box;
    grid.extent = grid.box.max - grid.box.min;
    for (int k = 0; k < 3; ++k)
    {
        grid.counts[k] = frame.counts[std::size_t(k)];
        grid.cellSize[k] = frame.cellSize[k];
    }
    grid.cells.assign(grid.cellCount() + 1, 0);
}

THIRD_PARTY::VCG::gridFrame staticFaceGrid::frame() const
{
    THIRD_PARTY::VCG::gridFrame f;
    f.box = box;
    f.counts = {{counts[0], counts[1], counts[2]}};
    f.cellSize = cellSize;
    return f;
}

void linkGridElements(staticFaceGrid& grid, const std::uint32_t* const* begin, const std::uint32_t* const* end,
                      const meshInterface& mesh)
{
    grid.linkedCount += std::uint32_t(end - begin);
    const THIRD_PARTY::VCG::gridFrame frame = grid.frame();
    for (const std::uint32_t* const* e = begin; e != end; ++e)
    {
        int lo[3], hi[3];
        if (!THIRD_PARTY::VCG::cellSpan(frame, faceBox(mesh, **e), lo, hi))
            continue;
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int x = lo[0]; x <= hi[0]; ++x)
                    grid.links.push_back({*e, grid.cellIndex(x, y, z)});
    }
}

bool sizeGridByCell(staticFaceGrid& grid, const MATH::axisAlignedBox3<float>& box, float cellSize)
{
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize) || box.isNull())
        return false;
    int counts[3];
    double cells = 1.0;
    for (int k = 0; k < 3; ++k)
    {
        const double n = std::max(1.0, std::ceil(double(box.max[k] - box.min[k]) / double(cellSize)));
        cells *= n;
        if (!(cells <= double(maxGridCells)))
            return false;
        counts[k] = int(n);
    }
    const float diag = box.diag();
    const float m = diag > 0.0f ? diag / 100.0f : 1e20f;
    grid.box = box;
    grid.box.min -= MATH::point3<float>(m, m, m);
    grid.box.max += MATH::point3<float>(m, m, m);
    grid.extent = grid.box.max - grid.box.min;
    for (int k = 0; k < 3; ++k)
    {
        grid.counts[k] = counts[k];
        grid.cellSize[k] = grid.extent[k] / float(counts[k]);
    }
    grid.cells.assign(grid.cellCount() + 1, 0);
    return true;
}

void finishCellTable(staticFaceGrid& grid)
{
    const std::size_t cellCount = grid.cellCount();
    grid.links.push_back({nullptr, std::int32_t(cellCount)});
    THIRD_PARTY::VCG::sortLinksByCell(grid.links, cellCount + 1,
                                      [](const staticFaceGrid::link& l) { return l.cell; }, grid.cells);
    grid.cells.pop_back();
}

namespace
{

// step(grid, begin, end, mesh) over the records of every mesh.
template <class Step>
void overRecords(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                 std::vector<std::vector<faceRecord>>& records, Step step)
{
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        const std::vector<const std::uint32_t*> faces =
            gridElementFaces(records[i].data(), records[i].data() + records[i].size());
        step(grid, faces.data(), faces.data() + faces.size(), *meshes[i]);
    }
}

void linkRecords(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                 std::vector<std::vector<faceRecord>>& records)
{
    overRecords(grid, meshes, records, linkGridElements);
    finishCellTable(grid);
}

} // namespace

bool buildFaceGrid(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                   std::vector<std::vector<faceRecord>>& records, float cellSize)
{
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (std::size_t i = 0; i < meshes.size(); ++i)
        for (const faceRecord& r : records[i])
        {
            if (box.isNull())
                box = faceBox(*meshes[i], r.face);
            else
                box.add(faceBox(*meshes[i], r.face));
        }
    if (!sizeGridByCell(grid, box, cellSize))
        return false;
    linkRecords(grid, meshes, records);
    return true;
}

bool buildFaceGrid(staticFaceGrid& grid, const std::vector<const meshInterface*>& meshes,
                   std::vector<std::vector<faceRecord>>& records)
{
    overRecords(grid, meshes, records, addGridElements);
    if (grid.elementCount == 0)
        return false;
    finishGridSize(grid);
    linkRecords(grid, meshes, records);
    return true;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
