// The selection members of the edit-mesh node: single elements, whole-mesh switches, the node's
// own flag, the face-selection colour, and the screen selections over the vertex tree.
#include "engine/meshnode/editMeshNode.h"

#include "engine/geometry/sphere3.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <iostream>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

using RENDERING::cameraState;
using RENDERING::transformState;
using RENDERING::RENDERSTATE::viewportstate;
using MATH::SPATIAL::circleNodeTest;
using MATH::SPATIAL::rectNodeTest;
using MATH::SPATIAL::screenCircle;
using MATH::SPATIAL::screenRect;

// ---------------------------------------------------------------- single elements, switches

void editMeshNode::selectFace(unsigned f)
{
    mesh.selectFace(f);
}

void editMeshNode::selectAllFaces()
{
    mesh.selectAllFaces();
}

void editMeshNode::deselectAllFaces()
{
    mesh.deselectAllFaces();
}

void editMeshNode::invertSelectedFaces()
{
    mesh.invertFaceSelection();
}

void editMeshNode::setFaceSelectionColor(const CORE::color& c)
{
    faceSelectionColor.V() = c;
    mesh.setFaceSelectionColor(c);
}

void editMeshNode::faceSelectionColorValueChangeDelegate()
{
    setFaceSelectionColor(faceSelectionColor.cV());
}

// ---------------------------------------------------------------- interface-level selections

unsigned editMeshNode::selectFacesWithRect(float x1, float y1, float x2, float y2, bool skipBackFaces)
{
    std::vector<unsigned> scratch;
    return selectFaceWithRect2D(x1, y1, x2 - x1, y2 - y1, getViewportState(), getCameraState(), getTransformState(),
                                scratch, skipBackFaces, false);
}

unsigned editMeshNode::selectFacesWithSphere(const MATH::sphere3<float>& sphere, bool)
{
    std::vector<unsigned> faces;
    if (!getSphereIntersect(sphere, faces))
        return 0;
    for (unsigned f : faces)
        mesh.selectFace(f);
    return unsigned(faces.size());
}

// ---------------------------------------------------------------- screen selections

editMeshNode::projectorFunctor editMeshNode::makeProjector(const transformState& transform, const cameraState& camera,
                                                           const viewportstate& viewport)
{
    const MATH::point4<float> pixels(0.0f, 0.0f, float(viewport.pixelWidth.cV()), float(viewport.pixelHeight.cV()));
    return projectorFunctor(camera.proj().cV(), camera.view().cV(), transform.world().cV(), pixels);
}

template <class Shape, class NodeTest, class OnVertex>
unsigned editMeshNode::scanVertices(const projectorFunctor& projector, const Shape& shape, const NodeTest& test,
                                    OnVertex&& onVertex)
{
    const MATH::SPATIAL::aabbtreeEditMeshVertWrap<float>* wrap = mesh.getVertexTree();
    if (!wrap)
        return 0;
    const auto& tree = wrap->tree;
    std::vector<const MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshVertWrap>::node*> leaves;
    tree.visitLeaves(test, false, [&](const auto* leaf) { leaves.push_back(leaf); });
    mesh.checkMeshState();
    for (const auto* leaf : leaves)
        for (std::int32_t k = leaf->first; k <= leaf->last; ++k)
        {
            const unsigned v = tree.indices[std::size_t(k)];
            float sx, sy;
            if (v < mesh.vn() && projector.projectInFront(mesh.vPos(v), sx, sy) && shape.holds(sx, sy) &&
                !onVertex(v))
                return unsigned(leaves.size());
        }
    return unsigned(leaves.size());
}

