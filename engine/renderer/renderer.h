// The drawing interface every window draws through: its OpenGL context, the frame, the counters that
// the concrete renderer keeps, and the fixed-function states, camera and world matrix it applies. The
// buffer, texture and font operations join it with the renderer.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/frustumPlane.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/viewportStates.h"
#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winMain;
class winBase;
}

namespace TEXTURE
{
class texture;
}
namespace GUI
{
class font;
}

namespace RENDERING
{

class renderingContext;
class renderTargetOnTexture;
namespace INSTANCING
{
class textureInstance;
}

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
    // The kind of renderer: 0 OpenGL.
    enum RENDER_TYPE : int
    {
        RENDER_OPENGL = 0,
    };
    // Pixel layout of readPixels.
    enum PIXELDATA_TYPE : int
    {
        PD_COLOR_INDEX = 0,
        PD_STENCIL_INDEX = 1,
        PD_DEPTH_COMPONENT = 2,
        PD_RED = 3,
        PD_GREEN = 4,
        PD_BLUE = 5,
        PD_ALPHA = 6,
        PD_RGB = 7,
        PD_RGBA = 8,
        PD_LUMINANCE = 9,
        PD_LUMINANCE_ALPHA = 10,
    };
    // Component type of readPixels.
    enum DATA_TYPE : int
    {
        DT_UNSIGNED_BYTE = 0,
        DT_BYTE = 1,
        DT_BITMAP = 2,
        DT_UNSIGNED_SHORT = 3,
        DT_SHORT = 4,
        DT_UNSIGNED_INT = 5,
        DT_INT = 6,
        DT_FLOAT = 7,
    };
    // Primitives of the draw calls (there is no line loop).
    enum DRAW_MODE : int
    {
        DM_POINTS = 0,
        DM_LINES = 1,
        DM_LINE_STRIP = 2,
        DM_TRIANGLES = 3,
        DM_TRIANGLE_STRIP = 4,
        DM_TRIANGLE_FAN = 5,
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
    // Copies the rectangle of the frame buffer (x, y from the bottom left) into destination, rows
    // tightly packed; the caller sizes it. False when nothing was read (always in the base).
    virtual bool readPixels(int x, int y, int width, int height, PIXELDATA_TYPE format, DATA_TYPE type,
                            void* destination);
    virtual int getRenderType() const = 0;
    virtual bool getTextureNonPowerOfTwo() = 0;
    virtual bool isSupportRenderTargetOnTexture() = 0;
    // Brings OpenGL to its defaults once the context exists.
    virtual bool init() = 0;
    // Takes the context's client size after a size change or a full-screen switch.
    virtual void resetDevice(renderingContext* context) = 0;
    // Frees on this (the GL) thread the GPU objects that other code queued for release.
    virtual void emptyDiscardList() = 0;

    // The frame. beginScene makes target the current one and directs drawing into it (false when it
    // cannot be selected); clear clears its rectangle as its clear flags say and leaves its write masks.
    virtual void clear(const INSTANCING::renderTargetInstance& target) = 0;
    virtual bool beginScene(const INSTANCING::renderTargetInstance& target) = 0;
    virtual void endScene(const INSTANCING::renderTargetInstance& target) = 0;
    const INSTANCING::renderTargetInstance& getCurrentRenderTargetState() const { return currentTarget; }

