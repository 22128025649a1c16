#include "engine/editing/manipulators/arrowManipulator.h"

#include "engine/renderer/renderingContext.h"

#include <cmath>
#include <memory>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

namespace
{

using P3 = MATH::point3<float>;

} // namespace

arrowManipulator::arrowManipulator(const P3& origin, const P3& direction)
{
    manipulatorName = "arrowManipulator";
    const float squares = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    construct(origin, direction, float(std::sqrt(double(squares))), false);
}

arrowManipulator::arrowManipulator(const P3& origin, const P3& direction, float length)
{
    construct(origin, direction, length, true);
}

arrowManipulator::~arrowManipulator()
{
    destroyOwnedWidgets();
}

void arrowManipulator::construct(const P3& origin, const P3& direction, float extent, bool greyWhenDisabled)
{
    globalManipulatorArrow* arrow = own(std::make_unique<globalManipulatorArrow>(
        origin, unitVector(direction), extent, CORE::color(255, 255, 0, 255)));
    arrow->connect(this, true);
    arrows.push_back(arrow);

    arrow->headColor.connect(&arrowColor, true);
    arrow->headPickedColor.connect(&arrowPickedColor, true);
    arrow->headHighlightColor.connect(&arrowHighlightColor, true);
    arrowColor.V() = CORE::color(255, 0, 0, 255);
    arrowPickedColor.V() = CORE::color(0, 255, 255, 255);
    arrowHighlightColor.V() = CORE::color(255, 255, 0, 255);
    const RENDERING::RENDERSTATE::materialstate defaults;
    arrowMaterialEmissive.V() = defaults.frontEmissive.cV();
    arrowMaterialAmbient.V() = defaults.frontAmbient.cV();
    arrowMaterialSpecular.V() = defaults.frontSpecular.cV();
    arrowMaterialShininess.V() = defaults.frontShininess.cV();
    if (greyWhenDisabled)
        disabledColor.V() = CORE::color(176, 176, 176, 255);

    arrow->bodyColor.connect(&arrowColor, true);
    arrow->bodyPickedColor.connect(&arrowPickedColor, true);
    arrow->bodyHighlightColor.connect(&arrowHighlightColor, true);
    if (greyWhenDisabled)
        arrow->bodyDisabledColor.connect(&disabledColor, true);
    arrow->material.frontEmissive.connect(&arrowMaterialEmissive, true);
    arrow->material.frontAmbient.connect(&arrowMaterialAmbient, true);
    arrow->material.frontSpecular.connect(&arrowMaterialSpecular, true);
    arrow->material.frontShininess.connect(&arrowMaterialShininess, true);

    transform.setValue(MATH::matrix4<float>());
    picked.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&arrowManipulator::selectedValueChangeDelegate>(this));
}

void arrowManipulator::init(const P3& origin, const P3& direction, float length)
{
    globalManipulatorArrow* arrow = arrows.back();
    arrow->geometryDirty = true;
    arrow->origin.V() = origin;
    arrow->origin.setValue(arrow->origin.V());
    arrow->direction.V() = unitVector(direction);
    arrow->direction.setValue(arrow->direction.V());
    arrow->defaultExtent.V() = length;
    arrow->defaultExtent.setValue(arrow->defaultExtent.V());
    transform.setValue(MATH::matrix4<float>());
    lastTranslation.setValue(P3(0, 0, 0));
}

void arrowManipulator::init(const P3& origin, const P3& direction)
{
    init(origin, direction, direction.length());
}

P3 arrowManipulator::getOrigin() const
{
    return arrows.back()->origin.V();
}

float arrowManipulator::getLength() const
{
    return arrows.back()->defaultExtent.V();
}

P3 arrowManipulator::getDirection() const
{
    globalManipulatorArrow& a = *arrows.back();
    return a.direction.V() * a.defaultExtent.V();
}

P3 arrowManipulator::getNormalizedDirection() const
{
    return arrows.back()->direction.V();
}

void arrowManipulator::selectedValueChangeDelegate()
{
    for (globalManipulatorArrow* arrow : arrows)
        if (arrow)
        {
            arrow->picked.V() = picked.cV();
            arrow->picked.setValue(arrow->picked.V());
        }
}

std::size_t arrowManipulator::arrowIndexOf(const SG::node* node) const
{
    std::size_t i = 0;
    while (i < arrows.size() && arrows[i] != node)
        ++i;
    return i;
}

bool arrowManipulator::startPicking(const MATH::ray3<float>& ray)
{
    arrowPicked = false;
    lastTranslation.setValue(P3(0, 0, 0));
    std::vector<hitPoint> hits;
    manipulatorWidget::intersectRay(ray, hits);
    if (hits.empty())
        return false;
    const std::size_t i = arrowIndexOf(hits.front().node);
    if (i == arrows.size())
        return false;
    globalManipulatorArrow* arrow = arrows[i];
    arrow->highlighted.setValue(true);
    arrow->picked.setValue(true);
    arrowPicked = true;
    pickedArrowIndex = unsigned(i);
    arrow->pointNearestTo(ray, arrowDragPoint);
    return true;
}

void arrowManipulator::moveTranslationControlArrow(const MATH::ray3<float>& ray)
{
    if (!arrowPicked || pickedArrowIndex >= arrows.size())
        return;
    P3 step;
    if (!arrows[pickedArrowIndex]->dragStep(ray, arrowDragPoint, step))
        return;
    transform.setValue(transform.cV() * MATH::matrix4<float>().setTranslate(step));
    if (std::sqrt(double(step.x) * step.x + double(step.y) * step.y + double(step.z) * step.z) == 0.0)
        return;
    for (globalManipulatorArrow* arrow : arrows)
        arrow->shiftOrigin(step);
    lastTranslation.setValue(step);
}

void arrowManipulator::onRightMouseButtonDragEnter(int, int, MATH::ray3<float>& ray)
{
    dragging = startPicking(ray);
    if (dragging)
        moveTranslationControlArrow(ray);
}

void arrowManipulator::onRightMouseButtonDrag(int, int, MATH::ray3<float>& ray)
{
    if (dragging)
        moveTranslationControlArrow(ray);
}

void arrowManipulator::onRightMouseButtonDragLeave(int, int, MATH::ray3<float>&)
{
    dragging = false;
}

void arrowManipulator::onMouseMove(int, int, MATH::ray3<float>& ray)
{
    std::vector<hitPoint> hits;
    manipulatorWidget::intersectRay(ray, hits);
    if (hits.empty())
        return;
    const std::size_t i = arrowIndexOf(hits.front().node);
    if (i == arrows.size())
        return;
    arrows[i]->picked.setValue(false);
    arrows[i]->highlighted.setValue(true);
}

void arrowManipulator::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    captureViewStates(context);
    renderStates.pushShading(context);
    renderStates.pushLight(context);
    renderStates.pushDepthTest(context, true);
    for (globalManipulatorArrow* arrow : arrows)
        arrow->render(context);
    renderStates.popDepthTest(context);
    renderStates.popLight(context);
    renderStates.popShading(context);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
