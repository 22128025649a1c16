#include "app/bases/baseMeshMerge.h"

#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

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
