// Fixed fingerprints of complete fills: positions (bit patterns), faces and new-face corners of a few
// fills, hashed. Any change of order, tie rule or arithmetic in loading, tracing, ear clipping,
// refinement or write-back changes them.
#include "algoFixtures.h"

#include "engine/algo/holeFilling.h"
#include "engine/algo/holeFillingFilter.h"
#include "engine/algo/holePatchRefinement.h"
#include "engine/algo/lcgState.h"
#include "engine/postprocessing/triMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace RIR::MESH::ALGO;
using RIR::MESH::meshInterface;
using roveze_test::editMeshNode;
using roveze_test::P3;

namespace
{

struct fingerprint
{
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint32_t word)
    {
        for (int b = 0; b < 4; ++b)
        {
            h ^= (word >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void add(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
};

std::uint64_t meshPrint(const meshInterface& m, const std::vector<unsigned>& corners)
{
    fingerprint p;
    p.add(std::uint32_t(m.vn()));
    for (unsigned v = 0; v < m.vn(); ++v)
        for (int k = 0; k < 3; ++k)
            p.add(m.vPos(v)[k]);
    p.add(std::uint32_t(m.fn()));
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            p.add(std::uint32_t(m.fV(f, k)));
    for (unsigned c : corners)
        p.add(std::uint32_t(c));
    return p.h;
}

// A bumpy grid with square holes of 4, 12, 24 and 40 entries, a 7-entry hole of a missing corner cell
// pair, and a fan of three faces on one edge.
void bumpyScan(meshInterface& m)
{
    roveze_test::addGridWithBlocks(m, 24, 16, {{2, 2, 1}, {6, 2, 3}, {12, 3, 6}, {3, 8, 10}});
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        P3& p = m.vPos(v);
        p.z = 0.7f * std::sin(0.9f * p.x) * std::cos(0.6f * p.y) + 0.05f * p.x;
    }
    const unsigned top = m.addVertex(P3(23.5f, 15.5f, 2.0f));
    const unsigned a = 15 * 25 + 23, b = a + 1;
    m.addTriFace(a, b, top);
}

} // namespace

TEST(holeFillingResult, fillsKeepTheirExactResults)
{
    struct fillCase
    {
        const char* name;
        unsigned maxSize;
        bool plain;
        std::uint64_t expected;
    };
    const fillCase cases[] = {
        {"plain, up to 24", 24, true, 0xb1670104e6bd2e93ull},
        {"plain, every hole", 0, true, 0xa30fd3901a2d0475ull},
        {"refined, up to 40", 40, false, 0x1e2012cbdf8a4b22ull},
        {"refined, every hole", 0, false, 0xf6664efbf9475273ull},
    };
    for (const fillCase& c : cases)
        for (int kind = 0; kind < 2; ++kind)
        {
            medianEdgeLengthRandom().reset();
            edgeFlipRandom().reset();
            editMeshNode node;
            RIR::MESH::POSTPROCESSING::triMesh scan;
            meshInterface& m = kind == 0 ? static_cast<meshInterface&>(node) : scan;
            bumpyScan(m);
            std::vector<unsigned char> flags;
            std::vector<unsigned> corners;
            ASSERT_TRUE(computeHoleFilling(m, c.maxSize, m, c.plain, flags, corners, nullptr)) << c.name;
            const std::uint64_t got = meshPrint(m, corners);
            EXPECT_EQ(got, c.expected) << c.name << (kind == 0 ? " on a mesh node" : " on a scan mesh");
        }
}

TEST(holeFillingResult, filterAndTessellationKeepTheirExactResults)
{
    medianEdgeLengthRandom().reset();
    edgeFlipRandom().reset();
    editMeshNode node;
    bumpyScan(node);
    computeHoleFillingFilter(node, 10, 30, 3, nullptr);
    const std::uint64_t filtered = meshPrint(node, {});
    EXPECT_EQ(filtered, 0xe38fc6bfb39714cbull);

    editMeshNode n;
    roveze_test::addAnnulus(n, 30, 40, 0.0f, 1.1f);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    ASSERT_TRUE(computeHoleFilling(n, 30, n, true, flags, corners, nullptr));
    for (unsigned f = 70; f < n.fn(); ++f)
        n.selectFace(f);
    editMeshNode out;
    computeTessellateHole(n, out);
    const std::uint64_t tessellated = meshPrint(out, {});
    EXPECT_EQ(tessellated, 0x6916953cfe8b5941ull);
}
