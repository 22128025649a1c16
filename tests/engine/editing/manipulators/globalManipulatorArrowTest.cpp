// The arrow widget: lazy geometry, sizes that follow the extent or their masters, colour pairs, hits.
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::MATH::ray3;
using RIR::MESH::EDITING::MANIPULATOR::globalManipulatorArrow;
using RIR::MESH::EDITING::MANIPULATOR::hitPoint;
using P3 = RIR::MATH::point3<float>;

namespace
{

RIR::MATH::axisAlignedBox3<float> boxOf(const RIR::MESH::EDITING::editMeshNode& n)
{
    RIR::MATH::axisAlignedBox3<float> b;
    const RIR::MESH::editMesh& m = n.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        b.add(m.vPos(v));
    return b;
}

struct arrowScene
{
    arrowScene() : context(&render, nullptr) {}
    void draw(globalManipulatorArrow& a) { a.render(&context); }

    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context;
};

const color RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255);

} // namespace

TEST(globalManipulatorArrow, anArrowOfExtentOneAlongZAfterItsFirstDraw)
{
    arrowScene s;
    globalManipulatorArrow arrow(P3(0, 0, 0), P3(0, 0, 1), 1.0f, RED);
    EXPECT_TRUE(arrow.geometryDirty);
    EXPECT_EQ(arrow.getBody().getEditMesh().vn(), 0u) << "empty until drawn";
    s.draw(arrow);
    EXPECT_FALSE(arrow.geometryDirty);
    const auto body = boxOf(arrow.getBody()), head = boxOf(arrow.getHead());
    EXPECT_NEAR(body.min.z, 0.0f, 1e-6f);
    EXPECT_NEAR(body.max.z, 0.4f, 1e-6f);
    EXPECT_NEAR(body.max.x, 0.025f, 1e-6f);
    EXPECT_NEAR(head.min.z, 0.4f, 1e-6f);
    EXPECT_NEAR(head.max.z, 0.7f, 1e-6f);
    EXPECT_NEAR(head.max.x, 0.075f, 1e-6f);
    EXPECT_EQ(arrow.getDirectionLine().direction, P3(0, 0, 1));
    EXPECT_EQ(arrow.getBody().getEditMesh().vCol(0), arrow.color.cV()) << "the body in the widget colour";
}

TEST(globalManipulatorArrow, theExtentSetsTheSizesUnlessTheyAreLinkedToMasters)
{
    arrowScene s;
    globalManipulatorArrow arrow(P3(0, 0, 0), P3(0, 0, 1), 1.0f, RED);
    s.draw(arrow);
    arrow.defaultExtent.setValue(2.0f);
    EXPECT_FLOAT_EQ(arrow.headRadius.cV(), 0.3f);
    EXPECT_FLOAT_EQ(arrow.bodyRadius.cV(), 0.1f);
    EXPECT_FLOAT_EQ(arrow.headLength.cV(), 0.6f);
    EXPECT_FLOAT_EQ(arrow.bodyLength.cV(), 0.8f);
    EXPECT_TRUE(arrow.geometryDirty);
    s.draw(arrow);
    EXPECT_NEAR(boxOf(arrow.getHead()).max.z, 1.4f, 1e-5f);

    RIR::SYSTEM::field<float> headLength(0.25f), bodyLength(0.5f), headRadius(0.2f), bodyRadius(0.1f);
    arrow.headLength.connect(&headLength, true);
    arrow.bodyLength.connect(&bodyLength, true);
    arrow.headRadius.connect(&headRadius, true);
    arrow.bodyRadius.connect(&bodyRadius, true);
    arrow.defaultExtent.setValue(10.0f);
    s.draw(arrow);
    EXPECT_NEAR(boxOf(arrow.getHead()).max.z, 0.75f, 1e-5f) << "the masters win over the extent";
    EXPECT_NEAR(boxOf(arrow.getBody()).max.x, 0.05f, 1e-6f);
}

TEST(globalManipulatorArrow, aRadiusAloneDoesNotRebuild)
{
    arrowScene s;
    globalManipulatorArrow arrow(P3(0, 0, 0), P3(0, 0, 1), 1.0f, RED);
    s.draw(arrow);
    arrow.headRadius.setValue(1.0f);
    EXPECT_FALSE(arrow.geometryDirty);
    s.draw(arrow);
    EXPECT_NEAR(boxOf(arrow.getHead()).max.x, 0.075f, 1e-6f);
    arrow.origin.setValue(P3(1, 0, 0));
    EXPECT_TRUE(arrow.geometryDirty);
    s.draw(arrow);
    EXPECT_NEAR(boxOf(arrow.getHead()).max.x, 1.5f, 1e-6f) << "rebuilt with the new radius too";
}

TEST(globalManipulatorArrow, theColourPairOfTheState)
{
    arrowScene s;
    globalManipulatorArrow arrow(P3(0, 0, 0), P3(1, 0, 0), 1.0f, RED, GREEN, BLUE);
    arrow.headDisabledColor.V() = color(1, 1, 1, 255);
    arrow.bodyPickedColor.V() = color(2, 2, 2, 255);
    const struct
    {
        bool picked, highlighted, pickable;
        color head, body;
    } cases[] = {{false, false, true, RED, RED},
                 {true, true, true, GREEN, color(2, 2, 2, 255)},
                 {false, true, true, BLUE, BLUE},
                 {false, false, false, color(1, 1, 1, 255), color(0, 0, 0, 0)},
                 {false, true, false, BLUE, BLUE}};
    for (const auto& c : cases)
    {
        arrow.picked.V() = c.picked;
        arrow.highlighted.V() = c.highlighted;
        arrow.pickable.V() = c.pickable;
        s.draw(arrow);
        EXPECT_EQ(arrow.getHead().material.frontDiffuse.cV(), c.head);
        EXPECT_EQ(arrow.getBody().material.frontDiffuse.cV(), c.body);
        EXPECT_TRUE(arrow.getHead().isCullingActive());
    }
}

TEST(globalManipulatorArrow, oneHitTheNearerOfHeadAndBody)
{
    arrowScene s;
    globalManipulatorArrow arrow(P3(0, 0, 0), P3(0, 0, 1), 1.0f, RED);
    arrow.operation = 4;
    s.draw(arrow);
    const struct
    {
        P3 from, along, expected;
    } cases[] = {
        // Down the axis: the head's tip comes first.
        {P3(0, 0, 5), P3(0, 0, -1), P3(0, 0, 0.7f)},
        // Up the axis: the body's foot comes first.
        {P3(0, 0, -5), P3(0, 0, 1), P3(0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        ray3<float> ray;
        ray.origin = c.from;
        ray.direction = c.along;
        std::vector<hitPoint> hits;
        arrow.picked.V() = true;
        arrow.intersectRay(ray, hits);
        ASSERT_EQ(hits.size(), 1u) << c.from;
        EXPECT_EQ(hits[0].operation, 4);
        EXPECT_LT(RIR::MATH::maxDifference(hits[0].point, c.expected), 1e-5f) << hits[0].point;
        EXPECT_FALSE(arrow.picked.cV());
    }
    ray3<float> ray;
    ray.origin = P3(0, 0, 5);
    ray.direction = P3(0, 0, -1);
    std::vector<hitPoint> hits;
    arrow.pickable.V() = false;
    arrow.picked.V() = true;
    arrow.highlighted.V() = true;
    arrow.intersectRay(ray, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(arrow.picked.cV() && arrow.highlighted.cV()) << "the flags stay";
}
