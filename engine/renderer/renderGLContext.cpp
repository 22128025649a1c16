#include "engine/renderer/renderGL.h"

#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"

#include <GL/glew.h>

namespace RIR
{
namespace RENDERING
{

namespace
{

// The pair made current last by any renderer; the engine makes contexts current on one thread only.
PLATFORM::HDC lastDC = nullptr;
PLATFORM::HGLRC lastContext = nullptr;

} // namespace

renderGL::renderGL() : radianceScaling(std::make_unique<radianceScalingRendererPlugin>())
{
}

renderGL::~renderGL()
{
    if (glContext)
        PLATFORM::makeCurrent(dc, glContext);
    // Its OpenGL objects, if any, belong to this context, current now.
    if (glContext)
        radianceScaling->discard();
    radianceScaling.reset();
    releaseQueuedFonts();
    if (!glContext)
        return;
    PLATFORM::deleteGLContext(glContext);
}

bool renderGL::createContext(PLATFORM::HDC newDC, PLATFORM::HWND newWindow, bool& recreate)
{
    recreate = false;
    if (!newDC || !newWindow)
        return false;
    dc = newDC;
    hwnd = newWindow;
    return pixelFormat == 0 ? createFirstContext(recreate) : createMultisampleContext();
}

bool renderGL::createFirstContext(bool& recreate)
{
    glContext = PLATFORM::createGLContext(dc);
    if (!glContext || !makeCurrentContext() || !PLATFORM::initGLExtensions())
        return false;
    glDisable(GL_MULTISAMPLE_ARB);
    if (multisampleType == MULTISAMPLE_NONE)
        return true;
    recreate = true;
    MULTISAMPLE_TYPE most = getMaxMultiSampleType();
    if (most < multisampleType)
        multisampleType = most;
    if (multisampleType == MULTISAMPLE_NONE)
    {
        recreate = false;
        return true;
    }
    pixelFormat = getMultiSampleTypeToPixelFormat(multisampleType);
    if (pixelFormat == 0)
        return false;
    // The samples are a property of the native window: the next window is made with them.
    PLATFORM::setPixelFormatSamples(pixelFormat);
    awaitingNewWindow = true;
    return true;
}

bool renderGL::createMultisampleContext()
{
    awaitingNewWindow = false;
    PLATFORM::setPixelFormatSamples(0);
    // The format chosen by the first pass; there is no context yet to ask the driver again.
    if (PLATFORM::getPixelFormatSamples(hwnd) != pixelFormat)
        return false;
    glContext = PLATFORM::createGLContext(dc);
    if (!glContext || !makeCurrentContext())
        return false;
    PLATFORM::initGLExtensions();
    if (multisampleType != MULTISAMPLE_NONE)
        glEnable(GL_MULTISAMPLE_ARB);
    else
        glDisable(GL_MULTISAMPLE_ARB);
    return true;
}

bool renderGL::makeCurrentContext()
{
    if (glContext && lastDC == dc && lastContext == glContext)
        return true;
    if (!PLATFORM::makeCurrent(dc, glContext))
        return false;
    // Remembered only when it worked, so a failed attempt is tried again next time.
    lastDC = dc;
    lastContext = glContext;
    return true;
}

bool renderGL::contextReady()
{
    return glContext && makeCurrentContext();
}

bool renderGL::deleteContext()
{
    if (glContext && PLATFORM::makeCurrent(dc, glContext))
        radianceScaling->discard();
    PLATFORM::makeCurrent(dc, glContext);
    bool deleted = PLATFORM::deleteGLContext(glContext);
    hwnd = nullptr;
    dc = nullptr;
    glContext = nullptr;
    vertexProcessingType = VERTEXPROCESSING_BUFFER_OBJECTS;
    currentDeclarationMask = 0;
    if (!awaitingNewWindow)
    {
        multisampleType = MULTISAMPLE_NONE;
        pixelFormat = 0;
    }
    return deleted;
}

void renderGL::swapBuffers()
{
    PLATFORM::swapBuffers(dc);
    triangleCount = 0;
}

bool renderGL::init()
{
    if (!makeCurrentContext() || !PLATFORM::initGLExtensions())
        return false;
    if (vertexProcessingType == VERTEXPROCESSING_BUFFER_OBJECTS && !GLEW_ARB_vertex_buffer_object)
        vertexProcessingType = VERTEXPROCESSING_CLIENT_MEMORY;
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glPointSize(1.0f);
    glLineWidth(1.0f);
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    pointSizeMin = range[0];
    pointSizeMax = range[1];
    applyDefaultStates();
    initTextureUnits();
    return true;
}

void renderGL::resetDevice(renderingContext* context)
{
    if (!context)
        return;
    contextWidth = context->width.cV();
    contextHeight = context->height.cV();
}

renderer::MULTISAMPLE_TYPE renderGL::getMaxMultiSampleType()
{
    if (!makeCurrentContext() || !GLEW_ARB_multisample)
        return MULTISAMPLE_NONE;
    GLint most = 0;
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)
        glGetIntegerv(GL_MAX_SAMPLES, &most);
    for (MULTISAMPLE_TYPE t : {MULTISAMPLE_16, MULTISAMPLE_8, MULTISAMPLE_4, MULTISAMPLE_2})
        if (static_cast<GLint>(t) <= most)
            return t;
    return MULTISAMPLE_NONE;
}

int renderGL::getMultiSampleTypeToPixelFormat(MULTISAMPLE_TYPE samples)
{
    if (!makeCurrentContext() || !GLEW_ARB_multisample || samples == MULTISAMPLE_NONE)
        return 0;
    // A window's format is its sample count here: the platform layer makes windows with it.
    return samples <= getMaxMultiSampleType() ? static_cast<int>(samples) : 0;
}

bool renderGL::setCurrentMultiSampleType(MULTISAMPLE_TYPE type)
{
    if (glContext)
        return false;
    multisampleType = type;
    return true;
}

bool renderGL::setCurrentVertexProcessingType(VERTEXPROCESSING_TYPE type)
{
    if (glContext)
        return false;
    vertexProcessingType = type;
    return true;
}

renderer::VERTEXPROCESSING_TYPE renderGL::getVertexProcessingType()
{
    makeCurrentContext();
    return GLEW_ARB_vertex_buffer_object ? VERTEXPROCESSING_BUFFER_OBJECTS : VERTEXPROCESSING_CLIENT_MEMORY;
}

bool renderGL::getTextureNonPowerOfTwo()
{
    return contextReady() && GLEW_ARB_texture_non_power_of_two;
}

bool renderGL::isSupportRenderTargetOnTexture()
{
    if (!contextReady() || !glCheckFramebufferStatusEXT)
        return false;
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_UNSUPPORTED_EXT;
}

unsigned int renderGL::queryUnsigned(unsigned int what)
{
    GLint value = 0;
    if (!contextReady())
        return 0;
    glGetIntegerv(what, &value);
    return value > 0 ? static_cast<unsigned int>(value) : 0u;
}

unsigned int renderGL::getMaxTextureSize()
{
    return queryUnsigned(GL_MAX_TEXTURE_SIZE);
}

unsigned int renderGL::getMaxTextureUnits()
{
    return queryUnsigned(GL_MAX_TEXTURE_UNITS);
}

unsigned int renderGL::getMaxLight()
{
    return queryUnsigned(GL_MAX_LIGHTS);
}

} // namespace RENDERING
} // namespace RIR
