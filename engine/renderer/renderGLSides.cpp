// Two-sided lighting as two one-sided passes. With two-sided lighting on, the software rasteriser sends
// every triangle through its slow per-triangle path to pick the colour of its side; drawn as the front
// faces lit as they are, then the back faces lit with the back material and the normals turned round,
// the same pixels come out of its fast path. The normals are turned by drawing the back faces with
// S x model-view and projection x S (S = diag(-1, -1, -1, 1)): the product of the two, the positions and
// so the rasterised faces stay bit for bit what they were, while the eye-space normals change sign.
#include "engine/renderer/renderGL.h"

#include <GL/glew.h>

#include <array>

namespace RIR
{
namespace RENDERING
{

namespace
{

const std::array<GLenum, 5> MATERIAL_PARTS = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS};

bool enabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Whether the lighting of the enabled lights depends only on the normal: directional lights, the
// viewer at infinity.
bool onlyDirectionalLights()
{
    if (integer(GL_LIGHT_MODEL_LOCAL_VIEWER) != 0)
        return false;
    const GLint lights = integer(GL_MAX_LIGHTS);
    for (GLint i = 0; i < lights; ++i)
    {
        const GLenum light = GLenum(GL_LIGHT0 + i);
        if (!enabled(light))
            continue;
        GLfloat position[4] = {};
        glGetLightfv(light, GL_POSITION, position);
        if (position[3] != 0.0f)
            return false;
    }
    return true;
}

// Whether anything but the normal and the side's material would see the turned eye space, or the
// order of the two passes could show: a shader program, a colour material of one side only, blending,
// order-dependent depth or stencil, clip planes, fog, texturing; filled polygons only.
bool orderAndEyeSpaceFree()
{
    // A shader program lights as it likes.
    if (integer(GL_CURRENT_PROGRAM) != 0 || (GLEW_ARB_vertex_program && enabled(GL_VERTEX_PROGRAM_ARB)))
        return false;
    GLint colourFace = GL_FRONT_AND_BACK;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &colourFace);
    if (enabled(GL_COLOR_MATERIAL) && colourFace != GL_FRONT_AND_BACK)
        return false;
    if (enabled(GL_BLEND) || enabled(GL_STENCIL_TEST) || enabled(GL_COLOR_LOGIC_OP) || enabled(GL_FOG) ||
        enabled(GL_POLYGON_SMOOTH) || enabled(GL_POLYGON_STIPPLE) || !enabled(GL_DEPTH_TEST))
        return false;
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    const GLint depthFunction = integer(GL_DEPTH_FUNC);
    if (!depthWrite || (depthFunction != GL_LESS && depthFunction != GL_LEQUAL))
        return false;
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    if (modes[0] != GL_FILL || modes[1] != GL_FILL)
        return false;
    const GLint planes = integer(GL_MAX_CLIP_PLANES);
    for (GLint i = 0; i < planes; ++i)
        if (enabled(GLenum(GL_CLIP_PLANE0 + i)))
            return false;
    const GLint units = glActiveTextureARB ? integer(GL_MAX_TEXTURE_UNITS_ARB) : 1;
    const GLint active = glActiveTextureARB ? integer(GL_ACTIVE_TEXTURE_ARB) : GL_TEXTURE0_ARB;
    bool textured = false;
    for (GLint i = 0; i < units && !textured; ++i)
    {
        if (glActiveTextureARB)
            glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + i));
        textured = enabled(GL_TEXTURE_1D) || enabled(GL_TEXTURE_2D) || enabled(GL_TEXTURE_3D) ||
                   enabled(GL_TEXTURE_CUBE_MAP) || enabled(GL_TEXTURE_GEN_S) || enabled(GL_TEXTURE_GEN_T);
    }
    if (glActiveTextureARB)
        glActiveTextureARB(GLenum(active));
    return !textured;
}

// m with its first three rows (S x m) or columns (m x S) negated; column-major as OpenGL holds it.
std::array<GLfloat, 16> turned(const std::array<GLfloat, 16>& m, bool rows)
{
    std::array<GLfloat, 16> out = m;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (rows ? row < 3 : column < 3)
                out[std::size_t(column * 4 + row)] = -m[std::size_t(column * 4 + row)];
    return out;
}

} // namespace

bool renderGL::beginFrontSides()
{
    sides = SIDES_NONE;
    if (!drawSidesApart || !contextReady() || !enabled(GL_LIGHTING) || integer(GL_LIGHT_MODEL_TWO_SIDE) == 0 ||
        enabled(GL_CULL_FACE) || !onlyDirectionalLights() || !orderAndEyeSpaceFree())
        return false;
    sidesCullFace = integer(GL_CULL_FACE_MODE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    sides = SIDES_FRONT;
    return true;
}

void renderGL::beginBackSides()
{
    if (sides != SIDES_FRONT)
        return;
    glCullFace(GL_FRONT);
    for (std::size_t i = 0; i < MATERIAL_PARTS.size(); ++i)
    {
        glGetMaterialfv(GL_FRONT, MATERIAL_PARTS[i], sidesFrontMaterial[i].data());
        std::array<GLfloat, 4> back = {};
        glGetMaterialfv(GL_BACK, MATERIAL_PARTS[i], back.data());
        glMaterialfv(GL_FRONT, MATERIAL_PARTS[i], back.data());
    }
    sidesMatrixMode = integer(GL_MATRIX_MODE);
    glGetFloatv(GL_MODELVIEW_MATRIX, sidesModelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, sidesProjection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(turned(sidesModelview, true).data());
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(turned(sidesProjection, false).data());
    sides = SIDES_BACK;
}

void renderGL::endSides()
{
    if (sides == SIDES_NONE)
        return;
    if (sides == SIDES_BACK)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(sidesProjection.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(sidesModelview.data());
        glMatrixMode(GLenum(sidesMatrixMode));
        for (std::size_t i = 0; i < MATERIAL_PARTS.size(); ++i)
            glMaterialfv(GL_FRONT, MATERIAL_PARTS[i], sidesFrontMaterial[i].data());
    }
    glCullFace(GLenum(sidesCullFace));
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    sides = SIDES_NONE;
}

} // namespace RENDERING
} // namespace RIR
