#include "common/frame/customLogoNode.h"

#include "common/frame/programFolder.h"
#include "engine/math/matrix4.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

#include <cstdint>

using namespace RIR;
using namespace RIR::RENDERING;
using namespace RIR::RENDERING::RENDERSTATE;

namespace
{

const char* const LOGO_TEXTURE = "APP_CUSTOM_LOGO";
using VD = vertexDeclaration;
const int LOGO_MASK = VD::VC_POS2F | VD::VC_COL4B | VD::VC_TC02F;

} // namespace

customLogoNode::~customLogoNode()
{
    release();
}

void customLogoNode::release()
{
    // The texture storage goes with the window's rendering context: once it is gone, so are the GL
    // context and every GPU object of the logo, and the renderer may be gone too.
    const bool contextAlive = textureInstance && textureInstance->getResourceStorage();
    delete textureInstance;
    textureInstance = nullptr;
    if (builtOn && contextAlive)
    {
        builtOn->addVertexBufferToDiscardList(&vertexBuffer);
        builtOn->addVertexDeclarationToDiscardList(&vertexDeclaration);
        builtOn->addIndexBufferToDiscardList(&indexBuffer);
    }
    builtOn = nullptr;
}

bool customLogoNode::loadCustomLogo(renderingContext* context)
{
    loaded = false;
    release();
    if (!context || !context->renderer || !context->textureStorage)
        return false;
    CORE::textureStorage& textures = *context->textureStorage;
    textures.erase(LOGO_TEXTURE);
    std::string path;
    getProgramFolder(path);
    if (!textures.loadTextureFromFile(path + "logo.png", LOGO_TEXTURE, TEXTURE::FILTER(0), 1.0f,
                                      CORE::textureStorage::SRS_MEMORY_MANAGEMENT(1), false))
        return false;
    const SYSTEM::sharedPointer<TEXTURE::texture> picture = textures.getTexture(LOGO_TEXTURE);
    if (!picture.get())
        return false;
    width = float(picture->getWidth());
    height = float(picture->getHeight());
    textureInstance = new INSTANCING::textureInstance(&textures);
    textureInstance->enable = true;
    textureInstance->applyMode = INSTANCING::textureInstance::AM_MODULATE;
    textureInstance->connectToResourceStorage(std::string(LOGO_TEXTURE));

    renderer* r = context->renderer;
    const float positions[] = {0, height, 0, 0, width, 0, width, height};
    const float coordinates[] = {0, 1, 0, 0, 1, 0, 1, 1};
    const CORE::color white(255, 255, 255, 255);
    const CORE::color colours[] = {white, white, white, white};
    const std::uint16_t indices[] = {0, 3, 2, 2, 1, 0};
    bool built = vertexDeclaration.setMaskComponent(LOGO_MASK) && vertexBuffer.setMaskComponent(LOGO_MASK);
    built = built && r->cacheVertexDeclaration(&vertexDeclaration);
    builtOn = r;
    built = built && r->cacheVertexBufferElement(&vertexBuffer, VD::VC_POS2F, positions, 4) &&
            r->cacheVertexBufferElement(&vertexBuffer, VD::VC_COL4B, colours, 4) &&
            r->cacheVertexBufferElement(&vertexBuffer, VD::VC_TC02F, coordinates, 4) &&
            r->cacheIndexBuffer(&indexBuffer, indices, 6);
    if (!built)
    {
        release();
        return false;
    }
    loaded = true;
    return true;
}

void customLogoNode::render(renderingContext* context)
{
    if (!loaded || !context || !context->renderer)
    {
        SG::node::render(context);
        return;
    }
    const float w = float(context->width.cV()), h = float(context->height.cV());
    alphastate alpha(false, alphastate::AF_GEQUAL, 0.2f);
    blendstate blend(true, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    transformState placement;
    placement.initWorldMatrix(MATH::matrix4<float>().setTranslate(w - width, h - height, 0.0f));
    cameraState screen;
    screen.initViewMatrix(MATH::matrix4<float>().setIdentity());
    screen.initProjectionMatrix(MATH::matrix4<float>().getOrthoLH(0.0f, w, 0.0f, h, 0.0f, 1.0f));
    lightingstate unlit(false, false);
    zbufferstate depth(false, zbufferstate::DF_LEQUAL, false, false);
    materialstate plain;

    renderStateStack& states = *context->renderStateStack;
    states.pushState(depth.renderStateId(), &depth, true);
    context->transformStack->pushTransformState(placement, true);
    context->cameraStack->pushCameraState(&screen, true);
    states.pushState(unlit.renderStateId(), &unlit, true);
    states.pushState(plain.renderStateId(), &plain, true);
    states.pushState(textureInstance->renderStateId(), textureInstance, true);
    states.pushState(alpha.renderStateId(), &alpha, true);
    states.pushState(blend.renderStateId(), &blend, true);
    context->renderer->renderIndexedGeometry(&vertexDeclaration, &vertexBuffer, &indexBuffer, renderer::DM_TRIANGLES,
                                             6);
    context->cameraStack->popCameraState(true);
    context->transformStack->popTransformState(true);
    states.popState(depth.renderStateId(), true);
    states.popState(unlit.renderStateId(), true);
    states.popState(plain.renderStateId(), true);
    states.popState(textureInstance->renderStateId(), true);
    states.popState(alpha.renderStateId(), true);
    states.popState(blend.renderStateId(), true);
    SG::node::render(context);
}
