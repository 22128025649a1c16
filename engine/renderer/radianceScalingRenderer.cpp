#include "engine/renderer/radianceScalingRenderer.h"

#include "engine/renderer/radianceScalingSources.h"

#include <GL/glew.h>

#include <iostream>

namespace RIR
{
namespace RENDERING
{

namespace
{

const char* errorText(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "invalid enumerant";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_STACK_OVERFLOW:
        return "stack overflow";
    case GL_STACK_UNDERFLOW:
        return "stack underflow";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    case GL_INVALID_FRAMEBUFFER_OPERATION_EXT:
        return "invalid framebuffer operation";
    default:
        return "unknown error";
    }
}

std::unique_ptr<shaderTexture> screenTexture(int width, int height, int internalFormat, unsigned int format)
{
    const shaderTexture::textureFormat f = {GL_TEXTURE_2D, width, height, internalFormat, format, GL_FLOAT};
    const shaderTexture::textureParameters p = {shaderTexture::MM_NONE, 0,       0, GL_LINEAR, GL_LINEAR,
                                                GL_CLAMP_TO_EDGE,       GL_CLAMP_TO_EDGE};
    return std::make_unique<shaderTexture>(f, p);
}

} // namespace

radianceScalingRendererPlugin::radianceScalingRendererPlugin() = default;

radianceScalingRendererPlugin::~radianceScalingRendererPlugin()
{
    discard();
}

shaderSupport radianceScalingRendererPlugin::getSupport() const
{
    return forced ? *forced : shaderSupport::query();
}

void radianceScalingRendererPlugin::discard()
{
    bufferPass.reset();
    scalingPass.reset();
    releaseBuffers();
    convexLitSphere.reset();
    concaveLitSphere.reset();
    dirty = true;
    ready = false;
}

bool radianceScalingRendererPlugin::reportGLError(int line)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    std::cerr << "OpenGL error : " << errorText(error) << " in " << __FILE__ << " : " << line << std::endl;
    return false;
}

bool radianceScalingRendererPlugin::updateBuffers()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] == width && viewport[3] == height && !dirty)
        return ready;
    width = viewport[2];
    height = viewport[3];
    dirty = false;
    releaseBuffers();
    const bool complete = width > 0 && height > 0 && createBuffers();
    const bool linked = setupPrograms();
    ready = complete && linked;
    return ready;
}

bool radianceScalingRendererPlugin::createBuffers()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    GLint drawBuffers = 0;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
    if (drawBuffers < 2 || FramebufferObject::colorAttachments().size() < 2)
        return false;
    if (!framebuffer)
    {
        framebuffer = std::make_unique<FramebufferObject>();
        depthTexture = screenTexture(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT);
        gradientTexture = screenTexture(width, height, GL_RGBA16F_ARB, GL_RGBA);
        normalTexture = screenTexture(width, height, GL_RGBA16F_ARB, GL_RGBA);
    }
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &saved);
    framebuffer->bind();
    framebuffer->detachAll();
    framebuffer->attachTexture(GL_TEXTURE_2D, depthTexture->getTextureName(), GL_DEPTH_ATTACHMENT_EXT);
    framebuffer->attachTexture(GL_TEXTURE_2D, gradientTexture->getTextureName(), GL_COLOR_ATTACHMENT0_EXT);
    framebuffer->attachTexture(GL_TEXTURE_2D, normalTexture->getTextureName(), GL_COLOR_ATTACHMENT1_EXT);
    const bool complete = framebuffer->checkStatus();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(saved));
    return complete;
}

void radianceScalingRendererPlugin::releaseBuffers()
{
    if (!framebuffer)
        return;
    framebuffer.reset();
    depthTexture.reset();
    gradientTexture.reset();
    normalTexture.reset();
}

bool radianceScalingRendererPlugin::setupPrograms()
{
    if (bufferPass && scalingPass)
    {
        bufferPass->reload();
        scalingPass->reload();
    }
    else
    {
        const shaderSupport support = getSupport();
        bufferPass = std::make_unique<GPUProgram>(bufferPassVertexSource, bufferPassFragmentSource, "", 0, 0, 0,
                                                  support);
        scalingPass = std::make_unique<GPUProgram>(scalingPassVertexSource, scalingPassFragmentSource, "", 0, 0,
                                                   0, support);
        scalingPass->enable();
        for (const char* name :
             {"sw", "sh", "enhancement", "transition", "enabled", "invert", "twoLS", "display", "grad", "norm"})
            scalingPass->uniformLocation(name);
        scalingPass->disable();
    }
    reportGLError(__LINE__);
    if (!bufferPass->isLinked() || !scalingPass->isLinked())
        return false;
    scalingPass->enable();
    applySettings();
    if (gradientTexture && normalTexture)
    {
        scalingPass->addTexture("grad", 0, GL_TEXTURE_2D, gradientTexture->getTextureName());
        scalingPass->addTexture("norm", 1, GL_TEXTURE_2D, normalTexture->getTextureName());
    }
    // Units of their own, so that empty lit spheres never sample the buffers.
    scalingPass->setUniform("convexLS", 2);
    scalingPass->setUniform("concavLS", 3);
    scalingPass->disable();
    reportGLError(__LINE__);
    return true;
}

void radianceScalingRendererPlugin::applySettings()
{
    scalingPass->setUniform("sw", width > 0 ? 1.0f / float(width) : 0.0f);
    scalingPass->setUniform("sh", height > 0 ? 1.0f / float(height) : 0.0f);
    scalingPass->setUniform("enhancement", enhancement);
    scalingPass->setUniform("transition", transition);
    scalingPass->setUniform("enabled", int(enabled));
    scalingPass->setUniform("display", displayMode);
    scalingPass->setUniform("invert", int(invert));
    scalingPass->setUniform("twoLS", int(twoLitSpheres));
}

void radianceScalingRendererPlugin::drawQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

void radianceScalingRendererPlugin::render(const meshDraw& drawMesh, renderingContext* context)
{
    if (!drawMesh)
        return;
    if (!isAvailable() || !updateBuffers())
    {
        drawMesh(context);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &target);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);

    framebuffer->bind();
    const std::vector<unsigned int>& attachments = FramebufferObject::colorAttachments();
    glDrawBuffers(2, attachments.data());
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bufferPass->enable();
    drawMesh(context);
    bufferPass->disable();

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    scalingPass->enable();
    applySettings();
    drawQuad();
    scalingPass->disable();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

} // namespace RENDERING
} // namespace RIR
