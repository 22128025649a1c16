#include "engine/renderer/renderingContext.h"

#include "engine/renderer/cameraStack.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/meshStorage.h"
#include "engine/renderer/particleSystemStorage.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/vertexBuffer.h"

#include <cstdint>

namespace RIR
{
namespace RENDERING
{

renderingContext::renderingContext(RENDERING::renderer* render, RENDERING::audioRenderer* audio)
    : cameraStack(std::make_shared<RENDERING::cameraStack>(render)),
      transformStack(std::make_shared<RENDERING::transformStack>(render)),
      renderStateStack(std::make_shared<RENDERSTATE::renderStateStack>(render)),
      meshStorage(std::make_shared<CORE::meshStorage>(render)),
      textureStorage(std::make_shared<CORE::textureStorage>(render)),
      particleSystemStorage(std::make_shared<CORE::particleSystemStorage>(render)),
      fontStorage(std::make_shared<CORE::fontStorage>(render)),
      renderTargetStorage(std::make_shared<CORE::renderTargetStorage>(textureStorage.get())), renderer(render),
      audioRenderer(audio)
{
    x.setValue(0);
    y.setValue(0);
}

renderingContext::renderingContext(renderingContext& host)
    : cameraStack(host.cameraStack), transformStack(host.transformStack), renderStateStack(host.renderStateStack),
      meshStorage(host.meshStorage), textureStorage(host.textureStorage),
      particleSystemStorage(host.particleSystemStorage), fontStorage(host.fontStorage),
      renderTargetStorage(host.renderTargetStorage), renderer(host.renderer), audioRenderer(host.audioRenderer),
      shared(true)
{
    x.setValue(0);
    y.setValue(0);
}

// Members go in reverse order: the render targets before the textures they draw into.
renderingContext::~renderingContext() = default;

void renderingContext::discard()
{
    if (shared)
    {
        x.setValue(0);
        y.setValue(0);
        return;
    }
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

void renderingContext::takeDrawingArea()
{
    if (renderer)
        renderer->resetDevice(this);
    if (!shared)
        renderStateStack->setScreenArea(x.cV(), y.cV(), width.cV(), height.cV());
}

void renderingContext::renderBox(float ax, float ay, float az, float bx, float by, float bz, bool draw)
{
    if (!draw || !renderer)
        return;
    const MATH::point3<float> corner[8] = {{ax, ay, bz}, {bx, ay, bz}, {bx, by, bz}, {ax, by, bz},
                                           {ax, ay, az}, {bx, ay, az}, {bx, by, az}, {ax, by, az}};
    static const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {3, 2, 6, 7}, {1, 0, 4, 5}, {3, 0, 4, 7}, {2, 1, 5, 6}};
    MATH::point3<float> positions[48];
    CORE::color colors[48];
    std::uint16_t indices[48];
    for (int f = 0, n = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k, n += 2)
        {
            positions[n] = corner[faces[f][k]];
            positions[n + 1] = corner[faces[f][(k + 1) % 4]];
        }
    for (int i = 0; i < 48; ++i)
    {
        colors[i] = CORE::color(0, 0, 255, 255);
        indices[i] = std::uint16_t(i);
    }
    const int mask = vertexDeclaration::VC_POS3F | vertexDeclaration::VC_COL4B;
    vertexDeclaration declaration(mask);
    vertexBuffer buffer(mask);
    indexBuffer lines;
    const bool held = renderer->cacheVertexDeclaration(&declaration) &&
                      renderer->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_POS3F, positions, 48) &&
                      renderer->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_COL4B, colors, 48) &&
                      renderer->cacheIndexBuffer(&lines, indices, 48);
    if (held)
    {
        RENDERSTATE::lightingstate unlit(false, false);
        renderStateStack->pushState(3, &unlit, true);
        renderer->renderIndexedGeometry(&declaration, &buffer, &lines, RENDERING::renderer::DM_LINES, 48);
        renderStateStack->popState(3, true);
    }
    renderer->discardIndexBuffer(&lines);
    renderer->discardVertexBuffer(&buffer);
    renderer->discardVertexDeclaration(&declaration);
}

} // namespace RENDERING
} // namespace RIR
