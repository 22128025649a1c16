// The transform gizmo: construction, switches, handle sizes, labels, scripted drags, placement and the
// standard preset.
#include "manipulatorFixtures.h"

#include "engine/editing/manipulators/globalManipulator.h"
#include "engine/editing/manipulators/standardManipulator.h"
#include "engine/gui/label.h"
#include "engine/renderer/renderingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using MANIP::globalManipulator;
using MANIP::globalManipulatorState;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::ray3;
using P3 = RIR::MATH::point3<float>;

void expectNear(const P3& a, const P3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void expectNear(const matrix4<float>& a, const matrix4<float>& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.getArray()[i], b.getArray()[i], tolerance) << "element " << i;
}

// A ray that passes through p along direction, starting well outside the gizmo.
ray3<float> through(const P3& p, const P3& direction)
{
    return ray3<float>(p - direction * 10.0f, direction);
}

// The gizmo with its protected parts open to the tests, and an orthographic view along +z over
// [-2, 2] x [-2, 2] in a 400 x 400 viewport (100 pixels a unit, the window origin at (-2, -2)).
class testGizmo : public globalManipulator
{
public:
    testGizmo()
    {
        currentCameraState.initViewMatrix(matrix4<float>().setTranslate(0.0f, 0.0f, 10.0f));
        currentCameraState.initProjectionMatrix(matrix4<float>().getOrthoLH(-2, 2, -2, 2, 0.1f, 100.0f));
        using RIR::RENDERING::RENDERSTATE::viewportstate;
        viewportstate(0, 0, 400, 400, false, viewportstate::VIEWPORT_AS_DEFINED).clone(currentViewportState);
        viewPoint = P3(0, 0, -10);
    }
    using globalManipulator::getShapeMaxDim;
    using globalManipulator::getShapeTransform;
    using globalManipulator::makeCirclePlanes;

    std::vector<P3> box() const
    {
        globalManipulatorState s;
        getState(s);
        return s.manipShape;
    }
    P3 size() const
    {
        const std::vector<P3> c = box();
        return P3((c[1] - c[0]).length(), (c[4] - c[0]).length(), (c[0] - c[3]).length());
    }
    void press(const ray3<float>& r, int x = 0, int y = 0)
    {
        ray3<float> copy = r;
        onMouseDragEnter(x, y, copy);
    }
    void drag(const ray3<float>& r, int x = 0, int y = 0)
    {
        ray3<float> copy = r;
        onMouseDrag(x, y, copy);
    }
    void release()
    {
        ray3<float> r;
        onMouseDragLeave(0, 0, r);
    }
    void expectTransformIsShapeTransform() const
    {
        expectNear(manipulator::transform.cV(), getShapeTransform());
    }
};

// --- construction and switches ---

TEST(globalManipulatorTest, constructionBuildsEveryHandle)
{
    testGizmo g;
    EXPECT_EQ(g.cornerSpheres.size(), 8u);
    EXPECT_EQ(g.scaleArrows.size(), 48u);
    EXPECT_EQ(g.rotationCircles.size(), 3u);
    EXPECT_EQ(g.translationArrows.size(), 6u);
    for (const auto* group : {&g.scaleArrowsOutX, &g.scaleArrowsOutY, &g.scaleArrowsOutZ, &g.scaleArrowsInX,
                              &g.scaleArrowsInY, &g.scaleArrowsInZ})
        EXPECT_EQ(group->size(), 8u);
    EXPECT_EQ(g.oppositeFaces, (std::vector<unsigned>{5, 3, 4, 1, 2, 0}));
    EXPECT_EQ(g.translationArrowsPosX, std::vector<unsigned>{2});
    EXPECT_EQ(g.translationArrowsNegX, std::vector<unsigned>{4});
    EXPECT_EQ(g.shape->shapeName, "GLOBAL_MANIP_SHAPE");
    EXPECT_FALSE(g.shape->pickable.cV());
    EXPECT_EQ(g.manipulator::transform.cV(), matrix4<float>::IDENTITY());
    EXPECT_EQ(g.box(), globalManipulatorState().manipShape) << "the unit cube in the corner order";
    // Every scale arrow starts at its corner and points along its edge, away from the neighbour.
    for (std::size_t k = 0; k < g.scaleArrows.size(); ++k)
    {
        const MANIP::globalManipulatorArrow& a = *g.scaleArrows[k];
        P3 d = g.box()[a.cornerIndex] - g.box()[g.scaleArrowNeighbors[k]];
        d.normalize();
        EXPECT_EQ(a.origin.cV(), g.box()[a.cornerIndex]);
        expectNear(a.direction.cV(), d * (k % 2 == 0 ? 1.0f : -1.0f));
    }
}

