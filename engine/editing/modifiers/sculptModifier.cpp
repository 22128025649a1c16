#include "engine/editing/modifiers/sculptModifier.h"

#include "engine/geometry/mathUtils.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/spatial/spatialIndexingInterface.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{

using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

// The direction turned by the rotation and scale part of m (row vectors), not translated.
P3 rotated(const P3& d, const M4& m)
{
    return P3(d.x * m(0, 0) + d.y * m(1, 0) + d.z * m(2, 0), d.x * m(0, 1) + d.y * m(1, 1) + d.z * m(2, 1),
              d.x * m(0, 2) + d.y * m(1, 2) + d.z * m(2, 2));
}

} // namespace

sculptModifier::sculptModifier() : brushNode(std::make_unique<editMeshNode>())
{
    manipulatorName = "sculptModifier";
    arrow = own(std::make_unique<MANIPULATOR::globalManipulatorArrow>(P3(1, 0, 0), P3(0, 1, 0), 0.5f,
                                                                      CORE::color(0, 255, 0, 255)));
    brushRadius.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&sculptModifier::onChangeBrushRadius>(this));
    brushColor.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&sculptModifier::onChangeBrushColor>(this));
    brushRadius.setValue(brushRadius.cV());
    brushColor.setValue(brushColor.cV());
    arrow->headColor.connect(&arrowColor, true);
    arrow->bodyColor.connect(&arrowColor, true);
    arrow->visible.connect(&arrowVisible, true);
    brushNode->enableSmoothSurfaceDisplay();
    hasHit = false;
}

sculptModifier::~sculptModifier()
{
    destroyOwnedWidgets();
}

void sculptModifier::setRender(RENDERING::renderer* r)
{
    brushNode->setRender(r);
}

void sculptModifier::onChangeBrushRadius()
{
    const float R = brushRadius.cV();
    inverseRadius = 1.0f / R;
    radiusSquared = R * R;
    brushNode->makeSphere(32, 32);
    // transform refreshes the drawing, boxes, normals and trees of the scaled sphere.
    brushNode->transform(M4().setScale(2.0f * R, 2.0f * R, 2.0f * R));
    brushNode->setVertexColor(brushColor.cV());
}

void sculptModifier::onChangeBrushColor()
{
    brushNode->setVertexColor(brushColor.cV());
}

int sculptModifier::findMesh(int x, int y, P3& hit)
{
    if (!descriptor)
        return -1;
    int best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < descriptor->targets.size(); ++i)
    {
        editMeshNode* node = descriptor->targets[i];
        if (!node || !node->isVisible())
            continue;
        P3 origin, direction, local;
        unsigned face = 0;
        if (!node->pickRay(x, y, origin, direction) ||
            !node->getRayIntersect(MATH::ray3<float>(origin, direction), local, face))
            continue;
        const P3 world = local * node->getTransformMatrix();
        const float d = (world - origin).length();
        if (best < 0 || d < bestDistance)
        {
            best = int(i);
            bestDistance = d;
            hit = world;
        }
    }
    return best;
}

int sculptModifier::findMesh(int x, int y)
{
    P3 hit;
    return findMesh(x, y, hit);
}

void sculptModifier::onMouseDrag(int x, int y, MATH::ray3<float>&)
{
    if (!descriptor)
        return;
    const int i = findMesh(x, y);
    if (i >= 0)
        stepTarget(i, x, y);
}

