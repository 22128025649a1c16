#include "engine/renderer/cameraStack.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace RENDERING
{

cameraStack::cameraStack(RENDERING::renderer* render_)
    : defaultCamera(std::make_unique<cameraState>()), render(render_)
{
    defaultCamera->initViewMatrix(MATH::matrix4<float>::IDENTITY());
    defaultCamera->initProjectionMatrix(MATH::matrix4<float>::IDENTITY());
    cameras.push_back(defaultCamera.get());
    projections.push_back(MATH::matrix4<float>::IDENTITY());
    views.push_back(MATH::matrix4<float>::IDENTITY());
}

cameraStack::~cameraStack() = default;

void cameraStack::pushCameraState(cameraState* state, bool apply)
{
    if (!state)
    {
        cameras.push_back(cameras.back());
        projections.push_back(projections.back());
        views.push_back(views.back());
        return;
    }
    const MATH::matrix4<float>& proj = state->proj().cV();
    const MATH::matrix4<float>& view = state->view().cV();
    const MATH::matrix4<float> nextProjection = state->isInitProj() ? proj : projections.back() * proj;
    const MATH::matrix4<float> nextView = state->isInitView() ? view : views.back() * view;
    cameras.push_back(state);
    projections.push_back(nextProjection);
    views.push_back(nextView);
    if (apply && render)
        render->setCameraState(projections.back(), views.back());
}

void cameraStack::popCameraState(bool apply)
{
    if (cameras.size() > 1)
    {
        cameras.pop_back();
        projections.pop_back();
        views.pop_back();
    }
    if (apply && render)
        render->setCameraState(projections.back(), views.back());
}

void cameraStack::getCurrentCameraState(MATH::matrix4<float>& projection, MATH::matrix4<float>& view) const
{
    projection = projections.back();
    view = views.back();
}

const cameraState* cameraStack::getCurrentCameraState() const
{
    return cameras.back();
}

void cameraStack::getTopCameraState(MATH::matrix4<float>& projection, MATH::matrix4<float>& view) const
{
    projection = cameras.back()->proj().cV();
    view = cameras.back()->view().cV();
}

void cameraStack::clear()
{
    cameras.resize(1);
    projections.resize(1);
    views.resize(1);
}

} // namespace RENDERING
} // namespace RIR