    // Geometry (vertexBuffer.h): declarations, per-component vertex arrays and index lists held by the
    // renderer, in buffer objects or in the buffers' client memory; all on the GL thread. Operations
    // answer false, changing nothing, for null or undeclared input and when no context is current
    // where the driver is needed.
    virtual bool cacheVertexDeclaration(const vertexDeclaration* declaration) = 0;
    virtual bool isCachedVertexDeclaration(const vertexDeclaration* declaration) = 0;
    virtual bool discardVertexDeclaration(vertexDeclaration* declaration) = 0;
    // Replaces that component's contents with count elements from data.
    virtual bool cacheVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component,
                                          const void* data, unsigned int count) = 0;
    virtual bool isCachedVertexBuffer(const vertexBuffer* buffer) = 0;
    virtual bool isCachedVertexBufferElement(const vertexBuffer* buffer,
                                             vertexDeclaration::VERTEX_COMPONENTS component) = 0;
    // The component's elements for writing until unlocked.
    virtual bool lockVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component,
                                         void*& data) = 0;
    virtual bool unlockVertexBufferElement(vertexBuffer* buffer,
                                           vertexDeclaration::VERTEX_COMPONENTS component) = 0;
    virtual bool discardVertexBufferElement(vertexBuffer* buffer,
                                            vertexDeclaration::VERTEX_COMPONENTS component) = 0;
    virtual bool discardVertexBuffer(vertexBuffer* buffer) = 0;
    // Replaces the buffer's indices (the previous ones are released first).
    virtual bool cacheIndexBuffer(indexBuffer* buffer, const std::uint16_t* indices, unsigned int count) = 0;
    virtual bool cacheIndexBuffer(indexBuffer* buffer, const std::uint32_t* indices, unsigned int count) = 0;
    virtual bool isCachedIndexBuffer(const indexBuffer* buffer) = 0;
    virtual bool discardIndexBuffer(indexBuffer* buffer) = 0;
    // Enables the arrays of the declaration (disabling those the previous one had and this lacks).
    virtual bool setVertexDeclaration(const vertexDeclaration* declaration) = 0;
    // Points the enabled arrays at the buffer's components.
    virtual bool setVertexBuffer(const vertexBuffer* buffer) = 0;
    // Draws indexCount indices of the buffer.
    virtual bool setIndexBuffer(const indexBuffer* buffer, DRAW_MODE mode, unsigned int vertexCount,
                                unsigned int indexCount) = 0;
    virtual bool draw(DRAW_MODE mode, unsigned int first, unsigned int count) = 0;
    virtual bool renderGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer, DRAW_MODE mode,
                                unsigned int first, unsigned int count) = 0;
    virtual bool renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                                       const indexBuffer* indices, DRAW_MODE mode, unsigned int count) = 0;
    // n index buffers in turn, buffer i with counts[i] indices; stops with false at the first failure.
    virtual bool renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                                       const indexBuffer* indices, unsigned int n, DRAW_MODE mode,
                                       const unsigned int* counts) = 0;
    // From any thread: the GPU objects are released by the next emptyDiscardList on the GL thread, and
    // the buffers forget them at once.
    virtual void addVertexDeclarationToDiscardList(vertexDeclaration* declaration) = 0;
    virtual void addVertexBufferToDiscardList(vertexBuffer* buffer) = 0;
    virtual void addIndexBufferToDiscardList(indexBuffer* buffer) = 0;

    // Textures (texture.h) on the GL thread: cacheTexture uploads the image (a previous upload is
    // released first), updateTexture uploads the image's pixels or a block laid out like them again,
    // discardTexture releases the GPU copy; the texture counter follows. From any thread,
    // addTextureToDiscardList queues the texture's GPU copy for the next emptyDiscardList and sets its
    // name to 0. The base holds no GPU objects: it answers false and queues nothing.
    virtual bool cacheTexture(TEXTURE::texture*) { return false; }
    virtual bool updateTexture(TEXTURE::texture*, const void*) { return false; }
    virtual bool updateTexture(TEXTURE::texture*) { return false; }
    virtual bool discardTexture(TEXTURE::texture*) { return false; }
    virtual void addTextureToDiscardList(TEXTURE::texture* texture);
    // The texture unit's state (textureInstance.h): the copy is kept for getCurrentTextureState and the
    // unit programmed from it. The base keeps nothing and answers a disabled state.
    virtual void setTextureState(const INSTANCING::textureInstance&) {}
    virtual const INSTANCING::textureInstance& getCurrentTextureState(unsigned int unit) const;
    // Fonts (engine/renderer/font.h) drawn by the glyph renderer; text is UTF-16 and positions are window
    // pixels from the bottom left. The base draws no text: it answers false, 0 and draws nothing.
    virtual bool createFont(GUI::font*) { return false; }
    virtual bool cacheFont(GUI::font*) { return false; }
    virtual bool isCachedFont(const GUI::font*) const { return false; }
    virtual bool discardFont(GUI::font*) { return false; }
    virtual bool getFontBox(GUI::font*, const std::basic_string<unsigned short>&, int&, int&) { return false; }
    virtual int getFontMaxHeight(GUI::font*) { return 0; }
    virtual void renderText(GUI::font*, const std::basic_string<unsigned short>&, int, int, int, int, int, int) const {}
    // From any thread: the font's glyph renderer is released by the next emptyDiscardList.
    virtual void addFontToDiscardList(GUI::font* font);
    // Framebuffer objects drawing into a texture (renderTargetOnTexture.h); the base answers false.
    virtual bool cacheRenderTargetOnTexture(renderTargetOnTexture*) { return false; }
    virtual bool isCachedRenderTargetOnTexture(const renderTargetOnTexture*) const { return false; }
    virtual bool discardRenderTargetOnTexture(renderTargetOnTexture*) { return false; }

    virtual MULTISAMPLE_TYPE getMaxMultiSampleType() = 0;
    virtual MULTISAMPLE_TYPE getCurrentMultiSampleType() = 0;
    // Refused once a context exists.
    virtual bool setCurrentMultiSampleType(MULTISAMPLE_TYPE type) = 0;

    virtual SYSTEM::winMain* getWindow() { return window; }
    virtual const SYSTEM::winMain* getWindow() const { return window; }
    // The engine window stores itself here when it is built with this renderer. A template so that
    // the window's base is taken where the window's class is complete (the renderer only names it).
    template <class W> void setWindow(W* w)
    {
        window = w;
        windowBase = w;
    }
    // The same window through its base, for what needs only the base's services (update context).
    SYSTEM::winBase* getWindowBase() const { return windowBase; }

    float getPointSizeMin() const { return pointSizeMin; }
    float getPointSizeMax() const { return pointSizeMax; }
    unsigned int getTextureMemoryUsed() const { return textureMemoryUsed; }
    unsigned int getGeometryMemoryUsed() const { return geometryMemoryUsed; }
    // Wraps on overflow.
    unsigned int getMemoryUsed() const { return textureMemoryUsed + geometryMemoryUsed; }
    // Triangles drawn since the last buffer swap.
    unsigned int getTriangleCount() const { return triangleCount; }

    // Two-sided lighting drawn as two one-sided passes over the same geometry, the front faces first,
    // then the back faces: beginFrontSides answers whether the current states allow it (lighting on
    // and two-sided, no culling, and nothing that would show the order of the passes or another eye
    // space) and then readies the front pass; beginBackSides readies the back pass and endSides puts
    // every state back. The picture is the one pass's, but for fragments of a front and a back face
    // at the very same depth. The base answers false; drawSidesApart false keeps the one pass.
    virtual bool beginFrontSides() { return false; }
    virtual void beginBackSides() {}
    virtual void endSides() {}
    bool drawSidesApart = true;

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
    // The six planes left, right, top, bottom, near, far of view x projection of the current camera
    // (depth from 0 to 1).
    virtual void updateFrustum();
    virtual const CAM::frustumPlane* getFrustumPlane() const { return frustum; }
    static constexpr int frustumPlaneCount = 6;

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
    // A window coordinate (a mouse position) as a whole pixel of the viewport starting at corner:
    // truncated towards zero, less the corner, kept within int (NaN counts as 0).
    static int viewportPixel(float windowCoordinate, int corner);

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
    void keepCurrent(const INSTANCING::renderTargetInstance& t) { t.clone(currentTarget); }

    SYSTEM::winMain* window = nullptr;
    SYSTEM::winBase* windowBase = nullptr;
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
    INSTANCING::renderTargetInstance currentTarget;
    CAM::frustumPlane frustum[frustumPlaneCount];
};

} // namespace RENDERING
} // namespace RIR
