// The grid's driver, the recovery of the contour segments as edges and the removal of the outer cells.
#include "app/bases/polygonizer2d/hgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

const char* const SOURCE = "polygonizer2d/hgrid";

// Does the segment a -> b cross the edge q - r strictly between a and b?
bool SegmentCrossesEdge(const HGrdPnt& a, const HGrdPnt& b, const HGrdPnt& q, const HGrdPnt& r)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double tx = (b.x - a.x) / length, ty = (b.y - a.y) / length;
    const double qx = q.x - a.x, qy = q.y - a.y;
    const double rx = r.x - a.x, ry = r.y - a.y;
    const double hq = tx * qy - ty * qx;
    const double hr = tx * ry - ty * rx;
    if (std::fabs(hr - hq) < POINT_TOLERANCE)
        return false;
    const double dq = qx * tx + qy * ty;
    const double dr = rx * tx + ry * ty;
    const double along = dq - (dr - dq) / (hr - hq) * hq;
    return along > 0.0 && along < length && hr * hq < POINT_TOLERANCE;
}

int SharedEdge(const HGrdTri& cell, CellHandle neighbour)
{
    for (int i = 0; i < 3; ++i)
        if (cell.C[i] == neighbour)
            return i;
    RaiseInter("Not neighbours found", SOURCE, 102);
}

bool Holds(const HGrdTri& cell, NodeHandle node)
{
    return cell.N[0] == node || cell.N[1] == node || cell.N[2] == node;
}

double TwiceArea(const HGrdPnt& n0, const HGrdPnt& n1, const HGrdPnt& n2)
{
    return (n1.x - n0.x) * (n2.y - n0.y) - (n1.y - n0.y) * (n2.x - n0.x);
}

// The nodes of two neighbours after swapping their shared diagonal (see SwapCells).
struct swapPlan
{
    int edgeA;
    int edgeB;
    NodeHandle s, t, a, b;
};

swapPlan PlanSwap(const HGrdTri& cellA, CellHandle handleA, const HGrdTri& cellB, CellHandle handleB)
{
    swapPlan plan;
    plan.edgeA = SharedEdge(cellA, handleB);
    plan.edgeB = SharedEdge(cellB, handleA);
    plan.s = cellA.N[plan.edgeA];
    plan.t = cellA.N[(plan.edgeA + 1) % 3];
    plan.a = cellA.N[(plan.edgeA + 2) % 3];
    plan.b = cellB.N[(plan.edgeB + 2) % 3];
    return plan;
}

} // namespace

CellHandle HGrdTri::NextCell(const HFroSeg& seg, CellHandle from) const
{
    const HGrdPnt& s = **seg.N0;
    const HGrdPnt& e = **seg.N1;
    if (from == grid->NullCell())
    {
        int at = -1;
        for (int i = 0; i < 3 && at < 0; ++i)
            if (N[i] == seg.N0)
                at = i;
        if (at < 0)
            RaiseInter("NextCell - seg: node not found", SOURCE, 419);
        const int edge = (at + 1) % 3;
        if (N[edge] == seg.N1 || N[(edge + 1) % 3] == seg.N1)
            return grid->NullCell();
        return SegmentCrossesEdge(s, e, Node(edge), Node((edge + 1) % 3)) ? C[edge] : grid->NullCell();
    }
    for (int i = 0; i < 3; ++i)
        if (C[i] != from && SegmentCrossesEdge(s, e, Node(i), Node((i + 1) % 3)))
            return C[i];
    return grid->NullCell();
}

bool HGrid::Generate()
{
    try
    {
        InitGrid();
        std::printf("CheckBoundIntegr()\n");
        std::fflush(stdout);
        CheckBoundIntegr();
        MarkOuterCells();
        RemoveOuterCells();
        return true;
    }
    catch (Except* failure)
    {
        ReportAndDestroy(failure, stderr);
    }
    catch (const std::exception& failure)
    {
        ReportStandard(failure, SOURCE, stderr);
    }
    return false;
}

std::size_t HGrid::Slot(NodeHandle node) const
{
    if ((*node)->index >= 0)
        return static_cast<std::size_t>((*node)->index) + 4;
    std::size_t corner = 0;
    while (corner < 3 && corners[corner] != node)
        ++corner;
    return corner;
}

void HGrid::AddToIndex(NodeToCells& index, CellHandle cell) const
{
    for (int i = 0; i < 3; ++i)
        index[Slot((*cell)->N[i])].push_back(cell);
}

