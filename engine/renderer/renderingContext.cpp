#include "engine/renderer/renderingContext.h"

#include "engine/renderer/renderStateStack.h"

namespace RIR
{
namespace RENDERING
{

renderingContext::renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio)
    : renderStateStack(std::make_unique<RENDERSTATE::renderStateStack>(render)), renderer(render),
      audioRenderer(audio)
{
    x.setValue(0);
    y.setValue(0);
}

renderingContext::~renderingContext() = default;

void renderingContext::discard()
{
    renderStateStack->clear();
    x.setValue(0);
    y.setValue(0);
}

} // namespace RENDERING
} // namespace RIR
