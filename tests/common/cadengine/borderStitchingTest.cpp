#include "common/cadengine/borderStitching.h"

#include "bumpyArch.h"
#include "closingChecks.h"
#include "engine/editing/modifiers/meshEditingUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

std::vector<point3<float>> circle(const point3<float>& c, float radius, unsigned count, float height)
{
    std::vector<point3<float>> points;
    for (unsigned k = 0; k < count; ++k)
    {
        const float a = 6.2831853f * float(k) / float(count);
        points.push_back(point3<float>(c.x + radius * std::cos(a), c.y + radius * std::sin(a), height));
    }
    return points;
}

// The flat sheet round (3, 3) cut down to the faces within 2.2 of it: one round open border.
struct disc
{
    disc()
    {
        roveze_test::cutFacesWhere(sheet.node.getEditMesh(),
                                   [this](const point3<float>& p) { return roveze_test::planeDistance(p, centre) > 2.2f; });
        sheet.node.getEditMesh().deselectAllVertices();
    }
    const point3<float> centre{3, 3, 0};
    roveze_test::bumpyArch sheet{24, 24, 0.25f, {}};
};

std::vector<point3<float>> positions(const editMesh& m, const std::vector<unsigned>& vertices)
{
    std::vector<point3<float>> out;
    for (unsigned v : vertices)
        out.push_back(m.vPos(v));
    return out;
}

} // namespace

TEST(cadBorderStitching, generalFormStitchesTheOutlineRefinedOrNot)
{
    for (float refine : {0.0f, 0.1f})
    {
        SCOPED_TRACE(refine);
        disc d;
        const std::vector<point3<float>> outline = circle(d.centre, 2.4f, 48, 0.0f);
        editMeshNode result;
        std::vector<unsigned> added;
        unsigned cap = 0;
        borderStitching(d.sheet.node, outline, refine, result, added, cap, 1.0f, 1, 0, 1, 0, 4294967295u, 0);
        const std::vector<point3<float>> got = positions(result.getEditMesh(), added);
        EXPECT_TRUE(refine != 0.0f || got == outline);
        EXPECT_TRUE(refine == 0.0f || got.size() > outline.size());
        for (const point3<float>& p : outline)
            EXPECT_NE(std::find(got.begin(), got.end(), p), got.end());
        EXPECT_LT(cap, result.getEditMesh().fn());
        EXPECT_EQ(d.sheet.node.getEditMesh().vn(), (24u + 1) * (24u + 1));
    }
}

TEST(cadBorderStitching, twoOutlineFormEndsOnTheTargetOutline)
{
    disc d;
    const std::vector<point3<float>> first = circle(d.centre, 1.9f, 60, 0.0f);
    const std::vector<point3<float>> target = circle(d.centre, 2.0f, 60, 0.05f);
    editMeshNode result;
    std::vector<unsigned> added;
    borderStitching(d.sheet.node, first, target, 0.2f, result, added, 0.1f, "", false);
    editMesh& m = result.getEditMesh();
    ASSERT_EQ(added.size(), target.size());
    EXPECT_EQ(positions(m, added), target);
    // The border of the result is the target outline.
    std::vector<unsigned> edges, loop;
    m.computeEdges(false);
    m.computeVE(true);
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(result, edges);
    RIR::MESH::EDITING::UTILS::getVertLoopBoundary(result, edges, loop);
    std::vector<unsigned> border = loop, expected = added;
    std::sort(border.begin(), border.end());
    border.erase(std::unique(border.begin(), border.end()), border.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(border, expected);
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_TRUE(m.isFaceDeleted(f) || m.F2VNUM(f) == 3);
}

TEST(cadBorderStitching, fansOnCurrentEdgesAreTheFansAfterARebuild)
{
    // Both holes of a two-hole sheet closed round one listed vertex each, once after the walk's own
    // rebuild and once on the edges a rebuild just made: the same vertices and faces.
    roveze_test::bumpyArch sheet{24, 24, 0.25f, {}};
    roveze_test::cutFacesWhere(sheet.node.getEditMesh(), [](const point3<float>& p) {
        return roveze_test::planeDistance(p, point3<float>(2, 3, 0)) < 0.8f ||
               roveze_test::planeDistance(p, point3<float>(4, 3, 0)) < 0.8f;
    });
    editMeshNode rebuilt, kept;
    rebuilt.clone(&sheet.node);
    kept.clone(&sheet.node);
    kept.getEditMesh().computeEdges(false);
    kept.getEditMesh().computeVE(true);
    std::vector<unsigned> vertices{sheet.vertexAt(8, 8), sheet.vertexAt(16, 8)}; // a vertex of each hole's border
    const editMesh& a = rebuilt.getEditMesh();
    ASSERT_EQ(a.vPos(vertices[0]).x, 2.0f);
    fillHolesWithFans(rebuilt, vertices);
    fillHolesWithFansOnCurrentEdges(kept, vertices);
    const editMesh& b = kept.getEditMesh();
    ASSERT_EQ(a.vn(), b.vn());
    ASSERT_EQ(a.fn(), b.fn());
    EXPECT_GT(a.fn(), sheet.node.getEditMesh().fn());
    for (unsigned v = 0; v < a.vn(); ++v)
        EXPECT_EQ(a.vPos(v), b.vPos(v)) << v;
    for (unsigned f = 0; f < a.fn(); ++f)
        for (unsigned k = 0; k < a.F2VNUM(f); ++k)
            EXPECT_EQ(a.F2V(f, k), b.F2V(f, k)) << f;
}
