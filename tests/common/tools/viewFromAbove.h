// A view straight down the y axis onto the x-z plane (z up on the screen) for the screen-space
// selection's tests and benchmark: from height over the origin, fov degrees wide, a square viewport.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"

namespace roveze_test
{

inline void lookDown(RIR::RENDERING::RENDERSTATE::viewportstate& viewport, RIR::RENDERING::cameraState& camera,
                     RIR::RENDERING::transformState& transform, float height, float fov, int pixels)
{
    viewport.set(0, 0, pixels, pixels, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    RIR::MATH::matrix4<float> view;
    view.setLookAtLH(RIR::MATH::point3<float>(0, height, 0), RIR::MATH::point3<float>(0, 0, 0),
                     RIR::MATH::point3<float>(0, 0, 1));
    camera.initViewMatrix(view);
    camera.initProjectionMatrix(true, fov, 1.0f, height / 20.0f, height * 10.0f);
    transform.initWorldMatrix(RIR::MATH::matrix4<float>::IDENTITY());
}

} // namespace roveze_test
