// Primitive shapes. Each replaces the whole mesh (channels included) and ends with edges,
// vertex-edge lists, unit face and vertex normals and the box computed. Counts too small for the
// shape, counts beyond the index range and non-finite sizes or axes leave the mesh as it is.
// Angles are evaluated in double and every coordinate is rounded to float once.
#include "engine/math/matrix3.h"
#include "engine/math/quaternion.h"
#include "engine/mesh/editMesh.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;
const double TWO_PI = 2.0 * 3.14159265358979323846;

bool isFinite(const P3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether a shape of these many vertices and faces stays clear of the invalid index and of the
// 26-bit face ids of the edge-face records.
bool fits(const editMesh& m, std::uint64_t vertices, std::uint64_t faces)
{
    return vertices < m.getMaxValue() && faces < m.getMaxValue() && faces <= editMesh::LOW26_MASK;
}

void finish(editMesh& m)
{
    m.computeEVEF();
    m.computeVE(true);
    m.computeNormalizedNormals();
    m.computeBBox();
    m.invalidateAllRenderFlags();
}

// Room for the records a shape adds, taken once before it is built.
void reserveShape(editMesh& m, std::uint64_t vertices, std::uint64_t faces, std::uint64_t corners)
{
    m.allocateVertexArray(unsigned(vertices));
    m.allocateFaceArray(unsigned(faces));
    m.allocateFVArray(unsigned(corners));
}

// Angle of step i of n around a full turn.
double step(unsigned i, unsigned n)
{
    return TWO_PI * double(i) / double(n);
}

// (x, y, z) = (r sin t, y, r cos t): the rings of the cylinder and the cone.
void addRingVertex(editMesh& m, double radius, double t, double y)
{
    m.addVertex(float(radius * std::sin(t)), float(y), float(radius * std::cos(t)));
}

// Radius 0.5, poles on y. Column i (theta = i 2pi / around) holds R = along - 1 ring vertices
// from bottom to top at i R .. i R + R - 1; then the poles N = around R (top) and N + 1 (bottom).
// Quads between neighbouring columns, then one triangle of each pole fan per column.
void buildSphere(editMesh& m, unsigned around, unsigned along)
{
    m.clear(false);
    const unsigned R = along - 1, N = around * R;
    reserveShape(m, std::uint64_t(N) + 2, std::uint64_t(around) * along,
                 4 * std::uint64_t(around) * (R - 1) + 6 * std::uint64_t(around));
    for (unsigned i = 0; i < around; ++i)
    {
        const double theta = step(i, around);
        for (unsigned j = 1; j < along; ++j)
        {
            const double phi = (double(j) / double(along) - 0.5) * (TWO_PI / 2.0);
            m.addVertex(float(0.5 * std::cos(phi) * std::cos(theta)), float(0.5 * std::sin(phi)),
                        float(0.5 * std::cos(phi) * std::sin(theta)));
        }
    }
    m.addVertex(0.0f, 0.5f, 0.0f);
    m.addVertex(0.0f, -0.5f, 0.0f);
    for (unsigned i = 0; i < around; ++i)
        for (unsigned k = 0; k + 1 < R; ++k)
        {
            const unsigned d = i * R + k;
            m.addQuadFace(d + 1, (d + R + 1) % N, (d + R) % N, d, false);
        }
    // The top fan runs over the columns in reversed order, the bottom fan in column order.
    auto top = [&](unsigned c) { return (around - 1 - c) * R + R - 1; };
    auto bottom = [&](unsigned c) { return c * R; };
    for (unsigned c = 1; c <= around; ++c)
    {
        m.addTriFace(top(c % around), N, top(c - 1), false);
        m.addTriFace(bottom(c % around), N + 1, bottom(c - 1), false);
    }
    finish(m);
}

} // namespace

// Vertex i is corner i; one face (0, 1, 2, 3).
void editMesh::makeQuad(const MATH::point3<float>& p0, const MATH::point3<float>& p1,
                        const MATH::point3<float>& p2, const MATH::point3<float>& p3)
{
    clear(false);
    reserveShape(*this, 4, 1, 4);
    addVertex(p0);
    addVertex(p1);
    addVertex(p2);
    addVertex(p3);
    addQuadFace(0, 1, 2, 3, false);
    finish(*this);
}

//        7-------6        corners at +-0.5:
//       /|      /|        0 (-,-,+)  1 (+,-,+)  2 (+,-,-)  3 (-,-,-)
//      4-------5 |        4 (-,+,+)  5 (+,+,+)  6 (+,+,-)  7 (-,+,-)
//      | 3-----|-2        faces: 0 -Y, 1 +Z, 2 +X, 3 -Z, 4 -X, 5 +Y
//      |/      |/  y      edges: 0 (2,3)  1 (1,2)  2 (0,1)   3 (0,3)   4 (1,5)   5 (4,5)
//      0-------1   |_ x          6 (0,4)  7 (2,6)  8 (5,6)   9 (3,7)  10 (6,7)  11 (4,7)
//                 /            every corner lists one edge along each axis.
//                z
void editMesh::makeCube()
{
    clear(false);
    reserveShape(*this, 8, 6, 24);
    const float h = 0.5f;
    const float corners[8][3] = {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h},
                                 {-h, h, h},  {h, h, h},  {h, h, -h},  {-h, h, -h}};
    for (const float* c : corners)
        addVertex(c[0], c[1], c[2]);
    addQuadFace(3, 2, 1, 0, false);
    addQuadFace(0, 1, 5, 4, false);
    addQuadFace(1, 2, 6, 5, false);
    addQuadFace(2, 3, 7, 6, false);
    addQuadFace(3, 0, 4, 7, false);
    addQuadFace(4, 5, 6, 7, false);
    finish(*this);
}

