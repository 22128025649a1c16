#include "engine/mesh/editMesh.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using P3 = point3<float>;
using Ids = std::vector<unsigned>;

namespace
{

Ids cornersOf(const editMesh& m, unsigned f)
{
    Ids ids;
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        ids.push_back(m.F2V(f, k));
    return ids;
}

// Every face side a -> b is met exactly once, and so is b -> a: the surface is closed and its
// faces are wound consistently.
bool isClosedAndConsistentlyWound(const editMesh& m)
{
    std::map<std::pair<unsigned, unsigned>, unsigned> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            ++sides[{m.F2V(f, k), m.F2V(f, (k + 1) % m.F2VNUM(f))}];
    for (const auto& side : sides)
    {
        const auto back = sides.find({side.first.second, side.first.first});
        if (side.second != 1 || back == sides.end() || back->second != 1)
            return false;
    }
    return true;
}

// Whether every face normal points away from the given inside point of that face.
bool facesPointAway(const editMesh& m, const std::function<P3(const P3&)>& insidePointNear)
{
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const P3 c = m.getFaceBarycenter(f);
        if (!(m.fNor(f).dot(c - insidePointNear(c)) > 0.0f))
            return false;
    }
    return true;
}

bool hasUnitNormals(const editMesh& m)
{
    for (unsigned f = 0; f < m.fn(); ++f)
        if (std::fabs(m.fNor(f).length() - 1.0f) > 1e-6f)
            return false;
    for (unsigned v = 0; v < m.vn(); ++v)
        if (std::fabs(m.vNor(v).length() - 1.0f) > 1e-6f)
            return false;
    return true;
}

// FNV-1a over the bits of everything a shape leaves: positions, normals, colours, flags, corners,
// edges with their face records, the vertex-edge lists and the box.
class fingerprint
{
public:
    explicit fingerprint(const editMesh& m)
    {
        add(m.vn());
        add(m.fn());
        add(m.en());
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            add(m.vPos(v));
            add(m.vNor(v));
            add(m.vCol(v));
            add(m.V2ENUM(v));
            for (unsigned k = 0; k < m.V2ENUM(v); ++k)
                add(m.V2E(v, k));
        }
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            add(m.fNor(f));
            for (unsigned id : cornersOf(m, f))
                add(id);
        }
        for (unsigned e = 0; e < m.en(); ++e)
        {
            add(m.E2V(e, 0));
            add(m.E2V(e, 1));
            for (unsigned k = 0; k < m.E2FNUM(e); ++k)
                add(m.E2F(e, k).packed);
        }
        for (const std::vector<unsigned char>* flags :
             {&m.vertFlagArray(), &m.faceFlagArray(), &m.edgeFlagArray()})
        {
            add(flags->size());
            for (unsigned char b : *flags)
                add(b);
        }
        add(m.getBBox().min);
        add(m.getBBox().max);
    }
    std::uint64_t value() const { return hash; }

private:
    template <class T> void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
    }
    std::uint64_t hash = 14695981039346656037ull;
};

} // namespace

