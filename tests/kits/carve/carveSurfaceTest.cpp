// The operands' exact surfaces: what the builder accepts and refuses, and the self-intersection test
// against CGAL's does_self_intersect on the same points.
#include "kits/carve/carveSurface.h"
#include "tests/engine/algo/algoFixtures.h"

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using namespace roveze_test;
using carve::csg::checkKernel;
using carve::csg::exactSurface;
namespace PMP = CGAL::Polygon_mesh_processing;

// The shapes, each moved by its offset, as one shape.
shape joined(const std::vector<std::pair<shape, P3>>& parts)
{
    shape all;
    for (const auto& part : parts)
    {
        const unsigned base = unsigned(all.points.size());
        for (const P3& p : part.first.points)
            all.points.push_back(p + part.second);
        for (const auto& t : part.first.triangles)
            all.triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
    return all;
}

carve::input::PolyhedronData recordOf(const shape& s)
{
    carve::input::PolyhedronData d;
    for (const P3& p : s.points)
        d.addVertex({p.x, p.y, p.z});
    for (const auto& t : s.triangles)
        d.addFace(int(t[0]), int(t[1]), int(t[2]));
    return d;
}

// The shape's points as an exact surface with double copies of its points, as the builder makes them.
struct checkedMesh
{
    explicit checkedMesh(const shape& s)
    {
        points = mesh.add_property_map<exactSurface::Vertex_index, checkKernel::Point_3>("v:check").first;
        for (const P3& p : s.points)
            points[mesh.add_vertex(carve::csg::exactKernel::Point_3(p.x, p.y, p.z))] = checkKernel::Point_3(p.x, p.y, p.z);
        for (const auto& t : s.triangles)
            added = added && mesh.add_face(exactSurface::Vertex_index(t[0]), exactSurface::Vertex_index(t[1]),
                                           exactSurface::Vertex_index(t[2])) != exactSurface::null_face();
    }
    exactSurface mesh;
    carve::csg::checkPoints points;
    bool added = true;
};

// A strip between radii 1 and 2 winding one and a quarter turns about the z axis, facing +z: its height
// rises through 0 at a quarter of a right angle and falls through 0 a full turn later, so the two
// layers above that first quarter turn cross each other there.
shape crossingSpiral()
{
    const float pi = 3.14159265358979f;
    const unsigned steps = 120, across = 3;
    shape s;
    for (unsigned i = 0; i <= steps; ++i)
        for (unsigned j = 0; j <= across; ++j)
        {
            const float t = 2.5f * pi * float(i) / float(steps), r = 1 + float(j) / float(across);
            s.points.emplace_back(r * std::cos(t), r * std::sin(t), -0.02f * (t - pi / 4) * (t - 2 * pi - pi / 4));
        }
    const auto at = [&](unsigned i, unsigned j) { return i * (across + 1) + j; };
    for (unsigned i = 0; i < steps; ++i)
        for (unsigned j = 0; j < across; ++j)
        {
            s.triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return s;
}

// The octahedron of radius 1 about the origin, facing outward: eight faces whose boxes are cubes.
shape octahedronShape()
{
    shape s;
    s.points = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    s.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    return s;
}

// The cube with a zero-area face: face (0, 2, 3) split at the middle m of edge 0-3, the sliver
// (0, 3, m) closing the edge to the face beyond.
shape cubeWithASliver()
{
    shape s = cubeShape();
    s.points.push_back((s.points[0] + s.points[3]) * 0.5f);
    s.triangles[0] = {0, 2, 8};
    s.triangles.push_back({8, 2, 3});
    s.triangles.push_back({0, 8, 3});
    return s;
}

struct selfCase
{
    const char* name;
    shape mesh;
    bool expected;
};

TEST(carveSurface, theSelfIntersectionTestAnswersAsCgalDoes)
{
    const shape sphere = sphereShape(1.0f, 2), small = sphereShape(0.02f, 2);
    shape dented = sphereShape(1.0f, 2);
    dented.points[0] = dented.points[0] * -1.5f; // through the middle, out beyond the far side's faces
    shape folded;
    folded.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    folded.triangles = {{0, 1, 2}, {0, 2, 1}};
    shape pushedCorner = cubeShape();
    pushedCorner.points[7] = P3(0.5f, 0.5f, -1); // its faces cut the bottom's, one of them beside corner 1
    const shape fine = uvSphereShape(40, 31);
    shape smallFine = uvSphereShape(12, 9);
    for (P3& p : smallFine.points)
        p = p * 0.3f;
    // A vertex of the fifteenth ring slid along its ring past its next two neighbours: its faces fold
    // over theirs in the middle of a smooth region.
    shape slid = fine;
    const float longitude = 2 * 3.14159265358979f * 10.5f / 40, pushed = 0.35f;
    P3& moved = slid.points[1 + 14 * 40 + 10];
    moved = moved + P3(-std::sin(longitude), std::cos(longitude), 0) * pushed;
    const selfCase cases[] = {
        {"a sphere", sphere, false},
        {"two spheres apart", joined({{sphere, P3(0, 0, 0)}, {sphere, P3(3, 0, 0)}}), false},
        {"two spheres crossing", joined({{sphere, P3(0, 0, 0)}, {sphere, P3(0.5f, 0.1f, 0.05f)}}), true},
        {"a sphere inside a sphere", joined({{sphere, P3(0, 0, 0)}, {small, P3(0.1f, 0, 0)}}), false},
        {"a vertex pushed through", dented, true},
        {"two faces folded onto each other", folded, true},
        {"a zero-area face", cubeWithASliver(), true},
        {"a corner pulled through the bottom", pushedCorner, true},
        // Eight faces with boxes of the whole solid among many small ones: the box tree's share.
        {"a small sphere inside the octahedron", joined({{octahedronShape(), P3(0, 0, 0)}, {small, P3(0, 0, 0.1f)}}),
         false},
        {"a small sphere through a face of the octahedron",
         joined({{octahedronShape(), P3(0, 0, 0)}, {small, P3(1 / 3.0f, 1 / 3.0f, 1 / 3.0f)}}), true},
        // Smooth faces in flat patches, which the test leaves out but for their contacts with others.
        {"a fine sphere", fine, false},
        {"a fine sphere with a vertex slid over its neighbours", slid, true},
        {"two fine spheres crossing", joined({{fine, P3(0, 0, 0)}, {fine, P3(0.5f, 0.1f, 0.05f)}}), true},
        {"a small fine sphere inside a fine sphere", joined({{fine, P3(0, 0, 0)}, {smallFine, P3(0.1f, 0, 0)}}),
         false},
    };
    for (const selfCase& c : cases)
    {
        const checkedMesh m(c.mesh);
        ASSERT_TRUE(m.added) << c.name;
        ASSERT_TRUE(CGAL::is_closed(m.mesh)) << c.name;
        CGAL::Surface_mesh<checkKernel::Point_3> plain;
        for (const P3& p : c.mesh.points)
            plain.add_vertex(checkKernel::Point_3(p.x, p.y, p.z));
        for (const auto& t : c.mesh.triangles)
            plain.add_face(exactSurface::Vertex_index(t[0]), exactSurface::Vertex_index(t[1]),
                           exactSurface::Vertex_index(t[2]));
        EXPECT_EQ(PMP::does_self_intersect(plain), c.expected) << c.name;
        EXPECT_EQ(carve::csg::intersectsItself(m.mesh, m.points), c.expected) << c.name;
        EXPECT_EQ(carve::csg::intersectsItself(m.mesh, m.points, false), c.expected) << c.name << " (every pair)";
    }
}

struct patchCase
{
    const char* name;
    shape mesh;
    double least; // the share of the faces that must be in a patch
};

// Faces of one patch that share no corner never meet, and smooth surfaces lie mostly in patches. The
// crossing spiral grows into one disk whose faces all turn one way; only its boundary's shadow, which
// crosses itself, keeps it from being a patch.
TEST(carveSurface, twoFacesOfAFlatPatchMeetOnlyWhereTheyShareACornerOrAnEdge)
{
    shape slid = uvSphereShape(24, 17);
    slid.points[1 + 8 * 24 + 5] = slid.points[1 + 8 * 24 + 5] + P3(0.3f, -0.2f, 0.1f);
    const patchCase cases[] = {
        {"a sphere", uvSphereShape(24, 17), 0.95},
        {"a sphere with a vertex pushed aside", slid, 0.8},
        {"the crossing spiral", crossingSpiral(), 0},
    };
    for (const patchCase& c : cases)
    {
        const checkedMesh m(c.mesh);
        ASSERT_TRUE(m.added) << c.name;
        const std::vector<unsigned> patch = carve::csg::flatPatches(m.mesh, m.points);
        ASSERT_EQ(patch.size(), c.mesh.triangles.size()) << c.name;
        std::size_t inPatches = 0, tested = 0;
        for (std::size_t f = 0; f < patch.size(); ++f)
        {
            inPatches += patch[f] != ~0u ? 1 : 0;
            for (std::size_t g = f + 1; g < patch.size(); ++g)
            {
                const auto &a = c.mesh.triangles[f], &b = c.mesh.triangles[g];
                const bool shared = std::find_first_of(a.begin(), a.end(), b.begin(), b.end()) != a.end();
                if (patch[f] == ~0u || patch[f] != patch[g] || shared)
                    continue;
                const auto triangle = [&](const std::array<unsigned, 3>& t) {
                    return checkKernel::Triangle_3(m.points[exactSurface::Vertex_index(t[0])],
                                                   m.points[exactSurface::Vertex_index(t[1])],
                                                   m.points[exactSurface::Vertex_index(t[2])]);
                };
                ++tested;
                EXPECT_FALSE(CGAL::do_intersect(triangle(a), triangle(b))) << c.name << ": faces " << f << ", " << g;
            }
        }
        EXPECT_GE(double(inPatches), c.least * double(patch.size())) << c.name;
        if (c.least > 0)
        {
            EXPECT_GT(tested, 0u) << c.name;
        }
    }
    const checkedMesh spiral(crossingSpiral());
    EXPECT_TRUE(PMP::does_self_intersect(spiral.mesh, CGAL::parameters::vertex_point_map(spiral.points)));
}

struct buildCase
{
    const char* name;
    carve::input::PolyhedronData record;
    const char* error; // a part of the message, or null when the record is accepted
};

TEST(carveSurface, theBuilderRefusesWhatCorefinementCannotTake)
{
    const shape cube = cubeShape();
    carve::input::PolyhedronData open = recordOf(cube), twice = recordOf(cube), repeated = recordOf(cube),
                                 pinched = recordOf(cube),
                                 inverted, overlapping = recordOf(joined({{cube, P3(0, 0, 0)}, {cube, P3(0.5f, 0.5f, 0.5f)}})),
                                 quads, empty;
    // A second cube whose corner 0 is the first one's corner 7.
    for (unsigned v = 1; v < 8; ++v)
        pinched.addVertex({cube.points[v].x + 1.0, cube.points[v].y + 1.0, cube.points[v].z + 1.0});
    for (const auto& t : cube.triangles)
        pinched.addFace(t[0] ? int(t[0]) + 7 : 7, t[1] ? int(t[1]) + 7 : 7, t[2] ? int(t[2]) + 7 : 7);
    open.faceIndices.resize(open.faceIndices.size() - 4);
    --open.faceCount;
    twice.addFace(0, 2, 3);
    repeated.addFace(0, 1, 0);
    inverted.points = repeated.points;
    for (const auto& t : cube.triangles)
        inverted.addFace(int(t[0]), int(t[2]), int(t[1]));
    quads.points = inverted.points;
    quads.addFace(0, 2, 3, 1);
    quads.addFace(4, 5, 7, 6);
    quads.addFace(0, 1, 5, 4);
    quads.addFace(2, 6, 7, 3);
    quads.addFace(0, 4, 6, 2);
    quads.addFace(1, 3, 7, 5);
    const buildCase cases[] = {
        {"the cube", recordOf(cube), nullptr},
        {"the cube of quads", quads, nullptr},
        {"no faces", empty, "the first operand is not closed"},
        {"a face missing", open, "the first operand is not closed"},
        {"a face twice", twice, "the first operand is not a manifold surface"},
        {"a face repeating a corner", repeated, "the first operand is not a manifold surface"},
        {"two cubes sharing only a corner", pinched, "the first operand is not a manifold surface"},
        {"the cube inside out", inverted, "the first operand does not bound a volume"},
        {"two cubes overlapping", overlapping, "the first operand intersects itself"},
    };
    for (const buildCase& c : cases)
    {
        exactSurface mesh;
        std::string error;
        try
        {
            carve::csg::buildCheckedSurface(c.record, "the first", mesh);
        }
        catch (const carve::exception& e)
        {
            error = e.str();
        }
        if (!c.error)
        {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(mesh.number_of_vertices(), 8u) << c.name;
            EXPECT_EQ(mesh.number_of_faces(), 12u) << c.name;
            EXPECT_TRUE(CGAL::is_closed(mesh) && CGAL::is_triangle_mesh(mesh)) << c.name;
        }
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(carveSurface, verticesAreNumberedInTheOrderOfFirstUseAndUnusedOnesLeftOut)
{
    const shape cube = cubeShape();
    carve::input::PolyhedronData d;
    d.addVertex({9, 9, 9});
    for (const P3& p : cube.points)
        d.addVertex({p.x, p.y, p.z});
    for (auto it = cube.triangles.rbegin(); it != cube.triangles.rend(); ++it)
        d.addFace(int((*it)[0]) + 1, int((*it)[1]) + 1, int((*it)[2]) + 1);
    exactSurface mesh;
    carve::csg::buildCheckedSurface(d, "the first", mesh);
    ASSERT_EQ(mesh.number_of_vertices(), 8u);
    // The last cube triangle {1, 7, 5} comes first: its corners are vertices 0, 1 and 2.
    const P3 first[3] = {cube.points[1], cube.points[7], cube.points[5]};
    for (unsigned k = 0; k < 3; ++k)
    {
        const carve::csg::exactKernel::Point_3& p = mesh.point(exactSurface::Vertex_index(k));
        EXPECT_EQ(CGAL::to_double(p.x()), first[k].x);
        EXPECT_EQ(CGAL::to_double(p.y()), first[k].y);
        EXPECT_EQ(CGAL::to_double(p.z()), first[k].z);
    }
}

} // namespace