// A marker is a sphere, and a drawn outline has hundreds of markers: each pair of counts is built
// once and its records copied. The counters a build leaves are those clear leaves.
void editMesh::makeSphere(unsigned around, unsigned along)
{
    if (around < 3 || along < 2 ||
        !fits(*this, std::uint64_t(around) * (along - 1) + 2, std::uint64_t(around) * along))
        return;
    static std::mutex guard;
    static std::map<std::pair<unsigned, unsigned>, std::unique_ptr<editMesh>> shapes;
    const editMesh* shape = nullptr;
    {
        const std::lock_guard<std::mutex> lock(guard);
        std::unique_ptr<editMesh>& slot = shapes[{around, along}];
        if (!slot)
        {
            slot = std::make_unique<editMesh>();
            buildSphere(*slot, around, along);
        }
        shape = slot.get();
    }
    clear(false);
    verts = shape->verts;
    faces = shape->faces;
    edges = shape->edges;
    corners = shape->corners;
    vertEdges = shape->vertEdges;
    edgeFaces = shape->edgeFaces;
    vFlags = shape->vFlags;
    fFlags = shape->fFlags;
    eFlags = shape->eFlags;
    fCol = shape->fCol;
    eCol = shape->eCol;
    needUpdateEVEF = shape->needUpdateEVEF;
    needUpdateVE = shape->needUpdateVE;
    bbox = shape->bbox;
    bboxStale = shape->bboxStale;
    invalidateAllRenderFlags();
}

// Radius 0.5 along Y from -0.5 to 0.5. Ring r (y = -0.5 + r / heightSegments) holds vertex
// r n + i at theta = i 2pi / n; then the bottom centre V = n (heightSegments + 1) and the top
// centre V + 1. Side quads ring by ring, then one bottom and one top cap triangle per segment.
bool editMesh::makeCylinder(unsigned segments, unsigned heightSegments)
{
    const unsigned n = segments, s = heightSegments;
    if (n < 3 || s < 1 || !fits(*this, std::uint64_t(n) * (s + 1) + 2, std::uint64_t(n) * (s + 2)))
        return false;
    clear(false);
    reserveShape(*this, std::uint64_t(n) * (s + 1) + 2, std::uint64_t(n) * (s + 2),
                 4 * std::uint64_t(n) * s + 6 * std::uint64_t(n));
    for (unsigned r = 0; r <= s; ++r)
        for (unsigned i = 0; i < n; ++i)
            addRingVertex(*this, 0.5, step(i, n), -0.5 + double(r) / double(s));
    const unsigned V = n * (s + 1), L = n * s;
    addVertex(0.0f, -0.5f, 0.0f);
    addVertex(0.0f, 0.5f, 0.0f);
    for (unsigned r = 0; r < s; ++r)
        for (unsigned i = 1; i <= n; ++i)
            addQuadFace(r * n + i - 1, r * n + i % n, (r + 1) * n + i % n, (r + 1) * n + i - 1, false);
    for (unsigned i = 1; i <= n; ++i)
    {
        addTriFace(V, i % n, i - 1, false);
        addTriFace(L + i - 1, L + i % n, V + 1, false);
    }
    finish(*this);
    return true;
}

// Ring vertices 0 .. n-1 of radius 0.5 at y = -0.5, apex n at (0, 0.5, 0), base centre n + 1 at
// (0, -0.5, 0); per segment one side and one base triangle. Then turned from +Y onto the
// normalised direction about the vertex centroid; a zero or non-finite direction, or +Y itself,
// leaves it upright.
void editMesh::makeCone(unsigned segments, float x, float y, float z)
{
    const unsigned n = segments;
    if (n < 3 || !fits(*this, std::uint64_t(n) + 2, std::uint64_t(n) * 2))
        return;
    clear(false);
    reserveShape(*this, std::uint64_t(n) + 2, 2 * std::uint64_t(n), 6 * std::uint64_t(n));
    for (unsigned i = 0; i < n; ++i)
        addRingVertex(*this, 0.5, step(i, n), -0.5);
    addVertex(0.0f, 0.5f, 0.0f);
    addVertex(0.0f, -0.5f, 0.0f);
    for (unsigned i = 0; i < n; ++i)
    {
        addTriFace(i, (i + 1) % n, n, false);
        addTriFace(n + 1, (i + 1) % n, i, false);
    }

    P3 direction(x, y, z);
    const P3 up(0, 1, 0);
    if (isFinite(direction) && direction.normalize().squaredLength() > 0.0f && direction != up)
    {
        MATH::quaternion<float> q;
        q.align(up, direction);
        MATH::matrix3<float> turn;
        q.toRotationMatrix(turn);
        P3 centroid;
        getBarycenter(centroid);
        for (vert& v : verts)
            v.position = turn * (v.position - centroid) + centroid;
    }
    finish(*this);
}

