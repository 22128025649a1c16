#include "engine/renderer/renderGL.h"

#include "engine/renderer/renderTargetOnTexture.h"
#include "engine/renderer/texture.h"

#include <GL/glew.h>

namespace RIR
{
namespace RENDERING
{

namespace
{

const GLenum pixelFormats[] = {GL_COLOR_INDEX, GL_STENCIL_INDEX, GL_DEPTH_COMPONENT, GL_RED,
                               GL_GREEN,       GL_BLUE,          GL_ALPHA,           GL_RGB,
                               GL_RGBA,        GL_LUMINANCE,     GL_LUMINANCE_ALPHA};
const GLenum dataTypes[] = {GL_UNSIGNED_BYTE, GL_BYTE, GL_BITMAP, GL_UNSIGNED_SHORT,
                            GL_SHORT,         GL_UNSIGNED_INT, GL_INT, GL_FLOAT};

template <class T, std::size_t N> bool inTable(const T (&)[N], int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N;
}

} // namespace

bool renderGL::readPixels(int x, int y, int width, int height, PIXELDATA_TYPE format, DATA_TYPE type,
                          void* destination)
{
    if (!glContext || !destination || width < 0 || height < 0 || !inTable(pixelFormats, format) ||
        !inTable(dataTypes, type))
        return false;
    // Rows without padding, so that width x height x pixel size is what the caller provides.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, pixelFormats[format], dataTypes[type], destination);
    return true;
}

bool renderGL::beginScene(const INSTANCING::renderTargetInstance& target)
{
    keepCurrent(target);
    if (target.getTarget() != INSTANCING::renderTargetInstance::RT_SCREEN)
    {
        renderTargetOnTexture* onTexture = target.getRenderTargetOnTexture();
        if (!onTexture || !contextReady() ||
            (!isCachedRenderTargetOnTexture(onTexture) && !cacheRenderTargetOnTexture(onTexture)))
            return false;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, onTexture->framebufferName);
        // What is drawn now goes into level 0 only.
        if (TEXTURE::texture* t = onTexture->colorTexture.getTexture())
            t->setMipmapsStale(true);
        return true;
    }
    const bool ready = contextReady();
    if (ready && glBindFramebufferEXT && isSupportRenderTargetOnTexture())
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    const int x = target.x.cV();
    const int y = target.y.cV();
    const int width = target.width.cV();
    const int height = target.height.cV();
    setScissorState(RENDERSTATE::scissorstate(x, y, width, height, false, false));
    setViewportState(RENDERSTATE::viewportstate(x, y, width, height, false,
                                                RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED));
    return ready;
}

void renderGL::clear(const INSTANCING::renderTargetInstance& target)
{
    if (!contextReady())
        return;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    const int x = target.x.cV();
    const int y = target.y.cV();
    const int width = target.width.cV();
    const int height = target.height.cV();
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    const CORE::color c = target.clearColor.cV();
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClearDepth(target.clearDepth.cV());
    glClearStencil(target.clearStencil.cV());
    GLbitfield bits = 0;
    if (target.clearColorBuffer.cV())
        bits |= GL_COLOR_BUFFER_BIT;
    if (target.clearDepthBuffer.cV())
        bits |= GL_DEPTH_BUFFER_BIT;
    if (target.clearStencilBuffer.cV())
        bits |= GL_STENCIL_BUFFER_BIT;
    if (bits != 0)
        glClear(bits);

    if (scissorTest)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);

    const GLboolean write = target.colorWrite.cV() ? GL_TRUE : GL_FALSE;
    glDepthMask(target.depthWrite.cV() ? GL_TRUE : GL_FALSE);
    glColorMask(write, write, write, write);
}

} // namespace RENDERING
} // namespace RIR
