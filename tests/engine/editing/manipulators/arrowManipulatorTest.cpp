// The arrow manipulator: construction and linked styling, picking, drag steps along the arrow, init.
#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::CORE::color;
using RIR::MATH::ray3;
using RIR::MESH::EDITING::MANIPULATOR::arrowManipulator;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

ray3<float> rayOf(const P3& origin, const P3& direction)
{
    ray3<float> r;
    r.origin = origin;
    r.direction = direction;
    return r;
}

// Straight down onto the plane z = 0 at (x, y).
ray3<float> downAt(float x, float y = 0.0f)
{
    return rayOf(P3(x, y, 5), P3(0, 0, -1));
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

// An arrow of extent 1 along +X from the origin, drawn once so that its meshes exist.
struct arrowScene
{
    arrowScene() : context(&render, nullptr)
    {
        manip.render(&context);
        transformChanges.watch(manip.transform);
        translationChanges.watch(manip.lastTranslation);
    }
    void press(ray3<float> r) { manip.onMouseDragEnter(0, 0, r); }
    void drag(ray3<float> r) { manip.onMouseDrag(0, 0, r); }

    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context;
    arrowManipulator manip{P3(0, 0, 0), P3(1, 0, 0)};
    changeCounter transformChanges, translationChanges;
};

bool near(const M4& a, const M4& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.getArray()[i] - b.getArray()[i]) > 1e-5f)
            return false;
    return true;
}

} // namespace

TEST(arrowManipulator, theTwoPointFormTakesItsLengthFromTheDirection)
{
    arrowManipulator m(P3(0, 0, 0), P3(2, 0, 0));
    EXPECT_FLOAT_EQ(m.getLength(), 2.0f);
    EXPECT_EQ(m.getNormalizedDirection(), P3(1, 0, 0));
    EXPECT_EQ(m.getDirection(), P3(2, 0, 0));
    EXPECT_EQ(m.getOrigin(), P3(0, 0, 0));
    EXPECT_EQ(m.manipulatorName, "arrowManipulator");
    EXPECT_EQ(m.transform.cV(), M4());
    ASSERT_EQ(m.arrows.size(), 1u);
    EXPECT_TRUE(m.arrows[0]->isConnectTo(&m)) << "the arrow is the manipulator's child";

    arrowManipulator sized(P3(1, 1, 1), P3(0, 0, 4), 0.5f);
    EXPECT_FLOAT_EQ(sized.getLength(), 0.5f);
    EXPECT_EQ(sized.getDirection(), P3(0, 0, 0.5f));
    EXPECT_EQ(sized.manipulatorName, "");
    EXPECT_EQ(sized.disabledColor.cV(), color(176, 176, 176, 255));
    EXPECT_EQ(sized.arrows[0]->bodyDisabledColor.cV(), color(176, 176, 176, 255));
    EXPECT_EQ(m.arrows[0]->bodyDisabledColor.cV(), color(0, 0, 0, 0)) << "linked in the sized form only";
}

TEST(arrowManipulator, theArrowFollowsTheColourAndMaterialFieldsByValue)
{
    arrowManipulator m(P3(0, 0, 0), P3(1, 0, 0));
    auto& a = *m.arrows[0];
    EXPECT_EQ(a.headColor.cV(), color(255, 0, 0, 255));
    EXPECT_EQ(a.bodyPickedColor.cV(), color(0, 255, 255, 255));
    EXPECT_EQ(a.headHighlightColor.cV(), color(255, 255, 0, 255));
    const RIR::RENDERING::RENDERSTATE::materialstate defaults;
    EXPECT_EQ(m.arrowMaterialEmissive.cV(), defaults.frontEmissive.cV());
    EXPECT_EQ(m.arrowMaterialSpecular.cV(), defaults.frontSpecular.cV());

    m.arrowColor.setValue(color(1, 2, 3, 255));
    m.arrowHighlightColor.setValue(color(4, 5, 6, 255));
    m.arrowMaterialAmbient.setValue(color(7, 8, 9, 255));
    m.arrowMaterialShininess.setValue(12.0f);
    EXPECT_EQ(a.headColor.cV(), color(1, 2, 3, 255));
    EXPECT_EQ(a.bodyColor.cV(), color(1, 2, 3, 255));
    EXPECT_EQ(a.bodyHighlightColor.cV(), color(4, 5, 6, 255));
    EXPECT_EQ(a.material.frontAmbient.cV(), color(7, 8, 9, 255));
    EXPECT_FLOAT_EQ(a.material.frontShininess.cV(), 12.0f);

    m.picked.setValue(true);
    EXPECT_TRUE(a.picked.cV()) << "the manipulator's picked flag is copied to the arrow";
    m.picked.setValue(false);
    EXPECT_FALSE(a.picked.cV());
}

