// An engine window drawn on demand for tests under Xvfb: no timer threads, ticks only from the caller,
// and each frame (its scene graph over black, then its GUI) captured by the window's own snapshot.
#pragma once

#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/texture.h"

#include <GL/gl.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace roveze_test
{

template <class Window> class drawnWindow : public Window
{
public:
    template <class... Args> explicit drawnWindow(Args&&... args) : Window(std::forward<Args>(args)...)
    {
        delete this->updateTimer;
        this->updateTimer = nullptr;
        delete this->frameTimer;
        this->frameTimer = nullptr;
        this->setGuiRenderEnabled(false);
    }
    void draw() override
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The engine window's scene graph.
        this->RIR::SYSTEM::winMain::draw();
        this->getGuiController()->render();
        captured = this->snap(shot);
    }
    // One update and one frame, as the timer threads would ask for them.
    void tick()
    {
        this->tickUPS();
        this->tickFPS();
        this->refresh();
    }
    // The last captured frame as RGBA rows from the bottom up.
    std::vector<std::uint8_t> rgba()
    {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < int(shot.getHeight()); ++y)
            for (int x = 0; x < int(shot.getWidth()); ++x)
            {
                const unsigned char* p = shot.getPixelMemStart(unsigned(x), unsigned(y));
                out.insert(out.end(), {p[2], p[1], p[0], 255});
            }
        return out;
    }

    bool captured = false;
    RIR::TEXTURE::texture shot{nullptr};
};

} // namespace roveze_test
