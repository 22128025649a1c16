#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace RIR::ORTHOENGINE;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;

namespace
{

// One arch's side of the step as the profile builders take it.
struct archUnderTest
{
    bool upper;
    baseDescriptor& descriptor;
    baseParameterSet& parameters;
    polylineDescriptor& border;
    virtualBaseBorderModifier& modifier;
    editMeshNode& work;
    editMeshNode& base;
    std::vector<int>& flags;
    unsigned firstShapePoint, shapePoints, rimPoints;
    float flatRim;
};

// The Parallel style's descriptors: the step's own start with unset angles.
struct parallelDescriptors
{
    ParallelUpDescriptor upper;
    ParallelDownDescriptor lower;
};

archUnderTest side(virtualBaseComputation& s, bool upper, parallelDescriptors& d)
{
    if (upper)
        return {true, d.upper, s.upperParameters, s.upperOutline, *s.upperBorderModifier, s.upperWork,
                s.upperBase, s.upperBorderFlags, 7, 7, 7, 13};
    return {false, d.lower, s.lowerParameters, s.lowerOutline, *s.lowerBorderModifier, s.lowerWork,
            s.lowerBase, s.lowerBorderFlags, 20, 6, 13, -13};
}

// The style's start dimensions into the arch's parameter set, so the copy rebuilds the same outline.
void takeDescriptorDimensions(const archUnderTest& a)
{
    a.parameters.param0.V() = a.descriptor.sideLength;
    a.parameters.param1.V() = a.descriptor.heelLength;
    a.parameters.param2.V() = a.descriptor.backY;
    a.parameters.param3.V() = a.descriptor.backWidth;
}

void build(virtualBaseComputation& s, const archUnderTest& a, const std::vector<P3>& hull, bool fitted, bool refit)
{
    if (a.upper)
        s.buildUpperProfile(hull, a.descriptor, a.border, a.modifier, a.work, fitted, refit);
    else
        s.buildLowerProfile(hull, a.descriptor, a.border, a.modifier, a.work, fitted, refit);
}

P3 toBase(const virtualBaseComputation& s, const P3& model) { return model * s.baseFrame.getTranspose(); }

// Whether the model point stands on the work node's walls: in the base frame its x and y lie on an
// edge of the outline ring (vertices 0 to corners - 1, which the reshaping leaves in place).
bool onWalls(const virtualBaseComputation& s, const editMeshNode& work, unsigned corners, const P3& model)
{
    const P3 p = toBase(s, model);
    const RIR::MESH::editMesh& m = work.getEditMesh();
    for (unsigned i = 0; i < corners; ++i)
    {
        const P3 a = m.vPos(i), b = m.vPos((i + 1) % corners);
        const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        const float t = std::max(0.0f, std::min(1.0f, ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2));
        if (std::hypot(a.x + ex * t - p.x, a.y + ey * t - p.y) < 1e-2f)
            return true;
    }
    return false;
}

// The arrows stand on the work node's rim corners, in model coordinates.
void expectArrowsOnShapePoints(const virtualBaseComputation& s, const archUnderTest& a)
{
    for (unsigned i = 0; i < a.shapePoints; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(a.modifier.arrows[i]->visible.cV());
        const P3 expected = a.work.getEditMesh().vPos(a.firstShapePoint + i) * s.baseFrame;
        EXPECT_LT((a.modifier.arrows[i]->getOrigin() - expected).length(), 1e-3f);
    }
    EXPECT_FALSE(a.modifier.arrows[a.shapePoints]->visible.cV());
}

// A fresh step with one arch's Parallel start dimensions in its parameter set.
struct archScene
{
    explicit archScene(bool upper) : a(side(s, upper, d)) { takeDescriptorDimensions(a); }
    virtualBaseComputation s;
    parallelDescriptors d;
    archUnderTest a;
};

unsigned markedCount(const std::vector<int>& flags) { return unsigned(std::count(flags.begin(), flags.end(), 1)); }

} // namespace