template <class OnFace>
void editMeshNode::forFacesOfVertex(unsigned v, bool skipBackFaces, bool skipDeleted, const viewportstate& viewport,
                                    const cameraState& camera, const transformState& transform, OnFace&& onFace)
{
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        if (e >= mesh.en())
            continue;
        for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
        {
            const unsigned f = mesh.E2F(e, j).faceId();
            if (f >= mesh.fn() || (skipDeleted && mesh.isFaceDeleted(f)) ||
                (skipBackFaces && isABackFace(f, viewport, camera, transform)))
                continue;
            onFace(f);
        }
    }
}

unsigned editMeshNode::faceRect(bool on, float x, float y, float width, float height, const viewportstate& viewport,
                                const cameraState& camera, const transformState& transform,
                                std::vector<unsigned>& list, bool skipBackFaces, bool record)
{
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    if (on)
    {
        if (!hasVertexSpatial())
            computeVABBTree(40);
        if (mesh.en() == 0 || mesh.getNeedUpdateEVEF())
        {
            mesh.computeEVEF();
            mesh.computeVE(true);
        }
        else if (mesh.getNeedUpdateVE())
            mesh.computeVE(true);
    }
    const unsigned before = mesh.getSelFn();
    const screenRect rect(x, y, width, height);
    const unsigned leaves = scanVertices(projector, rect, rectNodeTest{projector, rect, true}, [&](unsigned v) {
        forFacesOfVertex(v, skipBackFaces, true, viewport, camera, transform, [&](unsigned f) {
            if (on)
                mesh.selectFace(f);
            else
                mesh.deselectFace(f);
            if (record)
                list.push_back(f);
        });
        return true;
    });
    if (!leaves)
        return 0;
    mesh.invalidateSelectedFaceFlags();
    mesh.invalidateAllRenderFlags();
    return on ? mesh.getSelFn() - before : before - mesh.getSelFn();
}

unsigned editMeshNode::selectFaceWithRect2D(float x, float y, float width, float height,
                                            const viewportstate& viewport, const cameraState& camera,
                                            const transformState& transform, std::vector<unsigned>& list,
                                            bool skipBackFaces, bool record)
{
    return faceRect(true, x, y, width, height, viewport, camera, transform, list, skipBackFaces, record);
}

unsigned editMeshNode::deselectFaceWithRect2D(float x, float y, float width, float height,
                                              const viewportstate& viewport, const cameraState& camera,
                                              const transformState& transform, std::vector<unsigned>& list,
                                              bool skipBackFaces, bool record)
{
    return faceRect(false, x, y, width, height, viewport, camera, transform, list, skipBackFaces, record);
}

void editMeshNode::vertRect(bool on, float x, float y, float width, float height, const viewportstate& viewport,
                            const cameraState& camera, const transformState& transform,
                            std::vector<unsigned>& list, bool skipBackFaces)
{
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    const screenRect rect(x, y, width, height);
    const unsigned leaves = scanVertices(projector, rect, rectNodeTest{projector, rect, true}, [&](unsigned v) {
        forFacesOfVertex(v, skipBackFaces, false, viewport, camera, transform, [&](unsigned) {
            if (on)
                mesh.selectVert(v);
            else
                mesh.deselectVert(v);
            list.push_back(v);
        });
        return true;
    });
    if (!leaves)
        return;
    mesh.invalidateSelectedVertFlags();
    mesh.invalidateSelectedFaceFlags();
    mesh.invalidateAllRenderFlags();
}

void editMeshNode::selectVertWithRect2D(float x, float y, float width, float height, const viewportstate& viewport,
                                        const cameraState& camera, const transformState& transform,
                                        std::vector<unsigned>& list, bool skipBackFaces)
{
    vertRect(true, x, y, width, height, viewport, camera, transform, list, skipBackFaces);
}

void editMeshNode::deselectVertWithRect2D(float x, float y, float width, float height,
                                          const viewportstate& viewport, const cameraState& camera,
                                          const transformState& transform, std::vector<unsigned>& list,
                                          bool skipBackFaces)
{
    vertRect(false, x, y, width, height, viewport, camera, transform, list, skipBackFaces);
}

