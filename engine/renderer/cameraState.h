// A view and a projection matrix with the camera position: the base of every camera in the scene graph
// (the derived cameras keep the position up to date). In a graph the node pushes itself onto the
// rendering context's camera stack around its children in both traversals (only rendering sends the
// accumulated matrices to the renderer). Matrices are row-major with row vectors and left-handed
// projections.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/node.h"
#include "engine/renderer/transformState.h"
#include "engine/system/field.h"

namespace RIR
{
namespace RENDERING
{

class renderingContext;

class cameraState : public SG::node
{
public:
    // Identity view and projection (stored without notification), position (0, 0, -3), no flag set,
    // no rendering context.
    cameraState();
    cameraState(const cameraState& other) = default;
    cameraState& operator=(const cameraState& other) = default;
    ~cameraState() override = default;

    // Store the matrix with notification and mark the view, respectively the projection, as
    // initialised; the perspective flag is left as it is.
    cameraState& initViewMatrix(const MATH::matrix4<float>& m);
    cameraState& initProjectionMatrix(const MATH::matrix4<float>& m);
    // Sets the perspective flag, builds the projection from the identity with
    // matrix4::setProjectionMatrix (field of view in degrees, aspect = width / height) and stores it as
    // the form above does.
    cameraState& initProjectionMatrix(bool perspective, float fovDeg, float aspect, float nearZ, float farZ);

    // A copy of this camera whose view is this view x other's view and whose projection is this
    // projection x other's projection; the flags are this camera's.
    cameraState operator*(const cameraState& other) const;

    // Pushed without sending, the node's update, popped.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Pushed and sent, the node's render, popped and the matrices below sent again.
    void render(RENDERING::renderingContext* context) override;

    SYSTEM::field<MATH::matrix4<float>>& view() { return viewMatrix; }
    const SYSTEM::field<MATH::matrix4<float>>& view() const { return viewMatrix; }
    SYSTEM::field<MATH::matrix4<float>>& proj() { return projMatrix; }
    const SYSTEM::field<MATH::matrix4<float>>& proj() const { return projMatrix; }
    // Set by the init forms; never cleared.
    const bool& isInitView() const { return initView; }
    const bool& isInitProj() const { return initProj; }
    bool isInitProjectionPerspective() const { return perspective; }

    // The context the camera belongs to; not owned.
    void setRenderingContext(renderingContext* context) { renderingContextRef = context; }
    renderingContext* getRenderingContext() const { return renderingContextRef; }

    // The camera position in world space.
    SYSTEM::field<float> x;
    SYSTEM::field<float> y;
    SYSTEM::field<float> z;
    // The camera's own transform, written by the cameras that orbit or pan.
    transformState cameraTransform;

private:
    bool initProj = false;
    bool initView = false;
    bool perspective = false;
    SYSTEM::field<MATH::matrix4<float>> viewMatrix;
    SYSTEM::field<MATH::matrix4<float>> projMatrix;
    renderingContext* renderingContextRef = nullptr;
};

} // namespace RENDERING
} // namespace RIR
