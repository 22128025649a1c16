#include "engine/gui/widgetLook.h"

#include "engine/core/color.h"
#include "engine/math/point3.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/vertexBuffer.h"

#include <cstdint>

namespace RIR
{
namespace GUI
{

namespace
{

struct cellColor
{
    float u, v;
    CORE::color c;
};

// Resting, highlighted, pressed and checked cells of the framed widgets.
const cellColor CELLS[] = {
    {48, 0, {200, 200, 200, 255}},  {64, 0, {150, 190, 240, 255}},  {80, 0, {60, 90, 160, 255}},
    {32, 0, {255, 255, 200, 255}},  {0, 48, {200, 80, 80, 255}},    {0, 64, {240, 110, 110, 255}},
    {0, 80, {150, 40, 40, 255}},    {0, 16, {230, 230, 230, 255}},  {16, 16, {200, 220, 250, 255}},
    {32, 16, {40, 150, 60, 255}},   {48, 16, {80, 190, 100, 255}},  {64, 16, {230, 230, 230, 255}},
    {80, 16, {200, 220, 250, 255}}, {96, 16, {200, 120, 30, 255}},  {112, 16, {230, 160, 60, 255}},
};

} // namespace

CORE::color colorOfSkinCell(float u, float v)
{
    for (const cellColor& cell : CELLS)
        if (cell.u == u && cell.v == v)
            return cell.c;
    return CORE::color(128, 128, 128, 255);
}

bool drawSkinCell(RENDERING::renderingContext* ctx, float x, float y, float width, float height, float u, float v)
{
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r)
        return false;
    using RENDERING::vertexDeclaration;
    const MATH::point3<float> positions[4] = {{x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
    const CORE::color c = colorOfSkinCell(u, v);
    const CORE::color colors[4] = {c, c, c, c};
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const int mask = vertexDeclaration::VC_POS3F | vertexDeclaration::VC_COL4B;
    vertexDeclaration declaration(mask);
    RENDERING::vertexBuffer buffer(mask);
    RENDERING::indexBuffer triangles;
    const bool drawn = r->cacheVertexDeclaration(&declaration) &&
                       r->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_POS3F, positions, 4) &&
                       r->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_COL4B, colors, 4) &&
                       r->cacheIndexBuffer(&triangles, indices, 6) &&
                       r->renderIndexedGeometry(&declaration, &buffer, &triangles, RENDERING::renderer::DM_TRIANGLES, 6);
    r->discardIndexBuffer(&triangles);
    r->discardVertexBuffer(&buffer);
    r->discardVertexDeclaration(&declaration);
    return drawn;
}

} // namespace GUI
} // namespace RIR
