// Checks of the topology edits: adjacency against a full rebuild, orientation, border counts.
#pragma once

#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace roveze_test
{

using VertexPair = std::pair<unsigned, unsigned>;

inline VertexPair pairOf(unsigned a, unsigned b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Every live edge by its vertex pair, with its (face, corner) records sorted.
inline std::map<VertexPair, std::vector<VertexPair>> edgeRecords(const RIR::MESH::editMesh& m)
{
    std::map<VertexPair, std::vector<VertexPair>> out;
    for (unsigned e = 0; e < m.en(); ++e)
    {
        if (m.isEdgeDeleted(e))
            continue;
        std::vector<VertexPair> records;
        for (unsigned j = 0; j < m.E2FNUM(e); ++j)
            records.emplace_back(m.E2F(e, j).faceId(), m.E2F(e, j).cornerPosition());
        std::sort(records.begin(), records.end());
        const bool fresh = out.emplace(pairOf(m.E2V(e, 0), m.E2V(e, 1)), records).second;
        EXPECT_TRUE(fresh) << "two edges join " << m.E2V(e, 0) << " and " << m.E2V(e, 1);
    }
    return out;
}

// The vertex pairs of the edges each vertex lists.
inline std::vector<std::set<VertexPair>> vertexEdgePairs(const RIR::MESH::editMesh& m)
{
    std::vector<std::set<VertexPair>> out(m.vn());
    for (unsigned v = 0; v < m.vn(); ++v)
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
        {
            const unsigned e = m.V2E(v, k);
            out[v].insert(pairOf(m.E2V(e, 0), m.E2V(e, 1)));
        }
    return out;
}

// The edges and edge-face records equal those of a full rebuild (up to edge numbering), and so
// do the vertex-edge lists unless they are marked stale.
inline void expectSameAsRebuild(const RIR::MESH::editMesh& m)
{
    EXPECT_FALSE(m.getNeedUpdateEVEF());
    RIR::MESH::editMesh rebuilt(m);
    rebuilt.computeEVEF();
    rebuilt.computeVE(true);
    EXPECT_EQ(edgeRecords(m), edgeRecords(rebuilt));
    if (!m.getNeedUpdateVE())
    {
        EXPECT_EQ(vertexEdgePairs(m), vertexEdgePairs(rebuilt));
    }
}

// Every vertex pair that two live faces share is used once in each direction, and no pair by
// more than two faces.
inline void expectConsistentOrientation(const RIR::MESH::editMesh& m)
{
    std::map<VertexPair, std::pair<unsigned, unsigned>> uses; // forward (lo -> hi), backward
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned c = m.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned a = m.F2V(f, k), b = m.F2V(f, (k + 1) % c);
            auto& count = uses[pairOf(a, b)];
            (a < b ? count.first : count.second) += 1;
        }
    }
    for (const auto& [pair, count] : uses)
    {
        EXPECT_LE(count.first + count.second, 2u) << pair.first << "-" << pair.second;
        if (count.first + count.second == 2)
        {
            EXPECT_TRUE(count.first == 1 && count.second == 1) << pair.first << "-" << pair.second;
        }
    }
}

// Edges with exactly one face after a rebuild.
inline unsigned borderEdgeCount(const RIR::MESH::editMesh& m)
{
    RIR::MESH::editMesh rebuilt(m);
    rebuilt.computeEVEF();
    unsigned n = 0;
    for (unsigned e = 0; e < rebuilt.en(); ++e)
        n += rebuilt.E2FNUM(e) == 1 ? 1 : 0;
    return n;
}

// A (w+1) x (h+1) grid of unit cells in the xy plane, row by row, faces facing +z.
inline void buildFlatGrid(RIR::MESH::editMesh& m, unsigned w, unsigned h)
{
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(float(x), float(y), 0.0f);
    for (const std::vector<unsigned>& f : grid(w, h))
        m.addPolyFace(f, true);
}

} // namespace roveze_test
