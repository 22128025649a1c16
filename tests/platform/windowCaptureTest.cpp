#include "platform/windowCapture.h"

#include "platform/sdlWindow.h"
#include "tests/platform/platformWindowTest.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <thread>

using namespace RIR::PLATFORM;
using namespace roveze_test;

namespace
{

// Blue, green, red of pixel (x, y) of a bottom-up bitmap, y counted from the top.
std::uint32_t bgrAt(HBITMAP bitmap, int x, int y)
{
    const std::uint8_t* p =
        bitmap->bits.data() +
        static_cast<std::size_t>(bitmap->header.biHeight - 1 - y) * dibRowBytes(bitmap->header.biWidth) +
        static_cast<std::size_t>(x) * 3;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

const std::uint32_t RED = 0x0000FF, BLUE = 0xFF0000, BLACK = 0;

} // namespace

TEST(windowCapture, sectionsAreBlackBottomUpAndPaddedRows)
{
    HBITMAP bitmap = createDIBSection24(101, 2);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_TRUE(isDIBSection(bitmap));
    EXPECT_EQ(304u * 2, bitmap->header.biSizeImage);
    EXPECT_EQ(24, bitmap->header.biBitCount);
    EXPECT_EQ(std::vector<std::uint8_t>(608, 0), bitmap->bits);
    bitmap->bits.pop_back();
    EXPECT_FALSE(isDIBSection(bitmap));
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_FALSE(deleteObject(nullptr));
    EXPECT_EQ(nullptr, createDIBSection24(0, 5));
    EXPECT_EQ(nullptr, createDIBSection24(5, DIB_SIDE_LIMIT + 1));
}

TEST(windowCapture, copiesTheDrawnClientAreaFromAnotherThread)
{
    HWND hwnd = makeWindow(64, 48);
    ASSERT_NE(hwnd, nullptr);
    HDC dc = getDC(hwnd);
    HGLRC context = createGLContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(makeCurrent(dc, context));
    auto drawFrame = [&]
    {
        glViewport(0, 0, 64, 48);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The top eight rows blue (GL counts rows from the bottom).
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 40, 64, 8);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glFinish();
        return swapBuffers(dc);
    };
    std::uint64_t id = getWindowCaptureId(hwnd);
    ASSERT_NE(0u, id);

    HBITMAP whole = createDIBSection24(64, 48);
    HBITMAP shifted = createDIBSection24(64, 48);
    bool copied = false, copiedShifted = false;
    // The display shows a swapped frame a moment later and a frame swapped before the window was
    // mapped shows nowhere: draw again until both copies, made on another thread, see the frame. The
    // copies read the screen, where the windows of tests running beside this one may lie over the window
    // for as long as they run: it is raised above them before each frame.
    auto frameSeen = [&]
    {
        return copied && copiedShifted && bgrAt(whole, 5, 0) == BLUE && bgrAt(whole, 5, 40) == RED &&
               bgrAt(shifted, 10, 5) == BLUE && bgrAt(shifted, 63, 47) == RED;
    };
    for (int i = 0; i < 200 && !frameSeen(); ++i)
    {
        ASSERT_TRUE(setForegroundWindow(hwnd));
        ASSERT_TRUE(drawFrame());
        pumpAll();
        std::thread capture(
            [&]
            {
                copied = copyWindowToBitmap(id, whole, 0, 0, 64, 48);
                copiedShifted = copyWindowToBitmap(id, shifted, 10, 5, 64, 48);
            });
        capture.join();
        if (!frameSeen())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copiedShifted);
    EXPECT_EQ(BLUE, bgrAt(whole, 5, 0));
    EXPECT_EQ(BLUE, bgrAt(whole, 63, 7));
    EXPECT_EQ(RED, bgrAt(whole, 5, 8));
    EXPECT_EQ(RED, bgrAt(whole, 63, 47));
    // Copied to (10, 5) of the bitmap: what lies left of and above it stays black.
    EXPECT_EQ(BLACK, bgrAt(shifted, 9, 20));
    EXPECT_EQ(BLACK, bgrAt(shifted, 20, 4));
    EXPECT_EQ(BLUE, bgrAt(shifted, 10, 5));
    EXPECT_EQ(RED, bgrAt(shifted, 63, 47));

    EXPECT_FALSE(copyWindowToBitmap(0, whole, 0, 0, 64, 48));
    EXPECT_FALSE(copyWindowToBitmap(id, nullptr, 0, 0, 64, 48));
    deleteObject(whole);
    deleteObject(shifted);
    deleteGLContext(context);
    releaseDC(hwnd, dc);
    destroy(hwnd);
    EXPECT_EQ(0u, getWindowCaptureId(hwnd));
    HBITMAP after = createDIBSection24(4, 4);
    EXPECT_FALSE(copyWindowToBitmap(id, after, 0, 0, 4, 4));
    deleteObject(after);
}
