#include "tests/app/bases/virtualBaseStepsFixture.h"

#include "engine/gui/item.h"
#include "platform/messageBox.h"

#include <gtest/gtest.h>

namespace
{

using namespace vb_test;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;

// Every piece of the shared data holds something.
void fill(virtualBaseCase& c)
{
    virtualBaseData& d = c.data();
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        d.outline[arch].controlPoints.emplace_back(RIR::MATH::point3<float>(30, 30, 0), 0u, 0u);
        d.outline[arch].meshes.assign(1, c.archMesh(arch));
        d.trimmedArch[arch].clone(&c.grid.node);
        d.outlineVertices[arch] = {1, 2, 3};
        d.baseModel[arch].clone(&c.grid.node);
        d.openMouthTransform[arch].setTranslate(1, 2, 3);
    }
}

void expectFresh(virtualBaseCase& c)
{
    const virtualBaseData& d = c.data();
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        SCOPED_TRACE(arch);
        EXPECT_TRUE(d.outline[arch].controlPoints.empty());
        EXPECT_EQ(d.trimmedArch[arch].getEditMesh().fn(), 0u);
        EXPECT_TRUE(d.outlineVertices[arch].empty());
        EXPECT_EQ(d.baseModel[arch].getEditMesh().fn(), 0u);
        EXPECT_EQ(d.openMouthTransform[arch], RIR::MATH::matrix4<float>());
    }
}

TEST(gwWizardContainerVB, enteringAgainAfterLeavingGivesAnEmptyToolWithThreeEntries)
{
    enum leaving
    {
        CANCELLED,
        FINISHED
    };
    for (leaving how : {CANCELLED, FINISHED})
    {
        SCOPED_TRACE(how == CANCELLED ? "cancelled" : "finished");
        virtualBaseCase c;
        ASSERT_TRUE(c.opened);
        c.start();
        ASSERT_EQ(c.state(), 21u) << "the entry state goes on to the outlines";
        EXPECT_EQ(c.flowEntries(), 3u);
        fill(c);
        if (how == CANCELLED)
        {
            RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
            shell_test::click(c.vb()->getCancel());
        }
        else
        {
            // The tool's end leaves the container as it was.
            c.enter(0);
        }
        c.frames(2);
        ASSERT_EQ(c.state(), 0u);
        c.start();
        EXPECT_EQ(c.state(), 21u);
        expectFresh(c);
        const std::vector<gToolboxWorkflow::stepType>& flow = c.window.toolboxWorkflow->steps;
        ASSERT_EQ(flow.size(), 3u);
        const unsigned states[3] = {21, 23, 24};
        const char* pictures[3] = {"RES_TRIM_MODEL32", "RES_ORTHO_VIRTUAL_BASE", "RES_ORTHO_ICON"};
        const unsigned captions[3] = {323, 325, 326};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(flow[k].state, states[k]);
            EXPECT_EQ(flow[k].picture, pictures[k]);
            EXPECT_EQ(shell_test::utf8(flow[k].tooltip), c.text(captions[k]));
            EXPECT_FALSE(flow[k].tooltip.empty());
        }
    }
}

TEST(gwWizardContainerVB, showingInAnotherStateAddsNoEntries)
{
    for (unsigned long state : {21ul, 23ul, 24ul})
    {
        SCOPED_TRACE(state);
        virtualBaseCase c;
        ASSERT_TRUE(c.opened);
        c.enter(state);
        c.frames(3);
        EXPECT_TRUE(c.vb()->visible.cV());
        EXPECT_EQ(c.state(), state);
        EXPECT_EQ(c.flowEntries(), 0u);
    }
}

TEST(gwWizardContainerVB, nextWaitsForAFifthPointOnBothOutlines)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    std::vector<std::vector<float>> first = virtualBaseCase::ring(4);
    c.draw(0, first);
    c.draw(1, virtualBaseCase::ring(12));
    c.frames(2);
    EXPECT_FALSE(c.vb()->getNext()->enabled.cV()) << "4 and 12 points";
    // The fifth point alone, as the editor adds it: the point, then the current point moves to it.
    polylineDescriptor& line = c.data().outline[0];
    const polylineDescriptor fifth = roveze_test::gridPolyline(c.grid, virtualBaseCase::scaled({{1.2f, 1.3f}}));
    line.controlPoints.push_back(fifth.controlPoints[0]);
    line.currentControlPoint.setValue(4);
    EXPECT_TRUE(c.vb()->getNext()->enabled.cV()) << "5 and 12 points";
    EXPECT_EQ(gwDefinePolyline::nextInputName(0), "gwDefinePolyline.CurrCP0");
    EXPECT_EQ(gwDefinePolyline::nextInputName(1), "gwDefinePolyline.CurrCP1");
}

TEST(gwWizardContainerVB, prevNextAndCancelFollowStateAndBusy)
{
    struct row
    {
        unsigned long state;
        bool busy;
        bool prev, next, cancel;
    } rows[] = {{21, false, false, true, true}, {21, true, false, false, false}, {23, false, true, true, true},
                {23, true, false, false, false}, {24, false, true, true, true},  {24, true, false, false, false}};
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    c.draw(0, virtualBaseCase::pentagon());
    c.draw(1, virtualBaseCase::pentagon());
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.state << (r.busy ? " busy" : ""));
        c.enter(r.state);
        c.states().setBusy(r.busy);
        c.frames(1);
        EXPECT_EQ(c.vb()->getPrev()->enabled.cV(), r.prev);
        EXPECT_EQ(c.vb()->getNext()->enabled.cV(), r.next);
        EXPECT_EQ(c.vb()->getCancel()->enabled.cV(), r.cancel);
        c.states().setBusy(false);
    }
}

TEST(gwWizardContainerVB, cancelAsksAndOnlyYesResetsTheTool)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    ASSERT_TRUE(c.trimBoth());
    ASSERT_EQ(c.state(), 23u);
    const unsigned kept = c.data().trimmedArch[1].getEditMesh().fn();
    ASSERT_GT(kept, 0u);

    RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
    shell_test::click(c.vb()->getCancel());
    EXPECT_EQ(c.state(), 23u) << "No keeps the state";
    EXPECT_EQ(c.data().trimmedArch[1].getEditMesh().fn(), kept) << "and the data";
    EXPECT_EQ(c.data().outline[0].controlPoints.size(), 5u);

    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    shell_test::click(c.vb()->getCancel());
    const std::string question = c.text(8) + "\n" + c.text(494) + "\n" + c.text(479);
    EXPECT_EQ(shell_test::boxTexts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(c.state(), 0u);
    for (unsigned arch = 0; arch < 2; ++arch)
        EXPECT_EQ(c.data().trimmedArch[arch].getEditMesh().fn(), 0u) << arch;
}

} // namespace
