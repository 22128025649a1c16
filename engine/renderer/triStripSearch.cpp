#include "engine/renderer/triStrip.h"

#include <algorithm>
#include <new>
#include <utility>

namespace RIR
{
namespace MESH
{

namespace
{

using triangle = triStrip::triangle;

// Whether t runs from x to y.
bool hasDirectedEdge(const triangle& t, std::uint32_t x, std::uint32_t y)
{
    for (int k = 0; k < 3; ++k)
        if (t.v[k] == x && t.v[(k + 1) % 3] == y)
            return true;
    return false;
}

// Grows the strips of one builder. A strip is tried from each of three start edges; each trial sees
// the triangles already in strips plus those it tagged itself, told apart by a stamp per triangle
// instead of a copy of all tags per trial.
class stripSearch
{
public:
    explicit stripSearch(triStrip::stripBuilder& b)
        : builder(b), triangles(b.adjacencyRecord->triangles), stamps(triangles.size(), 0)
    {
        const std::size_t n = triangles.size();
        for (stripBuffers* buffers : {&current, &best})
        {
            buffers->indices.resize(n + 5);
            buffers->faces.resize(n + 3);
        }
    }

    void run()
    {
        builder.usedFaces.assign(triangles.size(), 0);
        for (std::uint32_t seed : startOrder())
            if (!builder.usedFaces[seed])
                addBestStrip(seed);
        if (builder.joinAll)
            joinStrips();
    }

private:
    struct stripBuffers
    {
        std::vector<std::uint32_t> indices;
        std::vector<std::uint32_t> faces;
    };

    // Seeds by ascending number of neighbours, equal counts by triangle number; or by number alone.
    std::vector<std::uint32_t> startOrder() const
    {
        std::vector<std::uint32_t> order;
        order.reserve(triangles.size());
        const std::uint32_t n = std::uint32_t(triangles.size());
        if (!builder.leastConnectedFirst)
        {
            for (std::uint32_t t = 0; t < n; ++t)
                order.push_back(t);
            return order;
        }
        for (std::uint32_t links = 0; links <= 3; ++links)
            for (std::uint32_t t = 0; t < n; ++t)
                if (neighbourCount(triangles[t]) == links)
                    order.push_back(t);
        return order;
    }

    static std::uint32_t neighbourCount(const triangle& t)
    {
        return std::uint32_t(t.link[0] != triStrip::NO_LINK) + std::uint32_t(t.link[1] != triStrip::NO_LINK) +
               std::uint32_t(t.link[2] != triStrip::NO_LINK);
    }

    bool isTagged(std::uint32_t t) const { return builder.usedFaces[t] || stamps[t] == trial; }

    // Writes oldest and middle at position at, then one index per triangle crossed, recording the
    // triangles from position at on; returns the number of indices written. With kept winding a
    // neighbour is crossed into only when the strip draws it with its own winding (flipped: every
    // triangle of this layout the other way round, to be turned once the strip is done).
    std::uint32_t walk(std::uint32_t t, std::uint32_t oldest, std::uint32_t middle, std::uint32_t at,
                       bool flipped)
    {
        std::vector<std::uint32_t>& indices = current.indices;
        indices[at] = oldest;
        indices[at + 1] = middle;
        std::uint32_t count = 2;
        while (at + count < indices.size())
        {
            const triangle& tri = triangles[t];
            // Edge e leaves out the vertex at position 2 - e.
            const std::uint32_t across = triStrip::findEdge(tri, oldest, middle);
            if (across == 3)
                break;
            const std::uint32_t newest = tri.v[2 - across];
            indices[at + count] = newest;
            current.faces[at + count - 2] = t;
            stamps[t] = trial;
            ++count;

            const std::uint32_t onward = triStrip::findEdge(tri, middle, newest);
            if (onward == 3 || tri.link[onward] == triStrip::NO_LINK)
                break;
            const std::uint32_t next = triStrip::linkTriangle(tri.link[onward]);
            if (isTagged(next) || (builder.oneSided && !drawsOwnWinding(triangles[next], middle, newest,
                                                                        at + count - 2, flipped)))
                break;
            t = next;
            oldest = middle;
            middle = newest;
        }
        return count;
    }

    // Whether the strip window that starts with x, y at that position and ends with t's third vertex
    // shows t with t's own winding (or the other way round when flipped). A zero-area triangle shows
    // nothing and fits anywhere.
    static bool drawsOwnWinding(const triangle& t, std::uint32_t x, std::uint32_t y, std::uint32_t position,
                                bool flipped)
    {
        if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2])
            return true;
        if (position % 2 == 1)
            std::swap(x, y);
        return hasDirectedEdge(t, x, y) != flipped;
    }

