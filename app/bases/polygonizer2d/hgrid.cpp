// The grid's cells, the intake of the contours and the Delaunay insertion of their nodes.
#include "app/bases/polygonizer2d/hgrid.h"

#include "app/bases/polygonizer2d/hnodeLookup.h"
#include "app/bases/polygonizer2d/hpolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <random>
#include <unordered_set>

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

const char* const SOURCE = "polygonizer2d/hgrid";
constexpr double PI = 3.14159265358979323846;

double Cross(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

// The signed angle at p from the direction towards a to the direction towards b.
double SubtendedAngle(double px, double py, double ax, double ay, double bx, double by)
{
    const double cross = Cross(ax - px, ay - py, bx - px, by - py);
    const double dot = (ax - px) * (bx - px) + (ay - py) * (by - py);
    if (std::fabs(cross) < POINT_TOLERANCE && std::fabs(dot) < POINT_TOLERANCE)
        return PI / 2.0;
    return std::atan2(cross, dot);
}

double Distance(const HPoint& p, const HGrdPnt& node)
{
    return std::hypot(p.x - node.x, p.y - node.y);
}

double Distance(const HPoint& p, const HPoint& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// The position of (x, y) along a Hilbert curve through a 2^16 x 2^16 grid of the box.
std::uint64_t HilbertKey(double x, double y, double xmin, double ymin, double width, double height)
{
    const std::uint32_t side = 1u << 16;
    std::uint32_t gx = static_cast<std::uint32_t>(std::min((x - xmin) / width * side, side - 1.0));
    std::uint32_t gy = static_cast<std::uint32_t>(std::min((y - ymin) / height * side, side - 1.0));
    std::uint64_t key = 0;
    for (std::uint32_t s = side / 2; s > 0; s /= 2)
    {
        const std::uint32_t rx = (gx & s) != 0 ? 1 : 0;
        const std::uint32_t ry = (gy & s) != 0 ? 1 : 0;
        key += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0)
        {
            if (rx == 1)
            {
                gx = side - 1 - gx;
                gy = side - 1 - gy;
            }
            std::swap(gx, gy);
        }
    }
    return key;
}

// Nodes taken along a smooth contour lie near the circumcircles of many cells, so that inserting them
// in contour order makes each cavity grow with the contour. A shuffled order keeps cavities small; it
// is taken in rounds of doubling size, each sorted along a Hilbert curve, so that the walk from the
// previous insertion stays short. The seed is fixed: the same contours always give the same grid.
void SpreadInsertionOrder(std::vector<NodeHandle>& order, double xmin, double ymin, double xmax, double ymax)
{
    std::mt19937 random(0x9d2c5680u);
    std::shuffle(order.begin(), order.end(), random);
    const double width = std::max(xmax - xmin, 1e-300), height = std::max(ymax - ymin, 1e-300);
    std::vector<std::pair<std::uint64_t, NodeHandle>> keyed;
    for (std::size_t begin = 0, end = std::min<std::size_t>(order.size(), 64); begin < order.size();
         begin = end, end = std::min(order.size(), 2 * end))
    {
        keyed.clear();
        for (std::size_t i = begin; i < end; ++i)
            keyed.emplace_back(HilbertKey((*order[i])->x, (*order[i])->y, xmin, ymin, width, height),
                               order[i]);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = begin; i < end; ++i)
            order[i] = keyed[i - begin].second;
    }
}

} // namespace

HGrdTri::HGrdTri(HGrid* grid_) : grid(grid_)
{
    for (int i = 0; i < 3; ++i)
    {
        N[i] = grid->NullNode();
        C[i] = grid->NullCell();
    }
}

bool HGrdTri::HasNeighbour(int i) const
{
    return C[i] != grid->NullCell();
}

CellHandle HGrdTri::StepToward(double px, double py) const
{
    for (int i = 0; i < 3; ++i)
    {
        if (!HasNeighbour(i))
            continue;
        const HGrdPnt& a = Node(i);
        const HGrdPnt& b = Node((i + 1) % 3);
        const double mx = 0.5 * (a.x + b.x);
        const double my = 0.5 * (a.y + b.y);
        // The edge vector turned by +90 degrees points into the cell.
        const double nx = -(b.y - a.y);
        const double ny = b.x - a.x;
        if ((px - mx) * nx + (py - my) * ny < 0.0)
            return C[i];
    }
    return grid->NullCell();
}

