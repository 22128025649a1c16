// The concrete engine window: caption, style, geometry (y from the bottom of the screen), full screen,
// cursors, its two tick timers and the window-wide input delegates.
//
// winMain.cpp: construction, hooks, style, geometry, cursors, delegates and ticks; winMainXml.cpp: the
// XML form "MAIN_WINDOW".
#pragma once

#include "engine/math/point3.h"
#include "engine/system/field.h"
#include "engine/system/thread.h"
#include "engine/system/winBase.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
class xmlNode;
} // namespace XML
} // namespace IO

namespace SYSTEM
{

class winMain : public winBase
{
public:
    // tickAlways: the tick timers post their wake-up message at every tick; otherwise only while an
    // update or a frame is asked for. An empty class name gets one generated when the window is made.
    winMain(RENDERING::renderer* render, RENDERING::audioRenderer* audio, bool fullScreen, bool tickAlways,
            const std::string& className);
    ~winMain() override;

    // Ticks per second of the update and frame timers (25 each); a rate of 0 or less leaves the
    // timer's period as it was.
    field<int> preferredUpdatesPerSecond;
    field<int> preferredFramesPerSecond;

    void showButtonClose(bool shown) override;
    bool isButtonClose() const override { return buttonClose; }
    void showButtonRestore(bool shown) override;
    bool isButtonRestore() const override { return buttonRestore; }
    void showButtonMinimized(bool shown) override;
    bool isButtonMinimized() const override { return buttonMinimize; }
    void setResizable(bool resizable) override;
    MATH::point2<float> getAbsoluteBaricenter() override;
    void setMousePosition(const MATH::point2<float>& p) override;
    void setMousePosition(float x, float y) override;

