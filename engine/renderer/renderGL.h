// The OpenGL renderer (fixed-function OpenGL 1.x, extensions through GLEW) that every engine window owns.
//
// renderGLContext.cpp: the context, its pixel format and multisampling, initialisation and the frame.
// renderGLStates.cpp: render states, camera and world matrix into the fixed-function pipeline.
// renderGLFrame.cpp: the render target of the frame, clearing it and reading pixels back.
// renderGLBuffers.cpp: vertex and index buffers, drawing, and the discard lists.
// renderGLTextures.cpp: textures, texture-unit states and render targets on textures.
// renderGLFonts.cpp: fonts through the glyph-renderer plug-in.
//
// Setters keep their current copies also while no context is current; they reach the driver only when
// this renderer's context could be made current.
#pragma once

#include "engine/renderer/myFonts.h"
#include "engine/renderer/radianceScalingRenderer.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/textureInstance.h"
#include "engine/system/mutex.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>
#include <string>
#include <utility>

namespace RIR
{
namespace RENDERING
{

class renderGL : public renderer
{
public:
    renderGL();
    // Deletes the context when one is left.
    ~renderGL() override;

    bool createContext(PLATFORM::HDC dc, PLATFORM::HWND hwnd, bool& recreate) override;
    // Skips the system call when this renderer's pair is already the one made current last.
    bool makeCurrentContext() override;
    // Clears the handles and the chosen types; a multisample choice waiting for the window to be
    // made again is kept for that window.
    bool deleteContext() override;
    // Does not make the context current.
    void swapBuffers() override;
    PLATFORM::HDC getDC() override { return dc; }
    // Does not make the context current; refused while no context of this renderer exists.
    bool readPixels(int x, int y, int width, int height, PIXELDATA_TYPE format, DATA_TYPE type,
                    void* destination) override;
    bool init() override;
    void resetDevice(renderingContext* context) override;
    void emptyDiscardList() override;

    MULTISAMPLE_TYPE getMaxMultiSampleType() override;
    MULTISAMPLE_TYPE getCurrentMultiSampleType() override { return multisampleType; }
    bool setCurrentMultiSampleType(MULTISAMPLE_TYPE type) override;
    VERTEXPROCESSING_TYPE getCurrentVertexProcessingType() { return vertexProcessingType; }
    bool setCurrentVertexProcessingType(VERTEXPROCESSING_TYPE type);
    VERTEXPROCESSING_TYPE getVertexProcessingType();
    unsigned int getMaxTextureSize();
    unsigned int getMaxTextureUnits();
    unsigned int getMaxLight();
    const std::string& getRenderName() const { return name; }
    int getRenderType() const override { return RENDER_OPENGL; }
    bool getTextureNonPowerOfTwo() override;
    // Whether the driver has framebuffer objects.
    bool isSupportRenderTargetOnTexture() override;

    void clear(const INSTANCING::renderTargetInstance& target) override;
    // The screen: framebuffer 0, and viewport and scissor (test off) at the target's rectangle. A texture
    // target: the framebuffer object of its render target on a texture (cached first when needed),
    // viewport and scissor left as they are; false, drawing staying where it was, when it has none or
    // it cannot be cached.
    bool beginScene(const INSTANCING::renderTargetInstance& target) override;
    void endScene(const INSTANCING::renderTargetInstance&) override {}

