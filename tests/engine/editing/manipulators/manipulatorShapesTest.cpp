// The six handle shapes: builders, state colours, hit tests and moves.
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using RIR::CORE::color;
using RIR::MATH::ray3;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;

namespace
{

ray3<float> downFrom(const P3& origin)
{
    ray3<float> r;
    r.origin = origin;
    r.direction = P3(0, 0, -1);
    return r;
}

RIR::MATH::axisAlignedBox3<float> boxOf(RIR::MESH::editMesh& m)
{
    m.computeBBox();
    return m.getBBox();
}

struct changeCounter
{
    int count = 0;
    void onChange() { ++count; }
    void watch(RIR::SYSTEM::fieldBase& f)
    {
        f.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&changeCounter::onChange>(this));
    }
};

const color RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), YELLOW(255, 255, 0, 255);

} // namespace

TEST(manipulatorShapes, cubesPerAxis)
{
    const struct
    {
        int axis;
        color c;
        P3 centre;
        int operation;
    } cases[] = {{0, RED, P3(2.5f, 0, 0), 7}, {1, GREEN, P3(0, 2.5f, 0), 8}, {2, BLUE, P3(0, 0, 2.5f), 9}};
    for (const auto& c : cases)
    {
        MANIP::manipulatorCube cube(c.axis, -1);
        EXPECT_EQ(cube.color.cV(), c.c);
        EXPECT_EQ(cube.box.center, c.centre);
        EXPECT_EQ(cube.operation, c.operation);
        const auto b = boxOf(*cube.shapeMesh);
        EXPECT_LT(RIR::MATH::maxDifference(b.getCenter(), c.centre), 1e-6f);
        EXPECT_NEAR(b.max.x - b.min.x, 0.2f, 1e-6f);
        EXPECT_EQ(cube.shapeMesh->vCol(0), c.c);
        EXPECT_EQ(cube.auxShapeMesh->vCol(0), cube.auxColor);
        std::vector<MANIP::hitPoint> hits;
        changeCounter told;
        told.watch(cube.picked);
        told.watch(cube.highlighted);
        cube.highlighted.V() = true;
        cube.intersectRay(downFrom(P3(9, 9, 10)), hits);
        EXPECT_TRUE(hits.empty());
        EXPECT_FALSE(cube.highlighted.cV()) << "lowered by a miss too";
        cube.picked.V() = true;
        cube.intersectRay(downFrom(c.centre + P3(0, 0, 10)), hits);
        EXPECT_EQ(told.count, 0) << "lowered without notification";
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].operation, c.operation);
        EXPECT_EQ(hits[0].tag, -1);
        EXPECT_EQ(hits[0].node, &cube);
        EXPECT_FALSE(cube.picked.cV()) << "lowered by the hit test";
    }
}

TEST(manipulatorShapes, theArcIsHitOnItsHandleAndOnItsRing)
{
    MANIP::manipulatorArc arc(0);
    EXPECT_EQ(arc.color.cV(), BLUE);
    const auto ring = boxOf(*arc.ringMesh);
    EXPECT_NEAR(ring.max.x, 3.06f, 1e-4f) << "ring radius 3, tube radius 0.06";
    EXPECT_NEAR(ring.max.z, 0.06f, 1e-4f) << "around Z";
    for (const P3& from : {P3(3, 0, 10), P3(0, 3, 10)})
    {
        std::vector<MANIP::hitPoint> hits;
        arc.intersectRay(downFrom(from), hits);
        ASSERT_EQ(hits.size(), 1u) << from;
        EXPECT_EQ(hits[0].operation, 12);
        EXPECT_EQ(hits[0].tag, 0);
    }
    std::vector<MANIP::hitPoint> hits;
    arc.intersectRay(downFrom(P3(0, 0, 10)), hits);
    EXPECT_TRUE(hits.empty()) << "the centre of the ring is empty";
}

TEST(manipulatorShapes, theArcDrawsItsRingInTheStateColour)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    MANIP::manipulatorArc arc(1);
    arc.highlightColor.V() = YELLOW;
    arc.pickedColor.V() = GREEN;
    arc.disabledColor.V() = color(9, 9, 9, 255);
    const struct
    {
        bool highlighted, picked, pickable;
        color drawn;
    } cases[] = {{false, false, true, RED},
                 {true, true, true, YELLOW},
                 {false, true, true, GREEN},
                 {false, false, false, color(9, 9, 9, 255)},
                 {true, false, false, YELLOW}};
    for (const auto& c : cases)
    {
        arc.highlighted.V() = c.highlighted;
        arc.picked.V() = c.picked;
        arc.pickable.V() = c.pickable;
        arc.render(&context);
        EXPECT_EQ(arc.ring.material.frontDiffuse.cV(), c.drawn);
        EXPECT_EQ(arc.ring.material.backSpecular.cV(), c.drawn);
        EXPECT_EQ(arc.ring.material.frontAmbient.cV(), color(0, 0, 0, 0));
        EXPECT_TRUE(arc.ring.isCullingActive());
    }
    std::vector<MANIP::hitPoint> hits;
    arc.highlighted.V() = true;
    arc.intersectRay(downFrom(P3(0, 3, 10)), hits);
    EXPECT_TRUE(hits.empty()) << "an unpickable arc reports nothing";
    EXPECT_TRUE(arc.highlighted.cV()) << "and keeps its flags";
}

