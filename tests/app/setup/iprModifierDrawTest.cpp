#include "app/setup/iprModifier.h"

#include "tests/app/setup/iprFixture.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

namespace
{

using namespace teeth_position_test;
using RIR::MATH::matrix4;

// The step in a real window on the case. The step goes first (it listens to the case), then the case,
// while the window that drew its meshes can still release what they hold of it.
struct drawnStep
{
    drawnStep()
    {
        f.app.openCase = &kase.sheet;
        if (f.opened)
            c = f.add<wizard>(static_cast<RIR::CAM::trackballNode*>(nullptr));
    }
    ~drawnStep()
    {
        if (!c)
            return;
        c->waitForWorker();
        static_cast<RIR::GUI::guiController*>(f.main.getGuiController())->erase("TOOL");
    }

    roveze_test::toolFrame f;
    teethPositionCase kase;
    wizard* c = nullptr;
};

// Outside the mode the tool draws nothing; in it, the blade (the window's frames, which the step asks
// for all the time, cannot tell the tool's own request apart).
TEST(iprModifierDraw, theBladeIsDrawnOnlyInTheMode)
{
    drawnStep s;
    ASSERT_TRUE(s.f.opened && s.c);
    s.f.shoot(s.c, wizard::TOOL_STATE);
    ASSERT_TRUE(s.c->archModifiers[0]);
    RIR::RENDERING::renderingContext* context = s.f.main.getRenderingContext();
    iprModifier& ipr = s.c->ipr;
    ipr.reset();
    ipr.work.outlineA = ipr_test::rim(1.0f);
    ipr.work.outlineB = ipr_test::rim(-1.0f);
    ASSERT_TRUE(computeToothPairPlane(ipr.work));
    ipr.draw(context, matrix4<float>::IDENTITY());
    EXPECT_FALSE(ipr.work.blade.wasDrawn());
    ASSERT_TRUE(ipr.selectToothPairAt(0, 0, 1));
    ipr.draw(context, matrix4<float>::IDENTITY());
    EXPECT_TRUE(ipr.work.blade.wasDrawn());
    // The step's window in the mode (the scene's own drawing places the blade in its frames).
    roveze_test::writePngArtefact("iprModifierMode", roveze_test::toolFrame::width, roveze_test::toolFrame::height,
                                  s.f.draw(s.c));
    ipr.endIprMode();
}

} // namespace
