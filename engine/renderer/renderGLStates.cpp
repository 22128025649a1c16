#include "engine/renderer/renderGL.h"

#include "engine/renderer/renderStateGL.h"
#include "platform/sdlWindow.h"

#include <GL/glew.h>

namespace RIR
{
namespace RENDERING
{

using namespace RENDERSTATE;

namespace
{

void enableIf(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void sendColor(GLenum face, GLenum what, const CORE::color& c)
{
    const MATH::point4<float> p = c.toPoint4f();
    const GLfloat v[4] = {p.x, p.y, p.z, p.w};
    glMaterialfv(face, what, v);
}

void sendLightColor(GLenum light, GLenum what, const CORE::color& c)
{
    const MATH::point4<float> p = c.toPoint4f();
    const GLfloat v[4] = {p.x, p.y, p.z, p.w};
    glLightfv(light, what, v);
}

// The identity with z negated: between the engine's left-handed view space and OpenGL's eye space.
const MATH::matrix4<float>& flipZ()
{
    static const MATH::matrix4<float> f(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f,
                                        0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    return f;
}

void loadMatrix(GLenum mode, const MATH::matrix4<float>& m)
{
    // Row-major with row vectors is OpenGL's column-major with column vectors: loaded as stored.
    glMatrixMode(mode);
    glLoadMatrixf(m.getArray());
}

} // namespace

void renderGL::applyDefaultStates()
{
    setTransformState(transformState().world().cV());
    const cameraState camera;
    setCameraState(camera.proj().cV(), camera.view().cV());
    updateFrustum();
    setColorBufferState(colorbufferstate(true));
    // The screen at the window's client rectangle, so that viewport and scissor cover the window.
    INSTANCING::renderTargetInstance screen;
    PLATFORM::RECT client{};
    PLATFORM::getClientRect(hwnd, client);
    screen.set(INSTANCING::renderTargetInstance::RT_SCREEN, "", 0, client.right - client.left, 0,
               client.bottom - client.top, screen.clearColor.cV(), 1.0f, 0, false, false, false, true, true);
    beginScene(screen);
    setAlphaState(alphastate());
    setClipPlaneState(clipPlanestate());
    setBlendState(blendstate());
    setCullState(cullstate());
    setLightingState(lightingstate());
    setColorMaterialState(colorMaterialstate());
    setMaterialState(materialstate());
    setScissorState(getCurrentScissorState());
    setWireFrameState(wireframestate());
    setZbufferState(zbufferstate());
    setPointSizeState(pointSizestate());
    setFogState(fogState());
}

void renderGL::setAlphaState(const alphastate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    enableIf(GL_ALPHA_TEST, state.enable);
    glAlphaFunc(toGL(state.func), state.ref);
}

void renderGL::setClipPlaneState(const clipPlanestate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    const GLdouble equation[4] = {state.a.cV(), state.b.cV(), state.c.cV(), state.d.cV()};
    const GLenum plane = toGL(state.plane);
    glClipPlane(plane, equation);
    enableIf(plane, state.enable.cV());
}

void renderGL::setBlendState(const blendstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    enableIf(GL_BLEND, state.enable);
    glBlendFunc(toGL(state.src), toGL(state.dst));
}

void renderGL::setCullState(const cullstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    enableIf(GL_CULL_FACE, state.enable.cV());
    glCullFace(GL_BACK);
    glFrontFace(toGL(state.frontFace));
}

void renderGL::setLightingState(const lightingstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    enableIf(GL_LIGHTING, state.enable.cV());
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, state.twoSided.cV() ? 1.0f : 0.0f);
}

void renderGL::setLightState(lightstate& state)
{
    if (!contextReady())
    {
        setLightStateInternal(state, false);
        keepCurrent(state);
        return;
    }
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    if (mode != GL_MODELVIEW)
        glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    setLightStateInternal(state, true);
    glPopMatrix();
    if (mode != GL_MODELVIEW)
        glMatrixMode(static_cast<GLenum>(mode));
    keepCurrent(state);
}

void renderGL::setLightStateInternal(lightstate& state, bool toDriver)
{
    // Lights without an OpenGL light still get their camera-space vectors.
    const GLenum light = glLightSource(state.lightIndex);
    const bool hasLight = toDriver && light != glNoConstant;
    if (!state.enable)
    {
        if (hasLight)
            glDisable(light);
        return;
    }
    if (hasLight)
    {
        glEnable(light);
        sendLightColor(light, GL_AMBIENT, state.ambient);
        sendLightColor(light, GL_DIFFUSE, state.diffuse);
        sendLightColor(light, GL_SPECULAR, state.specular);
    }
    const MATH::matrix4<float>& view = getCurrentCameraState().view().cV();
    const bool placed = state.placementFlag.cV();
    MATH::point4<float> v = MATH::point4<float>(state.direction, 0.0f) * state.directionMatrix.cV();
    if (state.lightType == lightstate::LT_DIRECTIONAL)
    {
        if (!placed)
            v = v * view;
        v = MATH::point4<float>(-v.x, -v.y, v.z, v.w);
        state.setCameraSpaceDirection(MATH::point3<float>(v.x, v.y, v.z));
        const GLfloat position[4] = {v.x, v.y, v.z, v.w};
        if (hasLight)
            glLightfv(light, GL_POSITION, position);
    }
    else if (state.lightType == lightstate::LT_SPOT)
    {
        // Position and the direction the spot points, from the engine's view space into OpenGL's eye
        // space (z flipped after the view, as for the model-view matrix).
        MATH::point4<float> p = MATH::point4<float>(state.position, 1.0f) * state.positionMatrix.cV();
        if (placed)
        {
            p = p * view;
            v = v * view;
        }
        p = p * flipZ();
        v = v * flipZ();
        state.setCameraSpaceDirection(MATH::point3<float>(v.x, v.y, v.z));
        state.setCameraSpacePosition(MATH::point3<float>(p.x, p.y, p.z));
        const GLfloat position[4] = {p.x, p.y, p.z, p.w};
        const GLfloat direction[3] = {v.x, v.y, v.z};
        if (hasLight)
        {
            glLightfv(light, GL_POSITION, position);
            glLightfv(light, GL_SPOT_DIRECTION, direction);
            glLightf(light, GL_SPOT_EXPONENT, state.spotExponent);
            glLightf(light, GL_SPOT_CUTOFF, state.spotCutoff);
        }
    }
    if (!hasLight)
        return;
    glLightf(light, GL_CONSTANT_ATTENUATION, state.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, state.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, state.quadraticAttenuation);
}

void renderGL::setColorMaterialState(const colorMaterialstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    if (state.mode == colorMaterialstate::CM_OFF)
    {
        glDisable(GL_COLOR_MATERIAL);
        return;
    }
    const GLenum mode = toGL(state.mode);
    if (mode == glNoConstant)
        return;
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(toGL(state.face), mode);
}

void renderGL::setMaterialState(const materialstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    sendColor(GL_FRONT, GL_AMBIENT, state.frontAmbient.cV());
    sendColor(GL_FRONT, GL_DIFFUSE, state.frontDiffuse.cV());
    sendColor(GL_FRONT, GL_SPECULAR, state.frontSpecular.cV());
    sendColor(GL_FRONT, GL_EMISSION, state.frontEmissive.cV());
    glMaterialf(GL_FRONT, GL_SHININESS, state.frontShininess.cV());
    sendColor(GL_BACK, GL_AMBIENT, state.backAmbient.cV());
    sendColor(GL_BACK, GL_DIFFUSE, state.backDiffuse.cV());
    sendColor(GL_BACK, GL_SPECULAR, state.backSpecular.cV());
    sendColor(GL_BACK, GL_EMISSION, state.backEmissive.cV());
    glMaterialf(GL_BACK, GL_SHININESS, state.backShininess.cV());
}

void renderGL::setZbufferState(const zbufferstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    if (state.clearOnApply.cV())
    {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    enableIf(GL_DEPTH_TEST, state.enable.cV());
    glDepthFunc(toGL(state.func));
    glDepthMask(state.writeEnable.cV() ? GL_TRUE : GL_FALSE);
    glDepthRange(state.depthNear.cV(), state.depthFar.cV());
}

void renderGL::setColorBufferState(const colorbufferstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    const GLboolean write = state.colorWrite.cV() ? GL_TRUE : GL_FALSE;
    glColorMask(write, write, write, write);
}

void renderGL::setViewportState(const viewportstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    glViewport(state.pixelX.cV(), state.pixelY.cV(), state.pixelWidth.cV(), state.pixelHeight.cV());
}

void renderGL::setScissorState(const scissorstate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    enableIf(GL_SCISSOR_TEST, state.scissorEnable.cV());
    glScissor(state.pixelX.cV(), state.pixelY.cV(), state.pixelWidth.cV(), state.pixelHeight.cV());
}

void renderGL::setWireFrameState(const wireframestate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    glPolygonMode(GL_FRONT_AND_BACK, toGL(state.mode));
    switch (state.mode)
    {
    case wireframestate::FILL_FACES:
        glDepthRange(0.0, 1.0);
        break;
    case wireframestate::FILL_LINES:
        glDepthRange(0.0001f, 0.9999f);
        break;
    case wireframestate::FILL_POINTS:
        glDepthRange(0.00015f, 0.99989f);
        break;
    default:
        break;
    }
}

void renderGL::setPointSizeState(const pointSizestate& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    glPointSize(state.size.cV());
}

void renderGL::setFogState(const fogState& state)
{
    keepCurrent(state);
    if (!contextReady())
        return;
    glFogi(GL_FOG_MODE, static_cast<GLint>(toGL(state.mode)));
    const MATH::point4<float> c = state.fogColor.toPoint4f();
    const GLfloat color[4] = {c.x, c.y, c.z, c.w};
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_DENSITY, state.density.cV());
    glHint(GL_FOG_HINT, toGL(state.fogType));
    glFogf(GL_FOG_START, state.start.cV());
    glFogf(GL_FOG_END, state.end.cV());
    enableIf(GL_FOG, state.enable.cV());
}

void renderGL::setCameraState(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view)
{
    keepCurrentCamera(projection, view);
    if (contextReady())
        loadMatrices();
}

void renderGL::setTransformState(const MATH::matrix4<float>& world)
{
    keepCurrentTransform(world);
    if (contextReady())
        loadMatrices();
}

void renderGL::loadMatrices()
{
    const cameraState& camera = getCurrentCameraState();
    loadMatrix(GL_PROJECTION, flipZ() * camera.proj().cV());
    loadMatrix(GL_MODELVIEW, getCurrentTransformState().world().cV() * camera.view().cV() * flipZ());
}

} // namespace RENDERING
} // namespace RIR
