#include "engine/meshnode/editMeshNode.h"

#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::EDITING::editMeshNode;

namespace
{
// Pieces of those face counts (triangle fans, each on its own vertices), in that order.
void pieces(editMeshNode& node, const std::vector<unsigned>& sizes)
{
    roveze_test::Faces faces;
    unsigned next = 0;
    for (unsigned size : sizes)
    {
        const unsigned hub = next;
        for (unsigned k = 0; k < size; ++k)
            faces.push_back({hub, hub + 1 + k, hub + 2 + k});
        next += size + 2;
    }
    roveze_test::build(node.getEditMesh(), next, faces);
}

unsigned liveFaces(const editMeshNode& node)
{
    unsigned n = 0;
    for (unsigned f = 0; f < node.fn(); ++f)
        n += !node.isFaceDeleted(f);
    return n;
}
} // namespace

TEST(editMeshNodeKeepLargest, onlyOneLargestPieceStays)
{
    struct row
    {
        std::vector<unsigned> sizes;
        unsigned removed, kept;
        unsigned firstCorner;
    };
    // firstCorner: the first corner of the first live face, naming the piece that stayed.
    const row rows[] = {
        {{}, 0, 0, 0},
        {{4}, 0, 4, 0},
        {{2, 5, 3}, 2, 5, 4},
        {{3, 3}, 1, 3, 0},
        {{1, 4, 4}, 2, 4, 3},
    };
    for (const row& r : rows)
    {
        editMeshNode node;
        pieces(node, r.sizes);
        EXPECT_EQ(node.keepLargestPiece(), r.removed) << r.sizes.size();
        EXPECT_EQ(liveFaces(node), r.kept) << r.sizes.size();
        std::vector<unsigned> left;
        EXPECT_EQ(node.countIsolatePieces(left), r.kept ? 1u : 0u);
        for (unsigned f = 0; f < node.fn() && r.kept; ++f)
            if (!node.isFaceDeleted(f))
            {
                EXPECT_EQ(node.fV(f, 0), r.firstCorner) << r.sizes.size();
                break;
            }
    }
}