TEST(globalManipulatorTest, switchesAndLinkedStyles)
{
    testGizmo g;
    g.displayXTranslation(true, false);
    EXPECT_TRUE(g.translationArrows[2]->visible.cV());
    EXPECT_FALSE(g.translationArrows[4]->visible.cV());
    g.enableXRotation(false);
    EXPECT_FALSE(g.rotationCircles[0]->pickable.cV());
    EXPECT_TRUE(g.rotationCircles[1]->pickable.cV());
    g.circleDisabledColor.setValue(color(1, 2, 3, 4));
    EXPECT_EQ(g.rotationCircles[0]->disabledColor.cV(), color(1, 2, 3, 4)) << "drawn in the gizmo's colour";
    g.enableXScaling(false);
    for (unsigned i : g.scaleArrowsInX)
        EXPECT_FALSE(g.scaleArrows[i]->pickable.cV());
    g.displayFreeScaling(false);
    EXPECT_FALSE(g.cornerSpheres[7]->visible.cV());
    // One gizmo field restyles a whole family.
    g.scaleArrowHeadColor.setValue(color(9, 9, 9, 9));
    for (const MANIP::globalManipulatorArrow* a : g.scaleArrows)
        EXPECT_EQ(a->headColor.cV(), color(9, 9, 9, 9));
    g.translationArrowMaterialSpecular.setValue(color(7, 7, 7, 7));
    EXPECT_EQ(g.translationArrows[3]->material.frontSpecular.cV(), color(7, 7, 7, 7));
}

// --- sizing ---

TEST(globalManipulatorTest, handleSizesFollowTheBox)
{
    testGizmo g;
    EXPECT_FLOAT_EQ(g.circleRadius, 0.72f);
    EXPECT_FLOAT_EQ(g.circleThickness, 0.01f);
    EXPECT_FLOAT_EQ(g.translationArrows[0]->headLength.cV(), 0.3f * 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(g.scaleArrows[0]->bodyRadius.cV(), 0.05f * 0.3f * 0.5f);
    g.scaleManip(P3(2, 2, 2));
    EXPECT_FLOAT_EQ(g.circleRadius, 1.44f);
    EXPECT_FLOAT_EQ(g.circleThickness, 0.02f);
    EXPECT_FLOAT_EQ(g.rotationCircles[2]->ringRadius, 1.44f);
    expectNear(g.translationArrows[2]->origin.cV(), P3(1.46f, 0, 0));

    g.proportionalDisplay.setValue(false);
    g.reset();
    for (float base : {g.cornerBaseSize, g.scaleArrowBaseSize, g.translationArrowBaseSize, g.circleBaseSize})
        EXPECT_EQ(base, 1.0f);
    g.scaleManip(P3(3, 3, 3));
    EXPECT_EQ(g.circleBaseSize, 1.0f);
    EXPECT_FLOAT_EQ(g.circleRadius, 1.44f);
}

TEST(globalManipulatorTest, theDiscsFollowTheBox)
{
    testGizmo g;
    g.rotate(matrix4<float>().setRotateDeg(35.0f, P3(1, 2, 0)));
    g.scale(P3(1.5f, 1, 0.5f));
    g.translate(P3(0, 3, 0));
    RIR::MESH::EDITING::editMeshNode rebuilt;
    P3 x, y, z, centre;
    globalManipulatorState s;
    g.getState(s);
    s.getNormalizedShapeAxes(x, y, z);
    centre = s.getCenter();
    g.makeCirclePlanes(rebuilt, g.circleRadius, centre, x, y, z);
    const RIR::MESH::editMesh &a = g.circlePlanes.getEditMesh(), &b = rebuilt.getEditMesh();
    ASSERT_EQ(a.vn(), 99u);
    ASSERT_EQ(a.vn(), b.vn());
    EXPECT_EQ(a.fn(), b.fn());
    for (unsigned v = 0; v < a.vn(); ++v)
        expectNear(a.vPos(v), b.vPos(v));
}

// --- labels and drawing ---

TEST(globalManipulatorTest, labelsAreWidgetsOfTheWindowsGui)
{
    roveze_test::eventWindow w;
    testGizmo g;
    g.setAxisCaption(0, L"X", color(255, 0, 0, 255)); // no labels yet: nothing
    g.addLabels(&w.window);
    ASSERT_EQ(g.labels.size(), 6u);
    auto* gui = static_cast<RIR::GUI::guiController*>(w.window.getGuiController());
    for (const MANIP::axisLabel& l : g.labels)
    {
        EXPECT_EQ(gui->getLabel(l.labelName), l.labelWidget);
        EXPECT_FALSE(l.labelWidget->visible.cV());
    }
    g.setAxisCaption(6, L"beyond", color(255, 0, 0, 255));
    for (const MANIP::axisLabel& l : g.labels)
        EXPECT_FALSE(l.labelWidget->visible.cV());
    g.setAxisCaption(2, L"+X", color(255, 0, 0, 255));
    EXPECT_TRUE(g.labels[2].labelWidget->visible.cV());
    EXPECT_EQ(g.labels[2].labelWidget->getCaption(), L"+X");
}

// The captions hide with the gizmo and come back with it; a caption given while it is hidden waits for it;
// the labels without a caption stay hidden.
TEST(globalManipulatorTest, captionsHideAndShowWithTheGizmo)
{
    roveze_test::eventWindow w;
    testGizmo g;
    g.addLabels(&w.window);
    ASSERT_EQ(g.labels.size(), 6u);
    g.setAxisCaption(1, L"Front", color(0, 0, 255, 255));
    const auto shown = [&]()
    {
        std::vector<bool> out;
        for (const MANIP::axisLabel& l : g.labels)
            out.push_back(l.labelWidget->visible.cV());
        return out;
    };
    g.visible.setValue(false);
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    g.setAxisCaption(4, L"Up", color(0, 198, 0, 255));
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    g.visible.setValue(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, true, false}));
}

