#include "engine/renderer/renderGL.h"

#include "engine/renderer/renderStateGL.h"
#include "engine/renderer/renderTargetOnTexture.h"
#include "engine/renderer/texture.h"

#include <GL/glew.h>

#include <algorithm>

namespace RIR
{
namespace RENDERING
{

namespace
{

using INSTANCING::textureInstance;

// What a cached texture counts: its pixels as the driver holds them, a third more with mipmaps.
unsigned int textureSize(const TEXTURE::texture& t)
{
    const unsigned int base = unsigned(t.getColorBits() / 8) * unsigned(t.getWidth()) * unsigned(t.getHeight());
    return t.getFilter() != TEXTURE::FILTER_NEAREST ? base + base / 3 : base;
}

bool isUploadable(const TEXTURE::texture& t)
{
    return t.getMemStart() && (t.getColorBits() == 24 || t.getColorBits() == 32);
}

void drainErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

} // namespace

bool renderGL::uploadTexturePixels(const TEXTURE::texture& t, const void* data)
{
    const bool deep = t.getColorBits() == 32;
    drainErrors();
    // Rows of the engine's images are padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_RGBA8 : GL_RGB8, t.getWidth(), t.getHeight(), 0,
                 deep ? GL_BGRA_EXT : GL_BGR_EXT, GL_UNSIGNED_BYTE, data);
    return glGetError() != GL_OUT_OF_MEMORY;
}

void renderGL::applyTextureFilter(int filter)
{
    switch (filter)
    {
    case TEXTURE::FILTER_NEAREST:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        break;
    case TEXTURE::FILTER_LINEAR_MIPMAP_NEAREST:
    case TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == TEXTURE::FILTER_LINEAR_MIPMAP_NEAREST ? GL_LINEAR_MIPMAP_NEAREST
                                                                        : GL_LINEAR_MIPMAP_LINEAR);
        break;
    default:
        break;
    }
}

void renderGL::buildMipmaps(TEXTURE::texture& t)
{
    t.setMipmapsStale(false);
    if (t.getFilter() != TEXTURE::FILTER_NEAREST && glGenerateMipmapEXT)
        glGenerateMipmapEXT(GL_TEXTURE_2D);
}

unsigned int renderGL::countedTextureBytes(unsigned int textureName)
{
    textureListMutex.wait(0xFFFFFFFFul);
    auto found = textureBytes.find(textureName);
    const unsigned int bytes = found == textureBytes.end() ? 0 : found->second;
    textureListMutex.release();
    return bytes;
}

void renderGL::uncountTexture(unsigned int textureName)
{
    textureListMutex.wait(0xFFFFFFFFul);
    auto found = textureBytes.find(textureName);
    if (found != textureBytes.end())
    {
        textureMemoryUsed -= found->second;
        textureBytes.erase(found);
    }
    textureListMutex.release();
}

bool renderGL::cacheTexture(TEXTURE::texture* t)
{
    if (!t || !contextReady())
        return false;
    discardTexture(t);
    t->setTextureName(0);
    if (!glGenerateMipmapEXT && t->getFilter() != TEXTURE::FILTER_NEAREST)
        t->setFilter(TEXTURE::FILTER_NEAREST);
    const int filter = t->getFilter();
    if (!isUploadable(*t) || filter < TEXTURE::FILTER_NEAREST || filter > TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR)
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    if (!uploadTexturePixels(*t, t->getMemStart()))
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &name);
        return false;
    }
    applyTextureFilter(filter);
    buildMipmaps(*t);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, t->getPriority());
    glBindTexture(GL_TEXTURE_2D, 0);
    t->setTextureName(name);
    const unsigned int bytes = textureSize(*t);
    textureListMutex.wait(0xFFFFFFFFul);
    textureBytes[name] = bytes;
    textureMemoryUsed += bytes;
    textureListMutex.release();
    return true;
}

bool renderGL::updateTexture(TEXTURE::texture* t, const void* data)
{
    if (!t || !data || !contextReady() || !isUploadable(*t) || !glIsTexture(t->getTextureName()))
        return false;
    glBindTexture(GL_TEXTURE_2D, t->getTextureName());
    const bool uploaded = uploadTexturePixels(*t, data);
    if (uploaded)
        buildMipmaps(*t);
    glBindTexture(GL_TEXTURE_2D, 0);
    return uploaded;
}

bool renderGL::updateTexture(TEXTURE::texture* t)
{
    return t && updateTexture(t, t->getMemStart());
}

bool renderGL::discardTexture(TEXTURE::texture* t)
{
    if (!t || !contextReady())
        return false;
    GLuint name = t->getTextureName();
    t->setTextureName(0);
    if (name == 0 || !glIsTexture(name))
        return false;
    glDeleteTextures(1, &name);
    uncountTexture(name);
    return true;
}

