// The intersection through the operands' crop against the plain intersection: the same vertices and
// volume, the same depths in the solid-intersection test, and the plain path where no crop is sound.
#include "csg/Velkar.h"
#include "engine/algo/solidIntersection.h"
#include "kits/carve/carveCrop.h"
#include "tests/csg/booleanFixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
using namespace roveze_test;
using RIR::MESH::EDITING::MODIFIER::Velkar;
using RIR::MESH::EDITING::MODIFIER::carveLib::intersectionPath;
using RIR::MESH::EDITING::MODIFIER::carveLib::intersectNear;
using RIR::MESH::ALGO::MEASUREMENT::solidIntersection;

// The box from corner of the given size, each side a grid of n x n cells (two triangles each), facing
// outward.
shape gridBox(const P3& corner, const P3& size, unsigned n)
{
    shape s;
    std::map<std::tuple<unsigned, unsigned, unsigned>, unsigned> index;
    const auto at = [&](unsigned i, unsigned j, unsigned k) {
        const auto key = std::make_tuple(i, j, k);
        const auto found = index.find(key);
        if (found != index.end())
            return found->second;
        s.points.emplace_back(corner.x + size.x * float(i) / float(n), corner.y + size.y * float(j) / float(n),
                              corner.z + size.z * float(k) / float(n));
        return index[key] = unsigned(s.points.size() - 1);
    };
    for (int axis = 0; axis < 3; ++axis)
        for (unsigned side = 0; side < 2; ++side)
            for (unsigned u = 0; u < n; ++u)
                for (unsigned v = 0; v < n; ++v)
                {
                    // Lattice point (axis at side * n, axis + 1 at a, axis + 2 at b).
                    const auto corner3 = [&](unsigned a, unsigned b) {
                        unsigned c[3];
                        c[axis] = side * n;
                        c[(axis + 1) % 3] = a;
                        c[(axis + 2) % 3] = b;
                        return at(c[0], c[1], c[2]);
                    };
                    unsigned q[4] = {corner3(u, v), corner3(u + 1, v), corner3(u + 1, v + 1), corner3(u, v + 1)};
                    if (side == 0)
                        std::swap(q[1], q[3]);
                    s.triangles.push_back({q[0], q[1], q[2]});
                    s.triangles.push_back({q[0], q[2], q[3]});
                }
    return s;
}

// A prism over the profile A B C D E F (counter-clockwise in x, y) from z = 0 to z = 1. Its side AB
// slopes from (0.5, -5) up to (4, 1), under corner D = (2, -1): cropped to y above -0.5, the wall
// from D's edge down crosses side AB.
shape hookPrism()
{
    const float profile[6][2] = {{0.5f, -5}, {4, 1}, {3, 1}, {2, -1}, {0, -1}, {0, -6}};
    shape s;
    for (unsigned z = 0; z < 2; ++z)
        for (const auto& p : profile)
            s.points.emplace_back(p[0], p[1], float(z));
    for (unsigned i = 0; i < 6; ++i)
    {
        const unsigned j = (i + 1) % 6;
        s.triangles.push_back({i, j, j + 6});
        s.triangles.push_back({i, j + 6, i + 6});
    }
    for (unsigned k = 1; k + 1 < 6; ++k)
    {
        s.triangles.push_back({6, 6 + k, 7 + k});
        s.triangles.push_back({0, k + 1, k});
    }
    return s;
}

// The shape behind an unused first vertex at p.
shape afterAnUnusedVertex(const shape& s, const P3& p)
{
    shape out;
    out.points.push_back(p);
    out.points.insert(out.points.end(), s.points.begin(), s.points.end());
    for (const auto& t : s.triangles)
        out.triangles.push_back({t[0] + 1, t[1] + 1, t[2] + 1});
    return out;
}

struct cropCase
{
    const char* name;
    shape a, b;
    P3 offset; // of b
    bool cropMade;
    intersectionPath path; // cropped, or whole when no crop is made or the kit refuses it
    bool empty;            // the intersection has no face
    bool deep;             // the solid-intersection test finds depths on both models (on its smoothed copies)
};

using point = std::tuple<float, float, float>;

