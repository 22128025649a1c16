#include "common/tools/gwCutClose.h"

#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "tests/common/tools/toolHost.h"

#include <gtest/gtest.h>

using namespace RIR;
using rule = gwToolContainer::TOOL_RULE;

TEST(gwToolContainer, familyRulesOverStateBusyAndHistory)
{
    struct row
    {
        unsigned long state;
        bool busy;
        unsigned undo, redo;
        bool stepNext;
        bool visible, tools, undoOn, redoOn, next;
    };
    const std::uint32_t S = 1092;
    const row rows[] = {
        {1000, false, 5, 5, true, false, false, false, false, false},
        {S, false, 0, 0, true, true, true, false, false, true},
        {S, false, 1, 1, true, true, true, false, true, true},
        {S, false, 2, 0, false, true, true, true, false, false},
        {S, true, 9, 9, true, true, false, false, false, false},
        {S + 0x100000000ul, false, 2, 1, true, false, false, false, false, false},
    };
    for (const row& r : rows)
    {
        gwToolContainer::ruleInputs in{r.state, r.busy, r.undo, r.redo, r.stepNext};
        const std::string at = std::to_string(r.state) + (r.busy ? " busy " : " ") + std::to_string(r.undo) +
                               "/" + std::to_string(r.redo);
        EXPECT_EQ(gwToolContainer::ruleValue(gwToolContainer::RULE_VISIBLE, S, in), r.visible) << at;
        EXPECT_EQ(gwToolContainer::ruleValue(gwToolContainer::RULE_TOOLS, S, in), r.tools) << at;
        EXPECT_EQ(gwToolContainer::ruleValue(gwToolContainer::RULE_UNDO, S, in), r.undoOn) << at;
        EXPECT_EQ(gwToolContainer::ruleValue(gwToolContainer::RULE_REDO, S, in), r.redoOn) << at;
        EXPECT_EQ(gwToolContainer::ruleValue(gwToolContainer::RULE_NEXT, S, in), r.next) << at;
    }
}

TEST(gwToolContainer, visibleOnlyInItsStateAndNextOffWhileBusy)
{
    roveze_test::toolHost<gwWizardContainerCutClose> t(nullptr);
    gwWizardContainerCutClose* c = t.container;
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->visible.cV());
    EXPECT_FALSE(c->getPrev()->enabled.cV());
    t.enter(1000);
    EXPECT_FALSE(c->visible.cV());
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    EXPECT_TRUE(c->visible.cV());
    EXPECT_TRUE(c->getStep()->visible.cV());
    EXPECT_FALSE(t.states.busy.cV()) << "the show worker cleared it";
    EXPECT_TRUE(c->getNext()->enabled.cV());
    EXPECT_TRUE(c->getCancel()->enabled.cV());
    t.states.busy.setValue(true);
    EXPECT_FALSE(c->getNext()->enabled.cV());
    EXPECT_FALSE(c->getCancel()->enabled.cV());
    t.states.busy.setValue(false);
    EXPECT_TRUE(c->getCommand()->visible.cV());
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 296.0f);
    t.enter(0);
    EXPECT_FALSE(c->visible.cV());
}

TEST(gwToolContainer, cancelAsksAndOnYesEmptiesTheToolAndGoesToZero)
{
    roveze_test::toolHost<gwWizardContainerCutClose> t(nullptr);
    gwWizardContainerCutClose* c = t.container;
    ASSERT_NE(c, nullptr);
    c->setCancelState(1000);
    MESH::EDITING::editMeshNode cube;
    cube.makeCube();
    ASSERT_TRUE(c->addModelFromMesh(&cube, &t.host.app, 0, 0, 0, false));
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    t.states.changes.clear();

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    t.click(c->getCancel());
    EXPECT_TRUE(t.states.changes.empty());
    EXPECT_EQ(c->getModelsCount(0), 1u);

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    t.click(c->getCancel());
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0ul}) << "not the cancel state the host set";
    EXPECT_EQ(c->getModelsCount(0), 0u);
    const auto boxes = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].type & 0xF, PLATFORM::MB_YESNO);
    EXPECT_NE(boxes[0].text.find("\n"), std::string::npos) << "three translated lines";
}
