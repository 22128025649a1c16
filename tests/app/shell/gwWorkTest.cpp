#include "app/shell/gwWork.h"

#include "common/frame/winPlugin.h"
#include "engine/gui/item.h"
#include "engine/renderer/transformState.h"
#include "tests/app/shell/stepsFixture.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using namespace shell_test;
using RIR::MATH::matrix4;

namespace
{

matrix4<float> translation(float x, float y, float z)
{
    matrix4<float> m;
    m.setTranslate(x, y, z);
    return m;
}

bool sameMatrix(const matrix4<float>& a, const matrix4<float>& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(a[r][c] - b[r][c]) > 1e-5f)
                return false;
    return true;
}

// The application's case with a box upper arch at the origin and a flatter box lower arch beside it,
// its local origin done, shown in the work state.
void openBoxCase(openProgram& program)
{
    orthoWorkSheet& sheet = *program.app.getOrthoWorkSheet();
    sheet.setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"Rossi", L"P-1", L"Bianchi", L"Anna", L"Bianchi", L"",
                      L"", L"", L"2000-01-02", L"7", L"F");
    modelSet* set = sheet.getModelSet(0);
    roveze_test::box(*set->getMesh(0, false), 0.0f, 1.0f);
    roveze_test::box(*set->getMesh(1, false), 6.0f, 0.5f);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    set->setLocalOrigoDone();
    program.states().changeTo(0, nullptr);
    for (int i = 0; i < 3; ++i)
        program.pass();
}

} // namespace

// Coming back to the work state with the mouth shown closed recomputes the open-mouth transforms and
// shows both arches; with the mouth shown open the arrangement stays as it was.
TEST(gwWorkReturn, theMouthClosedRecomputesTheOpenMouthTransformsTheMouthOpenKeepsThem)
{
    for (const bool open : {false, true})
    {
        SCOPED_TRACE(open ? "mouth open" : "mouth closed");
        openProgram program;
        ASSERT_TRUE(program.opened);
        openBoxCase(program);
        orthoWorkSheet& sheet = *program.app.getOrthoWorkSheet();
        modelSet* set = sheet.getModelSet(0);
        const matrix4<float> marker = translation(0.0f, 0.0f, 77.0f);
        set->setOpenMouthUpperTransform(marker);
        set->setOpenMouthLowerTransform(marker);
        sheet.openMouth.setValue(open);
        sheet.showModelMode.setValue(open ? 2ul : 1ul);
        program.states().changeTo(1098, nullptr);
        program.pass();
        program.states().changeTo(0, nullptr);
        program.pass();

        EXPECT_TRUE(program.win.workStep->RIR::GUI::window::visible.cV());
        EXPECT_EQ(sheet.openMouth.cV(), open);
        EXPECT_EQ(sheet.showModelMode.cV(), 2ul);
        EXPECT_EQ(sameMatrix(set->getOpenMouthUpperTransform(), marker), open);
        EXPECT_EQ(sameMatrix(set->getOpenMouthLowerTransform(), marker), open);
        if (!open)
        {
            // The upper arch turned over about x, the two apart along z.
            EXPECT_FLOAT_EQ(set->getOpenMouthUpperTransform()[1][1], -1.0f);
            EXPECT_GT(set->getOpenMouthLowerTransform()[3][2], 0.0f);
        }
    }
}

// The work step frames what the arch selection shows: the upper arch, the lower arch or both.
TEST(gwWorkFraming, theFramedBoxFollowsTheArchSelection)
{
    openProgram program;
    ASSERT_TRUE(program.opened);
    openBoxCase(program);
    orthoWorkSheet& sheet = *program.app.getOrthoWorkSheet();
    modelSet* set = sheet.getModelSet(0);
    for (const unsigned long selection : {0ul, 1ul, 2ul})
    {
        SCOPED_TRACE(selection);
        sheet.showModelMode.setValue(selection);
        program.pass();
        RIR::MATH::axisAlignedBox3<float> box;
        getArchBoundingBox(box, set->getMesh(0, false), set->getMesh(1, false), set->getOpenMouthUpperTransform(),
                           set->getOpenMouthLowerTransform(), selection, false);
        RIR::RENDERING::transformState expected;
        ASSERT_TRUE(winPlugin::frameView(&expected, box.getCenter(), box.diag(), 0.5f));
        EXPECT_TRUE(sameMatrix(program.win.workStep->transformState->world().cV(), expected.world().cV()));
    }
    // Each selection frames its own box: the upper arch alone is not framed as both.
    RIR::MATH::axisAlignedBox3<float> upper, both;
    getArchBoundingBox(upper, set->getMesh(0, false), nullptr, matrix4<float>(), matrix4<float>(), 0, false);
    getArchBoundingBox(both, set->getMesh(0, false), set->getMesh(1, false), matrix4<float>(), matrix4<float>(), 2,
                       false);
    EXPECT_GT(both.diag(), upper.diag());
}

// The work screen with both arches, the mouth shown closed and then open, kept as pictures.
TEST(gwWorkScreen, bothArchesWithTheMouthClosedAndOpen)
{
    openProgram program;
    ASSERT_TRUE(program.opened);
    openBoxCase(program);
    const std::vector<std::uint8_t> closed = screenshot(program, "gwWork_bothArchesMouthClosed");
    ASSERT_FALSE(closed.empty());
    RIR::SYSTEM::INPUT::inputEvent click(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, program.win.gOpenMouth, nullptr, 1,
                                         1, 0, 0, 0);
    program.win.onOpenCloseMouth(&click);
    ASSERT_TRUE(program.app.getOrthoWorkSheet()->openMouth.cV());
    const std::vector<std::uint8_t> open = screenshot(program, "gwWork_bothArchesMouthOpen");
    ASSERT_FALSE(open.empty());
    EXPECT_NE(open, closed);
}
