// An engine window draws its whole client area: after its first size and after every resize, the
// viewport and scissor its draw starts with cover the window, whatever the GUI pass of the frame before
// left in force.
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using namespace RIR;

namespace
{

const std::array<int, 3> FILL = {40, 160, 90};

// What the window's draw saw: the viewport in force when it began and the client area after its clear.
struct drawnFrame
{
    std::array<GLint, 4> viewport{};
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    int unfilledPixels() const
    {
        int count = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            count += rgba[i] != FILL[0] || rgba[i + 1] != FILL[1] || rgba[i + 2] != FILL[2];
        return count;
    }
};

class drawingArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PLATFORM::isVideoAvailable());
        win.afterDraw = [this] {
            const RENDERING::renderingContext* ctx = win.getRenderingContext();
            drawnFrame& f = last;
            glGetIntegerv(GL_VIEWPORT, f.viewport.data());
            glClearColor(FILL[0] / 255.0f, FILL[1] / 255.0f, FILL[2] / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            f.width = ctx->width.cV();
            f.height = ctx->height.cV();
            f.rgba.assign(std::size_t(f.width) * std::size_t(f.height) * 4, 0);
            glFinish();
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        };
    }

    // Dispatches the window's messages until its drawing area has the window's client size; false when it
    // has not come within a bound far beyond any loaded machine's answer.
    bool awaitClientSize(int& width, int& height)
    {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const RENDERING::renderingContext* ctx = win.getRenderingContext();
        PLATFORM::RECT client{};
        while (std::chrono::steady_clock::now() < bound)
        {
            app.pass();
            if (PLATFORM::getClientRect(win.getHWnd(), client) && ctx->width.cV() == client.right &&
                ctx->height.cV() == client.bottom && client.right > 1)
            {
                width = client.right;
                height = client.bottom;
                return true;
            }
            PLATFORM::MSG msg;
            if (PLATFORM::waitMessage(msg, 100))
                PLATFORM::dispatchMessage(msg);
        }
        return false;
    }
    // Frames until the window's drawable has taken the client size (at the first buffer swap after a
    // size change), then the frame that follows a GUI pass at that size.
    const drawnFrame& drawFrames()
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            win.tick();
            app.pass();
        }
        return last;
    }

    roveze_test::passApplication app;
    RENDERING::renderGL gl;
    roveze_test::sceneWindow win{&gl};
    drawnFrame last;
};

} // namespace

TEST_F(drawingArea, theWholeClientAreaIsDrawnAfterTheFirstSizeAndAfterEachResize)
{
    // The first row is the size the window is made with, the others resizes of the native window.
    const struct
    {
        int width, height;
    } sizes[] = {{400, 300}, {520, 360}, {360, 200}};
    win.setRect2D(0, 0, float(sizes[0].width), float(sizes[0].height));
    ASSERT_TRUE(app.addWin(&win));
    for (const auto& size : sizes)
    {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (&size != &sizes[0])
            win.setSize(float(size.width), float(size.height));
        int width = 0, height = 0;
        ASSERT_TRUE(awaitClientSize(width, height)) << name;
        const drawnFrame& f = drawFrames();
        ASSERT_EQ(f.width, width) << name;
        roveze_test::writePngArtefact("drawingArea_" + name, f.width, f.height, f.rgba);
        EXPECT_EQ(f.viewport, (std::array<GLint, 4>{0, 0, width, height})) << name;
        EXPECT_EQ(f.unfilledPixels(), 0) << name << ": of " << width * height;
    }
}
