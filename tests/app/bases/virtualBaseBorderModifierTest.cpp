// The border modifier on a four-wall box (walls 0 to 3 round the y axis, the cap last) with one border
// point per wall at y = 5; the base's side lies above y = 1 for the upper arch's direction (0, -1, 0).
#include "app/bases/virtualBaseBorderModifier.h"

#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

using RIR::ORTHOENGINE::virtualBaseBorderModifier;
using roveze_test::P3;
using roveze_test::rayAt;

namespace
{
const P3 FRONT(0, 0, 1), RIGHT(1, 0, 0);

struct boxBorder
{
    explicit boxBorder(bool interactive = true) : modifier(interactive)
    {
        roveze_test::addFourWallBox(box);
        roveze_test::setOnePointPerWall(border, box, 5);
        modifier.enabled = true;
        modifier.borderDirection = P3(0, -1, 0);
        modifier.set(&border);
    }
    std::vector<P3> points() const { return roveze_test::borderPositions(border); }
    void press(const P3& at, const P3& axis)
    {
        auto ray = rayAt(at, axis);
        modifier.onMouseDragEnter(0, 0, ray);
    }
    void drag(const P3& at, const P3& axis)
    {
        auto ray = rayAt(at, axis);
        modifier.onMouseDrag(0, 0, ray);
    }
    void release()
    {
        RIR::MATH::ray3<float> ray;
        modifier.onMouseDragLeave(0, 0, ray);
    }
    RIR::MESH::EDITING::editMeshNode box;
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor border;
    virtualBaseBorderModifier modifier;
};
} // namespace

TEST(virtualBaseBorderModifier, aPressOnAWallInsertsTheHitBetweenTheRightNeighbours)
{
    const P3 p0(0, 5, 10), p1(10, 5, 0), p2(0, 5, -10), p3(-10, 5, 0);
    const struct
    {
        P3 hit, axis;
        std::vector<P3> expected;
    } cases[] = {
        // Nearer the edge to wall 1 than the wall's own point: after it.
        {P3(5, 6, 10), FRONT, {p0, P3(5, 6, 10), p1, p2, p3}},
        // Farther from that edge: before it, closing the polyline.
        {P3(-5, 6, 10), FRONT, {p0, p1, p2, p3, P3(-5, 6, 10)}},
        {P3(10, 6, 5), RIGHT, {p0, P3(10, 6, 5), p1, p2, p3}},
        {P3(10, 6, -5), RIGHT, {p0, p1, P3(10, 6, -5), p2, p3}},
    };
    for (const auto& c : cases)
    {
        boxBorder s;
        s.press(c.hit, c.axis);
        EXPECT_TRUE(s.modifier.pressOnBaseSide);
        EXPECT_EQ(s.modifier.borderEditState.cV(), 1);
        const std::vector<P3> got = s.points();
        ASSERT_EQ(got.size(), c.expected.size()) << c.hit.x << " " << c.hit.z;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR((got[i] - c.expected[i]).length(), 0.0f, 1e-4f) << c.hit.x << " " << c.hit.z << " #" << i;
    }
}

TEST(virtualBaseBorderModifier, aPressBelowTheBaseSideOrWhileLockedInsertsNothing)
{
    for (const bool interactive : {true, false})
    {
        boxBorder s(interactive);
        s.press(P3(5, interactive ? 0 : 6, 10), FRONT);
        EXPECT_FALSE(s.modifier.pressOnBaseSide);
        EXPECT_EQ(s.border.controlPoints.size(), 4u);
        EXPECT_EQ(s.modifier.locked, !interactive);
    }
}

TEST(virtualBaseBorderModifier, aDragOnTheWallReplacesTheShorterStretch)
{
    boxBorder s;
    s.press(P3(5, 5, 10), FRONT);
    ASSERT_EQ(s.border.controlPoints.size(), 5u);
    // The new point sits beyond wall 1's point: that point lay on the cheaper way round and goes.
    s.drag(P3(10, 5, -5), RIGHT);
    const std::vector<P3> expected = {P3(0, 5, 10), P3(5, 5, 10), P3(10, 5, -5), P3(0, 5, -10), P3(-10, 5, 0)};
    const std::vector<P3> got = s.points();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR((got[i] - expected[i]).length(), 0.0f, 1e-4f) << i;
    EXPECT_EQ(s.border.currentControlPoint.cV(), 2u);
    s.release();
    EXPECT_EQ(s.modifier.borderEditState.cV(), -1);
}