TEST(manipulatorShapes, theSphereKeepsItsColourFieldAndDrawsDisabledWhenNotPickable)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    MANIP::manipulatorSphere sphere(P3(1, 2, 3), 0.5f, RED, GREEN);
    EXPECT_EQ(sphere.color.cV(), color(127, 127, 127, 255));
    EXPECT_EQ(sphere.center, P3(1, 2, 3));
    const auto b = boxOf(*sphere.shapeMesh);
    EXPECT_NEAR(b.max.x - 1.0f, 0.25f, 1e-5f);
    EXPECT_NEAR(2.0f - b.min.y, 0.25f, 1e-5f);
    EXPECT_EQ(sphere.shapeMesh->vCol(0), RED);
    EXPECT_EQ(sphere.auxShapeMesh->vCol(0), GREEN);
    sphere.disabledColor.V() = BLUE;
    sphere.pickable.V() = false;
    sphere.render(&context);
    EXPECT_EQ(sphere.shape.material.frontDiffuse.cV(), BLUE);

    sphere.translate(P3(1, 0, 0));
    sphere.scale(P3(2, 4, 3));
    EXPECT_EQ(sphere.center, P3(2, 2, 3));
    EXPECT_FLOAT_EQ(sphere.size, 2.0f);
    EXPECT_NEAR(boxOf(*sphere.shapeMesh).max.x - 2.0f, 1.0f, 1e-5f);
}

TEST(manipulatorShapes, aLineHitRaisesHighlightedAndAddsNoHitOfItsOwn)
{
    MANIP::manipulatorLine line;
    line.setLine(0);
    changeCounter told;
    told.watch(line.highlighted);
    std::vector<MANIP::hitPoint> hits;
    line.intersectRay(downFrom(P3(2, 0, 10)), hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(line.highlighted.cV());
    EXPECT_EQ(told.count, 1);
    line.intersectRay(downFrom(P3(0.5f, 0, 10)), hits);
    EXPECT_FALSE(line.highlighted.cV()) << "a miss lowers it";
}

// A handle that is hidden or not pickable is not hit: no hit of its own, and highlighted stays down.
TEST(manipulatorShapes, hiddenOrUnpickableArrowsAndLinesAreNotHit)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    const struct
    {
        const char* what;
        std::unique_ptr<MANIP::manipulatorWidget> (*make)();
        P3 from;
    } handles[] = {
        {"arrow", [] { return std::unique_ptr<MANIP::manipulatorWidget>(new MANIP::globalManipulatorArrow(
                           P3(0, 0, 0), P3(0, 0, 1), 1.0f, RED)); },
         P3(0, 0, 5)},
        {"line",
         [] {
             auto line = std::make_unique<MANIP::manipulatorLine>();
             line->setLine(0);
             return std::unique_ptr<MANIP::manipulatorWidget>(std::move(line));
         },
         P3(2, 0, 10)},
    };
    const struct
    {
        const char* what;
        bool visible, pickable;
    } states[] = {{"hidden", false, true}, {"not pickable", true, false}};
    for (const auto& h : handles)
        for (const auto& st : states)
        {
            std::unique_ptr<MANIP::manipulatorWidget> w = h.make();
            w->render(&context);
            std::vector<MANIP::hitPoint> hits;
            w->intersectRay(downFrom(h.from), hits);
            ASSERT_TRUE(!hits.empty() || w->highlighted.cV()) << h.what << ": the ray meets the handle";
            hits.clear();
            w->highlighted.setValue(false);
            w->visible.setValue(st.visible);
            w->pickable.setValue(st.pickable);
            w->intersectRay(downFrom(h.from), hits);
            EXPECT_TRUE(hits.empty()) << h.what << " " << st.what;
            EXPECT_FALSE(w->highlighted.cV()) << h.what << " " << st.what;
        }
}

