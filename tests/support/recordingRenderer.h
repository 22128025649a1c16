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

    // Unless holdGeometry is set, no geometry is held: every buffer operation answers false and records
    // nothing. With holdGeometry, buffer operations are recorded by name and work on the buffers'
    // client copies (locks hand out the client copy; discard-list adds release at once), and draws
    // are recorded with their mode and count.
    using VC = RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS;
    using vertexDeclaration = RIR::RENDERING::vertexDeclaration;
    using vertexBuffer = RIR::RENDERING::vertexBuffer;
    using indexBuffer = RIR::RENDERING::indexBuffer;
    bool cacheVertexDeclaration(const vertexDeclaration* d) override;
    bool isCachedVertexDeclaration(const vertexDeclaration* d) override { return holdGeometry && d && !d->isNull(); }
    bool discardVertexDeclaration(vertexDeclaration* d) override;
    bool cacheVertexBufferElement(vertexBuffer* buffer, VC component, const void* data, unsigned int count) override;
    bool isCachedVertexBuffer(const vertexBuffer* buffer) override;
    bool isCachedVertexBufferElement(const vertexBuffer* buffer, VC component) override;
    bool lockVertexBufferElement(vertexBuffer* buffer, VC component, void*& data) override;
    bool unlockVertexBufferElement(vertexBuffer* buffer, VC component) override;
    bool discardVertexBufferElement(vertexBuffer*, VC) override { return false; }
    bool discardVertexBuffer(vertexBuffer* buffer) override;
    bool cacheIndexBuffer(indexBuffer* buffer, const std::uint16_t* indices, unsigned int count) override;
    bool cacheIndexBuffer(indexBuffer* buffer, const std::uint32_t* indices, unsigned int count) override;
    bool isCachedIndexBuffer(const indexBuffer* buffer) override { return holdGeometry && buffer && buffer->indexCount; }
    bool discardIndexBuffer(indexBuffer* buffer) override;
    bool setVertexDeclaration(const vertexDeclaration*) override { return false; }
    bool setVertexBuffer(const vertexBuffer*) override { return false; }
    bool setIndexBuffer(const indexBuffer*, DRAW_MODE, unsigned int, unsigned int) override { return false; }
    bool draw(DRAW_MODE, unsigned int, unsigned int) override { return false; }
    bool renderGeometry(const vertexDeclaration*, const vertexBuffer*, DRAW_MODE, unsigned int,
                        unsigned int) override
    {
        return false;
    }
    bool renderIndexedGeometry(const vertexDeclaration* d, const vertexBuffer* buffer, const indexBuffer* indices,
                               DRAW_MODE mode, unsigned int count) override;
    bool renderIndexedGeometry(const vertexDeclaration*, const vertexBuffer*, const indexBuffer*, unsigned int,
                               DRAW_MODE, const unsigned int*) override
    {
        return false;
    }
    void addVertexDeclarationToDiscardList(vertexDeclaration* d) override;
    void addVertexBufferToDiscardList(vertexBuffer* buffer) override;
    void addIndexBufferToDiscardList(indexBuffer* buffer) override;

    bool holdGeometry = false;
    // With holdGeometry: the draws made, in order.
    struct drawCall
    {
        const vertexBuffer* buffer;
        DRAW_MODE mode;
        unsigned int count;
    };
    std::vector<drawCall> draws;
    // Whether the depth test was on at each of those draws.
    std::vector<bool> drawDepthTests;
    // Number of recorded calls whose name begins with prefix.
    int countPrefix(const std::string& prefix) const;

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
    void setTextureState(const RIR::RENDERING::INSTANCING::textureInstance& s) override;
    void setCameraState(const RIR::MATH::matrix4<float>& projection,
                        const RIR::MATH::matrix4<float>& view) override;
    void setTransformState(const RIR::MATH::matrix4<float>& world) override;

    // The state objects handed to the set-state calls, in order.
    std::vector<const RIR::RENDERING::RENDERSTATE::renderstate*> sentStates;
    // The targets handed to beginScene, in order.
    std::vector<const RIR::RENDERING::INSTANCING::renderTargetInstance*> selectedTargets;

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
