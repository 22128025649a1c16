#include "app/bases/baseOutlineNodes.h"

#include "app/bases/baseOutlineFit.h"
#include "app/bases/virtualBaseBorderModifier.h"
#include "app/bases/virtualBaseComputation.h"
#include "engine/editing/modifiers/cadSketch.h"
#include "engine/editing/modifiers/meshEditingUtils.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

const P3 MISSED(FLT_MAX, FLT_MAX, FLT_MAX);

bool buildOutlineNode(virtualBaseComputation& step, baseDescriptor& descriptor, editMeshNode* node, bool upper)
{
    cadRep sketch;
    std::vector<P3> points;
    std::vector<std::vector<unsigned>> faces;
    const int valid = upper ? descriptor.buildUpperOutlineSolid(sketch, points, faces)
                            : descriptor.buildLowerOutlineSolid(sketch, points, faces, unsigned(step.curveResolution));
    if (node)
    {
        node->clear();
        MESH::editMesh& mesh = node->getEditMesh();
        mesh.loadMeshFromPointsAndPolygons(points, faces);
        if (!upper)
            node->reverseFaceOrder(true);
        for (unsigned v = 0; v < mesh.vn(); ++v)
            mesh.vPos(v) += P3(0, 0, descriptor.planeOffset);
        node->setTransformMatrix(step.baseFrame);
        node->setVisible(true);
        node->computeNormals();
        node->enableFlatSurfaceDisplay();
        node->invalidateRenderData();
        step.refreshHeightArrows();
    }
    // The pointed polygon comes first in both sketches: its corners are the outline's seven.
    polygonPoints(*sketch.polygons.front(), descriptor.profile);
    return valid != 0;
}

// Where p lies on face of mesh, by its distances along the face's first edge (scaled by that edge's
// length) and along the unit direction of its last corner from the first.
struct faceCoordinates
{
    float along = 0; // along the unit direction K0 -> K3
    float across = 0; // along K0 -> K1, as a share of |K1 - K0|
};

faceCoordinates coordinatesOn(const MESH::editMesh& mesh, unsigned face, const P3& p)
{
    const P3& k0 = mesh.vPos(mesh.F2V(face, 0));
    const P3 u = mesh.vPos(mesh.F2V(face, 1)) - k0;
    const P3 w = mesh.vPos(mesh.F2V(face, 3)) - k0;
    const float g = u.length(), h = w.length();
    faceCoordinates c;
    if (h > 0)
        c.along = (p - k0).dot(w) / h;
    if (g > 0)
        c.across = (p - k0).dot(u) / (g * g);
    return c;
}

// The point at c on the same face of target, along the source face's unit direction K0 -> K3.
P3 pointOn(const MESH::editMesh& source, const MESH::editMesh& target, unsigned face, const faceCoordinates& c)
{
    const P3& s0 = source.vPos(source.F2V(face, 0));
    P3 w = source.vPos(source.F2V(face, 3)) - s0;
    const float h = w.length();
    if (h > 0)
        w = w / h;
    const P3& t0 = target.vPos(target.F2V(face, 0));
    const P3 t1 = target.vPos(target.F2V(face, 1)) - t0;
    return t0 + w * c.along + t1 * c.across;
}

bool isQuadFace(const MESH::editMesh& mesh, unsigned face)
{
    return face < mesh.fn() && mesh.F2VNUM(face) >= 4;
}

bool projectBorder(virtualBaseComputation& step, const baseDescriptor& descriptor, const std::vector<P3>& points,
                   const std::vector<P3>& directions, editMeshNode& target, std::vector<P3>& outPoints,
                   std::vector<unsigned>& outFaces, bool upper)
{
    std::unique_ptr<baseDescriptor> sized;
    if (upper)
        sized = std::make_unique<upBaseDescriptor>();
    else
        sized = std::make_unique<downBaseDescriptor>();
    *sized = descriptor;
    virtualBaseComputation::estimateBaseParameters(points, *sized);
    // The estimate keeps a margin of 2 behind the points; the scratch outline starts at them.
    sized->backY += 2.0f;
    sized->planeOffset = (upper ? 0.5f : -0.5f) * step.overallHeight.cV();
    editMeshNode scratch;
    if (!buildOutlineNode(step, *sized, &scratch, upper))
        return false;
    MESH::editMesh& mesh = scratch.getEditMesh();
    const bool allHit = castRays(points, directions, mesh, outPoints, outFaces);
    const MESH::editMesh& targetMesh = target.getEditMesh();
    for (std::size_t i = 0; i < outPoints.size(); ++i)
    {
        const unsigned face = outFaces[i];
        if (!isQuadFace(mesh, face) || !isQuadFace(targetMesh, face))
        {
            outPoints[i] = points[i];
            continue;
        }
        outPoints[i] = pointOn(mesh, targetMesh, face, coordinatesOn(mesh, face, outPoints[i]));
    }
    return allHit;
}

} // namespace

bool buildUpperOutlineNode(virtualBaseComputation& step, baseDescriptor& descriptor, editMeshNode* node)
{
    return buildOutlineNode(step, descriptor, node, true);
}

bool buildLowerOutlineNode(virtualBaseComputation& step, baseDescriptor& descriptor, editMeshNode* node)
{
    return buildOutlineNode(step, descriptor, node, false);
}

bool buildUpperOutlineNodeFromShape(virtualBaseComputation& step, baseDescriptor& descriptor, editMeshNode* node)
{
    step.copyUpperParameters(step.upperParameters, descriptor);
    return buildOutlineNode(step, descriptor, node, true);
}

