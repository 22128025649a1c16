#include "app/bases/virtualBaseShapeModifier.h"

#include "app/bases/baseArrowHandles.h"
#include "app/bases/baseDescriptor.h"

#include <algorithm>
#include <memory>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
using MESH::EDITING::MANIPULATOR::arrowManipulator;
using MESH::EDITING::MANIPULATOR::hitPoint;
using base = MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;

const float HANDLE_LENGTH = 10.0f;
const float PLANE_HALF_SIZE = 1024.0f;
} // namespace

virtualBaseShapeModifier::virtualBaseShapeModifier(bool flag) : base(flag)
{
    manipulatorName = "virtualBaseShapeModifier";
    allowAdd = false;
    freehandDrawing = false;
    removeOnDoubleClick = false;
    displayFlags.clearFlag(DRAW_CURVE);
    resetWorkPlane();
    shape.meshes.push_back(&workPlane);
    for (arrowManipulator*& h : handles)
    {
        h = own(std::make_unique<arrowManipulator>(P3(0, 0, 0), P3(1, 0, 0)));
        showArrow(*h, true);
        addManipulatorWidget(h);
    }
    hideHandles(hiddenHandles);
}

virtualBaseShapeModifier::~virtualBaseShapeModifier()
{
    set(nullptr);
    destroyOwnedWidgets();
}

void virtualBaseShapeModifier::resetWorkPlane()
{
    workPlane.clear();
    const float s = PLANE_HALF_SIZE;
    const unsigned a = workPlane.addVertex(-s, -s, 0), b = workPlane.addVertex(s, -s, 0);
    const unsigned c = workPlane.addVertex(s, s, 0), d = workPlane.addVertex(-s, s, 0);
    workPlane.addQuadFace(a, b, c, d);
}

void virtualBaseShapeModifier::setFromDescriptor(const baseDescriptor& descriptor, unsigned current)
{
    std::vector<P3> outline;
    descriptor.makeDefaultProfile(outline);
    load(outline, descriptor.planeOffset, current);
}

void virtualBaseShapeModifier::setFromDescriptorProfile(const baseDescriptor& descriptor, unsigned current)
{
    load(descriptor.profile, descriptor.planeOffset, current);
}

void virtualBaseShapeModifier::load(const std::vector<P3>& outline, float planeOffset, unsigned current)
{
    resetWorkPlane();
    // The shift along the frame's own z lifts the plane into the outline plane.
    const M4 frame = M4().setTranslate(0, 0, planeOffset) * baseFrame;
    workPlane.setTransformMatrix(frame);
    set(nullptr);
    shape.controlPoints.resize(outline.size());
    shape.currentControlPoint = current;
    for (std::size_t i = 0; i < outline.size(); ++i)
        shape.controlPoints[i] = MESH::EDITING::MODIFIER::polylineDescriptor::polylineControlPoint(outline[i] * frame,
                                                                                                   0u, 0u);
    set(&shape);
    selectControlPoint(current);
    for (arrowManipulator* h : handles)
        showArrow(*h, true);
    hideHandles(hiddenHandles);
    placeHandles();
}

void virtualBaseShapeModifier::placeHandles()
{
    const auto& cps = shape.controlPoints;
    if (cps.size() != std::size_t(CORNER_COUNT))
        return;
    auto c = [&cps](int k) { return cps[std::size_t(k)].position; };
    const P3 backMiddle = (c(3) + c(4)) * 0.5f;
    const struct
    {
        P3 at;
        P3 direction;
    } table[HANDLE_COUNT] = {{c(1), c(1) - c(2)}, {c(2), c(2) - c(3)}, {c(3), c(3) - c(4)},
                             {c(4), c(4) - c(3)}, {c(5), c(5) - c(4)}, {c(6), c(6) - c(5)},
                             {c(3), backMiddle - c(0)}, {c(4), backMiddle - c(0)}};
    for (int k = 0; k < HANDLE_COUNT; ++k)
        handles[k]->init(table[k].at, table[k].direction, HANDLE_LENGTH);
}