    bool cacheVertexDeclaration(const vertexDeclaration* declaration) override;
    bool isCachedVertexDeclaration(const vertexDeclaration*) override { return true; }
    bool discardVertexDeclaration(vertexDeclaration*) override { return true; }
    bool cacheVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component,
                                  const void* data, unsigned int count) override;
    bool isCachedVertexBuffer(const vertexBuffer* buffer) override;
    bool isCachedVertexBufferElement(const vertexBuffer* buffer,
                                     vertexDeclaration::VERTEX_COMPONENTS component) override;
    // Buffer objects: mapped write-only, the buffer left bound until unlocked; client memory: the
    // buffer's own copy.
    bool lockVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component,
                                 void*& data) override;
    bool unlockVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component) override;
    bool discardVertexBufferElement(vertexBuffer* buffer, vertexDeclaration::VERTEX_COMPONENTS component) override;
    bool discardVertexBuffer(vertexBuffer* buffer) override;
    bool cacheIndexBuffer(indexBuffer* buffer, const std::uint16_t* indices, unsigned int count) override;
    bool cacheIndexBuffer(indexBuffer* buffer, const std::uint32_t* indices, unsigned int count) override;
    bool isCachedIndexBuffer(const indexBuffer* buffer) override;
    bool discardIndexBuffer(indexBuffer* buffer) override;
    bool setVertexDeclaration(const vertexDeclaration* declaration) override;
    bool setVertexBuffer(const vertexBuffer* buffer) override;
    bool setIndexBuffer(const indexBuffer* buffer, DRAW_MODE mode, unsigned int vertexCount,
                        unsigned int indexCount) override;
    // Refused past the vertices of the buffer last set (every array must hold them).
    bool draw(DRAW_MODE mode, unsigned int first, unsigned int count) override;
    bool renderGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer, DRAW_MODE mode,
                        unsigned int first, unsigned int count) override;
    bool renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                               const indexBuffer* indices, DRAW_MODE mode, unsigned int count) override;
    bool renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                               const indexBuffer* indices, unsigned int n, DRAW_MODE mode,
                               const unsigned int* counts) override;
    // Textures of 24 or 32 bits per pixel are uploaded as they are laid out (blue-green-red, rows
    // padded to 4 bytes); other depths, empty images and filters outside 0 to 2 are refused. The
    // counter takes what a texture counted when it was cached (a third more with mipmaps).
    bool cacheTexture(TEXTURE::texture* texture) override;
    bool updateTexture(TEXTURE::texture* texture, const void* data) override;
    bool updateTexture(TEXTURE::texture* texture) override;
    bool discardTexture(TEXTURE::texture* texture) override;
    void addTextureToDiscardList(TEXTURE::texture* texture) override;
    // A font needs a name and a size other than 0; nothing is created.
    bool createFont(GUI::font* font) override;
    // The font's TrueType file <program folder>/fonts/<name>.ttf loaded into a glyph renderer of its
    // own; false when the file does not exist (the library is then not loaded) and when the glyph
    // renderer cannot be obtained (the first such failure of the renderer is reported: a line on
    // standard error, after the box "Impossible to initialize fonts.dll" when the library does not load).
    bool cacheFont(GUI::font* font) override;
    bool isCachedFont(const GUI::font* font) const override;
    bool discardFont(GUI::font* font) override;
    // These need a cached font: false, 0 or nothing drawn otherwise.
    bool getFontBox(GUI::font* font, const std::basic_string<unsigned short>& text, int& width,
                    int& height) override;
    int getFontMaxHeight(GUI::font* font) override;
    // In the colour given (values truncated to bytes), without lighting, texturing, depth test, alpha
    // test or blending; the attributes are restored afterwards.
    void renderText(GUI::font* font, const std::basic_string<unsigned short>& text, int x, int y, int red,
                    int green, int blue, int alpha) const override;
    void addFontToDiscardList(GUI::font* font) override;
    // Where the glyph renderer is loaded from ("fonts.dll" unless changed before the first font).
    void setGlyphRendererLibrary(const std::string& name) { fontLoader.setLibraryName(name); }

    // Units outside the table are neither kept nor programmed.
    void setTextureState(const INSTANCING::textureInstance& state) override;
    const INSTANCING::textureInstance& getCurrentTextureState(unsigned int unit) const override;
    // False without framebuffer objects, when the colour texture cannot be cached, and when the
    // framebuffer is not complete (its names are then deleted).
    bool cacheRenderTargetOnTexture(renderTargetOnTexture* target) override;
    bool isCachedRenderTargetOnTexture(const renderTargetOnTexture* target) const override;
    bool discardRenderTargetOnTexture(renderTargetOnTexture* target) override;

    void addVertexDeclarationToDiscardList(vertexDeclaration*) override {}
    // The bytes of what is queued leave the geometry counter when the list is emptied.
    void addVertexBufferToDiscardList(vertexBuffer* buffer) override;
    void addIndexBufferToDiscardList(indexBuffer* buffer) override;

    void setAlphaState(const RENDERSTATE::alphastate& state) override;
    void setClipPlaneState(const RENDERSTATE::clipPlanestate& state) override;
    void setBlendState(const RENDERSTATE::blendstate& state) override;
    void setCullState(const RENDERSTATE::cullstate& state) override;
    void setLightingState(const RENDERSTATE::lightingstate& state) override;
    void setLightState(RENDERSTATE::lightstate& state) override;
    void setColorMaterialState(const RENDERSTATE::colorMaterialstate& state) override;
    void setMaterialState(const RENDERSTATE::materialstate& state) override;
    void setZbufferState(const RENDERSTATE::zbufferstate& state) override;
    void setColorBufferState(const RENDERSTATE::colorbufferstate& state) override;
    void setViewportState(const RENDERSTATE::viewportstate& state) override;
    void setScissorState(const RENDERSTATE::scissorstate& state) override;
    void setWireFrameState(const RENDERSTATE::wireframestate& state) override;
    void setPointSizeState(const RENDERSTATE::pointSizestate& state) override;
    void setFogState(const RENDERSTATE::fogState& state) override;
    // Mipmap levels are built when a texture's level 0 is uploaded or drawn into, not when it is bound;
    // true builds them at every bind as well (the former way, kept for comparisons).
    bool mipmapsAtEveryBind = false;
    // renderGLSides.cpp.
    bool beginFrontSides() override;
    void beginBackSides() override;
    void endSides() override;
    // OpenGL's eye space is right-handed: projection and model-view are loaded as F x projection and
    // world x view x F, F flipping z, so world x view x projection is unchanged.
    void setCameraState(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view) override;
    void setTransformState(const MATH::matrix4<float>& world) override;

    // The radiance-scaling effect, made by the constructor; its OpenGL objects go with the context.
    radianceScalingRendererInterface* getRadianceScalingRenderer() { return radianceScaling.get(); }

    // The client size last taken by resetDevice.
    int getContextWidth() const { return contextWidth; }
    int getContextHeight() const { return contextHeight; }

