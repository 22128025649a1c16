// The pickable part of every manipulator: a scene node with a main and an auxiliary shape mesh, state
// flags and colours, a box, the operation code its hits report and further mesh nodes that count as
// part of it. Child widgets are its slaves in the link graph; the hit test walks them and sorts all
// hits nearest first.
#pragma once

#include "engine/core/color.h"
#include "engine/geometry/line3.h"
#include "engine/geometry/orientedBox3.h"
#include "engine/geometry/ray3.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/meshnode/editableObject.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/transformState.h"
#include "engine/system/field.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

// One ray hit: the widget or auxiliary mesh node hit, its operation code (-1 for an auxiliary mesh), a
// tag (0, or a cube's tag) and the point in the space of the ray tested.
class hitPoint
{
public:
    hitPoint() = default;
    hitPoint(SG::node* node, int operation, const MATH::point3<float>& point, int tag)
        : node(node), operation(operation), tag(tag), point(point)
    {
    }
    hitPoint(const hitPoint& other) = default;
    hitPoint& operator=(const hitPoint& other) = default;

    SG::node* node = nullptr;
    int operation = 0;
    int tag = 0;
    MATH::point3<float> point{0.0f, 0.0f, 0.0f};
};

// A shape point: the line's end points, the plane's corners with the plane normal.
struct widgetPoint
{
    MATH::point3<float> position{0.0f, 0.0f, 0.0f};
    MATH::point3<float> normal{0.0f, 0.0f, 0.0f};
};

// The visible flag is the editable object's: hiding a widget (or a whole manipulator) through either
// name is the same switch. Hiding lowers highlighted, with notification.
class manipulatorWidget : public editableObject
{
public:
    manipulatorWidget();
    // Copies the values, flags, box, points and both shapes; links, children and change delegates of
    // the original are not copied.
    manipulatorWidget(const manipulatorWidget& other);
    manipulatorWidget& operator=(const manipulatorWidget&) = delete;
    ~manipulatorWidget() override;

    // Both run inside localTransform times the renderer's current transform, pushed as absolute; render
    // does nothing while hidden and draws only the children (the shapes draw themselves).
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    void render(RENDERING::renderingContext* context) override;

    virtual void updateGeom() {}
    // Stores the colour with notification and paints the main shape with it.
    virtual void setColor(const CORE::color& c);
    // Stores the auxiliary colour (nobody is told) and paints the auxiliary shape with it.
    virtual void setAuxColor(const CORE::color& c);
    virtual void rotate(const MATH::quaternion<float>&) {}
    virtual void rotate(const MATH::matrix4<float>&) {}
    virtual void translate(const MATH::point3<float>&) {}
    virtual void scale(const MATH::point3<float>&) {}

    // Appends the hits of the child widgets and of the visible, not fully transparent auxiliary mesh
    // nodes, then sorts the whole list nearest first. The widget's own shapes are not tested.
    virtual void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits);
    // The line point closest to the ray: false, out untouched, when line and ray are parallel; the line
    // origin when the closest point of the ray's line lies behind the ray origin.
    virtual bool closestPointToRay(const MATH::line3<float>& line, const MATH::ray3<float>& ray,
                                   MATH::point3<float>& out) const;
    virtual bool closestPointToRay(const MATH::line3<float>& line, const MATH::ray3<float>& ray,
                                   float& t) const;

    RENDERING::transformState localTransform;
    SYSTEM::field<bool> highlighted{false};
    SYSTEM::field<bool> pickable{true};
    SYSTEM::field<bool> picked{false};
    SYSTEM::field<CORE::color> color;
    SYSTEM::field<CORE::color> pickedColor{CORE::color(0, 0, 0, 0)};
    SYSTEM::field<CORE::color> highlightColor{CORE::color(0, 0, 0, 0)};
    SYSTEM::field<CORE::color> disabledColor{CORE::color(0, 0, 0, 0)};
    MATH::orientedBox3<float> box;
    std::vector<widgetPoint> points;
    int operation = 0;
    int rotationAxis = 0;
    editMeshNode shape;
    editMeshNode auxShape;
    CORE::color auxColor{127, 255, 255, 255};
    RENDERING::transformState renderTransformState;
    editMesh* shapeMesh;
    editMesh* auxShapeMesh;
    MATH::point3<float> center{0.0f, 0.0f, 0.0f};
    RENDERING::RENDERSTATE::materialstate material;
    std::string shapeName;
    // Not owned.
    std::vector<editMeshNode*> auxMeshes;

protected:
    virtual void drawBBox(int) {}
    virtual void drawSphere() {}
    // The change delegate of visible.
    void onVisibleChange();
    static void sortHitPoints(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits);

    // The colour of the state, first match: highlighted, picked, then (when disabledCounts) not
    // pickable, then the normal colour.
    CORE::color stateColor(bool disabledCounts) const;
    // The shapes' hit test starts here: false while not pickable or hidden; otherwise highlighted and
    // picked are lowered without notification.
    bool beginShapeHitTest();
    // The mesh's nearest hit (editMesh::intersect); faces are tested only when the ray's line meets the
    // mesh's box, which is brought up to date first.
    static bool intersectMesh(editMesh& mesh, const MATH::ray3<float>& ray, MATH::point3<float>& hit);
    // Appends a hit of this widget when the mesh is hit; whether it was.
    bool appendMeshHit(editMesh& mesh, const MATH::ray3<float>& ray, int tag, std::vector<hitPoint>& hits);
    // Draws the shape node in a copy of the material whose front diffuse colour is c.
    void renderShapeIn(RENDERING::renderingContext* context, const CORE::color& c);

    // The push of update and render (apply sends it to the renderer), and its pop.
    void pushLocalTransform(RENDERING::renderingContext* context, bool apply) const;
    static void popLocalTransform(RENDERING::renderingContext* context, bool apply);

private:
    void construct();
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
