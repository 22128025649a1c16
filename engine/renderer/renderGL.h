// The OpenGL renderer (fixed-function OpenGL 1.x, extensions through GLEW) that every engine window owns.
//
// renderGLContext.cpp: the context, its pixel format and multisampling, initialisation and the frame.
// renderGLStates.cpp: render states, camera and world matrix into the fixed-function pipeline.
#pragma once

#include "engine/renderer/renderer.h"

#include <string>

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
    int getRenderType() const { return 0; }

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
    // OpenGL's eye space is right-handed: projection and model-view are loaded as F x projection and
    // world x view x F, F flipping z, so world x view x projection is unchanged.
    void setCameraState(const MATH::matrix4<float>& projection, const MATH::matrix4<float>& view) override;
    void setTransformState(const MATH::matrix4<float>& world) override;

    // The client size last taken by resetDevice.
    int getContextWidth() const { return contextWidth; }
    int getContextHeight() const { return contextHeight; }

protected:
    // The pixel format that gives the window this many samples per pixel; 0 when there is none.
    int getMultiSampleTypeToPixelFormat(MULTISAMPLE_TYPE samples);

private:
    bool createFirstContext(bool& recreate);
    bool createMultisampleContext();
    unsigned int queryUnsigned(unsigned int what);
    // Brings the pipeline and the current-state copies to the default states.
    void applyDefaultStates();
    // Loads projection and model-view from the current camera and world matrix.
    void loadMatrices();
    // Sends the light with the model-view matrix at the identity, and fills its camera-space vectors.
    void setLightStateInternal(RENDERSTATE::lightstate& state);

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
};

} // namespace RENDERING
} // namespace RIR
