// The drawing interface every window draws through: its OpenGL context, the frame, the counters that
// the concrete renderer keeps, and the fixed-function states, camera and world matrix it applies. The
// buffer, texture and font operations join it with the renderer.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "platform/winTypes.h"

#include <vector>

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

    // The current-state copies are default states; light i of the table has light index i.
    renderer();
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

    // Render states. Each makes the state the current one of its kind (a copy is kept for the getters
    // below) and programs the pipeline from it, without comparing it with the copy: applying a state
    // twice repeats every call. A state may change after it was applied without changing the drawing
    // until it is applied again.
    virtual void setAlphaState(const RENDERSTATE::alphastate& state) = 0;
    virtual void setClipPlaneState(const RENDERSTATE::clipPlanestate& state) = 0;
    virtual void setBlendState(const RENDERSTATE::blendstate& state) = 0;
    virtual void setCullState(const RENDERSTATE::cullstate& state) = 0;
    virtual void setLightingState(const RENDERSTATE::lightingstate& state) = 0;
    // Also stores in the light where it was placed in camera space.
    virtual void setLightState(RENDERSTATE::lightstate& state) = 0;
    virtual void setColorMaterialState(const RENDERSTATE::colorMaterialstate& state) = 0;
    virtual void setMaterialState(const RENDERSTATE::materialstate& state) = 0;
    virtual void setZbufferState(const RENDERSTATE::zbufferstate& state) = 0;
    virtual void setColorBufferState(const RENDERSTATE::colorbufferstate& state) = 0;
    // The viewport and the scissor take the computed rectangle as it is, never computing it again.
    virtual void setViewportState(const RENDERSTATE::viewportstate& state) = 0;
    virtual void setScissorState(const RENDERSTATE::scissorstate& state) = 0;
    // Lines and points also get a slightly narrowed depth range, so they win over the faces they lie on.
    virtual void setWireFrameState(const RENDERSTATE::wireframestate& state) = 0;
    virtual void setPointSizeState(const RENDERSTATE::pointSizestate& state) = 0;
    virtual void setFogState(const RENDERSTATE::fogState& state) = 0;

    // Copies of the states last applied; defaults before the first.
    const RENDERSTATE::alphastate& getCurrentAlphaState() const { return currentAlpha; }
    // The clip plane last applied, whichever plane it was.
    const RENDERSTATE::clipPlanestate& getCurrentClipPlaneStateState() const { return currentClipPlane; }
    const RENDERSTATE::blendstate& getCurrentBlendState() const { return currentBlend; }
    const RENDERSTATE::cullstate& getCurrentCullState() const { return currentCull; }
    const RENDERSTATE::lightingstate& getCurrentLightingState() const { return currentLighting; }
    // Lights 0 to lightTableSize - 1; a default light for any other index.
    const RENDERSTATE::lightstate& getCurrentLightState(unsigned int lightIndex) const;
    const RENDERSTATE::colorMaterialstate& getCurrentColorMaterialState() const
    {
        return currentColorMaterial;
    }
    const RENDERSTATE::materialstate& getCurrentMaterialState() const { return currentMaterial; }
    const RENDERSTATE::zbufferstate& getCurrentZbufferState() const { return currentZbuffer; }
    const RENDERSTATE::colorbufferstate& getCurrentColorBufferState() const { return currentColorBuffer; }
    const RENDERSTATE::viewportstate& getCurrentViewportState() const { return currentViewport; }
    const RENDERSTATE::scissorstate& getCurrentScissorState() const { return currentScissor; }
    const RENDERSTATE::wireframestate& getCurrentWireFrameState() const { return currentWireFrame; }
    const RENDERSTATE::pointSizestate& getCurrentPointSizeState() const { return currentPointSize; }
    const RENDERSTATE::fogState& getCurrentFogState() const { return currentFog; }

    // The camera (projection, then view) and the world matrix everything is drawn with from now on;
    // either call reloads the pipeline's matrices from both.
    virtual void setCameraState(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view) = 0;
    virtual void setTransformState(const MATH::matrix4<float>& world) = 0;
    const cameraState& getCurrentCameraState() const { return currentCamera; }
    const transformState& getCurrentTransformState() const { return currentTransform; }

    // Window positions and 3-D points (rendererProjection.cpp). Positions are pixels from the lower-left
    // corner of the viewport's computed rectangle, y upwards: its pixelWidth and pixelHeight are used,
    // its pixelX and pixelY are not (callers starting from window coordinates subtract them). Depth is 0
    // on the near plane and 1 on the far one. Points are row vectors under world x view x projection; a
    // homogeneous w of exactly 0 is not divided by. Each operation has a form on matrices, one on
    // states and one on the current copies above. A singular transform gives unusable results.
    //
    // World point to window position and depth; answers out.
    static MATH::point3<float>& project(const MATH::matrix4<float>& world, const MATH::matrix4<float>& view,
                                        const MATH::matrix4<float>& projection,
                                        const RENDERSTATE::viewportstate& viewport,
                                        const MATH::point3<float>& in, MATH::point3<float>& out);
    static MATH::point3<float>& project(const transformState& transform, const cameraState& camera,
                                        const RENDERSTATE::viewportstate& viewport,
                                        const MATH::point3<float>& in, MATH::point3<float>& out);
    virtual MATH::point3<float>& project(const MATH::point3<float>& in, MATH::point3<float>& out) const;
    // Window position and depth to world point. False with out untouched when the viewport is empty
    // (width or height 0 or less, as in a minimised window).
    static bool unproject(const MATH::matrix4<float>& world, const MATH::matrix4<float>& view,
                          const MATH::matrix4<float>& projection, const RENDERSTATE::viewportstate& viewport,
                          const MATH::point3<float>& in, MATH::point3<float>& out);
    static bool unproject(const transformState& transform, const cameraState& camera,
                          const RENDERSTATE::viewportstate& viewport, const MATH::point3<float>& in,
                          MATH::point3<float>& out);
    virtual bool unproject(const MATH::point3<float>& in, MATH::point3<float>& out) const;
    // The world ray under window position (x, y): origin on the near plane, unit direction towards the
    // far plane (parallel rays for an orthographic projection). False with both untouched when the
    // viewport is empty.
    static bool pickRay(int x, int y, const MATH::matrix4<float>& world, const MATH::matrix4<float>& view,
                        const MATH::matrix4<float>& projection, const RENDERSTATE::viewportstate& viewport,
                        MATH::point3<float>& origin, MATH::point3<float>& direction);
    static bool pickRay(int x, int y, const RENDERSTATE::viewportstate& viewport, const cameraState& camera,
                        const transformState& transform, MATH::point3<float>& origin,
                        MATH::point3<float>& direction);
    virtual bool pickRay(int x, int y, MATH::point3<float>& origin, MATH::point3<float>& direction) const;

    static constexpr unsigned int lightTableSize = 32;

