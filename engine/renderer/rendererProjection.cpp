// renderer::project, unproject and pickRay: window positions and world points.
#include "engine/math/point4.h"
#include "engine/renderer/renderer.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace RENDERING
{

namespace
{

using MATH::matrix4;
using MATH::point3;
using MATH::point4;
using RENDERSTATE::viewportstate;

// The undivided coordinates when w is exactly 0.
point3<float> divideByW(const point4<float>& p)
{
    const float s = p.w != 0.0f ? 1.0f / p.w : 1.0f;
    return point3<float>(p.x * s, p.y * s, p.z * s);
}

bool isEmpty(const viewportstate& viewport)
{
    return viewport.pixelWidth.cV() <= 0 || viewport.pixelHeight.cV() <= 0;
}

// The inverse of world x view x projection, from the inverse of each.
matrix4<float> windowToWorld(const matrix4<float>& world, const matrix4<float>& view,
                             const matrix4<float>& projection)
{
    return projection.getInverse() * view.getInverse() * world.getInverse();
}

// unproject with the inverse already at hand; the viewport is not empty.
point3<float> unprojectWith(const matrix4<float>& inverse, const viewportstate& viewport,
                            const point3<float>& in)
{
    const float w = static_cast<float>(viewport.pixelWidth.cV());
    const float h = static_cast<float>(viewport.pixelHeight.cV());
    const point4<float> ndc(2.0f * in.x / w - 1.0f, 2.0f * in.y / h - 1.0f, 2.0f * in.z - 1.0f, 1.0f);
    return divideByW(ndc * inverse);
}

} // namespace

point3<float>& renderer::project(const matrix4<float>& world, const matrix4<float>& view,
                                 const matrix4<float>& projection, const viewportstate& viewport,
                                 const point3<float>& in, point3<float>& out)
{
    const point3<float> ndc = divideByW(point4<float>(in.x, in.y, in.z, 1.0f) * (world * view * projection));
    const float w = static_cast<float>(viewport.pixelWidth.cV());
    const float h = static_cast<float>(viewport.pixelHeight.cV());
    out = point3<float>(w * (ndc.x + 1.0f) * 0.5f, h * (ndc.y + 1.0f) * 0.5f, (ndc.z + 1.0f) * 0.5f);
    return out;
}

point3<float>& renderer::project(const transformState& transform, const cameraState& camera,
                                 const viewportstate& viewport, const point3<float>& in, point3<float>& out)
{
    return project(transform.world().cV(), camera.view().cV(), camera.proj().cV(), viewport, in, out);
}

point3<float>& renderer::project(const point3<float>& in, point3<float>& out) const
{
    return project(getCurrentTransformState(), getCurrentCameraState(), getCurrentViewportState(), in, out);
}

bool renderer::unproject(const matrix4<float>& world, const matrix4<float>& view,
                         const matrix4<float>& projection, const viewportstate& viewport,
                         const point3<float>& in, point3<float>& out)
{
    if (isEmpty(viewport))
        return false;
    out = unprojectWith(windowToWorld(world, view, projection), viewport, in);
    return true;
}

bool renderer::unproject(const transformState& transform, const cameraState& camera,
                         const viewportstate& viewport, const point3<float>& in, point3<float>& out)
{
    return unproject(transform.world().cV(), camera.view().cV(), camera.proj().cV(), viewport, in, out);
}

bool renderer::unproject(const point3<float>& in, point3<float>& out) const
{
    return unproject(getCurrentTransformState(), getCurrentCameraState(), getCurrentViewportState(), in, out);
}

bool renderer::pickRay(int x, int y, const matrix4<float>& world, const matrix4<float>& view,
                       const matrix4<float>& projection, const viewportstate& viewport, point3<float>& origin,
                       point3<float>& direction)
{
    if (isEmpty(viewport))
        return false;
    const matrix4<float> inverse = windowToWorld(world, view, projection);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const point3<float> nearPoint = unprojectWith(inverse, viewport, point3<float>(fx, fy, 0.0f));
    point3<float> toFar = unprojectWith(inverse, viewport, point3<float>(fx, fy, 1.0f)) - nearPoint;
    origin = nearPoint;
    direction = toFar.normalize();
    return true;
}

bool renderer::pickRay(int x, int y, const viewportstate& viewport, const cameraState& camera,
                       const transformState& transform, point3<float>& origin, point3<float>& direction)
{
    return pickRay(x, y, transform.world().cV(), camera.view().cV(), camera.proj().cV(), viewport, origin,
                   direction);
}

bool renderer::pickRay(int x, int y, point3<float>& origin, point3<float>& direction) const
{
    return pickRay(x, y, getCurrentViewportState(), getCurrentCameraState(), getCurrentTransformState(),
                   origin, direction);
}

int renderer::viewportPixel(float mouse, int corner)
{
    using limits = std::numeric_limits<int>;
    const double truncated = std::isnan(mouse) ? 0.0 : std::trunc(static_cast<double>(mouse));
    const double p = truncated - static_cast<double>(corner);
    if (p <= static_cast<double>(limits::min()))
        return limits::min();
    if (p >= static_cast<double>(limits::max()))
        return limits::max();
    return static_cast<int>(p);
}

} // namespace RENDERING
} // namespace RIR
