#include "engine/renderer/vertexDeclaration.h"
#include "engine/renderer/vertexBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using RIR::RENDERING::indexBuffer;
using RIR::RENDERING::vertexBuffer;
using RIR::RENDERING::vertexDeclaration;
using VC = vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

// Opens the index conversions to the tests.
struct openDeclaration : vertexDeclaration
{
    using vertexDeclaration::toComp;
    using vertexDeclaration::toInt;
};

struct componentRow
{
    VC component;
    std::uint32_t bit;
    int index;
    unsigned int count;
    unsigned int bytes;
};

const componentRow components[] = {
    {vertexDeclaration::VC_POS2F, 0x400, 0, 2, 8},
    {vertexDeclaration::VC_POS3F, 0x800, 1, 3, 12},
    {vertexDeclaration::VC_POS4F, 0x1000, 2, 4, 16},
    {vertexDeclaration::VC_NOR3F, 0x2000, 3, 3, 12},
    {vertexDeclaration::VC_TAN3F, 0x4000, 4, 3, 12},
    {vertexDeclaration::VC_BIN3F, 0x8000, 5, 3, 12},
    {vertexDeclaration::VC_COL4B, 0x10000, 6, 4, 4},
    {vertexDeclaration::VC_TC02F, 0x20000, 7, 2, 8},
    {vertexDeclaration::VC_TC12F, 0x40000, 8, 2, 8},
    {vertexDeclaration::VC_TC22F, 0x80000, 9, 2, 8},
    {vertexDeclaration::VC_TC32F, 0x100000, 10, 2, 8},
    {vertexDeclaration::VC_TC42F, 0x200000, 11, 2, 8},
    {vertexDeclaration::VC_TC03F, 0x400000, 12, 3, 12},
    {vertexDeclaration::VC_TC13F, 0x800000, 13, 3, 12},
    {vertexDeclaration::VC_TC23F, 0x1000000, 14, 3, 12},
    {vertexDeclaration::VC_TC33F, 0x2000000, 15, 3, 12},
    {vertexDeclaration::VC_TC43F, 0x4000000, 16, 3, 12},
    {vertexDeclaration::VC_TC04F, 0x8000000, 17, 4, 16},
    {vertexDeclaration::VC_TC14F, 0x10000000, 18, 4, 16},
    {vertexDeclaration::VC_TC24F, 0x20000000, 19, 4, 16},
    {vertexDeclaration::VC_TC34F, 0x40000000, 20, 4, 16},
    {vertexDeclaration::VC_TC44F, 0x80000000u, 21, 4, 16},
};

VC comp(std::uint32_t bits)
{
    return static_cast<VC>(bits);
}

int maskOf(std::uint32_t bits)
{
    return static_cast<int>(bits);
}

// The components of a declaration in list order.
std::vector<std::uint32_t> order(const vertexDeclaration& d)
{
    std::vector<std::uint32_t> out;
    for (unsigned int p = 0; p < d.size(); ++p)
        out.push_back(d.getVertexComponent(p));
    return out;
}

} // namespace

TEST(vertexDeclaration, componentBitsIndicesAndSizes)
{
    EXPECT_EQ(std::uint32_t(vertexDeclaration::VC_NONE), 0x200u);
    for (const componentRow& row : components)
    {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(std::uint32_t(row.component), row.bit);
        EXPECT_EQ(row.bit, 0x400u << row.index);
        EXPECT_EQ(openDeclaration::toInt(row.component), row.index);
        EXPECT_EQ(openDeclaration::toComp(row.index), row.component);
        unsigned int count = 99, bytes = 99;
        vertexDeclaration::getComponentSize(row.component, count, bytes);
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(bytes, row.bytes);
    }
}

