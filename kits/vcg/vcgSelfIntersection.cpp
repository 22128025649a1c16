#include "kits/vcg/vcgSelfIntersection.h"

#include "engine/geometry/intersection.h"
#include "kits/vcg/vcgGrid.h"

#include <cstdint>
#include <utility>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

namespace
{

MATH::axisAlignedBox3<float> faceBox(const CFaceO& f)
{
    MATH::axisAlignedBox3<float> b(f.P(0), f.P(0));
    b.add(f.P(1));
    b.add(f.P(2));
    return b;
}

bool overlap(const MATH::axisAlignedBox3<float>& a, const MATH::axisAlignedBox3<float>& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.max[k] < b.min[k] || b.max[k] < a.min[k])
            return false;
    return true;
}

bool shareVertex(const CFaceO& a, const CFaceO& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.V(i) == b.V(j))
                return true;
    return false;
}

bool intersect(const CFaceO& a, const CFaceO& b)
{
    return !shareVertex(a, b) && MATH::intersection<float>::triangleTriangle(&a.P(0).x, &a.P(1).x, &a.P(2).x,
                                                                             &b.P(0).x, &b.P(1).x, &b.P(2).x);
}

} // namespace

bool selfIntersectingFaces(vcgMesh& m, std::vector<CFaceO*>& list)
{
    list.clear();
    std::vector<CFaceO*> live;
    std::vector<MATH::axisAlignedBox3<float>> boxes;
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (CFaceO& f : m.face)
        if (!f.IsD())
        {
            live.push_back(&f);
            boxes.push_back(faceBox(f));
            if (box.isNull())
                box = boxes.back();
            else
                box.add(boxes.back());
        }
    if (live.empty())
        return false;
    const gridFrame grid = fitGridToElements(box, unsigned(live.size()));
    // (cell, live face) links, then the table of each cell's links.
    std::vector<std::pair<std::int32_t, std::uint32_t>> links;
    links.reserve(live.size() * 2);
    for (std::uint32_t i = 0; i < live.size(); ++i)
    {
        int lo[3], hi[3];
        if (!cellSpan(grid, boxes[i], lo, hi))
            continue;
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int x = lo[0]; x <= hi[0]; ++x)
                    links.emplace_back(grid.cellIndex(x, y, z), i);
    }
    std::vector<std::uint32_t> table;
    sortLinksByCell(links, grid.cellCount(), [](const std::pair<std::int32_t, std::uint32_t>& l) { return l.first; },
                    table);
    std::vector<std::uint32_t> mark(live.size(), 0);
    std::vector<bool> done(live.size(), false);
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t i = 0; i < live.size(); ++i)
    {
        candidates.clear();
        int lo[3], hi[3];
        if (cellSpan(grid, boxes[i], lo, hi))
            for (int z = lo[2]; z <= hi[2]; ++z)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int x = lo[0]; x <= hi[0]; ++x)
                    {
                        const std::size_t c = std::size_t(grid.cellIndex(x, y, z));
                        for (std::uint32_t l = table[c]; l < table[c + 1]; ++l)
                        {
                            const std::uint32_t j = links[l].second;
                            if (mark[j] == i + 1)
                                continue;
                            mark[j] = i + 1;
                            if (!done[j] && j != i && overlap(boxes[i], boxes[j]))
                                candidates.push_back(j);
                        }
                    }
        bool hit = false;
        for (const std::uint32_t j : candidates)
            if (intersect(*live[i], *live[j]))
            {
                list.push_back(live[j]);
                if (!hit)
                    list.push_back(live[i]);
                hit = true;
            }
        done[i] = true;
    }
    return !list.empty();
}

void accumulateLaplacianInfo(vcgMesh& m, SimpleTempData<CVertexO, LaplacianInfo>& info)
{
    for (const CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
            {
                CVertexO& a = *f.V0(j);
                CVertexO& b = *f.V1(j);
                info[a].sum = info[a].sum + b.cP();
                info[b].sum = info[b].sum + a.cP();
                ++info[a].cnt;
                ++info[b].cnt;
            }
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