    void registerAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) override;
    void unRegisterAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) override;
    void registerInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) override;
    void unRegisterInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) override;
    void registerDropFileEventCallBack(INPUT::dropFileEventDelegate& d) override;
    void unRegisterDropFileEventCallBack(INPUT::dropFileEventDelegate& d) override;
    // The absolute delegates of one event type (0 to 46), in registration order.
    const std::list<INPUT::inputEventDelegate>& getAbsoluteInputEventCallBacks(INPUT::EVENT_TYPE type) const;

    void setMouseCursor(PLATFORM::HCURSOR cursor) override;
    void setPreviousMouseCursor() override;
    const PLATFORM::HCURSOR& getMouseCursor() const override { return cursor; }
    const PLATFORM::HCURSOR& getPreviousMouseCursor() const override { return previousCursor; }

    virtual void setCaption(const std::wstring& caption);
    virtual const std::wstring& getCaption() const { return caption; }
    virtual void showToolWindow(bool toolWindow);
    virtual bool isToolWindow() const { return toolWindow; }
    // Positions and sizes are of the outer rectangle in pixels; y from the bottom of the screen to
    // the window's bottom edge.
    virtual void setRect2D(float x, float y, float width, float height);
    virtual void setPosition(float x, float y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();
    virtual void setSize(float width, float height);
    virtual void setWidth(float width);
    virtual float getWidth();
    virtual void setHeight(float height);
    virtual float getHeight();
    virtual void startScreenSaver() {}
    virtual void startMonitorPower() {}
    // Every message the window procedure does not handle itself.
    virtual void wndProcMsg(unsigned int, PLATFORM::WPARAM, PLATFORM::LPARAM) {}
    // Drops the rendering context's and the GUI's GPU resources and the input state.
    virtual bool deInit();
    // The scene graph's update, respectively render, traversal (the main loop calls draw with the
    // context current and swaps the buffers after the GUI); windows that replace them call these to keep
    // their graph running.
    bool update() override;
    void draw() override;

    // A window whose input is disabled is given no mouse, keyboard, drop or close-button input (a modal
    // dialog disables its parent); its own messages and ticks go on. Kept until the native window
    // exists, then applied to it; read from the native window while there is one.
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const;
    // Raises the native window above the others and asks for the input focus; false without one.
    bool bringToForeground();

    bool isFullScreen() const { return fullScreen; }
    // Covers the screen, or gives the window back its earlier rectangle; only with a native window.
    void setFullScreen(bool fullScreen, bool showTitleBar);

    PLATFORM::HICON getHIcon() const { return icon; }
    void setHIcon(PLATFORM::HICON i) { icon = i; }
    bool isMainWindow() const { return mainWindow; }
    // Closing the main window ends the process.
    void setMainWindow(bool m) { mainWindow = m; }
    bool getDropFiles() const { return dropFiles; }
    void setDropFiles(bool d) { dropFiles = d; }
    bool isGuiUpdateEnabled() const { return guiUpdateEnabled; }
    void setGuiUpdateEnabled(bool e) { guiUpdateEnabled = e; }
    bool isGuiRenderEnabled() const { return guiRenderEnabled; }
    void setGuiRenderEnabled(bool e) { guiRenderEnabled = e; }
    const std::string& getClassName() const { return className; }
    // Invoked (without arguments) by the main loop after it erased the window.
    void setErasedDelegate(const sharedPointer<delegate>& d) { erasedDelegate = d; }

    // Reads the integer attributes "SKIN", "X", "Y", "WIDTH", "HEIGHT", "BUTTON_CLOSE",
    // "BUTTON_RESTORE", "BUTTON_MINIMIZE", "TOOLWIN" and "RESIZABLE" that are present; always true.
    bool openFromXML(IO::XML::xmlElement& element);
    // Adds an element "MAIN_WINDOW" with the skin, caption, rectangle and flags under parent.
    bool saveToXML(IO::XML::xmlNode* parent);

    std::uint32_t getUpdateTickCount() const { return updateTicks; }
    std::uint32_t getFrameTickCount() const { return frameTicks; }

protected:
    // With the update context and the program paths, but without the other contexts, GUI, timers or
    // change delegates.
    winMain();

    // Tick handlers of the two timer threads: count, then post 2024 (update) or 2025 (frame) to wake
    // the main loop; the LessMsg forms post only while an update or a frame is asked for.
    void tickUPS();
    void tickFPS();
    void tickUPSLessMsg();
    void tickFPSLessMsg();
    // The change delegates of the two preferred rates.
    void onPreferredUPSChange();
    void onPreferredFPSChange();

    // Owned; the main loop starts them once the native window exists.
    threadTimer* updateTimer = nullptr;
    threadTimer* frameTimer = nullptr;

private:
    friend class application;

    // True when count has moved past last; counts wrap, so the difference decides.
    static bool isNewer(std::uint32_t count, std::uint32_t last)
    {
        return static_cast<std::int32_t>(count - last) > 0;
    }
    void updateRect();
    void changeRect();
    void updateStyle();
    void postTick(unsigned int message);

    bool guiUpdateEnabled = true;
    bool guiRenderEnabled = true;
    sharedPointer<delegate> erasedDelegate;
    std::string className;
    MATH::point3<float> position;
    MATH::point3<float> size;
    MATH::point3<float> savedPosition;
    MATH::point3<float> savedSize;
    bool fullScreen = false;
    std::wstring caption;
    bool buttonClose = true;
    bool buttonRestore = true;
    bool buttonMinimize = true;
    bool toolWindow = false;
    PLATFORM::HCURSOR cursor = nullptr;
    PLATFORM::HCURSOR previousCursor = nullptr;
    PLATFORM::HICON icon = nullptr;
    bool mouseTracked = false;
    bool mainWindow = false;
    bool dropFiles = false;
    bool inputEnabled = true;
    // Where the timer threads post; set while the native window exists.
    std::atomic<PLATFORM::HWND> tickTarget{nullptr};
    // Written by the timer threads, read by the main loop.
    std::atomic<std::uint32_t> lastFrameTick{0};
    std::atomic<std::uint32_t> frameTicks{0};
    std::atomic<std::uint32_t> lastUpdateTick{0};
    std::atomic<std::uint32_t> updateTicks{0};
    std::list<INPUT::inputEventDelegate> absoluteDelegates[INPUT::EVENT_NONE];
};

} // namespace SYSTEM
} // namespace RIR
