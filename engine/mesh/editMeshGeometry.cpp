// Geometry edits: affine moves of the whole mesh, colours, and position smoothing. Each edit
// that changes something leaves the box and the spatial trees stale, keeps the selection sums
// equal to the moved vertices and marks the drawing cache stale.
#include "engine/math/mathBase.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;

bool isFinite(const P3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isFinite(const MATH::matrix4<float>& m)
{
    for (int k = 0; k < 16; ++k)
        if (!std::isfinite(m.getArray()[k]))
            return false;
    return true;
}

// What every geometry edit ends with besides the selection recount.
void markGeometryChanged(editMesh& m)
{
    m.setBBoxStale();
    m.setSpatialIndexingStale();
    m.invalidateAllRenderFlags();
}

P3 componentProduct(const P3& a, const P3& b)
{
    return P3(a.x * b.x, a.y * b.y, a.z * b.z);
}

} // namespace

// Row vector times matrix, translation from elements 12 to 14, no division by w. A matrix
// with a non-finite element changes nothing.
void editMesh::transform(const MATH::matrix4<float>& m)
{
    if (m == MATH::matrix4<float>::IDENTITY() || !isFinite(m))
        return;
    for (vert& v : verts)
    {
        const P3 p = v.position;
        v.position = P3(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
                        p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
                        p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2));
    }
    recountVertexSelection();
    markGeometryChanged(*this);
}

void editMesh::translate(const MATH::point3<float>& t)
{
    if (!isFinite(t))
        return;
    for (vert& v : verts)
        v.position += t;
    recountVertexSelection();
    markGeometryChanged(*this);
}

void editMesh::scale(float s)
{
    scale(P3(s, s, s));
}

void editMesh::scale(const MATH::point3<float>& s)
{
    if (!isFinite(s))
        return;
    for (vert& v : verts)
        v.position = componentProduct(v.position, s);
    recountVertexSelection();
    markGeometryChanged(*this);
}

void editMesh::scale(const MATH::point3<float>& centre, const MATH::point3<float>& factors)
{
    if (!isFinite(centre) || !isFinite(factors))
        return;
    for (vert& v : verts)
        v.position = centre + componentProduct(v.position - centre, factors);
    recountVertexSelection();
    markGeometryChanged(*this);
}

// Right-handed about the origin; vertex and face normals turn with the positions. A zero or
// non-finite axis or angle changes nothing.
void editMesh::rotate(const MATH::point3<float>& axis, float angle)
{
    P3 unit = axis;
    if (!isFinite(axis) || !std::isfinite(angle) || unit.normalize().squaredLength() == 0.0f)
        return;
    MATH::quaternion<float> q;
    q.fromAxisAngle(unit, MATH::mathBase<float>::DEG_TO_RAD() * angle);
    MATH::matrix3<float> r;
    q.toRotationMatrix(r);
    for (vert& v : verts)
    {
        v.position = r * v.position;
        v.normal = r * v.normal;
    }
    for (face& f : faces)
        f.normal = r * f.normal;
    recountVertexSelection();
    markGeometryChanged(*this);
}

void editMesh::moveInOrigin()
{
    P3 centre;
    getBarycenter(centre);
    translate(P3(0, 0, 0) - centre);
}

// Box centre to the origin and box diagonal 2. A mesh whose box is empty or has no size (or no
// finite size) is left exactly as it is: there is no scale that would give it a diagonal of 2.
void editMesh::unitize(bool recomputeNormals)
{
    computeBBox();
    const float diagonal = bbox.diag();
    if (bbox.isNull() || !(diagonal > 0.0f) || !std::isfinite(diagonal))
        return;
    const P3 centre = bbox.getCenter();
    const float s = 2.0f / diagonal;
    for (vert& v : verts)
        v.position = (v.position - centre) * s;
    if (recomputeNormals)
        computeNormalizedNormals();
    recountVertexSelection();
    markGeometryChanged(*this);
}

void editMesh::setColor(const CORE::color& c)
{
    for (vert& v : verts)
        v.col = c;
    invalidateAllRenderFlags();
}

void editMesh::translateSelectedVertices(const MATH::point3<float>& t)
{
    if (selVn == 0 || (t.x == 0.0f && t.y == 0.0f && t.z == 0.0f) || !isFinite(t))
        return;
    for (unsigned v = 0; v < vn(); ++v)
        if (isVertSelected(v) && !isVertDeleted(v))
            verts[v].position += t;
    recountVertexSelection();
    markGeometryChanged(*this);
}

