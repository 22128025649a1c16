#include "engine/algo/selfIntersection.h"

#include "engine/algo/vcgWorkMesh.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/intersection.h"
#include "engine/system/mutex.h"
#include "kits/vcg/vcgClean.h"
#include "kits/vcg/vcgSelfIntersection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{

namespace
{

namespace VCG = THIRD_PARTY::VCG;

SYSTEM::mutex relaxationLock(true);

// Moves the selected live vertices off the border one Laplacian step.
void relaxSelected(VCG::vcgMesh& work, const std::vector<bool>& border)
{
    VCG::SimpleTempData<VCG::CVertexO, VCG::LaplacianInfo> info(work.vert, VCG::LaplacianInfo());
    VCG::accumulateLaplacianInfo(work, info);
    for (VCG::CVertexO& v : work.vert)
    {
        const bool onBorder = v.Index() < border.size() && border[v.Index()];
        if (v.IsD() || !v.IsS() || info[v].cnt == 0 || onBorder)
            continue;
        v.P() = (v.P() + info[v].sum) * (1.0f / float(info[v].cnt + 1));
    }
}

} // namespace

unsigned computeRemoveSelfIntersaction(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                       unsigned rings, SYSTEM::callBack* progress)
{
    const bool locked = relaxationLock.wait(0xFFFFFFFFul) != 0xFFFFFFFFul;
    if (progress)
        progress->setValue(1.0f);
    VCG::vcgMesh work;
    loadWorkMesh(&input, &work, false);
    std::vector<bool> border;
    input.markBorderVertex(border);
    std::vector<VCG::CFaceO*> found;
    found.reserve(input.fn());
    unsigned entries = 0;
    for (unsigned pass = 0; pass < passLimit; ++pass)
    {
        VCG::selfIntersectingFaces(work, found);
        entries = unsigned(found.size());
        if (found.empty())
            break;
        VCG::vcgClean::faceClearSelection(work);
        for (VCG::CFaceO* f : found)
            f->SetS();
        for (unsigned r = 0; r < rings; ++r)
        {
            VCG::vcgClean::vertexClearSelection(work);
            for (VCG::CFaceO& f : work.face)
                if (!f.IsD() && f.IsS())
                    for (int j = 0; j < 3; ++j)
                        f.V(j)->SetS();
            VCG::vcgClean::faceSelectFromVertexLoose(work);
        }
        relaxSelected(work, border);
    }
    storeWorkMesh(&work, &output, false);
    if (progress)
        progress->setValue(100.0f);
    if (locked)
        relaxationLock.release();
    return entries;
}

bool hasSelfIntersections(const meshInterface& input)
{
    VCG::vcgMesh work;
    loadWorkMesh(&input, &work, false);
    std::vector<VCG::CFaceO*> found;
    return VCG::selfIntersectingFaces(work, found);
}

// Cubic cells over the faces' box, one and a half mean face extents wide, wider when there would be
// more than four per face or (a few huge faces among small ones) more than sixteen links per face. A box's
// cells per axis run from the cell of its minimum to the cell of its maximum: the cell of a coordinate never
// decreases with it, so touching boxes share a cell.
struct listedFaceSet::cellGrid
{
    MATH::point3<float> origin;
    float cell = 1.0f;
    std::array<int, 3> counts{{1, 1, 1}};
    std::size_t cells = 1;

    int cellOf(float v, int k) const
    {
        return std::min(int((v - origin[k]) / cell), counts[std::size_t(k)] - 1);
    }
    std::size_t index(int x, int y, int z) const
    {
        return (std::size_t(z) * std::size_t(counts[1]) + std::size_t(y)) * std::size_t(counts[0]) +
               std::size_t(x);
    }
};

listedFaceSet::cellGrid listedFaceSet::fitCells(const std::vector<faceRecord>& records)
{
    const std::size_t n = records.size();
    cellGrid grid;
    grid.origin = records[0].low;
    MATH::point3<float> top = records[0].high;
    double extents = 0;
    for (const faceRecord& r : records)
    {
        MATH::growCorners(grid.origin, top, r.low);
        MATH::growCorners(grid.origin, top, r.high);
        extents += std::max({r.high.x - r.low.x, r.high.y - r.low.y, r.high.z - r.low.z});
    }
    const MATH::point3<float> size = top - grid.origin;
    grid.cell = float(1.5 * extents / double(n));
    if (!(grid.cell > 0.0f))
        grid.cell = std::max({size.x, size.y, size.z, 1.0f});
    for (;; grid.cell *= 1.5f)
    {
        double product = 1;
        for (int k = 0; k < 3; ++k)
            product *= std::floor(double(size[k]) / double(grid.cell)) + 1.0;
        if (product > 4.0 * double(n) + 64.0)
            continue;
        for (int k = 0; k < 3; ++k)
            grid.counts[std::size_t(k)] = int(std::floor(double(size[k]) / double(grid.cell))) + 1;
        grid.cells = std::size_t(product);
        double links = 0;
        for (const faceRecord& r : records)
        {
            double span = 1;
            for (int k = 0; k < 3; ++k)
                span *= double(grid.cellOf(r.high[k], k) - grid.cellOf(r.low[k], k) + 1);
            links += span;
        }
        if (links <= 16.0 * double(n) + 64.0 || grid.cells == 1)
            return grid;
    }
}

