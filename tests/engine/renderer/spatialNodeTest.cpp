#include "engine/renderer/spatialNode.h"

#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::MATH::axisAlignedBox3;
using RIR::MATH::SPATIAL::spatialNode;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct tile : spatialNode
{
    tile(std::vector<std::string>* log_, std::string name_, P3 a, P3 b) : log(log_), name(std::move(name_))
    {
        boundingBox = axisAlignedBox3<float>(a, b);
    }
    void render(RIR::RENDERING::renderingContext* c) override
    {
        log->push_back(name);
        spatialNode::render(c);
    }
    std::vector<std::string>* log;
    std::string name;
};

// An identity camera: the frustum is x and y in [-1, 1], depth z in [0, 1].
struct view
{
    view()
    {
        render.setCameraState(RIR::MATH::matrix4<float>(), RIR::MATH::matrix4<float>());
        render.updateFrustum();
    }
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext ctx{&render, nullptr};
};

const P3 inA(-0.5f, -0.5f, 0.2f), inB(0.5f, 0.5f, 0.8f);
const P3 outA(5, 5, 0.5f), outB(6, 6, 0.6f);
const P3 crossA(0.5f, 0, 0.2f), crossB(1.5f, 0.2f, 0.3f);

} // namespace

TEST(spatialNode, constructionGivesAnEmptyBoxAndAnInsideResult)
{
    spatialNode n;
    EXPECT_TRUE(n.boundingBox.isNull());
    EXPECT_EQ(n.lastCullingPlane, 0);
    EXPECT_EQ(n.lastFrustumResult, 1);
}

TEST(spatialNode, aNodeInsideDrawsEveryLeafBelowWithoutTestingThem)
{
    view v;
    std::vector<std::string> log;
    tile root(&log, "root", inA, inB), a(&log, "a", outA, outB), b(&log, "b", crossA, crossB);
    a.connect(&root, false);
    b.connect(&root, false);
    a.lastFrustumResult = b.lastFrustumResult = 7;
    int drawn = 0;
    spatialNode::traversalWithFrustumTest(&root, &v.ctx, drawn, 63);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root.lastFrustumResult, 1);
    EXPECT_EQ(a.lastFrustumResult, 7) << "not tested";
}

TEST(spatialNode, straddlingNodesTestTheirChildrenAndCountLeaves)
{
    view v;
    std::vector<std::string> log;
    tile root(&log, "root", P3(-2, -2, 0.1f), P3(2, 2, 0.9f));
    tile out(&log, "out", outA, outB), cross(&log, "cross", crossA, crossB), in(&log, "in", inA, inB);
    out.connect(&root, false);
    cross.connect(&root, false);
    in.connect(&root, false);
    int drawn = 0;
    spatialNode::traversalWithFrustumTest(&root, &v.ctx, drawn, 63);
    EXPECT_EQ(root.lastFrustumResult, 2);
    EXPECT_EQ(out.lastFrustumResult, 0);
    EXPECT_EQ(cross.lastFrustumResult, 2);
    EXPECT_EQ(in.lastFrustumResult, 1);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"cross", "in"}));

    log.clear();
    drawn = 0;
    spatialNode::traversalWithFrustumTest(&out, &v.ctx, drawn, 0);
    EXPECT_EQ(drawn, 1) << "a mask of 0 rejects nothing";
    EXPECT_EQ(out.lastFrustumResult, 1);
}

TEST(spatialNode, renderOfAnInnerNodeDrawsEveryLeafWithoutCulling)
{
    view v;
    std::vector<std::string> log;
    tile root(&log, "root", inA, inB), a(&log, "a", outA, outB);
    a.connect(&root, false);
    root.render(&v.ctx);
    EXPECT_EQ(log, (std::vector<std::string>{"root", "a"}));
    log.clear();
    int drawn = 0;
    spatialNode::traversalWithoutFrustumTest(&root, &v.ctx, drawn);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}