bool HGrdTri::IsInCircle(double px, double py) const
{
    const HGrdPnt& n0 = Node(0);
    const double radius2 = (centreX - n0.x) * (centreX - n0.x) + (centreY - n0.y) * (centreY - n0.y);
    return radius2 > (centreX - px) * (centreX - px) + (centreY - py) * (centreY - py);
}

bool HGrdTri::SetCircumCenter()
{
    const double x0 = Node(0).x, y0 = Node(0).y;
    const double x1 = Node(1).x, y1 = Node(1).y;
    const double x2 = Node(2).x, y2 = Node(2).y;
    const double d = (x1 - x0) * y2 + (x0 - x2) * y1 + (x2 - x1) * y0;
    if (std::fabs(d) < POINT_TOLERANCE)
        return false;
    centreX = -(x0 * x0 * (y2 - y1) + x1 * x1 * (y0 - y2) + x2 * x2 * (y1 - y0) + y0 * y0 * (y2 - y1) +
                y1 * y1 * (y0 - y2) + y2 * y2 * (y1 - y0)) /
              (2.0 * d);
    centreY = (x0 * x0 * (x2 - x1) + x1 * x1 * (x0 - x2) + x2 * x2 * (x1 - x0) + y0 * y0 * (x2 - x1) +
               y1 * y1 * (x0 - x2) + y2 * y2 * (x1 - x0)) /
              (2.0 * d);
    return true;
}

bool HGrdTri::IsVisible(CellHandle from, double px, double py) const
{
    int shared = -1;
    for (int i = 0; i < 3 && shared < 0; ++i)
        if (C[i] == from)
            shared = i;
    if (shared < 0)
        RaiseInter("Not neighbours found", SOURCE, 102);
    // a is the node across the shared edge, u and v run from it to the shared edge's two nodes.
    const HGrdPnt& a = Node((shared + 2) % 3);
    const double ux = Node(shared).x - a.x, uy = Node(shared).y - a.y;
    const double vx = Node((shared + 1) % 3).x - a.x, vy = Node((shared + 1) % 3).y - a.y;
    const double dx = px - a.x, dy = py - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return true;
    return !(Cross(vx, vy, dx, dy) / length > POINT_TOLERANCE &&
             Cross(ux, uy, dx, dy) / length < -POINT_TOLERANCE);
}

void HGrdTri::SetNeighbourFrom(CellHandle x)
{
    const HGrdTri& other = **x;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (N[i] == other.N[(j + 1) % 3] && N[(i + 1) % 3] == other.N[j])
            {
                C[i] = x;
                return;
            }
}

void HGrdTri::ClearNeighbourAcross(const HFroSeg& seg)
{
    for (int i = 0; i < 3; ++i)
    {
        const NodeHandle a = N[i], b = N[(i + 1) % 3];
        if ((a == seg.N0 && b == seg.N1) || (a == seg.N1 && b == seg.N0))
            C[i] = grid->NullCell();
    }
}

void HGrdTri::Unlink(CellHandle x)
{
    Relink(x, grid->NullCell());
}

void HGrdTri::UnlinkFromNeighbours()
{
    for (int i = 0; i < 3; ++i)
    {
        if (!HasNeighbour(i))
            continue;
        HGrdTri& neighbour = **C[i];
        for (int j = 0; j < 3; ++j)
            if (neighbour.HasNeighbour(j) && neighbour.C[j]->get() == this)
                neighbour.C[j] = grid->NullCell();
    }
}

void HGrdTri::Relink(CellHandle was, CellHandle now)
{
    for (int i = 0; i < 3; ++i)
        if (C[i] == was)
            C[i] = now;
}

void HGrdTri::Centroid(double& cx, double& cy) const
{
    cx = (Node(0).x + Node(1).x + Node(2).x) / 3.0;
    cy = (Node(0).y + Node(1).y + Node(2).y) / 3.0;
}

double HGrdTri::TwiceArea() const
{
    return Cross(Node(1).x - Node(0).x, Node(1).y - Node(0).y, Node(2).x - Node(0).x, Node(2).y - Node(0).y);
}

bool HGrdTri::HasArea() const
{
    return std::fabs(TwiceArea()) >= AREA_TOLERANCE;
}

double HGrdTri::Area() const
{
    return TwiceArea() * 0.5;
}

bool HGrdTri::ContainsPoint(double px, double py) const
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += SubtendedAngle(px, py, Node(i).x, Node(i).y, Node((i + 1) % 3).x, Node((i + 1) % 3).y);
    return std::fabs(sum) >= PI;
}