TEST(vertexDeclaration, valuesThatAreNoSingleComponent)
{
    for (std::uint32_t bits : {0x0u, 0x1u, 0x200u, 0x600u, 0x1c00u, 0x20400u, 0xffffffffu})
    {
        SCOPED_TRACE(bits);
        EXPECT_EQ(openDeclaration::toInt(comp(bits)), -1);
        unsigned int count = 99, bytes = 99;
        vertexDeclaration::getComponentSize(comp(bits), count, bytes);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(bytes, 0u);
    }
    for (int index : {-1, 22, 32, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(openDeclaration::toComp(index), vertexDeclaration::VC_NONE) << index;
}

TEST(vertexDeclaration, listOrderIsColourNormalVectorsTextureUnitsThenPosition)
{
    struct
    {
        std::uint32_t mask;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {0x32800, {0x10000, 0x2000, 0x20000, 0x800}},
        {0x10400, {0x10000, 0x400}},
        {0x2800, {0x2000, 0x800}},
        // Every kind once, texture units of mixed sizes: units in unit order whatever their size.
        {0x1000 | 0x8000 | 0x4000 | 0x2000 | 0x10000 | 0x80000000u | 0x800000 | 0x20000 | 0x100000,
         {0x10000, 0x2000, 0x4000, 0x8000, 0x20000, 0x800000, 0x100000, 0x80000000u, 0x1000}},
        // No position is accepted; lower bits are kept in the mask without a position.
        {0x2000 | 0x1ff, {0x2000}},
        {0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        vertexDeclaration d;
        EXPECT_TRUE(d.setMaskComponent(maskOf(c.mask)));
        EXPECT_EQ(order(d), c.order);
        EXPECT_EQ(d.getMaskComponent(), maskOf(c.mask));
        EXPECT_EQ(d.size(), c.order.size());
        EXPECT_EQ(d.isNull(), c.order.empty());
        for (unsigned int p = 0; p < c.order.size(); ++p)
            EXPECT_EQ(d.getVertexComponentPosition(comp(c.order[p])), int(p));
        EXPECT_EQ(d.getVertexComponent(d.size()), vertexDeclaration::VC_NONE);
    }
}

TEST(vertexDeclaration, twoVariantsOfOneGroupAreRefused)
{
    for (std::uint32_t mask :
         {0x400u | 0x800u, 0x800u | 0x1000u, 0x20000u | 0x400000u, 0x40000u | 0x10000000u,
          0x200000u | 0x4000000u | 0x80000000u, 0x2800u | 0x100000u | 0x40000000u})
    {
        SCOPED_TRACE(mask);
        vertexDeclaration d(0x10000 | 0x800);
        EXPECT_FALSE(d.setMaskComponent(maskOf(mask)));
        EXPECT_EQ(d.getMaskComponent(), 0);
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(d.getVertexComponentPosition(vertexDeclaration::VC_COL4B), -1);
        EXPECT_EQ(vertexDeclaration(maskOf(mask)).getMaskComponent(), 0);
    }
    // Different units of different sizes are no conflict.
    EXPECT_TRUE(vertexDeclaration().setMaskComponent(0x20000 | 0x800000));
}

TEST(vertexDeclaration, queriesOnTheMask)
{
    const vertexDeclaration d(0x800 | 0x2000 | 0x20000);
    EXPECT_TRUE(d.isValid());
    EXPECT_EQ(d.whichVertexComponentPOS(), vertexDeclaration::VC_POS3F);
    EXPECT_EQ(d.whichVertexComponentTC0(), vertexDeclaration::VC_TC02F);
    EXPECT_EQ(d.whichVertexComponentTC1(), vertexDeclaration::VC_NONE);
    EXPECT_TRUE(d.isVertexComponent(vertexDeclaration::VC_NOR3F));
    EXPECT_FALSE(d.isVertexComponent(vertexDeclaration::VC_COL4B));
    EXPECT_FALSE(d.isVertexComponent(vertexDeclaration::VC_NONE));
    EXPECT_FALSE(vertexDeclaration().isVertexComponent(vertexDeclaration::VC_NONE));
    EXPECT_FALSE(vertexDeclaration(0x2000).isValid());

    struct
    {
        std::uint32_t mask;
        VC tc[5];
    } units[] = {
        {0x40000 | 0x1000000 | 0x40000000 | 0x400,
         {vertexDeclaration::VC_NONE, vertexDeclaration::VC_TC12F, vertexDeclaration::VC_TC23F,
          vertexDeclaration::VC_TC34F, vertexDeclaration::VC_NONE}},
        {0x8000000 | 0x200000 | 0x1000,
         {vertexDeclaration::VC_TC04F, vertexDeclaration::VC_NONE, vertexDeclaration::VC_NONE,
          vertexDeclaration::VC_NONE, vertexDeclaration::VC_TC42F}},
    };
    for (const auto& u : units)
    {
        const vertexDeclaration v(maskOf(u.mask));
        EXPECT_EQ(v.whichVertexComponentTC0(), u.tc[0]);
        EXPECT_EQ(v.whichVertexComponentTC1(), u.tc[1]);
        EXPECT_EQ(v.whichVertexComponentTC2(), u.tc[2]);
        EXPECT_EQ(v.whichVertexComponentTC3(), u.tc[3]);
        EXPECT_EQ(v.whichVertexComponentTC4(), u.tc[4]);
    }
    EXPECT_EQ(vertexDeclaration(0x400).whichVertexComponentPOS(), vertexDeclaration::VC_POS2F);
    EXPECT_EQ(vertexDeclaration(0x1000).whichVertexComponentPOS(), vertexDeclaration::VC_POS4F);
    EXPECT_EQ(vertexDeclaration(0x2000).whichVertexComponentPOS(), vertexDeclaration::VC_NONE);
}

TEST(vertexDeclaration, clearAndCopies)
{
    vertexDeclaration d(0x32800);
    const vertexDeclaration copy(d);
    d.clear();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getMaskComponent(), 0);
    EXPECT_EQ(order(copy), (std::vector<std::uint32_t>{0x10000, 0x2000, 0x20000, 0x800}));
}

TEST(vertexBuffer, maskGivesOneEntryPerComponent)
{
    vertexBuffer b(0x32800);
    ASSERT_EQ(b.bufferNames.size(), 4u);
    ASSERT_EQ(b.clientData.size(), 4u);
    ASSERT_EQ(b.elementCounts.size(), 4u);
    EXPECT_EQ(b.getMaskComponent(), 0x32800);
    EXPECT_EQ(b.getNum(vertexDeclaration::VC_POS3F), 0u);
    EXPECT_EQ(b.getNum(vertexDeclaration::VC_TC12F), std::numeric_limits<unsigned int>::max());

    b.bufferNames[3] = 17;
    b.elementCounts[3] = 100;
    EXPECT_EQ(b.getNum(vertexDeclaration::VC_POS3F), 100u);
    // A new mask forgets the GPU names without releasing anything.
    EXPECT_TRUE(b.setMaskComponent(0x10400));
    EXPECT_EQ(b.bufferNames, (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(b.getNum(vertexDeclaration::VC_POS3F), std::numeric_limits<unsigned int>::max());

    for (std::uint32_t refused : {0x0u, 0x1ffu, 0x400u | 0x800u})
    {
        EXPECT_FALSE(b.setMaskComponent(maskOf(refused))) << refused;
        EXPECT_TRUE(b.bufferNames.empty());
        EXPECT_TRUE(b.clientData.empty());
        EXPECT_TRUE(b.elementCounts.empty());
    }
}

TEST(vertexBuffer, clientDataIsACopyPerPosition)
{
    vertexBuffer b(0x10400);
    const float positions[4] = {1, 2, 3, 4};
    EXPECT_TRUE(b.setData(1, sizeof(positions), positions));
    ASSERT_EQ(b.clientData[1].size(), sizeof(positions));
    EXPECT_EQ(reinterpret_cast<const float*>(b.clientData[1].data())[3], 4.0f);
    EXPECT_TRUE(b.clientData[0].empty());

    // Positions that are not declared and missing data change nothing.
    EXPECT_FALSE(b.setData(2, sizeof(positions), positions));
    EXPECT_FALSE(b.setData(0, 4, nullptr));
    EXPECT_FALSE(b.clearData(2));
    EXPECT_EQ(b.clientData.size(), 2u);
    EXPECT_TRUE(b.setData(0, 0, nullptr));

    EXPECT_TRUE(b.clearData(1));
    EXPECT_TRUE(b.clientData[1].empty());
}

TEST(indexBuffer, freshBufferAndClientData)
{
    indexBuffer ib;
    EXPECT_EQ(ib.getType(), indexBuffer::IB_32BIT);
    EXPECT_EQ(std::uint32_t(indexBuffer::IB_16BIT), 0u);
    EXPECT_EQ(std::uint32_t(indexBuffer::IB_32BIT), 1u);
    EXPECT_EQ(ib.getIndexNumber(), 0u);
    EXPECT_EQ(ib.bufferName, 0u);

    ib.indexCount = 6;
    ib.type = indexBuffer::IB_16BIT;
    EXPECT_EQ(ib.getIndexNumber(), 6u);
    EXPECT_EQ(ib.getType(), indexBuffer::IB_16BIT);

    const std::uint16_t indices[3] = {0, 1, 2};
    EXPECT_TRUE(ib.setData(sizeof(indices), indices));
    EXPECT_EQ(ib.clientData.size(), sizeof(indices));
    EXPECT_FALSE(ib.setData(2, nullptr));
    EXPECT_EQ(ib.clientData.size(), sizeof(indices));
    ib.clearData();
    EXPECT_TRUE(ib.clientData.empty());
}
