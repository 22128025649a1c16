#include "app/setup/iprModifier.h"

#include "app/setup/virtualSetupDescriptor.h"
#include "tests/app/setup/iprFixture.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

using namespace ipr_test;
using RIR::MATH::matrix4;
using RIR::MATH::plane3;

const point3<float> UP(0, 1, 0);

// Box teeth side by side (touching when their centres are 2 apart), the tool bound to an application,
// and one layer to cut in.
struct cutCase
{
    explicit cutCase(const std::vector<float>& centres)
    {
        boxTeeth(segmentation, centres);
        tool.application = &app;
    }
    // The plane between the teeth at positions a and b as the layer places them, with thickness t.
    void planeBetween(unsigned a, unsigned b, float t, const vsLayerDescriptor& placing)
    {
        tool.work.thickness = t;
        tool.work.outlineA = segmentation.cutPolylines[unsigned(segmentation.toothIds[a])];
        tool.work.outlineB = segmentation.cutPolylines[unsigned(segmentation.toothIds[b])];
        tool.work.matrixA = placing.getToothMatrix(a);
        tool.work.matrixB = placing.getToothMatrix(b);
        ASSERT_TRUE(computeToothPairPlane(tool.work));
    }
    bool cut(unsigned a, unsigned b, float t)
    {
        planeBetween(a, b, t, layer);
        return tool.computeIpr(UP, segmentation, layer, setup, 1, slot(a), slot(b), t);
    }
    unsigned slot(unsigned position) const { return unsigned(segmentation.toothIds[position]); }
    const editMesh& reduced(unsigned position) const { return layer.ipr.teeth.getModel(position)->getEditMesh(); }

    case_test::testApplication app;
    toothSegmentationDescriptor segmentation;
    vsLayerDescriptor layer;
    virtualSetupDescriptor setup;
    iprModifier tool;
};

std::vector<iprRecord> recordsOf(const vsLayerDescriptor& layer)
{
    return std::vector<iprRecord>(layer.ipr.records.begin(), layer.ipr.records.end());
}

// Two touching teeth cut with 0.3 end at least 0.29 apart (the engine keeps up to 0.005 beyond each
// cutting plane), measured vertex to triangle; the cuts sit t / 2 either side of the contact.
TEST(iprModifierCut, twoTouchingTeethEndAtLeastTheThicknessApart)
{
    cutCase c({1.0f, -1.0f});
    ASSERT_LT(meshGap(c.segmentation.teeth.getModel(0)->getEditMesh(),
                      c.segmentation.teeth.getModel(1)->getEditMesh()),
              1e-5f);
    ASSERT_TRUE(c.cut(0, 1, 0.3f));
    EXPECT_GE(meshGap(c.reduced(0), c.reduced(1)), 0.29f);
    float low, high;
    xRange(c.reduced(0), low, high);
    EXPECT_NEAR(low, 0.15f, 0.006f);
    EXPECT_NEAR(high, 2.0f, 1e-5f);
    xRange(c.reduced(1), low, high);
    EXPECT_NEAR(high, -0.15f, 0.006f);
    EXPECT_NEAR(low, -2.0f, 1e-5f);
    EXPECT_EQ(recordsOf(c.layer), (std::vector<iprRecord>{{3, 4, 0.3f}}));
    EXPECT_GT(c.layer.ipr.rootedTeeth.getModel(0)->fn(), 0u);
}

// The pair cut again with 0.5 keeps one record of 0.5; a neighbour's later cut starts from the reduced
// crown, so a tooth cut on both sides keeps both cuts.
TEST(iprModifierCut, aReducedCrownIsCutAgainFromItsReducedShape)
{
    cutCase c({1.0f, -1.0f, 3.0f});
    ASSERT_TRUE(c.cut(0, 1, 0.3f));
    ASSERT_TRUE(c.cut(1, 0, 0.5f));
    EXPECT_EQ(recordsOf(c.layer), (std::vector<iprRecord>{{3, 4, 0.5f}}));
    EXPECT_GE(meshGap(c.reduced(0), c.reduced(1)), 0.49f);
    ASSERT_TRUE(c.cut(2, 0, 0.3f));
    EXPECT_EQ(recordsOf(c.layer), (std::vector<iprRecord>{{3, 4, 0.5f}, {5, 3, 0.3f}}));
    float low, high;
    xRange(c.reduced(0), low, high);
    EXPECT_NEAR(low, 0.25f, 0.006f) << "the first cut stays";
    EXPECT_NEAR(high, 1.85f, 0.006f);
}