HFroSeg::HFroSeg(HGrid* grid_)
    : N0(grid_->NullNode()), N1(grid_->NullNode()), inner(grid_->NullCell()), outer(grid_->NullCell()),
      grid(grid_)
{
}

HGrid::HGrid()
{
    for (NodeHandle& corner : corners)
        corner = nodes.end();
    walkStart = cells.end();
}

HGrid::~HGrid() = default;

NodeHandle HGrid::NewNode(double x, double y, int index, const char* failure, int line)
{
    HGrdPnt* node = new (std::nothrow) HGrdPnt(x, y, index);
    if (node == nullptr)
        RaiseMem(failure, SOURCE, line);
    nodes.push_back(std::unique_ptr<HGrdPnt>(node));
    return std::prev(nodes.end());
}

CellHandle HGrid::NewCell(const char* failure, int line)
{
    HGrdTri* cell = new (std::nothrow) HGrdTri(this);
    if (cell == nullptr)
        RaiseMem(failure, SOURCE, line);
    cells.push_back(std::unique_ptr<HGrdTri>(cell));
    return std::prev(cells.end());
}

void HGrid::LoadContours(const HPolygon& polygon)
{
    const std::vector<HPoint>& points = polygon.Points();
    HNodeLookup lookup;
    const auto nodeOf = [&](std::size_t position)
    {
        bool found = false;
        const NodeHandle known = lookup.Find(points[position].x, points[position].y, found);
        if (found)
            return known;
        const NodeHandle added = NewNode(points[position].x, points[position].y, static_cast<int>(position),
                                         "allocation error: 'pnd = MGNEW HGrdPnt( pnt)'", __LINE__);
        lookup.Add(added);
        return added;
    };
    std::size_t start = 0;
    for (const int size : polygon.ContourSizes())
    {
        const std::size_t s = start;
        const std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 0;
        start += n;
        if (n == 0 || start > points.size() || Distance(points[s + n - 1], points[s]) > POINT_TOLERANCE)
            continue;
        for (std::size_t j = 0; j < n; ++j)
            if (!std::isfinite(points[s + j].x) || !std::isfinite(points[s + j].y))
                RaiseInter("Point not finite !!!", SOURCE, __LINE__);
        contours.emplace_back();
        CollFSeg& contour = contours.back();
        const auto addSegment = [&](NodeHandle from, NodeHandle to)
        {
            HFroSeg* seg = new (std::nothrow) HFroSeg(this);
            if (seg == nullptr)
                RaiseMem("allocation error: 'psg = MGNEW HFroSeg(this)'", SOURCE, 716);
            contour.push_back(std::unique_ptr<HFroSeg>(seg));
            seg->N0 = from;
            seg->N1 = to;
        };
        const NodeHandle first = nodeOf(s);
        NodeHandle last = first;
        for (std::size_t j = 1; j < n; ++j)
        {
            const HPoint& p = points[s + j];
            if (Distance(p, **last) <= POINT_TOLERANCE ||
                (j == n - 1 && Distance(p, **first) <= POINT_TOLERANCE))
                continue;
            const NodeHandle node = nodeOf(s + j);
            // A point within the tolerance box but not the distance of the last node is that node.
            if (node == last)
                continue;
            addSegment(last, node);
            last = node;
        }
        if (last != first && Distance(HPoint{(*last)->x, (*last)->y}, **first) > POINT_TOLERANCE)
            addSegment(last, first);
    }
}

