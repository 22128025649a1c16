#include "engine/gui/panel.h"

#include "engine/renderer/renderer.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace GUI
{

using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

const int QUAD_MASK = VC::VC_POS2F | VC::VC_COL4B | VC::VC_TC02F;
const unsigned int GRID_VERTICES = 16;
const unsigned int GRID_INDICES = 54;
// The rim of the nine-patch in pixels, as the skin cell's rim in texels.
const float RIM = 4.0f;

} // namespace

panel::panel(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_PANEL;
    size = MATH::point3<float>(200.0f, 100.0f, 1.0f);
    setFlag(WFLAGS_CONFIG_PENDING, true);
    setjustColor(WCC_PANEL);
}

bool panel::config()
{
    setShadow(shadow);
    return true;
}

void panel::adjustShadow()
{
    if (!hasFlag(WFLAGS_SHADOW_ENABLED))
        return;
    static const float cells[4][2] = {{16.0f, 0.0f}, {0.0f, 0.0f}, {32.0f, 0.0f}, {192.0f, 0.0f}};
    if (shadow >= 0 && shadow < 4)
        adjustUV(cells[shadow][0], cells[shadow][1]);
    refreshWindow();
}

void panel::setSkinAsTextEdit()
{
    setjustColor(WCC_INPUT_AREA);
    adjustUV(96.0f, 0.0f);
    refresh();
}

void panel::adjustConfig(RENDERING::renderingContext*)
{
    if (!hasFlag(WFLAGS_CONFIG_PENDING))
        return;
    setFlag(WFLAGS_CONFIG_PENDING, false);
    RENDERING::renderer* r = getRenderer();
    if (!r)
        return;
    vertexDeclaration.setMaskComponent(QUAD_MASK);
    vertexBuffer.setMaskComponent(QUAD_MASK);
    std::vector<float> positions, uvs;
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int column = 0; column < 4; ++column)
        {
            positions.insert(positions.end(), {16.0f * float(column) / 3.0f, 16.0f * float(row) / 3.0f});
            uvs.insert(uvs.end(), {float(column) / 3.0f, float(row) / 3.0f});
        }
    const std::vector<unsigned char> white(4 * GRID_VERTICES, 255);
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row < 3; ++row)
        for (std::uint32_t column = 0; column < 3; ++column)
        {
            const std::uint32_t v = 4 * row + column;
            indices.insert(indices.end(), {v + 5, v + 1, v, v + 4, v + 5, v});
        }
    // Each step stops the build when the renderer refuses it.
    if (r->cacheVertexDeclaration(&vertexDeclaration) &&
        r->cacheVertexBufferElement(&vertexBuffer, VC::VC_POS2F, positions.data(), GRID_VERTICES) &&
        r->cacheVertexBufferElement(&vertexBuffer, VC::VC_TC02F, uvs.data(), GRID_VERTICES) &&
        r->cacheVertexBufferElement(&vertexBuffer, VC::VC_COL4B, white.data(), GRID_VERTICES))
        r->cacheIndexBuffer(&indexBuffer, indices.data(), GRID_INDICES);
}

void panel::_adjustVertex()
{
    setFlag(WFLAGS_VERTEX_DIRTY, false);
    RENDERING::renderer* r = getRenderer();
    void* data = nullptr;
    if (!r || !r->lockVertexBufferElement(&vertexBuffer, VC::VC_POS2F, data) || !data)
        return;
    const float e = r->getRenderType() == 1 ? 0.5f : 0.0f;
    const float a = absolutePosition.x + contentOffset.x, b = absolutePosition.y + contentOffset.y;
    const float xs[4] = {a, a + RIM, a + size.x - RIM, a + size.x};
    const float ys[4] = {b, b + RIM, b + size.y - RIM, b + size.y};
    float* out = static_cast<float*>(data);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            *out++ = xs[column] - e;
            *out++ = ys[row] - e;
        }
    r->unlockVertexBufferElement(&vertexBuffer, VC::VC_POS2F);
}

void panel::render(RENDERING::renderingContext* ctx)
{
    adjustConfig(ctx);
    widget::render(ctx);
    if (RENDERING::renderer* r = getRenderer())
        r->renderIndexedGeometry(&vertexDeclaration, &vertexBuffer, &indexBuffer,
                                 RENDERING::renderer::DM_TRIANGLES, GRID_INDICES);
}

} // namespace GUI
} // namespace RIR