TEST(globalManipulatorTest, aHiddenGizmoStillTakesItsSnapshot)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    const matrix4<float> view = matrix4<float>().setTranslate(1.0f, 2.0f, 3.0f);
    render.setCameraState(matrix4<float>().getOrthoLH(-1, 1, -1, 1, 0.1f, 10.0f), view);
    testGizmo g;
    g.visible.V() = false;
    const std::size_t before = render.sentStates.size();
    g.render(&context);
    EXPECT_EQ(g.currentCameraState.view().cV(), view);
    EXPECT_NE(g.viewPoint, P3(0, 0, -10)) << "taken again";
    EXPECT_EQ(render.sentStates.size(), before) << "nothing drawn";
    g.visible.V() = true;
    g.render(&context);
    EXPECT_GT(render.sentStates.size(), before);
}

// --- scripted drags ---

// The outward +X scale arrow of corner 1 runs along y = -0.5, z = 0.5 from x = 0.5; it is pressed from
// +z at x = 0.55 and dragged to 0.55 + distance.
struct scaleCase
{
    const char* name;
    float distance;
    bool symmetric, unlimited;
    bool accepted;
    float length; // of the box in X afterwards
};

TEST(globalManipulatorTest, scalingArrowDragsAndTheirLimits)
{
    const scaleCase cases[] = {
        {"grow", 0.25f, false, false, true, 1.25f},
        {"grow both faces", 0.25f, true, false, true, 1.5f},
        {"beyond twice", 1.1f, false, false, false, 1.0f},
        {"beyond twice, unlimited", 1.1f, false, true, true, 2.1f},
        {"below 0.01", -0.995f, false, false, false, 1.0f},
        {"below 0.01, unlimited", -0.995f, false, true, true, 0.005f},
        {"inside out", -1.5f, false, false, false, 1.0f},
        {"inside out, unlimited", -1.5f, false, true, true, 0.5f},
    };
    for (const scaleCase& c : cases)
    {
        testGizmo g;
        g.symmetricScaling.V() = c.symmetric;
        g.unlimitedScaling.V() = c.unlimited;
        const P3 down(0, 0, -1);
        g.press(through(P3(0.55f, -0.5f, 0.5f), down));
        ASSERT_TRUE(g.scaleArrowPicked) << c.name;
        EXPECT_EQ(g.scaleArrows[g.pickedScaleArrow]->cornerIndex, 1u);
        EXPECT_EQ(g.box(), globalManipulatorState().manipShape) << c.name << ": a press moves nothing";
        g.drag(through(P3(0.55f + c.distance, -0.5f, 0.5f), down));
        g.release();
        EXPECT_NEAR(g.size().x, c.length, 1e-5f) << c.name;
        EXPECT_NEAR(g.size().y, 1.0f, 1e-6f) << c.name;
        g.expectTransformIsShapeTransform();
        if (!c.accepted)
        {
            EXPECT_EQ(g.manipulator::transform.cV(), matrix4<float>::IDENTITY()) << c.name;
        }
    }

    testGizmo g;
    g.press(through(P3(0.55f, -0.5f, 0.5f), P3(0, 0, -1)));
    g.drag(through(P3(0.8f, -0.5f, 0.5f), P3(0, 0, -1)));
    const matrix4<float> m = g.manipulator::transform.cV();
    EXPECT_NEAR(m[0][0], 1.25f, 1e-5f);
    // A scale about x = -0.5.
    expectNear(P3(-0.5f, 0.3f, -0.2f) * m, P3(-0.5f, 0.3f, -0.2f));
}