std::vector<point> sortedVertices(const editMeshNode& n)
{
    std::vector<point> out;
    for (unsigned v = 0; v < n.vn(); ++v)
        out.emplace_back(n.getEditMesh().vPos(v).x, n.getEditMesh().vPos(v).y, n.getEditMesh().vPos(v).z);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool plainAnd(const editMeshNode& a, const editMeshNode& b, editMeshNode& out)
{
    return Velkar().and_(a, b, out);
}

// The depth maps of the solid-intersection test of a and b (its copy of b placed by worldOfB), with the
// installed (cropped) intersection or the plain one.
std::vector<std::vector<float>> depths(const editMeshNode& a, const editMeshNode& b, bool installed,
                                       const RIR::MATH::matrix4<float>& worldOfB = RIR::MATH::matrix4<float>())
{
    if (installed)
        Velkar::installSolidIntersectionBoolean();
    else
        solidIntersection::setBooleanOperation(plainAnd);
    std::vector<std::vector<float>> maps(2);
    float minima[2];
    solidIntersection test;
    test.addModelToTest(a, RIR::MATH::matrix4<float>(), &maps[0], &minima[0], true);
    test.addModelToTest(b, worldOfB, &maps[1], &minima[1], true);
    test.test(nullptr, 2);
    EXPECT_TRUE(test.getFailedPairs().empty());
    solidIntersection::setBooleanOperation(nullptr);
    return maps;
}

// Overlapping, touching, one inside the other, apart, and crops that must fall back to the whole operands.
std::vector<cropCase> cropCases()
{
    const shape sphere = uvSphereShape(40, 31);
    shape small = uvSphereShape(24, 17);
    for (P3& p : small.points)
        p = p * 0.3f;
    return {
        {"overlapping spheres", sphere, sphere, P3(1.2f, 0.3f, 0.1f), true, intersectionPath::cropped, false, true},
        {"boxes touching in part of a side", gridBox(P3(0, 0, 0), P3(1, 1, 1), 6),
         gridBox(P3(0, 0.25f, 0.25f), P3(1, 0.5f, 0.5f), 6), P3(1, 0, 0), true, intersectionPath::cropped, true, false},
        // Less than 0.1 from the large sphere's surface: the test takes near vertices of both.
        {"a small sphere inside a large one", sphere, small, P3(0.62f, 0, 0.05f), true, intersectionPath::cropped,
         false, true},
        {"an unused vertex far off", afterAnUnusedVertex(sphere, P3(-40, -40, -40)), sphere, P3(0.1f, 0.3f, -0.6f), true,
         intersectionPath::cropped, false, true},
        {"spheres apart, boxes overlapping", sphere, sphere, P3(1.6f, 1.6f, 0), true, intersectionPath::cropped, true, false},
        {"boxes apart", sphere, sphere, P3(2.5f, 0, 0), false, intersectionPath::whole, true, false},
        {"coarse boxes, too few faces beyond the slabs", cubeShape(), cubeShape(), P3(0.5f, 0.25f, 0.125f), false,
         intersectionPath::whole, false, false},
        {"a wall that would cross a kept side", hookPrism(), gridBox(P3(1.5f, -0.5f, -0.2f), P3(3.5f, 3.5f, 1.4f), 4),
         P3(0, 0, 0), true, intersectionPath::whole, false, false},
    };
}

TEST(VelkarBooleans, theCroppedIntersectionIsThePlainOne)
{
    for (const cropCase& c : cropCases())
    {
        editMeshNode a, b, plain, cropped;
        addShape(a, c.a);
        addShape(b, c.b, c.offset);
        ASSERT_TRUE(Velkar().and_(a, b, plain)) << c.name;
        carve::input::PolyhedronData ra, rb;
        RIR::MESH::EDITING::MODIFIER::carveLib::editMeshToRecord(a.getEditMesh(), carve::math::Matrix::IDENT(), ra);
        RIR::MESH::EDITING::MODIFIER::carveLib::editMeshToRecord(b.getEditMesh(), carve::math::Matrix::IDENT(), rb);
        carve::csg::intersectionCrop crop;
        EXPECT_EQ(carve::csg::cropForIntersection(ra, rb, crop), c.cropMade) << c.name;
        EXPECT_EQ(intersectNear(a, b, cropped), c.path) << c.name;
        EXPECT_EQ(plain.fn() == 0, c.empty) << c.name;
        EXPECT_EQ(sortedVertices(cropped), sortedVertices(plain)) << c.name;
        EXPECT_EQ(cropped.fn(), plain.fn()) << c.name;
        const double volume = enclosedVolume(plain.getEditMesh());
        EXPECT_NEAR(enclosedVolume(cropped.getEditMesh()), volume, 1e-6 * (1 + volume)) << c.name;
        const std::vector<std::vector<float>> expected = depths(a, b, false), found = depths(a, b, true);
        EXPECT_EQ(found, expected) << c.name;
        for (const std::vector<float>& map : expected)
            EXPECT_EQ(!map.empty() && *std::min_element(map.begin(), map.end()) < 0, c.deep) << c.name;
    }
}

// The test places its copy of b by the world it is given: the same depths as for a b that the node's own
// transform placed beforehand.
TEST(VelkarBooleans, aCopyPlacedByTheTestHasTheDepthsOfOnePlacedBeforehand)
{
    RIR::MATH::matrix4<float> world;
    world.setRotateDeg(5.0f, 0.2f, 0.3f, 1.0f);
    unsigned deep = 0;
    for (const cropCase& c : cropCases())
    {
        editMeshNode a, b, placed;
        addShape(a, c.a);
        addShape(b, c.b, c.offset);
        addShape(placed, c.b, c.offset);
        placed.transform(world);
        const std::vector<std::vector<float>> expected = depths(a, placed, true), found = depths(a, b, true, world);
        EXPECT_EQ(found, expected) << c.name;
        ASSERT_EQ(found.size(), 2u);
        for (std::size_t m = 0; m < 2; ++m)
            for (std::size_t k = 0; k < found[m].size() && k < expected[m].size(); ++k)
                EXPECT_EQ(std::signbit(found[m][k]), std::signbit(expected[m][k])) << c.name << " vertex " << k;
        deep += !found[0].empty() && *std::min_element(found[0].begin(), found[0].end()) < 0;
    }
    EXPECT_GE(deep, 2u);
}

} // namespace
