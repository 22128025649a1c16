// A 3-D arrow widget: a cylinder body from the origin along the direction and a cone head on top. It
// owns both mesh nodes, rebuilds them lazily when a watched field changes, draws in one of four colour
// pairs by state and reports at most one hit, the nearer of head and body.
#pragma once

#include "engine/editing/manipulators/manipulatorWidget.h"

#include <memory>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

class globalManipulatorArrow : public manipulatorWidget
{
public:
    // Every colour but the disabled ones is c.
    globalManipulatorArrow(const MATH::point3<float>& origin, const MATH::point3<float>& direction,
                           float extent, const CORE::color& c);
    // Normal c1; picked and highlighted c2.
    globalManipulatorArrow(const MATH::point3<float>& origin, const MATH::point3<float>& direction,
                           float extent, const CORE::color& c1, const CORE::color& c2);
    // Normal c1, picked c2, highlighted c3.
    globalManipulatorArrow(const MATH::point3<float>& origin, const MATH::point3<float>& direction,
                           float extent, const CORE::color& c1, const CORE::color& c2, const CORE::color& c3);
    // Registered with its fields by address.
    globalManipulatorArrow(const globalManipulatorArrow&) = delete;
    globalManipulatorArrow& operator=(const globalManipulatorArrow&) = delete;
    ~globalManipulatorArrow() override;

    const editMeshNode& getHead() const { return *head; }
    const editMeshNode& getBody() const { return *body; }
    MATH::line3<float> getDirectionLine() const;
    // The point of the arrow's line nearest to the ray; false, out untouched, for a parallel ray.
    bool pointNearestTo(const MATH::ray3<float>& ray, MATH::point3<float>& out) const;
    // One drag step along the arrow: grab moves to the line point nearest to the ray and step is that
    // motion's component along the direction (motion, when given, the whole motion). False, all
    // untouched, for a parallel ray.
    bool dragStep(const MATH::ray3<float>& ray, MATH::point3<float>& grab, MATH::point3<float>& step,
                  MATH::point3<float>* motion = nullptr) const;
    // Moves the foot without telling anyone; the meshes follow at the next draw.
    void shiftOrigin(const MATH::point3<float>& v);

    // The editable object's update: the local transform is not applied.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Rebuilds both meshes from the origin, direction and sizes (read through their masters).
    void updateGeom() override;
    void render(RENDERING::renderingContext* context) override;
    // Nothing while hidden or not pickable; otherwise lowers highlighted and picked without
    // notification and appends the nearer of the head and body hits.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;

    // Set by every notified change of a watched field, cleared by the rebuild.
    bool geometryDirty = true;
    SYSTEM::field<MATH::point3<float>> origin;
    SYSTEM::field<MATH::point3<float>> direction;
    SYSTEM::field<float> defaultExtent;
    SYSTEM::field<CORE::color> headColor;
    SYSTEM::field<CORE::color> headHighlightColor;
    SYSTEM::field<CORE::color> headDisabledColor{CORE::color(0, 0, 0, 0)};
    SYSTEM::field<CORE::color> headPickedColor;
    SYSTEM::field<CORE::color> bodyColor;
    SYSTEM::field<CORE::color> bodyHighlightColor;
    SYSTEM::field<CORE::color> bodyDisabledColor{CORE::color(0, 0, 0, 0)};
    SYSTEM::field<CORE::color> bodyPickedColor;
    // The sizes follow the extent: 0.4, 0.3, 0.15 and 0.05 of it. The radii are the primitives' scale
    // across their axis, so the drawn radii are half of them.
    SYSTEM::field<float> bodyLength;
    SYSTEM::field<float> headLength;
    SYSTEM::field<float> headRadius;
    SYSTEM::field<float> bodyRadius;
    // Kept for the owner.
    unsigned cornerIndex = 0;
    SYSTEM::field<float> directionSign{1.0f};

private:
    void init();
    void storeSizes(float extent);
    void onOriginValueChange();
    void onDefaultExtentValueChange();

    std::unique_ptr<editMeshNode> head;
    std::unique_ptr<editMeshNode> body;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