void HGrid::InitGrid()
{
    bool any = false;
    for (const auto& node : nodes)
    {
        xmin = any ? std::min(xmin, node->x) : node->x;
        xmax = any ? std::max(xmax, node->x) : node->x;
        ymin = any ? std::min(ymin, node->y) : node->y;
        ymax = any ? std::max(ymax, node->y) : node->y;
        any = true;
    }
    const double dx = (xmax - xmin) / 1.5;
    const double dy = (ymax - ymin) / 1.5;
    xmin -= dx;
    xmax += dx;
    ymin -= dy;
    ymax += dy;
    corners[0] = NewNode(xmin, ymin, -1, "allocation error: 'pnd1 = MGNEW HGrdPnt( vmin)'", 1010);
    corners[1] =
        NewNode(xmax, ymin, -1, "allocation error: 'pnd2 = MGNEW HGrdPnt( vmax.X(), vmin.Y())'", 1011);
    corners[2] = NewNode(xmax, ymax, -1, "allocation error: 'pnd3 = MGNEW HGrdPnt( vmax)'", 1012);
    corners[3] =
        NewNode(xmin, ymax, -1, "allocation error: 'pnd4 = MGNEW HGrdPnt( vmin.X(), vmax.Y())'", 1013);
    const CellHandle first = NewCell("allocation error: 'ptri1 = MGNEW HGrdTri(this)'", 1015);
    const CellHandle second = NewCell("allocation error: 'ptri2 = MGNEW HGrdTri(this)'", 1016);
    HGrdTri& lower = **first;
    HGrdTri& upper = **second;
    lower.N[0] = corners[0];
    lower.N[1] = corners[1];
    lower.N[2] = corners[2];
    upper.N[0] = corners[2];
    upper.N[1] = corners[3];
    upper.N[2] = corners[0];
    lower.C[2] = second;
    upper.C[2] = first;
    // A flat start box (all nodes on one line) is found by the first insertion.
    lower.SetCircumCenter();
    upper.SetCircumCenter();
    walkStart = first;

    // Every node that ends a segment, once.
    std::unordered_set<const HGrdPnt*> taken;
    std::vector<NodeHandle> order;
    for (const CollFSeg& contour : contours)
        for (const auto& seg : contour)
            if (taken.insert(seg->N1->get()).second)
                order.push_back(seg->N1);
    SpreadInsertionOrder(order, xmin, ymin, xmax, ymax);
    for (const NodeHandle node : order)
        InsertNode(node);
}

CellHandle HGrid::LocateCell(double px, double py)
{
    // The walk starts at the newest cell: it lies at the node inserted last, which the insertion order
    // keeps close to this one. In a Delaunay grid the walk ends; in a degenerate one it is stopped.
    CellHandle cell = walkStart == cells.end() ? cells.begin() : walkStart;
    for (std::size_t steps = 0; cell != cells.end(); ++steps)
    {
        const CellHandle next = (*cell)->StepToward(px, py);
        if (next == cells.end())
            break;
        if (steps > 4 * cells.size())
            RaiseInter("Point location failed !!!", SOURCE, __LINE__);
        cell = next;
    }
    return cell;
}

void HGrid::InsertNode(NodeHandle node)
{
    const CellHandle located = LocateCell((*node)->x, (*node)->y);
    std::unique_ptr<CollFSeg> front(new (std::nothrow) CollFSeg);
    if (!front)
        RaiseMem("allocation error: 'plstsg = MGNEW CollFSeg'", SOURCE, 856);
    if (located != cells.end())
        BuildCavity(located, *front, node, cells.end());
    OrderFront(*front);
    CloseCavity(*front, node);
    cavity.clear();
}

bool HGrid::BuildCavity(CellHandle cell, CollFSeg& front, NodeHandle point, CellHandle from)
{
    HGrdTri& t = **cell;
    const double px = (*point)->x, py = (*point)->y;
    if (!t.IsInCircle(px, py))
        return false;
    t.inCavity = true;
    for (int i = 0; i < 3; ++i)
    {
        const CellHandle m = t.C[i];
        if (from != cells.end() && m == from)
            continue;
        // A cavity is a tree of cells: reaching one of its cells again means a degenerate grid.
        if (m != cells.end() && (*m)->inCavity)
            RaiseInter("Cavity is not simple !!!", SOURCE, __LINE__);
        if (m != cells.end() && (*m)->outside == 0 && (*m)->IsVisible(cell, px, py) &&
            BuildCavity(m, front, point, cell))
            continue;
        // The edge stays: it becomes a front segment with its outer cell (the inner one goes).
        HFroSeg* seg = new (std::nothrow) HFroSeg(this);
        if (seg == nullptr)
            RaiseMem("allocation error: 'psg = MGNEW HFroSeg(this)'", SOURCE, 716);
        front.push_back(std::unique_ptr<HFroSeg>(seg));
        seg->N0 = t.N[i];
        seg->N1 = t.N[(i + 1) % 3];
        seg->outer = m;
    }
    t.UnlinkFromNeighbours();
    // Kept aside until the new cells are linked, so that no front segment names a deleted cell.
    cavity.splice(cavity.end(), cells, cell);
    return true;
}

