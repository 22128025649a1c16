#include "engine/renderer/framebufferObject.h"

#include <GL/glew.h>

#include <iostream>

namespace RIR
{
namespace RENDERING
{

FramebufferObject::FramebufferObject()
{
    glGenFramebuffersEXT(1, &framebufferName);
}

FramebufferObject::~FramebufferObject()
{
    glDeleteFramebuffersEXT(1, &framebufferName);
}

void FramebufferObject::bindOwn()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &savedBinding);
    if (GLuint(savedBinding) != framebufferName)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebufferName);
}

void FramebufferObject::restoreBinding()
{
    if (GLuint(savedBinding) != framebufferName)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(savedBinding));
}

void FramebufferObject::bind()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebufferName);
}

void FramebufferObject::unbind()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void FramebufferObject::attachTexture(unsigned int target, unsigned int texture, unsigned int attachment, int level,
                                      int zSlice)
{
    bindOwn();
    if (target == GL_TEXTURE_1D)
        glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, attachment, target, texture, level);
    else if (target == GL_TEXTURE_3D)
        glFramebufferTexture3DEXT(GL_FRAMEBUFFER_EXT, attachment, target, texture, level, zSlice);
    else
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, target, texture, level);
    restoreBinding();
}

void FramebufferObject::detachAll()
{
    bindOwn();
    for (unsigned int attachment : colorAttachments())
    {
        GLint kind = GL_NONE;
        glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &kind);
        if (kind == GL_TEXTURE)
            glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, 0, 0);
        else if (kind == GL_RENDERBUFFER_EXT)
            glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, 0);
    }
    restoreBinding();
}

bool FramebufferObject::checkStatus()
{
    bindOwn();
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    restoreBinding();
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
        return true;
    std::cerr << "glift::CheckFramebufferStatus() ERROR:\n\t" << statusText(status);
    return false;
}

std::string FramebufferObject::statusText(unsigned int status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT\n";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT\n";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT\n";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT\n";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT\n";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT\n";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        return "GL_FRAMEBUFFER_UNSUPPORTED_EXT\n";
    default:
        return "Unknown ERROR\n";
    }
}

const std::vector<unsigned int>& FramebufferObject::colorAttachments()
{
    static std::vector<unsigned int> list;
    if (list.empty())
    {
        GLint count = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &count);
        for (GLint i = 0; i < count; ++i)
            list.push_back(GL_COLOR_ATTACHMENT0_EXT + unsigned(i));
    }
    return list;
}

shaderTexture::shaderTexture(const textureFormat& f, const textureParameters& p, const void* data, int existingName)
    : format(f), parameters(p)
{
    glPushAttrib(GL_TEXTURE_BIT);
    if (existingName >= 0 && glIsTexture(GLuint(existingName)))
        textureName = GLuint(existingName);
    else
        glGenTextures(1, &textureName);
    glBindTexture(format.target, textureName);
    glTexImage2D(format.target, parameters.level, format.internalFormat, format.width, format.height,
                 parameters.border, format.format, format.type, data);
    if (parameters.mipmap != MM_NONE && glGenerateMipmapEXT)
        glGenerateMipmapEXT(format.target);
    glTexParameteri(format.target, GL_TEXTURE_MIN_FILTER, parameters.minFilter);
    glTexParameteri(format.target, GL_TEXTURE_MAG_FILTER, parameters.magFilter);
    glTexParameteri(format.target, GL_TEXTURE_WRAP_S, parameters.wrapS);
    glTexParameteri(format.target, GL_TEXTURE_WRAP_T, parameters.wrapT);
    glPopAttrib();
}

shaderTexture::~shaderTexture()
{
    glDeleteTextures(1, &textureName);
}

} // namespace RENDERING
} // namespace RIR