TEST(editMeshPrimitives, cubeCornersAndFacesInTheOrderCallersIndex)
{
    editMesh m;
    m.makeCube();
    const P3 corners[8] = {P3(-0.5f, -0.5f, 0.5f),  P3(0.5f, -0.5f, 0.5f), P3(0.5f, -0.5f, -0.5f),
                           P3(-0.5f, -0.5f, -0.5f), P3(-0.5f, 0.5f, 0.5f), P3(0.5f, 0.5f, 0.5f),
                           P3(0.5f, 0.5f, -0.5f),   P3(-0.5f, 0.5f, -0.5f)};
    ASSERT_EQ(m.vn(), 8u);
    for (unsigned v = 0; v < 8; ++v)
        EXPECT_EQ(m.vPos(v), corners[v]) << v;

    const Ids faces[6] = {{3, 2, 1, 0}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
    const P3 outward[6] = {P3(0, -1, 0), P3(0, 0, 1), P3(1, 0, 0), P3(0, 0, -1), P3(-1, 0, 0), P3(0, 1, 0)};
    ASSERT_EQ(m.fn(), 6u);
    for (unsigned f = 0; f < 6; ++f)
    {
        EXPECT_EQ(cornersOf(m, f), faces[f]) << f;
        EXPECT_EQ(maxDifference(m.fNor(f), outward[f]), 0.0) << f;
    }
    // Opposite faces cancel exactly (the gizmo pairs its faces this way).
    const unsigned opposite[6] = {5, 3, 4, 1, 2, 0};
    for (unsigned f = 0; f < 6; ++f)
        EXPECT_EQ(maxDifference(m.fNor(f) + m.fNor(opposite[f]), P3(0, 0, 0)), 0.0) << f;

    const float third = float(1 / std::sqrt(3.0));
    for (unsigned v = 0; v < 8; ++v)
        EXPECT_LT(maxDifference(m.vNor(v), corners[v] * (2 * third)), 1e-7) << v;
    EXPECT_EQ(m.getBBox().min, P3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(m.getBBox().max, P3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(m.isBBoxStale());
}

TEST(editMeshPrimitives, cubeEdgesGiveEveryCornerOneEdgePerAxis)
{
    editMesh m;
    m.makeCube();
    const unsigned ends[12][2] = {{2, 3}, {1, 2}, {0, 1}, {0, 3}, {1, 5}, {4, 5},
                                  {0, 4}, {2, 6}, {5, 6}, {3, 7}, {6, 7}, {4, 7}};
    ASSERT_EQ(m.en(), 12u);
    for (unsigned e = 0; e < 12; ++e)
    {
        EXPECT_EQ(m.E2V(e, 0), ends[e][0]) << e;
        EXPECT_EQ(m.E2V(e, 1), ends[e][1]) << e;
        EXPECT_EQ(m.E2FNUM(e), 2u) << e;
    }
    EXPECT_FALSE(m.getNeedUpdateVE());
    for (unsigned v = 0; v < 8; ++v)
    {
        ASSERT_EQ(m.V2ENUM(v), 3u) << v;
        bool axisSeen[3] = {false, false, false};
        unsigned previous = 0;
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned e = m.V2E(v, k);
            EXPECT_TRUE(k == 0 || e > previous) << "vertex-edge lists run in edge order";
            previous = e;
            const P3 d = m.vPos(v) - m.vPos(m.getOppositeVertexFromEdge(v, e));
            // An edge of the unit cube runs along exactly one axis.
            for (unsigned axis = 0; axis < 3; ++axis)
                if (std::fabs(d[axis]) == 1.0f)
                {
                    EXPECT_FALSE(axisSeen[axis]) << v;
                    axisSeen[axis] = true;
                }
        }
        EXPECT_TRUE(axisSeen[0] && axisSeen[1] && axisSeen[2]) << v;
    }
    EXPECT_TRUE(isClosedAndConsistentlyWound(m));
}

TEST(editMeshPrimitives, aPrimitiveReplacesTheWholeMesh)
{
    editMesh m;
    m.addVertex(9, 9, 9);
    m.addTriFace(0, 0, 0, true);
    m.setFaceFlag(0, editMesh::FACE_DELETED);
    m.addAuxFloatData("reference").data.assign(16, 1.0f);
    m.makeCube();
    EXPECT_EQ(m.vn(), 8u);
    EXPECT_EQ(m.fn(), 6u);
    EXPECT_EQ(m.fvn(), 24u);
    EXPECT_EQ(m.auxFloatDataNum(), 0u);
    EXPECT_FALSE(m.isFaceDeleted(0));
    EXPECT_EQ(m.getDelFn(), 0u);
}

TEST(editMeshPrimitives, closedShapesHaveTheirCountsAndFaceOutwards)
{
    struct Case
    {
        const char* name;
        std::function<void(editMesh&)> make;
        unsigned vertices, faces, edges;
        int euler;
        bool convex;
    } cases[] = {
        {"sphere 8 x 4", [](editMesh& m) { m.makeSphere(8, 4); }, 26, 32, 56, 2, true},
        {"sphere 3 x 2", [](editMesh& m) { m.makeSphere(3, 2); }, 5, 6, 9, 2, true},
        {"sphere 24 x 12", [](editMesh& m) { m.makeSphere(24, 12); }, 266, 288, 552, 2, true},
        {"cylinder 8 x 1", [](editMesh& m) { m.makeCylinder(8, 1); }, 18, 24, 40, 2, true},
        {"cylinder 5 x 3", [](editMesh& m) { m.makeCylinder(5, 3); }, 22, 25, 45, 2, true},
        {"cone 4", [](editMesh& m) { m.makeCone(4, 0.0f, 1.0f, 0.0f); }, 6, 8, 12, 2, true},
        {"cone 16", [](editMesh& m) { m.makeCone(16, 0, 1, 0); }, 18, 32, 48, 2, true},
        {"cone turned", [](editMesh& m) { m.makeCone(16, 0.3f, -2.0f, 1.0f); }, 18, 32, 48, 2, true},
        {"torus 32 x 8", [](editMesh& m) { m.makeTorus(true, false, false, 32, 8, 1.0f, 0.25f); }, 256, 256,
         512, 0, false},
    };
    for (const Case& c : cases)
    {
        editMesh m;
        c.make(m);
        EXPECT_EQ(m.vn(), c.vertices) << c.name;
        EXPECT_EQ(m.fn(), c.faces) << c.name;
        EXPECT_EQ(m.en(), c.edges) << c.name;
        EXPECT_EQ(int(m.vn()) - int(m.en()) + int(m.fn()), c.euler) << c.name;
        EXPECT_TRUE(isClosedAndConsistentlyWound(m)) << c.name;
        for (unsigned e = 0; e < m.en(); ++e)
            EXPECT_EQ(m.E2FNUM(e), 2u) << c.name << " edge " << e;
        EXPECT_TRUE(hasUnitNormals(m)) << c.name;
        // The mean of the vertices lies inside a convex shape.
        P3 centre;
        m.getBarycenter(centre);
        EXPECT_TRUE(!c.convex || facesPointAway(m, [&](const P3&) { return centre; })) << c.name;
        EXPECT_FALSE(m.isBBoxStale()) << c.name;
    }
}

TEST(editMeshPrimitives, sphereCylinderAndConeSizes)
{
    editMesh m;
    m.makeSphere(12, 6);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_NEAR(m.vPos(v).length(), 0.5f, 1e-6) << v;
    EXPECT_EQ(m.vPos(m.vn() - 2), P3(0, 0.5f, 0));
    EXPECT_EQ(m.vPos(m.vn() - 1), P3(0, -0.5f, 0));

    EXPECT_TRUE(m.makeCylinder(10, 4));
    for (unsigned v = 0; v < 50; ++v)
    {
        const P3 p = m.vPos(v);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 0.5f, 1e-6) << v;
        EXPECT_NEAR(p.y, -0.5f + float(v / 10) * 0.25f, 1e-6) << v;
    }
    EXPECT_EQ(m.getBBox().min.y, -0.5f);
    EXPECT_EQ(m.getBBox().max.y, 0.5f);

    m.makeCone(6, 0, 1, 0);
    EXPECT_EQ(m.vPos(6), P3(0, 0.5f, 0));
    EXPECT_EQ(m.vPos(7), P3(0, -0.5f, 0));
    EXPECT_EQ(m.vPos(0), P3(0, -0.5f, 0.5f));
}

TEST(editMeshPrimitives, coneTurnsOntoItsDirectionAboutTheCentroid)
{
    const P3 directions[] = {P3(1, 0, 0), P3(0, -3, 0), P3(1, 1, 1), P3(0, 0, -1)};
    for (const P3& d : directions)
    {
        editMesh m;
        m.makeCone(16, d.x, d.y, d.z);
        P3 axis = m.vPos(16) - m.vPos(17); // apex minus base centre
        axis.normalize();
        P3 unit = d;
        unit.normalize();
        EXPECT_LT(maxDifference(axis, unit), 1e-6) << d.x << " " << d.y << " " << d.z;

        editMesh upright;
        upright.makeCone(16, 0, 1, 0);
        P3 turned, original;
        m.getBarycenter(turned);
        upright.getBarycenter(original);
        EXPECT_LT(maxDifference(turned, original), 1e-6);
    }
    // The integer form is the same cone.
    editMesh a, b;
    a.makeCone(16, 0, 0, 1);
    b.makeCone(16, 0.0f, 0.0f, 1.0f);
    for (unsigned v = 0; v < a.vn(); ++v)
        EXPECT_EQ(a.vPos(v), b.vPos(v));
}

TEST(editMeshPrimitives, torusPositionsFollowTheFormula)
{
    // A right-handed frame tilted away from the axes, and the same frame made left-handed.
    const P3 u(0.6f, 0.8f, 0), v(-0.8f, 0.6f, 0), n(0, 0, 1);
    for (const P3& normal : {n, P3(0, 0, -1)})
    {
        editMesh m;
        const unsigned ring = 32, tube = 8;
        const float R = 1.44f, r = 0.02f * 10;
        m.makeTorus(u, v, normal, ring, tube, R, r);
        ASSERT_EQ(m.vn(), ring * tube);
        for (unsigned i = 0; i < ring; ++i)
            for (unsigned j = 0; j < tube; ++j)
            {
                const double a = i * 2 * M_PI / ring, b = -double(j) * 2 * M_PI / tube;
                const double w = R + r * std::cos(b);
                const P3 expected(
                    float(w * (std::cos(a) * u.x + std::sin(a) * v.x) + r * std::sin(b) * normal.x),
                    float(w * (std::cos(a) * u.y + std::sin(a) * v.y) + r * std::sin(b) * normal.y),
                    float(w * (std::cos(a) * u.z + std::sin(a) * v.z) + r * std::sin(b) * normal.z));
                EXPECT_LT(maxDifference(m.vPos(i * tube + j), expected), 1e-6) << i << " " << j;
            }
        // Away from the nearest point of the centre circle.
        EXPECT_TRUE(facesPointAway(m,
                                   [&](const P3& p)
                                   {
                                       P3 inPlane = p - normal * p.dot(normal);
                                       inPlane.normalize();
                                       return inPlane * R;
                                   }));
        EXPECT_TRUE(isClosedAndConsistentlyWound(m));
    }
}

TEST(editMeshPrimitives, torusAxisIsTheFirstFlaggedOne)
{
    struct Case
    {
        bool x, y, z;
        unsigned axis;
    } cases[] = {{true, true, true, 0}, {false, true, true, 1}, {false, false, true, 2}};
    for (const Case& c : cases)
    {
        editMesh m;
        m.makeTorus(c.x, c.y, c.z, 16, 8, 2.0f, 0.5f);
        ASSERT_EQ(m.vn(), 128u);
        const RIR::MATH::axisAlignedBox3<float> box = m.getBBox();
        for (unsigned axis = 0; axis < 3; ++axis)
        {
            const float extent = axis == c.axis ? 0.5f : 2.5f;
            EXPECT_NEAR(box.max[axis], extent, 1e-5) << c.axis << " " << axis;
        }
    }
    editMesh m;
    m.makeCube();
    m.makeTorus(false, false, false, 16, 6, 2.0f, 0.5f);
    EXPECT_EQ(m.vn(), 8u);
}

TEST(editMeshPrimitives, circleAsFanOrPolygonFacesAlongAxB)
{
    const P3 a(0, 1, 0), b(0, 0, 1);
    editMesh m;
    m.makeCircle(a, b, P3(5, 5, 5), 12, 2.0f, true);
    ASSERT_EQ(m.vn(), 13u);
    ASSERT_EQ(m.fn(), 12u);
    EXPECT_LT(maxDifference(m.vPos(12), P3(0, 0, 0)), 1e-6);
    EXPECT_LT(maxDifference(m.vPos(3), P3(0, 0, 2)), 1e-6);
    for (unsigned f = 0; f < 12; ++f)
    {
        EXPECT_EQ(cornersOf(m, f), (Ids{12, f, (f + 1) % 12}));
        EXPECT_LT(maxDifference(m.fNor(f), P3(1, 0, 0)), 1e-6) << f;
    }
    for (unsigned v = 0; v < 12; ++v)
        EXPECT_NEAR(m.vPos(v).length(), 2.0f, 1e-6);

    m.makeCircle(a, b, P3(0, 0, 0), 5, 1.0f, false);
    ASSERT_EQ(m.vn(), 5u);
    ASSERT_EQ(m.fn(), 1u);
    EXPECT_EQ(cornersOf(m, 0), (Ids{0, 1, 2, 3, 4}));
    EXPECT_LT(maxDifference(m.fNor(0), P3(1, 0, 0)), 1e-6);
    EXPECT_EQ(m.en(), 5u);
}

TEST(editMeshPrimitives, quadKeepsItsCornersInOrder)
{
    editMesh m;
    const P3 p[4] = {P3(0, 0, 2), P3(3, 0, 2), P3(3, 1, 2), P3(0, 1, 2)};
    m.makeQuad(p[0], p[1], p[2], p[3]);
    ASSERT_EQ(m.vn(), 4u);
    for (unsigned v = 0; v < 4; ++v)
        EXPECT_EQ(m.vPos(v), p[v]);
    EXPECT_EQ(cornersOf(m, 0), (Ids{0, 1, 2, 3}));
    EXPECT_EQ(m.fNor(0), P3(0, 0, 1));
    EXPECT_EQ(m.vNor(2), P3(0, 0, 1));
    EXPECT_EQ(m.en(), 4u);
}

TEST(editMeshPrimitives, countsTooSmallOrTooLargeLeaveTheMeshAsItIs)
{
    const std::function<void(editMesh&)> bad[] = {
        [](editMesh& m) { m.makeSphere(2, 5); },
        [](editMesh& m) { m.makeSphere(5, 1); },
        [](editMesh& m) { m.makeSphere(100000, 100000); },
        [](editMesh& m) { EXPECT_FALSE(m.makeCylinder(2, 3)); },
        [](editMesh& m) { EXPECT_FALSE(m.makeCylinder(8, 0)); },
        [](editMesh& m) { m.makeCone(2, 0, 1, 0); },
        [](editMesh& m) { m.makeTorus(true, false, false, 2, 8, 1.0f, 0.2f); },
        [](editMesh& m) { m.makeTorus(true, false, false, 65536, 65536, 1.0f, 0.2f); },
        [](editMesh& m) { m.makeTorus(true, false, false, 8, 8, NAN, 0.2f); },
        [](editMesh& m) { m.makeCircle(P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0), 2, 1.0f, true); },
    };
    for (const auto& make : bad)
    {
        editMesh m;
        m.makeCube();
        make(m);
        EXPECT_EQ(m.vn(), 8u);
        EXPECT_EQ(m.fn(), 6u);
    }
}

