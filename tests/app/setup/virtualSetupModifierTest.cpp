#include "app/setup/virtualSetupModifier.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// An application whose open case is an ortho case.
class caseApplication : public case_test::testApplication
{
public:
    workSheet* getWorkSheet() override { return &sheet; }
    orthoWorkSheet sheet;
};

// The lower arch's modifier on a working set-up of layers moving tooth 0 by 1, 2, ...; the case's lower
// arch segmented when asked.
struct lowerArch
{
    caseApplication app;
    virtualSetupDescriptor working;
    virtualSetupModifier modifier{1};

    lowerArch(bool segmented, unsigned layers, bool withDescriptor = true)
    {
        if (segmented)
            documents_test::segment(app.sheet.getOrthoModelSet(0)->setups[1].segmentation, 2, 2, 2, 0.0f);
        for (unsigned k = 1; k <= layers; ++k)
        {
            working.layers.emplace_back();
            working.layers.back().toothManipulatorState[0] = moved(float(k));
        }
        modifier.application = &app;
        modifier.descriptor = withDescriptor ? &working : nullptr;
    }
};

TEST(virtualSetupModifier, theLayerCountIsOneUntilTheArchIsSegmentedThenTheLayersAndTheBaseLayer)
{
    struct counting
    {
        bool segmented;
        unsigned layers;
        bool withDescriptor;
        std::uint64_t count;
    };
    const counting cases[] = {
        {false, 2, true, 1}, {true, 0, true, 1}, {true, 2, true, 3}, {true, 2, false, 1},
    };
    for (const counting& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.segmented << " " << c.layers << " " << c.withDescriptor);
        lowerArch arch(c.segmented, c.layers, c.withDescriptor);
        EXPECT_EQ(arch.modifier.getLayerCount(), c.count);
        EXPECT_EQ(arch.modifier.getLayer(0), &arch.modifier.baseLayer);
        EXPECT_EQ(arch.modifier.getLayer(c.layers), c.layers && c.withDescriptor ? &arch.working.layers.back()
                                                    : c.layers                  ? nullptr
                                                                                : &arch.modifier.baseLayer);
        EXPECT_EQ(arch.modifier.getLayer(c.layers + 1), nullptr);
    }
    virtualSetupModifier alone(0);
    EXPECT_EQ(alone.getLayerCount(), 1u);
}

TEST(virtualSetupModifier, showingALayerHandsItsToothMatricesToTheGumWhichCarriesItsBoundVertices)
{
    for (const bool segmented : {true, false})
    {
        SCOPED_TRACE(segmented);
        lowerArch arch(segmented, 2);
        gIle& gum = arch.modifier.gingivaEditor;
        roveze_test::box(arch.modifier.workMesh, 0.0f);
        gum.gingivaMesh = &arch.modifier.workMesh;
        gum.bindings[0].push_back({0, RIR::MATH::point3<float>(1.0f, 2.0f, 3.0f)});
        arch.modifier.setCurrentLayer(2);
        EXPECT_EQ(arch.modifier.currentLayer, 2u);
        EXPECT_EQ(gum.isDirty(), segmented);
        EXPECT_EQ(gum.toothMatrices[0], segmented ? moved(2.0f).getCurrentMatrix() : RIR::MATH::matrix4<float>());
        float x = 0, y = 0, z = 0;
        arch.modifier.workMesh.getvPos(0, x, y, z);
        EXPECT_FLOAT_EQ(x, segmented ? 3.0f : -1.0f);
        arch.modifier.setCurrentLayer(0);
        arch.modifier.workMesh.getvPos(0, x, y, z);
        EXPECT_FLOAT_EQ(x, segmented ? 1.0f : -1.0f);
        gum.reset();
        EXPECT_FALSE(gum.isDirty());
        EXPECT_EQ(gum.gingivaMesh, nullptr);
        EXPECT_TRUE(gum.bindings[0].empty());
    }
}

} // namespace
