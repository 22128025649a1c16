// Finds the node a contour point falls on: two points are the same node when |dx| <= 1e-12 and
// |dy| <= 1e-12. That rule is not an ordering (a ~ b and b ~ c do not give a ~ c), so the points are
// hashed into square cells much larger than the tolerance and a lookup scans the cells that the
// tolerance box around the point touches (one, near a border two or four); of several matching nodes
// the first one added wins, so a node keeps its first index.
// A point that is not finite matches nothing and is never found.
#pragma once

#include "app/bases/polygonizer2d/hgrid.h"

#include <cstddef>
#include <unordered_map>

namespace RIR
{
namespace POLYGONIZER2D
{

class HNodeLookup
{
public:
    // The first node added within the tolerance of (x, y); found false when none.
    NodeHandle Find(double x, double y, bool& found) const;
    void Add(NodeHandle node);

private:
    struct cellKey
    {
        double kx;
        double ky;
        bool operator==(const cellKey& other) const { return kx == other.kx && ky == other.ky; }
    };
    struct cellKeyHash
    {
        std::size_t operator()(const cellKey& key) const;
    };
    struct entry
    {
        NodeHandle node;
        std::size_t order;
    };
    static cellKey KeyOf(double x, double y);

    std::unordered_multimap<cellKey, entry, cellKeyHash> cells;
    std::size_t added = 0;
};

} // namespace POLYGONIZER2D
} // namespace RIR