TEST(globalManipulatorTest, cornerDragMovesTheThreeFacesMeetingThere)
{
    testGizmo g;
    // Corner 2 (0.5, -0.5, -0.5), pressed along the box diagonal from outside (between its three
    // edge arrows); its window point is (250, 150).
    P3 diagonal(-1, 1, 1);
    diagonal.normalize();
    g.press(through(P3(0.5f, -0.5f, -0.5f), diagonal), 250, 150);
    ASSERT_TRUE(g.cornerPicked);
    EXPECT_EQ(g.pickedCorner, 2u);
    expectNear(g.box()[2], P3(0.5f, -0.5f, -0.5f), 1e-4f);
    g.drag(ray3<float>(), 270, 140);
    const std::vector<P3> c = g.box();
    expectNear(c[2], P3(0.7f, -0.6f, -0.5f), 1e-4f);
    expectNear(c[4], P3(-0.5f, 0.5f, 0.5f), 1e-4f); // the opposite corner stays
    expectNear(c[5], P3(0.7f, 0.5f, 0.5f), 1e-4f);
    g.expectTransformIsShapeTransform();
}

TEST(globalManipulatorTest, ringDragTurnsByTheAngleBetweenDragPoints)
{
    testGizmo g;
    const float r = 0.72f, pi = 3.14159265f;
    auto onRing = [&](float degrees)
    { return P3(r * std::cos(degrees * pi / 180), r * std::sin(degrees * pi / 180), 0); };
    g.press(through(onRing(30), P3(0, 0, 1)));
    ASSERT_TRUE(g.circlePicked);
    EXPECT_EQ(g.pickedCircle, 2u);
    EXPECT_EQ(g.box(), globalManipulatorState().manipShape) << "a press only records the first drag point";
    expectNear(g.rotationDragPoint, onRing(30), 1e-3f);

    g.drag(through(onRing(60), P3(0, 0, 1)));
    globalManipulatorState expected;
    expected.rotateAboutZLocalAxis(30, true);
    for (int i = 0; i < 8; ++i)
        expectNear(g.box()[i], expected.manipShape[i], 1e-3f);
    expectNear(g.manipulator::transform.cV(), expected.getShapeTransform(), 1e-3f);
    expectNear(g.translationArrows[2]->direction.cV(), P3(std::cos(pi / 6), std::sin(pi / 6), 0), 1e-3f);

    // A view line parallel to the view plane has no drag point: the step is skipped.
    const std::vector<P3> before = g.box();
    g.drag(ray3<float>(P3(0, 0, -5), P3(1, 0, 0)));
    EXPECT_EQ(g.box(), before);
}

TEST(globalManipulatorTest, translationDragMultipliesTheTransformByTheStep)
{
    testGizmo g;
    // The +X arrow starts just outside the rings at x = 0.73.
    g.press(through(P3(0.77f, 0, 0), P3(0, 0, 1)));
    ASSERT_TRUE(g.translationArrowPicked);
    EXPECT_EQ(g.pickedTranslationArrow, 2u);
    g.drag(through(P3(1.0f, 0, 0), P3(0, 0, 1)));
    g.drag(through(P3(1.5f, 0, 0), P3(0, 0, 1)));
    g.release();
    expectNear(g.box()[0], P3(-0.5f + 0.73f, -0.5f, 0.5f));
    const matrix4<float> steps =
        matrix4<float>().setTranslate(0.23f, 0, 0) * matrix4<float>().setTranslate(0.5f, 0, 0);
    expectNear(g.manipulator::transform.cV(), steps);
    expectNear(g.cornerSpheres[6]->center, g.box()[6]);
    EXPECT_FALSE(g.dragging);
    EXPECT_TRUE(g.translationArrowPicked) << "kept until the next press";
}

