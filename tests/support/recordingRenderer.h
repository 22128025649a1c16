// A renderer that records the calls a window makes of it and answers as a test tells it; it makes no
// OpenGL context, so windows built with it need no GL driver. Applied states are kept as current copies
// like a real renderer keeps them, and the objects handed over are listed in order.
#pragma once

#include "engine/renderer/renderer.h"

#include <string>
#include <vector>

namespace roveze_test
{

class recordingRenderer : public RIR::RENDERING::renderer
{
public:
    // Calls are appended to log (a shared one lets a test see them in order with other calls).
    explicit recordingRenderer(std::vector<std::string>* log = nullptr);

    bool createContext(RIR::PLATFORM::HDC dc, RIR::PLATFORM::HWND hwnd, bool& recreate) override;
    bool makeCurrentContext() override;
    bool deleteContext() override;
    void swapBuffers() override;
    RIR::PLATFORM::HDC getDC() override { return dc; }
    bool init() override;
    void resetDevice(RIR::RENDERING::renderingContext* context) override;
    void emptyDiscardList() override;
    MULTISAMPLE_TYPE getMaxMultiSampleType() override { return MULTISAMPLE_NONE; }
    MULTISAMPLE_TYPE getCurrentMultiSampleType() override { return MULTISAMPLE_NONE; }
    bool setCurrentMultiSampleType(MULTISAMPLE_TYPE type) override { return type == MULTISAMPLE_NONE; }

    int getRenderType() const override { return RENDER_OPENGL; }
    bool getTextureNonPowerOfTwo() override { return false; }
    bool isSupportRenderTargetOnTexture() override { return false; }
    void clear(const RIR::RENDERING::INSTANCING::renderTargetInstance&) override { record("clear"); }
    bool beginScene(const RIR::RENDERING::INSTANCING::renderTargetInstance& target) override;
    void endScene(const RIR::RENDERING::INSTANCING::renderTargetInstance&) override { record("endScene"); }

    // No geometry is held: every buffer operation answers false and records nothing.
    using VC = RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS;
    using vertexDeclaration = RIR::RENDERING::vertexDeclaration;
    using vertexBuffer = RIR::RENDERING::vertexBuffer;
    using indexBuffer = RIR::RENDERING::indexBuffer;
    bool cacheVertexDeclaration(const vertexDeclaration*) override { return false; }
    bool isCachedVertexDeclaration(const vertexDeclaration*) override { return false; }
    bool discardVertexDeclaration(vertexDeclaration*) override { return false; }
    bool cacheVertexBufferElement(vertexBuffer*, VC, const void*, unsigned int) override { return false; }
    bool isCachedVertexBuffer(const vertexBuffer*) override { return false; }
    bool isCachedVertexBufferElement(const vertexBuffer*, VC) override { return false; }
    bool lockVertexBufferElement(vertexBuffer*, VC, void*&) override { return false; }
    bool unlockVertexBufferElement(vertexBuffer*, VC) override { return false; }
    bool discardVertexBufferElement(vertexBuffer*, VC) override { return false; }
    bool discardVertexBuffer(vertexBuffer*) override { return false; }
    bool cacheIndexBuffer(indexBuffer*, const std::uint16_t*, unsigned int) override { return false; }
    bool cacheIndexBuffer(indexBuffer*, const std::uint32_t*, unsigned int) override { return false; }
    bool isCachedIndexBuffer(const indexBuffer*) override { return false; }
    bool discardIndexBuffer(indexBuffer*) override { return false; }
    bool setVertexDeclaration(const vertexDeclaration*) override { return false; }
    bool setVertexBuffer(const vertexBuffer*) override { return false; }
    bool setIndexBuffer(const indexBuffer*, DRAW_MODE, unsigned int, unsigned int) override { return false; }
    bool draw(DRAW_MODE, unsigned int, unsigned int) override { return false; }
    bool renderGeometry(const vertexDeclaration*, const vertexBuffer*, DRAW_MODE, unsigned int,
                        unsigned int) override
    {
        return false;
    }
    bool renderIndexedGeometry(const vertexDeclaration*, const vertexBuffer*, const indexBuffer*, DRAW_MODE,
                               unsigned int) override
    {
        return false;
    }
    bool renderIndexedGeometry(const vertexDeclaration*, const vertexBuffer*, const indexBuffer*, unsigned int,
                               DRAW_MODE, const unsigned int*) override
    {
        return false;
    }
    void addVertexDeclarationToDiscardList(vertexDeclaration*) override {}
    void addVertexBufferToDiscardList(vertexBuffer*) override {}
    void addIndexBufferToDiscardList(indexBuffer*) override {}

    void setAlphaState(const RIR::RENDERING::RENDERSTATE::alphastate& s) override;
    void setClipPlaneState(const RIR::RENDERING::RENDERSTATE::clipPlanestate& s) override;
    void setBlendState(const RIR::RENDERING::RENDERSTATE::blendstate& s) override;
    void setCullState(const RIR::RENDERING::RENDERSTATE::cullstate& s) override;
    void setLightingState(const RIR::RENDERING::RENDERSTATE::lightingstate& s) override;
    void setLightState(RIR::RENDERING::RENDERSTATE::lightstate& s) override;
    void setColorMaterialState(const RIR::RENDERING::RENDERSTATE::colorMaterialstate& s) override;
    void setMaterialState(const RIR::RENDERING::RENDERSTATE::materialstate& s) override;
    void setZbufferState(const RIR::RENDERING::RENDERSTATE::zbufferstate& s) override;
    void setColorBufferState(const RIR::RENDERING::RENDERSTATE::colorbufferstate& s) override;
    void setViewportState(const RIR::RENDERING::RENDERSTATE::viewportstate& s) override;
    void setScissorState(const RIR::RENDERING::RENDERSTATE::scissorstate& s) override;
    void setWireFrameState(const RIR::RENDERING::RENDERSTATE::wireframestate& s) override;
    void setPointSizeState(const RIR::RENDERING::RENDERSTATE::pointSizestate& s) override;
    void setFogState(const RIR::RENDERING::RENDERSTATE::fogState& s) override;
    void setCameraState(const RIR::MATH::matrix4<float>& projection,
                        const RIR::MATH::matrix4<float>& view) override;
    void setTransformState(const RIR::MATH::matrix4<float>& world) override;

    // The state objects handed to the set-state calls, in order.
    std::vector<const RIR::RENDERING::RENDERSTATE::renderstate*> sentStates;

    // What the next calls answer.
    bool createResult = true;
    // createContext asks this many times for the window to be made again.
    int recreateCount = 0;
    bool makeCurrentResult = true;

    std::vector<std::string>& calls() { return *log; }
    // Number of recorded calls with this name.
    int count(const std::string& call) const;

private:
    void record(const std::string& call) { log->push_back(call); }
    template <class S> void sent(const char* call, const S& s);

    std::vector<std::string> ownLog;
    std::vector<std::string>* log;
    RIR::PLATFORM::HDC dc = nullptr;
};

} // namespace roveze_test
