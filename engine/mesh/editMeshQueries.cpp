// Triangles of a face, counts, barycentres and boxes, the nearest corner and ray picking.
#include "engine/geometry/intersection.h"
#include "engine/geometry/ray3.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <limits>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;

// The mean of count points summed in double, rounded once.
P3 meanOf(double sx, double sy, double sz, unsigned count)
{
    return P3(float(sx / count), float(sy / count), float(sz / count));
}

// The hit of the ray nearest to its origin (Euclidean distance, hits behind the origin
// included) among the triangles of the live faces of three or more corners; the first face
// wins ties. Faces naming a vertex that does not exist are skipped. With bothWindings each
// triangle is also tried reversed, so that the ray may meet it from behind.
bool nearestHit(const editMesh& m, const MATH::ray3<float>& ray, bool bothWindings, P3& hit, unsigned& faceId)
{
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    std::vector<unsigned> ids;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
            continue;
        ids.clear();
        m.getFaceTriangleIds(f, ids);
        bool known = true;
        for (unsigned v : ids)
            known = known && v < m.vn();
        if (!known)
            continue;
        for (size_t t = 0; t + 2 < ids.size(); t += 3)
        {
            const P3& a = m.vPos(ids[t]);
            const P3& b = m.vPos(ids[t + 1]);
            const P3& c = m.vPos(ids[t + 2]);
            P3 h;
            if (!MATH::intersection<float>::ray3Triangle(ray, a, b, c, h) &&
                !(bothWindings && MATH::intersection<float>::ray3Triangle(ray, a, c, b, h)))
                continue;
            const float d = (h - ray.origin).squaredLength();
            if (d < best)
            {
                best = d;
                hit = h;
                faceId = f;
                found = true;
            }
        }
    }
    return found;
}

} // namespace

void editMesh::getFaceTriangleIds(unsigned f, std::vector<unsigned>& out) const
{
    const size_t start = out.size();
    getFaceTriangleCorners(f, out);
    for (size_t i = start; i < out.size(); ++i)
        out[i] = F2V(f, out[i]);
}

// A quad whose corners do not all exist cannot compare its diagonals and takes the second split.
void editMesh::getFaceTriangleCorners(unsigned f, std::vector<unsigned>& out) const
{
    if (f >= fn())
        return;
    const unsigned n = F2VNUM(f);
    if (n < 3)
        return;
    if (n == 3)
    {
        out.insert(out.end(), {0, 1, 2});
        return;
    }
    if (n == 4)
    {
        const unsigned k0 = F2V(f, 0), k1 = F2V(f, 1), k2 = F2V(f, 2), k3 = F2V(f, 3);
        const bool known = k0 < vn() && k1 < vn() && k2 < vn() && k3 < vn();
        if (known && (vPos(k0) - vPos(k2)).squaredLength() < (vPos(k1) - vPos(k3)).squaredLength())
            out.insert(out.end(), {0, 1, 2, 0, 2, 3});
        else
            out.insert(out.end(), {1, 2, 3, 1, 3, 0});
        return;
    }
    for (unsigned i = 2; i < n; ++i)
        out.insert(out.end(), {0, i - 1, i});
}

// Reads only: the render thread and tool workers may count on one mesh at once.
unsigned editMesh::countNumTriangles() const
{
    unsigned count = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f) && faces[f].cornerCount > 2)
            count += faces[f].cornerCount - 2;
    return count;
}

// Corners naming a vertex that does not exist are left out.
MATH::point3<float> editMesh::getFaceBarycenter(unsigned f) const
{
    double sx = 0, sy = 0, sz = 0;
    unsigned count = 0;
    for (unsigned k = 0; f < fn() && k < F2VNUM(f); ++k)
    {
        const unsigned v = F2V(f, k);
        if (v >= vn())
            continue;
        sx += vPos(v).x;
        sy += vPos(v).y;
        sz += vPos(v).z;
        ++count;
    }
    if (!count)
    {
        const float big = std::numeric_limits<float>::max();
        return P3(big, big, big);
    }
    return meanOf(sx, sy, sz, count);
}

MATH::axisAlignedBox3<float> editMesh::getFaceBBox(unsigned f) const
{
    // The corners' extremes gathered in place: face trees refit every face of a mesh this way.
    MATH::axisAlignedBox3<float> box;
    bool first = true;
    for (unsigned k = 0; f < fn() && k < F2VNUM(f); ++k)
    {
        const unsigned v = F2V(f, k);
        if (v >= vn())
            continue;
        const MATH::point3<float>& p = vPos(v);
        if (first)
        {
            box.min = p;
            box.max = p;
            first = false;
            continue;
        }
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.min.z = std::min(box.min.z, p.z);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
        box.max.z = std::max(box.max.z, p.z);
    }
    return box;
}

// The mean of the live vertices; (0, 0, 0) when there is none.
void editMesh::getBarycenter(MATH::point3<float>& out) const
{
    double sx = 0, sy = 0, sz = 0;
    unsigned count = 0;
    for (unsigned v = 0; v < vn(); ++v)
        if (!isVertDeleted(v))
        {
            sx += verts[v].position.x;
            sy += verts[v].position.y;
            sz += verts[v].position.z;
            ++count;
        }
    out = count ? meanOf(sx, sy, sz, count) : P3(0, 0, 0);
}

// The invalid index, never vertex 0, when f does not exist or has no corner on an existing vertex.
unsigned editMesh::getNearestVert(const MATH::point3<float>& p, unsigned f) const
{
    unsigned nearest = invalidIndex;
    float best = std::numeric_limits<float>::infinity();
    for (unsigned k = 0; f < fn() && k < F2VNUM(f); ++k)
    {
        const unsigned v = F2V(f, k);
        if (v >= vn())
            continue;
        const float d = (vPos(v) - p).squaredLength();
        if (d < best || nearest == invalidIndex)
        {
            best = d;
            nearest = v;
        }
    }
    return nearest;
}

// Only faces that the ray meets from their front count; hit and faceId are untouched on a miss.
bool editMesh::intersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& faceId) const
{
    return nearestHit(*this, ray, false, hit, faceId);
}

} // namespace MESH
} // namespace RIR
