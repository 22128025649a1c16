// The four booleans against CGAL's corefinement run directly on the same meshes, and the direct
// route of the operations against the expression driver's route through polyhedra.
#include "csg/Velkar.h"
#include "tests/csg/booleanFixtures.h"

// GCC 12 reports a default-constructed segment inside CGAL's filtered predicates as maybe uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

namespace
{
using namespace roveze_test;
using RIR::MESH::EDITING::MODIFIER::Velkar;
using kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using surface = CGAL::Surface_mesh<kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

surface toSurface(const RIR::MESH::editMesh& m)
{
    surface s;
    for (unsigned v = 0; v < m.vn(); ++v)
        s.add_vertex(kernel::Point_3(m.vPos(v).x, m.vPos(v).y, m.vPos(v).z));
    for (unsigned f = 0; f < m.fn(); ++f)
        s.add_face(surface::Vertex_index(m.F2V(f, 0)), surface::Vertex_index(m.F2V(f, 1)),
                   surface::Vertex_index(m.F2V(f, 2)));
    return s;
}

// The result's triangles in float corners, as the operations store them.
double floatVolume(const surface& s)
{
    editMeshNode n;
    RIR::MESH::editMesh& m = n.getEditMesh();
    for (surface::Vertex_index v : s.vertices())
        m.addVertex(float(CGAL::to_double(s.point(v).x())), float(CGAL::to_double(s.point(v).y())),
                    float(CGAL::to_double(s.point(v).z())));
    for (surface::Face_index f : s.faces())
    {
        const surface::Halfedge_index h = s.halfedge(f);
        m.addTriFace(unsigned(s.target(h)), unsigned(s.target(s.next(h))), unsigned(s.source(h)), true);
    }
    m.checkMeshState();
    return enclosedVolume(m);
}

struct spherePair
{
    // Two spheres made as the benchmark makes them, smaller, offset as there.
    spherePair()
    {
        addShape(a, uvSphereShape(25, 21));
        addShape(b, uvSphereShape(25, 21), P3(0.9f, 0.31f, 0.17f));
    }
    editMeshNode a, b;
};

using operation = bool (Velkar::*)(const editMeshNode&, const editMeshNode&, editMeshNode&) const;
using peer = bool (*)(surface&, surface&, surface&);

struct peerCase
{
    const char* name;
    operation op;
    bool swap;
    peer cgal;
    const char* expression; // over the operation's own order of operands
};

const peerCase cases[] = {
    {"and", &Velkar::and_, false,
     [](surface& x, surface& y, surface& o) { return PMP::corefine_and_compute_intersection(x, y, o); }, " & "},
    {"or", &Velkar::or_, false,
     [](surface& x, surface& y, surface& o) { return PMP::corefine_and_compute_union(x, y, o); }, " | "},
    {"a minus b", &Velkar::diff, false,
     [](surface& x, surface& y, surface& o) { return PMP::corefine_and_compute_difference(x, y, o); }, " A_MINUS_B "},
    {"b minus a", &Velkar::diff, true,
     [](surface& x, surface& y, surface& o) { return PMP::corefine_and_compute_difference(y, x, o); }, " A_MINUS_B "},
};

// The case's operation on the pair, operands in the case's order.
void runOperation(const peerCase& c, const spherePair& s, editMeshNode& out)
{
    ASSERT_TRUE((Velkar().*c.op)(c.swap ? s.b : s.a, c.swap ? s.a : s.b, out)) << c.name;
    ASSERT_GT(out.getEditMesh().fn(), 0u) << c.name;
}

TEST(VelkarPeer, facesAndVolumesOfTheFourOperationsEqualCgalsCorefinement)
{
    const spherePair s;
    for (const peerCase& c : cases)
    {
        editMeshNode out;
        ASSERT_NO_FATAL_FAILURE(runOperation(c, s, out));
        surface first = toSurface(s.a.getEditMesh()), second = toSurface(s.b.getEditMesh()), result;
        ASSERT_TRUE(c.cgal(first, second, result)) << c.name;
        EXPECT_EQ(out.getEditMesh().fn(), result.number_of_faces()) << c.name;
        EXPECT_EQ(out.getEditMesh().vn(), result.number_of_vertices()) << c.name;
        EXPECT_NEAR(enclosedVolume(out.getEditMesh()), floatVolume(result), 1e-9) << c.name;
        EXPECT_GT(enclosedVolume(out.getEditMesh()), 0.5) << c.name;
    }
}

TEST(VelkarPeer, theOperationsGiveWhatTheExpressionDriverGives)
{
    const spherePair s;
    for (const peerCase& c : cases)
    {
        editMeshNode out;
        ASSERT_NO_FATAL_FAILURE(runOperation(c, s, out));
        driverRun run;
        runDriver({"--em", std::string("left.em") + c.expression + "right.em"}, c.swap ? s.b : s.a,
                  c.swap ? s.a : s.b, run);
        ASSERT_TRUE(run.result) << c.name << run.errors;
        const RIR::MESH::editMesh &m = out.getEditMesh(), &d = run.out.getEditMesh();
        ASSERT_EQ(m.fn(), d.fn()) << c.name;
        ASSERT_EQ(m.vn(), d.vn()) << c.name;
        for (unsigned f = 0; f < m.fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                const P3 &p = m.vPos(m.F2V(f, k)), &q = d.vPos(d.F2V(f, k));
                ASSERT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << c.name << " face " << f;
            }
        EXPECT_DOUBLE_EQ(enclosedVolume(m), enclosedVolume(d)) << c.name;
    }
}

} // namespace