void sculptModifier::stepTarget(int i, int x, int y)
{
    unsigned faces = 0, vertices = 0;
    for (editMeshNode* t : descriptor->targets)
        if (t)
        {
            faces = std::max(faces, t->fn());
            vertices = std::max(vertices, t->vn());
        }
    out.touchedFaces.assign(faces, 0);
    out.touchedVertices.assign(vertices, 0);
    out.referenceNode = entryOf(descriptor->references, std::size_t(i));
    out.targetNode = descriptor->targets[std::size_t(i)];
    out.mirrorNode = entryOf(descriptor->mirrors, std::size_t(i));
    out.sign = invertOperation == 0 ? 1.0f : -1.0f;

    editMeshNode& node = *out.targetNode;
    editMesh& mesh = node.getEditMesh();
    const M4& T = node.getTransformMatrix();
    P3 origin, direction;
    if (!node.pickRay(x, y, origin, direction))
        return;
    unsigned hitFace = 0;
    if (!mesh.intersectOpt(MATH::UTILS::transformRay(origin, direction, T), out.center, hitFace))
        return;
    hasHit = true;
    arrow->origin.setValue(out.center * T);
    arrow->defaultExtent.setValue(arrowSize.cV());

    steppedFaces.clear();
    faceTree* tree = mesh.getFaceSpatial();
    if (!tree)
        return;
    leafList leaves;
    tree->getLeavesInSphere(out.center.x, out.center.y, out.center.z, brushRadius.cV(), leaves);
    out.normal = P3(0, 0, 0);
    const bool areaNormal =
        directionMode.cV() == SCULPT_DIRECTION_AREA_NORMAL && operation == SCULPT_ADD_REMOVE;
    if (areaNormal)
        out.normal = computeAreaNormal(tree, leaves, mesh);
    P3 shown = rotated(areaNormal ? out.normal : mesh.fNor(hitFace), T);
    arrow->direction.setValue(shown.normalize());

    doOperatorStep1(tree, leaves, unsigned(i));
    const unsigned changed = doOperatorStep2(tree, leaves, unsigned(i));
    clearFlagsAndUpdateVertexNormals(tree, leaves, unsigned(i));
    clearFaceFlag0(tree, leaves, mesh);
    clearVertexFlagModifier(tree, leaves, mesh);

    if (operation == SCULPT_ADD_REMOVE || operation == SCULPT_SMOOTH)
    {
        // The boxes of the moved faces are refitted now, so that the next step and pick see the new
        // surface; the tree is built anew when the stroke ends (a rebuild per step would cost far
        // more than a step on large scans).
        mesh.updateFABBTree(steppedFaces);
        if (std::find(reshaped.begin(), reshaped.end(), &node) == reshaped.end())
            reshaped.push_back(&node);
    }
    else if (changed > 0)
        mesh.invalidateSelectedFaceFlags();
    if (updateRenderCache.cV())
    {
        mesh.updateFaces(steppedFaces, true, true, true);
        if (out.mirrorNode)
            out.mirrorNode->getEditMesh().updateFaces(steppedFaces, true, true, true);
    }
}

bool sculptModifier::mouseInViewport(int& x, int& y) const
{
    for (SYSTEM::winBase* window : windows)
    {
        if (!window || !isRegisteredWindowAlive(window))
            continue;
        const SYSTEM::INPUT::inputContext* input = window->getInputContext();
        if (!input)
            continue;
        x = int(input->getMouseX()) - currentViewportState.rectX.cV();
        y = int(input->getMouseY()) - currentViewportState.rectY.cV();
        return true;
    }
    return false;
}

void sculptModifier::drawAt(RENDERING::renderingContext* context, const M4& world, SG::node& what)
{
    RENDERING::transformState state;
    state.initWorldMatrix(world);
    context->transformStack->pushTransformState(state, true);
    what.render(context);
    context->transformStack->popTransformState(true);
}

void sculptModifier::render(RENDERING::renderingContext* context)
{
    manipulator::render(context);
    if (!context || !enabled.cV() || !visible.cV())
        return;
    int x = 0, y = 0;
    P3 hit;
    if (!mouseInViewport(x, y))
        return;
    const int i = findMesh(x, y, hit);
    if (i < 0)
        return;
    const editMeshNode& target = *descriptor->targets[std::size_t(i)];
    const M4 parent = target.getTransformMatrix().getInverse() * target.getTransformState().world().cV();
    if (hasHit)
        drawAt(context, parent, *arrow);
    drawAt(context, M4().setTranslate(hit) * parent, *brushNode);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
