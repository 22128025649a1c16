#include "app/setup/virtualSetupModifier.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/app/setup/stagingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace staging_test;

const toothStep::KIND TURN = toothStep::TURN, MOVE = toothStep::MOVE;

struct stagedPair
{
    const char* name;
    // Layer 1 is the first steps; with from 1, layer 2 is layer 1 followed by the second steps.
    std::uint64_t from;
    std::vector<toothStep> first, second;
    std::uint64_t stages;
};

const std::vector<stagedPair>& stagedPairs()
{
    static const std::vector<stagedPair> pairs = {
        {"base to +1 x", 0, {{MOVE, 0, 1.0f}}, {}, 4},
        {"base to +2 x", 0, {{MOVE, 0, 2.0f}}, {}, 7},
        {"base to 12 z", 0, {{TURN, 2, 12.0f}}, {}, 3},
        {"base to +0.3 x", 0, {{MOVE, 0, 0.3f}}, {}, 1},
        {"base to +0.3001 x", 0, {{MOVE, 0, 0.3001f}}, {}, 2},
        {"+2 x then 12 z", 1, {{MOVE, 0, 2.0f}}, {{TURN, 2, 12.0f}}, 3},
        {"+3 y then 8 x", 1, {{MOVE, 1, 3.0f}}, {{TURN, 0, 8.0f}}, 2},
        {"20 x then 20 z", 1, {{TURN, 0, 20.0f}}, {{TURN, 2, 20.0f}}, 4},
        {"15 x then 10 z", 1, {{TURN, 0, 15.0f}}, {{TURN, 2, 10.0f}}, 2},
        {"+2 x to +3 x", 1, {{MOVE, 0, 2.0f}}, {{MOVE, 0, 1.0f}}, 4},
        {"10 z to 20 z", 1, {{TURN, 2, 10.0f}}, {{TURN, 2, 10.0f}}, 2},
        {"equal layers", 1, {{MOVE, 0, 2.0f}, {TURN, 2, 12.0f}}, {}, 1},
    };
    return pairs;
}

// The pair's layers on tooth position 0 of arch, the governing layer limited to 5 degrees and 0.3.
void stage(boxArch& arch, const stagedPair& pair)
{
    std::vector<toothStep> target = pair.first;
    target.insert(target.end(), pair.second.begin(), pair.second.end());
    arch.setLayer(1, 0, pair.first);
    arch.setLayer(2, 0, target);
    arch.setLimits(pair.from + 1, 5.0f, 0.3f);
}

// A tooth whose local origin is its box centre with axes along x, y, z, and one turned 25 degrees
// about world z whose box centre lies 1.3 off its local origin, near the arch's middle and out where
// a molar sits: the limits hold along each tooth's own axes, so all need the same stages.
TEST(virtualSetupModifierStaging, theSearchFindsTheFewestStagesThatKeepEveryToothWithinTheTargetLayersLimits)
{
    struct toothFrame
    {
        float cx;
        float turn;
        point3 originOffset;
    };
    const toothFrame frames[] = {{6.0f, 0.0f, point3(0.0f, 0.0f, 0.0f)},
                                 {6.0f, 25.0f, point3(0.0f, -1.3f, 0.0f)},
                                 {30.0f, 25.0f, point3(0.0f, -1.3f, 0.0f)}};
    for (const toothFrame& frame : frames)
        for (const stagedPair& pair : stagedPairs())
        {
            SCOPED_TRACE(testing::Message() << pair.name << ", at " << frame.cx << " turned " << frame.turn);
            boxArch arch(2);
            arch.addTooth(frame.cx, frame.turn, frame.originOffset);
            stage(arch, pair);
            EXPECT_EQ(arch.modifier.findStageCount(pair.from, pair.from + 1, arch.segmentation), pair.stages);
        }
}

