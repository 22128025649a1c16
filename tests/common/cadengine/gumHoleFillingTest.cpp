#include "common/cadengine/gumHoleFilling.h"

#include "bumpyArch.h"
#include "closingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

// A flat 6 x 6 gum with the faces near (3, 3) cut away: one inner hole besides the outer border.
class cadGumPlug : public testing::Test
{
protected:
    void SetUp() override
    {
        roveze_test::cutFacesWhere(gum.node.getEditMesh(), [](const point3<float>& p) {
            return roveze_test::planeDistance(p, point3<float>(3, 3, 0)) < 1.0f;
        });
        gum.node.getEditMesh().deselectAllVertices();
        loopList loops;
        ASSERT_EQ(trivialHoleFilling(gum.node, loops), HOLE_FILLING_OK);
        ASSERT_EQ(loops.size(), 2u);
        // The shorter loop is the hole.
        hole = loops[0].size() < loops[1].size() ? loops[0] : loops[1];
    }
    roveze_test::bumpyArch gum{24, 24, 0.25f, {}};
    vertexLoop hole;
};

// Points (forty unless told) on the circle of radius 1.05 round centre, just outside an opening of radius 1.
std::vector<point3<float>> circleOutline(const point3<float>& centre, unsigned count = 40)
{
    std::vector<point3<float>> points;
    for (unsigned k = 0; k < count; ++k)
    {
        const float a = 6.2831853f * float(k) / float(count);
        points.push_back(centre + point3<float>(1.05f * std::cos(a), 1.05f * std::sin(a), 0));
    }
    return points;
}

// The outputs of one full gum filling with the job's size and an upward direction.
struct gumFilling
{
    GUM_HOLE_FILLING_ERROR run(const editMeshNode& gum, const std::vector<std::vector<point3<float>>>& outlines,
                               const editMeshNode& reference)
    {
        return gumHoleFilling(gum, outlines, point3<float>(0, 0, 1), reference, closed, open, plugs, stitched, 0.2f,
                              nullptr);
    }
    editMeshNode closed, open;
    std::vector<editMeshNode> plugs;
    std::vector<std::vector<point3<float>>> stitched;
};

// An FNV-1a print of a filling's outputs: the closed and open gum's and every plug's positions, normals,
// deleted faces and corners, and the stitched outlines.
struct fillingPrint
{
    std::uint64_t value = 1469598103934665603ull;
    void add(const void* data, std::size_t bytes)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < bytes; ++k)
            value = (value ^ p[k]) * 1099511628211ull;
    }
    void add(unsigned n) { add(&n, sizeof n); }
    void add(const editMeshNode& node)
    {
        const editMesh& m = node.getEditMesh();
        add(m.vn());
        add(m.fn());
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            add(&m.vPos(v), sizeof(point3<float>));
            add(&m.vNor(v), sizeof(point3<float>));
        }
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            add(m.isFaceDeleted(f) ? 1u : 0u);
            add(m.F2VNUM(f));
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                add(m.F2V(f, k));
        }
    }
    void add(const std::vector<point3<float>>& points)
    {
        add(unsigned(points.size()));
        if (!points.empty())
            add(points.data(), points.size() * sizeof(point3<float>));
    }
};

float crossZ(const editMesh& m, unsigned f)
{
    const point3<float> a = m.vPos(m.F2V(f, 0)), b = m.vPos(m.F2V(f, 1)), c = m.vPos(m.F2V(f, 2));
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

TEST_F(cadGumPlug, plugKeepsTheBorderAndFacesLikeTheGum)
{
    std::vector<point3<float>> border;
    for (unsigned v : hole)
        border.push_back(gum.node.getEditMesh().vPos(v));
    const unsigned before = gum.node.getEditMesh().fn();
    editMeshNode out;
    std::vector<unsigned> faces{7};
    ASSERT_EQ(fillGumHole(gum.node, hole, out, faces), GUM_HOLE_FILLING_OK);
    const editMesh& m = out.getEditMesh();
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front(), before + 1);
    EXPECT_EQ(faces.back(), m.fn() - 1);
    EXPECT_TRUE(m.isFaceDeleted(before));
    for (std::size_t k = 0; k < hole.size(); ++k)
        EXPECT_EQ(m.vPos(hole[k]), border[k]);
    float area = 0;
    for (unsigned f : faces)
    {
        EXPECT_GT(crossZ(m, f), -1e-6f) << f;
        area += crossZ(m, f);
    }
    // The plug covers the hole (about pi square units), counted twice by the cross products.
    EXPECT_NEAR(area / 2.0f, 3.14f, 0.6f);
    EXPECT_EQ(roveze_test::openLoopCount(out), 1u);
}

