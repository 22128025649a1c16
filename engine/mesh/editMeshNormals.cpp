// Face and vertex normals and the bounding box.
#include "engine/mesh/editMesh.h"

#include <limits>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;

// Twice the vector area of face f: (p1 - p0) x (p2 - p0) for a triangle, and for a larger face
// the sum of that product over its fan from corner 0, so that a concave or bent polygon gets
// the normal of its whole area, not of the turn at its first corners. False, n untouched, for
// fewer than three corners or a corner naming a vertex that does not exist.
bool areaNormal(const editMesh& m, unsigned f, P3& n)
{
    const unsigned c = m.F2VNUM(f);
    if (c < 3)
        return false;
    for (unsigned k = 0; k < c; ++k)
        if (m.F2V(f, k) >= m.vn())
            return false;
    const P3& p0 = m.vPos(m.F2V(f, 0));
    P3 previous = m.vPos(m.F2V(f, 1)) - p0;
    P3 sum(0, 0, 0);
    for (unsigned k = 2; k < c; ++k)
    {
        const P3 current = m.vPos(m.F2V(f, k)) - p0;
        sum += previous.cross(current);
        previous = current;
    }
    n = sum;
    return true;
}

// 0 - x rather than -x, so that a zero component stays +0 (points compare by their bytes).
P3 negated(const P3& p)
{
    return P3(0.0f - p.x, 0.0f - p.y, 0.0f - p.z);
}

} // namespace

void editMesh::computeFaceNormals()
{
    checkMeshState();
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f))
            areaNormal(*this, f, faces[f].normal);
}

void editMesh::normalizeFaceNormals()
{
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f))
            faces[f].normal.normalize();
}

// Faces whose normal cannot be computed keep the one they have.
void editMesh::computeNormalizedFaceNormals()
{
    checkMeshState();
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f))
            computeNormalizedFaceNormal(f);
}

void editMesh::computeNormalizedFaceNormal(unsigned f)
{
    if (f < fn() && areaNormal(*this, f, faces[f].normal))
        faces[f].normal.normalize();
}

// Each vertex gets the sum of the stored normals of the live faces it is a corner of, each
// face once; a vertex without a live face gets (0, 0, 0).
void editMesh::computeVertexNormals()
{
    const unsigned none = std::numeric_limits<unsigned>::max();
    std::vector<unsigned> lastFace(vn(), none);
    for (vert& v : verts)
        v.normal.setZero();
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned v = F2V(f, k);
            if (v >= vn() || lastFace[v] == f)
                continue;
            lastFace[v] = f;
            verts[v].normal += faces[f].normal;
        }
    }
    recountVertexSelection();
}

void editMesh::computeNormalizedVertexNormals()
{
    computeVertexNormals();
    for (vert& v : verts)
        v.normal.normalize();
    recountVertexSelection();
}

// The live faces around v through its edges, with the adjacency brought up to date first.
void editMesh::computeNormalizedVertexNormal(unsigned v)
{
    if (v < vn())
        computeNormalizedVertexNormals(std::vector<unsigned>{v});
}

void editMesh::computeNormalizedVertexNormals(const std::vector<unsigned>& vertices)
{
    std::vector<unsigned> star;
    for (unsigned v : vertices)
        if (v < vn())
            setNormalizedVertexNormalQuietly(v, star);
    recountVertexSelection();
}

// As computeNormalizedVertexNormal without the selection recount (callers recount once); star is
// scratch space the caller may reuse.
void editMesh::setNormalizedVertexNormalQuietly(unsigned v, std::vector<unsigned>& star)
{
    if (needUpdateEVEF)
        computeEdges(true);
    star.clear();
    getFaceStar(v, star);
    P3 sum(0, 0, 0);
    for (unsigned f : star)
        sum += faces[f].normal;
    verts[v].normal = sum.normalize();
}

// Vertex normals averaged from unit face normals, so every face counts alike.
void editMesh::computeNormalizedNormals()
{
    computeNormalizedFaceNormals();
    computeNormalizedVertexNormals();
}

// Each pass sets every live vertex (with selectedOnly, every selected one) to the normalised
// sum of its own normal and those of its live neighbours through live edges, all read from
// the previous pass. The result goes into out (one entry per vertex) and the vertex records.
void editMesh::smoothVertexNormals(unsigned iterations, bool selectedOnly,
                                   std::vector<MATH::point3<float>>& out)
{
    if (needUpdateEVEF)
        computeEdges(true);
    ensureVertexEdges();
    out.resize(vn());
    for (unsigned v = 0; v < vn(); ++v)
        out[v] = verts[v].normal;
    std::vector<P3> next;
    for (unsigned pass = 0; pass < iterations; ++pass)
    {
        next = out;
        for (unsigned v = 0; v < vn(); ++v)
        {
            if (isVertDeleted(v) || (selectedOnly && !isVertSelected(v)))
                continue;
            P3 sum = out[v];
            for (unsigned k = 0; k < V2ENUM(v); ++k)
            {
                const unsigned e = V2E(v, k);
                if (e >= en() || isEdgeDeleted(e))
                    continue;
                const unsigned u = getOppositeVertexFromEdge(v, e);
                if (u < vn() && u != v && !isVertDeleted(u))
                    sum += out[u];
            }
            next[v] = sum.normalize();
        }
        out.swap(next);
    }
    for (unsigned v = 0; v < vn(); ++v)
        verts[v].normal = out[v];
    recountVertexSelection();
}

void editMesh::flipFaceNormals()
{
    for (face& f : faces)
        f.normal = negated(f.normal);
}

void editMesh::flipVertexNormals()
{
    for (vert& v : verts)
        v.normal = negated(v.normal);
    recountVertexSelection();
}

void editMesh::computeBBox()
{
    // The corners grow as the box's add grows them, kept in registers over the whole list.
    bool empty = true;
    MATH::point3<float> low(0, 0, 0), high(0, 0, 0);
    for (unsigned v = 0; v < vn(); ++v)
    {
        if (isVertDeleted(v))
            continue;
        const MATH::point3<float>& p = verts[v].position;
        if (empty)
            low = high = p;
        else
            MATH::growCorners(low, high, p);
        empty = false;
    }
    bbox.setNull();
    if (!empty)
    {
        bbox.min = low;
        bbox.max = high;
    }
    bboxStale = false;
}

} // namespace MESH
} // namespace RIR
