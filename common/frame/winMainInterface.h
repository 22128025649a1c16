// The base of every operating-system window of the application: the window interface joined with the
// engine's operating-system window, which gets an OpenGL and an audio renderer of its own.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderGL.h"

#include <vector>

// The window's renderers, made before the engine window that uses them and gone after it.
struct winMainRenderers
{
    RIR::RENDERING::renderGL renderer;
    RIR::RENDERING::audioRenderer audioRenderer;
};

class winMainInterface : private winMainRenderers, public winInterface, public RIR::SYSTEM::winMain
{
public:
    winMainInterface(bool fullScreen, bool tickAlways, const std::string& className);
    ~winMainInterface() override;

    void setProjection(CAM_PROJECTION_MODE mode) override;

    // The in-engine windows living in this window; not owned.
    std::vector<gWinInterface*> childWindows;
};