TEST_F(cadGumPlug, shortLoopsGiveTheCopyAndNoFaces)
{
    vertexLoop single{hole[0]};
    editMeshNode out;
    std::vector<unsigned> faces{3};
    EXPECT_EQ(fillGumHole(gum.node, single, out, faces), GUM_HOLE_FILLING_LOOP_TOO_SHORT);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(out.getEditMesh().fn(), gum.node.getEditMesh().fn());
    vertexLoop apart{hole[0], hole[hole.size() / 2]};
    EXPECT_EQ(fillGumHole(gum.node, apart, out, faces), GUM_HOLE_FILLING_LOOP_INVALID);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(out.getEditMesh().vn(), gum.node.getEditMesh().vn());
}

TEST_F(cadGumPlug, gumFillingClosesTheOpeningOfItsOutline)
{
    roveze_test::bumpyArch reference{24, 24, 0.25f, {}};
    const std::vector<std::vector<point3<float>>> outlines{circleOutline(point3<float>(3, 3, 0))};
    gumFilling filling;
    EXPECT_EQ(filling.run(gum.node, outlines, reference.node), GUM_HOLE_FILLING_OK);
    const std::vector<editMeshNode>& plugs = filling.plugs;
    std::vector<std::vector<point3<float>>>& stitched = filling.stitched;
    editMeshNode& closed = filling.closed;
    ASSERT_EQ(plugs.size(), 1u);
    EXPECT_GT(plugs[0].getEditMesh().fn(), 0u);
    ASSERT_EQ(stitched.size(), 1u);
    EXPECT_GE(stitched[0].size(), outlines[0].size());
    EXPECT_EQ(roveze_test::openLoopCount(closed), 1u);
    // The gum without plugs keeps the opening.
    EXPECT_EQ(roveze_test::openLoopCount(filling.open), 2u);

    // Without outlines: the cleaned copy, no plug, no stitched outline, nothing done.
    EXPECT_EQ(gumHoleFilling(gum.node, {}, point3<float>(0, 0, 1), reference.node, closed, stitched, 0.2f, nullptr),
              GUM_HOLE_FILLING_NOTHING_DONE);
    EXPECT_TRUE(stitched.empty());
    EXPECT_EQ(closed.getEditMesh().fn(), gum.node.getEditMesh().fn());
}

// Three outlines over a gum with two openings, the middle outline over none: both openings are
// closed, and the outline without one is reported.
TEST(cadGumFilling, anOutlineWithoutAHoleLeavesTheOthersFilled)
{
    const point3<float> centres[3] = {{3, 3, 0}, {7, 3, 0}, {11, 3, 0}};
    roveze_test::bumpyArch gum{56, 24, 0.25f, {}};
    roveze_test::cutFacesWhere(gum.node.getEditMesh(), [&](const point3<float>& p) {
        return roveze_test::planeDistance(p, centres[0]) < 1.0f || roveze_test::planeDistance(p, centres[2]) < 1.0f;
    });
    gum.node.getEditMesh().deselectAllVertices();
    roveze_test::bumpyArch reference{56, 24, 0.25f, {}};
    const std::vector<std::vector<point3<float>>> outlines{circleOutline(centres[0]), circleOutline(centres[1]),
                                                           circleOutline(centres[2])};
    gumFilling filling;
    EXPECT_EQ(filling.run(gum.node, outlines, reference.node), GUM_HOLE_FILLING_HOLE_NOT_FOUND);
    EXPECT_EQ(filling.plugs.size(), 2u);
    EXPECT_EQ(filling.stitched.size(), 3u);
    EXPECT_EQ(roveze_test::openLoopCount(filling.closed), 1u) << "only the outer border stays open";
}

TEST_F(cadGumPlug, gumFillingGivesItsRecordedCounts)
{
    // Counts of the filling as first landed: edits that only make it faster keep them.
    roveze_test::bumpyArch reference{24, 24, 0.25f, {}};
    gumFilling filling;
    ASSERT_EQ(filling.run(gum.node, {circleOutline(point3<float>(3, 3, 0))}, reference.node), GUM_HOLE_FILLING_OK);
    const struct
    {
        const char* name;
        const editMesh& mesh;
        unsigned vertices, faces, live;
    } cases[] = {{"closed", filling.closed.getEditMesh(), 792, 1514, 1396},
                 {"open", filling.open.getEditMesh(), 752, 1394, 1126}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mesh.vn(), c.vertices) << c.name;
        EXPECT_EQ(c.mesh.fn(), c.faces) << c.name;
        EXPECT_EQ(c.mesh.fn() - c.mesh.getDelFn(), c.live) << c.name;
    }
    ASSERT_EQ(filling.plugs.size(), 1u);
    EXPECT_EQ(filling.plugs[0].getEditMesh().vn(), 156u);
    EXPECT_EQ(filling.plugs[0].getEditMesh().fn(), 270u);
    ASSERT_EQ(filling.stitched.size(), 1u);
    EXPECT_EQ(filling.stitched[0].size(), 40u);
}

