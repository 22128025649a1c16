#include "app/bases/polygonizer2d/hnodeLookup.h"
#include "app/bases/polygonizer2d/hpolygon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR::POLYGONIZER2D;

// Same node when |dx| <= 1e-12 and |dy| <= 1e-12, the first node added winning: a rule that is no
// ordering (0.9e-12 steps chain without end), so a lookup that sorted by it could not be trusted.
TEST(polygonizer2dNodeLookup, matchesWithinTheToleranceAndKeepsTheFirstNode)
{
    struct lookupCase
    {
        const char* name;
        std::vector<HPoint> nodes;
        HPoint query;
        int found; // position in nodes, -1 for none
    };
    const lookupCase cases[] = {
        {"same point", {{1, 2}}, {1, 2}, 0},
        {"within the box, not the distance", {{1, 2}}, {1 + 0.9e-12, 2 - 0.9e-12}, 0},
        {"beyond in x", {{1, 2}}, {1 + 1.5e-12, 2}, -1},
        {"beyond in y", {{1, 2}}, {1, 2 + 1.5e-12}, -1},
        {"across a hash cell border", {{0.9999999999995e-9, 0}}, {1.0000000000005e-9, 0}, 0},
        {"negative zero", {{0.0, 0.0}}, {-0.0, -0.0}, 0},
        {"first of two matching", {{0, 0}, {1.5e-12, 0}}, {0.8e-12, 0}, 0},
        {"first of two matching, added the other way", {{1.5e-12, 0}, {0, 0}}, {0.8e-12, 0}, 0},
        {"only the near one of a chain", {{0, 0}, {1.8e-12, 0}}, {2.6e-12, 0}, 1},
        {"far from the origin, exact", {{12345678.0, -9876543.0}}, {12345678.0, -9876543.0}, 0},
        {"far from the origin, next double", {{12345678.0, 0}}, {std::nextafter(12345678.0, 2e7), 0}, -1},
        {"huge coordinates", {{1e300, -1e300}}, {1e300, -1e300}, 0},
    };
    for (const lookupCase& c : cases)
    {
        NodeList list;
        HNodeLookup lookup;
        std::vector<NodeHandle> handles;
        for (const HPoint& p : c.nodes)
        {
            list.emplace_back(new HGrdPnt(p.x, p.y, static_cast<int>(handles.size())));
            handles.push_back(std::prev(list.end()));
            lookup.Add(handles.back());
        }
        bool found = false;
        const NodeHandle node = lookup.Find(c.query.x, c.query.y, found);
        EXPECT_EQ(found, c.found >= 0) << c.name;
        if (found && c.found >= 0)
        {
            EXPECT_EQ(node, handles[static_cast<std::size_t>(c.found)]) << c.name;
        }
    }
}
