#include "app/bases/baseMeshMerge.h"

#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace RIR::ORTHOENGINE;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using roveze_test::cornersOf;
using Ids = std::vector<unsigned>;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

// Two arch triangles (border 0, 1, 3, 2), a one-triangle solid (rim 0, 1, 2) and a ring of five
// vertices: ring vertex 0 snapped onto arch border vertex 0, ring vertex 1 onto rim vertex 2.
struct weldScene
{
    weldScene()
    {
        roveze_test::build(arch, 4, roveze_test::twoTriangles());
        roveze_test::build(solid, 3, {{0, 1, 2}});
        for (unsigned i = 0; i < 5; ++i)
            ring.addVertex(float(i), 20.0f, 0.0f);
        ring.addTriFace(0, 1, 2, true);
        ring.addTriFace(2, 3, 4, true);
        frame(2, 3) = 10.0f;
    }

    editMesh arch, solid, ring;
    const Ids archBorder{0, 1, 3, 2}, rim{0, 1, 2};
    const std::vector<std::uint32_t> innerMap{0, NONE, NONE, NONE}, outerMap{NONE, NONE, 1};
    matrix4<float> frame;
};

} // namespace

// Snapped ring vertices stand on the outline vertices they name; the rest keep their own place.
TEST(baseMeshMerge, weldTargetsSnapTheMappedRingVertices)
{
    weldScene s;
    std::vector<std::uint32_t> archOf, baseOf;
    placeWeldTargets(s.arch, s.archBorder, s.solid, s.rim, s.innerMap, s.outerMap, s.frame, s.ring, archOf,
                     baseOf);
    EXPECT_EQ(archOf, (std::vector<std::uint32_t>{0, NONE, NONE, NONE, NONE}));
    EXPECT_EQ(baseOf, (std::vector<std::uint32_t>{NONE, 2, NONE, NONE, NONE}));
    EXPECT_EQ(s.ring.vPos(0), s.frame * s.arch.vPos(0));
    EXPECT_EQ(s.ring.vPos(1), s.frame * s.solid.vPos(2));
    EXPECT_EQ(s.ring.vPos(2), point3<float>(2.0f, 20.0f, 0.0f));
}

// Arch, base, ring in that order; ring corners redirected onto the arch and the base, reversed for
// the lower arch; only the arch faces selected; the ring's vertices marked.
TEST(baseMeshMerge, layoutIsArchThenBaseThenRing)
{
    for (const bool lower : {false, true})
    {
        SCOPED_TRACE(lower ? "lower" : "upper");
        weldScene s;
        std::vector<std::uint32_t> archOf, baseOf;
        placeWeldTargets(s.arch, s.archBorder, s.solid, s.rim, s.innerMap, s.outerMap, s.frame, s.ring,
                         archOf, baseOf);
        editMesh m;
        archBaseLayout layout;
        mergeArchBaseRing(s.arch, s.solid, s.ring, archOf, baseOf, s.frame, lower, m, layout);
        ASSERT_EQ(m.vn(), 12u);
        ASSERT_EQ(m.fn(), 5u);
        EXPECT_EQ(layout.firstBase, 2u);
        EXPECT_EQ(layout.firstRing, 3u);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(m.vPos(i), s.frame * s.arch.vPos(i)) << i;
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(m.vPos(4 + i), s.frame * s.solid.vPos(i)) << i;
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_EQ(m.vPos(7 + i), s.ring.vPos(i)) << i;
        EXPECT_EQ(cornersOf(m, 2), (Ids{4, 5, 6}));
        EXPECT_EQ(cornersOf(m, 3), lower ? (Ids{9, 6, 0}) : (Ids{0, 6, 9}));
        EXPECT_EQ(cornersOf(m, 4), lower ? (Ids{11, 10, 9}) : (Ids{9, 10, 11}));
        for (unsigned f = 0; f < 5; ++f)
            EXPECT_EQ(m.isFaceSelected(f) != 0, f < 2) << f;
        const std::vector<bool> touched{true, false, false, false, false, false,
                                        true, false, false, true,  true,  true};
        EXPECT_EQ(layout.ringTouched, touched);
    }
}

// A 3 x 3 grid of quads without its middle one: the hole touches the ring and gets one cover wound
// against its neighbours; the outer border, away from the ring, stays open.
TEST(baseMeshMerge, holesTouchingTheRingAreCoveredOthersStayOpen)
{
    RIR::MESH::EDITING::editMeshNode node;
    editMesh& m = node.getEditMesh();
    roveze_test::Faces faces = roveze_test::grid(3, 3);
    faces.erase(faces.begin() + 4);
    roveze_test::build(m, 16, faces);
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<bool> touched(16, false);
    for (unsigned v : {5u, 6u, 9u, 10u})
        touched[v] = true;
    ASSERT_EQ(closeWeldHoles(node, touched), 1u);
    ASSERT_EQ(m.fn(), 9u);
    Ids cover = cornersOf(m, 8);
    std::sort(cover.begin(), cover.end());
    EXPECT_EQ(cover, (Ids{5, 6, 9, 10}));
    unsigned borderEdges = 0;
    for (unsigned e = 0; e < m.en(); ++e)
    {
        borderEdges += m.E2FNUM(e) < 2 ? 1 : 0;
        // Two faces on an edge run along it in opposite directions.
        if (m.E2FNUM(e) == 2)
        {
            const unsigned a = m.E2V(e, 0), b = m.E2V(e, 1);
            auto runs = [&](unsigned f)
            {
                const Ids c = cornersOf(m, f);
                for (std::size_t i = 0; i < c.size(); ++i)
                    if (c[i] == a && c[(i + 1) % c.size()] == b)
                        return true;
                return false;
            };
            EXPECT_NE(runs(m.E2F(e, 0).faceId()), runs(m.E2F(e, 1).faceId())) << a << "-" << b;
        }
    }
    EXPECT_EQ(borderEdges, 12u);
}

// Arch quads 0-1-4-3 and 1-2-5-4, a base quad 6-7-9-8 and a ring quad 2-6-8-5 between them: the
// ring's arch vertices stay selected, its base vertices do not, and the arch vertices next to the
// ring form the seam.
TEST(baseMeshMerge, bridgeMarksSelectTheRingAndListTheSeam)
{
    editMesh m;
    roveze_test::build(m, 10, {{0, 1, 4, 3}, {1, 2, 5, 4}, {6, 7, 9, 8}, {2, 6, 8, 5}});
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> seam;
    markBridge(m, 6, 2, 3, seam);
    EXPECT_EQ(seam, (Ids{1, 4}));
    Ids selected;
    for (unsigned v = 0; v < m.vn(); ++v)
        if (m.isVertSelected(v))
            selected.push_back(v);
    EXPECT_EQ(selected, (Ids{2, 5}));
    EXPECT_TRUE(m.isFaceSelected(3));
}