TEST(manipulatorShapes, lineBuilders)
{
    MANIP::manipulatorLine line;
    line.setLine(0);
    EXPECT_EQ(line.color.cV(), color(0, 0, 0, 255));
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].position, P3(1, 0, 0));
    EXPECT_EQ(line.points[1].position, P3(2, 0, 0));
    const auto b = boxOf(*line.shapeMesh);
    EXPECT_NEAR(b.min.x, 1.0f, 1e-6f);
    EXPECT_NEAR(b.max.x, 3.0f, 1e-6f);
    EXPECT_NEAR(b.max.y, 0.015f, 1e-6f);

    MANIP::manipulatorLine normal;
    normal.setLine(3);
    EXPECT_EQ(normal.points[1].position, P3(1, 1, 1));
    EXPECT_LT(RIR::MATH::maxDifference(boxOf(*normal.shapeMesh).getCenter(), P3(1, 1, 1)), 1e-5f);
}

TEST(manipulatorShapes, arrowBuilders)
{
    const struct
    {
        int axis;
        color c;
        P3 centre, along;
        int operation;
    } cases[] = {{0, RED, P3(1.5f, 0, 0), P3(1, 0, 0), 1},
                 {1, GREEN, P3(0, 1.5f, 0), P3(0, 1, 0), 2},
                 {2, BLUE, P3(0, 0, 1.5f), P3(0, 0, 1), 3},
                 {3, YELLOW, P3(0, 0, 2.5f), P3(0, 0, 1), 18}};
    for (const auto& c : cases)
    {
        MANIP::manipulatorArrow arrow;
        arrow.setArrow(c.axis);
        EXPECT_EQ(arrow.color.cV(), c.c) << c.axis;
        EXPECT_EQ(arrow.operation, c.operation);
        EXPECT_EQ(arrow.box.center, c.centre);
        // The cone is turned about its vertex centroid, which lies 4/9 below its middle on +Y, then
        // scaled and moved to the box centre.
        P3 centroid;
        arrow.shapeMesh->getBarycenter(centroid);
        const float scaleY = c.axis == 1 ? 1.0f : 0.2f;
        EXPECT_LT(RIR::MATH::maxDifference(centroid, c.centre + P3(0, -4.0f / 9.0f * scaleY, 0)), 1e-5f)
            << c.axis << " " << centroid;
        // The unit cone scaled by 1 along its axis and 0.2 across.
        const auto b = boxOf(*arrow.shapeMesh);
        const P3 size = b.max - b.min;
        EXPECT_NEAR(size * c.along, 1.0f, 1e-5f) << c.axis;
        EXPECT_NEAR(size.x + size.y + size.z - size * c.along, 0.4f, 1e-3f) << c.axis;
        EXPECT_EQ(arrow.auxShapeMesh->vCol(0), arrow.auxColor);
    }
    MANIP::manipulatorArrow aimed;
    aimed.setArrowDirection(P3(1, 1, 1), P3(1, 0, 0));
    EXPECT_EQ(aimed.operation, 18);
    EXPECT_EQ(aimed.color.cV(), YELLOW);
    const auto b = boxOf(*aimed.shapeMesh);
    EXPECT_NEAR(b.max.x - b.min.x, 0.5f, 1e-5f);
}

TEST(manipulatorShapes, aScaledRingMultipliesBothRadiiByTheLargestFactor)
{
    MANIP::manipulatorArc arc(0);
    arc.ringRadius = 3.0f;
    arc.tubeRadius = 0.06f;
    arc.scale(P3(1, 4, 2));
    EXPECT_FLOAT_EQ(arc.ringRadius, 12.0f);
    EXPECT_FLOAT_EQ(arc.tubeRadius, 0.24f);
    EXPECT_NEAR(boxOf(*arc.ringMesh).max.x, 12.24f, 1e-3f);
}

TEST(manipulatorShapes, ringMovesAndMatrices)
{
    MANIP::manipulatorArc arc(0);
    arc.ringNormal = P3(0, 0, 1);
    arc.translate(P3(0, 0, 1));
    EXPECT_EQ(arc.center, P3(0, 0, 1));
    EXPECT_NEAR(boxOf(*arc.ringMesh).max.z, 1.06f, 1e-5f);
    RIR::MATH::quaternion<float> quarter;
    quarter.fromAxisAngle(P3(1, 0, 0), float(M_PI / 2));
    arc.rotate(quarter);
    EXPECT_LT(RIR::MATH::maxDifference(arc.ringNormal, P3(0, -1, 0)), 1e-5f) << arc.ringNormal;

    // A pure translation moves the centre and, carried as a point, tilts the normal.
    MANIP::manipulatorArc moved(0);
    moved.ringNormal = P3(0, 0, 1);
    moved.applyMatrix(RIR::MATH::matrix4<float>().setTranslate(1, 0, 0));
    EXPECT_EQ(moved.center, P3(1, 0, 0));
    const float h = float(std::sqrt(0.5));
    EXPECT_LT(RIR::MATH::maxDifference(moved.ringNormal, P3(h, 0, h)), 1e-5f) << moved.ringNormal;
    EXPECT_NEAR(boxOf(*moved.ringMesh).max.x, 4.06f, 1e-4f);
}

