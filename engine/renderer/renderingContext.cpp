#include "engine/renderer/renderingContext.h"

#include "engine/renderer/cameraStack.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/meshStorage.h"
#include "engine/renderer/particleSystemStorage.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/transformStack.h"

namespace RIR
{
namespace RENDERING
{

renderingContext::renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio)
    : cameraStack(std::make_unique<RENDERING::cameraStack>(render)),
      transformStack(std::make_unique<RENDERING::transformStack>(render)),
      renderStateStack(std::make_unique<RENDERSTATE::renderStateStack>(render)),
      meshStorage(std::make_unique<CORE::meshStorage>(render)),
      textureStorage(std::make_unique<CORE::textureStorage>(render)),
      particleSystemStorage(std::make_unique<CORE::particleSystemStorage>(render)),
      fontStorage(std::make_unique<CORE::fontStorage>(render)),
      renderTargetStorage(std::make_unique<CORE::renderTargetStorage>(textureStorage.get())), renderer(render),
      audioRenderer(audio)
{
    x.setValue(0);
    y.setValue(0);
}

// Members go in reverse order: the render targets before the textures they draw into.
renderingContext::~renderingContext() = default;

void renderingContext::discard()
{
    renderStateStack->clear();
    transformStack->clear();
    cameraStack->clear();
    meshStorage->clear();
    textureStorage->clear();
    particleSystemStorage->clear();
    renderTargetStorage->clear();
    fontStorage->clear();
    x.setValue(0);
    y.setValue(0);
}

} // namespace RENDERING
} // namespace RIR
