#include "app/bases/baseDescriptor.h"
#include "app/bases/virtualBaseModel.h"

#include "engine/editing/modifiers/cadConstraints.h"

#include <gtest/gtest.h>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct countingConstraint : cadConstraint
{
    explicit countingConstraint(int& counter) : runs(counter) {}
    void exec() override { ++runs; }
    int& runs;
};

P3 positionOf(const cadRep& sketch, unsigned index)
{
    return *sketch.positions[index];
}

} // namespace

TEST(baseOutlineSketch, lowerSketchHoldsTheCornersTheArcAndBothOutlines)
{
    cadRep sketch;
    ASSERT_EQ(ParallelDownDescriptor().buildLowerSketch(sketch, 8), 1);
    EXPECT_EQ(sketch.positions.size(), 15u);
    ASSERT_EQ(sketch.points.size(), 15u);
    for (unsigned k = 0; k < 15; ++k)
        EXPECT_EQ(sketch.points[k]->index, k);
    ASSERT_EQ(sketch.segments.size(), 9u);
    const unsigned ends[9][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {1, 6}, {2, 5}};
    for (unsigned k = 0; k < 9; ++k)
    {
        EXPECT_EQ(sketch.segments[k]->index0, ends[k][0]) << k;
        EXPECT_EQ(sketch.segments[k]->index1, ends[k][1]) << k;
        EXPECT_EQ(sketch.segments[k]->flag, k == 0) << k;
    }
    ASSERT_EQ(sketch.sketchLines.size(), 2u);
    EXPECT_EQ(sketch.sketchLines[0]->V0.x, -1000);
    EXPECT_EQ(sketch.sketchLines[0]->V1.x, 1000);
    EXPECT_EQ(sketch.sketchLines[1]->V0.y, -1000);
    EXPECT_EQ(sketch.sketchLines[1]->V1.y, 1000);
    EXPECT_EQ(sketch.arcs.size(), 1u);
    EXPECT_EQ(sketch.constraints.size(), 1u);
    ASSERT_EQ(sketch.polygons.size(), 2u);
    EXPECT_EQ(sketch.polygons[0]->indices, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(sketch.polygons[1]->indices,
              (std::vector<unsigned>{14, 13, 12, 11, 10, 9, 8, 7, 1, 2, 3, 4, 5, 6}));
    EXPECT_NE(dynamic_cast<virtualBaseModel*>(sketch.polygons[1]), nullptr);
}

TEST(baseOutlineSketch, parallelFrontArcIsTangentToTheFrontEdges)
{
    cadRep sketch;
    ParallelDownDescriptor().buildLowerSketch(sketch, 8);
    const cadArc& arc = *sketch.arcs[0];
    EXPECT_NEAR(arc.center.x, 0, 0.005);
    EXPECT_NEAR(arc.center.y, -7.23, 0.005);
    EXPECT_NEAR(arc.radius, 74.17, 0.005);
    const struct
    {
        unsigned position;
        float x, y;
    } samples[] = {{7, 24.69f, 62.72f}, {10, 3.59f, 66.86f}, {11, -3.59f, 66.86f}, {14, -24.69f, 62.72f}};
    for (const auto& s : samples)
    {
        EXPECT_NEAR(positionOf(sketch, s.position).x, s.x, 0.005) << s.position;
        EXPECT_NEAR(positionOf(sketch, s.position).y, s.y, 0.005) << s.position;
    }
}

TEST(baseOutlineSketch, straightFrontIsSampledOnTheLineBetweenTheFrontCorners)
{
    ParallelDownDescriptor d;
    d.frontAngle = 0;
    cadRep sketch;
    d.buildLowerSketch(sketch, 3);
    const P3 corner1 = positionOf(sketch, 1), corner6 = positionOf(sketch, 6);
    ASSERT_EQ(sketch.positions.size(), 10u);
    for (unsigned k = 1; k <= 3; ++k)
    {
        const P3 p = positionOf(sketch, 6 + k);
        EXPECT_NEAR(p.x, corner1.x + (corner6.x - corner1.x) * float(k) / 4, 1e-4) << k;
        EXPECT_NEAR(p.y, corner1.y, 1e-4) << k;
    }
}

TEST(baseOutlineSketch, upperSketchIsThePointedOutlineAndRunsTheCallersConstraintsOnce)
{
    cadRep sketch;
    int runs = 0;
    sketch.constraints.push_back(new countingConstraint(runs));
    ParallelUpDescriptor d;
    ASSERT_EQ(d.buildUpperSketch(sketch), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sketch.constraints.size(), 1u);
    EXPECT_GE(sketch.constraints.capacity(), 18u);
    EXPECT_EQ(sketch.positions.size(), 7u);
    EXPECT_EQ(sketch.points.size(), 7u);
    EXPECT_EQ(sketch.segments.size(), 9u);
    EXPECT_EQ(sketch.sketchLines.size(), 2u);
    EXPECT_TRUE(sketch.arcs.empty());
    ASSERT_EQ(sketch.polygons.size(), 1u);
    std::vector<P3> corners;
    d.computeProfile(corners);
    for (unsigned k = 0; k < 7; ++k)
    {
        EXPECT_EQ(sketch.polygons[0]->indices[k], k);
        EXPECT_EQ(positionOf(sketch, k).x, corners[k].x);
        EXPECT_EQ(positionOf(sketch, k).y, corners[k].y);
    }
}

TEST(baseOutlineSketch, secondBuildAppendsAndItsPolygonIsTheLast)
{
    cadRep sketch;
    ParallelUpDescriptor first;
    TweedUpDescriptor second;
    first.buildUpperSketch(sketch);
    second.buildUpperSketch(sketch);
    EXPECT_EQ(sketch.positions.size(), 14u);
    EXPECT_EQ(sketch.segments.size(), 18u);
    ASSERT_EQ(sketch.polygons.size(), 2u);
    std::vector<P3> corners;
    second.computeProfile(corners);
    const cadPolygon& last = *sketch.polygons.back();
    for (unsigned k = 0; k < 7; ++k)
        EXPECT_EQ(positionOf(sketch, last.indices[k]).x, corners[k].x) << k;
}

TEST(baseOutlineSketch, extrudeOutlineMakesRingsQuadsAndTheReversedCap)
{
    cadRep sketch;
    ParallelUpDescriptor().buildUpperSketch(sketch);
    const cadPolygon& outline = *sketch.polygons[0];
    const struct
    {
        unsigned steps;
        float yShift;
        std::size_t points, faces;
    } cases[] = {{1, 0, 14, 8}, {2, 0, 21, 15}, {2, 3.5f, 21, 15}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, y shift " << c.yShift);
        std::vector<P3> points(2, P3(1, 1, 1));
        std::vector<std::vector<unsigned>> faces;
        const std::vector<P3> offsets(7, P3(0, 2, -10));
        extrudeOutline(outline, points, faces, offsets, c.steps, c.yShift);
        ASSERT_EQ(points.size(), c.points);
        ASSERT_EQ(faces.size(), c.faces);
        EXPECT_EQ(faces.back(), (std::vector<unsigned>{6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(faces[0], (std::vector<unsigned>{0, 1, 8, 7}));
        EXPECT_EQ(faces[6], (std::vector<unsigned>{6, 0, 7, 13}));
        for (unsigned i = 0; i < 7; ++i)
        {
            const P3 corner = positionOf(sketch, i);
            EXPECT_FLOAT_EQ(points[i].y, corner.y + c.yShift);
            const P3& middle = points[7 + i];
            EXPECT_FLOAT_EQ(middle.z, -10.0f / float(c.steps));
            EXPECT_FLOAT_EQ(middle.y, corner.y + 2.0f / float(c.steps) + c.yShift);
            EXPECT_FLOAT_EQ(points[c.steps * 7 + i].z, -10);
        }
    }
}

TEST(baseOutlineSketch, extrudeOutlineWithTheWrongOffsetCountTouchesNothing)
{
    cadRep sketch;
    ParallelUpDescriptor().buildUpperSketch(sketch);
    std::vector<P3> points(2, P3(1, 1, 1));
    std::vector<std::vector<unsigned>> faces(1, {9});
    extrudeOutline(*sketch.polygons[0], points, faces, std::vector<P3>(6, P3(0, 0, 1)), 1, 0);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(faces.size(), 1u);
}

TEST(baseOutlineSketch, outlineSolidsArePrismsDownFromTheUpperAndUpFromTheLowerOutline)
{
    const struct
    {
        bool upper;
        std::size_t corners;
        float depth;
    } cases[] = {{true, 7, -200}, {false, 14, 200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.upper);
        cadRep sketch;
        std::vector<P3> points;
        std::vector<std::vector<unsigned>> faces;
        const int valid = c.upper ? ParallelUpDescriptor().buildUpperOutlineSolid(sketch, points, faces)
                                  : ParallelDownDescriptor().buildLowerOutlineSolid(sketch, points, faces, 8);
        EXPECT_EQ(valid, 1);
        ASSERT_EQ(points.size(), 2 * c.corners);
        EXPECT_EQ(faces.size(), c.corners + 1);
        const cadPolygon& outline = *sketch.polygons.back();
        for (std::size_t i = 0; i < c.corners; ++i)
        {
            EXPECT_EQ(points[i].x, positionOf(sketch, outline.indices[i]).x);
            EXPECT_EQ(points[i].z, 0);
            EXPECT_EQ(points[c.corners + i].z, c.depth);
        }
    }
}
