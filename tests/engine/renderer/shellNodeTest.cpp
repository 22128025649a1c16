#include "engine/renderer/node.h"
#include "tests/engine/renderer/sceneLog.h"

#include <gtest/gtest.h>

using RIR::SG::node;
using RIR::SG::shellNode;
using namespace roveze_test;

namespace
{

using loggingShell = loggingNodeOf<shellNode>;

// A state-like target with a callback and a child of its own, and a shell with a callback and two
// children.
struct lendingScene
{
    lendingScene()
    {
        targetCallback.attachTo(target);
        shellCallback.attachTo(shell);
        ownChild.connect(&target, false);
        linkUnder(shell, {&s1, &s2});
        shell.target = &target;
    }
    sceneLog log;
    contexts ctx;
    stateLikeNode target{&log, "T"};
    callbackLog targetCallback{&log, "T"};
    loggingNode ownChild{&log, "t1"};
    shellNode shell;
    callbackLog shellCallback{&log, "S"};
    loggingNode s1{&log, "s1"}, s2{&log, "s2"};
};

} // namespace

TEST(sgShellNode, lendsItsTargetToItsOwnChildren)
{
    lendingScene s;
    s.shell.render(&s.ctx.rendering);
    EXPECT_EQ(s.log, (sceneLog{"push:T", "cb:T", "r:s1", "r:s2", "pop:T"}));
    EXPECT_EQ(s.targetCallback.seenContext, &s.ctx.rendering);

    s.log.clear();
    s.shell.update(&s.ctx.rendering, &s.ctx.update);
    EXPECT_EQ(s.log, (sceneLog{"push:T", "cb:T", "u:s1", "u:s2", "pop:T"}));
    EXPECT_EQ(s.targetCallback.seenUpdate, &s.ctx.update);
    EXPECT_EQ(s.target.getShellHost(), nullptr);

    // The target's flag is for its own parents; the shell lends it all the same.
    s.target.disabled.setValue(true);
    s.log.clear();
    s.shell.render(&s.ctx.rendering);
    EXPECT_EQ(s.log, (sceneLog{"push:T", "cb:T", "r:s1", "r:s2", "pop:T"}));
}

TEST(sgShellNode, theTargetKnowsItsHostUntilItsChildrenAreVisited)
{
    lendingScene s;
    const RIR::SG::shellNode* hostInCallback = nullptr;
    const RIR::SG::shellNode* hostOfCopy = &s.shell;
    const RIR::SG::shellNode* hostInChild = &s.shell;
    struct probe
    {
        void onRender(RIR::RENDERING::renderingContext*)
        {
            *seen = target->getShellHost();
            *copied = node(*target).getShellHost();
        }
        const node* target;
        const RIR::SG::shellNode** seen;
        const RIR::SG::shellNode** copied;
    } p{&s.target, &hostInCallback, &hostOfCopy};
    s.target.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&probe::onRender>(&p);
    s.s1.action = [&]() { hostInChild = s.target.getShellHost(); };

    s.shell.render(&s.ctx.rendering);
    EXPECT_EQ(hostInCallback, &s.shell);
    EXPECT_EQ(hostOfCopy, nullptr);
    EXPECT_EQ(hostInChild, nullptr);
    EXPECT_EQ(s.target.getShellHost(), nullptr);
}

TEST(sgShellNode, withoutTargetOrWithBypassItIsAPlainNode)
{
    for (bool bypass : {false, true})
    {
        lendingScene s;
        if (bypass)
            s.shell.bypass.setValue(true);
        else
            s.shell.target = nullptr;
        s.shell.render(&s.ctx.rendering);
        s.shell.update(&s.ctx.rendering, &s.ctx.update);
        EXPECT_EQ(s.log, (sceneLog{"cb:S", "r:s1", "r:s2", "cb:S", "u:s1", "u:s2"})) << bypass;
    }
}

TEST(sgShellNode, aDisabledChildOfTheShellIsSkippedWhileLent)
{
    lendingScene s;
    s.s1.disabled.setValue(true);
    s.shell.render(&s.ctx.rendering);
    EXPECT_EQ(s.log, (sceneLog{"push:T", "cb:T", "r:s2", "pop:T"}));
}

TEST(sgShellNode, aTargetLinkedBelowItsShellWalksItsOwnChildrenThere)
{
    // shell -> a -> T -> t1, and the shell lends T: below a, T is an ordinary child.
    sceneLog log;
    contexts ctx;
    shellNode shell;
    loggingNode a(&log, "a"), t1(&log, "t1");
    stateLikeNode t(&log, "T");
    a.connect(&shell, false);
    t.connect(&a, false);
    t1.connect(&t, false);
    shell.target = &t;
    shell.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"push:T", "r:a", "push:T", "r:t1", "pop:T", "pop:T"}));
}

TEST(sgShellNode, nestedShellsOfOneTargetEachLendIt)
{
    sceneLog log;
    contexts ctx;
    stateLikeNode t(&log, "T");
    loggingShell outer(&log, "S1"), inner(&log, "S2");
    loggingNode x(&log, "x"), y(&log, "y");
    linkUnder(outer, {&inner, &x});
    y.connect(&inner, false);
    outer.target = &t;
    inner.target = &t;
    outer.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:S1", "push:T", "r:S2", "push:T", "r:y", "pop:T", "r:x", "pop:T"}));
}

TEST(sgShellNode, lendingThatWouldNeverEndFallsBackToAPlainNode)
{
    sceneLog log;
    contexts ctx;

    // A shell that is its own target runs its callback and its children once.
    loggingShell self(&log, "S");
    callbackLog selfCallback{&log, "S"};
    selfCallback.attachTo(self);
    loggingNode child(&log, "c");
    child.connect(&self, false);
    self.target = &self;
    self.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:S", "r:S", "cb:S", "r:c"}));
    EXPECT_EQ(self.getShellHost(), nullptr);

    // Two shells that target each other: the second lends the first, which, already lent, walks the
    // second's children as a plain node.
    log.clear();
    loggingShell s1(&log, "S1"), s2(&log, "S2");
    loggingNode x(&log, "x"), y(&log, "y");
    x.connect(&s1, false);
    y.connect(&s2, false);
    s1.target = &s2;
    s2.target = &s1;
    s1.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:S1", "r:S2", "r:S1", "r:y"}));
    EXPECT_EQ(s1.getShellHost(), nullptr);
    EXPECT_EQ(s2.getShellHost(), nullptr);
}
