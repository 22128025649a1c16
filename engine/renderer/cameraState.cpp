#include "engine/renderer/cameraState.h"

namespace RIR
{
namespace RENDERING
{

cameraState::cameraState()
{
    x.setValue(0.0f);
    y.setValue(0.0f);
    z.setValue(-3.0f);
}

cameraState& cameraState::initViewMatrix(const MATH::matrix4<float>& m)
{
    viewMatrix.setValue(m);
    initView = true;
    return *this;
}

cameraState& cameraState::initProjectionMatrix(const MATH::matrix4<float>& m)
{
    projMatrix.setValue(m);
    initProj = true;
    return *this;
}

cameraState& cameraState::initProjectionMatrix(bool perspectiveProjection, float fovDeg, float aspect,
                                               float nearZ, float farZ)
{
    perspective = perspectiveProjection;
    MATH::matrix4<float> m;
    m.setProjectionMatrix(perspectiveProjection, fovDeg, aspect, nearZ, farZ);
    return initProjectionMatrix(m);
}

} // namespace RENDERING
} // namespace RIR
