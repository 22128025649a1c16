// The mesh kernel's operations side by side with OpenMesh and CGAL's Surface_mesh (with PMP
// and Subdivision_method_3) on the same indexed triangles and quads: a closed 1,000,000-face
// torus, a 100,000-face torus and a 52,000-face open scan-like patch (generated; no scan ships).
// Each operation runs five times (median); the table at the end gives ours / best peer per
// operation, the geometric mean, and the heap bytes per face after building with adjacency. Each run's
// result is checked (faces made, vertices merged, normals set, the tree built) and a wrong one fails
// the run; peak_MiB is the growth of the peak resident memory over the run.
#include "bench/peakMemory.h"
#include "engine/mesh/editMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef ROVEZE_BENCH_OPENMESH
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/CatmullClarkT.hh>
#endif
#ifdef ROVEZE_BENCH_CGAL
#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Subdivision_method_3/subdivision_methods_3.h>
#include <CGAL/Surface_mesh.h>
#endif

using RIR::MESH::editMesh;

namespace
{

// ---------------------------------------------------------------- the shared input
// Positions and faces of equal corner count, as every library reads them.
struct indexedMesh
{
    std::vector<float> xyz;
    std::vector<std::uint32_t> ids;
    unsigned corners = 3;
    size_t vertexCount() const { return xyz.size() / 3; }
    size_t faceCount() const { return ids.size() / corners; }
};

// Quads (i, j) of a grid of a x b vertices, closed in both directions or open.
indexedMesh quadGrid(unsigned a, unsigned b, bool closed, const std::function<void(unsigned, unsigned, float*)>& at)
{
    indexedMesh m;
    m.corners = 4;
    for (unsigned i = 0; i < a; ++i)
        for (unsigned j = 0; j < b; ++j)
        {
            float p[3];
            at(i, j, p);
            m.xyz.insert(m.xyz.end(), p, p + 3);
        }
    const unsigned ia = closed ? a : a - 1, jb = closed ? b : b - 1;
    for (unsigned i = 0; i < ia; ++i)
        for (unsigned j = 0; j < jb; ++j)
        {
            const unsigned i1 = (i + 1) % a, j1 = (j + 1) % b;
            m.ids.insert(m.ids.end(), {i * b + j, i * b + j1, i1 * b + j1, i1 * b + j});
        }
    return m;
}

indexedMesh torusQuads(unsigned a, unsigned b)
{
    return quadGrid(a, b, true,
                    [&](unsigned i, unsigned j, float* p)
                    {
                        const double t = 6.283185307179586 * i / a, f = 6.283185307179586 * j / b;
                        const double w = 1.0 + 0.3 * std::cos(f);
                        p[0] = float(w * std::cos(t));
                        p[1] = float(w * std::sin(t));
                        p[2] = float(0.3 * std::sin(f));
                    });
}

// An open, uneven patch with jittered vertices, shaped like a part of a scanned surface.
indexedMesh scanQuads()
{
    unsigned seed = 12345;
    auto jitter = [&]() { return float((seed = seed * 1103515245u + 12345u) >> 8) / float(1u << 24) - 0.5f; };
    return quadGrid(162, 162, false,
                    [&](unsigned i, unsigned j, float* p)
                    {
                        const float x = float(i) * 0.2f + 0.05f * jitter(), y = float(j) * 0.2f + 0.05f * jitter();
                        p[0] = x;
                        p[1] = y;
                        p[2] = 2.0f * std::sin(x * 0.3f) * std::cos(y * 0.25f) + 0.02f * jitter();
                    });
}

// Each quad cut along (0, 2); the first keepQuads stay quads.
indexedMesh cutQuads(const indexedMesh& q, size_t keepQuads = 0)
{
    indexedMesh t;
    t.xyz = q.xyz;
    t.corners = keepQuads ? 0 : 3;
    for (size_t f = 0; f < q.faceCount(); ++f)
    {
        const std::uint32_t* c = &q.ids[4 * f];
        if (f < keepQuads)
            t.ids.insert(t.ids.end(), {c[0], c[1], c[2], c[3]});
        else
            t.ids.insert(t.ids.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
    return t;
}

// Faces of a mixed list: the first keepQuads have four corners, the others three.
unsigned cornersOf(size_t f, size_t keepQuads, unsigned corners)
{
    return corners ? corners : (f < keepQuads ? 4 : 3);
}

struct meshCase
{
    std::string name;
    indexedMesh quads, triangles, mixed;
    size_t splitQuads;
};

std::vector<meshCase>& cases()
{
    static std::vector<meshCase> all;
    if (all.empty())
    {
        auto add = [](const std::string& name, indexedMesh q)
        {
            meshCase c;
            c.name = name;
            c.triangles = cutQuads(q);
            c.splitQuads = 4000;
            c.mixed = cutQuads(q, c.splitQuads);
            c.quads = std::move(q);
            all.push_back(std::move(c));
        };
        add("torus1M", torusQuads(1000, 500));
        add("torus100k", torusQuads(250, 200));
        add("scan52k", scanQuads());
    }
    return all;
}

// ---------------------------------------------------------------- our kernel
void buildOurs(editMesh& m, const indexedMesh& in, size_t keepQuads = 0)
{
    m.clear(false);
    m.allocateVertexArray(unsigned(in.vertexCount()));
    m.allocateFaceArray(unsigned(in.ids.size() / 3));
    m.allocateFVArray(unsigned(in.ids.size()));
    for (size_t v = 0; v < in.vertexCount(); ++v)
        m.addVertex(in.xyz[3 * v], in.xyz[3 * v + 1], in.xyz[3 * v + 2]);
    size_t k = 0;
    for (size_t f = 0; k < in.ids.size(); ++f)
    {
        const unsigned c = cornersOf(f, keepQuads, in.corners);
        m.addFace(&in.ids[k], c, false);
        k += c;
    }
    m.computeEVEF();
    m.computeVE(true);
}

// ---------------------------------------------------------------- OpenMesh
#ifdef ROVEZE_BENCH_OPENMESH
using omTri = OpenMesh::TriMesh_ArrayKernelT<>;
using omPoly = OpenMesh::PolyMesh_ArrayKernelT<>;

template <class M> void buildOpenMesh(M& m, const indexedMesh& in, size_t keepQuads = 0)
{
    m.clear();
    m.reserve(in.vertexCount(), in.vertexCount() + in.ids.size() / 3, in.ids.size() / 3);
    std::vector<typename M::VertexHandle> vh(in.vertexCount());
    for (size_t v = 0; v < in.vertexCount(); ++v)
        vh[v] = m.add_vertex(typename M::Point(in.xyz[3 * v], in.xyz[3 * v + 1], in.xyz[3 * v + 2]));
    std::vector<typename M::VertexHandle> face;
    size_t k = 0;
    for (size_t f = 0; k < in.ids.size(); ++f)
    {
        const unsigned c = cornersOf(f, keepQuads, in.corners);
        face.clear();
        for (unsigned i = 0; i < c; ++i)
            face.push_back(vh[in.ids[k + i]]);
        m.add_face(face);
        k += c;
    }
}
#endif

// ---------------------------------------------------------------- CGAL
#ifdef ROVEZE_BENCH_CGAL
using cgKernel = CGAL::Simple_cartesian<double>;
using cgPoint = cgKernel::Point_3;
using cgMesh = CGAL::Surface_mesh<cgPoint>;
namespace PMP = CGAL::Polygon_mesh_processing;

void buildCgal(cgMesh& m, const indexedMesh& in, size_t keepQuads = 0)
{
    m.clear();
    m.reserve(cgMesh::size_type(in.vertexCount()), cgMesh::size_type(in.vertexCount() + in.ids.size() / 3),
              cgMesh::size_type(in.ids.size() / 3));
    for (size_t v = 0; v < in.vertexCount(); ++v)
        m.add_vertex(cgPoint(in.xyz[3 * v], in.xyz[3 * v + 1], in.xyz[3 * v + 2]));
    std::vector<cgMesh::Vertex_index> face;
    size_t k = 0;
    for (size_t f = 0; k < in.ids.size(); ++f)
    {
        const unsigned c = cornersOf(f, keepQuads, in.corners);
        face.clear();
        for (unsigned i = 0; i < c; ++i)
            face.push_back(cgMesh::Vertex_index(in.ids[k + i]));
        m.add_face(face);
        k += c;
    }
}
#endif

// ---------------------------------------------------------------- registration
void add(const std::string& name, std::function<void(benchmark::State&)> fn)
{
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// One timed run per repetition on a state of type S: setup(S&) untimed, then run(S&); check(S&) tells
// whether the last run's result is the job's.
template <class S, class Setup, class Run, class Check>
void timed(const std::string& op, const meshCase& c, const std::string& lib, Setup setup, Run run, Check check)
{
    add(op + "|" + c.name + "|" + lib,
        [op, setup, run, check](benchmark::State& state)
        {
            auto held = std::make_unique<S>();
            double start = 0;
            for (auto _ : state)
            {
                state.PauseTiming();
                held = std::make_unique<S>();
                setup(*held);
                roveze_bench::resetPeak();
                start = roveze_bench::peakMiB();
                state.ResumeTiming();
                run(*held);
            }
            state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
            if (!check(*held))
                state.SkipWithError((op + " gave a wrong result").c_str());
        });
}

// What each job must leave on a case: its faces after each edit.
struct expected
{
    explicit expected(const meshCase& c)
        : triangles(c.triangles.faceCount()), quads(c.quads.faceCount()), vertices(c.quads.vertexCount())
    {
    }
    // Quads split at their midpoint into four triangles, the rest cut in two.
    size_t midpointSplit(size_t split) const { return 4 * split + 2 * (quads - split); }
    // Every seventh face of the triangles deleted.
    size_t compacted() const { return triangles - (triangles + 6) / 7; }
    size_t triangles, quads, vertices;
};

// A normal of non-zero finite length.
bool isNormal(double x, double y, double z)
{
    const double l = x * x + y * y + z * z;
    return l > 0 && std::isfinite(l);
}

// A setup that leaves the new state as it is.
const auto nothing = [](auto&) {};

// The live faces of our mesh.
size_t liveFaces(const editMesh& m)
{
    return m.fn() - m.getDelFn();
}

void registerOurs(const meshCase& c)
{
    using M = editMesh;
    const expected e(c);
    timed<M>("build+adjacency", c, "ours", nothing, [&c](M& m) { buildOurs(m, c.triangles); },
             [e](M& m) { return liveFaces(m) == e.triangles && m.en() > 0; });
    timed<M>("triangulate", c, "ours", [&c](M& m) { buildOurs(m, c.quads); }, [](M& m) { m.triangulate(); },
             [e](M& m) { return liveFaces(m) == 2 * e.quads && m.countNumTriangles() == 2 * e.quads; });
    timed<M>("midpointTriangulate", c, "ours", [&c](M& m) { buildOurs(m, c.mixed, c.splitQuads); },
             [](M& m) { m.midpointTriangulate(false, false); },
             [e, &c](M& m) { return liveFaces(m) == e.midpointSplit(c.splitQuads); });
    timed<M>("catmullClark", c, "ours", [&c](M& m) { buildOurs(m, c.triangles); },
             [](M& m) { m.catmullClarkSubdivideVE(false); }, [e](M& m) { return liveFaces(m) == 3 * e.triangles; });
    timed<M>("refine", c, "ours", [&c](M& m) { buildOurs(m, c.triangles); }, [](M& m) { m.refine(false); },
             [e](M& m) { return liveFaces(m) == 3 * e.triangles; });
    timed<M>(
        "removeDuplicateVertices", c, "ours",
        [&c](M& m)
        {
            const indexedMesh& t = c.triangles;
            m.allocateVertexArray(unsigned(t.ids.size()));
            m.allocateFVArray(unsigned(t.ids.size()));
            m.allocateFaceArray(unsigned(t.faceCount()));
            for (std::uint32_t v : t.ids)
                m.addVertex(t.xyz[3 * v], t.xyz[3 * v + 1], t.xyz[3 * v + 2]);
            for (unsigned f = 0; f < t.faceCount(); ++f)
                m.addTriFace(3 * f, 3 * f + 1, 3 * f + 2, false);
        },
        [](M& m) { m.removeDuplicateVertices(); }, [e](M& m) { return m.vn() - m.getDelVn() == e.vertices; });
    timed<M>("computeFaceNormals", c, "ours", [&c](M& m) { buildOurs(m, c.triangles); },
             [](M& m) { m.computeFaceNormals(); },
             [](M& m)
             {
                 for (unsigned f = 0; f < m.fn(); ++f)
                 {
                     const auto& n = m.fNor(f);
                     if (!isNormal(n.x, n.y, n.z))
                         return false;
                 }
                 return true;
             });
    timed<M>(
        "compaction", c, "ours",
        [&c](M& m)
        {
            buildOurs(m, c.triangles);
            for (unsigned f = 0; f < m.fn(); f += 7)
                m.deleteFace(f);
            m.deleteUnreferencedVertices();
        },
        [](M& m)
        {
            m.compactFaces();
            m.compactEdges();
            m.compactVertices();
        },
        [e](M& m) { return m.fn() == e.compacted() && m.getDelFn() == 0 && m.getDelVn() == 0; });
    timed<M>("faceTree", c, "ours", [&c](M& m) { buildOurs(m, c.triangles); }, [](M& m) { m.computeFABBTree(8); },
             [](M& m) { return m.getFaceTree() != nullptr && !m.isFaceTreeStale(); });
}

#ifdef ROVEZE_BENCH_OPENMESH
void registerOpenMesh(const meshCase& c)
{
    using T = omTri;
    using P = omPoly;
    const expected e(c);
    timed<T>("build+adjacency", c, "OpenMesh", nothing, [&c](T& m) { buildOpenMesh(m, c.triangles); },
             [e](T& m) { return m.n_faces() == e.triangles && m.n_edges() > 0; });
    timed<P>("triangulate", c, "OpenMesh", [&c](P& m) { buildOpenMesh(m, c.quads); }, [](P& m) { m.triangulate(); },
             [e](P& m) { return m.n_faces() == 2 * e.quads; });
    timed<P>("midpointTriangulate", c, "OpenMesh", [&c](P& m) { buildOpenMesh(m, c.mixed, c.splitQuads); },
             [&c](P& m)
             {
                 for (size_t f = 0; f < c.splitQuads; ++f)
                 {
                     const P::FaceHandle fh{int(f)};
                     P::Point centre(0, 0, 0);
                     int k = 0;
                     for (P::FaceVertexIter v = m.fv_iter(fh); v.is_valid(); ++v, ++k)
                         centre += m.point(*v);
                     m.split(fh, centre / float(k));
                 }
             },
             [e, &c](P& m) { return m.n_faces() == e.midpointSplit(c.splitQuads); });
    timed<P>("catmullClark", c, "OpenMesh", [&c](P& m) { buildOpenMesh(m, c.triangles); },
             [](P& m)
             {
                 OpenMesh::Subdivider::Uniform::CatmullClarkT<P> cc;
                 cc.attach(m);
                 cc(1);
                 cc.detach();
             },
             [e](P& m) { return m.n_faces() == 3 * e.triangles; });
    timed<T>("computeFaceNormals", c, "OpenMesh",
             [&c](T& m)
             {
                 buildOpenMesh(m, c.triangles);
                 m.request_face_normals();
             },
             [](T& m) { m.update_face_normals(); },
             [](T& m)
             {
                 for (const T::FaceHandle f : m.faces())
                 {
                     const T::Normal& n = m.normal(f);
                     if (!isNormal(n[0], n[1], n[2]))
                         return false;
                 }
                 return true;
             });
    timed<T>("compaction", c, "OpenMesh",
             [&c](T& m)
             {
                 buildOpenMesh(m, c.triangles);
                 m.request_face_status();
                 m.request_edge_status();
                 m.request_vertex_status();
                 for (size_t f = 0; f < m.n_faces(); f += 7)
                     m.delete_face(T::FaceHandle(int(f)), true);
             },
             [](T& m) { m.garbage_collection(); }, [e](T& m) { return m.n_faces() == e.compacted(); });
}
#endif

#ifdef ROVEZE_BENCH_CGAL
// A polygon soup of the triangles, one point per corner.
struct cgSoup
{
    std::vector<cgPoint> points;
    std::vector<std::array<std::size_t, 3>> triangles;
};

struct cgTree
{
    using primitive = CGAL::AABB_face_graph_triangle_primitive<cgMesh>;
    using tree = CGAL::AABB_tree<CGAL::AABB_traits<cgKernel, primitive>>;
    cgMesh mesh;
    std::unique_ptr<tree> faces;
};

void registerCgal(const meshCase& c)
{
    using M = cgMesh;
    const expected e(c);
    timed<M>("build+adjacency", c, "CGAL", nothing, [&c](M& m) { buildCgal(m, c.triangles); },
             [e](M& m) { return m.number_of_faces() == e.triangles && m.number_of_edges() > 0; });
    timed<M>("triangulate", c, "CGAL", [&c](M& m) { buildCgal(m, c.quads); }, [](M& m) { PMP::triangulate_faces(m); },
             [e](M& m) { return m.number_of_faces() == 2 * e.quads && CGAL::is_triangle_mesh(m); });
    timed<M>("midpointTriangulate", c, "CGAL", [&c](M& m) { buildCgal(m, c.mixed, c.splitQuads); },
             [&c](M& m)
             {
                 for (size_t f = 0; f < c.splitQuads; ++f)
                 {
                     const M::Face_index fi{M::size_type(f)};
                     double x = 0, y = 0, z = 0;
                     int k = 0;
                     for (M::Vertex_index v : m.vertices_around_face(m.halfedge(fi)))
                     {
                         x += m.point(v).x();
                         y += m.point(v).y();
                         z += m.point(v).z();
                         ++k;
                     }
                     const auto h = CGAL::Euler::add_center_vertex(m.halfedge(fi), m);
                     m.point(m.target(h)) = cgPoint(x / k, y / k, z / k);
                 }
             },
             [e, &c](M& m) { return m.number_of_faces() == e.midpointSplit(c.splitQuads); });
    timed<M>("catmullClark", c, "CGAL", [&c](M& m) { buildCgal(m, c.triangles); },
             [](M& m) { CGAL::Subdivision_method_3::CatmullClark_subdivision(m, CGAL::parameters::number_of_iterations(1)); },
             [e](M& m) { return m.number_of_faces() == 3 * e.triangles; });
    timed<M>("refine", c, "CGAL", [&c](M& m) { buildCgal(m, c.triangles); },
             [](M& m)
             {
                 CGAL::Subdivision_method_3::PQQ(m, CGAL::Linear_mask_3<M>(&m, get(CGAL::vertex_point, m)),
                                                 CGAL::parameters::number_of_iterations(1));
             },
             [e](M& m) { return m.number_of_faces() == 3 * e.triangles; });
    timed<cgSoup>(
        "removeDuplicateVertices", c, "CGAL",
        [&c](cgSoup& soup)
        {
            const indexedMesh& t = c.triangles;
            for (std::uint32_t v : t.ids)
                soup.points.emplace_back(t.xyz[3 * v], t.xyz[3 * v + 1], t.xyz[3 * v + 2]);
            for (std::size_t f = 0; f < t.faceCount(); ++f)
                soup.triangles.push_back({3 * f, 3 * f + 1, 3 * f + 2});
        },
        [](cgSoup& soup) { PMP::merge_duplicate_points_in_polygon_soup(soup.points, soup.triangles); },
        [e](cgSoup& soup) { return soup.points.size() == e.vertices; });
    timed<M>("computeFaceNormals", c, "CGAL",
             [&c](M& m)
             {
                 buildCgal(m, c.triangles);
                 m.add_property_map<M::Face_index, cgKernel::Vector_3>("f:n");
             },
             [](M& m) { PMP::compute_face_normals(m, m.property_map<M::Face_index, cgKernel::Vector_3>("f:n").first); },
             [](M& m)
             {
                 const auto normals = m.property_map<M::Face_index, cgKernel::Vector_3>("f:n").first;
                 for (const M::Face_index f : m.faces())
                     if (!isNormal(normals[f].x(), normals[f].y(), normals[f].z()))
                         return false;
                 return true;
             });
    timed<M>("compaction", c, "CGAL",
             [&c](M& m)
             {
                 buildCgal(m, c.triangles);
                 for (size_t f = 0; f < m.number_of_faces(); f += 7)
                     CGAL::Euler::remove_face(m.halfedge(M::Face_index(M::size_type(f))), m);
             },
             [](M& m) { m.collect_garbage(); },
             [e](M& m) { return m.number_of_faces() < e.triangles && !m.has_garbage(); });
    timed<cgTree>("faceTree", c, "CGAL", [&c](cgTree& t) { buildCgal(t.mesh, c.triangles); },
                  [](cgTree& t)
                  {
                      t.faces = std::make_unique<cgTree::tree>(faces(t.mesh).first, faces(t.mesh).second, t.mesh);
                      t.faces->build();
                  },
                  [e](cgTree& t) { return t.faces && t.faces->size() == e.triangles; });
}
#endif

// Midpoint split of the first 1,000 to 8,000 quads of the 1M mesh: a doubling should at most
// double the time.
void registerMidpointScaling()
{
    const meshCase& c = cases()[0];
    for (size_t n : {1000, 2000, 4000, 8000})
    {
        auto mixed = std::make_shared<indexedMesh>(cutQuads(c.quads, n));
        timed<editMesh>("midpointSplit" + std::to_string(n), c, "ours",
                        [mixed, n](editMesh& m) { buildOurs(m, *mixed, n); },
                        [](editMesh& m) { m.midpointTriangulate(false, false); },
                        [n, e = expected(c)](editMesh& m) { return liveFaces(m) == e.midpointSplit(n); });
    }
}

// ---------------------------------------------------------------- memory
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap growth of building the triangles of c into a new M, per face.
template <class M, class Build> double bytesPerFace(const meshCase& c, Build build)
{
    malloc_trim(0);
    const size_t before = heapInUse();
    auto m = std::make_unique<M>();
    build(*m, c.triangles);
    const size_t after = heapInUse();
    return double(after - before) / double(c.triangles.faceCount());
}

// ---------------------------------------------------------------- the table
class tableReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void printTable(const tableReporter& r)
{
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> byOp; // op, mesh, lib
    for (const auto& entry : r.medians)
    {
        const std::string& key = entry.first;
        const size_t a = key.find('|'), b = key.find('|', a + 1);
        byOp[key.substr(0, a)][key.substr(a + 1, b - a - 1)][key.substr(b + 1)] = entry.second;
    }
    std::printf("\n%-26s %-10s %10s %10s %10s %8s\n", "operation", "mesh", "ours ms", "OpenMesh", "CGAL",
                "ours/best");
    double logSum = 0;
    int ratios = 0;
    for (const auto& op : byOp)
        for (const auto& mesh : op.second)
        {
            const auto& libs = mesh.second;
            auto get = [&](const char* lib) { return libs.count(lib) ? libs.at(lib) : -1.0; };
            const double ours = get("ours"), om = get("OpenMesh"), cg = get("CGAL");
            double best = -1;
            for (double p : {om, cg})
                if (p > 0 && (best < 0 || p < best))
                    best = p;
            char ratio[32] = "-";
            if (ours > 0 && best > 0)
            {
                std::snprintf(ratio, sizeof ratio, "%.2f", ours / best);
                logSum += std::log(ours / best);
                ++ratios;
            }
            auto cell = [](double v)
            {
                static char buffers[3][32];
                static int i = 0;
                char* out = buffers[i++ % 3];
                if (v < 0)
                    std::snprintf(out, 32, "-");
                else
                    std::snprintf(out, 32, "%.2f", v);
                return out;
            };
            std::printf("%-26s %-10s %10s %10s %10s %8s\n", op.first.c_str(), mesh.first.c_str(), cell(ours), cell(om),
                        cell(cg), ratio);
        }
    if (ratios)
        std::printf("geometric mean of ours / best peer over %d rows: %.2f\n", ratios, std::exp(logSum / ratios));

    std::printf("\nheap bytes per face after building with adjacency:\n");
    for (const meshCase& c : cases())
    {
        std::printf("  %-10s ours %.1f", c.name.c_str(),
                    bytesPerFace<editMesh>(c, [](editMesh& m, const indexedMesh& t) { buildOurs(m, t); }));
#ifdef ROVEZE_BENCH_OPENMESH
        std::printf("  OpenMesh %.1f", bytesPerFace<omTri>(c, [](omTri& m, const indexedMesh& t) { buildOpenMesh(m, t); }));
#endif
#ifdef ROVEZE_BENCH_CGAL
        std::printf("  CGAL %.1f", bytesPerFace<cgMesh>(c, [](cgMesh& m, const indexedMesh& t) { buildCgal(m, t); }));
#endif
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (const meshCase& c : cases())
    {
        registerOurs(c);
#ifdef ROVEZE_BENCH_OPENMESH
        registerOpenMesh(c);
#endif
#ifdef ROVEZE_BENCH_CGAL
        registerCgal(c);
#endif
    }
    registerMidpointScaling();
    tableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