TEST(virtualBaseComputationProfile, flatBorderPutsTheRimAtThirteenAllHeightOnly)
{
    for (bool upper : {true, false})
    {
        SCOPED_TRACE(upper);
        archScene scene(upper);
        virtualBaseComputation& s = scene.s;
        const archUnderTest& a = scene.a;
        s.flatBorder = true;
        build(s, a, {}, false, false);
        ASSERT_EQ(a.border.controlPoints.size(), a.rimPoints);
        for (const auto& cp : a.border.controlPoints)
            EXPECT_NEAR(toBase(s, cp.position).z, a.flatRim, 1e-3);
        EXPECT_EQ(a.flags, std::vector<int>(a.rimPoints, 1));
        for (unsigned v = a.rimPoints; v < 2 * a.rimPoints; ++v)
            EXPECT_NEAR(a.work.getEditMesh().vPos(v).z, a.flatRim, 1e-4) << v;
        // The base node keeps the outline as built, in model coordinates.
        ASSERT_EQ(a.base.vn(), 2 * a.rimPoints);
        EXPECT_LT((toBase(s, a.base.getEditMesh().vPos(0)) - a.work.getEditMesh().vPos(0)).length(), 1e-3f);
        EXPECT_GT(std::fabs(toBase(s, a.base.getEditMesh().vPos(a.rimPoints)).z - a.flatRim), 1);
        expectArrowsOnShapePoints(s, a);
    }
}

namespace
{

// A closed ring of hull points about (0, 25) in the base frame, well inside the start outline of
// either arch, its heights alternating between z0 and z0 + 6 so that no hit is simplified away.
std::vector<P3> hullRing(float z0)
{
    std::vector<P3> out;
    for (unsigned i = 0; i < 16; ++i)
    {
        const float a = 2.0f * 3.14159265f * float(i) / 16.0f;
        out.emplace_back(20.0f * std::cos(a), 25.0f + 20.0f * std::sin(a), z0 + float(i % 2) * 6.0f);
    }
    return out;
}

bool isShapePoint(const virtualBaseComputation& s, const archUnderTest& a, const P3& model)
{
    const unsigned corners = a.upper ? 7 : 13;
    for (unsigned v = corners; v < 2 * corners && v < a.work.vn(); ++v)
        if ((a.work.getEditMesh().vPos(v) * s.baseFrame - model).length() < 1e-3f)
            return true;
    return false;
}

} // namespace

// A first fit follows what the outward rays find on the walls and marks exactly the outline's own
// rim corners. A ray that misses hands the fit to the projection onto an outline sized to the hull:
// with the plane at the ABO base offset 20, a hull point at z = 30 lies above the walls, but within
// those of the projection's outline at half the overall height.
TEST(virtualBaseComputationProfile, firstFitFollowsTheHitsAndMarksTheCorners)
{
    const struct
    {
        bool upper;
        bool oneMisses;
    } cases[] = {{true, false}, {false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.upper << " " << c.oneMisses);
        archScene scene(c.upper);
        virtualBaseComputation& s = scene.s;
        const archUnderTest& a = scene.a;
        const float z0 = c.upper ? 0.0f : -6.0f;
        std::vector<P3> hull = hullRing(z0);
        if (c.oneMisses)
        {
            a.parameters.aboFlag.V() = true;
            a.descriptor.baseOffset = 20;
            hull[4].z = 30;
        }
        build(s, a, hull, false, false);
        const unsigned corners = c.upper ? 7 : 13;
        ASSERT_GT(a.border.controlPoints.size(), corners);
        ASSERT_EQ(a.flags.size(), a.border.controlPoints.size());
        EXPECT_EQ(markedCount(a.flags), corners);
        for (size_t k = 0; k < a.flags.size(); ++k)
        {
            const P3& p = a.border.controlPoints[k].position;
            EXPECT_EQ(a.flags[k] == 1, isShapePoint(s, a, p)) << k;
            // Hits keep the height of their hull point; no rim point is left at the flat height.
            if (a.flags[k] == 0 && !c.oneMisses)
            {
                const float z = toBase(s, p).z;
                EXPECT_TRUE(std::fabs(z - z0) < 1e-3f || std::fabs(z - z0 - 6) < 1e-3f) << z;
            }
        }
        expectArrowsOnShapePoints(s, a);
    }
}

