#include "app/bases/virtualBaseBorderModifier.h"

#include "app/bases/baseArrowHandles.h"
#include "engine/mesh/meshInterface.h"
#include "engine/meshnode/editableObject.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using MESH::EDITING::MANIPULATOR::arrowManipulator;
using MESH::EDITING::MANIPULATOR::hitPoint;
using base = MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;

const float ARROW_LENGTH = 10.0f;
} // namespace

// Sets the wall mesh's transform aside for the lifetime of the object; nested uses keep the outer one.
class virtualBaseBorderModifier::localFrame
{
public:
    explicit localFrame(virtualBaseBorderModifier& m) : owner(m)
    {
        mesh = dynamic_cast<MESH::EDITING::editableObject*>(m.wallMesh());
        if (!mesh)
            return;
        kept = mesh->getTransformMatrix();
        if (owner.frameDepth++ == 0)
            owner.savedTransform = kept;
        mesh->setTransformMatrix(MATH::matrix4<float>());
    }
    ~localFrame()
    {
        if (!mesh)
            return;
        mesh->setTransformMatrix(kept);
        --owner.frameDepth;
    }
    localFrame(const localFrame&) = delete;
    localFrame& operator=(const localFrame&) = delete;

private:
    virtualBaseBorderModifier& owner;
    MESH::EDITING::editableObject* mesh = nullptr;
    MATH::matrix4<float> kept;
};

virtualBaseBorderModifier::virtualBaseBorderModifier(bool interactive) : base(interactive), locked(!interactive)
{
    manipulatorName = "virtualBaseBorderModifier";
    freehandDrawing = true;
    minDistance = MIN_POINT_DISTANCE;
    firstPointColor = CORE::color(255, 255, 0, 255);
    firstPointSelectedColor = CORE::color(0, 255, 0, 255);
    for (arrowManipulator*& a : arrows)
    {
        a = own(std::make_unique<arrowManipulator>(P3(0, 0, 0), P3(1, 0, 0)));
        showArrow(*a, false);
        addManipulatorWidget(a);
    }
}

virtualBaseBorderModifier::~virtualBaseBorderModifier()
{
    set(nullptr);
    destroyOwnedWidgets();
}

MESH::meshInterface* virtualBaseBorderModifier::wallMesh() const
{
    const auto* d = get();
    return d && !d->meshes.empty() ? d->meshes.front() : nullptr;
}

unsigned virtualBaseBorderModifier::pointCount() const
{
    const auto* d = get();
    return d ? unsigned(d->controlPoints.size()) : 0u;
}

bool virtualBaseBorderModifier::isHeightOnly(unsigned k) const
{
    return k < heightOnly.size() && heightOnly[k].isFlagSet(HEIGHT_ONLY);
}

bool virtualBaseBorderModifier::hitWall(const MATH::ray3<float>& ray, P3& hit, unsigned& face) const
{
    MESH::meshInterface* mesh = wallMesh();
    return mesh && mesh->getRayIntersect(ray, hit, face);
}

void virtualBaseBorderModifier::setArrows(const std::vector<P3>& points)
{
    for (arrowManipulator* a : arrows)
    {
        showArrow(*a, false);
        a->dragging = false;
    }
    const std::size_t n = std::min<std::size_t>(points.size(), ARROW_COUNT);
    for (std::size_t i = 0; i < n; ++i)
    {
        arrows[i]->init(points[i], borderDirection * ARROW_LENGTH, ARROW_LENGTH);
        showArrow(*arrows[i], true);
    }
}

bool virtualBaseBorderModifier::pressOnArrow(int x, int y, MATH::ray3<float>& ray)
{
    if (!arrowsShown.cV())
        return false;
    const int pressed = pressFirstArrow(arrows, ARROW_COUNT, x, y, ray);
    if (pressed < 0)
        return false;
    currentArrow = pressed;
    return true;
}

void virtualBaseBorderModifier::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    if (interactionBlocked())
        return;
    currentArrow = -1;
    if (pressOnArrow(x, y, ray))
        return;
    localFrame frame(*this);
    base::onMouseDragEnter(x, y, ray);
    pressOnBaseSide = false;
    borderEditState = 0;
    if (dragStepCount.cV() > 0)
        return;
    unsigned face = NONE;
    const bool hit = hitWall(ray, pressPoint, face);
    // Where along the border direction the press landed: the base's side lies beyond -1.
    pressOnBaseSide = hit && pressPoint.dot(MESH::EDITING::MANIPULATOR::unitVector(borderDirection)) < -1.0f;
    std::cout << "virtualBaseBorderModifier press (" << pressPoint.x << ", " << pressPoint.y << ", " << pressPoint.z
              << ") on base side " << pressOnBaseSide << std::endl;
    if (pressOnBaseSide)
        insertAtHit(face, pressPoint);
}

void virtualBaseBorderModifier::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    if (interactionBlocked())
        return;
    const int arrow = currentArrow.cV();
    if (arrow >= 0 && arrow < ARROW_COUNT)
    {
        arrows[arrow]->onMouseDrag(x, y, ray);
        currentArrow.touch();
        return;
    }
    localFrame frame(*this);
    if (dragStepCount.cV() > 0)
        dragPickedPoint(ray);
    else if (pressOnBaseSide)
        dragOnWall(ray);
    if (auto* d = get())
        for (auto& cp : d->controlPoints)
            cp.meshIndex = 0;
}

void virtualBaseBorderModifier::dragPickedPoint(const MATH::ray3<float>& ray)
{
    if (movePickedPoint(ray))
        dragStepCount = dragStepCount.cV() + 1;
}

