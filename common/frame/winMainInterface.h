// The base of every operating-system window of the application: the window interface joined with the
// engine's operating-system window, which gets an OpenGL and an audio renderer of its own. It owns the
// tool panels every tool shares and keeps the in-engine windows living inside it.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderGL.h"

#include <vector>

class gToolboxHelp;
class gToolboxPlane;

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
    // The child windows apply their geometry again, then the window is drawn anew.
    void resize(int width, int height) override;
    // The engine's own reaction is not wanted.
    void maximized() override {}
    // Hides every child window.
    virtual void hideAll();
    // Stores the language in the settings, writes the settings file of the program folder and
    // translates the window again.
    virtual void changeLanguage(int language);

    // Made by the constructor, released by the destructor; the main program initialises them.
    gToolboxHelp* toolboxHelp = nullptr;
    gToolboxPlane* toolboxPlane = nullptr;
    // The in-engine windows living in this window; not owned.
    std::vector<gWinInterface*> childWindows;
};