void editMesh::makeCone(unsigned segments, int x, int y, int z)
{
    makeCone(segments, float(x), float(y), float(z));
}

// Vertex i tubeSegments + j at (R + r cos phi)(cos theta u + sin theta v) + r sin phi n with
// theta = i 2pi / ringSegments and phi = -j 2pi / tubeSegments; quad (i, j) joins steps i, i + 1
// and j, j + 1, wound so that its normal points away from the tube's centre circle whether
// (u, v, n) is right- or left-handed.
void editMesh::makeTorus(const MATH::point3<float>& u, const MATH::point3<float>& v,
                         const MATH::point3<float>& n, unsigned ringSegments, unsigned tubeSegments,
                         float ringRadius, float tubeRadius)
{
    const unsigned a = ringSegments, b = tubeSegments;
    if (a < 3 || b < 3 || !isFinite(u) || !isFinite(v) || !isFinite(n) || !std::isfinite(ringRadius) ||
        !std::isfinite(tubeRadius) || !fits(*this, std::uint64_t(a) * b, std::uint64_t(a) * b))
        return;
    clear(false);
    reserveShape(*this, std::uint64_t(a) * b, std::uint64_t(a) * b, 4 * std::uint64_t(a) * b);
    for (unsigned i = 0; i < a; ++i)
    {
        const double theta = step(i, a);
        const double ct = std::cos(theta), st = std::sin(theta);
        for (unsigned j = 0; j < b; ++j)
        {
            const double phi = -step(j, b);
            const double w = double(ringRadius) + double(tubeRadius) * std::cos(phi);
            const double h = double(tubeRadius) * std::sin(phi);
            addVertex(float(w * (ct * u.x + st * v.x) + h * n.x), float(w * (ct * u.y + st * v.y) + h * n.y),
                      float(w * (ct * u.z + st * v.z) + h * n.z));
        }
    }
    const bool rightHanded = u.cross(v).dot(n) >= 0.0f;
    for (unsigned i = 0; i < a; ++i)
        for (unsigned j = 0; j < b; ++j)
        {
            const unsigned i1 = (i + 1) % a, j1 = (j + 1) % b;
            const unsigned p = i * b + j, q = i * b + j1, r = i1 * b + j1, s = i1 * b + j;
            if (rightHanded)
                addQuadFace(p, q, r, s, false);
            else
                addQuadFace(p, s, r, q, false);
        }
    finish(*this);
}

// The axis n is the first flagged of X, Y, Z, with (u, v) the next two axes in turn, so that
// u x v = n. No flag leaves the mesh as it is.
void editMesh::makeTorus(bool x, bool y, bool z, unsigned ringSegments, unsigned tubeSegments,
                         float ringRadius, float tubeRadius)
{
    const P3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    if (x)
        makeTorus(Y, Z, X, ringSegments, tubeSegments, ringRadius, tubeRadius);
    else if (y)
        makeTorus(Z, X, Y, ringSegments, tubeSegments, ringRadius, tubeRadius);
    else if (z)
        makeTorus(X, Y, Z, ringSegments, tubeSegments, ringRadius, tubeRadius);
}

// Vertex k at radius (cos t a + sin t b), t = k 2pi / n; third is not used. With fan the centroid
// is vertex n and the triangles (n, k, k + 1) fill the disc; otherwise one face of n corners.
// Either way the face normals point along a x b.
void editMesh::makeCircle(const MATH::point3<float>& a, const MATH::point3<float>& b,
                          const MATH::point3<float>&, unsigned n, float radius, bool fan)
{
    if (n < 3 || !isFinite(a) || !isFinite(b) || !std::isfinite(radius) ||
        !fits(*this, std::uint64_t(n) + 1, n))
        return;
    clear(false);
    reserveShape(*this, std::uint64_t(n) + 1, fan ? n : 1, fan ? 3 * std::uint64_t(n) : n);
    std::vector<unsigned> ring;
    for (unsigned k = 0; k < n; ++k)
    {
        const double t = step(k, n), c = std::cos(t), s = std::sin(t);
        addVertex(float(radius * (c * a.x + s * b.x)), float(radius * (c * a.y + s * b.y)),
                  float(radius * (c * a.z + s * b.z)));
        ring.push_back(k);
    }
    if (fan)
    {
        P3 centroid;
        getBarycenter(centroid);
        addVertex(centroid);
        for (unsigned k = 0; k < n; ++k)
            addTriFace(n, k, (k + 1) % n, false);
    }
    else
        addPolyFace(ring, false);
    finish(*this);
}

} // namespace MESH
} // namespace RIR
