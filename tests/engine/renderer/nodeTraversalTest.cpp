#include "engine/renderer/node.h"
#include "tests/engine/renderer/sceneLog.h"
#include "tests/support/reusedSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using RIR::SG::node;
using namespace roveze_test;

TEST(sgTraversal, childrenInSlaveOrderDepthFirstWithTheirParentLinks)
{
    sceneLog log;
    contexts ctx;
    loggingNode root(&log, "root"), a(&log, "a"), b(&log, "b"), c(&log, "c"), a1(&log, "a1"), a2(&log, "a2");
    c.connect(&root, false);
    b.connectBefore(&root, &c, false);
    a.connectBefore(&root, &b, false);
    a2.connect(&a, false);
    a1.connectBefore(&a, &a2, false);

    root.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:root", "r:a", "r:a1", "r:a2", "r:b", "r:c"}));
    log.clear();
    root.update(&ctx.rendering, &ctx.update);
    EXPECT_EQ(log, (sceneLog{"u:root", "u:a", "u:a1", "u:a2", "u:b", "u:c"}));

    EXPECT_EQ(a1.getFrontMaster(), &a);
    EXPECT_EQ(a.getFrontMaster(), &root);
    EXPECT_TRUE(a2.isChildOf(&root));
    EXPECT_FALSE(b.isChildOf(&a));
    EXPECT_EQ(root.getIndexOfSlave(&c), 2);
}

TEST(sgTraversal, aNodeRunsItsOwnTraversalWhateverItsFlag)
{
    // The flag is read by parents (and by the controller for the root), not by the node itself.
    sceneLog log;
    contexts ctx;
    loggingNode root(&log, "root"), child(&log, "child");
    child.connect(&root, false);
    root.disabled.setValue(true);
    root.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:root", "r:child"}));
}

namespace
{

// root -> first, second, third; second -> inner. Every node but root lives on the heap so that an
// edit may destroy it.
struct smallGraph
{
    explicit smallGraph(sceneLog* log)
        : root(log, "root"), first(new loggingNode(log, "first")), second(new loggingNode(log, "second")),
          third(new loggingNode(log, "third")), inner(new loggingNode(log, "inner")),
          late(new loggingNode(log, "late"))
    {
        linkUnder(root, {first.get(), second.get(), third.get()});
        inner->connect(second.get(), false);
    }
    loggingNode root;
    std::unique_ptr<loggingNode> first, second, third, inner, late;
};

} // namespace

TEST(sgTraversal, editsMadeWhileTheChildrenAreVisited)
{
    // first's render makes the edit during the first traversal only; the second shows the result.
    const struct
    {
        const char* edit;
        std::function<void(smallGraph&)> apply;
        sceneLog during, after;
    } cases[] = {
        {"a later sibling unlinked",
         [](smallGraph& g) { g.second->disconnect(&g.root); },
         {"r:root", "r:first", "r:third"},
         {"r:root", "r:first", "r:third"}},
        {"a later sibling destroyed with its subtree",
         [](smallGraph& g) { g.second.reset(); },
         {"r:root", "r:first", "r:third"},
         {"r:root", "r:first", "r:third"}},
        {"a later sibling disabled",
         [](smallGraph& g) { g.second->disabled.setValue(true); },
         {"r:root", "r:first", "r:third"},
         {"r:root", "r:first", "r:third"}},
        {"a child linked at the end",
         [](smallGraph& g) { g.late->connect(&g.root, false); },
         {"r:root", "r:first", "r:second", "r:inner", "r:third"},
         {"r:root", "r:first", "r:second", "r:inner", "r:third", "r:late"}},
        {"a later sibling moved to the front",
         [](smallGraph& g)
         {
             g.second->disconnect(&g.root);
             g.second->connectBefore(&g.root, g.first.get(), false);
         },
         {"r:root", "r:first", "r:second", "r:inner", "r:third"},
         {"r:root", "r:second", "r:inner", "r:first", "r:third"}},
        {"the visited node unlinks itself",
         [](smallGraph& g) { g.first->disconnect(&g.root); },
         {"r:root", "r:first", "r:second", "r:inner", "r:third"},
         {"r:root", "r:second", "r:inner", "r:third"}},
        {"the parent lets go of every child",
         [](smallGraph& g) { g.root.disconnectSlaves(); },
         {"r:root", "r:first"},
         {"r:root"}},
        {"a later sibling destroyed and a new child linked",
         [](smallGraph& g)
         {
             g.third.reset();
             g.late->connect(&g.root, false);
         },
         {"r:root", "r:first", "r:second", "r:inner"},
         {"r:root", "r:first", "r:second", "r:inner", "r:late"}},
    };
    for (const auto& c : cases)
    {
        sceneLog log;
        contexts ctx;
        smallGraph g(&log);
        bool done = false;
        g.first->action = [&]()
        {
            if (!done)
                c.apply(g);
            done = true;
        };
        g.root.render(&ctx.rendering);
        EXPECT_EQ(log, c.during) << c.edit;
        log.clear();
        g.root.render(&ctx.rendering);
        EXPECT_EQ(log, c.after) << c.edit;
    }
}

