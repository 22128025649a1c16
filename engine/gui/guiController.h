// The GUI of one engine window: its GUI mutex, its skin and the scheduling of the window's input events.
// The widget set grows into it; until a window has widgets, events reach only the window's absolute
// delegates and every widget lookup finds nothing.
#pragma once

#include "engine/gui/guiControllerInterface.h"
#include "engine/system/mutex.h"

#include <list>

namespace RIR
{
namespace SYSTEM
{
class winMain;
}

namespace GUI
{

class guiController : public guiControllerInterface
{
public:
    explicit guiController(SYSTEM::winMain* window);
    ~guiController() override;

    void init() override;
    // Takes the window's whole input queue and calls, event by event in queue order, the window's
    // absolute delegates of its type, then the desktop delegates of its type when it is addressed to
    // no widget. Events queued meanwhile wait for the next update. A delegate may register and remove
    // delegates: those registered meanwhile first run for the next event, those removed before their
    // turn do not run (an erased node is not called).
    void update() override;
    void render() override;
    bool discard() override;

    PLATFORM::HANDLE getGuiMutexHandle() const;
    unsigned long waitGuiMutex(unsigned long timeoutMs) override;
    bool releaseGuiMutex() override;

    widget* getFocusedWidget() override { return nullptr; }
    widget* getWidgetBelowMouse(float, float) override { return nullptr; }
    widget* getDesktopWidget() override { return nullptr; }
    void invokeDropFileEventDelegate(widget*, SYSTEM::sharedPointer<SYSTEM::INPUT::dropFileEvent>&) override
    {
    }

    // The desktop lists (types 0 to 46; others are ignored). Until widgets exist every event reaches
    // the window background, so these delegates receive the events addressed to no widget.
    void registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d) override;
    void unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                      SYSTEM::INPUT::inputEventDelegate& d) override;
    const std::list<SYSTEM::INPUT::inputEventDelegate>& getInputEventCallBacks(SYSTEM::INPUT::EVENT_TYPE type) const;
    void registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate&) override {}
    void unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate&) override {}

    bool setFullScreenTitleBar(bool) override { return false; }
    bool refreshWidget(const std::string&) override { return false; }

    // Values outside the known skins leave the widgets unskinned (getSkin then gives 0).
    void setSkin(GUI_SKIN skin) override { currentSkin = skin; }
    GUI_SKIN getSkin() const override;

private:
    SYSTEM::mutex guiMutex;
    SYSTEM::winMain* engineWindow;
    std::list<SYSTEM::INPUT::inputEventDelegate> desktopDelegates[SYSTEM::INPUT::EVENT_NONE];
    GUI_SKIN currentSkin = GUI_XP_SKIN;
};

} // namespace GUI
} // namespace RIR