void HGrid::RemoveFromIndex(NodeToCells& index, CellHandle cell) const
{
    for (int i = 0; i < 3; ++i)
    {
        std::vector<CellHandle>& around = index[Slot((*cell)->N[i])];
        around.erase(std::remove(around.begin(), around.end(), cell), around.end());
    }
}

void HGrid::CheckBoundIntegr()
{
    int highest = -1;
    for (const auto& node : nodes)
        highest = std::max(highest, node->index);
    NodeToCells index(static_cast<std::size_t>(highest) + 5);
    for (CellHandle cell = cells.begin(); cell != cells.end(); ++cell)
        AddToIndex(index, cell);
    recoveredEdges = 0;
    for (CollFSeg& contour : contours)
        for (auto& seg : contour)
            RecoverSegment(*seg, index);
    // Swaps never touch an edge no segment crosses, so on contours that do not cross each other every
    // segment is still an edge. Crossing contours lose one: they end as a failed recovery.
    for (CollFSeg& contour : contours)
        for (auto& seg : contour)
        {
            const std::vector<CellHandle>& around = index[Slot(seg->N0)];
            if (std::none_of(around.begin(), around.end(),
                             [&seg](CellHandle cell) { return Holds(**cell, seg->N1); }))
                FailRecovery(*seg, around);
        }
    std::printf("%d edges recovered\n", recoveredEdges);
    std::fflush(stdout);
}

void HGrid::RecoverSegment(HFroSeg& seg, NodeToCells& index)
{
    const std::vector<CellHandle>& holding = index[Slot(seg.N0)];
    for (const CellHandle cell : holding)
        if (Holds(**cell, seg.N1))
            return;
    ++recoveredEdges;
    // The cells around the start as they were, for the failure report; the swaps change the index.
    const std::vector<CellHandle> around = holding;
    CellHandle l = cells.end(), h = cells.end();
    for (const CellHandle cell : around)
    {
        h = (*cell)->NextCell(seg, cells.end());
        if (h != cells.end())
        {
            l = cell;
            break;
        }
    }
    if (l == cells.end())
        FailRecovery(seg, around);

    // Cells passed on the walk along the segment, and the pair swapped last.
    std::vector<CellHandle> passed;
    CellHandle lastL = cells.end(), lastH = cells.end();
    // Each swap takes one crossing away or moves it on; far more than any real segment needs stops a
    // walk that degenerate input keeps going.
    const std::size_t swapLimit = 16 * cells.size() + 1024;
    for (std::size_t swaps = 0;; ++swaps)
    {
        while ((l == lastL && h == lastH) || !CanSwap(l, h))
        {
            passed.push_back(l);
            const CellHandle next = (*h)->NextCell(seg, l);
            l = h;
            h = next;
            // The walk reached the segment's end without a pair that can be swapped.
            if (h == cells.end())
                FailRecovery(seg, around);
        }
        RemoveFromIndex(index, l);
        RemoveFromIndex(index, h);
        if (!CanSwap(l, h))
            RaiseInter("Recovery: Swap not possible !!!", SOURCE, 1629);
        SwapCells(l, h, true);
        AddToIndex(index, l);
        AddToIndex(index, h);
        if (swaps > swapLimit)
            FailRecovery(seg, around);

        CellHandle nextL = cells.end(), nextH = cells.end();
        if (!passed.empty())
        {
            nextL = passed.back();
            passed.pop_back();
            nextH = (*nextL)->NextCell(seg, passed.empty() ? cells.end() : passed.back());
        }
        else
        {
            const CellHandle f = (*l)->NextCell(seg, cells.end());
            const CellHandle g = (*h)->NextCell(seg, cells.end());
            if (g != cells.end())
            {
                nextL = h;
                nextH = g;
            }
            else if (f != cells.end())
            {
                nextL = l;
                nextH = f;
            }
        }
        if (nextL == cells.end() || nextH == cells.end())
        {
            seg.recovered = 1;
            return;
        }
        lastL = l;
        lastH = h;
        l = nextL;
        h = nextH;
    }
}

void HGrid::FailRecovery(HFroSeg& seg, const std::vector<CellHandle>& around)
{
    char text[256];
    std::snprintf(text, sizeof(text), "recovery problem with seg (%lg, %lg) (%lg, %lg)", (*seg.N0)->x,
                  (*seg.N0)->y, (*seg.N1)->x, (*seg.N1)->y);
    WriteDebugFile("lstcell.plt",
                   [&around](std::FILE* stream)
                   {
                       for (const CellHandle cell : around)
                           (*cell)->WriteCell(stream);
                   });
    std::printf("%s\n", text);
    std::printf("recovery lstCell.size = %d\n", static_cast<int>(around.size()));
    std::fflush(stdout);
    seg.recovered = 1;
    WriteDebugFile("recovery.plt", [this](std::FILE* stream) { WriteGrid(stream); });
    RaiseInter("Recovery problem !!!", SOURCE, 1703);
}