// A pair the cut cannot reduce answers false and leaves the layer as it was: a plane beside both teeth,
// no plane, a tooth not in the list, no application to store with.
TEST(iprModifierCut, aPairThatCannotBeCutChangesNothing)
{
    struct row
    {
        const char* what;
        plane3<float> plane;
        unsigned toothB;
        bool withApplication;
    } rows[] = {
        {"a plane outside both teeth", plane3<float>(point3<float>(1, 0, 0), 10.0f), 4, true},
        {"no plane", plane3<float>(), 4, true},
        {"a tooth not in the list", plane3<float>(point3<float>(1, 0, 0), 0.0f), 9, true},
        {"no application", plane3<float>(point3<float>(1, 0, 0), 0.0f), 4, false},
    };
    for (const row& r : rows)
    {
        cutCase c({1.0f, -1.0f});
        if (!r.withApplication)
            c.tool.application = nullptr;
        c.layer.ipr.records.push_back({7, 8, 0.1f});
        c.tool.work.plane = r.plane;
        EXPECT_FALSE(c.tool.computeIpr(UP, c.segmentation, c.layer, c.setup, 1, 3, r.toothB, 0.3f)) << r.what;
        EXPECT_EQ(recordsOf(c.layer), (std::vector<iprRecord>{{7, 8, 0.1f}})) << r.what;
        EXPECT_EQ(c.layer.ipr.teeth.getModel(0)->fn(), 0u) << r.what;
        EXPECT_EQ(c.layer.ipr.teeth.getModel(1)->fn(), 0u) << r.what;
    }
}

// A layer's reductions are cut again where the layer before placed the teeth, over that layer's reduced
// crowns; a record naming a tooth outside the list is dropped.
TEST(iprModifierCut, aLayerIsCutAgainWhereThePreviousLayerPlacedTheTeeth)
{
    cutCase c({1.0f, -1.0f, 3.0f});
    vsLayerDescriptor previous;
    matrix4<float> apart;
    apart.setTranslate(0.2f, 0, 0);
    previous.toothManipulatorState[0].transform(apart);
    // Tooth 5 was already reduced in the previous layer: the copy carries it over.
    roveze_test::box(*previous.ipr.teeth.getModel(2), 3.0f);
    c.layer.ipr.records = {{3, 4, 0.3f}, {3, 11, 0.2f}};
    c.tool.reapplyLayerReductions(UP, c.setup, c.segmentation, previous, c.layer, 1);
    EXPECT_EQ(recordsOf(c.layer), (std::vector<iprRecord>{{3, 4, 0.3f}}));
    // The contact lies half-way across the 0.2 gap: tooth 3 keeps x >= 0.25 placed, 0.05 in its own frame.
    float low, high;
    xRange(c.reduced(0), low, high);
    EXPECT_NEAR(low, 0.05f, 0.006f);
    xRange(c.reduced(1), low, high);
    EXPECT_NEAR(high, -0.05f, 0.006f);
    EXPECT_EQ(c.reduced(2).fn(), 12u);
}

// Every layer from the one before it, layer 1 from an empty layer; without a whole segmentation
// nothing is cut.
TEST(iprModifierCut, allLayersAreCutAgainInOrder)
{
    for (bool whole : {true, false})
    {
        cutCase c({1.0f, -1.0f, 3.0f});
        if (whole)
            for (unsigned p = 0; p < 3; ++p)
            {
                roveze_test::box(*c.segmentation.plugs.getModel(p), 0.0f);
                c.segmentation.userPolylines[c.slot(p)] = rim(0.0f);
            }
        if (whole)
            roveze_test::box(*c.segmentation.gingiva.getModel(0), 0.0f);
        ASSERT_EQ(c.segmentation.isComputed(), whole);
        c.setup.layers.emplace_back();
        c.setup.layers.emplace_back();
        c.setup.layers.front().ipr.records = {{3, 4, 0.3f}};
        c.setup.layers.back().ipr.records = {{5, 3, 0.3f}};
        c.tool.reapplyAllLayerReductions(UP, c.setup, c.segmentation);
        const vsLayerDescriptor& first = c.setup.layers.front();
        const vsLayerDescriptor& second = c.setup.layers.back();
        EXPECT_EQ(first.ipr.teeth.getModel(1)->fn() > 0, whole);
        EXPECT_EQ(first.ipr.teeth.getModel(2)->fn(), 0u);
        if (!whole)
        {
            EXPECT_EQ(recordsOf(second), (std::vector<iprRecord>{{5, 3, 0.3f}}));
            continue;
        }
        EXPECT_EQ(recordsOf(second), (std::vector<iprRecord>{{5, 3, 0.3f}}));
        EXPECT_GT(second.ipr.teeth.getModel(1)->fn(), 0u) << "copied from layer 1";
        float low, high;
        xRange(second.ipr.teeth.getModel(0)->getEditMesh(), low, high);
        EXPECT_NEAR(low, 0.15f, 0.006f) << "layer 1's cut carried over";
        EXPECT_NEAR(high, 1.85f, 0.006f);
    }
}

} // namespace
