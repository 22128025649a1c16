#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/polylineNode.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathPrinters.h"
#include "polylineTestRenderer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using RIR::CORE::color;
using RIR::MESH::EDITING::bSplineCurveNode;
using RIR::MESH::EDITING::polylineNode;
using P3 = RIR::MATH::point3<float>;
using Mask = std::vector<unsigned char>;
using roveze_test::draw;
using roveze_test::drawn;
using roveze_test::lineRenderer;

namespace
{

const color GREEN(0, 255, 0, 255), CYAN(0, 255, 255, 255), LIGHT_BLUE(128, 128, 255, 255), RED(255, 0, 0, 255);

} // namespace

TEST(polylineNode, segmentsFollowTheMasksAndColours)
{
    const std::vector<P3> two{{0, 0, 0}, {1, 0, 0}};
    const std::vector<P3> three{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct nodeCase
    {
        const char* name;
        std::vector<P3> points;
        Mask vmask, segmentMask;
        bool closed, perSegment;
        std::vector<std::pair<unsigned, unsigned>> segments; // point indices
        std::vector<color> colours;                            // one per segment
    };
    const nodeCase cases[] = {
        {"one point has no segment", {{1, 2, 3}}, {1}, {}, false, false, {}, {}},
        {"two closed points: there and back", two, {1, 1}, {}, true, false, {{0, 1}, {1, 0}}, {GREEN, LIGHT_BLUE}},
        {"an all-zero vmask draws nothing", three, {0, 0, 0}, {}, false, false, {}, {}},
        {"one visible end is enough", three, {0, 0, 1}, {}, false, false, {{1, 2}}, {GREEN}},
        {"a wrong-length vmask draws everything", three, {0}, {1, 1}, true, false, {{0, 1}, {1, 2}, {2, 0}},
         {GREEN, GREEN, GREEN}},
        {"highlighted segment", three, {1, 1, 1}, {0, 1}, false, false, {{0, 1}, {1, 2}}, {GREEN, CYAN}},
        {"a short segment mask highlights nothing", three, {1, 1, 1}, {1}, false, false, {{0, 1}, {1, 2}},
         {GREEN, GREEN}},
        {"per-segment colours", three, {1, 1, 1}, {0, 0}, false, true, {{0, 1}, {1, 2}}, {RED, GREEN}},
        {"per-segment colours, plain mode", three, {}, {}, false, true, {{0, 1}, {1, 2}}, {RED, GREEN}},
    };
    for (const nodeCase& c : cases)
    {
        polylineNode node;
        node.init(c.points, c.vmask, c.segmentMask, c.closed);
        node.usePerSegmentColor = c.perSegment;
        node.segmentColors = {RED, GREEN, GREEN};
        testing::internal::CaptureStdout();
        const drawn d = draw(node);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("UsePerSegmentColor") != std::string::npos, c.perSegment && c.vmask.empty()) << c.name;
        EXPECT_EQ(node.isCached(), !c.segments.empty()) << c.name;
        std::vector<P3> ends;
        std::vector<color> colours;
        for (std::size_t i = 0; i < c.segments.size(); ++i)
        {
            ends.push_back(c.points[c.segments[i].first]);
            ends.push_back(c.points[c.segments[i].second]);
            colours.insert(colours.end(), 2, c.colours[i]);
        }
        EXPECT_EQ(d.ends, ends) << c.name;
        EXPECT_EQ(d.colours, colours) << c.name;
        if (c.segments.empty())
            EXPECT_TRUE(d.lines.empty()) << c.name;
        else
            EXPECT_EQ(d.lines, (std::vector<std::pair<unsigned, unsigned>>{{0, unsigned(ends.size())}})) << c.name;
    }
}

TEST(polylineNode, aDrawMaskPicksCachedSegmentsAndBuffersAreBuiltOncePerChange)
{
    polylineNode node;
    node.init({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {}, true);
    EXPECT_EQ(draw(node, {0, 1, 0, 1}).lines, (std::vector<std::pair<unsigned, unsigned>>{{2, 2}, {6, 2}}));
    EXPECT_EQ(draw(node, {1, 1, 1}).lines, (std::vector<std::pair<unsigned, unsigned>>{{0, 8}}));

    lineRenderer r;
    RIR::RENDERING::renderingContext ctx(&r, nullptr);
    node.render(&ctx);
    node.render(&ctx);
    EXPECT_EQ(r.count("cacheVertexDeclaration"), 0) << "still cached from the first draw";
    node.updateVmask({1, 0, 0, 0});
    EXPECT_FALSE(node.isCached());
    node.render(&ctx);
    EXPECT_EQ(r.count("cacheVertexDeclaration"), 1);
    EXPECT_EQ(r.lines.back(), std::make_pair(0u, 4u)) << "the two segments at point 0";

    node.visible = false;
    r.lines.clear();
    node.render(&ctx);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_FLOAT_EQ(node.computeLenght(), 3.0f);
    EXPECT_EQ(polylineNode().computeLenght(), 0.0f);
}

TEST(bSplineCurveNode, drawsTheSplineThroughThreeOrMorePoints)
{
    bSplineCurveNode node;
    EXPECT_EQ(node.color, color(0, 0, 255, 255));
    node.init({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 1, 1}, {}, false);
    EXPECT_EQ(node.vn(), 51u);
    EXPECT_EQ(node.sampleOfControlPoint, (std::vector<unsigned>{0, 25, 50}));
    EXPECT_EQ(draw(node).ends.size(), 100u);
    EXPECT_EQ(node.splineVertex2Polyline(30), 1u);
    EXPECT_EQ(node.splineVertex2Polyline(25), 1u);
    EXPECT_EQ(node.splineVertex2Polyline(0), 0u);
    EXPECT_EQ(node.splineVertex2Polyline(99), 0u);
    EXPECT_EQ(node.polyline2SplineVertex(2), 50u);
    // The sample mask is derived from the control points' one, so none makes every sample hidden.
    node.init({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}, {}, false);
    EXPECT_TRUE(draw(node).ends.empty());

    node.init({{0, 0, 0}, {3, 0, 0}}, {}, {}, false);
    EXPECT_EQ(node.vn(), 2u);
    EXPECT_EQ(draw(node).ends.size(), 2u);
    EXPECT_EQ(node.sampleOfControlPoint.size(), 3u) << "the map stays from the last spline";
}

TEST(bSplineCurveNode, masksCarryOverToTheSamples)
{
    std::vector<P3> samples;
    Mask segments, visible;
    std::vector<unsigned> map;
    ASSERT_TRUE(bSplineCurveNode::getSplinePoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {0, 1, 0, 0},
                                                  {0, 1, 0, 1}, samples, segments, visible, map));
    ASSERT_EQ(samples.size(), 76u);
    for (unsigned s = 0; s < 76; ++s)
    {
        EXPECT_EQ(segments[s], (s >= 25 && s < 50) || s == 75 ? 1 : 0) << s;
        EXPECT_EQ(visible[s], s > 0 && s < 50 && s != 25 ? 1 : 0) << s;
    }
    EXPECT_FALSE(bSplineCurveNode::getSplinePoints({{0, 0, 0}, {1, 0, 0}}, samples));
    ASSERT_TRUE(bSplineCurveNode::getSplinePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, samples));
    EXPECT_EQ(samples.size(), 51u);
}
