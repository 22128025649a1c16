// A frame dialog drawn on demand under Xvfb: ticks only from the test, each frame (its scene, then its
// GUI) captured by the window's own snapshot.
#pragma once

#include "engine/gui/guiController.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/widget.h"
#include "engine/renderer/texture.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace roveze_test
{

template <class Dialog> class drawnDialog : public Dialog
{
public:
    template <class... A> explicit drawnDialog(A&&... arguments) : Dialog(std::forward<A>(arguments)...)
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
        RIR::SYSTEM::winMain::draw();
        this->getGuiController()->render();
        captured = this->snap(shot);
    }
    void tick()
    {
        this->tickUPS();
        this->tickFPS();
        this->refresh();
    }
    // Passes of the loop until no widget of the dialog is in a colour change (they run by the time that
    // passes, 250 ms), then one more, whose frame shows the settled colours; false when they were still
    // changing after 5 s.
    template <class Loop> bool passUntilColoursSettle(Loop& loop)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
        {
            tick();
            loop.pass();
        } while (changingColour() && std::chrono::steady_clock::now() < until);
        tick();
        loop.pass();
        return !changingColour();
    }
    bool changingColour()
    {
        auto* gui = dynamic_cast<RIR::GUI::guiController*>(this->getGuiController());
        for (int i = 0; gui && i < gui->getWidgetsCount(); ++i)
            if (const RIR::GUI::widget* w = gui->getWidget(i))
                if (w->hasFlag(RIR::GUI::WFLAGS_COLOR_TRANSITION))
                    return true;
        return false;
    }
    // The last frame as RGBA rows from the bottom up; empty before one was captured.
    std::vector<std::uint8_t> rgba()
    {
        std::vector<std::uint8_t> out;
        if (!captured)
            return out;
        for (int y = 0; y < shotHeight(); ++y)
            for (int x = 0; x < shotWidth(); ++x)
            {
                const unsigned char* p = shot.getPixelMemStart(unsigned(x), unsigned(y));
                out.insert(out.end(), {p[2], p[1], p[0], 255});
            }
        return out;
    }
    int shotWidth() const { return int(shot.getWidth()); }
    int shotHeight() const { return int(shot.getHeight()); }

    bool captured = false;
    RIR::TEXTURE::texture shot{nullptr};
};

} // namespace roveze_test