protected:
    // The pixel format that gives the window this many samples per pixel; 0 when there is none.
    int getMultiSampleTypeToPixelFormat(MULTISAMPLE_TYPE samples);
    // Issues the pointer call of the component's client array (stride 0); 0. No call for a value that
    // is not a single component.
    unsigned int elem2ptr(vertexDeclaration::VERTEX_COMPONENTS component, const void* pointer, int stride);
    // From any thread: queues a texture name for deletion by the next emptyDiscardList and sets it to 0.
    void addTextureNameToDiscardList(unsigned int& textureName);
    // Bytes the texture name counted when it was cached (0 for a name not cached here).
    unsigned int countedTextureBytes(unsigned int textureName);
    // True when this renderer's context exists and is current: only then is the driver called.
    bool contextReady();
    // contextReady, and the driver has buffer objects.
    bool buffersReady();
    // What drawing in the current mode needs of the driver.
    bool arraysReady();

private:
    // The pass of beginFrontSides and beginBackSides, and what endSides puts back.
    enum SIDES_PASS
    {
        SIDES_NONE,
        SIDES_FRONT,
        SIDES_BACK,
    };
    SIDES_PASS sides = SIDES_NONE;
    int sidesCullFace = 0;
    int sidesMatrixMode = 0;
    std::array<float, 16> sidesModelview{};
    std::array<float, 16> sidesProjection{};
    std::array<std::array<float, 4>, 5> sidesFrontMaterial{};

    bool createFirstContext(bool& recreate);
    bool createMultisampleContext();
    unsigned int queryUnsigned(unsigned int what);
    // Brings the pipeline and the current-state copies to the default states.
    void applyDefaultStates();
    // Loads projection and model-view from the current camera and world matrix.
    void loadMatrices();
    // Sends the light with the model-view matrix at the identity (only when toDriver), and fills its
    // camera-space vectors.
    void setLightStateInternal(RENDERSTATE::lightstate& state, bool toDriver);
    // The component's data from count elements: size of the old contents, then the upload.
    bool uploadElement(vertexBuffer& buffer, unsigned int position, vertexDeclaration::VERTEX_COMPONENTS component,
                       const void* data, std::uint64_t bytes);
    bool cacheIndices(indexBuffer* buffer, const void* indices, unsigned int count, unsigned int indexBytes);
    // Bytes of a component's array at a position as last cached; 0 when nothing is held there.
    unsigned int heldBytes(const vertexBuffer& buffer, unsigned int position);
    // A new buffer object with the bytes; 0 when the driver ran out of memory.
    unsigned int uploadBufferObject(const void* data, std::uint64_t bytes);
    // Binds the buffer object at that position when it is live.
    bool bindLiveElement(const vertexBuffer& buffer, unsigned int position);
    // Selects the client texture unit of a texture-coordinate component.
    void selectClientUnit(vertexDeclaration::VERTEX_COMPONENTS component);
    bool isBufferObjectMode() const { return vertexProcessingType == VERTEXPROCESSING_BUFFER_OBJECTS; }
    // The texture-unit table of init: max(units, 16) disabled states, applied to every unit but the last.
    void initTextureUnits();
    // Uploads level 0 of the bound texture; false when the driver ran out of memory.
    bool uploadTexturePixels(const TEXTURE::texture& texture, const void* data);
    // Filters of the bound texture.
    void applyTextureFilter(int filter);
    // The mipmap levels of the bound texture built from its level 0 (filters 1 and 2); no longer stale.
    void buildMipmaps(TEXTURE::texture& texture);
    // Releases and deletes the queued glyph renderers.
    void releaseQueuedFonts();
    // The texture name leaves the table of counted names and its bytes the counter.
    void uncountTexture(unsigned int textureName);

    PLATFORM::HGLRC glContext = nullptr;
    // Non-zero once a multisample format was chosen: the next createContext makes its context on
    // the window created again for it.
    int pixelFormat = 0;
    // Set while the window is being made again for pixelFormat.
    bool awaitingNewWindow = false;
    PLATFORM::HDC dc = nullptr;
    PLATFORM::HWND hwnd = nullptr;
    int contextWidth = 0;
    int contextHeight = 0;
    std::string name = "RenderGL";
    MULTISAMPLE_TYPE multisampleType = MULTISAMPLE_NONE;
    VERTEXPROCESSING_TYPE vertexProcessingType = VERTEXPROCESSING_BUFFER_OBJECTS;
    // Mask of the declaration last set.
    int currentDeclarationMask = 0;
    // Vertices that every array of the vertex buffer last set holds: draw reads no further.
    unsigned int boundVertexCount = 0;

    // Guard, in order, the texture, vertex-declaration (nothing to guard), vertex-buffer, index-buffer
    // and font lists; never two at once.
    SYSTEM::mutex textureListMutex{true};
    SYSTEM::mutex declarationListMutex{true};
    SYSTEM::mutex vertexBufferListMutex{true};
    SYSTEM::mutex indexBufferListMutex{true};
    SYSTEM::mutex fontListMutex{true};
    // GPU names queued for release, with the geometry bytes they held (0 for textures).
    using queuedName = std::pair<unsigned int, unsigned int>;
    std::list<unsigned int> textureDiscardList;
    // Bytes each cached texture name counted (guarded by textureListMutex).
    std::map<unsigned int, unsigned int> textureBytes;
    // Loaded once, freed after every glyph renderer it made (declared before the font list).
    THIRD_PARTY::FONTS::myFonts fontLoader;
    bool glyphRendererMissingReported = false;
    std::list<THIRD_PARTY::FONTS::glyphRenderer*> fontDiscardList;
    // One texture-unit state per unit after init: max(units, 16).
    std::vector<INSTANCING::textureInstance> currentTextures;
    std::list<queuedName> vertexBufferDiscardList;
    std::list<queuedName> indexBufferDiscardList;
    std::unique_ptr<radianceScalingRendererInterface> radianceScaling;
};

} // namespace RENDERING
} // namespace RIR
