// An engine window for the scene-graph tests whose ticks come only from tick(), and an application
// that runs the main loop one pass at a time.
#pragma once

#include "engine/renderer/audioRenderer.h"
#include "engine/gui/application.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/system/inputContext.h"
#include "engine/gui/winMain.h"

#include <functional>

namespace roveze_test
{

// Made before the window that uses it.
struct sceneWindowParts
{
    RIR::RENDERING::audioRenderer audio;
};

class sceneWindow : public sceneWindowParts, public RIR::SYSTEM::winMain
{
public:
    // initGui: a window no application creates makes its GUI's desktop here, as the application would.
    explicit sceneWindow(RIR::RENDERING::renderer* render, bool initGui = false)
        : winMain(render, &audio, false, true, "")
    {
        delete updateTimer;
        updateTimer = nullptr;
        delete frameTimer;
        frameTimer = nullptr;
        if (initGui && gui)
            gui->init();
    }

    // One update tick and one frame tick, as the timer threads count them, and both asked for.
    void tick()
    {
        tickUPS();
        tickFPS();
        refresh();
    }
    // A mouse event as the window procedure queues it; the GUI update hands it out.
    void queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_TYPE type, float x, float y)
    {
        using RIR::SYSTEM::INPUT::inputEvent;
        getInputContext()->events.emplace_back(
            type, RIR::SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, x, y, 0, 0, 0)));
    }
    // The scene graph's render, then afterDraw while the frame is still in the back buffer.
    void draw() override
    {
        winMain::draw();
        if (afterDraw)
            afterDraw();
    }

    std::function<void()> afterDraw;
};

class passApplication : public RIR::SYSTEM::application
{
public:
    passApplication() : application("") {}
    // One pass that does not wait for a message at its end.
    bool pass() { return runPass(false); }
};

} // namespace roveze_test