// Each face linked to the cells its box meets: the links of cell c are links[first[c]] up to
// links[first[c + 1]], faces ascending.
struct listedFaceSet::cellLinks
{
    std::vector<std::uint32_t> first, links;
};

listedFaceSet::cellLinks listedFaceSet::linkFacesToCells(const cellGrid& grid,
                                                         std::vector<faceRecord>& records)
{
    const std::size_t n = records.size();
    cellLinks table;
    std::vector<std::array<int, 3>> to(n);
    table.first.assign(grid.cells + 1, 0);
    const auto eachCell = [&](std::size_t i, auto&& visit)
    {
        for (int z = records[i].from[2]; z <= to[i][2]; ++z)
            for (int y = records[i].from[1]; y <= to[i][1]; ++y)
                for (int x = records[i].from[0]; x <= to[i][0]; ++x)
                    visit(grid.index(x, y, z));
    };
    for (std::size_t i = 0; i < n; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            records[i].from[std::size_t(k)] = grid.cellOf(records[i].low[k], k);
            to[i][std::size_t(k)] = grid.cellOf(records[i].high[k], k);
        }
        eachCell(i, [&](std::size_t c) { ++table.first[c + 1]; });
    }
    for (std::size_t c = 0; c < grid.cells; ++c)
        table.first[c + 1] += table.first[c];
    table.links.resize(table.first.back());
    std::vector<std::uint32_t> cursor(table.first.begin(), table.first.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        eachCell(i, [&](std::size_t c) { table.links[cursor[c]++] = std::uint32_t(i); });
    return table;
}

// One cell's faces side by side: their boxes and, per axis, whether their span starts in the cell.
struct listedFaceSet::cellMembers
{
    std::vector<float> box[6];
    std::vector<unsigned> starts;
    std::vector<unsigned char> touching;
};

listedFaceSet::listedFaceSet(const meshInterface& input, const std::vector<unsigned>& faces)
{
    const unsigned vn = input.vn();
    corners.resize(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const unsigned f = faces[i];
        if (f >= input.fn() || input.f2vNum(f) < 3 || input.fV0(f) >= vn || input.fV1(f) >= vn ||
            input.fV2(f) >= vn)
        {
            corners.clear();
            return;
        }
        corners[i] = {{input.fV0(f), input.fV1(f), input.fV2(f)}};
    }
    positions.resize(vn);
    for (unsigned v = 0; v < vn; ++v)
        positions[v] = input.vPos(v);
}

std::vector<listedFaceSet::faceRecord> listedFaceSet::faceRecords() const
{
    std::vector<faceRecord> records(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        faceRecord& r = records[i];
        r.corners = corners[i];
        r.low = r.high = positions[r.corners[0]];
        MATH::growCorners(r.low, r.high, positions[r.corners[1]]);
        MATH::growCorners(r.low, r.high, positions[r.corners[2]]);
    }
    return records;
}

bool listedFaceSet::cross() const
{
    if (corners.empty())
        return false;
    std::vector<faceRecord> records = faceRecords();
    for (const faceRecord& r : records)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(r.low[k]) || !std::isfinite(r.high[k]))
                return searchOnWorkMesh();
    const cellGrid grid = fitCells(records);
    const cellLinks table = linkFacesToCells(grid, records);
    // The layers of cells are shared out one at a time between the calling thread and one of its
    // own (when no thread can be started, that run comes later on the calling thread and finds
    // every layer taken).
    std::atomic<bool> found(false);
    std::atomic<int> next(0);
    const auto layers = [&]
    {
        cellMembers room;
        for (int z = next++; z < grid.counts[2] && !found.load(std::memory_order_relaxed); z = next++)
            if (layerHasCrossing(grid, table, records, z, room, found))
                found = true;
    };
    std::future<void> other = std::async(std::launch::async | std::launch::deferred, layers);
    layers();
    other.get();
    return found;
}