    void addBestStrip(std::uint32_t seed)
    {
        const triangle& s = triangles[seed];
        const std::uint32_t starts[3][2] = {{s.v[0], s.v[1]}, {s.v[2], s.v[0]}, {s.v[1], s.v[2]}};
        std::uint32_t bestLength = 0;
        std::uint32_t bestForward = 0;
        for (const auto& start : starts)
        {
            ++trial;
            const std::uint32_t forward = walk(seed, start[0], start[1], 0, false);
            std::reverse(current.indices.begin(), current.indices.begin() + forward);
            std::reverse(current.faces.begin(), current.faces.begin() + (forward - 2));
            // Back from the seed across the start edge; an odd first walk leaves this layout turned.
            const bool turned = forward % 2 == 1;
            const std::uint32_t backward =
                walk(seed, current.indices[forward - 3], current.indices[forward - 2], forward - 3, turned);
            const std::uint32_t length = forward - 3 + backward;
            if (length > bestLength)
            {
                bestLength = length;
                bestForward = forward;
                std::swap(current, best);
            }
        }
        for (std::uint32_t i = 0; i + 2 < bestLength; ++i)
            builder.usedFaces[best.faces[i]] = 1;
        if (builder.oneSided && bestForward % 2 == 1)
            bestLength = restoreWinding(best.indices, bestLength, bestForward);
        for (std::uint32_t i = 0; i < bestLength; ++i)
            builder.stripRuns.push(best.indices[i]);
        builder.stripLengths.push(bestLength);
        ++builder.stripCount;
    }

    // An odd first walk leaves every triangle of the strip turned the wrong way round.
    static std::uint32_t restoreWinding(std::vector<std::uint32_t>& strip, std::uint32_t length,
                                        std::uint32_t forward)
    {
        if (length <= 4)
        {
            std::swap(strip[1], strip[2]);
            return length;
        }
        std::reverse(strip.begin(), strip.begin() + length);
        if ((length - forward) % 2 == 0)
            return length;
        std::copy_backward(strip.begin(), strip.begin() + length, strip.begin() + length + 1);
        return length + 1;
    }

    // Consecutive strips are joined by the last index of one and the first of the next; with kept
    // winding a strip must start at an even position, which its own repeated first index or one
    // more copy of it provides.
    void joinStrips()
    {
        const std::uint32_t* lengths = builder.stripLengths.flatten();
        const std::uint32_t* runs = builder.stripRuns.flatten();
        std::uint32_t total = 0;
        std::uint32_t previousLast = 0;
        for (std::uint32_t i = 0; i < builder.stripCount; ++i)
        {
            const std::uint32_t* strip = runs;
            std::uint32_t length = lengths[i];
            runs += length;
            if (i > 0)
            {
                builder.singleStrip.push(previousLast);
                builder.singleStrip.push(strip[0]);
                total += 2;
                if (builder.oneSided && total % 2 == 1)
                {
                    if (strip[1] == strip[0])
                    {
                        ++strip;
                        --length;
                    }
                    else
                    {
                        builder.singleStrip.push(strip[0]);
                        ++total;
                    }
                }
            }
            for (std::uint32_t k = 0; k < length; ++k)
                builder.singleStrip.push(strip[k]);
            total += length;
            previousLast = strip[length - 1];
        }
        builder.singleStripLength = total;
    }

    triStrip::stripBuilder& builder;
    const std::vector<triangle>& triangles;
    std::vector<std::uint32_t> stamps;
    std::uint32_t trial = 0;
    stripBuffers current;
    stripBuffers best;
};

} // namespace

bool triStrip::searchStrips(stripBuilder& builder, stripResult& result)
{
    if (!builder.adjacencyRecord)
        return false;
    releaseBlockArray(builder.stripLengths);
    releaseBlockArray(builder.stripRuns);
    releaseBlockArray(builder.singleStrip);
    builder.stripCount = 0;
    builder.singleStripLength = 0;
    stripResult found;
    try
    {
        stripSearch(builder).run();
        found.output16 = builder.output16;
        if (builder.joinAll)
        {
            found.stripCount = builder.stripCount > 0 ? 1 : 0;
            found.stripLengths = found.stripCount ? &builder.singleStripLength : nullptr;
            found.stripIndices = builder.singleStrip.flatten();
        }
        else
        {
            found.stripCount = builder.stripCount;
            found.stripLengths = builder.stripLengths.flatten();
            found.stripIndices = builder.stripRuns.flatten();
        }
        if (builder.output16 && found.stripIndices)
        {
            const auto* wide = static_cast<const std::uint32_t*>(found.stripIndices);
            const std::uint32_t count =
                builder.joinAll ? builder.singleStripLength : builder.stripRuns.size();
            builder.narrowed.assign(wide, wide + count); // every index was checked to fit 16 bits
            found.stripIndices = builder.narrowed.data();
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    result = found;
    return true;
}

} // namespace MESH
} // namespace RIR