TEST(arrowManipulator, dragStepsMoveTheArrowByTheirComponentAlongIt)
{
    arrowScene s;
    s.press(downAt(0.55f));
    ASSERT_TRUE(s.manip.dragging);
    EXPECT_TRUE(s.manip.arrowPicked);
    EXPECT_TRUE(s.manip.arrows[0]->picked.cV() && s.manip.arrows[0]->highlighted.cV());
    EXPECT_EQ(s.transformChanges.count, 1) << "the press makes a zero step";
    EXPECT_EQ(s.translationChanges.count, 1) << "only the reset to zero at the press";

    const struct
    {
        ray3<float> ray;
        P3 origin, lastTranslation;
        float accumulated;
        int transformChanges, translationChanges;
    } steps[] = {
        {downAt(1.0f), P3(0.45f, 0, 0), P3(0.45f, 0, 0), 0.45f, 2, 2},
        {downAt(1.5f), P3(0.95f, 0, 0), P3(0.5f, 0, 0), 0.95f, 3, 3},
        // Across the arrow: transform is told, nothing moves.
        {downAt(1.5f, 3.0f), P3(0.95f, 0, 0), P3(0.5f, 0, 0), 0.95f, 4, 3},
        // Along the arrow's line: no nearest point, nothing at all.
        {rayOf(P3(0, 1, 0), P3(1, 0, 0)), P3(0.95f, 0, 0), P3(0.5f, 0, 0), 0.95f, 4, 3},
    };
    for (const auto& step : steps)
    {
        s.drag(step.ray);
        EXPECT_LT(RIR::MATH::maxDifference(s.manip.getOrigin(), step.origin), 1e-5f) << s.manip.getOrigin();
        EXPECT_LT(RIR::MATH::maxDifference(s.manip.lastTranslation.cV(), step.lastTranslation), 1e-5f);
        EXPECT_TRUE(near(s.manip.transform.cV(), M4().setTranslate(step.accumulated, 0, 0)));
        EXPECT_EQ(s.transformChanges.count, step.transformChanges);
        EXPECT_EQ(s.translationChanges.count, step.translationChanges);
    }
    EXPECT_TRUE(s.manip.arrows[0]->geometryDirty) << "the meshes follow at the next draw";

    ray3<float> away = downAt(0);
    s.manip.onMouseDragLeave(0, 0, away);
    EXPECT_FALSE(s.manip.dragging);
    EXPECT_TRUE(s.manip.arrowPicked) << "kept until the next press";
    s.drag(downAt(3.0f));
    EXPECT_LT(RIR::MATH::maxDifference(s.manip.getOrigin(), P3(0.95f, 0, 0)), 1e-5f) << "no drag after leave";
}