void HGrid::OrderFront(CollFSeg& front)
{
    if (front.empty())
        return;
    // From the last segment backwards, each predecessor (a segment ending where the current one
    // starts) moves just before the chain built so far; predecessors are found by binary search in
    // the segments sorted by end node, each taken once.
    std::vector<frontEnd>& byEnd = frontByEnd;
    byEnd.clear();
    CollFSeg::iterator current = std::prev(front.end());
    for (CollFSeg::iterator seg = front.begin(); seg != front.end(); ++seg)
        byEnd.push_back({(*seg)->N1->get(), seg, seg == current});
    const auto endsBefore = [](const frontEnd& a, const HGrdPnt* node)
    { return std::less<const HGrdPnt*>()(a.end, node); };
    std::sort(byEnd.begin(), byEnd.end(),
              [&](const frontEnd& a, const frontEnd& b) { return endsBefore(a, b.end); });
    for (std::size_t placed = 1; placed < front.size(); ++placed)
    {
        const HGrdPnt* start = (*current)->N0->get();
        auto before = std::lower_bound(byEnd.begin(), byEnd.end(), start, endsBefore);
        while (before != byEnd.end() && before->end == start && before->taken)
            ++before;
        if (before == byEnd.end() || before->end != start)
            RaiseInter("Cavity front is not closed !!!", SOURCE, __LINE__);
        before->taken = true;
        front.splice(current, front, before->seg);
        current = before->seg;
    }
    if (front.front()->N0 != front.back()->N1)
        RaiseInter("Cavity front is not closed !!!", SOURCE, __LINE__);
}

void HGrid::CloseCavity(CollFSeg& front, NodeHandle point)
{
    CellHandle first = cells.end();
    CellHandle previous = cells.end();
    for (const auto& seg : front)
    {
        if (seg->outer != cells.end() && (*seg->outer)->inCavity)
            RaiseInter("Cavity front is not closed !!!", SOURCE, __LINE__);
        const CellHandle added = NewCell("allocation error: 'ptri = MGNEW HGrdTri(this)'", 886);
        HGrdTri& cell = **added;
        cell.N[0] = seg->N0;
        cell.N[1] = seg->N1;
        cell.N[2] = point;
        cell.C[0] = seg->outer;
        if (!cell.SetCircumCenter())
        {
            WriteDebugFile("cavity.plt", [this](std::FILE* stream) { WriteGrid(stream); });
            WriteDebugFile("cavity_front.plt",
                           [this, &front](std::FILE* stream) { WriteFront(front, stream); });
            RaiseInter("Flat triangle !!!", SOURCE, 913);
        }
        if (seg->outer != cells.end())
            (*seg->outer)->SetNeighbourFrom(added);
        if (previous != cells.end())
        {
            cell.C[2] = previous;
            (*previous)->C[1] = added;
        }
        else
            first = added;
        previous = added;
    }
    if (first != cells.end())
    {
        (*first)->C[2] = previous;
        (*previous)->C[1] = first;
        walkStart = previous;
    }
}

bool HGrid::CheckNeighbours(CellHandle a, CellHandle b) const
{
    bool aListsB = false, bListsA = false;
    for (int i = 0; i < 3; ++i)
    {
        aListsB = aListsB || (*a)->C[i] == b;
        bListsA = bListsA || (*b)->C[i] == a;
    }
    if (!aListsB || !bListsA)
        RaiseInter("Not neighbours found", SOURCE, 102);
    return true;
}

bool HGrid::CheckCells() const
{
    for (const auto& cell : cells)
        for (int i = 0; i < 3; ++i)
        {
            if (!cell->HasNeighbour(i))
                continue;
            const HGrdTri& neighbour = **cell->C[i];
            bool listed = false;
            for (int j = 0; j < 3; ++j)
                listed = listed || (neighbour.HasNeighbour(j) && neighbour.C[j]->get() == cell.get());
            if (!listed)
                RaiseInter("Cells pointers are not consistent !", SOURCE, 1861);
        }
    return true;
}

void HGrid::Placeholder() const
{
    RaiseInter("Should not be used !!!", SOURCE, 168);
}

bool HGrid::IsOutside(double px, double py) const
{
    int crossings = 0;
    for (const CollFSeg& contour : contours)
        for (const auto& seg : contour)
        {
            const double x0 = (*seg->N0)->x, y0 = (*seg->N0)->y;
            const double x1 = (*seg->N1)->x, y1 = (*seg->N1)->y;
            if (((y0 > py && y1 <= py) || (y1 > py && y0 <= py)) &&
                px < (py - y0) * (x1 - x0) / (y1 - y0) + x0)
                ++crossings;
        }
    return crossings % 2 == 0;
}

double HGrid::ContourAngle(const CollFSeg& contour, double px, double py) const
{
    double sum = 0.0;
    for (const auto& seg : contour)
        sum += SubtendedAngle(px, py, (*seg->N0)->x, (*seg->N0)->y, (*seg->N1)->x, (*seg->N1)->y);
    return sum;
}

} // namespace POLYGONIZER2D
} // namespace RIR