void editMeshNode::edgeRect(bool on, float x, float y, float width, float height, const viewportstate& viewport,
                            const cameraState& camera, const transformState& transform,
                            std::vector<unsigned>& list, bool skipBackFaces)
{
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    const screenRect rect(x, y, width, height);
    const unsigned leaves = scanVertices(projector, rect, rectNodeTest{projector, rect, true}, [&](unsigned v) {
        bool facing = false;
        forFacesOfVertex(v, skipBackFaces, false, viewport, camera, transform, [&](unsigned) { facing = true; });
        if (!facing)
            return true;
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            if (on)
                mesh.selectEdge(e);
            else
                mesh.deselectEdge(e);
            list.push_back(e);
        }
        return true;
    });
    if (!leaves)
        return;
    mesh.invalidateSelectedEdgeFlags(true, true);
    mesh.invalidateSelectedFaceFlags();
    mesh.invalidateAllRenderFlags();
}

void editMeshNode::selectEdgeWithRect2D(float x, float y, float width, float height, const viewportstate& viewport,
                                        const cameraState& camera, const transformState& transform,
                                        std::vector<unsigned>& list, bool skipBackFaces)
{
    edgeRect(true, x, y, width, height, viewport, camera, transform, list, skipBackFaces);
}

void editMeshNode::deselectEdgeWithRect2D(float x, float y, float width, float height,
                                          const viewportstate& viewport, const cameraState& camera,
                                          const transformState& transform, std::vector<unsigned>& list,
                                          bool skipBackFaces)
{
    edgeRect(false, x, y, width, height, viewport, camera, transform, list, skipBackFaces);
}

void editMeshNode::faceCircle(bool on, float cx, float cy, float radius, const viewportstate& viewport,
                              const cameraState& camera, const transformState& transform, bool skipBackFaces)
{
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    const screenCircle circle(cx, cy, radius);
    const unsigned leaves =
        scanVertices(projector, circle, circleNodeTest{projector, circle, true}, [&](unsigned v) {
            forFacesOfVertex(v, skipBackFaces, true, viewport, camera, transform, [&](unsigned f) {
                if (on)
                    mesh.selectFace(f);
                else
                    mesh.deselectFace(f);
            });
            return true;
        });
    if (leaves)
        mesh.invalidateSelectedFaceFlags();
}

void editMeshNode::selectFaceWithCircle(float cx, float cy, float radius, const viewportstate& viewport,
                                        const cameraState& camera, const transformState& transform,
                                        bool skipBackFaces)
{
    faceCircle(true, cx, cy, radius, viewport, camera, transform, skipBackFaces);
}

void editMeshNode::deselectFaceWithCircle(float cx, float cy, float radius, const viewportstate& viewport,
                                          const cameraState& camera, const transformState& transform,
                                          bool skipBackFaces)
{
    faceCircle(false, cx, cy, radius, viewport, camera, transform, skipBackFaces);
}

void editMeshNode::selectObjectWithRect2D(float x, float y, float width, float height, const viewportstate& viewport,
                                          const cameraState& camera, const transformState& transform)
{
    if (selected)
        return;
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    const screenRect rect(x, y, width, height);
    scanVertices(projector, rect, rectNodeTest{projector, rect, true}, [&](unsigned) {
        selected = true;
        return false;
    });
}

void editMeshNode::deselectObjectWithRect2D(float x, float y, float width, float height,
                                            const viewportstate& viewport, const cameraState& camera,
                                            const transformState& transform)
{
    if (!selected)
        return;
    const projectorFunctor projector = makeProjector(transform, camera, viewport);
    const screenRect rect(x, y, width, height);
    const unsigned leaves = scanVertices(projector, rect, rectNodeTest{projector, rect, true}, [&](unsigned) {
        selected = false;
        return false;
    });
    std::cout << "intersected " << leaves << " cells" << std::endl;
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
