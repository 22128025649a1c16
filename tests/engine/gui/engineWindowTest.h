// Engine windows for the tests: a GUI with made-up widgets at fixed rectangles, a window that counts its
// hooks and ticks only when a test tells it, and an application that runs single passes.
#pragma once

#include "engine/gui/application.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "platform/sdlMessages.h"
#include "tests/support/recordingRenderer.h"

#include <mutex>
#include <string>
#include <vector>

namespace roveze_test
{

using namespace RIR;
using namespace RIR::SYSTEM;

// A widget is only an address here; the GUI answers lookups from rectangles.
struct fakeWidget
{
    float left, bottom, right, top;
};

inline GUI::widget* asWidget(fakeWidget& w)
{
    return reinterpret_cast<GUI::widget*>(&w);
}

struct droppedFile
{
    GUI::widget* target;
    std::string fileName;
    std::string extension;
    bool folder;
    std::uint32_t sizeLow;
};

class recordingGui : public GUI::guiControllerInterface
{
public:
    void init() override { log.push_back("gui.init"); }
    void update() override { log.push_back("gui.update"); }
    void render() override { log.push_back("gui.render"); }
    bool discard() override { return true; }
    unsigned long waitGuiMutex(unsigned long) override
    {
        lock.lock();
        held++;
        return 0;
    }
    bool releaseGuiMutex() override
    {
        held--;
        lock.unlock();
        return true;
    }
    GUI::widget* getFocusedWidget() override { return focused; }
    // The last widget added lies on top.
    GUI::widget* getWidgetBelowMouse(float x, float y) override
    {
        lookupsHeld += held > 0 ? 1 : 0;
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            if (x >= (*it)->left && x < (*it)->right && y >= (*it)->bottom && y < (*it)->top)
                return asWidget(**it);
        return nullptr;
    }
    GUI::widget* getDesktopWidget() override { return asWidget(desktop); }
    void invokeDropFileEventDelegate(GUI::widget* target, sharedPointer<INPUT::dropFileEvent>& event) override
    {
        drops.push_back(
            {target, event->fileName, event->extension, event->folder, event->findData.nFileSizeLow});
    }
    void registerInputEventCallBack(INPUT::EVENT_TYPE, INPUT::inputEventDelegate&) override {}
    void unRegisterInputEventCallBack(INPUT::EVENT_TYPE, INPUT::inputEventDelegate&) override {}
    void registerDropFileEventCallBack(INPUT::dropFileEventDelegate&) override {}
    void unRegisterDropFileEventCallBack(INPUT::dropFileEventDelegate&) override {}
    bool setFullScreenTitleBar(bool shown) override
    {
        log.push_back(shown ? "titleBar.on" : "titleBar.off");
        return true;
    }
    bool refreshWidget(const std::string&) override { return true; }
    void setSkin(GUI_SKIN s) override { skin = s; }
    GUI_SKIN getSkin() const override { return skin; }

    std::vector<fakeWidget*> widgets;
    fakeWidget desktop{0, 0, 10000, 10000};
    GUI::widget* focused = nullptr;
    std::vector<droppedFile> drops;
    std::vector<std::string> log;
    int lookupsHeld = 0;
    GUI_SKIN skin = GUI_XP_SKIN;

private:
    std::recursive_mutex lock;
    int held = 0;
};

// Made before the window that uses them.
struct testWindowParts
{
    std::vector<std::string> calls;
    roveze_test::recordingRenderer render{&calls};
    RENDERING::audioRenderer audio;
};

// Ticks come only from tick(); the GUI is a recording one.
class testWindow : public testWindowParts, public winMain
{
public:
    explicit testWindow(const std::string& className = "", bool tickAlways = true)
        : winMain(&render, &audio, false, tickAlways, className)
    {
        delete updateTimer;
        updateTimer = nullptr;
        delete frameTimer;
        frameTimer = nullptr;
        delete gui;
        gui = recording = new recordingGui;
        setSize(200, 150);
    }
    ~testWindow() override
    {
        delete gui;
        gui = nullptr;
    }

    bool init() override
    {
        calls.push_back("window.init");
        initPass = getApplication()->getPassCount();
        if (onInit)
            onInit(*this);
        return initResult;
    }
    bool update() override
    {
        updates++;
        calls.push_back("window.update");
        if (onUpdate)
            onUpdate(*this);
        return true;
    }
    void draw() override { calls.push_back("window.draw"); }
    void resize(int w, int h) override { resizes.push_back({w, h}); }
    void windowIsClosing(bool& close) override
    {
        if (vetoClose)
            close = false;
    }
    void wndProcMsg(unsigned int msg, PLATFORM::WPARAM, PLATFORM::LPARAM) override
    {
        if (onMessage)
            onMessage(*this, msg);
    }
    bool deInit() override
    {
        calls.push_back("window.deInit");
        return winMain::deInit();
    }

    // As the update timer's thread does.
    void tick(int updateTicks, int frameTicks)
    {
        for (int i = 0; i < updateTicks; ++i)
            tickUPS();
        for (int i = 0; i < frameTicks; ++i)
            tickFPS();
    }
    void tickQuietly() { tickUPSLessMsg(); }
    threadTimer* getUpdateTimer() { return updateTimer; }

    recordingGui* recording = nullptr;
    int updates = 0;
    unsigned int initPass = 0;
    bool initResult = true;
    bool vetoClose = false;
    std::vector<std::pair<int, int>> resizes;
    void (*onInit)(testWindow&) = nullptr;
    void (*onUpdate)(testWindow&) = nullptr;
    void (*onMessage)(testWindow&, unsigned int) = nullptr;
};

// Runs the main loop one pass at a time.
class testApplication : public application
{
public:
    testApplication() : application("") {}
    // One pass that does not wait for a message at its end.
    bool pass() { return runPass(false); }
};

} // namespace roveze_test