// The diagonal s-t of the quadrilateral s, b, t, a becomes a-b (A above s-t, B below):
//
//        a                  a
//      /   \    A         / | \    A = (b, a, s) on the left
//     s --- t     ->     s  |  t
//      \   /    B         \ | /    B = (a, b, t) on the right
//        b                  b
void HGrid::SwapCells(CellHandle a, CellHandle b, bool fixLinks)
{
    HGrdTri& cellA = **a;
    HGrdTri& cellB = **b;
    const swapPlan plan = PlanSwap(cellA, a, cellB, b);
    const CellHandle acrossAS = cellA.C[(plan.edgeA + 2) % 3];
    const CellHandle acrossTA = cellA.C[(plan.edgeA + 1) % 3];
    const CellHandle acrossSB = cellB.C[(plan.edgeB + 1) % 3];
    const CellHandle acrossBT = cellB.C[(plan.edgeB + 2) % 3];
    cellA.N[0] = plan.b;
    cellA.N[1] = plan.a;
    cellA.N[2] = plan.s;
    cellA.C[0] = b;
    cellA.C[1] = acrossAS;
    cellA.C[2] = acrossSB;
    cellB.N[0] = plan.a;
    cellB.N[1] = plan.b;
    cellB.N[2] = plan.t;
    cellB.C[0] = a;
    cellB.C[1] = acrossBT;
    cellB.C[2] = acrossTA;
    if (!fixLinks)
        return;
    if (acrossSB != cells.end())
        (*acrossSB)->Relink(b, a);
    if (acrossTA != cells.end())
        (*acrossTA)->Relink(a, b);
}

bool HGrid::CanSwap(CellHandle a, CellHandle b) const
{
    const swapPlan plan = PlanSwap(**a, a, **b, b);
    return TwiceArea(**plan.b, **plan.a, **plan.s) >= AREA_TOLERANCE &&
           TwiceArea(**plan.a, **plan.b, **plan.t) >= AREA_TOLERANCE;
}

void HGrid::MarkOuterCells()
{
    struct byCentroid
    {
        double cy;
        double cx;
        HGrdTri* cell;
    };
    std::vector<byCentroid> index;
    index.reserve(cells.size());
    for (const auto& cell : cells)
    {
        cell->crossings = 0;
        byCentroid entry{0.0, 0.0, cell.get()};
        cell->Centroid(entry.cx, entry.cy);
        index.push_back(entry);
    }
    std::sort(index.begin(), index.end(),
              [](const byCentroid& p, const byCentroid& q) { return p.cy < q.cy; });
    for (const CollFSeg& contour : contours)
        for (const auto& seg : contour)
        {
            const double x0 = (*seg->N0)->x, y0 = (*seg->N0)->y;
            const double x1 = (*seg->N1)->x, y1 = (*seg->N1)->y;
            const double low = std::min(y0, y1), high = std::max(y0, y1);
            auto entry = std::lower_bound(index.begin(), index.end(), low,
                                          [](const byCentroid& p, double y) { return p.cy < y; });
            for (; entry != index.end() && entry->cy <= high; ++entry)
            {
                const double cx = entry->cx, cy = entry->cy;
                if (((y0 > cy && y1 <= cy) || (y1 > cy && y0 <= cy)) &&
                    cx < (cy - y0) * (x1 - x0) / (y1 - y0) + x0)
                    ++entry->cell->crossings;
            }
        }
    for (const auto& cell : cells)
        cell->outside = cell->crossings % 2 == 0 ? 1 : 0;
}

void HGrid::RemoveOuterCells()
{
    for (CellHandle cell = cells.begin(); cell != cells.end();)
        cell = (*cell)->outside == 1 ? cells.erase(cell) : std::next(cell);
    for (const auto& cell : cells)
        for (const NodeHandle corner : corners)
            if (corner != nodes.end() && Holds(*cell, corner))
                RaiseInter("Corner node in an inner cell !!!", SOURCE, __LINE__);
    for (NodeHandle& corner : corners)
        if (corner != nodes.end())
        {
            nodes.erase(corner);
            corner = nodes.end();
        }
}

} // namespace POLYGONIZER2D
} // namespace RIR
