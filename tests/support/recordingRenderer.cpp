#include "tests/support/recordingRenderer.h"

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

} // namespace roveze_test