// Only the entries of the listed edges' ends and of the listed vertices are reset, so that the
// scratch vectors can be kept between calls on large meshes. Deleted or missing edges and
// vertices and edges on a single vertex take no part. A vertex listed twice moves once. Each
// pass touches only the listed entries; the selection sums are recounted once at the end.
void editMesh::smooth(const std::vector<unsigned>& edgeList, const std::vector<unsigned>& vertexList,
                      std::vector<MATH::point3<float>>& sums, std::vector<unsigned>& counts,
                      std::vector<unsigned char>& pins, bool selectedOnly, unsigned passes)
{
    const unsigned nv = vn();
    sums.resize(nv, P3(0, 0, 0));
    counts.resize(nv, 0);
    pins.resize(nv, 0);
    auto usable = [&](unsigned e)
    {
        return e < en() && !isEdgeDeleted(e) && edges[e].v[0] < nv && edges[e].v[1] < nv &&
               edges[e].v[0] != edges[e].v[1];
    };
    auto reset = [&](unsigned v)
    {
        sums[v].setZero();
        counts[v] = 0;
        pins[v] = 0;
    };
    for (unsigned e : edgeList)
        if (usable(e))
        {
            reset(edges[e].v[0]);
            reset(edges[e].v[1]);
        }
    for (unsigned v : vertexList)
        if (v < nv)
            reset(v);
    // The topology stays as it is through the passes: the edges that carry, the pins, the counts
    // and the vertices that move are found once. The passes run on a dense copy of the vertices the
    // carrying edges reach, in the order they are first reached: the same sums in the same order as over
    // the mesh's own arrays, without their scattered reads.
    const unsigned NOT_REACHED = ~0u;
    std::vector<unsigned> local(nv, NOT_REACHED), reached;
    auto localOf = [&](unsigned v)
    {
        if (local[v] == NOT_REACHED)
        {
            local[v] = unsigned(reached.size());
            reached.push_back(v);
        }
        return local[v];
    };
    std::vector<std::pair<unsigned, unsigned>> interior;
    interior.reserve(edgeList.size());
    for (unsigned e : edgeList)
    {
        if (!usable(e))
            continue;
        const unsigned a = edges[e].v[0], b = edges[e].v[1];
        if (edges[e].faceCount() < 2)
        {
            pins[a] = pins[b] = 1;
            continue;
        }
        const unsigned la = localOf(a);
        interior.emplace_back(la, localOf(b));
        ++counts[a];
        ++counts[b];
    }
    const unsigned char listed = 2;
    std::vector<std::pair<unsigned, float>> moving;
    moving.reserve(vertexList.size());
    for (unsigned v : vertexList)
    {
        if (v >= nv || isVertDeleted(v) || pins[v] || counts[v] == 0 || (selectedOnly && !isVertSelected(v)))
            continue;
        pins[v] = listed;
        moving.emplace_back(local[v], 0.5f / float(counts[v]));
    }
    for (const std::pair<unsigned, float>& m : moving)
        pins[reached[m.first]] = 0;
    std::vector<P3> positions(reached.size()), passSums(reached.size(), P3(0, 0, 0));
    for (std::size_t i = 0; i < reached.size(); ++i)
        positions[i] = verts[reached[i]].position;
    // Component by component in plain floats: the same operations in the same order as on points, which
    // the sanitizer builds would otherwise keep in checked temporaries.
    for (unsigned pass = 0; pass < passes; ++pass)
    {
        std::fill(passSums.begin(), passSums.end(), P3(0, 0, 0));
        for (const std::pair<unsigned, unsigned>& ab : interior)
        {
            const P3& a = positions[ab.first];
            const P3& b = positions[ab.second];
            const float x = (a.x + b.x) * 0.5f, y = (a.y + b.y) * 0.5f, z = (a.z + b.z) * 0.5f;
            P3& sa = passSums[ab.first];
            sa.x += x;
            sa.y += y;
            sa.z += z;
            P3& sb = passSums[ab.second];
            sb.x += x;
            sb.y += y;
            sb.z += z;
        }
        for (const std::pair<unsigned, float>& m : moving)
        {
            P3& p = positions[m.first];
            const P3& sum = passSums[m.first];
            p.x = p.x * 0.5f + sum.x * m.second;
            p.y = p.y * 0.5f + sum.y * m.second;
            p.z = p.z * 0.5f + sum.z * m.second;
        }
    }
    for (std::size_t i = 0; i < reached.size() && passes > 0; ++i)
        sums[reached[i]] = passSums[i];
    for (const std::pair<unsigned, float>& m : moving)
    {
        verts[reached[m.first]].position = positions[m.first];
        counts[reached[m.first]] = 0;
    }
    recountVertexSelection();
    markGeometryChanged(*this);
}

// Over the live edges and vertices; stale edges are rebuilt first (keeping wire edges), since
// the border test needs true face counts.
void editMesh::smooth(bool selectedOnly)
{
    if (needUpdateEVEF)
        computeEdges(true);
    std::vector<unsigned> edgeList, vertexList;
    for (unsigned e = 0; e < en(); ++e)
        if (!isEdgeDeleted(e))
            edgeList.push_back(e);
    for (unsigned v = 0; v < vn(); ++v)
        if (!isVertDeleted(v))
            vertexList.push_back(v);
    std::vector<P3> sums;
    std::vector<unsigned> counts;
    std::vector<unsigned char> pins;
    smooth(edgeList, vertexList, sums, counts, pins, selectedOnly);
}

} // namespace MESH
} // namespace RIR