bool buildLowerOutlineNodeFromShape(virtualBaseComputation& step, baseDescriptor& descriptor, editMeshNode* node)
{
    step.copyLowerParameters(step.lowerParameters, descriptor);
    return buildOutlineNode(step, descriptor, node, false);
}

bool castRays(const std::vector<P3>& points, const std::vector<P3>& directions, MESH::editMesh& mesh,
              std::vector<P3>& outPoints, std::vector<unsigned>& outFaces)
{
    outPoints.assign(points.size(), MISSED);
    outFaces.assign(points.size(), NO_FACE);
    if (points.size() != directions.size())
        return false;
    bool allHit = true;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        P3 hit;
        unsigned face = NO_FACE;
        if (mesh.fn() > 0 && mesh.intersectOpt(MATH::ray3<float>(points[i], directions[i]), hit, face))
        {
            outPoints[i] = hit;
            outFaces[i] = face;
        }
        else
            allHit = false;
    }
    return allHit;
}

bool projectBorderOntoUpperOutline(virtualBaseComputation& step, const baseDescriptor& descriptor,
                                   const std::vector<P3>& points, const std::vector<P3>& directions,
                                   editMeshNode& target, std::vector<P3>& outPoints, std::vector<unsigned>& outFaces)
{
    return projectBorder(step, descriptor, points, directions, target, outPoints, outFaces, true);
}

bool projectBorderOntoLowerOutline(virtualBaseComputation& step, const baseDescriptor& descriptor,
                                   const std::vector<P3>& points, const std::vector<P3>& directions,
                                   editMeshNode& target, std::vector<P3>& outPoints, std::vector<unsigned>& outFaces)
{
    return projectBorder(step, descriptor, points, directions, target, outPoints, outFaces, false);
}

namespace
{
// One border point and where it came from.
struct borderEntry
{
    P3 position;
    unsigned mark;
    unsigned face;
    bool current;
};

// One de-duplication pass; whether it dropped a point.
bool mergeClosePoints(std::vector<borderEntry>& entries, float minimumDistance)
{
    const std::size_t n = entries.size();
    if (n < 2)
        return false;
    std::vector<borderEntry> kept;
    kept.reserve(n);
    bool currentToFirstKept = false;
    std::size_t i = 0;
    while (i < n)
    {
        const std::size_t next = (i + 1) % n;
        const float d2 = (entries[i].position - entries[next].position).squaredLength();
        if (d2 >= minimumDistance * minimumDistance || std::sqrt(d2) > 0.2f)
        {
            kept.push_back(entries[i++]);
            continue;
        }
        if (i == n - 1 || entries[next].mark != 0)
        {
            if (entries[i].current)
            {
                if (i == n - 1)
                    currentToFirstKept = true;
                else
                    entries[next].current = true;
            }
            ++i;
        }
        else
        {
            kept.push_back(entries[i]);
            if (entries[next].current)
                kept.back().current = true;
            i += 2;
        }
    }
    if (currentToFirstKept && !kept.empty())
        kept.front().current = true;
    const bool changed = kept.size() != n;
    entries.swap(kept);
    return changed;
}
} // namespace

void loadBorder(virtualBaseComputation& step, const std::vector<P3>& points, const std::vector<unsigned>& marks,
                const std::vector<unsigned>& faces, polylineDescriptor& descriptor, editMeshNode& wall,
                virtualBaseBorderModifier& border, unsigned current)
{
    (void)step;
    if (marks.size() != points.size() || faces.size() != points.size())
        return;
    std::vector<borderEntry> entries;
    entries.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        entries.push_back({points[i], marks[i], faces[i], i == current});
    const float minimumDistance = border.minDistance.cV();
    while (mergeClosePoints(entries, minimumDistance))
    {
    }
    unsigned newCurrent = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].current)
            newCurrent = unsigned(i);

    border.clear();
    descriptor.clear();
    border.heightOnly.clear();
    for (const borderEntry& e : entries)
    {
        descriptor.controlPoints.emplace_back(e.position, e.face, 0u);
        SYSTEM::flags<int> f;
        if (e.mark != 0)
            f.setFlag(virtualBaseBorderModifier::HEIGHT_ONLY);
        border.heightOnly.push_back(f);
    }
    descriptor.meshes = {&wall};
    border.markerRadius = 1.0f;
    border.enabled = true;
    border.visible = true;
    border.set(&descriptor);
    descriptor.currentControlPoint = newCurrent;
}

void boundaryLoopAtHeight(editMeshNode& node, float height, std::vector<P3>& outPoints, std::vector<unsigned>& outFaces)
{
    outPoints.clear();
    outFaces.clear();
    MESH::editMesh& mesh = node.getEditMesh();
    node.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(node, loop);
    node.deselectAllFaces();
    for (unsigned v : loop)
    {
        P3& p = mesh.vPos(v);
        p.z = height;
        outPoints.push_back(p);
        outFaces.push_back(mesh.V2ENUM(v) > 0 ? mesh.E2F(mesh.V2E(v, 0), 0).faceId() : NO_FACE);
    }
    node.invalidateRenderData();
}

void transferBorder(const editMeshNode& source, const editMeshNode& target, const polylineDescriptor& polyline,
                    std::vector<P3>& outPoints)
{
    outPoints.clear();
    const MESH::editMesh& from = source.getEditMesh();
    const MESH::editMesh& to = target.getEditMesh();
    for (const auto& cp : polyline.controlPoints)
    {
        if (!isQuadFace(from, cp.face) || !isQuadFace(to, cp.face))
        {
            outPoints.push_back(cp.position);
            continue;
        }
        outPoints.push_back(pointOn(from, to, cp.face, coordinatesOn(from, cp.face, cp.position)));
    }
}

} // namespace ORTHOENGINE
} // namespace RIR
