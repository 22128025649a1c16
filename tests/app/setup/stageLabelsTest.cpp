// The set-up's labels made again on a stage's teeth and gum by the label editor, numbered by the stage.
#include "app/setup/stageLabels.h"

#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/timeLineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/app/setup/teethPositionCase.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

using point3 = MATH::point3<float>;

TEST(stageLabels, eachLabelIsMadeOnItsToothOrTheGumWithTheStageNumberAndTheInputIsKept)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    h.kase.storeLayers(0, 1);
    h.show();
    virtualSetupModifier& modifier = *h.c->archModifiers[0];
    toothSegmentationDescriptor& segmentation = h.kase.segmentation(0);
    ASSERT_GT(modifier.workMesh.fn(), 0u) << "the gum work mesh";
    ASSERT_FALSE(h.c->labelEditor.library.empty()) << "the glyphs beside the program";
    std::list<label3dDescriptor> labels;
    appendLabelAt(labels, label3dDescriptor::MAIN_MODEL, 1, topOf(*segmentation.teeth.getModel(1)));
    appendLabelAt(labels, label3dDescriptor::AUXILIARY_MODEL, 0, topOf(modifier.workMesh));
    appendLabelAt(labels, label3dDescriptor::MAIN_MODEL, 99, point3(0, 0, 0)); // no such tooth
    const virtualSetupModifier::stageLabelMaker make =
        makeStageLabelMaker(h.c->labelEditor, modifier, h.c->workingSetups[0], segmentation, false);

    timeLineStage prefixed, plain;
    prefixed.layer = plain.layer = 1;
    make(prefixed, labels, 5, true);
    make(plain, labels, 5, false);
    ASSERT_EQ(prefixed.labelNodes.size(), 2u) << "the label without a tooth is left out";
    ASSERT_EQ(plain.labelNodes.size(), 2u);
    EXPECT_EQ(prefixed.labelNodes[0]->toothPosition, 1u);
    EXPECT_EQ(prefixed.labelNodes[1]->toothPosition, stageItemNode::NO_TOOTH) << "on the gum";
    for (std::size_t k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_GT(plain.labelNodes[k]->mesh.fn(), 0u);
        // "LT-5" carries two glyphs more than "L5".
        EXPECT_GT(prefixed.labelNodes[k]->mesh.fn(), plain.labelNodes[k]->mesh.fn());
    }
    for (const label3dDescriptor& label : labels)
    {
        EXPECT_TRUE(label.numberText.empty()) << "the labels handed in stay as they were";
        EXPECT_EQ(label.mesh, nullptr);
    }
}