void virtualBaseShapeModifier::restoreHandle(int index)
{
    if (index < 0 || index >= HANDLE_COUNT || handleDisplacements.size() != std::size_t(HANDLE_COUNT))
        return;
    placeHandles();
    handles[index]->lastTranslation.V() = handleDisplacements[std::size_t(index)];
}

void virtualBaseShapeModifier::restoreCorner(int index)
{
    const auto& cps = shape.controlPoints;
    if (index < 0 || std::size_t(index) >= cps.size() || cornerBackup.size() != cps.size() ||
        !isControlPointValid(unsigned(index)))
        return;
    updateControlPoint(unsigned(index), cornerBackup[std::size_t(index)], cps[std::size_t(index)].face);
}

void virtualBaseShapeModifier::hideHandles(const std::vector<int>& list)
{
    for (int k : list)
        if (k >= 0 && k < HANDLE_COUNT)
            showArrow(*handles[k], false);
}

void virtualBaseShapeModifier::backUpCorners()
{
    cornerBackup.clear();
    for (const auto& cp : shape.controlPoints)
        cornerBackup.push_back(cp.position);
}

bool virtualBaseShapeModifier::isFixed(unsigned corner) const
{
    return std::find(fixedCorners.begin(), fixedCorners.end(), int(corner)) != fixedCorners.end();
}

void virtualBaseShapeModifier::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    dragStepCount = -1;
    backUpCorners();
    base::onMouseDragEnter(x, y, ray);
    if (isFixed(currentCorner()))
        restoreCorner(int(currentCorner()));
    handleDrag = dragStepCount.cV() == 0;
    if (!handleDrag)
        return;
    currentHandle = -1;
    const int pressed = pressFirstArrow(handles, HANDLE_COUNT, x, y, ray);
    if (pressed >= 0)
        currentHandle = pressed;
}

void virtualBaseShapeModifier::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    if (isFixed(currentCorner()))
        return;
    backUpCorners();
    base::onMouseDrag(x, y, ray);
    const int h = currentHandle.cV();
    if (!handleDrag || h < 0 || h >= HANDLE_COUNT)
        return;
    handleDisplacements.clear();
    for (const arrowManipulator* a : handles)
        handleDisplacements.push_back(a->lastTranslation.cV());
    handles[h]->onMouseDrag(x, y, ray);
    currentHandle.touch();
}

void virtualBaseShapeModifier::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    base::onMouseDragLeave(x, y, ray);
    const int h = currentHandle.cV();
    if (!handleDrag || h < 0 || h >= HANDLE_COUNT)
        return;
    handles[h]->onMouseDragLeave(x, y, ray);
    currentHandle = -1;
}

void virtualBaseShapeModifier::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    base::onMouseMove(x, y, ray);
    for (arrowManipulator* h : handles)
        h->onMouseMove(x, y, ray);
}

void virtualBaseShapeModifier::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (!enabled.cV() || !visible.cV())
        return;
    base::intersectRay(ray, hits);
    for (arrowManipulator* h : handles)
    {
        if (!hits.empty())
            return;
        h->intersectRay(ray, hits);
    }
}

void virtualBaseShapeModifier::render(RENDERING::renderingContext* context)
{
    if (!visible.cV())
        return;
    base::render(context);
    for (arrowManipulator* h : handles)
        h->render(context);
}

void virtualBaseShapeModifier::clear()
{
    base::clear();
    for (arrowManipulator* h : handles)
        if (h)
            showArrow(*h, false);
}

void virtualBaseShapeModifier::updateGeom()
{
    const unsigned n = std::min<unsigned>(unsigned(shape.controlPoints.size()), markerCount());
    for (unsigned i = 0; i < n; ++i)
        updateControlPoint(i, P3(shape.controlPoints[i].position), 0u);
    const unsigned current = currentCorner();
    if (current < n)
        updateControlPoint(current, P3(shape.controlPoints[current].position), 0u);
}

} // namespace ORTHOENGINE
} // namespace RIR