// A tooth the two layers place alike stays where it is in every stage, to the bit; one that moves passes
// through its placements between them.
TEST(virtualSetupModifierStaging, aToothBothLayersPlaceAlikeKeepsItsPlacementExactlyInEveryStage)
{
    using matrix4 = RIR::MATH::matrix4<float>;
    const RIR::MATH::point3<float> centre(12.97f, 4.03f, 36.2f);
    for (const matrix4& placed : {matrix4::IDENTITY(), matrix4::getRandomTransform(11u)})
        for (float u : {0.1f, 1.0f / 3.0f, 0.5f, 0.9f})
        {
            const matrix4 m = virtualSetupModifier::interpolatePlacement(centre, placed, placed, u);
            EXPECT_TRUE(m == placed) << u;
        }
    matrix4 moved = matrix4::IDENTITY();
    moved.setTranslate(1.0f, 0.0f, 0.0f);
    const RIR::MATH::point3<float> half = centre * virtualSetupModifier::interpolatePlacement(centre, matrix4::IDENTITY(), moved, 0.5f);
    EXPECT_NEAR(half.x, centre.x + 0.5f, 1e-4f);
    EXPECT_NEAR(half.y, centre.y, 1e-4f);
}

TEST(virtualSetupModifierStaging, theMeasureIsRoundedUpToThousandthsAndAValueOverItsLimitFails)
{
    boxArch arch(1);
    arch.addTooth(6.0f);
    arch.setLayer(1, 0, {{MOVE, 0, 0.3001f}});
    point3 rotation, translation;
    float movement = 0.0f;
    arch.modifier.computeLayerTransition(0, 1, 1, arch.segmentation, rotation, translation, movement);
    EXPECT_EQ(translation.x, 0.301f);
    EXPECT_EQ(translation.y, 0.0f);
    EXPECT_EQ(rotation.z, 0.0f);
    EXPECT_NEAR(movement, 0.3001f, 1e-6f);
    const point3 fiveDegrees(5.0f, 5.0f, 5.0f);
    EXPECT_EQ(arch.modifier.findStageCount(0, 1, fiveDegrees, point3(0.3f, 0.3f, 0.3f), arch.segmentation), 2u);
    EXPECT_EQ(arch.modifier.findStageCount(0, 1, fiveDegrees, point3(0.301f, 0.3f, 0.3f), arch.segmentation), 1u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(arch.modifier.findStageCount(0, 1, fiveDegrees, point3(nan, 0.3f, 0.3f), arch.segmentation),
              virtualSetupModifier::MAX_STAGE_COUNT);
}

// A tooth without faces takes no part: with no tooth at all the pair measures 0 and needs 1 stage.
TEST(virtualSetupModifierStaging, aTravelIsMeasuredOnlyForTeethWithFaces)
{
    boxArch arch(1);
    arch.addTooth(6.0f);
    arch.addTooth(9.0f);
    arch.addTooth(12.0f);
    arch.segmentation.teeth.getModel(2)->clear();
    for (unsigned p = 0; p < 3; ++p)
        arch.setLayer(1, p, {{MOVE, 1, float(p + 1)}});
    std::array<float, vsLayerDescriptor::TOOTH_COUNT> distances;
    float average = -1.0f, maximum = -1.0f;
    arch.modifier.computeLayerMovement(0, 1, arch.segmentation, distances, average, maximum);
    EXPECT_FLOAT_EQ(distances[0], 1.0f);
    EXPECT_FLOAT_EQ(distances[1], 2.0f);
    EXPECT_EQ(distances[2], 0.0f);
    EXPECT_FLOAT_EQ(average, 1.5f);
    EXPECT_FLOAT_EQ(maximum, 2.0f);
    EXPECT_EQ(arch.modifier.findStageCount(0, 1, arch.segmentation), 7u);

    boxArch empty(1);
    empty.addTooth(6.0f);
    empty.setLayer(1, 0, {{MOVE, 0, 5.0f}});
    empty.segmentation.teeth.getModel(0)->clear();
    EXPECT_EQ(empty.modifier.findStageCount(0, 1, empty.segmentation), 1u);
}

TEST(virtualSetupModifierStaging, aStageStepRaisesOnlyTheAxesItExceeds)
{
    boxArch arch(0);
    arch.addTooth(6.0f);
    const globalManipulatorState a = arch.placed(0, {});
    globalManipulatorState b = a;
    b.rotateAboutZLocalAxis(3.0f, true);
    b.translateWrtXLocalAxis(0.2f);
    point3 rotation(1.0f, 0.0f, 7.0f), translation(0.0f, 0.5f, 0.0f);
    virtualSetupModifier::updateMaxToothStep(a, b, rotation, translation);
    EXPECT_EQ(rotation.x, 1.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    EXPECT_EQ(rotation.z, 7.0f);
    EXPECT_NEAR(translation.x, 0.2f, 1e-5f);
    EXPECT_EQ(translation.y, 0.5f);
    EXPECT_EQ(translation.z, 0.0f);
    rotation = translation = point3(0.0f, 0.0f, 0.0f);
    virtualSetupModifier::updateMaxToothStep(b, a, rotation, translation);
    EXPECT_NEAR(rotation.z, 3.0f, 1e-4f);
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
}

} // namespace

namespace
{

// Attachments on tooth position 0 of layers 1 and 2; the base layer carries none.
TEST(virtualSetupModifierStaging, itemsDifferWhenATargetLayersToothThatNeitherLayerExtractsCarriesOthers)
{
    struct itemCase
    {
        const char* name;
        std::uint64_t from;
        bool inFirst, inSecond;
        float secondShift;
        bool extractedInSecond;
        bool differ;
    };
    const itemCase cases[] = {
        {"base to a layer with one", 0, true, false, 0.0f, false, true},
        {"base to a layer without", 0, false, false, 0.0f, false, false},
        {"the same one in both", 1, true, true, 0.0f, false, false},
        {"moved by 0.5", 1, true, true, 0.5f, false, true},
        {"one added", 1, false, true, 0.0f, false, true},
        {"one added on a tooth the target extracts", 1, false, true, 0.0f, true, false},
    };
    for (const itemCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        boxArch arch(2);
        arch.addTooth(6.0f);
        vsLayerDescriptor& first = *arch.modifier.getLayer(1);
        vsLayerDescriptor& second = *arch.modifier.getLayer(2);
        if (c.inFirst)
        {
            first.attachments.emplace_back();
            setup_test::place(first.attachments.back(), "a.am", 0, 0.0f);
        }
        if (c.inSecond)
        {
            second.attachments.emplace_back();
            setup_test::place(second.attachments.back(), "a.am", 0, c.secondShift);
        }
        second.toothExtracted[1] = c.extractedInSecond ? 1 : 0;
        EXPECT_EQ(arch.modifier.layerItemsDiffer(c.from, c.from + 1, arch.segmentation), c.differ);
    }
}

// A base box and one tooth box placed 3 along x: the tooth's faces take the tooth colour.
TEST(virtualSetupModifierStaging, anArchModelIsTheGumInItsColourFollowedByThePlacedTeethInTheirs)
{
    RIR::MESH::EDITING::editMeshNode base, tooth, out;
    roveze_test::box(base, 0.0f);
    roveze_test::box(tooth, 0.0f);
    matrix4 move;
    move.setTranslate(3.0f, 0.0f, 0.0f);
    const RIR::CORE::color gum(202, 144, 144, 255), white(200, 200, 200, 255);
    virtualSetupModifier::buildArchModel(base, {&tooth}, {move}, out, gum, white);
    ASSERT_EQ(out.fn(), 24u);
    ASSERT_EQ(out.vn(), 16u);
    for (unsigned v = 0; v < out.vn(); ++v)
    {
        float x = 0, y = 0, z = 0;
        out.getvPos(v, x, y, z);
        EXPECT_TRUE(out.vCol(v) == (v < 8 ? gum : white)) << v;
        EXPECT_FLOAT_EQ(std::fabs(x - (v < 8 ? 0.0f : 3.0f)), 1.0f) << v;
    }
    virtualSetupModifier::buildArchModel(base, {}, {}, out, gum, white);
    EXPECT_EQ(out.fn(), 12u);
    for (unsigned v = 0; v < out.vn(); ++v)
        EXPECT_TRUE(out.vCol(v) == gum) << v;
}

} // namespace