// Prints of the filling as first made (the stitched band relaxed on a copy of the reference, the closed gum's
// intersections removed on copies of it): edits that only make it use less room keep them, lent or given over.
// A flat reference; one lowered by 0.01 with a bump under the hole, so that the gum lies in front of it but
// for the plug, without its normals and with them.
TEST_F(cadGumPlug, gumFillingGivesItsRecordedPrints)
{
    const struct
    {
        const char* name;
        bool bumped, normals;
        std::uint64_t print;
    } cases[] = {{"flat", false, false, 0xdfc9a67de74ac45eull}, {"lowered bump", true, false, 0xaba9f47a0ad9eacdull},
                 {"lowered bump with normals", true, true, 0xaba9f47a0ad9eacdull}};
    const std::vector<std::vector<point3<float>>> outlines = {circleOutline(point3<float>(3, 3, 0))};
    for (const auto& c : cases)
    {
        std::vector<point3<float>> bumps;
        if (c.bumped)
            bumps.push_back(point3<float>(3, 3, 0));
        roveze_test::bumpyArch reference{24, 24, 0.25f, bumps};
        editMesh& m = reference.node.getEditMesh();
        if (c.bumped)
            for (unsigned v = 0; v < m.vn(); ++v)
                m.vPos(v).z -= 0.01f;
        if (c.normals)
            reference.node.computeVertexFaceNormalizedNormals(true);
        gumFilling lent, given;
        ASSERT_EQ(lent.run(gum.node, outlines, reference.node), GUM_HOLE_FILLING_OK) << c.name;
        editMeshNode copy;
        copy.clone(&gum.node);
        ASSERT_EQ(gumHoleFilling(std::move(copy), outlines, point3<float>(0, 0, 1), reference.node, given.closed,
                                 given.open, given.plugs, given.stitched, 0.2f, nullptr),
                  GUM_HOLE_FILLING_OK)
            << c.name;
        for (const gumFilling* filling : {&lent, &given})
        {
            fillingPrint print;
            print.add(filling->closed);
            print.add(filling->open);
            for (const editMeshNode& plug : filling->plugs)
                print.add(plug);
            for (const std::vector<point3<float>>& line : filling->stitched)
                print.add(line);
            EXPECT_EQ(print.value, c.print) << c.name << std::hex << " 0x" << print.value;
        }
        EXPECT_EQ(reference.node.hasVN(), c.normals) << c.name;
    }
}