TEST(virtualBaseBorderModifier, aDragHitCloserThanThreeToTheCurrentPointInsertsNothing)
{
    boxBorder s;
    s.press(P3(5, 5, 10), FRONT);
    const std::vector<P3> before = s.points();
    s.drag(P3(7, 6, 10), FRONT);
    EXPECT_EQ(s.points(), before);
    s.drag(P3(8.5f, 5, 10), FRONT);
    EXPECT_EQ(s.points().size(), before.size() + 1) << "3.5 away is far enough";
}

TEST(virtualBaseBorderModifier, aHeightOnlyPointMovesInYOnly)
{
    const struct
    {
        bool heightOnly;
        P3 expected;
    } cases[] = {{true, P3(0, 8, 10)}, {false, P3(4, 8, 10)}};
    for (const auto& c : cases)
    {
        boxBorder s;
        s.modifier.heightOnly.assign(4, RIR::SYSTEM::flags<int>());
        if (c.heightOnly)
            s.modifier.heightOnly[0].setFlag(virtualBaseBorderModifier::HEIGHT_ONLY);
        s.press(P3(0, 5, 10), FRONT);
        ASSERT_GT(s.modifier.dragStepCount.cV(), 0) << "the point was picked";
        s.drag(P3(4, 8, 10), FRONT);
        EXPECT_NEAR((s.border.controlPoints[0].position - c.expected).length(), 0.0f, 1e-4f) << c.heightOnly;
        EXPECT_EQ(s.border.controlPoints.size(), 4u);
    }
}

TEST(virtualBaseBorderModifier, picksRunInTheWallMeshsLocalFrameAndPutItsTransformBack)
{
    boxBorder s;
    const auto moved = RIR::MATH::matrix4<float>().setTranslate(100, 0, 0);
    s.box.setTransformMatrix(moved);
    // The ray is taken as local: the box's transform must not shift the hit.
    s.press(P3(5, 6, 10), FRONT);
    EXPECT_EQ(s.border.controlPoints.size(), 5u);
    EXPECT_EQ(s.box.getTransformMatrix(), moved);
    EXPECT_EQ(s.modifier.savedTransform, moved);
}

TEST(virtualBaseBorderModifier, setArrowsShowsOneArrowPerPointAlongTheDirection)
{
    boxBorder s;
    s.modifier.setArrows({P3(0, 5, 10), P3(10, 5, 0)});
    for (int i = 0; i < virtualBaseBorderModifier::ARROW_COUNT; ++i)
        EXPECT_EQ(s.modifier.arrows[i]->visible.cV() && s.modifier.arrows[i]->enabled.cV(), i < 2) << i;
    EXPECT_EQ(s.modifier.arrows[1]->getOrigin(), P3(10, 5, 0));
    EXPECT_EQ(s.modifier.arrows[1]->getDirection(), P3(0, -10, 0));
    s.modifier.setArrows({});
    EXPECT_FALSE(s.modifier.arrows[0]->visible.cV());
}

TEST(virtualBaseBorderModifier, aPressOnAShownArrowTakesTheDragAndTellsEachStep)
{
    boxBorder s;
    s.modifier.setArrows({P3(0, 5, 10)});
    roveze_test::shapeArrowsAsDrawn(*s.modifier.arrows[0]);
    roveze_test::baseFieldWatch<int> told(s.modifier.currentArrow);
    // The arrow points down from (0, 5, 10); its head is 4 to 7 along it, in front of the wall.
    s.press(P3(0, -1, 10.5f), FRONT);
    EXPECT_EQ(s.modifier.currentArrow.cV(), 0);
    told.count = 0;
    s.drag(P3(0, -3, 10.5f), FRONT);
    EXPECT_EQ(told.count, 1);
    EXPECT_NEAR(s.modifier.arrows[0]->lastTranslation.cV().y, -2.0f, 1e-3f);
    EXPECT_EQ(s.border.controlPoints.size(), 4u) << "an arrow drag edits no point";
    s.release();
    EXPECT_EQ(s.modifier.currentArrow.cV(), -1);
    EXPECT_FALSE(s.modifier.arrows[0]->dragging);
}
