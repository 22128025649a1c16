#include "engine/renderer/node.h"
#include "tests/engine/renderer/sceneLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::SG::node;

namespace
{

using visitLog = roveze_test::sceneLog;
using roveze_test::loggingNode;

// A callback target that records the contexts it was called with.
struct callbackTarget
{
    void onUpdate(RIR::RENDERING::renderingContext* c, RIR::SYSTEM::updateContext* u)
    {
        seenContext = c;
        seenUpdate = u;
        log->push_back("callback");
    }
    void onRender(RIR::RENDERING::renderingContext* c)
    {
        seenContext = c;
        log->push_back("callback");
    }
    visitLog* log;
    RIR::RENDERING::renderingContext* seenContext = nullptr;
    RIR::SYSTEM::updateContext* seenUpdate = nullptr;
};

// Deletes a sibling node while it is rendered.
struct deletingNode : node
{
    void render(RIR::RENDERING::renderingContext*) override
    {
        delete victim;
        victim = nullptr;
    }
    node* victim = nullptr;
};

RIR::RENDERING::renderingContext* fakeContext()
{
    return reinterpret_cast<RIR::RENDERING::renderingContext*>(0x1000);
}
RIR::SYSTEM::updateContext* fakeUpdate()
{
    return reinterpret_cast<RIR::SYSTEM::updateContext*>(0x2000);
}

} // namespace

TEST(sgNode, disabledChildSkipsItsSubtreeInBothTraversals)
{
    visitLog log;
    loggingNode root(&log, "root"), a(&log, "a"), b(&log, "b"), c(&log, "c"), a1(&log, "a1"), b1(&log, "b1");
    a.connect(&root, false);
    b.connect(&root, false);
    c.connect(&root, false);
    a1.connect(&a, false);
    b1.connect(&b, false);
    b.disabled.setValue(true);

    root.update(fakeContext(), fakeUpdate());
    EXPECT_EQ(log, (visitLog{"u:root", "u:a", "u:a1", "u:c"}));
    log.clear();
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"r:root", "r:a", "r:a1", "r:c"}));

    b.disabled.setValue(false);
    log.clear();
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"r:root", "r:a", "r:a1", "r:b", "r:b1", "r:c"}));
}

TEST(sgNode, disabledIsReadThroughItsMaster)
{
    visitLog log;
    loggingNode root(&log, "root"), child(&log, "child");
    child.connect(&root, false);
    RIR::SYSTEM::field<bool> hideAll(true);
    child.disabled.connect(&hideAll, true);
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"r:root"}));
}

TEST(sgNode, callbacksRunBeforeTheChildrenWithTheCallersContexts)
{
    visitLog log;
    callbackTarget target{&log};
    loggingNode child(&log, "child");
    node root;
    child.connect(&root, false);
    root.updateCallBack = RIR::SYSTEM::makeSharedDelegate<&callbackTarget::onUpdate>(&target);
    root.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&callbackTarget::onRender>(&target);

    root.update(fakeContext(), fakeUpdate());
    EXPECT_EQ(log, (visitLog{"callback", "u:child"}));
    EXPECT_EQ(target.seenContext, fakeContext());
    EXPECT_EQ(target.seenUpdate, fakeUpdate());

    log.clear();
    target.seenContext = nullptr;
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"callback", "r:child"}));
    EXPECT_EQ(target.seenContext, fakeContext());
}

TEST(sgNode, aNodeUnderTwoParentsIsVisitedUnderEach)
{
    visitLog log;
    loggingNode root(&log, "root"), left(&log, "left"), right(&log, "right"), shared(&log, "shared");
    left.connect(&root, false);
    right.connect(&root, false);
    shared.connect(&left, false);
    shared.connect(&right, false);
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"r:root", "r:left", "r:shared", "r:right", "r:shared"}));
    log.clear();
    root.update(fakeContext(), fakeUpdate());
    EXPECT_EQ(log, (visitLog{"u:root", "u:left", "u:shared", "u:right", "u:shared"}));
}

TEST(sgNode, aChildDestroyedDuringTheWalkIsNotVisited)
{
    visitLog log;
    node root;
    deletingNode first;
    auto* second = new loggingNode(&log, "second");
    loggingNode third(&log, "third");
    first.connect(&root, false);
    second->connect(&root, false);
    third.connect(&root, false);
    first.victim = second;
    root.render(fakeContext());
    EXPECT_EQ(log, (visitLog{"r:third"}));
    EXPECT_EQ(root.getSlavesCount(), 2);
}

TEST(sgNode, nameAndCopies)
{
    node n;
    EXPECT_EQ(n.getId(), "");
    n.setId("camera");
    n.disabled.setValue(true);
    node parent;
    n.connect(&parent, false);
    const node copy(n);
    EXPECT_EQ(copy.getId(), "camera");
    EXPECT_TRUE(copy.disabled.cV());
    EXPECT_FALSE(copy.isConnected());
}