bool virtualBaseBorderModifier::movePickedPoint(const MATH::ray3<float>& ray)
{
    auto* d = get();
    const unsigned k = d ? d->currentControlPoint.cV() : NONE;
    MESH::meshInterface* mesh = getCPMesh(k);
    if (!mesh || !isControlPointValid(k))
        return false;
    P3 e;
    unsigned face = NONE;
    if (!mesh->getRayIntersect(ray, e, face))
        return false;
    const P3 p = d->controlPoints[k].position;
    if (isHeightOnly(k))
        updateControlPoint(k, P3(p.x, e.y, p.z), d->controlPoints[k].face);
    else
        updateControlPoint(k, e, face);
    return true;
}

void virtualBaseBorderModifier::dragOnWall(const MATH::ray3<float>& ray)
{
    auto* d = get();
    const unsigned u = d->currentControlPoint.cV();
    if (!isControlPointValid(u) || u >= d->controlPoints.size())
        return;
    P3 h;
    unsigned face = NONE;
    if (!hitWall(ray, h, face) || (h - d->controlPoints[u].position).length() < minDistance.cV())
        return;
    const P3 previous = d->controlPoints[u].position;
    if (!insertAtHit(face, h))
        return;
    // The insertion selects the new point; the previous current point may have moved up by one.
    const unsigned v = d->currentControlPoint.cV();
    unsigned uNow = 0;
    while (uNow < pointCount() && (uNow == v || d->controlPoints[uNow].position != previous))
        ++uNow;
    if (uNow < pointCount())
        selectControlPoint(replaceStretch(uNow, v));
}

unsigned virtualBaseBorderModifier::replaceStretch(unsigned u, unsigned v)
{
    const auto& cps = get()->controlPoints;
    const unsigned n = unsigned(cps.size());
    auto cost = [&cps, n](unsigned from, unsigned to) {
        float sum = 0;
        for (unsigned i = from; i != to; i = (i + 1) % n)
            sum += (cps[(i + 1) % n].position - cps[i].position).squaredLength();
        return sum;
    };
    // Walking forwards from first to last crosses the points to drop.
    const bool forward = cost(u, v) <= cost(v, u);
    const unsigned first = forward ? u : v, last = forward ? v : u;
    std::vector<unsigned> inside;
    for (unsigned i = (first + 1) % n; i != last; i = (i + 1) % n)
        inside.push_back(i);
    std::sort(inside.rbegin(), inside.rend());
    unsigned vNow = v;
    for (unsigned i : inside)
    {
        removePoint(i);
        if (i < vNow)
            --vNow;
    }
    return vNow;
}

bool virtualBaseBorderModifier::insertHitBetween(const P3& point, unsigned face, unsigned a, unsigned b)
{
    const unsigned before = pointCount();
    P3 p = point;
    addControlPointBetween(p, face, 0u, a, b);
    if (pointCount() == before)
        return false;
    const unsigned index = get()->currentControlPoint.cV();
    if (heightOnly.size() + 1 == pointCount() && index <= heightOnly.size())
        heightOnly.insert(heightOnly.begin() + index, SYSTEM::flags<int>());
    borderEditState = 1;
    return true;
}

void virtualBaseBorderModifier::removePoint(unsigned i)
{
    const unsigned before = pointCount();
    removeControlPoint(i);
    if (pointCount() < before && heightOnly.size() == before)
        heightOnly.erase(heightOnly.begin() + i);
}

void virtualBaseBorderModifier::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    if (interactionBlocked())
        return;
    const int arrow = currentArrow.cV();
    if (arrow >= 0 && arrow < ARROW_COUNT)
    {
        arrows[arrow]->onMouseDragLeave(x, y, ray);
        arrows[arrow]->dragging = false;
        currentArrow = -1;
        return;
    }
    base::onMouseDragLeave(x, y, ray);
    borderEditState = -1;
}

void virtualBaseBorderModifier::onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray)
{
    if (locked)
        return;
    localFrame frame(*this);
    const unsigned before = pointCount();
    const bool onlyBetween = insertOnlyBetween.cV();
    insertOnlyBetween = true;
    base::onMouseDoubleClick(x, y, ray);
    insertOnlyBetween = onlyBetween;
    if (pointCount() != before)
        pointCountChanged = int(before);
}

void virtualBaseBorderModifier::moveControlPoint(int x, int y, const MATH::ray3<float>& ray)
{
    if (!wallMesh())
    {
        base::moveControlPoint(x, y, ray);
        return;
    }
    localFrame frame(*this);
    // The first step of a pick moves the point too: a height-only point keeps to its line there as well.
    const auto* d = get();
    if (isHeightOnly(d->currentControlPoint.cV()))
        movePickedPoint(ray);
    else
        base::moveControlPoint(x, y, ray);
}

void virtualBaseBorderModifier::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    for (arrowManipulator* a : arrows)
        a->onMouseMove(x, y, ray);
    base::onMouseMove(x, y, ray);
}

void virtualBaseBorderModifier::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (!enabled.cV())
        return;
    if (arrowsShown.cV())
        for (arrowManipulator* a : arrows)
        {
            if (!a->enabled.cV())
                continue;
            const std::size_t before = hits.size();
            a->intersectRay(ray, hits);
            if (hits.size() > before)
                return;
        }
    base::intersectRay(ray, hits);
}

void virtualBaseBorderModifier::render(RENDERING::renderingContext* context)
{
    if (!visible.cV())
        return;
    base::render(context);
    if (arrowsShown.cV())
        for (arrowManipulator* a : arrows)
            a->render(context);
}

} // namespace ORTHOENGINE
} // namespace RIR
