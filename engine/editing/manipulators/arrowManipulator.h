// A manipulator with one arrow that the user drags along its own line. Every drag step moves the arrow
// by the mouse motion's component along it, multiplies the step into transform (notified on every
// step, also a zero one) and reports a step that moved it in lastTranslation. The arrow's colours and
// material follow the manipulator's fields, linked by value.
#pragma once

#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorRenderStates.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

class arrowManipulator : public manipulator
{
public:
    // Extent |direction|; named "arrowManipulator".
    arrowManipulator(const MATH::point3<float>& origin, const MATH::point3<float>& direction);
    // Drawn in grey (176, 176, 176, 255) while not pickable.
    arrowManipulator(const MATH::point3<float>& origin, const MATH::point3<float>& direction, float length);
    arrowManipulator(const arrowManipulator&) = delete;
    arrowManipulator& operator=(const arrowManipulator&) = delete;
    ~arrowManipulator() override;

    // Captures the view states, then draws the arrows directly in the fixed gizmo lighting, depth-tested.
    void render(RENDERING::renderingContext* context) override;
    using manipulator::onMouseMove;
    // Highlights the arrow under the ray.
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    using editableObject::onRightMouseButtonDrag;
    using editableObject::onRightMouseButtonDragEnter;
    using editableObject::onRightMouseButtonDragLeave;
    void onRightMouseButtonDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDrag(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDragLeave(int x, int y, MATH::ray3<float>& ray) override;

    // Re-places the last arrow (direction normalised, notified) and resets transform and
    // lastTranslation, notified.
    virtual void init(const MATH::point3<float>& origin, const MATH::point3<float>& direction, float length);
    virtual void init(const MATH::point3<float>& origin, const MATH::point3<float>& direction);
    using manipulator::init;

    // Of the last arrow.
    MATH::point3<float> getOrigin() const;
    float getLength() const;
    MATH::point3<float> getDirection() const;
    MATH::point3<float> getNormalizedDirection() const;

    bool dragging = false;
    bool arrowPicked = false;
    MATH::point3<float> arrowDragPoint{0.0f, 0.0f, 0.0f};
    // Owned by the manipulator.
    std::vector<globalManipulatorArrow*> arrows;
    unsigned pickedArrowIndex = 0;
    SYSTEM::field<MATH::point3<float>> lastTranslation{MATH::point3<float>(0.0f, 0.0f, 0.0f)};
    SYSTEM::field<CORE::color> arrowColor;
    SYSTEM::field<CORE::color> arrowPickedColor;
    SYSTEM::field<CORE::color> arrowHighlightColor;
    SYSTEM::field<CORE::color> arrowMaterialEmissive;
    SYSTEM::field<CORE::color> arrowMaterialAmbient;
    SYSTEM::field<CORE::color> arrowMaterialSpecular;
    SYSTEM::field<float> arrowMaterialShininess;

private:
    void construct(const MATH::point3<float>& origin, const MATH::point3<float>& direction, float extent,
                   bool greyWhenDisabled);
    // Index in arrows of the node, or arrows.size().
    std::size_t arrowIndexOf(const SG::node* node) const;
    bool startPicking(const MATH::ray3<float>& ray);
    void moveTranslationControlArrow(const MATH::ray3<float>& ray);
    void selectedValueChangeDelegate();

    manipulatorRenderStates renderStates;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
