// The base of the objects that tools edit in a scene: a scene node with a name, a type code, an
// object transform, three switches and mouse handlers that do nothing unless a subclass overrides them.
#pragma once

#include "engine/geometry/ray3.h"
#include "engine/math/matrix4.h"
#include "engine/renderer/node.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

#define RIR_EDITABLE_OBJECT_MOUSE_HANDLERS(X)                                                                \
    X(onMouseMove)                                                                                         \
    X(onLeftMouseButtonDrag) X(onRightMouseButtonDrag) X(onMiddleMouseButtonDrag)                          \
    X(onLeftMouseButtonDragLeave) X(onRightMouseButtonDragLeave) X(onMiddleMouseButtonDragLeave)           \
    X(onLeftMouseButtonDragEnter) X(onRightMouseButtonDragEnter) X(onMiddleMouseButtonDragEnter)           \
    X(onLeftMouseButtonClick) X(onRightMouseButtonClick) X(onMiddleMouseButtonClick)                       \
    X(onLeftMouseButtonDoubleClick) X(onRightMouseButtonDoubleClick) X(onMiddleMouseButtonDoubleClick)

class editableObject : public SG::node
{
public:
    editableObject() = default;
    editableObject(const editableObject& other) = default;
    editableObject& operator=(const editableObject& other) = default;
    ~editableObject() override = default;

    // Pushes the object transform (relative, not sent), updates the children, pops it and sends the
    // world matrix now on top of the stack to the renderer.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Pushes and sends the object transform, renders the callback and children, pops and sends again.
    void render(RENDERING::renderingContext* context) override;

#define RIR_EDITABLE_OBJECT_DECLARE_HANDLER(name)                                                            \
    virtual void name(int, int, MATH::ray3<float>&) {}                                                     \
    virtual void name(int, int) {}
    RIR_EDITABLE_OBJECT_MOUSE_HANDLERS(RIR_EDITABLE_OBJECT_DECLARE_HANDLER)
#undef RIR_EDITABLE_OBJECT_DECLARE_HANDLER

    // The switches are written without notifying their change delegates; the getters read the value in
    // force (a value master's when linked by value).
    void setVisible(bool on) { visible.V() = on; }
    bool isVisible() const { return visible.cV(); }
    void setActive(bool on) { active.V() = on; }
    bool isActive() const { return active.cV(); }
    void setModifiable(bool on) { modifiable.V() = on; }
    bool isModifiable() const { return modifiable.cV(); }
    void setName(const std::string& n) { name = n; }
    const std::string& getName() const { return name; }
    void setTransformMatrix(const MATH::matrix4<float>& m) { transformMatrix = m; }
    const MATH::matrix4<float>& getTransformMatrix() const { return transformMatrix; }
    void setType(std::uint32_t t) { type = t; }
    std::uint32_t getType() const { return type; }

    SYSTEM::field<bool> visible{true};
    SYSTEM::field<bool> active{true};
    SYSTEM::field<bool> modifiable{true};

protected:
    // Runs the scene node's own render (callback, then children) inside the object transform.
    void renderInTransform(RENDERING::renderingContext* context);

    std::string name;
    MATH::matrix4<float> transformMatrix;
    std::uint32_t type = 0;
};

} // namespace EDITING
} // namespace MESH
} // namespace RIR
