#include "engine/renderer/renderingContext.h"

#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/transformStack.h"

namespace RIR
{
namespace RENDERING
{

renderingContext::renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio)
    : cameraStack(std::make_unique<RENDERING::cameraStack>(render)),
      transformStack(std::make_unique<RENDERING::transformStack>(render)),
      renderStateStack(std::make_unique<RENDERSTATE::renderStateStack>(render)), renderer(render),
      audioRenderer(audio)
{
    x.setValue(0);
    y.setValue(0);
}

renderingContext::~renderingContext() = default;

void renderingContext::discard()
{
    renderStateStack->clear();
    transformStack->clear();
    cameraStack->clear();
    x.setValue(0);
    y.setValue(0);
}

} // namespace RENDERING
} // namespace RIR