// A rebuild follows the border polyline as it stands: without refit its points drive the new rim
// unchanged (two per wall at z = 10 give a rim of 21 at that height); with refit the points first go
// over from the old base node to the new walls, keeping their height; an empty border loads empty.
TEST(virtualBaseComputationProfile, rebuildFollowsTheBorderPolyline)
{
    for (bool upper : {true, false})
    {
        SCOPED_TRACE(upper);
        archScene scene(upper);
        virtualBaseComputation& s = scene.s;
        const archUnderTest& a = scene.a;
        const unsigned corners = a.rimPoints;
        const float z = upper ? 10.0f : -10.0f;
        editMeshNode outline;
        upper ? buildUpperOutlineNode(s, a.descriptor, &outline) : buildLowerOutlineNode(s, a.descriptor, &outline);
        a.border.clear();
        for (unsigned i = 0; i < corners; ++i)
            for (float t : {0.7f, 0.3f})
            {
                // On wall i's rim edge between its two rim corners.
                const RIR::MESH::editMesh& m = outline.getEditMesh();
                const unsigned e = outline.getEditMesh().findSharedEdgeFromVertices(corners + i, corners + (i + 1) % corners);
                ASSERT_NE(e, m.getMaxValue());
                const unsigned wall = m.E2F(e, 0).faceId();
                P3 p = m.vPos(corners + i) + (m.vPos(corners + (i + 1) % corners) - m.vPos(corners + i)) * t;
                p.z = z;
                a.border.controlPoints.emplace_back(p * s.baseFrame, wall, 0u);
            }
        const std::vector<P3> before = [&] {
            std::vector<P3> out;
            for (const auto& cp : a.border.controlPoints)
                out.push_back(cp.position);
            return out;
        }();
        build(s, a, {}, true, false);
        ASSERT_EQ(a.border.controlPoints.size(), 3 * corners);
        for (const auto& cp : a.border.controlPoints)
            EXPECT_NEAR(toBase(s, cp.position).z, z, 1e-3);
        for (const P3& p : before)
            EXPECT_TRUE(std::any_of(a.border.controlPoints.begin(), a.border.controlPoints.end(),
                                    [&](const auto& cp) { return (cp.position - p).length() < 1e-3f; }));
        EXPECT_EQ(markedCount(a.flags), corners);
        EXPECT_EQ(std::count(a.flags.begin(), a.flags.begin() + corners, 1), corners);

        // A new overall height moves the outline plane; the border keeps its height.
        s.overallHeight.V() = 90;
        build(s, a, {}, true, false);
        ASSERT_EQ(a.border.controlPoints.size(), 3 * corners);
        for (const auto& cp : a.border.controlPoints)
            EXPECT_NEAR(toBase(s, cp.position).z, z, 1e-3);
        const RIR::MESH::editMesh& w = a.work.getEditMesh();
        EXPECT_FLOAT_EQ(w.vPos(w.F2V(w.fn() - 1, 0)).z, upper ? 45.0f : -45.0f);

        // Wider walls: the points go over to them and keep their height (corner points carried to
        // the new walls may stay as points of their own beside the new corners).
        const auto widest = [&] {
            float w = 0;
            for (const auto& cp : a.border.controlPoints)
                w = std::max(w, std::fabs(cp.position.x));
            return w;
        };
        const float widthBefore = widest();
        a.parameters.param3.V() = a.parameters.param3.cV() + 10;
        build(s, a, {}, true, true);
        ASSERT_GE(a.border.controlPoints.size(), 3 * corners);
        for (const auto& cp : a.border.controlPoints)
        {
            EXPECT_NEAR(toBase(s, cp.position).z, z, 1e-3);
            EXPECT_TRUE(onWalls(s, a.work, corners, cp.position));
        }
        EXPECT_NEAR(widest(), widthBefore + 5, 0.5);

        a.border.clear();
        build(s, a, {}, true, false);
        EXPECT_TRUE(a.border.controlPoints.empty());
        EXPECT_TRUE(a.flags.empty());
    }
}

// A first fit whose outline folds (a side length that takes corner 1 past the middle line) stops:
// the base node and the border keep what the build before left, while the flags and the arrows
// still follow the modifier and the work node.
TEST(virtualBaseComputationProfile, firstFitOfAFoldedOutlineLeavesTheBaseAndTheBorder)
{
    archScene scene(true);
    virtualBaseComputation& s = scene.s;
    const archUnderTest& a = scene.a;
    s.flatBorder = true;
    build(s, a, {}, false, false);
    const std::vector<P3> border = [&] {
        std::vector<P3> out;
        for (const auto& cp : a.border.controlPoints)
            out.push_back(cp.position);
        return out;
    }();
    const P3 baseCorner = a.base.getEditMesh().vPos(7);
    a.modifier.heightOnly.front().clearFlag(virtualBaseBorderModifier::HEIGHT_ONLY);

    s.flatBorder = false;
    a.parameters.param0.V() = 200;
    build(s, a, hullRing(0), false, false);
    ASSERT_EQ(a.border.controlPoints.size(), border.size());
    for (size_t k = 0; k < border.size(); ++k)
        EXPECT_EQ(a.border.controlPoints[k].position, border[k]) << k;
    EXPECT_EQ(a.base.getEditMesh().vPos(7), baseCorner);
    EXPECT_EQ(a.flags.front(), 0);
    EXPECT_EQ(markedCount(a.flags), border.size() - 1);
    expectArrowsOnShapePoints(s, a);
}