// A sphere is the same to the bit whatever the mesh held before, and the same as the one the counts
// have always given.
TEST(editMeshPrimitives, spheresAreAlikeToTheBitWhateverTheMeshHeld)
{
    struct Case
    {
        unsigned around, along;
        std::uint64_t recorded;
    };
    const Case cases[] = {
        {16, 16, 8813587569998178105ull}, {8, 4, 2607960969447529391ull}, {3, 2, 242286431728767443ull}};
    for (const Case& c : cases)
    {
        editMesh fresh, used;
        used.makeCube();
        used.setFaceFlag(2, editMesh::FACE_DELETED);
        used.selectVert(1);
        used.makeSphere(c.around, c.along);
        fresh.makeSphere(c.around, c.along);
        EXPECT_EQ(fingerprint(used).value(), fingerprint(fresh).value()) << c.around << " x " << c.along;
        EXPECT_EQ(fingerprint(fresh).value(), c.recorded) << c.around << " x " << c.along;
        EXPECT_EQ(used.getSelVn(), 0u);
        EXPECT_EQ(used.getDelFn(), 0u);
    }
}

// Spheres made on several threads at once are the sphere made on one.
TEST(editMeshConcurrency, spheresMadeOnSeveralThreadsAtOnceAreAlike)
{
    editMesh alone;
    alone.makeSphere(16, 16);
    const std::uint64_t expected = fingerprint(alone).value();
    std::vector<std::uint64_t> made(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back(
            [&made, t]
            {
                for (int k = 0; k < 20; ++k)
                {
                    editMesh m;
                    m.makeSphere(16 + unsigned(k % 2), 16);
                    if (k % 2 == 0)
                        made[t] = fingerprint(m).value();
                }
            });
    for (std::thread& t : threads)
        t.join();
    for (std::uint64_t value : made)
        EXPECT_EQ(value, expected);
}
