#include "engine/renderer/renderStateGL.h"

#include <GL/gl.h>

#include <cstddef>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

static_assert(glNoConstant == GL_INVALID_ENUM, "refused values map to GL_INVALID_ENUM");

namespace
{

template <std::size_t N> unsigned int lookUp(const GLenum (&table)[N], long long value)
{
    if (value < 0 || value >= static_cast<long long>(N))
        return glNoConstant;
    return table[value];
}

} // namespace

unsigned int toGL(alphastate::ALPHA_FUNC func)
{
    static const GLenum table[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return lookUp(table, func);
}

unsigned int toGL(zbufferstate::DEPTH_FUNC func)
{
    static const GLenum table[] = {GL_NEVER,   GL_LESS,     GL_LEQUAL, GL_EQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return lookUp(table, func);
}

unsigned int toGL(blendstate::SRC_BLEND factor)
{
    static const GLenum table[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE};
    return lookUp(table, factor);
}

unsigned int toGL(blendstate::DST_BLEND factor)
{
    static const GLenum table[] = {GL_ZERO,      GL_ONE,
                                   GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
    return lookUp(table, factor);
}

unsigned int toGL(cullstate::FRONT_FACE_MODE mode)
{
    static const GLenum table[] = {GL_CCW, GL_CW};
    return lookUp(table, mode);
}

unsigned int toGL(wireframestate::FILL_MODE mode)
{
    static const GLenum table[] = {GL_FILL, GL_LINE, GL_POINT};
    return lookUp(table, mode);
}

unsigned int toGL(clipPlanestate::CLIP_PLANE plane)
{
    static const GLenum table[] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                                   GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5};
    return lookUp(table, plane);
}

unsigned int toGL(colorMaterialstate::COLOR_MATERIAL mode)
{
    static const GLenum table[] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
    return lookUp(table, mode);
}

unsigned int toGL(colorMaterialstate::FACE_MATERIAL face)
{
    static const GLenum table[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
    return lookUp(table, face);
}

unsigned int toGL(fogState::FOG_MODE mode)
{
    static const GLenum table[] = {GL_LINEAR, GL_EXP, GL_EXP2};
    return lookUp(table, mode);
}

unsigned int toGL(fogState::FOG_TYPE type)
{
    static const GLenum table[] = {GL_FASTEST, GL_NICEST};
    return lookUp(table, type);
}

unsigned int glLightSource(unsigned int lightIndex)
{
    static const GLenum table[] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3,
                                   GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7};
    return lookUp(table, lightIndex);
}

unsigned int toGL(INSTANCING::textureInstance::WRAP_MODE mode)
{
    static const GLenum table[] = {GL_CLAMP, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return lookUp(table, mode);
}

unsigned int toGL(INSTANCING::textureInstance::APPLY_MODE mode)
{
    static const GLenum table[] = {GL_REPLACE, GL_DECAL, GL_MODULATE, GL_BLEND, GL_ADD, GL_COMBINE};
    return lookUp(table, mode);
}

unsigned int toGL(INSTANCING::textureInstance::COMBINE_FUNC func)
{
    static const GLenum table[] = {GL_REPLACE,  GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                   GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
    return lookUp(table, func);
}

unsigned int toGL(INSTANCING::textureInstance::COMBINE_SRC source)
{
    static const GLenum table[] = {GL_TEXTURE, GL_PRIMARY_COLOR, GL_CONSTANT, GL_PREVIOUS};
    return lookUp(table, source);
}

unsigned int toGL(INSTANCING::textureInstance::COMBINE_OP operand)
{
    static const GLenum table[] = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    return lookUp(table, operand);
}

float toGLScale(INSTANCING::textureInstance::COMBINE_SCALE scale)
{
    static const float table[] = {1.0f, 2.0f, 4.0f};
    return scale >= 0 && scale < 3 ? table[scale] : 0.0f;
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