void renderGL::addTextureToDiscardList(TEXTURE::texture* t)
{
    if (!t)
        return;
    unsigned int name = t->getTextureName();
    addTextureNameToDiscardList(name);
    t->setTextureName(0);
}

void renderGL::setTextureState(const textureInstance& state)
{
    if (state.unit < 0 || std::size_t(state.unit) >= currentTextures.size())
        return;
    state.clone(currentTextures[std::size_t(state.unit)]);
    if (!contextReady() || unsigned(state.unit) >= std::max(getMaxTextureUnits(), 1u))
        return;
    if (glActiveTextureARB)
        glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + state.unit));
    TEXTURE::texture* t = state.getTexture();
    if (t && !t->isCached())
        t->cache();
    if (!state.enable || !t || !t->isCached())
    {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t->getTextureName());
    MATH::matrix4<float> m = state.textureTransform.world().cV();
    // Render targets are drawn upside down into their texture.
    if (t->isRenderTarget())
        m(2, 2) = -m(2, 2);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m.getArray());
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    const CORE::color c = state.envColor;
    const GLfloat colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(RENDERSTATE::toGL(state.wrapS)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(RENDERSTATE::toGL(state.wrapT)));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(RENDERSTATE::toGL(state.applyMode)));
    if (state.applyMode == textureInstance::AM_COMBINE)
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(RENDERSTATE::toGL(state.combineRGB)));
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(RENDERSTATE::toGL(state.combineAlpha)));
        const GLenum sourcesRGB[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
        const GLenum sourcesAlpha[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
        const GLenum operandsRGB[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
        const GLenum operandsAlpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
        for (int i = 0; i < 3; ++i)
        {
            glTexEnvi(GL_TEXTURE_ENV, sourcesRGB[i], GLint(RENDERSTATE::toGL(state.srcRGB[i])));
            glTexEnvi(GL_TEXTURE_ENV, sourcesAlpha[i], GLint(RENDERSTATE::toGL(state.srcAlpha[i])));
            glTexEnvi(GL_TEXTURE_ENV, operandsRGB[i], GLint(RENDERSTATE::toGL(state.opRGB[i])));
            glTexEnvi(GL_TEXTURE_ENV, operandsAlpha[i], GLint(RENDERSTATE::toGL(state.opAlpha[i])));
        }
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, RENDERSTATE::toGLScale(state.scaleRGB));
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, RENDERSTATE::toGLScale(state.scaleAlpha));
    }
    applyTextureFilter(t->getFilter());
    // Building the levels makes the software rasteriser finish every pending draw, so only when level 0
    // changed since they were built.
    if (t->mipmapsStale() || mipmapsAtEveryBind)
        buildMipmaps(*t);
}

const textureInstance& renderGL::getCurrentTextureState(unsigned int unit) const
{
    if (unit < currentTextures.size())
        return currentTextures[unit];
    return renderer::getCurrentTextureState(unit);
}

void renderGL::initTextureUnits()
{
    const unsigned int units = getMaxTextureUnits();
    currentTextures.assign(std::max(units, 16u), textureInstance());
    for (std::size_t i = 0; i < currentTextures.size(); ++i)
        currentTextures[i].unit = textureInstance::TEXTURE_ACTIVE(i);
    // Every unit but the last; with one unit or none, no unit.
    for (unsigned int i = 0; i + 1 < units; ++i)
    {
        textureInstance off;
        off.unit = textureInstance::TEXTURE_ACTIVE(i);
        setTextureState(off);
    }
    if (glActiveTextureARB && units > 0)
        glActiveTextureARB(GL_TEXTURE0_ARB);
}

bool renderGL::cacheRenderTargetOnTexture(renderTargetOnTexture* target)
{
    if (!target || !contextReady() || !isSupportRenderTargetOnTexture())
        return false;
    TEXTURE::texture* t = target->colorTexture.getTexture();
    if (!t || (!t->isCached() && !t->cache()))
        return false;
    if (target->framebufferName || target->depthbufferName)
        discardRenderTargetOnTexture(target);
    glGenFramebuffersEXT(1, &target->framebufferName);
    glGenRenderbuffersEXT(1, &target->depthbufferName);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target->depthbufferName);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, t->getWidth(), t->getHeight());
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebufferName);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, t->getTextureName(), 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 target->depthbufferName);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
    {
        discardRenderTargetOnTexture(target);
        return false;
    }
    return true;
}

bool renderGL::isCachedRenderTargetOnTexture(const renderTargetOnTexture* target) const
{
    return target && target->framebufferName != 0 && target->depthbufferName != 0;
}

bool renderGL::discardRenderTargetOnTexture(renderTargetOnTexture* target)
{
    if (!target || !isSupportRenderTargetOnTexture())
        return false;
    glDeleteFramebuffersEXT(1, &target->framebufferName);
    glDeleteRenderbuffersEXT(1, &target->depthbufferName);
    target->framebufferName = 0;
    target->depthbufferName = 0;
    return true;
}

} // namespace RENDERING
} // namespace RIR
