// A main window as the program's will be, for drawing tests and benchmarks under Xvfb: the standard GUI
// built at its initialisation, a plain background for its scene, ticks only from the caller, and each
// finished frame (the GUI included) captured by the window's own snapshot when asked to.
#pragma once

#include "common/frame/winMainInterface.h"
#include "engine/gui/guiControllerInterface.h"
#include "tests/support/panelHost.h"

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

namespace roveze_test
{

// Runs the main loop one pass at a time.
class frameApplication : public panelApplication
{
public:
    bool pass() { return runPass(false); }
};

// An engine window that ticks only when the caller asks and captures each finished frame (the GUI
// included) with the window's own snapshot; the derived window's draw calls renderGuiAndCapture last.
template <class Window> class steppedWindow : public Window
{
public:
    template <class... Arguments> explicit steppedWindow(Arguments&&... arguments)
        : Window(std::forward<Arguments>(arguments)...)
    {
        delete this->updateTimer;
        this->updateTimer = nullptr;
        delete this->frameTimer;
        this->frameTimer = nullptr;
        // draw renders the GUI itself, so the capture holds it.
        this->setGuiRenderEnabled(false);
    }
    // One update and one frame, as the timer threads would ask for them.
    void tick()
    {
        this->tickUPS();
        this->tickFPS();
        this->refresh();
    }
    // The last captured frame as RGBA rows from the bottom up; empty unless it has that size.
    std::vector<std::uint8_t> rgba(int width, int height)
    {
        std::vector<std::uint8_t> out;
        if (!captured || int(shot.getWidth()) != width || int(shot.getHeight()) != height)
            return out;
        out.reserve(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* p = shot.getPixelMemStart(unsigned(x), unsigned(y));
                out.insert(out.end(), {p[2], p[1], p[0], 255});
            }
        return out;
    }

    bool capture = true;
    bool captured = false;
    RIR::TEXTURE::texture shot{nullptr};

protected:
    void renderGuiAndCapture()
    {
        this->getGuiController()->render();
        captured = capture && this->snap(shot);
    }
};

class hostMainWindow : public steppedWindow<winMainInterface>
{
public:
    hostMainWindow(applicationInterface* app, std::array<int, 3> background)
        : steppedWindow(false, false, ""), background(background)
    {
        appInterface = app;
    }
    bool init() override
    {
        built = widgetsInit();
        setGuiLanguage();
        onChangeProjectionToPersp(nullptr);
        return built;
    }
    void draw() override
    {
        // The whole window, whatever scissor the last GUI pass left.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderGuiAndCapture();
    }

    // Gives the window that size, hands it to the loop and runs the passes that create it; whether it was
    // built and its drawing area has the size.
    bool openIn(frameApplication& loop, int width, int height)
    {
        setRect2D(0, 0, float(width), float(height));
        loop.addWin(this);
        for (int i = 0; i < 3; ++i)
            loop.pass();
        return built && getRenderingContext()->width.cV() >= width;
    }

    const std::array<int, 3> background;
    bool built = false;
};

// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the bottom) of an RGBA frame that many pixels wide
// whose colour differs from background by 12 or more (summed over red, green and blue).
inline int drawnIn(const std::vector<std::uint8_t>& rgba, int width, const std::array<int, 3>& background, int x0,
                   int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const int d = std::abs(rgba[i] - background[0]) + std::abs(rgba[i + 1] - background[1]) +
                          std::abs(rgba[i + 2] - background[2]);
            n += d >= 12;
        }
    return n;
}

} // namespace roveze_test
