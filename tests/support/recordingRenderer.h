// A renderer that records the calls a window makes of it and answers as a test tells it; it makes no
// OpenGL context, so windows built with it need no GL driver.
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

    std::vector<std::string> ownLog;
    std::vector<std::string>* log;
    RIR::PLATFORM::HDC dc = nullptr;
};

} // namespace roveze_test