bool listedFaceSet::searchOnWorkMesh() const
{
    VCG::vcgMesh work;
    work.AddVertices(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v)
        work.vert[v].P() = positions[v];
    work.AddFaces(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (int k = 0; k < 3; ++k)
            work.face[i].V(k) = &work.vert[corners[i][std::size_t(k)]];
    std::vector<VCG::CFaceO*> found;
    return VCG::selfIntersectingFaces(work, found);
}

// A pair whose boxes touch is tested in one cell only: where, on every axis, the later of the two
// spans starts (both spans hold it). Per cell every pair's box test runs branch-free; the pairs
// that pass and share no corner meet the triangle test, the lower listed face first.
bool listedFaceSet::layerHasCrossing(const cellGrid& grid, const cellLinks& table,
                                     const std::vector<faceRecord>& records, int z, cellMembers& room,
                                     const std::atomic<bool>& stop) const
{
    std::size_t c = grid.index(0, 0, z);
    for (int y = 0; y < grid.counts[1]; ++y)
    {
        if (stop.load(std::memory_order_relaxed))
            return false;
        for (int x = 0; x < grid.counts[0]; ++x, ++c)
        {
            const std::uint32_t* members = table.links.data() + table.first[c];
            const std::size_t k = table.first[c + 1] - table.first[c];
            if (k < 2)
                continue;
            for (std::vector<float>& b : room.box)
                b.resize(k);
            room.starts.resize(k);
            // Marks read eight at a time, the first in the lowest byte; the ones past the cell's faces stay
            // 0.
            static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "marks are read as little-endian words");
            room.touching.assign(k + 8, 0);
            for (std::size_t m = 0; m < k; ++m)
            {
                const faceRecord& r = records[members[m]];
                for (int e = 0; e < 3; ++e)
                {
                    room.box[e][m] = r.low[e];
                    room.box[3 + e][m] = r.high[e];
                }
                const std::array<int, 3>& s = r.from;
                room.starts[m] = unsigned((s[0] == x ? 1 : 0) | (s[1] == y ? 2 : 0) | (s[2] == z ? 4 : 0));
            }
            const float *lx = room.box[0].data(), *ly = room.box[1].data(), *lz = room.box[2].data();
            const float *hx = room.box[3].data(), *hy = room.box[4].data(), *hz = room.box[5].data();
            const unsigned* st = room.starts.data();
            unsigned char* t = room.touching.data();
            for (std::size_t a = 0; a + 1 < k; ++a)
            {
                const float ax = lx[a], ay = ly[a], az = lz[a], bx = hx[a], by = hy[a], bz = hz[a];
                const unsigned sa = st[a];
                unsigned any = 0;
                for (std::size_t b = a + 1; b < k; ++b)
                {
                    const unsigned hit = unsigned((sa | st[b]) == 7) & unsigned(bx >= lx[b]) &
                                         unsigned(hx[b] >= ax) & unsigned(by >= ly[b]) &
                                         unsigned(hy[b] >= ay) & unsigned(bz >= lz[b]) &
                                         unsigned(hz[b] >= az);
                    t[b] = (unsigned char)hit;
                    any |= hit;
                }
                for (std::size_t from = a + 1; any && from < k; from += 8)
                {
                    std::uint64_t marks;
                    std::memcpy(&marks, t + from, sizeof marks);
                    for (; marks; marks &= marks - 1)
                    {
                        const std::size_t b = from + std::size_t(__builtin_ctzll(marks) / 8);
                        const faceRecord& p = records[members[a]];
                        const faceRecord& q = records[members[b]];
                        if (!shareCorner(p, q) && trianglesMeet(p, q))
                            return true;
                    }
                }
            }
        }
    }
    return false;
}

bool listedFaceSet::shareCorner(const faceRecord& p, const faceRecord& q)
{
    for (const unsigned a : p.corners)
        if (a == q.corners[0] || a == q.corners[1] || a == q.corners[2])
            return true;
    return false;
}

bool listedFaceSet::trianglesMeet(const faceRecord& p, const faceRecord& q) const
{
    return MATH::intersection<float>::triangleTriangle(
        &positions[p.corners[0]].x, &positions[p.corners[1]].x, &positions[p.corners[2]].x,
        &positions[q.corners[0]].x, &positions[q.corners[1]].x, &positions[q.corners[2]].x);
}

bool listedFacesCross(const meshInterface& input, const std::vector<unsigned>& faces)
{
    return listedFaceSet(input, faces).cross();
}

} // namespace CLEANING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
