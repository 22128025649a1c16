// Shapes of the edit-mesh node and the display meshes built from points, edges and selections.
#include "engine/geometry/plane3.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

// The sphere every part starts from: radius 0.5 round the origin, poles on y.
constexpr unsigned PART_SEGMENTS = 8;

bool isFinite(const P3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The row-vector rotation turning +y onto the direction of d (unit length or not). The identity
// when d is zero, runs along y either way (a part is symmetric in y, and a half turn about no
// axis would mirror it inside out) or is not finite.
M4 turnFromY(const P3& d)
{
    const float length = d.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return M4();
    const P3 y(0, 1, 0);
    const P3 axis = y.cross(d);
    if (!(axis.length() > 0.0f))
        return M4();
    const float cosine = std::max(-1.0f, std::min(1.0f, d.dot(y) / length));
    return M4().setRotateRad(std::acos(cosine), axis);
}

} // namespace

// ---------------------------------------------------------------- shapes

void editMeshNode::afterShape()
{
    clearFaceFaceTopology();
    vertexColorsSet = false;
    refreshGeometry();
}

void editMeshNode::makeQuad(const P3& p0, const P3& p1, const P3& p2, const P3& p3)
{
    mesh.makeQuad(p0, p1, p2, p3);
    afterShape();
}

void editMeshNode::makeCube()
{
    mesh.makeCube();
    afterShape();
}

void editMeshNode::makeSphere(unsigned slices, unsigned stacks)
{
    mesh.makeSphere(slices, stacks);
    afterShape();
}

void editMeshNode::makeCone(unsigned segments, float x, float y, float z)
{
    mesh.makeCone(segments, x, y, z);
    afterShape();
}

void editMeshNode::makeCylinder(unsigned heightSegments, unsigned segments, float x, float y, float z)
{
    if (!mesh.makeCylinder(segments, heightSegments))
        return;
    MATH::axisAlignedBox3<float> box;
    for (unsigned v = 0; v < vn(); ++v)
        box.add(mesh.vPos(v));
    M4 place;
    place.setTranslate(box.getCenter() * -1.0f);
    P3 direction(x, y, z);
    if (isFinite(direction) && direction.normalize().squaredLength() > 0.0f)
    {
        MATH::quaternion<float> q;
        q.align(P3(0, 1, 0), direction);
        place = place * M4(q);
    }
    mesh.transform(place);
    afterShape();
}

bool editMeshNode::makeSolid(float thickness, unsigned iterations, bool flag)
{
    if (!mesh.makeSolid(thickness, iterations, flag, true))
        return false;
    afterShape();
    return true;
}

bool editMeshNode::catmullClarkSubdivide()
{
    if (!mesh.catmullClarkSubdivideVE(true))
        return false;
    clearFaceFaceTopology();
    refreshGeometry();
    return true;
}

// ---------------------------------------------------------------- parts of the display meshes

void editMeshNode::makeMarker(const P3& p, float size, const CORE::color& c)
{
    makeSphere(PART_SEGMENTS, PART_SEGMENTS);
    transform(M4().setScale(size, size, size));
    transform(M4().setTranslate(p));
    setVertexColor(c);
}

void editMeshNode::makeSegment(const P3& a, const P3& b, float thickness, const CORE::color& c)
{
    const P3 d = a - b;
    makeSphere(PART_SEGMENTS, PART_SEGMENTS);
    transform(M4().setScale(thickness, d.length(), thickness));
    transform(turnFromY(d) * M4().setTranslate((a + b) * 0.5f));
    setVertexColor(c);
}

void editMeshNode::mergeParts(const std::vector<editMeshNode>& parts, editMeshNode& target)
{
    std::vector<const editMeshNode*> list;
    list.reserve(parts.size());
    for (const editMeshNode& part : parts)
        list.push_back(&part);
    target.buildFrom(list);
    target.vertexColorsSet = true;
    target.refreshGeometry();
}

bool editMeshNode::writeDisplayPly(const std::string& path) const
{
    return mesh.saveMeshToPly(path, true, false, true, nullptr);
}

// ---------------------------------------------------------------- display builders

void editMeshNode::makeMeshFromPoints(const std::vector<P3>& points, const CORE::color& c,
                                      editMeshNode& target, float markerSize)
{
    std::vector<editMeshNode> parts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        parts[i].makeMarker(points[i], markerSize, c);
    mergeParts(parts, target);
}

bool editMeshNode::makeMeshFromPoints(const std::vector<P3>& points, const CORE::color& c,
                                      const std::string& path, float markerSize)
{
    editMeshNode merged;
    makeMeshFromPoints(points, c, merged, markerSize);
    return merged.writeDisplayPly(path);
}

bool editMeshNode::makeMeshFromPoints(const std::vector<unsigned>& indices, const std::vector<P3>& points,
                                      const CORE::color& c, const std::string& path, float markerSize)
{
    std::vector<P3> listed;
    listed.reserve(indices.size());
    for (unsigned i : indices)
        if (i < points.size())
            listed.push_back(points[i]);
    return makeMeshFromPoints(listed, c, path, markerSize);
}

