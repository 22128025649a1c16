#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace RENDERING
{

renderingContext::renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio)
    : renderer(render), audioRenderer(audio)
{
    x.setValue(0);
    y.setValue(0);
}

void renderingContext::discard()
{
    x.setValue(0);
    y.setValue(0);
}

} // namespace RENDERING
} // namespace RIR
