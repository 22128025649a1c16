#include "engine/gui/picturebox.h"

#include "engine/io/xmlNode.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "engine/system/winBase.h"

#include <cstdint>

namespace RIR
{
namespace GUI
{

using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

const int QUAD_MASK = VC::VC_POS2F | VC::VC_COL4B | VC::VC_TC02F;
const unsigned int CORNERS = 4;
const unsigned int QUAD_INDICES = 6;

CORE::textureStorage* texturesOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    return ctx ? ctx->textureStorage.get() : nullptr;
}

} // namespace

picturebox::picturebox(SYSTEM::winBase* window)
    : widget(window), texture(texturesOf(window)), secondColor(0, 0, 0, 0),
      uvList{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}
{
    widgetClass = WC_PICTUREBOX;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    minSize = MATH::point3<float>(2.0f, 2.0f, minSize.z);
}

picturebox::~picturebox()
{
    if (RENDERING::renderer* r = getRenderer())
        if (!buildPending)
        {
            r->addVertexDeclarationToDiscardList(&quadDeclaration);
            r->addVertexBufferToDiscardList(&quadVertexBuffer);
            r->addIndexBufferToDiscardList(&quadIndexBuffer);
        }
    texture.disconnectToResourceStorage();
}

bool picturebox::config()
{
    setColorNormal(colorNormal);
    setColorHighlighted(colorHighlighted);
    setColorDisabled(colorDisabled);
    setColorDown(colorDown);
    return true;
}

void picturebox::autosize()
{
    if (const TEXTURE::texture* t = texture.getTexture())
        setSize(static_cast<float>(t->getWidth()), static_cast<float>(t->getHeight()));
}

void picturebox::setSecondColor(const CORE::color& c)
{
    useSecondColor = true;
    secondColor = c;
}

void picturebox::setUV(const std::vector<MATH::point2<float>>& corners)
{
    uvList = corners;
}

bool picturebox::buildQuad()
{
    RENDERING::renderer* r = getRenderer();
    if (!r)
        return false;
    quadDeclaration.setMaskComponent(QUAD_MASK);
    quadVertexBuffer.setMaskComponent(QUAD_MASK);
    std::vector<float> uvs;
    for (std::size_t i = 0; i < CORNERS; ++i)
    {
        const MATH::point2<float> p = i < uvList.size() ? uvList[i] : MATH::point2<float>(0.0f, 0.0f);
        uvs.insert(uvs.end(), {p.x, p.y});
    }
    const float placeholder[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
    const std::uint32_t indices[QUAD_INDICES] = {3, 1, 0, 2, 3, 0};
    return r->cacheVertexDeclaration(&quadDeclaration) &&
           r->cacheVertexBufferElement(&quadVertexBuffer, VC::VC_POS2F, placeholder, CORNERS) &&
           r->cacheVertexBufferElement(&quadVertexBuffer, VC::VC_TC02F, uvs.data(), CORNERS) &&
           r->cacheVertexBufferElement(&quadVertexBuffer, VC::VC_COL4B, white, CORNERS) &&
           r->cacheIndexBuffer(&quadIndexBuffer, indices, QUAD_INDICES);
}

void picturebox::render(RENDERING::renderingContext* ctx)
{
    if (buildPending)
    {
        buildPending = false;
        if (!buildQuad())
            return;
    }
    widget::render(ctx);
    RENDERING::renderer* r = getRenderer();
    if (!r)
        return;
    RENDERING::RENDERSTATE::renderStateStack* states = ctx ? ctx->renderStateStack.get() : nullptr;
    const bool own = textured && states;
    if (own)
        states->pushState(texture.renderStateId(), &texture, true);
    r->renderIndexedGeometry(&quadDeclaration, &quadVertexBuffer, &quadIndexBuffer,
                             RENDERING::renderer::DM_TRIANGLES, QUAD_INDICES);
    if (own)
        states->popState(texture.renderStateId(), true);
    if (drawDelegate.get())
        drawDelegate->invoke();
}

bool picturebox::writeCorners(VC component, const float (&values)[8])
{
    RENDERING::renderer* r = getRenderer();
    void* data = nullptr;
    if (!r || !r->lockVertexBufferElement(&quadVertexBuffer, component, data) || !data)
        return false;
    std::copy(values, values + 8, static_cast<float*>(data));
    return r->unlockVertexBufferElement(&quadVertexBuffer, component);
}

void picturebox::_adjustVertex()
{
    setFlag(WFLAGS_VERTEX_DIRTY, false);
    RENDERING::renderer* r = getRenderer();
    const float e = r && r->getRenderType() == 1 ? 0.5f : 0.0f;
    const float a = absolutePosition.x + contentOffset.x - e, b = absolutePosition.y + contentOffset.y - e;
    const float w = size.x, h = size.y;
    writeCorners(VC::VC_POS2F, {a, b, a + w, b, a, b + h, a + w, b + h});
}

bool picturebox::_adjustUV()
{
    setFlag(WFLAGS_UV_DIRTY, false);
    if (!skinMode)
        return true;
    const float side = 256.0f, cell = 16.0f;
    const float u0 = uvOrigin[0] / side, v0 = uvOrigin[1] / side;
    const float u1 = (uvOrigin[0] + cell) / side, v1 = (uvOrigin[1] + cell) / side;
    return writeCorners(VC::VC_TC02F, {u0, v0, u1, v0, u0, v1, u1, v1});
}

bool picturebox::adjustColor(const CORE::color& c)
{
    setFlag(WFLAGS_COLOR_DIRTY, false);
    RENDERING::renderer* r = getRenderer();
    void* data = nullptr;
    if (!r || quadVertexBuffer.getNum(VC::VC_COL4B) == 0 ||
        !r->lockVertexBufferElement(&quadVertexBuffer, VC::VC_COL4B, data) || !data)
        return false;
    const bool rgba = r->getRenderType() == 0;
    unsigned char* out = static_cast<unsigned char*>(data);
    for (unsigned int corner = 0; corner < CORNERS; ++corner, out += 4)
    {
        const CORE::color& k = rgba && useSecondColor && corner < 2 ? secondColor : c;
        out[0] = rgba ? k.r : k.b;
        out[1] = k.g;
        out[2] = rgba ? k.b : k.r;
        out[3] = k.a;
    }
    return r->unlockVertexBufferElement(&quadVertexBuffer, VC::VC_COL4B);
}

bool picturebox::showTexture(const std::string& textureId)
{
    if (textureId.empty())
        return false;
    skinMode = false;
    textured = true;
    texture.enable = true;
    texture.applyMode = RENDERING::INSTANCING::textureInstance::AM_MODULATE;
    texture.connectToResourceStorage(textureId);
    return true;
}


bool picturebox::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    const std::string id = e.getAttributeValue("ICON_TEXTURE");
    if (!id.empty())
    {
        texture.connectToResourceStorage(id);
        textured = true;
    }
    else
    {
        texture.disconnectToResourceStorage();
        textured = false;
    }
    return true;
}

bool picturebox::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    e->setAttribute("ICON_TEXTURE", texture.getResourceId());
    return true;
}

} // namespace GUI
} // namespace RIR
