// The triangulator's grid: the nodes of closed planar contours (an outer outline and holes) inserted
// one by one into a triangulated start box (Bowyer-Watson with a visibility walk), every contour
// segment then made an edge by diagonal swaps, and the cells outside the contours removed.
//
// Nodes and cells live in lists whose elements never move; a node or a cell is named by its list
// position (a handle), and each list's end position is its null handle. Cells run counter-clockwise;
// C[i] is the cell across the edge N[i] -> N[(i + 1) % 3]:
//
//              N2
//       C2    /  \    C1
//          N0 ---- N1
//              C0
//
// Steps raise the module's exceptions (hexcept.h); Generate catches them. Use: LoadContours, Generate,
// read the cells' nodes, destroy the grid.
#pragma once

#include "app/bases/polygonizer2d/hexcept.h"

#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace POLYGONIZER2D
{

class HGrid;
class HGrdPnt;
class HGrdTri;
class HFroSeg;
class HPolygon;

using NodeList = std::list<std::unique_ptr<HGrdPnt>>;
using CellList = std::list<std::unique_ptr<HGrdTri>>;
using NodeHandle = NodeList::iterator;
using CellHandle = CellList::iterator;
// The front of one cavity, or the segments of one contour, in order.
using CollFSeg = std::list<std::unique_ptr<HFroSeg>>;

// Coincident points, flat cells, sign and parallel tests.
constexpr double POINT_TOLERANCE = 1e-12;
// Twice the area of a cell that counts as a triangle (the swap test).
constexpr double AREA_TOLERANCE = 1e-16;

class HGrdPnt
{
public:
    HGrdPnt(double x_, double y_, int index_ = -1) : x(x_), y(y_), index(index_) {}
    double x;
    double y;
    // The point's position in the polygon's point list; -1 for the box corners.
    int index;
};

class HGrdTri
{
public:
    // Nodes null, neighbours null, inside, centre (0, 0).
    explicit HGrdTri(HGrid* grid_);

    const HGrdPnt& Node(int i) const { return **N[i]; }
    bool HasNeighbour(int i) const;

    // The neighbour across the first edge (0, 1, 2) that has p strictly on its outer side; null when
    // p lies in or on the cell.
    CellHandle StepToward(double px, double py) const;
    // p strictly inside the stored circumcircle (no tolerance).
    bool IsInCircle(double px, double py) const;
    // Stores the circumcentre; false, with the centre unchanged, for a flat cell.
    bool SetCircumCenter();
    // Reached from the neighbour from: false when p lies strictly inside the angle vertically opposite
    // this cell's angle at its node across the shared edge.
    bool IsVisible(CellHandle from, double px, double py) const;
    // The next cell the segment crosses into: from null (this cell holds the segment's start) across
    // the edge opposite the start, else across any edge but the one towards from; null when none.
    CellHandle NextCell(const HFroSeg& seg, CellHandle from) const;

    // Sets the link across the edge shared with x (run the other way round in x) to x.
    void SetNeighbourFrom(CellHandle x);
    // Clears the link across the edge whose nodes are the segment's (either direction).
    void ClearNeighbourAcross(const HFroSeg& seg);
    // Every link to x becomes null.
    void Unlink(CellHandle x);
    // Every neighbour's link to this cell becomes null.
    void UnlinkFromNeighbours();
    // Replaces every link to was by now.
    void Relink(CellHandle was, CellHandle now);

    void Centroid(double& cx, double& cy) const;
    double TwiceArea() const;
    bool HasArea() const;
    double Area() const;
    // The signed angles subtended by the three edges at p sum to +-2 pi inside, 0 outside.
    bool ContainsPoint(double px, double py) const;
    void WriteCell(std::FILE* stream) const;

    NodeHandle N[3];
    CellHandle C[3];
    unsigned char outside = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    int crossings = 0;
    HGrid* grid;

private:
    friend class HGrid;
    // Taken into the cavity of the insertion under way.
    bool inCavity = false;
};

class HFroSeg
{
public:
    explicit HFroSeg(HGrid* grid_);
    NodeHandle N0;
    NodeHandle N1;
    // The cell on the segment's left and the one on its right; null when none is known.
    CellHandle inner;
    CellHandle outer;
    HGrid* grid;
    // Set on a contour segment made an edge by swaps, and on the one whose recovery failed.
    unsigned char recovered = 0;
};

class HGrid
{
public:
    HGrid();
    ~HGrid();
    HGrid(const HGrid&) = delete;
    HGrid& operator=(const HGrid&) = delete;

    // The folder that receives the debug files of a failed step ("cavity.plt", "cavity_front.plt",
    // "lstcell.plt", "recovery.plt"); none when empty, the default.
    void SetDebugFolder(const std::string& folder) { debugFolder = folder; }

    // Nodes and contour segments of the polygon's closed contours (last point repeating the first).
    void LoadContours(const HPolygon& polygon);
    // The whole triangulation; never raises. False when a step failed: its report is then on the
    // standard error stream and the grid is left as the failure found it.
    bool Generate();

    // The start box and its two cells, then every node that ends a contour segment inserted once, in
    // shuffled rounds along a Hilbert curve (any order gives the same Delaunay grid; this one keeps
    // cavities and walks short).
    void InitGrid();
    // Bowyer-Watson: the cells whose circumcircle holds the node (reached through visible edges) are
    // replaced by a fan of new cells from their front to the node.
    void InsertNode(NodeHandle node);
    // Takes cell into the cavity of point when its circumcircle holds the point, then its neighbours
    // but from; the edges that stay make the front. True when cell was taken.
    bool BuildCavity(CellHandle cell, CollFSeg& front, NodeHandle point, CellHandle from);
    // Makes every contour segment an edge by swapping the diagonals the segment crosses, and prints
    // "<n> edges recovered" with the number of segments that were no edge. A segment that cannot be
    // made an edge, or one lost to a crossing contour, ends in a failed recovery.
    void CheckBoundIntegr();
    // Swaps the diagonal two neighbours share (see the sketch in hgridRecovery.cpp); with fixLinks the
    // outer neighbours are relinked too.
    void SwapCells(CellHandle a, CellHandle b, bool fixLinks);
    // Whether the two neighbours form a strictly convex quadrilateral, so that the swap is allowed.
    bool CanSwap(CellHandle a, CellHandle b) const;
    // Outside flag by the even-odd count of the contour segments crossing the ray from each cell's
    // centroid towards +x.
    void MarkOuterCells();
    // Removes the outer cells and the box corners; the links of the cells left are not updated, only
    // their nodes may be read afterwards.
    void RemoveOuterCells();

    // Consistency checks: true, or raise when two cells do not list each other.
    bool CheckNeighbours(CellHandle a, CellHandle b) const;
    bool CheckCells() const;
    // Callers must not use it: it only raises.
    [[noreturn]] void Placeholder() const;
    // Even-odd count of the contour segments crossing the ray from p towards +x; true when even.
    bool IsOutside(double px, double py) const;
    // Sum of the signed angles the contour's segments subtend at p.
    double ContourAngle(const CollFSeg& contour, double px, double py) const;

    void WriteGrid(std::FILE* stream) const;
    void WriteFront(const CollFSeg& front, std::FILE* stream) const;

    NodeHandle NullNode() { return nodes.end(); }
    CellHandle NullCell() { return cells.end(); }
    CellHandle FirstCell() { return cells.begin(); }
    const NodeList& Nodes() const { return nodes; }
    const CellList& Cells() const { return cells; }
    const std::list<CollFSeg>& Contours() const { return contours; }
    // The segments the last CheckBoundIntegr had to recover.
    int RecoveredEdges() const { return recoveredEdges; }
    NodeHandle Corner(int i) const { return corners[i]; }
    double Xmin() const { return xmin; }
    double Ymin() const { return ymin; }
    double Xmax() const { return xmax; }
    double Ymax() const { return ymax; }

private:
    // The cells holding each node, by node slot: a contour node's point index plus 4, a box corner's
    // number (point indices are unique to their nodes, so contour order is slot order).
    using NodeToCells = std::vector<std::vector<CellHandle>>;
    std::size_t Slot(NodeHandle node) const;

    CellHandle NewCell(const char* failure, int line);
    NodeHandle NewNode(double x, double y, int index, const char* failure, int line);
    CellHandle LocateCell(double px, double py);
    void OrderFront(CollFSeg& front);
    void CloseCavity(CollFSeg& front, NodeHandle point);
    void RecoverSegment(HFroSeg& seg, NodeToCells& index);
    void FailRecovery(HFroSeg& seg, const std::vector<CellHandle>& around);
    void RemoveFromIndex(NodeToCells& index, CellHandle cell) const;
    void AddToIndex(NodeToCells& index, CellHandle cell) const;
    // Writes a debug file through the safe writer when a debug folder is set.
    void WriteDebugFile(const char* name, const std::function<void(std::FILE*)>& writer) const;

    NodeList nodes;
    CellList cells;
    // Cells of the insertion under way, kept until its new cells are linked.
    CellList cavity;
    // The front's segments by end node, kept from one insertion to the next.
    struct frontEnd
    {
        const HGrdPnt* end;
        CollFSeg::iterator seg;
        bool taken;
    };
    std::vector<frontEnd> frontByEnd;
    std::list<CollFSeg> contours;
    NodeHandle corners[4];
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    CellHandle walkStart;
    int recoveredEdges = 0;
    std::string debugFolder;
};

} // namespace POLYGONIZER2D
} // namespace RIR