// The gum given over is filled as the gum lent: the same closed and open gum, plugs and stitched outlines bit
// for bit (positions, normals, corners); the gum given over is left empty.
TEST_F(cadGumPlug, aGumGivenOverIsFilledAsALentOne)
{
    roveze_test::bumpyArch reference{24, 24, 0.25f, {}};
    const std::vector<std::vector<point3<float>>> outlines = {circleOutline(point3<float>(3, 3, 0))};
    gumFilling lent;
    ASSERT_EQ(lent.run(gum.node, outlines, reference.node), GUM_HOLE_FILLING_OK);
    gumFilling given;
    editMeshNode copy;
    copy.clone(&gum.node);
    ASSERT_EQ(gumHoleFilling(std::move(copy), outlines, point3<float>(0, 0, 1), reference.node, given.closed,
                             given.open, given.plugs, given.stitched, 0.2f, nullptr),
              GUM_HOLE_FILLING_OK);
    EXPECT_EQ(copy.getEditMesh().vn(), 0u);
    EXPECT_EQ(copy.getEditMesh().fn(), 0u);
    auto same = [](const editMeshNode& a, const editMeshNode& b, const char* what)
    {
        const editMesh &x = a.getEditMesh(), &y = b.getEditMesh();
        ASSERT_EQ(x.vn(), y.vn()) << what;
        ASSERT_EQ(x.fn(), y.fn()) << what;
        for (unsigned v = 0; v < x.vn(); ++v)
        {
            EXPECT_EQ(std::memcmp(&x.vPos(v), &y.vPos(v), sizeof(point3<float>)), 0) << what << ' ' << v;
            EXPECT_EQ(std::memcmp(&x.vNor(v), &y.vNor(v), sizeof(point3<float>)), 0) << what << ' ' << v;
        }
        for (unsigned f = 0; f < x.fn(); ++f)
        {
            EXPECT_EQ(x.isFaceDeleted(f), y.isFaceDeleted(f)) << what << ' ' << f;
            ASSERT_EQ(x.F2VNUM(f), y.F2VNUM(f)) << what << ' ' << f;
            for (unsigned k = 0; k < x.F2VNUM(f); ++k)
                EXPECT_EQ(x.F2V(f, k), y.F2V(f, k)) << what << ' ' << f;
        }
    };
    same(lent.closed, given.closed, "closed");
    same(lent.open, given.open, "open");
    ASSERT_EQ(lent.plugs.size(), given.plugs.size());
    for (std::size_t p = 0; p < lent.plugs.size(); ++p)
        same(lent.plugs[p], given.plugs[p], "plug");
    ASSERT_EQ(lent.stitched.size(), given.stitched.size());
    for (std::size_t j = 0; j < lent.stitched.size(); ++j)
    {
        ASSERT_EQ(lent.stitched[j].size(), given.stitched[j].size());
        for (std::size_t k = 0; k < lent.stitched[j].size(); ++k)
            EXPECT_EQ(std::memcmp(&lent.stitched[j][k], &given.stitched[j][k], sizeof(point3<float>)), 0);
    }
}

// An opening with a short notch whose tip lies beyond the outline's reach, as where a cut leaves a
// few border vertices off a crown's outline: the stitch still closes its own gaps, so the opening of
// the gum without plugs runs along the stitched outline alone, as a crown's foot does.
TEST(cadGumFilling, aFewBorderVerticesOffTheOutlineLeaveNoGapsOpen)
{
    const point3<float> centre(3, 3, 0);
    roveze_test::bumpyArch gum{24, 24, 0.25f, {}};
    roveze_test::cutFacesWhere(gum.node.getEditMesh(), [&](const point3<float>& p) {
        return roveze_test::planeDistance(p, centre) < 1.0f ||
               (std::fabs(p.y - centre.y) < 0.1f && p.x > centre.x && p.x < 5.3f);
    });
    gum.node.getEditMesh().deselectAllVertices();
    const std::vector<point3<float>> outline = circleOutline(centre, 120);

    editMeshNode copy;
    copy.clone(&gum.node);
    loopList loops;
    ASSERT_EQ(trivialHoleFilling(copy, loops), HOLE_FILLING_OK);
    ASSERT_EQ(loops.size(), 2u);
    const vertexLoop& hole = loops[0].size() < loops[1].size() ? loops[0] : loops[1];
    unsigned far = 0;
    for (unsigned v : hole)
    {
        float nearest = 1e9f;
        for (const point3<float>& p : outline)
            nearest = std::min(nearest, (copy.getEditMesh().vPos(v) - p).squaredLength());
        far += nearest >= 1.0f;
    }
    ASSERT_GE(far, 2u) << "the notch's tip lies beyond the outline's reach";
    ASSERT_LE(far, 4u);

    roveze_test::bumpyArch reference{24, 24, 0.25f, {}};
    gumFilling filling;
    EXPECT_EQ(filling.run(gum.node, {outline}, reference.node), GUM_HOLE_FILLING_OK);
    EXPECT_EQ(roveze_test::openLoopCount(filling.closed), 1u);
    ASSERT_EQ(filling.stitched.size(), 1u);
    const std::vector<point3<float>>& stitched = filling.stitched[0];
    const editMesh& open = filling.open.getEditMesh();
    auto onStitched = [&](unsigned v) {
        return std::any_of(stitched.begin(), stitched.end(),
                           [&](const point3<float>& p) { return (open.vPos(v) - p).squaredLength() < 1e-8f; });
    };
    const auto sides = roveze_test::directedSides(open);
    unsigned opening = 0, astray = 0;
    for (const auto& side : sides)
    {
        const point3<float> a = open.vPos(side.first.first);
        if (sides.count({side.first.second, side.first.first}) || roveze_test::planeDistance(a, centre) > 2.9f)
            continue;
        ++opening;
        astray += !onStitched(side.first.first) || !onStitched(side.first.second);
    }
    EXPECT_EQ(opening, stitched.size());
    EXPECT_EQ(astray, 0u);
}
