#include "app/bases/baseHeightProfiles.h"
#include "app/bases/virtualBaseComputation.h"
#include "tests/app/bases/baseProfileFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR::ORTHOENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;

namespace
{

// An outline prism of the given corner count standing along y, as the base shapes do in model
// coordinates: ring 0 at y = 40, the ring after it at y = -40.
void buildStandingPrism(editMeshNode& node, unsigned corners)
{
    roveze_test::buildOutlinePrism(node, roveze_test::polygonCorners(corners, 30), 40, -40);
    editMesh& mesh = node.getEditMesh();
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        const P3 p = mesh.vPos(v);
        mesh.vPos(v) = P3(p.x, p.z, p.y);
    }
}

using applyFn = void (virtualBaseComputation::*)(editMeshNode&);

// The vertex at p among those from first on; the invalid index when there is none.
unsigned vertexNear(const editMesh& mesh, unsigned first, const P3& p)
{
    for (unsigned v = first; v < mesh.vn(); ++v)
        if ((mesh.vPos(v) - p).length() < 1e-3f)
            return v;
    return mesh.getMaxValue();
}

} // namespace

TEST(baseHeightProfiles, onlyTheirOwnShapesAreCut)
{
    const struct
    {
        applyFn apply;
        unsigned corners, after;
    } cases[] = {{&virtualBaseComputation::applyUpperBaseProfile, 7, 14 + 57},
                 {&virtualBaseComputation::applyLowerBaseProfile, 13, 26 + 43},
                 {&virtualBaseComputation::applyUpperBaseProfile, 13, 26},
                 {&virtualBaseComputation::applyLowerBaseProfile, 7, 14},
                 {&virtualBaseComputation::applyUpperBaseProfile, 8, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.after);
        virtualBaseComputation step;
        editMeshNode node;
        buildStandingPrism(node, c.corners);
        const P3 ringStart = node.getEditMesh().vPos(c.corners);
        (step.*c.apply)(node);
        EXPECT_EQ(node.vn(), c.after);
        if (c.after == 2 * c.corners)
        {
            EXPECT_EQ(node.getEditMesh().vPos(c.corners), ringStart);
        }
    }
}

// Every ring vertex and cut vertex lands where the tables put it: the ring at one level from the
// overall height plus its amount, the m-th cut of an edge at m / (k + 1) of it plus the m-th amount
// and joined to the cut before it, whichever way the mesh edge runs.
TEST(baseHeightProfiles, ringAndCutsFollowTheTablesFromTheOverallHeight)
{
    const struct
    {
        applyFn apply;
        const baseHeightProfile& profile;
        float overallHeight, level;
    } cases[] = {{&virtualBaseComputation::applyUpperBaseProfile, upperBaseHeightProfile(), 70, 9.7509f},
                 {&virtualBaseComputation::applyLowerBaseProfile, lowerBaseHeightProfile(), 70, -9.4367f},
                 {&virtualBaseComputation::applyUpperBaseProfile, upperBaseHeightProfile(), 90, 19.7509f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        const unsigned r = unsigned(c.profile.ringAmounts.size());
        virtualBaseComputation step;
        step.overallHeight.V() = c.overallHeight;
        editMeshNode node;
        buildStandingPrism(node, r);
        std::vector<P3> ring;
        for (unsigned i = 0; i < r; ++i)
        {
            P3 p = node.getEditMesh().vPos(r + i);
            p.y = c.level;
            ring.push_back(p);
        }
        (step.*c.apply)(node);
        editMesh& mesh = node.getEditMesh();
        for (unsigned i = 0; i < r; ++i)
            EXPECT_NEAR(mesh.vPos(r + i).y, c.level + c.profile.sign * c.profile.ringAmounts[i], 1e-4) << i;
        for (unsigned i = 0; i < r; ++i)
        {
            const auto& amounts = c.profile.edgeAmounts[i];
            const P3 d = ring[(i + 1) % r] - ring[i];
            unsigned previous = r + i;
            for (unsigned m = 1; m <= amounts.size(); ++m)
            {
                P3 expected = ring[i] + d * (float(m) / float(amounts.size() + 1));
                expected.y += c.profile.sign * amounts[m - 1];
                const unsigned v = vertexNear(mesh, 2 * r, expected);
                ASSERT_NE(v, mesh.getMaxValue()) << "edge " << i << " cut " << m;
                EXPECT_NE(mesh.findSharedEdgeFromVertices(previous, v), mesh.getMaxValue()) << "edge " << i << " cut " << m;
                previous = v;
            }
            EXPECT_NE(mesh.findSharedEdgeFromVertices(previous, r + (i + 1) % r), mesh.getMaxValue()) << "edge " << i;
        }
    }
}
