#include "tests/support/recordingRenderer.h"

#include "engine/renderer/textureInstance.h"

#include <algorithm>

namespace roveze_test
{

recordingRenderer::recordingRenderer(std::vector<std::string>* sharedLog)
    : log(sharedLog ? sharedLog : &ownLog)
{
}

bool recordingRenderer::createContext(RIR::PLATFORM::HDC newDC, RIR::PLATFORM::HWND hwnd, bool& recreate)
{
    record("createContext");
    recreate = false;
    if (!newDC || !hwnd || !createResult)
        return false;
    dc = newDC;
    if (recreateCount > 0)
    {
        recreateCount--;
        recreate = true;
    }
    return true;
}

bool recordingRenderer::makeCurrentContext()
{
    record("makeCurrentContext");
    return makeCurrentResult;
}

bool recordingRenderer::deleteContext()
{
    record("deleteContext");
    dc = nullptr;
    return true;
}

void recordingRenderer::swapBuffers()
{
    record("swapBuffers");
    triangleCount = 0;
}

bool recordingRenderer::init()
{
    record("init");
    return true;
}

bool recordingRenderer::beginScene(const RIR::RENDERING::INSTANCING::renderTargetInstance& target)
{
    record("beginScene");
    keepCurrent(target);
    selectedTargets.push_back(&target);
    return true;
}

void recordingRenderer::resetDevice(RIR::RENDERING::renderingContext*)
{
    record("resetDevice");
}

void recordingRenderer::emptyDiscardList()
{
    record("emptyDiscardList");
}

template <class S> void recordingRenderer::sent(const char* call, const S& s)
{
    record(call);
    keepCurrent(s);
    sentStates.push_back(&s);
}

using namespace RIR::RENDERING::RENDERSTATE;

void recordingRenderer::setAlphaState(const alphastate& s)
{
    sent("setAlphaState", s);
}
void recordingRenderer::setClipPlaneState(const clipPlanestate& s)
{
    sent("setClipPlaneState", s);
}
void recordingRenderer::setBlendState(const blendstate& s)
{
    sent("setBlendState", s);
}
void recordingRenderer::setCullState(const cullstate& s)
{
    sent("setCullState", s);
}
void recordingRenderer::setLightingState(const lightingstate& s)
{
    sent("setLightingState", s);
}
void recordingRenderer::setLightState(lightstate& s)
{
    sent("setLightState", s);
}
void recordingRenderer::setColorMaterialState(const colorMaterialstate& s)
{
    sent("setColorMaterialState", s);
}
void recordingRenderer::setMaterialState(const materialstate& s)
{
    sent("setMaterialState", s);
}
void recordingRenderer::setZbufferState(const zbufferstate& s)
{
    sent("setZbufferState", s);
}
void recordingRenderer::setColorBufferState(const colorbufferstate& s)
{
    sent("setColorBufferState", s);
}
void recordingRenderer::setTextureState(const RIR::RENDERING::INSTANCING::textureInstance& s)
{
    record("setTextureState");
    sentStates.push_back(&s);
}
void recordingRenderer::setViewportState(const viewportstate& s)
{
    sent("setViewportState", s);
}
void recordingRenderer::setScissorState(const scissorstate& s)
{
    sent("setScissorState", s);
}
void recordingRenderer::setWireFrameState(const wireframestate& s)
{
    sent("setWireFrameState", s);
}
void recordingRenderer::setPointSizeState(const pointSizestate& s)
{
    sent("setPointSizeState", s);
}
void recordingRenderer::setFogState(const fogState& s)
{
    sent("setFogState", s);
}

void recordingRenderer::setCameraState(const RIR::MATH::matrix4<float>& projection,
                                       const RIR::MATH::matrix4<float>& view)
{
    record("setCameraState");
    keepCurrentCamera(projection, view);
}

void recordingRenderer::setTransformState(const RIR::MATH::matrix4<float>& world)
{
    record("setTransformState");
    keepCurrentTransform(world);
}

int recordingRenderer::count(const std::string& call) const
{
    return static_cast<int>(std::count(log->begin(), log->end(), call));
}

int recordingRenderer::countPrefix(const std::string& prefix) const
{
    return static_cast<int>(std::count_if(log->begin(), log->end(), [&](const std::string& call)
                                          { return call.compare(0, prefix.size(), prefix) == 0; }));
}

// ---- geometry held in the buffers' client copies

namespace
{

int positionOf(const RIR::RENDERING::vertexBuffer* buffer, recordingRenderer::VC component)
{
    if (!buffer)
        return -1;
    const int position = buffer->declaration.getVertexComponentPosition(component);
    return position >= 0 && std::size_t(position) < buffer->clientData.size() &&
                   std::size_t(position) < buffer->elementCounts.size()
               ? position
               : -1;
}

void forget(RIR::RENDERING::vertexBuffer* buffer)
{
    for (std::size_t i = 0; buffer && i < buffer->clientData.size(); ++i)
    {
        buffer->clientData[i].clear();
        buffer->elementCounts[i] = 0;
    }
}

void forget(RIR::RENDERING::indexBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->clearData();
    buffer->indexCount = 0;
}

} // namespace

bool recordingRenderer::cacheVertexDeclaration(const vertexDeclaration* d)
{
    if (!holdGeometry)
        return false;
    record("cacheVertexDeclaration");
    return d && !d->isNull();
}

bool recordingRenderer::discardVertexDeclaration(vertexDeclaration* d)
{
    if (!holdGeometry)
        return false;
    record("discardVertexDeclaration");
    return d != nullptr;
}

bool recordingRenderer::cacheVertexBufferElement(vertexBuffer* buffer, VC component, const void* data,
                                                 unsigned int count)
{
    if (!holdGeometry)
        return false;
    record("cacheVertexBufferElement");
    const int position = positionOf(buffer, component);
    if (position < 0 || !data || count == 0)
        return false;
    unsigned int values = 0, bytes = 0;
    vertexDeclaration::getComponentSize(component, values, bytes);
    buffer->setData(unsigned(position), bytes * count, data);
    buffer->elementCounts[std::size_t(position)] = count;
    return true;
}

bool recordingRenderer::isCachedVertexBuffer(const vertexBuffer* buffer)
{
    return holdGeometry && buffer && !buffer->clientData.empty() && !buffer->clientData[0].empty();
}

bool recordingRenderer::isCachedVertexBufferElement(const vertexBuffer* buffer, VC component)
{
    const int position = holdGeometry ? positionOf(buffer, component) : -1;
    return position >= 0 && !buffer->clientData[std::size_t(position)].empty();
}

bool recordingRenderer::lockVertexBufferElement(vertexBuffer* buffer, VC component, void*& data)
{
    if (!holdGeometry)
        return false;
    record("lockVertexBufferElement");
    const int position = positionOf(buffer, component);
    if (position < 0 || buffer->clientData[std::size_t(position)].empty())
        return false;
    data = buffer->clientData[std::size_t(position)].data();
    return true;
}

bool recordingRenderer::unlockVertexBufferElement(vertexBuffer* buffer, VC component)
{
    if (!holdGeometry)
        return false;
    record("unlockVertexBufferElement");
    return positionOf(buffer, component) >= 0;
}

bool recordingRenderer::discardVertexBuffer(vertexBuffer* buffer)
{
    if (!holdGeometry)
        return false;
    record("discardVertexBuffer");
    forget(buffer);
    return buffer != nullptr;
}

bool recordingRenderer::cacheIndexBuffer(indexBuffer* buffer, const std::uint16_t* indices, unsigned int count)
{
    if (!holdGeometry)
        return false;
    record("cacheIndexBuffer");
    if (!buffer || !indices || count == 0)
        return false;
    buffer->setData(count * 2, indices);
    buffer->type = indexBuffer::IB_16BIT;
    buffer->indexCount = count;
    return true;
}

bool recordingRenderer::cacheIndexBuffer(indexBuffer* buffer, const std::uint32_t* indices, unsigned int count)
{
    if (!holdGeometry)
        return false;
    record("cacheIndexBuffer");
    if (!buffer || !indices || count == 0)
        return false;
    buffer->setData(count * 4, indices);
    buffer->type = indexBuffer::IB_32BIT;
    buffer->indexCount = count;
    return true;
}

bool recordingRenderer::discardIndexBuffer(indexBuffer* buffer)
{
    if (!holdGeometry)
        return false;
    record("discardIndexBuffer");
    forget(buffer);
    return buffer != nullptr;
}

bool recordingRenderer::renderIndexedGeometry(const vertexDeclaration*, const vertexBuffer* buffer,
                                              const indexBuffer*, DRAW_MODE mode, unsigned int count)
{
    if (!holdGeometry)
        return false;
    record("renderIndexedGeometry");
    draws.push_back({buffer, mode, count});
    drawDepthTests.push_back(getCurrentZbufferState().enable.cV());
    return true;
}

void recordingRenderer::addVertexDeclarationToDiscardList(vertexDeclaration*)
{
    if (holdGeometry)
        record("addVertexDeclarationToDiscardList");
}

void recordingRenderer::addVertexBufferToDiscardList(vertexBuffer* buffer)
{
    if (!holdGeometry)
        return;
    record("addVertexBufferToDiscardList");
    forget(buffer);
}

void recordingRenderer::addIndexBufferToDiscardList(indexBuffer* buffer)
{
    if (!holdGeometry)
        return;
    record("addIndexBufferToDiscardList");
    forget(buffer);
}

} // namespace roveze_test