TEST(globalManipulatorTest, aPressOnNothingStartsNoDrag)
{
    testGizmo g;
    g.press(through(P3(1.9f, 1.9f, 0), P3(0, 0, 1)));
    EXPECT_FALSE(g.dragging);
    g.drag(through(P3(0.0f, 0.0f, 0), P3(0, 0, 1)));
    EXPECT_EQ(g.box(), globalManipulatorState().manipShape);
}

// --- placement ---

TEST(globalManipulatorTest, placementOperations)
{
    testGizmo g;
    g.translate(P3(1, 0, 0));
    expectNear(g.box()[0], P3(0.5f, -0.5f, 0.5f));
    expectNear(g.manipulator::transform.cV(), matrix4<float>().setTranslate(1, 0, 0));
    g.translateManip(P3(1, 0, 0));
    expectNear(g.box()[0], P3(1.5f, -0.5f, 0.5f));
    EXPECT_EQ(g.manipulator::transform.cV(), matrix4<float>::IDENTITY());
    globalManipulatorState s;
    g.getState(s);
    EXPECT_EQ(s.referenceShape, s.manipShape) << "the moved box is the reference";

    g.rotate(matrix4<float>().setRotateDeg(40.0f, P3(0, 1, 1)));
    g.scale(P3(1.5f, 1, 1));
    g.expectTransformIsShapeTransform();
    g.getState(s);
    testGizmo h;
    EXPECT_TRUE(h.setState(s));
    globalManipulatorState back;
    h.getState(back);
    EXPECT_TRUE(back == s);
    EXPECT_EQ(h.manipulator::transform.cV(), g.manipulator::transform.cV());

    const std::vector<P3> before = h.box();
    h.rotate(matrix4<float>().setTranslate(3, 4, 5));
    for (int i = 0; i < 8; ++i)
        expectNear(h.box()[i], before[i]);
    h.expectTransformIsShapeTransform();

    h.reset();
    EXPECT_EQ(h.box(), globalManipulatorState().manipShape);
    EXPECT_EQ(h.manipulator::transform.cV(), matrix4<float>::IDENTITY());

    h.shapeDisplayScaleFactor.setValue(2.0f);
    h.shapeDisplayScaleFactor.setValue(1.0f);
    EXPECT_FLOAT_EQ(h.size().x, 2.0f) << "the second change multiplies by 1";
    EXPECT_EQ(h.manipulator::transform.cV(), matrix4<float>::IDENTITY());
}

TEST(globalManipulatorTest, aStateWithoutEightPointsIsRefused)
{
    testGizmo g;
    g.translate(P3(0, 2, 0));
    const std::vector<P3> before = g.box();
    for (std::size_t n : {0u, 7u, 9u})
    {
        globalManipulatorState s;
        s.manipShape.resize(n, P3(5, 5, 5));
        EXPECT_FALSE(g.setState(s));
        EXPECT_EQ(g.box(), before);
        EXPECT_EQ(g.referenceCorners, globalManipulatorState().referenceShape);
    }
}

// --- the standard preset ---

TEST(globalManipulatorTest, standardManipulatorPresets)
{
    MANIP::standardManipulator m;
    EXPECT_FALSE(m.displayCorners.cV());
    EXPECT_FALSE(m.displayScaleArrows.cV());
    EXPECT_FALSE(m.displayShape.cV());
    int arrows = 0;
    for (const auto& shown : m.translationArrowDisplayed)
        arrows += shown.cV() ? 1 : 0;
    EXPECT_EQ(arrows, 3);
    EXPECT_TRUE(m.displayRotationCircles.cV());
    EXPECT_EQ(m.rotationCircles[0]->color.cV(), color(255, 0, 0, 255));
    EXPECT_EQ(m.rotationCircles[1]->color.cV(), color(0, 198, 0, 255));
    EXPECT_EQ(m.rotationCircles[2]->color.cV(), color(0, 0, 255, 255));
    EXPECT_FLOAT_EQ(m.circleRadius, 0.72f) << "the stored sizes wait for the next box change";
    m.reset();
    EXPECT_FLOAT_EQ(m.circleRadius, 50.0f);
    EXPECT_FLOAT_EQ(m.circleThickness, 0.4f);
    EXPECT_FLOAT_EQ(m.translationArrows[1]->headLength.cV(), 8.0f);
    expectNear(m.translationArrows[2]->origin.cV(), P3(50.4f, 0, 0), 1e-4f);
    m.scaleManip(P3(3, 3, 3));
    EXPECT_FLOAT_EQ(m.circleRadius, 50.0f) << "whatever the size of the box";
}

} // namespace
