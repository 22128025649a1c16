#include "engine/renderer/triStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

using RIR::MESH::triStrip;
using indexList = std::vector<std::uint32_t>;
using orientedTriangle = std::array<std::uint32_t, 3>;

namespace
{

// The same triangle with the same winding compares equal whatever corner it starts from.
orientedTriangle normalised(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    orientedTriangle t{a, b, c};
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

bool isDegenerate(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    return a == b || b == c || a == c;
}

// The triangles a strip draws: every odd one with its first two corners swapped, zero-area ones
// (the joins) left out; sorted so that lists compare as multisets.
std::vector<orientedTriangle> decodeStrip(const std::uint32_t* s, std::size_t length, std::size_t start = 0)
{
    std::vector<orientedTriangle> drawn;
    for (std::size_t i = 0; i + 2 < length; ++i)
    {
        std::uint32_t a = s[i], b = s[i + 1];
        if ((start + i) % 2 == 1)
            std::swap(a, b);
        if (!isDegenerate(a, b, s[i + 2]))
            drawn.push_back(normalised(a, b, s[i + 2]));
    }
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

std::vector<orientedTriangle> visibleTriangles(const indexList& indices)
{
    std::vector<orientedTriangle> list;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (!isDegenerate(indices[i], indices[i + 1], indices[i + 2]))
            list.push_back(normalised(indices[i], indices[i + 1], indices[i + 2]));
    std::sort(list.begin(), list.end());
    return list;
}

struct stripRun
{
    bool ok = false;
    indexList strip;
};

stripRun joinedStrip(const indexList& indices)
{
    std::uint32_t* strip = nullptr;
    std::uint32_t length = 0;
    stripRun run;
    run.ok = triStrip::computeStrip(indices.data(), std::uint32_t(indices.size() / 3), strip, length);
    if (run.ok)
    {
        run.strip.assign(strip, strip + length);
        std::free(strip);
    }
    return run;
}

// The separate strips of the search, without joining.
std::vector<indexList> separateStrips(const indexList& indices)
{
    triStrip::creationParameters params;
    params.faceCount = std::uint32_t(indices.size() / 3);
    params.indices32 = indices.data();
    params.oneSided = true;
    params.leastConnectedFirst = true;
    triStrip::stripBuilder builder;
    triStrip::stripResult result;
    std::vector<indexList> strips;
    if (!builder.init(params) || !triStrip::searchStrips(builder, result))
        return strips;
    const auto* runs = static_cast<const std::uint32_t*>(result.stripIndices);
    for (std::uint32_t i = 0; i < result.stripCount; ++i)
    {
        strips.emplace_back(runs, runs + result.stripLengths[i]);
        runs += result.stripLengths[i];
    }
    return strips;
}

struct joinCounts
{
    int dropped = 0;
    int repeated = 0;
};

// Joining as the strips are meant to be joined: last and first index between two strips, then at an
// odd position the next strip's own repeated first index is dropped or its first index repeated.
indexList referenceJoin(const std::vector<indexList>& strips, joinCounts& counts)
{
    indexList joined;
    for (std::size_t i = 0; i < strips.size(); ++i)
    {
        std::size_t from = 0;
        if (i > 0)
        {
            joined.push_back(strips[i - 1].back());
            joined.push_back(strips[i][0]);
            if (joined.size() % 2 == 1)
            {
                if (strips[i][1] == strips[i][0])
                {
                    from = 1;
                    ++counts.dropped;
                }
                else
                {
                    joined.push_back(strips[i][0]);
                    ++counts.repeated;
                }
            }
        }
        joined.insert(joined.end(), strips[i].begin() + from, strips[i].end());
    }
    return joined;
}

// A w x h grid of vertices cut into triangles along random diagonals, wound counter-clockwise.
indexList gridTriangles(std::uint32_t w, std::uint32_t h, std::mt19937& random, std::uint32_t first = 0)
{
    indexList indices;
    for (std::uint32_t j = 0; j + 1 < h; ++j)
        for (std::uint32_t i = 0; i + 1 < w; ++i)
        {
            const std::uint32_t v00 = first + j * w + i, v10 = v00 + 1, v01 = v00 + w, v11 = v01 + 1;
            if (random() % 2)
                indices.insert(indices.end(), {v00, v10, v11, v00, v11, v01});
            else
                indices.insert(indices.end(), {v00, v10, v01, v10, v11, v01});
        }
    return indices;
}

void expectSameTriangles(const indexList& indices, const indexList& strip)
{
    EXPECT_EQ(decodeStrip(strip.data(), strip.size()), visibleTriangles(indices));
}

} // namespace

TEST(triStrip, exactStripsOfSmallLists)
{
    const struct
    {
        indexList triangles;
        indexList strip;
    } cases[] = {
        {{0, 1, 2}, {2, 0, 1}},
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        // The triangle without neighbours comes first, then the pair.
        {{0, 1, 2, 2, 1, 3, 5, 6, 7}, {7, 5, 6, 6, 3, 3, 3, 2, 1, 0}},
        // Two separate triangles: the joint repeats 1 and 5, and 5 once more to start the second
        // triangle on an even position.
        {{0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
    };
    for (const auto& c : cases)
    {
        const stripRun run = joinedStrip(c.triangles);
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.strip, c.strip);
        expectSameTriangles(c.triangles, run.strip);
    }
}

TEST(triStrip, emptyListGivesEmptyStrip)
{
    std::uint32_t dummy = 7;
    std::uint32_t* strip = &dummy;
    std::uint32_t length = 99;
    EXPECT_TRUE(triStrip::computeStrip(nullptr, 0, strip, length));
    EXPECT_EQ(strip, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(triStrip, unusableListsWriteNothing)
{
    const indexList fan = {0, 1, 2, 1, 0, 3, 0, 1, 4}; // edge {0, 1} in three triangles
    const indexList tripled = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    const indexList one = {0, 1, 2};
    const struct
    {
        const std::uint32_t* indices;
        std::uint32_t faceCount;
        std::uint32_t vertexCount; // 0: no vertex count given
    } cases[] = {
        {fan.data(), 3, 0},
        {tripled.data(), 3, 0},
        {nullptr, 1, 0},
        // More triangles than a link can name: refused before anything is read.
        {one.data(), triStrip::MAX_TRIANGLES + 1, 0},
        {one.data(), 1, 2},
        {one.data(), 1, 1},
    };
    for (const auto& c : cases)
    {
        std::uint32_t dummy = 7;
        std::uint32_t* strip = &dummy;
        std::uint32_t length = 99;
        const bool ok = c.vertexCount
                            ? triStrip::computeStrip(c.indices, c.faceCount, c.vertexCount, strip, length)
                            : triStrip::computeStrip(c.indices, c.faceCount, strip, length);
        EXPECT_FALSE(ok) << c.faceCount << " " << c.vertexCount;
        EXPECT_EQ(strip, &dummy);
        EXPECT_EQ(length, 99u);
    }
    std::uint32_t* strip = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(triStrip::computeStrip(one.data(), 1, 3, strip, length));
    EXPECT_EQ(length, 3u);
    std::free(strip);
}

TEST(triStrip, everyTriangleKeepsItsWinding)
{
    std::mt19937 random(5);
    const struct
    {
        const char* name;
        indexList triangles;
    } cases[] = {
        {"same triangle twice", {0, 1, 2, 0, 1, 2}},
        {"both sides of a triangle", {0, 1, 2, 2, 1, 0}},
        {"neighbours wound against each other", {0, 1, 2, 1, 2, 3}},
        {"a flipped triangle inside a fan", {0, 1, 2, 0, 2, 3, 0, 4, 3, 0, 4, 5, 0, 5, 6}},
        {"zero-area triangles beside real ones", {0, 0, 1, 2, 3, 4, 5, 5, 5, 0, 1, 2, 7, 7, 8, 7, 7, 9}},
        {"zero-area triangles between real ones", {0, 1, 2, 1, 0, 0, 0, 0, 3, 3, 0, 4, 4, 0, 5}},
        {"zero-area triangles around one vertex", {0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"large vertex numbers", {0x80000000u, 0xFFFFFFFFu, 1, 1, 0xFFFFFFFFu, 0x7FFFFFFFu}},
        {"disconnected grids",
         [&]
         {
             indexList both = gridTriangles(4, 3, random);
             const indexList other = gridTriangles(3, 5, random, 100);
             both.insert(both.end(), other.begin(), other.end());
             return both;
         }()},
    };
    for (const auto& c : cases)
    {
        const stripRun run = joinedStrip(c.triangles);
        ASSERT_TRUE(run.ok) << c.name;
        EXPECT_EQ(decodeStrip(run.strip.data(), run.strip.size()), visibleTriangles(c.triangles)) << c.name;
    }
}

TEST(triStrip, connectedTrianglesShareOneStrip)
{
    // A row of quads is one strip of two indices per quad plus two; wound the other way round it needs
    // one repeated index in front. Both sides of a triangle are one strip of four.
    indexList row, flippedRow;
    const std::uint32_t quads = 6;
    for (std::uint32_t i = 0; i < quads; ++i)
    {
        row.insert(row.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 2, 2 * i + 1, 2 * i + 3});
        flippedRow.insert(flippedRow.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    const struct
    {
        indexList triangles;
        std::size_t length;
    } cases[] = {{row, 2 * quads + 2}, {flippedRow, 2 * quads + 3}, {{0, 1, 2, 2, 1, 0}, 4}};
    for (const auto& c : cases)
    {
        const stripRun run = joinedStrip(c.triangles);
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.strip.size(), c.length);
        expectSameTriangles(c.triangles, run.strip);
    }
}

TEST(triStrip, randomMeshesDecodeToTheirTriangles)
{
    std::mt19937 random(20240611);
    joinCounts joins;
    for (int round = 0; round < 150; ++round)
    {
        indexList grid = gridTriangles(2 + random() % 24, 2 + random() % 24, random);
        // Holes, flipped and collapsed triangles, shuffled order and scattered vertex numbers.
        indexList indices;
        std::vector<std::size_t> order(grid.size() / 3);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::unordered_map<std::uint32_t, std::uint32_t> renamed;
        const auto rename = [&](std::uint32_t v)
        {
            auto it = renamed.find(v);
            return it != renamed.end() ? it->second : renamed[v] = std::uint32_t(random());
        };
        for (std::size_t t : order)
        {
            if (random() % 8 == 0)
                continue;
            std::uint32_t a = grid[3 * t], b = grid[3 * t + 1], c = grid[3 * t + 2];
            if (random() % 10 == 0)
                std::swap(b, c);
            if (random() % 16 == 0)
                c = a;
            indices.insert(indices.end(), {rename(a), rename(b), rename(c)});
        }
        if (std::set<std::uint32_t>(indices.begin(), indices.end()).size() != renamed.size())
            continue; // two vertices drew the same number
        const stripRun run = joinedStrip(indices);
        ASSERT_TRUE(run.ok) << round;
        ASSERT_EQ(decodeStrip(run.strip.data(), run.strip.size()), visibleTriangles(indices)) << round;

        const std::vector<indexList> strips = separateStrips(indices);
        EXPECT_EQ(run.strip, referenceJoin(strips, joins)) << round;
    }
    // Both ways of starting a strip on an even position occurred.
    EXPECT_GT(joins.dropped, 0);
    EXPECT_GT(joins.repeated, 0);
}

TEST(triStrip, adjacencyLinksNameNeighbourAndItsEdge)
{
    const indexList indices = {0, 1, 2, 2, 1, 3, 9, 9, 8};
    triStrip::creationParameters params;
    params.faceCount = 3;
    params.indices32 = indices.data();
    triStrip::adjacency record;
    ASSERT_TRUE(triStrip::addTriangles(record, params));
    EXPECT_EQ(record.edges.size(), 9u);
    ASSERT_TRUE(triStrip::linkTriangles(record));
    EXPECT_TRUE(record.edges.empty());
    const std::uint32_t none = triStrip::NO_LINK;
    const std::array<std::uint32_t, 3> expected[] = {
        {none, none, triStrip::makeLink(1, 0)}, // edge {b, c} meets the second triangle's {a, b}
        {triStrip::makeLink(0, 2), none, none},
        {none, none, none}, // a zero-area triangle does not meet itself along {9, 8}
    };
    for (std::size_t t = 0; t < 3; ++t)
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(record.triangles[t].link[e], expected[t][e]) << t << " " << e;
    EXPECT_EQ(triStrip::linkTriangle(expected[1][0]), 0u);
    EXPECT_EQ(triStrip::linkEdge(expected[1][0]), 2u);

    const indexList fan = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    params.indices32 = fan.data();
    ASSERT_TRUE(triStrip::addTriangles(record, params));
    EXPECT_FALSE(triStrip::linkTriangles(record));
}

TEST(triStrip, blockArraysDoubleTheirBlocks)
{
    triStrip::blockArray values;
    EXPECT_EQ(values.flatten(), nullptr);
    for (std::uint32_t i = 0; i < 1024 + 2048 + 1; ++i)
        values.push(i * 3);
    ASSERT_EQ(values.blockCount(), 3u);
    EXPECT_EQ(values.blockBytes(0), 4096u);
    EXPECT_EQ(values.blockBytes(1), 8192u);
    EXPECT_EQ(values.blockBytes(2), 16384u);
    const std::uint32_t* flat = values.flatten();
    ASSERT_NE(flat, nullptr);
    for (std::uint32_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(flat[i], i * 3);
    triStrip::releaseBlockArray(values);
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(values.blockCount(), 0u);
    EXPECT_EQ(values.flatten(), nullptr);
}

TEST(triStrip, builderOptions)
{
    triStrip::stripBuilder builder;
    triStrip::stripResult result;
    EXPECT_FALSE(triStrip::searchStrips(builder, result));
    EXPECT_EQ(result.stripCount, 0u);

    // 16-bit indices in and out.
    const std::vector<std::uint16_t> small = {0, 1, 2, 3, 4, 5};
    triStrip::creationParameters params;
    params.faceCount = 2;
    params.indices16 = small.data();
    params.output16 = true;
    params.oneSided = true;
    params.leastConnectedFirst = true;
    params.joinAll = true;
    ASSERT_TRUE(builder.init(params));
    ASSERT_TRUE(triStrip::searchStrips(builder, result));
    EXPECT_EQ(builder.stripCount, 2u);
    ASSERT_EQ(result.stripCount, 1u);
    EXPECT_TRUE(result.output16);
    const auto* narrow = static_cast<const std::uint16_t*>(result.stripIndices);
    EXPECT_EQ(std::vector<std::uint16_t>(narrow, narrow + result.stripLengths[0]),
              (std::vector<std::uint16_t>{2, 0, 1, 1, 5, 5, 5, 3, 4}));

    // Without joining every strip stands alone; with 16-bit output a larger index is refused.
    const indexList wide = {0, 1, 2, 3, 4, 70000};
    params.indices16 = nullptr;
    params.indices32 = wide.data();
    EXPECT_FALSE(builder.init(params));
    EXPECT_EQ(builder.adjacencyRecord, nullptr);
    params.output16 = false;
    params.joinAll = false;
    ASSERT_TRUE(builder.init(params));
    ASSERT_TRUE(triStrip::searchStrips(builder, result));
    ASSERT_EQ(result.stripCount, 2u);
    EXPECT_EQ(result.stripLengths[0], 3u);
    EXPECT_EQ(result.stripLengths[1], 3u);
    const auto* runs = static_cast<const std::uint32_t*>(result.stripIndices);
    EXPECT_EQ(indexList(runs, runs + 6), (indexList{2, 0, 1, 70000, 3, 4}));

    builder.release();
    EXPECT_EQ(builder.adjacencyRecord, nullptr);
    EXPECT_EQ(builder.stripRuns.size(), 0u);
    EXPECT_FALSE(triStrip::searchStrips(builder, result));
}
