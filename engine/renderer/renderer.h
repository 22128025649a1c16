// The drawing interface every window draws through: its OpenGL context, the frame and the counters that
// the concrete renderer keeps. The state, buffer, texture and font operations join it with the renderer.
#pragma once

#include "platform/winTypes.h"

namespace RIR
{
namespace SYSTEM
{
class winMain;
}

namespace RENDERING
{

class renderingContext;

class renderer
{
public:
    // Samples per pixel: 0 none, or 2, 4, 8, 16.
    enum MULTISAMPLE_TYPE : int
    {
        MULTISAMPLE_NONE = 0,
        MULTISAMPLE_2 = 2,
        MULTISAMPLE_4 = 4,
        MULTISAMPLE_8 = 8,
        MULTISAMPLE_16 = 16,
    };
    // Where geometry lives: 0 buffer objects of the driver, 1 client memory.
    enum VERTEXPROCESSING_TYPE : int
    {
        VERTEXPROCESSING_BUFFER_OBJECTS = 0,
        VERTEXPROCESSING_CLIENT_MEMORY = 1,
    };

    renderer() = default;
    virtual ~renderer() = default;
    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    // Creates the OpenGL context of the window behind dc. recreate is cleared first; it comes back set
    // when the window has to be made again for a new pixel format (the caller destroys it, creates a new
    // one and calls again). False when dc or hwnd is null or no context could be made.
    virtual bool createContext(PLATFORM::HDC dc, PLATFORM::HWND hwnd, bool& recreate) = 0;
    // Makes the context current on the calling thread.
    virtual bool makeCurrentContext() = 0;
    // Releases and deletes the context.
    virtual bool deleteContext() = 0;
    // Presents the frame and starts a new triangle count.
    virtual void swapBuffers() = 0;
    virtual PLATFORM::HDC getDC() = 0;
    // Brings OpenGL to its defaults once the context exists.
    virtual bool init() = 0;
    // Takes the context's client size after a size change or a full-screen switch.
    virtual void resetDevice(renderingContext* context) = 0;
    // Frees on this (the GL) thread the GPU objects that other code queued for release.
    virtual void emptyDiscardList() = 0;

    virtual MULTISAMPLE_TYPE getMaxMultiSampleType() = 0;
    virtual MULTISAMPLE_TYPE getCurrentMultiSampleType() = 0;
    // Refused once a context exists.
    virtual bool setCurrentMultiSampleType(MULTISAMPLE_TYPE type) = 0;

    virtual SYSTEM::winMain* getWindow() { return window; }
    virtual const SYSTEM::winMain* getWindow() const { return window; }
    // The engine window stores itself here when it is built with this renderer.
    void setWindow(SYSTEM::winMain* w) { window = w; }

    float getPointSizeMin() const { return pointSizeMin; }
    float getPointSizeMax() const { return pointSizeMax; }
    unsigned int getTextureMemoryUsed() const { return textureMemoryUsed; }
    unsigned int getGeometryMemoryUsed() const { return geometryMemoryUsed; }
    // Wraps on overflow.
    unsigned int getMemoryUsed() const { return textureMemoryUsed + geometryMemoryUsed; }
    // Triangles drawn since the last buffer swap.
    unsigned int getTriangleCount() const { return triangleCount; }

protected:
    SYSTEM::winMain* window = nullptr;
    float pointSizeMin = 0.0f;
    float pointSizeMax = 0.0f;
    unsigned int textureMemoryUsed = 0;
    unsigned int geometryMemoryUsed = 0;
    unsigned int triangleCount = 0;
};

} // namespace RENDERING
} // namespace RIR