TEST(manipulatorShapes, planeBuildsHitsAndKeepsItsPlaneWhenTurnedAboutItsNormal)
{
    MANIP::manipulatorPlane plane;
    plane.setPlane({P3(-1, -1, 0), P3(1, -1, 0), P3(1, 1, 0), P3(-1, 1, 0)}, GREEN, BLUE);
    EXPECT_EQ(plane.color.cV(), GREEN);
    EXPECT_EQ(plane.auxColor, BLUE);
    EXPECT_EQ(plane.center, P3(0, 0, 0));
    EXPECT_NEAR(std::fabs(plane.plane.normal.z), 1.0f, 1e-5f);
    EXPECT_EQ(plane.points[2].normal, plane.plane.normal);
    plane.operation = 5;

    // Seen from the side its normal faces.
    const float side = plane.plane.normal.z > 0 ? 1.0f : -1.0f;
    ray3<float> ray = downFrom(P3(0.5f, 0.5f, 10 * side));
    ray.direction = P3(0, 0, -side);
    std::vector<MANIP::hitPoint> hits;
    plane.intersectRay(ray, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].operation, 5);
    EXPECT_LT(RIR::MATH::maxDifference(hits[0].point, P3(0.5f, 0.5f, 0)), 1e-5f);

    const auto before = plane.plane;
    RIR::MATH::quaternion<float> quarter;
    quarter.fromAxisAngle(P3(0, 0, 1), float(M_PI / 2));
    plane.rotate(quarter);
    EXPECT_LT(RIR::MATH::maxDifference(plane.plane.normal, before.normal), 1e-5f);
    EXPECT_NEAR(plane.plane.d, before.d, 1e-5f);
    EXPECT_EQ(plane.center, P3(0, 0, 0));
    EXPECT_LT(RIR::MATH::maxDifference(plane.points[0].position, P3(1, -1, 0)), 1e-5f);
    EXPECT_LT(RIR::MATH::maxDifference(plane.shapeMesh->vPos(0), P3(1, -1, 0)), 1e-5f);

    plane.translate(P3(0, 0, 2));
    EXPECT_EQ(plane.center, P3(0, 0, 2));
    EXPECT_NEAR(plane.points[3].position.z, 2.0f, 1e-6f);
    plane.scale(P3(2, 1, 1));
    EXPECT_LT(RIR::MATH::maxDifference(plane.points[0].position, P3(2, -2, 2)), 1e-5f);
    plane.applyMatrix(RIR::MATH::matrix4<float>().setTranslate(0, 0, -2));
    EXPECT_EQ(plane.center, P3(0, 0, 0));
    EXPECT_LT(RIR::MATH::maxDifference(plane.shapeMesh->vPos(0), P3(2, -2, 0)), 1e-5f);
}

TEST(manipulatorShapes, aPlaneWithFewerThanFourCornersIsNotHitTested)
{
    MANIP::manipulatorPlane plane;
    plane.setPlane({P3(-1, -1, 0), P3(1, -1, 0), P3(1, 1, 0)}, GREEN, BLUE);
    EXPECT_EQ(plane.points.size(), 3u);
    EXPECT_EQ(plane.shapeMesh->vn(), 0u) << "no quad without four corners";
    std::vector<MANIP::hitPoint> hits;
    for (float z : {10.0f, -10.0f})
    {
        ray3<float> ray = downFrom(P3(0.5f, -0.5f, z));
        ray.direction = P3(0, 0, z > 0 ? -1.0f : 1.0f);
        plane.intersectRay(ray, hits);
    }
    EXPECT_TRUE(hits.empty());
    MANIP::manipulatorPlane none;
    none.setPlane({}, GREEN, BLUE);
    EXPECT_EQ(none.center.x, 3.4028235e38f);
}

TEST(manipulatorShapes, setColorNotifiesAndSetAuxColorDoesNot)
{
    MANIP::manipulatorCube cube(0, 0);
    changeCounter told;
    told.watch(cube.color);
    cube.setAuxColor(GREEN);
    EXPECT_EQ(told.count, 0);
    EXPECT_EQ(cube.auxShapeMesh->vCol(3), GREEN);
    cube.setColor(BLUE);
    EXPECT_EQ(told.count, 1);
    EXPECT_EQ(cube.shapeMesh->vCol(3), BLUE);
}