bool editMeshNode::makeMeshFromPoints(const std::vector<unsigned>& indices, const editMeshNode& node,
                                      const CORE::color& c, const std::string& path, float markerSize)
{
    std::vector<P3> listed;
    listed.reserve(indices.size());
    for (unsigned i : indices)
        if (i < node.vn())
            listed.push_back(node.mesh.vPos(i));
    return makeMeshFromPoints(listed, c, path, markerSize);
}

bool editMeshNode::makeMeshFromSelectedVertex(const editMeshNode& source, const CORE::color& c,
                                              const std::string& fileName, float radius)
{
    std::vector<P3> selected;
    for (unsigned v = 0; v < source.vn(); ++v)
        if (source.isVertexSelected(v) && !source.isVertexDeleted(v))
            selected.push_back(source.mesh.vPos(v));
    return makeMeshFromPoints(selected, c, fileName, radius);
}

bool editMeshNode::makeMeshFromEdges(const editMeshNode& node, const CORE::color& c, const std::string& path,
                                     bool selectedOnly, float thickness)
{
    const editMesh& m = node.mesh;
    std::vector<unsigned> taken;
    for (unsigned e = 0; e < m.en(); ++e)
        if (!m.isEdgeDeleted(e) && (!selectedOnly || m.isEdgeSelected(e)) && m.E2V(e, 0) < m.vn() &&
            m.E2V(e, 1) < m.vn())
            taken.push_back(e);
    std::vector<editMeshNode> parts(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
        parts[i].makeSegment(m.vPos(m.E2V(taken[i], 0)), m.vPos(m.E2V(taken[i], 1)), thickness, c);
    editMeshNode merged;
    mergeParts(parts, merged);
    return merged.writeDisplayPly(path);
}

bool editMeshNode::makeMeshFromEdges(const std::vector<P3>& points, const CORE::color& c,
                                     const std::string& path, float thickness)
{
    std::vector<editMeshNode> parts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        parts[i].makeSegment(points[i], points[(i + 1) % points.size()], thickness, c);
    editMeshNode merged;
    mergeParts(parts, merged);
    return merged.writeDisplayPly(path);
}

// ---------------------------------------------------------------- the reference plane

//   c3 ---------- c2      The square of half size h round the plane's point c nearest the
//    |     v      |       origin, counter-clockwise seen from the side the normal n points to
//    |     ^      |       (u x v = n). Grid lines run every 5 units: c0 + s v to c1 + s v
//    |   c +-> u  |       across, c1 - s u to c2 - s u up, for s = 5, 10, ... up to 2h.
//   c0 ---------- c1
void editMeshNode::makeMeshPlane(const MATH::axisAlignedBox3<float>& box, editMeshNode& a, editMeshNode& b,
                                 const MATH::plane3<float>& plane, const CORE::color& c)
{
    a.clear();
    b.clear();
    MATH::plane3<float> unit = plane;
    unit.normalize();
    const P3 n = unit.normal;
    if (!isFinite(n) || !std::isfinite(unit.d) || !(n.length() > 0.0f))
        return;
    const float h = std::ceil(0.5f * (box.max - box.min).length());
    P3 u = n.cross(P3(0, 0, 1));
    if (!(u.length() > 0.0f))
        u = P3(1, 0, 0);
    u.normalize();
    P3 v = n.cross(u);
    v.normalize();
    const P3 centre = n * unit.d;
    const P3 c0 = centre - u * h - v * h, c1 = centre + u * h - v * h, c2 = centre + u * h + v * h,
             c3 = centre - u * h + v * h;
    const unsigned k = unsigned(2.0f * h / 5.0f);
    for (editMeshNode* node : {&a, &b})
    {
        node->makeQuad(c0, c1, c2, c3);
        editMesh& m = node->mesh;
        m.setUseEdgeColors(true);
        m.eCol.assign(2 * std::size_t(k) + 4, CORE::color(0, 0, 0, 255));
        for (unsigned i = 1; i <= k; ++i)
        {
            const float s = 5.0f * float(i);
            const CORE::color line =
                node == &a && i % 5 == 0 ? CORE::color(50, 50, 50, 255) : CORE::color(255, 255, 255, 255);
            const P3 ends[2][2] = {{c0 + v * s, c1 + v * s}, {c1 - u * s, c2 - u * s}};
            for (const auto& pair : ends)
            {
                const unsigned first = node->addVertex(pair[0]);
                node->addVertex(pair[1]);
                m.addEdge(first, first + 1);
                m.eCol[m.en() - 1] = line;
            }
        }
        m.checkMeshState();
        SYSTEM::flags<int> bits = node->renderFlags.cV();
        bits.setFlag(RENDER_FACES | RENDER_EDGES | RENDER_VERTEX_COLORS);
        node->renderFlags.setValue(bits);
        node->material.frontAmbient.setValue(c);
        node->material.frontDiffuse.setValue(c);
        node->material.backAmbient.setValue(c);
        node->material.backDiffuse.setValue(c);
        node->setVertexColor(c);
        node->blendState.set(true, RENDERING::RENDERSTATE::blendstate::SB_SRC_ALPHA,
                             RENDERING::RENDERSTATE::blendstate::DB_ONE_MINUS_SRC_ALPHA);
        node->cullState.enable.setValue(false);
        node->cullState.frontFace = RENDERING::RENDERSTATE::cullstate::FF_CCW;
        m.setNeedUpdateEVEF(false);
        m.computeVE(true);
        m.invalidateAllRenderFlags();
    }
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
