// The view the base pictures share: the bases seen from the front, a little from above, under one
// directional light, and where the middle of a base's back edge lands in the picture.
#pragma once

#include "app/bases/virtualBaseComputation.h"
#include "tests/engine/renderer/glDrawing.h"

#include <cstdint>
#include <vector>

namespace roveze_test
{

inline void lookAtBasesFromFront(glDrawing& gl)
{
    using M4 = RIR::MATH::matrix4<float>;
    using P3 = RIR::MATH::point3<float>;
    using RIR::CORE::color;
    using namespace RIR::RENDERING::RENDERSTATE;
    gl.render.setViewportState(viewportstate(0, 0, gl.width, gl.height, false, viewportstate::VIEWPORT_AS_DEFINED));
    const M4 view = M4().setRotateDeg(-30.0f, 1.0f, 0.0f, 0.0f) * M4().setTranslate(0, 0, 200);
    gl.render.setCameraState(M4().getPerspectiveLHDeg(60.0f, float(gl.width) / float(gl.height), 1.0f, 2000.0f),
                             view);
    gl.render.setTransformState(M4());
    const color dim(140, 140, 140, 255), white(255, 255, 255, 255), none(0, 0, 0, 255);
    gl.render.setLightingState(lightingstate(true, true));
    lightstate light(0, lightstate::LT_DIRECTIONAL, true, dim, white, none, P3(0.3f, -0.5f, 1.0f), P3(0, 0, 0), 0.0f,
                     180.0f, 1.0f, 0.0f, 0.0f, M4(), M4(), false);
    gl.render.setLightState(light);
}

// index: the byte offset in a frame() of the pixel showing the middle of the descriptor's back edge,
// 1 inside the outline plane. False when that point is outside the picture.
inline bool backEdgePixel(glDrawing& gl, const RIR::ORTHOENGINE::virtualBaseComputation& c,
                          const RIR::ORTHOENGINE::baseDescriptor& d, std::size_t& index)
{
    using P3 = RIR::MATH::point3<float>;
    const P3 model = c.baseFrame.getTranspose() * P3(0.0f, d.backY + 1.0f, d.planeOffset);
    P3 w;
    RIR::RENDERING::renderer::project(gl.render.getCurrentTransformState(), gl.render.getCurrentCameraState(),
                                      gl.render.getCurrentViewportState(), model, w);
    if (!(w.x >= 0 && w.y >= 0 && w.x < float(gl.width) && w.y < float(gl.height)))
        return false;
    index = (std::size_t(w.y) * std::size_t(gl.width) + std::size_t(w.x)) * 4;
    return true;
}

inline bool samePixel(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t i)
{
    return a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
}

} // namespace roveze_test
