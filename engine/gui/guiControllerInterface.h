// What an engine window, its window procedure and the main loop ask of the GUI of the window. The GUI
// controller implements it; windows hold their GUI through it.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/inputEvent.h"
#include "engine/system/sharedPointer.h"

#include <string>

namespace RIR
{
namespace GUI
{

class widget;

class guiControllerInterface
{
public:
    // Which skin image the widgets are drawn with.
    enum GUI_SKIN : int
    {
        GUI_DEFAULT_SKIN = 0,
        GUI_XP_SKIN = 1,
        GUI_PLASTIQUE_SKIN = 2,
        GUI_RAG_SKIN = 3,
        GUI_IBRID_SKIN = 4,
    };

    virtual ~guiControllerInterface() = default;

    // Once, after the window's OpenGL context exists.
    virtual void init() = 0;
    // Once per update of the window: hands the queued input events to widgets and the window's
    // absolute delegates, then updates the widgets.
    virtual void update() = 0;
    // Once per frame of the window, after its own drawing.
    virtual void render() = 0;
    // Releases the widgets and their GPU resources.
    virtual bool discard() = 0;

    // The GUI mutex serialises the input queue and the widget tree between threads. The result of a
    // wait is the system's wait code: 0 acquired, 0x102 timed out (0xFFFFFFFF waits without limit).
    virtual unsigned long waitGuiMutex(unsigned long timeoutMs) = 0;
    virtual bool releaseGuiMutex() = 0;

    // The widget with the keyboard focus; null when none has it.
    virtual widget* getFocusedWidget() = 0;
    // The topmost visible widget at a client position (y from the bottom); null when none.
    virtual widget* getWidgetBelowMouse(float x, float y) = 0;
    // The canvas covering the whole window; null before init.
    virtual widget* getDesktopWidget() = 0;
    // Calls the widget's drop-file delegates with the event, at once.
    virtual void invokeDropFileEventDelegate(widget* target,
                                             SYSTEM::sharedPointer<SYSTEM::INPUT::dropFileEvent>& event) = 0;

    // The delegate lists of the desktop widget: events that reach the window background.
    virtual void registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                            SYSTEM::INPUT::inputEventDelegate& d) = 0;
    virtual void unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                              SYSTEM::INPUT::inputEventDelegate& d) = 0;
    virtual void registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) = 0;
    virtual void unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) = 0;

    // Shows or hides the title bar drawn in full-screen mode; false when the GUI has none.
    virtual bool setFullScreenTitleBar(bool shown) = 0;
    // Redraws the widget registered under the name; false when there is none.
    virtual bool refreshWidget(const std::string& name) = 0;

    virtual void setSkin(GUI_SKIN skin) = 0;
    virtual GUI_SKIN getSkin() const = 0;
};

} // namespace GUI
} // namespace RIR
