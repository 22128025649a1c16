#include "platform/sdlWindow.h"
#include "tests/platform/platformWindowTest.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using namespace RIR::PLATFORM;
using namespace roveze_test;

TEST(sdlWindow, classesAreUniqueAndStayWhileWindowsExist)
{
    ASSERT_TRUE(isVideoAvailable());
    WNDCLASS c;
    c.className = "SDLWINDOWTEST";
    c.instance = getModuleHandle();
    c.procedure = defWindowProc;
    ASSERT_TRUE(registerClass(c));
    EXPECT_FALSE(registerClass(c));
    HWND hwnd = createWindow(0, c.className, "x", WS_CAPTION, 0, 0, 64, 64);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(unregisterClass(c.className, c.instance));
    EXPECT_TRUE(destroyWindow(hwnd));
    EXPECT_FALSE(destroyWindow(hwnd));
    EXPECT_TRUE(unregisterClass(c.className, c.instance));
    EXPECT_EQ(createWindow(0, c.className, "x", WS_CAPTION, 0, 0, 64, 64), nullptr);
    WNDCLASS unnamed;
    EXPECT_FALSE(registerClass(unnamed));
}

TEST(sdlWindow, createSendsCreateAndDestroySendsDestroy)
{
    drain();
    HWND hwnd = makeWindow();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front().msg, (unsigned)WM_CREATE);
    EXPECT_TRUE(isWindowVisible(hwnd));
    destroy(hwnd);
    EXPECT_EQ(only({WM_DESTROY}).size(), 1u);
}

TEST(sdlWindow, outerRectangleRoundTrips)
{
    HWND hwnd = makeWindow(200, 100);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(setWindowPos(hwnd, 120, 80, 320, 240, SWP_FRAMECHANGED));
    pumpAll();
    RECT r;
    ASSERT_TRUE(getWindowRect(hwnd, r));
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
    RECT client;
    ASSERT_TRUE(getClientRect(hwnd, client));
    EXPECT_EQ(client.left, 0);
    EXPECT_LE(client.right, 320);
    POINT p;
    p.x = 130;
    p.y = 90;
    ASSERT_TRUE(screenToClient(hwnd, p));
    POINT back = p;
    ASSERT_TRUE(clientToScreen(hwnd, back));
    EXPECT_EQ(back.x, 130);
    EXPECT_EQ(back.y, 90);
    EXPECT_GT(getScreenWidth(), 0);
    EXPECT_GT(getScreenHeight(), 0);
    destroy(hwnd);
}

TEST(sdlWindow, stylesCursorsAndUserData)
{
    HWND hwnd = makeWindow();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(setWindowUserData(hwnd, 1234));
    EXPECT_EQ(getWindowUserData(hwnd), 1234);
    EXPECT_TRUE(setWindowStyle(hwnd, WS_CAPTION | WS_SYSMENU));
    EXPECT_FALSE(isWindowVisible(hwnd));
    EXPECT_EQ(getWindowStyle(hwnd), (std::uint32_t)(WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(setWindowStyle(hwnd, WS_CAPTION | WS_VISIBLE));
    EXPECT_TRUE(isWindowVisible(hwnd));
    EXPECT_TRUE(setClassStyle(hwnd, CS_OWNDC | CS_NOCLOSE));
    EXPECT_EQ(getClassStyle(hwnd), (std::uint32_t)(CS_OWNDC | CS_NOCLOSE));
    EXPECT_NE(loadCursor(IDC_ARROW), nullptr);
    EXPECT_NE(loadCursor(IDC_HAND), loadCursor(IDC_ARROW));
    EXPECT_EQ(loadCursor(12345), nullptr);
    EXPECT_TRUE(setClassCursor(hwnd, loadCursor(IDC_WAIT)));
    EXPECT_TRUE(setWindowText(hwnd, "Caf\xC3\xA9"));
    EXPECT_EQ(getWindowText(hwnd), "Caf\xC3\xA9");
    EXPECT_EQ(showWindow(hwnd, SW_HIDE), true); // was visible
    EXPECT_EQ(showWindow(hwnd, SW_SHOW), false);
    destroy(hwnd);
    EXPECT_EQ(getWindowUserData(hwnd), 0);
    EXPECT_FALSE(setWindowUserData(hwnd, 1));
}

TEST(sdlWindow, glContextDrawsIntoTheWindow)
{
    HWND hwnd = makeWindow(64, 64);
    ASSERT_NE(hwnd, nullptr);
    HDC dc = getDC(hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(windowFromDC(dc), hwnd);
    HGLRC context = createGLContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(makeCurrent(dc, context));
    EXPECT_TRUE(initGLExtensions());
    glViewport(0, 0, 64, 64);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_TRUE(swapBuffers(dc));
    EXPECT_TRUE(deleteGLContext(context));
    EXPECT_FALSE(deleteGLContext(context));
    EXPECT_FALSE(makeCurrent(dc, context));
    EXPECT_TRUE(releaseDC(hwnd, dc));
    destroy(hwnd);
    EXPECT_EQ(getDC(hwnd), nullptr);
}