namespace
{

struct runner
{
    std::function<void()> step;
    void run() { step(); }
};

} // namespace

TEST(sgTraversal, aChildMadeWhereADestroyedOneLivedWaitsForTheNextTraversal)
{
    for (const bool rendering : {true, false})
    {
        sceneLog log;
        contexts ctx;
        loggingNode root(&log, "root"), first(&log, "first");
        first.connect(&root, false);
        roveze_test::reusedSlot<loggingNode> slot;
        slot.make(&log, "doomed")->connect(&root, false);
        loggingNode last(&log, "last");
        last.connect(&root, false);
        // first's callback, the first time only, destroys the next child and makes a new one in its place.
        runner r;
        r.step = [&]
        {
            loggingNode* reborn = slot.make(&log, "reborn");
            ASSERT_EQ(static_cast<const void*>(reborn), slot.address());
            reborn->connect(&root, false);
            r.step = [] {};
        };
        auto callback = RIR::SYSTEM::makeSharedDelegate<&runner::run>(&r);
        (rendering ? first.renderCallBack : first.updateCallBack) = callback;
        const char* const mark = rendering ? "r:" : "u:";
        auto traverse = [&]
        {
            if (rendering)
                root.render(&ctx.rendering);
            else
                root.update(&ctx.rendering, &ctx.update);
        };
        auto named = [&](std::initializer_list<const char*> names)
        {
            sceneLog out;
            for (const char* n : names)
                out.push_back(mark + std::string(n));
            return out;
        };
        traverse();
        EXPECT_EQ(log, named({"root", "first", "last"})) << mark;
        log.clear();
        traverse();
        EXPECT_EQ(log, named({"root", "first", "last", "reborn"})) << mark;
    }
}

TEST(sgTraversal, destroyingASubtreeLeavesEveryPeerConsistent)
{
    sceneLog log;
    contexts ctx;
    auto root = std::make_unique<loggingNode>(&log, "root");
    auto mid = std::make_unique<loggingNode>(&log, "mid");
    loggingNode leaf1(&log, "leaf1"), leaf2(&log, "leaf2"), shared(&log, "shared");
    mid->connect(root.get(), false);
    linkUnder(*mid, {&leaf1, &leaf2, &shared});
    shared.connect(root.get(), false);

    mid.reset();
    EXPECT_FALSE(leaf1.isConnected());
    EXPECT_FALSE(leaf2.isConnected());
    EXPECT_EQ(shared.getMastersCount(), 1);
    EXPECT_EQ(shared.getFrontMaster(), root.get());
    EXPECT_EQ(root->getSlavesCount(), 1);
    root->render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:root", "r:shared"}));

    root.reset();
    EXPECT_FALSE(shared.isConnected());
    log.clear();
    leaf1.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:leaf1"}));
}

TEST(sgTraversal, slavesThatAreNotNodesArePassedOver)
{
    sceneLog log;
    contexts ctx;
    loggingNode root(&log, "root"), a(&log, "a"), b(&log, "b");
    RIR::SYSTEM::field<bool> follower;
    a.connect(&root, false);
    follower.connect(&root, false);
    b.connect(&root, false);
    root.render(&ctx.rendering);
    root.update(&ctx.rendering, &ctx.update);
    EXPECT_EQ(log, (sceneLog{"r:root", "r:a", "r:b", "u:root", "u:a", "u:b"}));
}

namespace
{

// A render callback that hands the node a new callback while it runs, releasing the last share of
// the running one.
struct replacingCallback
{
    void onRender(RIR::RENDERING::renderingContext*)
    {
        log->push_back("old");
        owner->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&replacingCallback::onNewRender>(this);
    }
    void onNewRender(RIR::RENDERING::renderingContext*) { log->push_back("new"); }
    sceneLog* log;
    node* owner;
};

} // namespace

TEST(sgTraversal, aCallbackMayReplaceItself)
{
    sceneLog log;
    contexts ctx;
    loggingNode root(&log, "root"), child(&log, "child");
    child.connect(&root, false);
    replacingCallback target{&log, &root};
    root.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&replacingCallback::onRender>(&target);
    EXPECT_EQ(root.renderCallBack.getCount(), 1);
    root.render(&ctx.rendering);
    root.render(&ctx.rendering);
    EXPECT_EQ(log, (sceneLog{"r:root", "old", "r:child", "r:root", "new", "r:child"}));
}