protected:
    // What every setter does first: the state becomes the current copy of its kind. A light outside
    // the table is not kept.
    void keepCurrent(const RENDERSTATE::alphastate& s) { s.clone(currentAlpha); }
    void keepCurrent(const RENDERSTATE::clipPlanestate& s) { s.clone(currentClipPlane); }
    void keepCurrent(const RENDERSTATE::blendstate& s) { s.clone(currentBlend); }
    void keepCurrent(const RENDERSTATE::cullstate& s) { s.clone(currentCull); }
    void keepCurrent(const RENDERSTATE::lightingstate& s) { s.clone(currentLighting); }
    void keepCurrent(const RENDERSTATE::lightstate& s);
    void keepCurrent(const RENDERSTATE::colorMaterialstate& s) { s.clone(currentColorMaterial); }
    void keepCurrent(const RENDERSTATE::materialstate& s) { s.clone(currentMaterial); }
    void keepCurrent(const RENDERSTATE::zbufferstate& s) { s.clone(currentZbuffer); }
    void keepCurrent(const RENDERSTATE::colorbufferstate& s) { s.clone(currentColorBuffer); }
    void keepCurrent(const RENDERSTATE::viewportstate& s) { s.clone(currentViewport); }
    void keepCurrent(const RENDERSTATE::scissorstate& s) { s.clone(currentScissor); }
    void keepCurrent(const RENDERSTATE::wireframestate& s) { s.clone(currentWireFrame); }
    void keepCurrent(const RENDERSTATE::pointSizestate& s) { s.clone(currentPointSize); }
    void keepCurrent(const RENDERSTATE::fogState& s) { s.clone(currentFog); }
    // Both matrices go into the current camera through its fields, with notification.
    void keepCurrentCamera(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view);
    void keepCurrentTransform(const MATH::matrix4<float>& world);

    SYSTEM::winMain* window = nullptr;
    float pointSizeMin = 0.0f;
    float pointSizeMax = 0.0f;
    unsigned int textureMemoryUsed = 0;
    unsigned int geometryMemoryUsed = 0;
    unsigned int triangleCount = 0;

private:
    RENDERSTATE::alphastate currentAlpha;
    RENDERSTATE::clipPlanestate currentClipPlane;
    RENDERSTATE::blendstate currentBlend;
    RENDERSTATE::cullstate currentCull;
    RENDERSTATE::lightingstate currentLighting;
    std::vector<RENDERSTATE::lightstate> currentLights;
    RENDERSTATE::colorMaterialstate currentColorMaterial;
    RENDERSTATE::materialstate currentMaterial;
    RENDERSTATE::zbufferstate currentZbuffer;
    RENDERSTATE::colorbufferstate currentColorBuffer;
    RENDERSTATE::viewportstate currentViewport;
    RENDERSTATE::scissorstate currentScissor;
    RENDERSTATE::wireframestate currentWireFrame;
    RENDERSTATE::pointSizestate currentPointSize;
    RENDERSTATE::fogState currentFog;
    cameraState currentCamera;
    transformState currentTransform;
};

} // namespace RENDERING
} // namespace RIR
