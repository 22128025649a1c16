// Roveze start routine: the engine application and the main window, then the main loop.
#include "engine/gui/application.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderGL.h"
#include "platform/fileReplace.h"
#include "platform/sdlWindow.h"

#include <GL/gl.h>

namespace
{

// The main window until the application's own main window exists: an empty 3-D area.
class shellWindow : public RIR::SYSTEM::winMain
{
public:
    shellWindow(RIR::RENDERING::renderer* render, RIR::RENDERING::audioRenderer* audio)
        : winMain(render, audio, false, true, "")
    {
    }
    void draw() override
    {
        glClearColor(0.18f, 0.2f, 0.24f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace

int main(int, char**)
{
    // A save past the file-size limit then fails and keeps the old file, instead of ending the
    // program with everything not yet saved.
    RIR::PLATFORM::keepRunningPastFileSizeLimit();
    RIR::SYSTEM::application app("");
    RIR::RENDERING::renderGL render;
    RIR::RENDERING::audioRenderer audio;
    shellWindow window(&render, &audio);
    window.setCaption(L"Roveze");
    window.setMainWindow(true);
    window.setDropFiles(true);
    float width = 1024.0f, height = 720.0f;
    window.setRect2D((RIR::PLATFORM::getScreenWidth() - width) * 0.5f,
                     (RIR::PLATFORM::getScreenHeight() - height) * 0.5f, width, height);
    app.addWin(&window);
    return app.mainLoop();
}
