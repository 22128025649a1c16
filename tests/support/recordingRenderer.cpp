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

void recordingRenderer::resetDevice(RIR::RENDERING::renderingContext*)
{
    record("resetDevice");
}

void recordingRenderer::emptyDiscardList()
{
    record("emptyDiscardList");
}

int recordingRenderer::count(const std::string& call) const
{
    return static_cast<int>(std::count(log->begin(), log->end(), call));
}

} // namespace roveze_test