TEST(arrowManipulator, aPressThatFindsAnotherNodeFirstStartsNoDrag)
{
    arrowScene s;
    // A square just above the arrow, part of the manipulator.
    RIR::MESH::EDITING::editMeshNode cover;
    cover.addVertex(-2, -2, 1);
    cover.addVertex(2, -2, 1);
    cover.addVertex(2, 2, 1);
    cover.addVertex(-2, 2, 1);
    cover.addTriFace(0, 1, 2);
    cover.addTriFace(0, 2, 3);
    cover.checkState();
    s.manip.auxMeshes.push_back(&cover);
    s.press(downAt(0.55f));
    EXPECT_FALSE(s.manip.dragging);
    EXPECT_FALSE(s.manip.arrowPicked);
    s.press(downAt(0.55f, 3.0f));
    EXPECT_FALSE(s.manip.dragging) << "the cover alone";
    s.manip.auxMeshes.clear();
    s.press(downAt(5.0f));
    EXPECT_FALSE(s.manip.dragging) << "nothing at all";
    EXPECT_EQ(s.transformChanges.count, 0);
    EXPECT_EQ(s.translationChanges.count, 3) << "every press resets lastTranslation";
}

TEST(arrowManipulator, hoveringHighlightsTheArrowUnderTheMouse)
{
    arrowScene s;
    auto& a = *s.manip.arrows[0];
    a.picked.V() = true;
    ray3<float> over = downAt(0.55f), beside = downAt(0.55f, 2.0f);
    s.manip.onMouseMove(0, 0, over);
    EXPECT_TRUE(a.highlighted.cV());
    EXPECT_FALSE(a.picked.cV());
    s.manip.onMouseMove(0, 0, beside);
    EXPECT_FALSE(a.highlighted.cV()) << "the hit test lowers it";
}

TEST(arrowManipulator, initReplacesTheArrowAndResetsTheResults)
{
    arrowScene s;
    s.press(downAt(0.55f));
    s.drag(downAt(1.5f));
    ASSERT_NE(s.manip.transform.cV(), M4());
    s.manip.init(P3(1, 2, 3), P3(0, 3, 0));
    EXPECT_EQ(s.manip.transform.cV(), M4());
    EXPECT_EQ(s.manip.lastTranslation.cV(), P3(0, 0, 0));
    EXPECT_EQ(s.manip.getOrigin(), P3(1, 2, 3));
    EXPECT_EQ(s.manip.getNormalizedDirection(), P3(0, 1, 0));
    EXPECT_FLOAT_EQ(s.manip.getLength(), 3.0f);
    EXPECT_FLOAT_EQ(s.manip.arrows[0]->headLength.cV(), 0.9f) << "the sizes follow the new extent";
    EXPECT_TRUE(s.manip.arrows[0]->geometryDirty);
    s.manip.init(P3(0, 0, 0), P3(0, 0, 1), 2.0f);
    EXPECT_EQ(s.manip.getDirection(), P3(0, 0, 2));
}

TEST(arrowManipulator, drawingCapturesTheViewAndDrawsOnlyWhileVisible)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    arrowManipulator m(P3(0, 0, 0), P3(1, 0, 0));
    m.visible.setValue(false);
    m.render(&context);
    EXPECT_TRUE(m.arrows[0]->geometryDirty) << "hidden: nothing drawn";
    render.setTransformState(M4().setTranslate(1, 2, 3));
    m.visible.setValue(true);
    const std::size_t before = render.sentStates.size();
    m.render(&context);
    EXPECT_FALSE(m.arrows[0]->geometryDirty);
    EXPECT_EQ(m.getCurrentManipTransformState().world().cV(), M4().setTranslate(1, 2, 3));
    bool depthTested = false, lit = false;
    for (std::size_t i = before; i < render.sentStates.size(); ++i)
    {
        if (auto* z = dynamic_cast<const RIR::RENDERING::RENDERSTATE::zbufferstate*>(render.sentStates[i]))
            depthTested = depthTested || z->enable.cV();
        if (auto* l = dynamic_cast<const RIR::RENDERING::RENDERSTATE::lightstate*>(render.sentStates[i]))
            lit = lit || (l->enable && l->diffuse == color(120, 120, 120, 255));
    }
    EXPECT_TRUE(depthTested && lit);
    EXPECT_EQ(context.renderStateStack->getDepth(RIR::RENDERING::RENDERSTATE::renderstate::RS_ZBUFFER), 1u)
        << "every state popped again";
}
