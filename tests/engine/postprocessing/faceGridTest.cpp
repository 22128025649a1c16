#include "engine/mesh/faceKeyOrder.h"
#include "engine/postprocessing/faceGrid.h"
#include "engine/postprocessing/mergeRecords.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/triMeshFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct element
{
    std::uint32_t face;
    float payload;
};

class fakeReconstruction : public reconstructionResult
{
public:
    std::vector<P3> inCore{P3(0, 0, 0), P3(1, 0, 0)};
    std::vector<P3> further{P3(0, 1, 0), P3(0, 0, 1)};
    std::vector<std::array<unsigned, 4>> triangles{{0, 1, 0, 0b011}, {0, 1, 1, 0b000}};
    std::size_t nextPoint = 5, nextFace = 5;
    const std::vector<P3>& inCorePoints() const override { return inCore; }
    unsigned furtherPointCount() const override { return unsigned(further.size()); }
    bool nextFurtherPoint(P3& p) override
    {
        if (nextPoint >= further.size())
            return false;
        p = further[nextPoint++];
        return true;
    }
    unsigned triangleCount() const override { return unsigned(triangles.size()); }
    bool nextTriangle(unsigned idx[3], unsigned& flags) override
    {
        if (nextFace >= triangles.size())
            return false;
        const auto& t = triangles[nextFace++];
        idx[0] = t[0], idx[1] = t[1], idx[2] = t[2], flags = t[3];
        return true;
    }
    void resetReaders() override { nextPoint = nextFace = 0; }
};

} // namespace

TEST(FaceGrid, SetUpCountsEveryElementAndLinksOnlyThoseInside)
{
    triMesh a = roveze_test::flatGrid(4); // 32 faces over [0, 4] x [0, 4]
    const std::vector<element> elements = [&] {
        std::vector<element> list;
        for (std::uint32_t f = 0; f < a.fn(); ++f)
            list.push_back({f, 0.0f});
        return list;
    }();
    const std::vector<const std::uint32_t*> faces = gridElementFaces(elements.data(), elements.data() + elements.size());
    staticFaceGrid grid;
    addGridElements(grid, faces.data(), faces.data() + faces.size(), a);
    finishGridSize(grid);
    EXPECT_EQ(grid.elementCount, 32u);
    EXPECT_EQ(grid.counts[2], 1);
    EXPECT_EQ(grid.cells.size(), std::size_t(grid.counts[0] * grid.counts[1]) + 1);
    EXPECT_LT(grid.box.min.x, 0.0f);
    linkGridElements(grid, faces.data(), faces.data() + faces.size(), a);
    EXPECT_GE(grid.links.size(), 32u);
    for (const auto& l : grid.links)
    {
        EXPECT_GE(l.cell, 0);
        EXPECT_LT(std::size_t(l.cell), grid.cells.size() - 1);
    }
    // A face of a mesh lying outside the box is counted and gets no link.
    triMesh far = roveze_test::soup({P3(50, 50, 0), P3(51, 50, 0), P3(50, 51, 0)}, {{0, 1, 2}});
    const element outside{0, 0.0f};
    const std::uint32_t* one = &outside.face;
    const std::size_t before = grid.links.size();
    linkGridElements(grid, &one, &one + 1, far);
    EXPECT_EQ(grid.links.size(), before);
    EXPECT_EQ(grid.linkedCount, 33u);
}

TEST(FaceGrid, FaceKeyOrder)
{
    struct
    {
        std::vector<unsigned> x, y;
        bool less;
    } cases[] = {{{1, 2, 3}, {0, 3, 3}, true},  {{0, 2, 3}, {1, 2, 3}, true}, {{1, 2, 3}, {1, 2, 3}, false},
                 {{9, 9, 9}, {0, 0, 0, 0}, true}, {{0, 3, 3}, {1, 2, 3}, false}, {{1, 2, 3}, {0, 2, 3}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(faceKeyLess(c.x, c.y), c.less);
}

TEST(FaceGrid, ReconstructionCopyAndMergeRecords)
{
    fakeReconstruction result;
    triMesh out = roveze_test::tetrahedron();
    EXPECT_TRUE(copyReconstructionToTriMesh(result, P3(10, 0, 0), 2.0f, out));
    ASSERT_EQ(out.vn(), 4u);
    EXPECT_EQ(out.vPos(1), P3(12, 0, 0));
    EXPECT_EQ(out.vPos(3), P3(10, 0, 2));
    ASSERT_EQ(out.fn(), 2u);
    EXPECT_EQ(out.fV(0, 0), 0u);
    EXPECT_EQ(out.fV(0, 2), 2u); // flag bit 2 clear: offset by the two in-core points
    EXPECT_EQ(out.fV(1, 0), 2u);
    EXPECT_EQ(out.fV(1, 2), 3u);

    const mergeParam p;
    EXPECT_EQ(p.maxDepth, 7);
    EXPECT_EQ(p.kernelDepth, 5);
    EXPECT_EQ(p.outOfCoreMemory, 8388608);
    EXPECT_EQ(p.outOfCore, 0);
    EXPECT_TRUE(p.releaseInputs);
    EXPECT_FLOAT_EQ(mlsProjection().eighth, 800.0f);
}

TEST(FaceGrid, GivenCellSizeAndCellTable)
{
    // A flat box: ceil(extent / size) cells, at least one along the flat axis.
    RIR::MATH::axisAlignedBox3<float> box(P3(0, 0, 0), P3(4, 2.5f, 0));
    staticFaceGrid grid;
    ASSERT_TRUE(sizeGridByCell(grid, box, 1.0f));
    EXPECT_EQ(grid.counts[0], 4);
    EXPECT_EQ(grid.counts[1], 3);
    EXPECT_EQ(grid.counts[2], 1);
    EXPECT_FLOAT_EQ(grid.box.min.x, -box.diag() / 100.0f);
    EXPECT_FLOAT_EQ(grid.cellSize[0], (4.0f + 2.0f * box.diag() / 100.0f) / 4.0f);
    // Cell sizes that are not positive and finite, or would need too many cells, change nothing.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f})
        EXPECT_FALSE(sizeGridByCell(grid, box, bad)) << bad;
    EXPECT_EQ(grid.counts[0], 4);

    // Links of cells 5, 1, 5, 0 (in that order): each cell's range, empty ones empty, the last entry at
    // the sentinel, links of one cell in their first order.
    std::uint32_t faces[4] = {10, 11, 12, 13};
    for (int i = 0; i < 4; ++i)
        grid.links.push_back({&faces[i], std::int32_t(i == 1 ? 1 : i == 3 ? 0 : 5)});
    finishCellTable(grid);
    ASSERT_EQ(grid.cells.size(), 13u);
    ASSERT_EQ(grid.links.size(), 5u);
    EXPECT_EQ(grid.cells[0], 0u);
    EXPECT_EQ(grid.cells[1], 1u);
    EXPECT_EQ(grid.cells[2], 2u);
    EXPECT_EQ(grid.cells[5], 2u);
    EXPECT_EQ(grid.cells[6], 4u);
    EXPECT_EQ(grid.cells[12], 4u);
    EXPECT_EQ(*grid.links[2].element, 10u);
    EXPECT_EQ(*grid.links[3].element, 12u);
    EXPECT_EQ(grid.links[4].element, nullptr);
    EXPECT_EQ(grid.links[4].cell, 12);
}
