// GLSL sources of the two passes of the radiance-scaling effect. The buffer pass writes, per pixel, the
// foreshortened screen-space normal gradient with the logarithmic eye depth (first colour buffer) and the
// eye-space normal with the window depth (second colour buffer); the screen pass estimates the surface
// curvature from the gradient buffer and scales the shading by it.
#pragma once

#include <string>

namespace RIR
{
namespace RENDERING
{

extern const std::string bufferPassVertexSource;
extern const std::string bufferPassFragmentSource;
extern const std::string scalingPassVertexSource;
// Uniforms: grad, norm (the two buffers), sw and sh (one texel), enhancement, transition, enabled, invert,
// display (0 lit by light 0, 1 lit spheres, 2 coloured curvature, 3 grey curvature), twoLS and the
// lit-sphere samplers convexLS and concavLS.
extern const std::string scalingPassFragmentSource;

} // namespace RENDERING
} // namespace RIR
